// The plan workbook shaped by the data-entry contract when a plan opens and
// when its planning period changes in the properties dialog.
#include "ApoioED.h"
#include "app/Funcoes.h"
#include "app/mdlPlanoNovo.h"
#include "dataentry/framework/clsEntDadProxy.h"
#include "dataentry/framework/mdlEmprestimos.h"
#include "model/TDAOBravento.h"
#include "model/TPlano.h"
#include "platform/sheet/DateSerial.h"
#include "platform/sheet/Workbook.h"

namespace {

// A plan of the real template open with the real data-entry families.
class FormaPlanilhaTeste : public EDTeste {
protected:
    bool colunaOculta(const QString& nome, int coluna) const
    {
        return main->Planilha()->isColHidden(folha(nome), coluna);
    }
    bool linhaOculta(const QString& nome, int linha) const
    {
        return main->Planilha()->isRowHidden(folha(nome), linha);
    }
    // Moves to the plan's spreadsheet topic.
    void vaiParaPlanilha()
    {
        TSumario* s = main->Sumario();
        ASSERT_NE(s, nullptr);
        for (long i = 1; i <= s->Count(); ++i)
            if (s->Item(i)->Classe() == ClasseTopico::Planilha) {
                ASSERT_TRUE(main->NavegadorMoverPara(int(i)));
                return;
            }
        FAIL() << "sem tópico de planilha";
    }
};

// The properties dialog of the open plan, scripted: a new planning period,
// applied as the dialog applies it.
class DialogoPeriodo : public IDialogosPlano {
public:
    DialogoPeriodo(TMain& m, int periodo) : m_main(m), m_periodo(periodo) {}
    std::optional<TModeloEscolha> EscolheModelo(const QString&) override { return std::nullopt; }
    Resultado Propriedades(Operacao, const TModeloEscolha*, TPlano* plano) override
    {
        const int antes = plano->PeriodoPlanejamento();
        plano->setPeriodoPlanejamento(m_periodo);
        ResultadoPropriedades r;
        r.ok = true;
        r.periodoMudou = m_periodo != antes;
        aplicou = AplicaPlanilhaPlano(m_main, r);
        if (!aplicou) {
            plano->setPeriodoPlanejamento(antes);
            return {Desfecho::Cancelado, QString()};
        }
        return {Desfecho::Gravado, QString()};
    }
    bool aplicou = false;

private:
    TMain& m_main;
    int m_periodo;
};

} // namespace

TEST_F(FormaPlanilhaTeste, AbrirComPeriodoUmMostraAPastaFormatada)
{
    ASSERT_NO_FATAL_FAILURE(abre(QStringLiteral("UNIVERSAL"), 2, 1));
    for (const QString& nome : {QStringLiteral("Receitas"), QStringLiteral("Projeção dos Resultados"),
                                QStringLiteral("Cenário B")}) {
        EXPECT_FALSE(colunaOculta(nome, 14)) << nome.toStdString();
        EXPECT_FALSE(colunaOculta(nome, 15)) << nome.toStdString();
        for (int c = 16; c <= 18; ++c)
            EXPECT_TRUE(colunaOculta(nome, c)) << nome.toStdString() << " " << c;
        EXPECT_FALSE(colunaOculta(nome, 19)) << nome.toStdString();
        EXPECT_TRUE(linhaOculta(nome, 1) && linhaOculta(nome, 2)) << nome.toStdString();
    }
    for (int r = 42; r <= 53; ++r)
        EXPECT_TRUE(linhaOculta(QStringLiteral("Projeção Fluxo de Caixa"), r)) << r;
    // two products of the template's ten
    EXPECT_FALSE(linhaOculta(QStringLiteral("Receitas"), 8));
    EXPECT_TRUE(linhaOculta(QStringLiteral("Receitas"), 9));
    EXPECT_TRUE(prompt->erros.isEmpty());
    EXPECT_EQ(main->Planilha()->Sheet(), 1);
}

