#pragma once
// The yearly screens of the simplified family (own staff, contractors,
// fixed costs): a block of item rows in "EntradaDados", each holding
//   column 1 the item's name, 2 the monthly average of year I,
//   3 the total of year I (written, never read: it follows from the
//   average), 4 to 7 years II to V,
// and a mode cell in column 2 of a row of its own ("F" constant, "V"
// variable). The screen shows the block in the pair of yearly grids with
// the mode options; what a screen adds (fields, totals) it builds on top.
//
// Reading fills the grids by value and derives everything else at once
// (year-I totals, the constant years, the lock state, the hidden years, the
// totals); it never changes the store. Writing stores the rows by value
// (blanks and texts that are not numbers as 0, which the check reports;
// years II to V as following the year before or typed, ParAnualSimp), the
// mode letter, and clears the stored years beyond the planning period.
#include "dataentry/framework/FormularioED.h"
#include "dataentry/simplified/ParAnualSimp.h"

class QLabel;
class QTabWidget;
class QVBoxLayout;

class AddSimp_TelaAnual : public FormularioED {
    Q_OBJECT
public:
    bool LeDadosPlanilha() override;
    bool EscreveDadosPlanilha() override;
    bool ConsistenciaCompleta(bool P_Silencioso, TInconsistencia* P_Inconsistencia) override;
    // Shows the years of the plan's planning period (it may have changed).
    void RefreshEntDad() override;

    ParAnualSimp& Par() { return *m_par; }
    GradeED* F1Cargos() const { return m_par->Itens(); }
    GradeED* F1Valores() const { return m_par->Valores(); }
    ModoValoresED* Modo() const { return m_par->Modo(); }
    QTabWidget* TabEd() const { return m_abas; }

protected:
    struct Bloco {
        const char* modulo;    // error reports
        QString chave;         // the topic key whose block the period clears
        QString assunto;       // the grids' sheet name
        QString tituloItem;    // the heading of the name column
        QString aba;           // the tab's caption
        QString titulo;        // bold text above the grids
        QString instrucao;     // the line under it
        int linhas;            // item rows
        int primeiraLinha;     // store row of item 1
        int linhaModo;         // store row of the mode letter (column 2)
        bool anosPorValor;     // years II-V read by value: a stored text reads as 0
    };
    AddSimp_TelaAnual(const QString& nomeFormulario, const Bloco& bloco, int alturaMinima, int larguraMinima,
                      QWidget* parent);

    // What a screen adds: its own fields, read, written and checked with
    // the rows (checked before the grids), and its totals.
    virtual void LeCampos(const ArmazemED&) {}
    virtual void EscreveCampos(ArmazemED&) {}
    virtual bool VerificaCampos(TInconsistencia*) { return true; }
    // The grid checks; the default runs every one of them.
    virtual bool VerificaGrades(bool silencioso, TInconsistencia* lista);
    virtual void AtualizaTotais() {}

    // The checks of the grid pair, one by one.
    bool VerificaLinhasCompletas(bool silencioso, TInconsistencia* lista);
    bool VerificaSemLinhasEmBranco(bool silencioso, TInconsistencia* lista);
    bool VerificaMediasNumericas(bool silencioso, TInconsistencia* lista);
    bool VerificaAnosNumericos(bool silencioso, TInconsistencia* lista);

    // Room under each grid and under both, for totals and fields.
    QVBoxLayout* ColunaItens() const { return m_colunaItens; }
    QVBoxLayout* ColunaValores() const { return m_colunaValores; }
    QVBoxLayout* Rodape() const { return m_rodape; }
    const Bloco& Configuracao() const { return m_bloco; }

private:
    void alteracao();

    Bloco m_bloco;
    ParAnualSimp* m_par;
    QTabWidget* m_abas;
    QVBoxLayout* m_colunaItens;
    QVBoxLayout* m_colunaValores;
    QVBoxLayout* m_rodape;
};
