#pragma once
// Shared services of the model and controller classes: the status bits of
// any object with a Status (plans, plan items, topics, templates) and the
// values of the constant parameters that come from the open plan.
#include <QDate>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <optional>

// Status bits: 1 new (not yet stored), 2 clean (stored), 4 modified.
namespace StatusBits {
inline constexpr long Novo = 1;
inline constexpr long Gravado = 2;
inline constexpr long Alterado = 4;
}  // namespace StatusBits

// Edit status of a topic, as the plan file (InfSta) and the template
// (TopStaDef) store it: concluded, in edit (pending), ignored.
namespace StatusTopico {
inline constexpr int Concluido = 1;
inline constexpr int EmEdicao = 2;
inline constexpr int Ignorado = 4;
} // namespace StatusTopico

// True when any bit of the flag is set.
template <typename T>
bool TestaStatus(T& objeto, long flag)
{
    return (flag & static_cast<long>(objeto.Status())) > 0;
}

// Turns every bit of the flag on: a flag of several bits (1 + 4, "new and
// modified") sets each of them, also when one was already set. When all are
// set, nothing changes and Status is not written.
template <typename T>
void LigaStatus(T& objeto, long flag)
{
    const long atual = static_cast<long>(objeto.Status());
    if ((atual | flag) != atual)
        objeto.setStatus(atual | flag);
}

// Status := value; every other bit cleared.
template <typename T>
void DefineStatus(T& objeto, long valor)
{
    objeto.setStatus(valor);
}

// What the open plan gives to the constant parameters.
struct ValoresPlano {
    QDate DataInicioPlano;
    QString NomeEmpresa;
    QVariant DataInicioImplantacao;
};
// The application object installs the source of the open plan's values; an
// empty source, or one that answers nullopt, means no plan is open.
using FonteValoresPlano = std::function<std::optional<ValoresPlano>()>;
void DefineFonteValoresPlano(FonteValoresPlano fonte);

// True for the keys of the constant parameters that stand for dates
// ("ConDatIniPr.", "ConDatImpPr.", any letter case).
bool CampoData(const QString& chave);

// The one value that a constant parameter key ("ConDatIniPr.",
// "ConNomEmpPr.", "ConDatImpPr.", any letter case) stands for, as a new
// list; an empty list for any other key or when no plan is open.
QVariantList ColecaoCampo(const QString& chave);
