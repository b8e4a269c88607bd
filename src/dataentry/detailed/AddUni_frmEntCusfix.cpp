/*
 * Builds the fixed-costs screen from three grids on three pages and moves its data between them
 * and the store. The items grid holds each item's name and first-month value plus a total row. The
 * values grid holds the monthly and yearly series, and the advanced grid holds one tax-credit rate
 * per item. CopiaPasso copies names and first-month values from the items grid into the other two,
 * so the items grid is the source for those cells. Le and Escreve map grid row r to store row
 * LinhaItens + r - 1, and Verifica checks items and credits before the monthly columns.
 */
#include "dataentry/detailed/AddUni_frmEntCusfix.h"

#include <QVBoxLayout>

using bv::sheet::Workbook;

// The three grids are created in the initializer list, so every page built in the body can
// configure and register them.
AddUni_frmEntCusfix::AddUni_frmEntCusfix(QWidget* parent)
    : FormularioDetalhado(QStringLiteral("AddUni_frmEntCusfix"), "EntCusFix", 6705, 11130, parent),
      m_cargos(new GradeED), m_valores(new GradeED), m_avan(new GradeED)
{
    setWindowTitle(QStringLiteral("Custos Fixos"));
    m_cargos->setObjectName(QStringLiteral("F1Cargos"));
    m_valores->setObjectName(QStringLiteral("F1Valores"));
    m_avan->setObjectName(QStringLiteral("F1Avan"));

    // --- "Itens de Despesa"
    QVBoxLayout* itens = AdicionaPagina(QStringLiteral("Itens de Despesa"));
    itens->addWidget(Texto(QStringLiteral("Custos fixos e demais despesas administrativas")));
    itens->addWidget(Texto(QStringLiteral("Lance em \"Valor Inicial (mensal)\" o valor gasto no primeiro mês de "
                                          "atividade do empreendimento ou projeto."),
                           true));
    itens->addWidget(Texto(QStringLiteral("As linhas em cinza são itens pré-configurados, mas você poderá configurar "
                                          "até 10 itens de despesa adicionais.")));
    {
        GradeED& g = *m_cargos;
        bv::sheet::BatchUpdate lote(g.Pasta());
        g.Pasta().SetSheetName(1, QStringLiteral("Despesas"));
        // One row more than the Itens items, formatted as currency by the next calls but left out
        // of the unlock below; DefineLinhaTotal is later given Itens and column 2.
        g.DefineExtensao(Itens + 1, 2);
        g.DefineTituloColuna(1, QStringLiteral("Item de Despesa"));
        g.DefineTituloColuna(2, QStringLiteral("Valor Inicial (mensal)"));
        g.DefineLarguraColuna(1, 1, 36);
        g.DefineLarguraColuna(2, 2, 20);
        g.DefineFormato(1, 2, Itens + 1, 2, FormatoMoeda);
        // Order matters: rows 1 to Itens are opened first and then the preset names are locked
        // again, so with the calls swapped the preset names would stay editable.
        g.Bloqueia(1, 1, Itens, 2, false);
        g.Bloqueia(1, 1, Preconfigurados, 1, true); // the preset names
        g.DefineColunaTexto(1);
    }
    DefineLinhaTotal(*m_cargos, Itens, {2});
    m_cargos->DefineRolagem(GradeED::Rolagem::Nenhuma);
    // The indexes 0, 1 and 2 given to the three grids follow the order in which their pages are
    // added.
    RegistraGrade(*m_cargos, 0, true);
    m_cargos->AjustaAoConteudo(true);
    itens->addWidget(m_cargos);
    itens->addStretch(1);

    // --- "Valores"
    QVBoxLayout* valores = AdicionaPagina(QStringLiteral("Valores"));
    // The constant/variable choice is tied to store row LinhaModo, the mode-letter row.
    AdicionaOpcoesModo(valores, LinhaModo);
    m_valores->Pasta().SetSheetName(1, QStringLiteral("Valores"));
    MontaGradeMensal(*m_valores, Itens, QStringLiteral("Item de Despesa"), QStringLiteral("Total Ano"), true);
    m_valores->DefineRolagem(GradeED::Rolagem::SoHorizontal);
    RegistraGrade(*m_valores, 1);
    m_valores->AjustaAoConteudo(false);
    valores->addWidget(m_valores);
    valores->addStretch(1);
    // Runs after MontaGradeMensal has laid out the Itens rows whose mode it governs.
    DefineModoValores(*m_valores, Itens, true);
    RegistraAnos(*m_valores, true);

    // --- "Avançado"
    QVBoxLayout* avancado = AdicionaPagina(QStringLiteral("Avançado"));
    avancado->addWidget(Texto(QStringLiteral("Créditos tributários")));
    avancado->addWidget(Texto(QStringLiteral("Para cada item de despesa, indique alíquotas de eventuais créditos "
                                             "tributários (restituição de impostos pagos)."),
                              true));
    avancado->addWidget(Texto(QStringLiteral("Na grande maioria dos casos, o quadro abaixo não deve ser preenchido. "
                                             "Este quadro existe para tratar exceções ou regras tributárias de setores "
                                             "ou países específicos.")));
    {
        GradeED& g = *m_avan;
        bv::sheet::BatchUpdate lote(g.Pasta());
        g.Pasta().SetSheetName(1, QStringLiteral("Avançado"));
        // Exactly Itens rows with no total row, unlike the items grid.
        g.DefineExtensao(Itens, 2);
        g.DefineTituloColuna(1, QStringLiteral("Item de Despesa"));
        g.DefineTituloColuna(2, QStringLiteral("Crédito Tributário (%)"));
        g.DefineLarguraColuna(1, 1, 36);
        g.DefineLarguraColuna(2, 2, 20);
        g.DefineFormato(1, 2, Itens, 2, QStringLiteral("0.00"));
        // Column 2 takes rates as per cent on the screen.
        g.DefineTipoColuna(2, GradeED::TipoColuna::Percentual);
        g.Bloqueia(1, 1, Itens, 1, true); // follows the items grid
        g.Bloqueia(1, 2, Itens, 2, false);
    }
    m_avan->DefineRolagem(GradeED::Rolagem::Nenhuma);
    RegistraGrade(*m_avan, 2);
    m_avan->AjustaAoConteudo(true);
    avancado->addWidget(m_avan);
    avancado->addStretch(1);

    // Runs last, once every page and grid has been added and registered.
    ConcluiMontagem();
}

