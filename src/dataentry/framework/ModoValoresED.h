#pragma once
// The constant/variable choice of the screens of both families: a bold hint
// above two exclusive options, and the store cell of the choice.
//
// Constant ("CONSTANTES") repeats the first period's value in the later
// ones, locked and grey; variable ("VARIÁVEIS") lets the user type each
// period, the later periods keeping the repeating formulas until typed
// over. How a grid repeats its periods is its family's business (months and
// years in the detailed family, years in the simplified one): the screens
// act on `escolhido` and ask `Constante()`.
//
// Each later period of the variable mode either follows the period before
// it or holds what the user typed there, whatever the value; the grid and
// the store keep which (model/PeriodosSeguidos.h): a following period holds
// the formula naming the period before it, as in the constant mode, so a
// value typed into a period, or brought into the first period from the
// items grid, reaches each period after it up to the first one typed apart
// ("Total Ano I" feeds the first later year). Typing over a period, even
// with the value it shows, makes it typed; Delete on a period makes it
// follow again (the grid's cleared cells take `FormulaSeguinte`), so what it
// held leaves every figure. Switching to variable refills nothing: the
// constant mode's formulas follow until typed over. The same before and
// after the plan is saved and opened again.
//
// The choice is stored as one letter, "F" constant or "V" variable, in one
// cell of "EntradaDados"; only "F" reads as constant (blank, "V", "f" and
// anything else read as variable). The templates give a new plan "F", so
// that a value typed for the first period reaches every later one; a plan
// keeps the letter it stored.
#include "platform/sheet/Value.h"

#include <QWidget>
#include <functional>

class ArmazemED;
class QLabel;
class QRadioButton;

class ModoValoresED : public QWidget {
    Q_OBJECT
public:
    explicit ModoValoresED(QWidget* parent = nullptr);

    bool Constante() const;
    // Sets the option from the program; emits nothing.
    void DefineConstante(bool constante);

    QRadioButton* oValFix() const { return m_fixo; }
    QRadioButton* oCreVar() const { return m_variavel; }
    QLabel* Dica() const { return m_dica; }

    // The store cell of the letter (row and column of "EntradaDados").
    void DefineCelula(int linha, int coluna);
    bool TemCelula() const { return m_linha > 0; }
    // The option from the stored letter (silently), and the letter back.
    void Le(const ArmazemED& armazem);
    void Escreve(ArmazemED& armazem) const;

    // Tells whether the constant fill would replace values of later
    // periods that differ from the first period's (values the user typed);
    // the choice of "CONSTANTES" then asks first. The option stays on
    // "VARIÁVEIS" while the question is open, and "Não" leaves the mode and
    // the values as they were.
    void DefineValoresProprios(std::function<bool()> haValores) { m_valoresProprios = std::move(haValores); }
    // A later period's cell against what the constant fill would give it
    // (`esperado`, from the first period's cell read by NumeroArmazenado):
    // the cell read the same way is another number, or a text that is no
    // number. A blank is 0.
    static bool Difere(const bv::sheet::Value& celula, double esperado);
    static constexpr const char* PerguntaConstantes = "Com a opção CONSTANTES, os valores informados para os "
                                                      "períodos seguintes serão substituídos pelo valor "
                                                      "do primeiro período. Deseja prosseguir ?";

    // The formula of a grid cell that follows the cell on its left.
    static QString FormulaSeguinte(int linha, int coluna);

    static bool LeLetra(const QString& letra) { return letra.trimmed() == QLatin1String("F"); }
    static QString Letra(bool constante) { return constante ? QStringLiteral("F") : QStringLiteral("V"); }

    static constexpr const char* TextoDica =
        "Use as opções e o quadro a seguir para configurar como os valores se comportam ao longo do tempo.";
    static constexpr const char* TextoConstantes = "CONSTANTES. O mesmo valor do início ao fim do período.";
    static constexpr const char* TextoVariaveis = "VARIÁVEIS. Desejo informar os valores, pois não permanecem fixos.";

signals:
    // The user changed the mode (a click on the option already chosen, or
    // "Não" to the question, tells nothing).
    void escolhido(bool constante);

private:
    QLabel* m_dica;
    QRadioButton* m_fixo;
    QRadioButton* m_variavel;
    std::function<bool()> m_valoresProprios;
    bool m_constante = false; // the mode chosen, as last told or set
    int m_linha = 0;
    int m_coluna = 1;
};
