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
// The variable mode has one rule, the same before and after the plan is
// saved and opened again (the store keeps values only): a value typed into
// a period, or brought into the first period from the items grid, carries
// into each following period of its row that showed what the period before
// it showed, up to the first one that showed something else ("Total Ano I"
// feeds the first later year). So a row never typed over follows its first
// period, and a period typed apart keeps its value and stops the carry.
// Nothing else carries: a paste and Delete put exactly what they say.
// Switching to variable turns the constant mode's repeating formulas into
// the values they show.
//
// The choice is stored as one letter, "F" constant or "V" variable, in one
// cell of "EntradaDados"; only "F" reads as constant (blank, "V", "f" and
// anything else read as variable). The templates give a new plan "F", so
// that a value typed for the first period reaches every later one; a plan
// keeps the letter it stored.
#include "platform/sheet/Value.h"

#include <QWidget>

#include <functional>
#include <vector>

class ArmazemED;
namespace bv::sheet {
struct Value;
class Workbook;
} // namespace bv::sheet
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

    // A period and the one it follows in its row (the month before,
    // "Total Ano I" for the first later year, the year before).
    struct Elo {
        int celula;
        int anterior;
    };
    // Each column of primeira+1..ultima following the one on its left.
    static std::vector<Elo> EmSequencia(int primeira, int ultima);
    // The carry of the variable mode (above) along `elos`, in row order, on
    // a row whose cells were `antes` (index: column) before the change. A
    // hidden column (a year beyond the planning period) takes nothing.
    // Cells show the same when they hold equal numbers (a blank is 0) or the
    // same text.
    static void LevaAdiante(bv::sheet::Workbook& wb, int planilha, int linha,
                            const std::vector<bv::sheet::Value>& antes, const std::vector<Elo>& elos);
    // The formulas of the given columns of rows linha1..linha2 that show a
    // number become that number.
    static void FixaValores(bv::sheet::Workbook& wb, int planilha, int linha1, int linha2,
                            const std::vector<int>& colunas);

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