// For each of the Itens rows, copies the name to the values and advanced grids and the column-2
// value to the values grid's first month. Both batches stay open until the method returns, so all
// the copies land together.
void AddUni_frmEntCusfix::CopiaPasso()
{
    const Workbook& itens = m_cargos->Pasta();
    Workbook& valores = m_valores->Pasta();
    Workbook& avan = m_avan->Pasta();
    bv::sheet::BatchUpdate loteValores(valores);
    bv::sheet::BatchUpdate loteAvan(avan);
    for (int r = 1; r <= Itens; ++r) {
        const bv::sheet::Value nome = itens.value(1, r, 1);
        valores.setValue(1, r, ColunaNome, nome);
        avan.setValue(1, r, 1, nome);
        // For example, row 3's Valor Inicial of 500 becomes row 3's PrimeiroMes cell in the values
        // grid.
        valores.setValue(1, r, PrimeiroMes, itens.value(1, r, 2));
    }
}

// Item r lives in store row LinhaItens + r - 1: r = 1 reads row 88 and r = 18 reads row 105. Name
// and month 1 go to the items grid, the series to the values grid and the credit rate from column
// ColunaCreditoED to the advanced grid.
void AddUni_frmEntCusfix::Le(const ArmazemED& armazem)
{
    for (int r = 1; r <= Itens; ++r) {
        const int linha = LinhaItens + r - 1;
        LeTexto(armazem, linha, ColunaNome, *m_cargos, r, 1);
        LeNumero(armazem, linha, PrimeiroMes, *m_cargos, r, 2);
        LeSerie(armazem, linha, *m_valores, r);
        LePercentual(armazem, linha, ColunaCreditoED, *m_avan, r, 2);
    }
}

// Mirrors Le row by row, taking month 1 from the items grid and the rest of the series from the
// values grid.
void AddUni_frmEntCusfix::Escreve(ArmazemED& armazem)
{
    for (int r = 1; r <= Itens; ++r) {
        const int linha = LinhaItens + r - 1;
        EscreveTexto(armazem, linha, ColunaNome, *m_cargos, r, 1);
        // Month 1 is the items grid's value; the values grid shows a copy.
        EscreveNumero(armazem, linha, PrimeiroMes, *m_cargos, r, 2);
        EscreveSerie(armazem, linha, *m_valores, r);
        EscrevePercentual(armazem, linha, ColunaCreditoED, *m_avan, r, 2);
    }
    // Passes the same store range, rows 88 to 105, that the loop wrote.
    LimpaAnos(armazem, LinhaItens, LinhaItens + Itens - 1);
}

bool AddUni_frmEntCusfix::Verifica()
{
    // Every item, the fifth included, in one run: a message's line number is
    // the item's number.
    const bool preenchidos = VerPreenchimento(*m_cargos, QStringLiteral("2"), 1, Itens);
    // Each check runs on its own before the results are combined, so all of them report even when
    // an earlier one fails.
    const bool valores = VerNumeros(*m_cargos, 2, 1, Itens);
    const bool creditosPreenchidos = VerPreenchimento(*m_avan, QStringLiteral("2"), 1, Itens);
    const bool creditos = VerNumeros(*m_avan, 2, 1, Itens);
    const bool faixa = VerPercentuais(*m_avan, 2, 1, Itens);
    // The monthly columns are checked only once items and credits pass.
    if (!(preenchidos && valores && creditosPreenchidos && creditos && faixa))
        return false;
    bool ok = true;
    // Starts one past PrimeiroMes because month 1 is a copy already checked as the items grid's
    // column 2; with VerNumeros placed before "&& ok", every column is still checked after a
    // failure.
    for (int c = PrimeiroMes + 1; c <= UltimoAno; ++c)
        ok = VerNumeros(*m_valores, c, 1, Itens) && ok;
    return ok;
}

// Registers the screen under topic ENTCUSFIX, and cria builds a new form each time it is called.
TelaED TelaCustosFixos()
{
    TelaED t;
    t.chaves = {QStringLiteral("ENTCUSFIX")};
    t.nomeFormulario = QStringLiteral("AddUni_frmEntCusfix");
    t.refresh = true;
    t.cria = [] { return std::make_unique<AddUni_frmEntCusfix>(); };
    return t;
}
