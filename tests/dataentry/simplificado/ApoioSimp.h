#pragma once
// Set-up of the simplified screens' tests: a SIMPLIFICADO plan, its screens
// shown as windows so that keys reach them, typing into grids and fields as
// the user does, and the findings of a check in the order they were found.
#include "ApoioED.h"
#include "ImpressaoQt.h"

#include <QStringList>
#include <ostream>

namespace bv::sheet {
// A stored value in failure messages: its type and content.
inline void PrintTo(const Value& v, std::ostream* os)
{
    switch (v.type) {
    case ValueType::Empty: *os << "(vazio)"; break;
    case ValueType::Number: *os << v.number; break;
    case ValueType::Text: *os << "texto \"" << v.text.toStdString() << '"'; break;
    default: *os << "(outro)"; break;
    }
}
} // namespace bv::sheet

class GradeED;
class QAbstractButton;
class QLineEdit;
class QWidget;
class TInconsistencia;

class SimpTeste : public EDTeste {
protected:
    // Opens a plan and shows the topic of the key: its screen, read.
    template <typename Tela> Tela* abreTela(const QString& chave, int produtos = 2, int periodo = 4)
    {
        abre(QStringLiteral("SIMPLIFICADO"), produtos, periodo);
        if (HasFatalFailure())
            return nullptr;
        auto* t = dynamic_cast<Tela*>(mostra(chave));
        if (t)
            exibe(t);
        return t;
    }
    // The screen as a top-level window of a desktop size.
    void exibe(QWidget* tela);
    // Types a text into a cell and confirms it with Enter.
    void digita(GradeED& grade, int linha, int coluna, const QString& texto);
    // Types a text into a field, replacing its text, and leaves the field.
    void digita(QLineEdit* campo, const QString& texto);
    // Clicks an option or a check box on its mark.
    static void clica(QAbstractButton* botao);

    // The findings in the order the checks found them.
    static QStringList mensagens(const TInconsistencia& lista);
    bv::sheet::Value ed(int linha, int coluna) { return valorED(linha, coluna); }
    QString textoED(int linha, int coluna) { return valorED(linha, coluna).text; }
};