TEST_F(FormaPlanilhaTeste, AbrirPlanoSimplificadoComPeriodoDois)
{
    ASSERT_NO_FATAL_FAILURE(abre(QStringLiteral("SIMPLIFICADO"), 2, 2));
    for (const QString& nome : {QStringLiteral("Vendas"), QStringLiteral("Projeção Fluxo de Caixa")}) {
        EXPECT_FALSE(colunaOculta(nome, 3)) << nome.toStdString();
        EXPECT_FALSE(colunaOculta(nome, 4)) << nome.toStdString();
        EXPECT_TRUE(colunaOculta(nome, 5)) << nome.toStdString();
        EXPECT_TRUE(colunaOculta(nome, 6)) << nome.toStdString();
        EXPECT_FALSE(colunaOculta(nome, 7)) << nome.toStdString();
    }
    EXPECT_TRUE(linhaOculta(QStringLiteral("Vendas"), 8));
    EXPECT_TRUE(prompt->erros.isEmpty());
}

TEST_F(FormaPlanilhaTeste, AtualPerPlanLimpaOsValoresAlemDoPeriodo)
{
    ASSERT_NO_FATAL_FAILURE(abre(QStringLiteral("UNIVERSAL"), 2, 1));
    bv::sheet::Workbook* wb = main->Planilha();
    const int ed = folha(QStringLiteral("EntradaDados"));
    wb->SetNumberSRC(ed, 112, 14, 2500); // year II of the first role: inside
    wb->SetNumberSRC(ed, 112, 16, 2700); // year IV: beyond
    EXPECT_TRUE(AtualPerPlan(*main));
    EXPECT_EQ(wb->NumberSRC(ed, 112, 14), 2500);
    EXPECT_TRUE(wb->TextSRC(ed, 112, 16).isEmpty());
}

// The loan schedules follow the open plan: the period routine (run when a
// plan opens and when its period changes) and the capital-structure
// screen's recomputation place a loan by the plan's own start date and
// planning period.
TEST_F(FormaPlanilhaTeste, CronogramaDosEmprestimosSegueOPlanoAberto)
{
    ASSERT_NO_FATAL_FAILURE(abre(QStringLiteral("UNIVERSAL"), 2, 1));
    bv::sheet::Workbook* wb = main->Planilha();
    const int ed = folha(QStringLiteral("EntradaDados"));
    const int emp = folha(QStringLiteral("ED - Emprestimos"));
    // 12 000 dated on the plan's start, PRICE over 24 months at 0 %
    const double emprestimo[] = {12000, bv::sheet::dateToSerial(QDate(2031, 3, 1)), 24, 0, 1, 0, 1, 0, 1};
    for (int c = 2; c <= 10; ++c)
        wb->SetNumberSRC(ed, 228, c, emprestimo[c - 2]);
    wb->SetNumberSRC(ed, 225, 3, 1);
    EXPECT_TRUE(AtualPerPlan(*main));
    EXPECT_EQ(wb->NumberSRC(emp, 16, 3), 12000); // released in month 1
    EXPECT_EQ(wb->NumberSRC(emp, 4, 4), 500);    // first instalment in month 2
    EXPECT_EQ(wb->NumberSRC(emp, 4, 15), 6000);  // year II: twelve instalments
    EXPECT_EQ(wb->NumberSRC(emp, 4, 16), 0);     // year III: beyond the period
    // the screen's call takes the open plan's start, whatever the workbook's
    // parameters sheet says
    wb->SetNumberSRC(folha(QStringLiteral("Parâmetros")), 4, 2, bv::sheet::dateToSerial(QDate(2020, 1, 1)));
    wb->SetNumberSRC(ed, 228, 2, 24000);
    AtualizaDados_FinanciamentosInvestimentos();
    EXPECT_EQ(wb->NumberSRC(emp, 16, 3), 24000);
    EXPECT_EQ(wb->NumberSRC(emp, 4, 4), 1000);
    EXPECT_TRUE(prompt->erros.isEmpty());
}

