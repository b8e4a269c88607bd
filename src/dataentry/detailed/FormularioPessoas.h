#pragma once
// The people screens of the detailed family (own staff, contractors,
// partners): a names grid on the first tab, whose names and first-month
// amounts become the rows of a values grid in the month layout on the
// second tab ("Valores"), under the value mode options.
//
// Each item k is one store row (`linhaED` + k - 1): the name in column 1,
// the months and years in 2 to 17, and in 18 and 19 either the quantity
// and the unit amount (staff, contractors; month 1 is their product) or
// the number 1 and the amount (partners; month 1 is the amount).
#include "dataentry/detailed/FormularioDetalhado.h"

#include <QStringList>

class QLabel;

class FormularioPessoas : public FormularioDetalhado {
    Q_OBJECT
public:
    struct Desenho {
        int itens = 5;
        int linhaED = 0;            // store row of item 1
        int linhaModo = 0;          // store row of the mode letter
        bool anoIDozeVezes = true;  // constant mode: "Total Ano I" = month 12 × 12, else the sum
        bool quantidade = true;     // names grid: name, quantity, unit amount, amount; else name, amount
        QString paginaNomes;        // caption of the first tab
        QString titulo;             // bold text of the first tab
        QString explicacao;         // text under it
        QStringList titulosNomes;   // headings of the names grid
        QString tituloValores;      // heading of column 1 of the values grid
        QString prefixoAnos;        // "Total Ano" or "Ano"
        QString rotuloQuantidade;   // caption of the count label; empty: no labels
    };

    static constexpr int ColunaQuantidadeED = 18;
    static constexpr int ColunaValorED = 19;

    FormularioPessoas(const QString& nomeFormulario, const char* modulo, int alturaMinimaTwips,
                      int larguraMinimaTwips, const Desenho& desenho, QWidget* parent = nullptr);

    GradeED* F1Cargos() const { return m_cargos; }
    GradeED* F1Valores() const { return m_valores; }
    // The count and the first-month total; null on screens without labels.
    QLabel* lblColaboradores() const { return m_colaboradores; }
    QLabel* lblTotalSalarios() const { return m_totalSalarios; }

protected:
    void Le(const ArmazemED& armazem) override;
    void Escreve(ArmazemED& armazem) override;
    void CopiaPasso() override;
    // The names grid's checks, all run; then, only when they passed, the
    // values grid's.
    bool Verifica() override;
    bool VerificaNomes();
    bool VerificaValores();

    const Desenho& Configuracao() const { return m_desenho; }
    // The names grid's column of the first-month amount (4 or 2).
    int ColunaValor() const { return m_desenho.quantidade ? 4 : 2; }

private:
    void montaNomes(QVBoxLayout* pagina);

    Desenho m_desenho;
    GradeED* m_cargos;
    GradeED* m_valores;
    QLabel* m_colaboradores = nullptr;
    QLabel* m_totalSalarios = nullptr;
};
