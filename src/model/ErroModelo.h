#pragma once
// Runtime failures of the model carry a number in the classic runtime
// numbering, as engine failures do (bv::db::Error), so that every trap can
// hand "the error's number" to TrataErro.
#include <QString>
#include <QVariantList>
#include <exception>
#include <stdexcept>

namespace erro {
inline constexpr long ChamadaInvalida = 5; // invalid procedure call or argument (key not in a collection)
inline constexpr long Estouro = 6;         // overflow
inline constexpr long IndiceForaDoIntervalo = 9;
inline constexpr long TipoIncompativel = 13;
inline constexpr long ObjetoNaoDefinido = 91; // object variable not set
inline constexpr long ChaveRepetida = 457;    // key already associated with an element of this collection
} // namespace erro

class ErroNumerado : public std::runtime_error {
public:
    ErroNumerado(long numero, const QString& texto)
        : std::runtime_error(texto.toStdString()), m_numero(numero)
    {}
    long numero() const { return m_numero; }

private:
    long m_numero;
};

// The number of a trapped failure: the engine's number for database errors,
// the runtime number for model errors, 0 for anything unknown.
long NumeroErro(const std::exception& e);

// The disk refused a write: no room left on it (or in the user's quota), or
// a disk or folder that cannot be written. The number (bv::db::err::DiskFull
// or bv::db::err::ReadOnly), 0 for any other failure.
long RecusaDoDisco(const std::exception& e);

namespace bv::db {
class Table;
}

// Places a table on the row of a key through its primary key: the
// "Posiciona" step of the classes that read one row. A key that no row has
// is reported under the tag "Posiciona" with message type 1, number 1, a
// failure with type 0 and its number, both under the class's module tag;
// false then.
bool PosicionaChave(bv::db::Table& tabela, const QVariantList& chave, const QString& modulo);