TEST_F(FormaPlanilhaTeste, PropriedadesComNovoPeriodoFormataAPastaEAtualizaParametros)
{
    ASSERT_NO_FATAL_FAILURE(abre(QStringLiteral("UNIVERSAL"), 2, 4));
    vaiParaPlanilha();
    EXPECT_FALSE(colunaOculta(QStringLiteral("Despesas"), 18));
    janelas.atualizacoes.clear();
    AmbientePlanoNovo amb = AmbientePlanoNovoDe(*main);
    DialogoPeriodo dialogo(*main, 1);
    ASSERT_TRUE(PlanoEditar(amb, dialogo));
    ASSERT_TRUE(dialogo.aplicou);
    EXPECT_FALSE(colunaOculta(QStringLiteral("Despesas"), 15));
    EXPECT_TRUE(colunaOculta(QStringLiteral("Despesas"), 16));
    EXPECT_TRUE(colunaOculta(QStringLiteral("Despesas"), 18));
    EXPECT_EQ(main->Planilha()->NumberSRC(folha(QStringLiteral("Parâmetros")), 6, 2), 1);
    for (int r = 42; r <= 53; ++r)
        EXPECT_TRUE(linhaOculta(QStringLiteral("Projeção Fluxo de Caixa"), r)) << r;
    // the spreadsheet topic is current: its pane comes forward after the plan
    const qsizetype p = janelas.atualizacoes.indexOf(QStringLiteral("P"));
    ASSERT_GE(p, 0);
    EXPECT_EQ(janelas.atualizacoes.indexOf(QStringLiteral("H"), p), p + 1)
        << janelas.atualizacoes.join(',').toStdString();
    EXPECT_TRUE(prompt->erros.isEmpty());
}

TEST_F(FormaPlanilhaTeste, PropriedadesEmTopicoDeTextoNaoTrazAPlanilha)
{
    ASSERT_NO_FATAL_FAILURE(abre(QStringLiteral("UNIVERSAL"), 2, 4));
    ASSERT_NE(main->ItemAtual()->Classe(), ClasseTopico::Planilha);
    janelas.atualizacoes.clear();
    AmbientePlanoNovo amb = AmbientePlanoNovoDe(*main);
    DialogoPeriodo dialogo(*main, 2);
    ASSERT_TRUE(PlanoEditar(amb, dialogo));
    EXPECT_TRUE(janelas.atualizacoes.contains(QStringLiteral("P")));
    EXPECT_FALSE(janelas.atualizacoes.contains(QStringLiteral("H")));
}

TEST_F(FormaPlanilhaTeste, FalhaNoMeioDeixaAPastaComoEstava)
{
    ASSERT_NO_FATAL_FAILURE(abre(QStringLiteral("UNIVERSAL"), 2, 4));
    bv::sheet::Workbook* wb = main->Planilha();
    // a damaged template: one of the projection sheets is missing
    wb->DeleteSheets(folha(QStringLiteral("Equipe")));
    const int ed = folha(QStringLiteral("EntradaDados"));
    wb->SetNumberSRC(ed, 112, 17, 3000);
    const QByteArray antes = wb->saveToBytes();
    TPlano* plano = main->Plano().get();
    plano->setPeriodoPlanejamento(1);
    ResultadoPropriedades r;
    r.ok = true;
    r.periodoMudou = true;
    EXPECT_FALSE(AplicaPlanilhaPlano(*main, r));
    EXPECT_FALSE(prompt->erros.isEmpty());
    EXPECT_EQ(wb->saveToBytes(), antes);
    EXPECT_EQ(wb->NumberSRC(ed, 112, 17), 3000);
}

TEST_F(FormaPlanilhaTeste, ReducaoDeProdutosConfirmadaNaoMudaAPasta)
{
    ASSERT_NO_FATAL_FAILURE(abre(QStringLiteral("UNIVERSAL"), 3, 4));
    bv::sheet::Workbook* wb = main->Planilha();
    const QByteArray antes = wb->saveToBytes();
    ResultadoPropriedades r;
    r.ok = true;
    r.recarregar = true;
    r.reducaoConfirmada = true;
    EXPECT_TRUE(AplicaPlanilhaPlano(*main, r));
    // the parameters are written again, the same as they were
    EXPECT_EQ(wb->saveToBytes(), antes);
}

TEST_F(FormaPlanilhaTeste, TelaAtivadaDessincronizaOTopicoEMarcaOPlano)
{
    ASSERT_NO_FATAL_FAILURE(abre(QStringLiteral("UNIVERSAL"), 2, 4));
    main->SetEdicao(true);
    vaiParaPlanilha();
    main->ItemAtual()->SetSincronizado(true);
    main->Plano()->setStatus(TPlano::StatusLimpo);
    AddIn_IEntDadProxy* ed = main->DaoBravento()->EntradasDeDados();
    ASSERT_NE(dynamic_cast<AddUni_clsEntDadProxy*>(ed), nullptr);
    ed->MensagemEntradaDeDadosAtivada();
    EXPECT_FALSE(main->ItemAtual()->Sincronizado());
    EXPECT_TRUE(main->Plano()->Status() & TPlano::StatusModificado);
}
