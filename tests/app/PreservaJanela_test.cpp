// What the user did not change never changes, on the user's own path through
// the real window: the scenario tab shown is the one edited after a save or
// a return to the topic; the properties dialog keeps the body-text style it
// did not touch; unused product rows keep their receipt terms; the constant
// mode asks before it replaces typed values; an unchanged topic title does
// not mark the plan.
#include "TelasJanela.h"
#include "dataentry/framework/AddSimp_frmCenarios.h"
#include "dataentry/framework/ModoValoresED.h"
#include "dataentry/detailed/AddUni_frmEntCusfix.h"
#include "dataentry/detailed/AddUni_frmEntrec.h"
#include "dataentry/simplified/AddSimp_frmEntCusfix.h"
#include "model/TInconsistencia.h"
#include "model/TPlano.h"
#include "platform/sheet/Workbook.h"
#include "shell/AplicacaoPrincipal.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTimer>

namespace {

class PreservaJanela : public TelasJanela {
protected:
    PreservaJanela() : TelasJanela(QStringLiteral("Preserva.plnx")) {}

    int pastaED() const { return main->Planilha()->findSheet(QStringLiteral("EntradaDados")); }
    bv::sheet::Value valorED(int linha, int coluna) const { return main->Planilha()->value(pastaED(), linha, coluna); }
    double numeroED(int linha, int coluna) const { return valorED(linha, coluna).number; }

    static void clicaAba(QTabBar* abas, int aba)
    {
        QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(aba).center());
        QApplication::processEvents();
    }
    // Types a field's text and leaves it with Tab.
    static void digitaCampo(QLineEdit* campo, const QString& texto)
    {
        campo->setFocus();
        campo->selectAll();
        QTest::keyClicks(campo, texto);
        QTest::keyClick(campo, Qt::Key_Tab);
    }
};

} // namespace

// The second scenario's tab, a change, Ctrl+B: the tab bar, the fields and
// the scenario written stay the second one; so they do after the topic is
// left and shown again.
TEST_F(PreservaJanela, CenarioBEditadoDepoisDeSalvarEDeVoltar)
{
    abreNaJanela();
    auto* c = vaiPara<AddSimp_frmCenarios>(QStringLiteral("CENARIOS"));
    ASSERT_NE(c, nullptr);
    const int b = AddSimp_frmCenarios::LinhaBaseDetalhado;
    digitaCampo(c->txtIndice(0), QStringLiteral("10")); // scenario A, item 1
    clicaAba(c->tabED(), 1);
    ASSERT_EQ(c->CenarioAtual(), 2);
    digitaCampo(c->txtIndice(1), QStringLiteral("25")); // scenario B, item 2

    ctrlB();
    EXPECT_FALSE(modificado());
    EXPECT_DOUBLE_EQ(numeroED(b + 1, 2), 1.1);
    EXPECT_DOUBLE_EQ(numeroED(b + 2, 3), 1.25);
    EXPECT_DOUBLE_EQ(numeroED(b + 2, 2), 1.0);
    // What is shown is one scenario throughout.
    const auto mesmoCenario = [&](const char* quando) {
        const int aba = c->tabED()->currentIndex();
        EXPECT_EQ(c->CenarioAtual(), aba + 1) << quando;
        EXPECT_EQ(c->txtIndice(0)->text(), aba == 0 ? QStringLiteral("10") : QString()) << quando;
        EXPECT_EQ(c->txtIndice(1)->text(), aba == 1 ? QStringLiteral("25") : QString()) << quando;
    };
    mesmoCenario("depois de Ctrl+B");

    // Typed where the tab bar now points, stored in that scenario only.
    clicaAba(c->tabED(), 1);
    digitaCampo(c->txtIndice(2), QStringLiteral("30"));
    ctrlB();
    EXPECT_DOUBLE_EQ(numeroED(b + 3, 3), 1.3);
    EXPECT_DOUBLE_EQ(numeroED(b + 3, 2), 1.0);
    EXPECT_DOUBLE_EQ(numeroED(b + 1, 2), 1.1);

    // Left and shown again.
    clicaAba(c->tabED(), 1);
    saiDoTopico();
    c = vaiPara<AddSimp_frmCenarios>(QStringLiteral("CENARIOS"));
    ASSERT_NE(c, nullptr);
    mesmoCenario("de volta ao tópico");
    clicaAba(c->tabED(), 1);
    digitaCampo(c->txtIndice(3), QStringLiteral("40"));
    saiDoTopico();
    EXPECT_DOUBLE_EQ(numeroED(b + 4, 3), 1.4);
    EXPECT_DOUBLE_EQ(numeroED(b + 4, 2), 1.0);
    EXPECT_DOUBLE_EQ(numeroED(b + 2, 3), 1.25);
    EXPECT_DOUBLE_EQ(numeroED(b + 1, 2), 1.1);
}

// The properties dialog opened and confirmed without a change: every style
// level shows what the plan stores, the plan keeps it and is not marked
// modified; a level the user changes is the only one stored anew.
TEST_F(PreservaJanela, PropriedadesMostramEGuardamOEstiloGravado)
{
    abreNaJanela();
    TPlano& p = *main->Plano();
    // Stored styles no list of this computer begins with.
    p.setFonte(0, QStringLiteral("Liberation Serif"));
    p.setTamanhoFonte(0, 11);
    p.setAlinhamento(0, 3);
    p.setCorFonte(0, 4);
    p.setEfeito(0, 2);
    p.setFonte(2, QStringLiteral("Fonte Que Este Computador Não Tem"));
    p.setTamanhoFonte(2, 15);
    p.setCorFonte(2, 99); // outside the palette
    p.Marca(TPlano::StatusModificado);
    salvaFechaReabre();
    TPlano& plano = *main->Plano();
    struct Estilo {
        QString fonte;
        int tamanho, alinhamento, efeito;
        long cor;
    };
    std::vector<Estilo> antes;
    for (int n = 0; n < TPlano::NiveisEstilo; ++n)
        antes.push_back({plano.Fonte(n), plano.TamanhoFonte(n), plano.Alinhamento(n), plano.Efeito(n),
                         plano.CorFonte(n)});
    ASSERT_EQ(antes[0].fonte, QStringLiteral("Liberation Serif"));

    QStringList vistos;
    ASSERT_TRUE(comDialogo(106, "Plncadma", [&](QWidget* d) {
        auto* niveis = d->findChild<QListWidget*>(QStringLiteral("lTip"));
        auto* fontes = d->findChild<QComboBox*>(QStringLiteral("CmbFontes"));
        auto* tamanho = d->findChild<QComboBox*>(QStringLiteral("cmbFontSize"));
        auto* alinhamento = d->findChild<QComboBox*>(QStringLiteral("cmbAlinhamento"));
        for (int n = 0; n < TPlano::NiveisEstilo; ++n) {
            niveis->setCurrentRow(n);
            vistos << QStringLiteral("%1 %2 %3").arg(fontes->currentText(), tamanho->currentText()).arg(
                          alinhamento->currentIndex());
        }
        niveis->setCurrentRow(0);
        d->findChild<QPushButton*>(QStringLiteral("bOk"))->click();
    }));
    for (int n = 0; n < TPlano::NiveisEstilo; ++n) {
        const Estilo& e = antes[size_t(n)];
        EXPECT_EQ(vistos.value(n), QStringLiteral("%1 %2 %3").arg(e.fonte).arg(e.tamanho).arg(e.alinhamento)) << n;
        EXPECT_EQ(plano.Fonte(n), e.fonte) << n;
        EXPECT_EQ(plano.TamanhoFonte(n), e.tamanho) << n;
        EXPECT_EQ(plano.Alinhamento(n), e.alinhamento) << n;
        EXPECT_EQ(plano.Efeito(n), e.efeito) << n;
        EXPECT_EQ(plano.CorFonte(n), e.cor) << n;
    }
    EXPECT_FALSE(modificado()) << "OK sem mudança não marca o plano";

    // Level 1's size changed by the user: only that is stored anew.
    ASSERT_TRUE(comDialogo(106, "Plncadma", [&](QWidget* d) {
        d->findChild<QListWidget*>(QStringLiteral("lTip"))->setCurrentRow(1);
        auto* tamanho = d->findChild<QComboBox*>(QStringLiteral("cmbFontSize"));
        tamanho->setFocus();
        tamanho->lineEdit()->selectAll();
        QTest::keyClicks(tamanho->lineEdit(), QStringLiteral("20"));
        // Another level clicked: the size is taken as the box loses the focus.
        auto* niveis = d->findChild<QListWidget*>(QStringLiteral("lTip"));
        QTest::mouseClick(niveis->viewport(), Qt::LeftButton, {}, niveis->visualItemRect(niveis->item(2)).center());
        ASSERT_EQ(niveis->currentRow(), 2);
        d->findChild<QPushButton*>(QStringLiteral("bOk"))->click();
    }));
    EXPECT_TRUE(modificado());
    salvaFechaReabre();
    for (int n = 0; n < TPlano::NiveisEstilo; ++n) {
        const Estilo& e = antes[size_t(n)];
        EXPECT_EQ(main->Plano()->Fonte(n), e.fonte) << n;
        EXPECT_EQ(main->Plano()->TamanhoFonte(n), n == 1 ? 20 : e.tamanho) << n;
        EXPECT_EQ(main->Plano()->Alinhamento(n), e.alinhamento) << n;
        EXPECT_EQ(main->Plano()->CorFonte(n), e.cor) << n;
    }
}

// Receipt terms of the products beyond the count: the screen saved with two
// products leaves the template's terms of the others; a third product added
// later starts with them (100 % in cash) and nothing is reported.
TEST_F(PreservaJanela, ReceitasGuardamPrazosDosProdutosSemUso)
{
    abreNaJanela();
    const int prazos = AddUni_frmEntrec::LinhaPrazos;
    std::vector<bv::sheet::Value> antes;
    for (int r = prazos; r < prazos + AddUni_frmEntrec::Produtos; ++r)
        for (int c = 2; c <= 5; ++c)
            antes.push_back(valorED(r, c));
    ASSERT_DOUBLE_EQ(antes[2 * 4].number, 1.0) << "o modelo dá 100 % à vista";

    auto* rec = vaiPara<AddUni_frmEntrec>(QStringLiteral("ENTREC"));
    ASSERT_NE(rec, nullptr);
    digita(*rec, *rec->F1PerVen(), 1, AddUni_frmEntrec::ColAVista, QStringLiteral("40"));
    digita(*rec, *rec->F1PerVen(), 1, AddUni_frmEntrec::Col30, QStringLiteral("60"));
    ctrlB();
    EXPECT_DOUBLE_EQ(numeroED(prazos, 2), 0.4);
    EXPECT_DOUBLE_EQ(numeroED(prazos, 3), 0.6);
    for (int p = 3; p <= AddUni_frmEntrec::Produtos; ++p)
        for (int c = 2; c <= 5; ++c) {
            const bv::sheet::Value& v = antes[size_t((p - 1) * 4 + c - 2)];
            EXPECT_EQ(valorED(prazos - 1 + p, c).type, v.type) << p << " " << c;
            EXPECT_DOUBLE_EQ(valorED(prazos - 1 + p, c).number, v.number) << p << " " << c;
        }

    // A third product: the plan is saved, closed and opened again.
    saiDoTopico();
    ASSERT_TRUE(comDialogo(106, "Plncadma", [&](QWidget* d) {
        auto* qtd = d->findChild<QLineEdit*>(QStringLiteral("tPlnQtdPro"));
        qtd->setText(QStringLiteral("3"));
        d->findChild<QPushButton*>(QStringLiteral("bOk"))->click();
    }));
    ASSERT_TRUE(main->PlanoAberto());
    ASSERT_EQ(main->Plano()->QTDProdutos(), 3);
    rec = vaiPara<AddUni_frmEntrec>(QStringLiteral("ENTREC"));
    ASSERT_NE(rec, nullptr);
    const bv::sheet::Workbook& grade = rec->F1PerVen()->Pasta();
    EXPECT_DOUBLE_EQ(grade.NumberSRC(1, 3, AddUni_frmEntrec::ColAVista), 100.0);
    EXPECT_DOUBLE_EQ(grade.NumberSRC(1, 3, AddUni_frmEntrec::ColTotal), 100.0);
    TInconsistencia achados;
    rec->ConsistenciaCompleta(true, &achados);
    for (long k = 1; k <= achados.Count(); ++k)
        EXPECT_FALSE(achados.Item(k)->Descricao.contains(QStringLiteral("à vista/30/60/90")))
            << achados.Item(k)->Descricao.toStdString();
}

// OK in the topic-title dialog with the title as shown, for a topic with the
// template's title and for one with a title of its own: nothing changes and
// the plan is not marked modified. A changed title is stored and marks it.
TEST_F(PreservaJanela, TituloSemMudancaNaoMarcaOPlano)
{
    abreNaJanela();
    clicaNo(posicao(ClasseTopico::Texto));
    ASSERT_FALSE(modificado());
    const auto okNoTitulo = [&](const QString& digitado) {
        return comDialogo(405, "frmEdiTitTop", [&](QWidget* d) {
            auto* campo = d->findChild<QLineEdit*>(QStringLiteral("txtTitulo"));
            if (!digitado.isEmpty()) {
                campo->selectAll();
                QTest::keyClicks(campo, digitado);
            }
            d->findChild<QPushButton*>(QStringLiteral("bOk"))->click();
        });
    };
    const QString doModelo = main->ItemAtual()->Titulo();
    ASSERT_TRUE(okNoTitulo(QString()));
    EXPECT_FALSE(modificado());
    EXPECT_EQ(main->ItemAtual()->Titulo(), doModelo);

    ASSERT_TRUE(okNoTitulo(QStringLiteral("Nosso resumo")));
    EXPECT_TRUE(modificado());
    EXPECT_EQ(main->ItemAtual()->Titulo(), QStringLiteral("Nosso resumo"));
    salvaFechaReabre();
    clicaNo(posicao(ClasseTopico::Texto));
    ASSERT_EQ(main->ItemAtual()->Titulo(), QStringLiteral("Nosso resumo"));
    ASSERT_TRUE(okNoTitulo(QString()));
    EXPECT_FALSE(modificado());
    EXPECT_EQ(main->ItemAtual()->Titulo(), QStringLiteral("Nosso resumo"));
}

namespace {

// Later periods typed in "VARIÁVEIS", then "CONSTANTES": the user is asked
// first; "Não" leaves the mode and the typed values, "Sim" fills. Nothing
// typed that differs from the first period: no question.
void confereModo(PromptInstalado& prompt, ModoValoresED& modo, GradeED& valores, int linha,
                 int colunaPrimeiro, int colunaDigitada, const QString& digitado, double valorDigitado)
{
    const auto perguntas = [&] {
        int n = 0;
        for (const auto& c : prompt->caixas)
            n += c.texto == QStringLiteral("Com a opção CONSTANTES, os valores informados para os períodos seguintes "
                                           "serão substituídos pelo valor do primeiro período. Deseja prosseguir ?");
        return n;
    };
    const bv::sheet::Workbook& wb = valores.Pasta();
    const int planilha = wb.Sheet();
    // Variable, nothing typed yet: back to constant without a question.
    TelasJanela::clicaOpcao(*modo.oCreVar());
    ASSERT_FALSE(modo.Constante());
    TelasJanela::clicaOpcao(*modo.oValFix());
    EXPECT_TRUE(modo.Constante());
    EXPECT_EQ(perguntas(), 0);

    TelasJanela::clicaOpcao(*modo.oCreVar());
    TelasJanela::digitaCelula(valores, linha, colunaDigitada, digitado);
    ASSERT_DOUBLE_EQ(wb.NumberSRC(planilha, linha, colunaDigitada), valorDigitado);
    prompt->respostas.push_back(Resposta::Nao);
    TelasJanela::clicaOpcao(*modo.oValFix());
    EXPECT_EQ(perguntas(), 1);
    EXPECT_FALSE(modo.Constante());
    EXPECT_TRUE(modo.oCreVar()->isChecked());
    EXPECT_DOUBLE_EQ(wb.NumberSRC(planilha, linha, colunaDigitada), valorDigitado);

    prompt->respostas.push_back(Resposta::Sim);
    TelasJanela::clicaOpcao(*modo.oValFix());
    EXPECT_EQ(perguntas(), 2);
    EXPECT_TRUE(modo.Constante());
    EXPECT_NE(wb.NumberSRC(planilha, linha, colunaDigitada), valorDigitado);
    EXPECT_DOUBLE_EQ(wb.NumberSRC(planilha, linha, colunaDigitada), wb.NumberSRC(planilha, linha, colunaPrimeiro));
}

} // namespace

TEST_F(PreservaJanela, ConstantesPerguntaAntesDeSubstituirValoresDigitados)
{
    abreNaJanela();
    auto* tela = vaiPara<AddUni_frmEntCusfix>(QStringLiteral("ENTCUSFIX"));
    ASSERT_NE(tela, nullptr);
    digitaCelula(*tela->F1Cargos(), 1, 2, QStringLiteral("100"));
    ASSERT_DOUBLE_EQ(tela->F1Valores()->Pasta().NumberSRC(1, 1, FormularioDetalhado::PrimeiroMes), 100.0);
    confereModo(prompt, *tela->Modo(), *tela->F1Valores(), 1, FormularioDetalhado::PrimeiroMes, 5,
                QStringLiteral("250"), 250.0);
    // A later year typed alone counts as well.
    clicaOpcao(*tela->Modo()->oCreVar());
    digitaCelula(*tela->F1Valores(), 1, FormularioDetalhado::UltimoAno, QStringLiteral("7"));
    prompt->respostas.push_back(Resposta::Nao);
    clicaOpcao(*tela->Modo()->oValFix());
    EXPECT_FALSE(tela->Modo()->Constante());
    EXPECT_DOUBLE_EQ(tela->F1Valores()->Pasta().NumberSRC(1, 1, FormularioDetalhado::UltimoAno), 7.0);
    EXPECT_TRUE(prompt->erros.isEmpty());
}

namespace {
class PreservaSimplificado : public TelasJanela {
protected:
    PreservaSimplificado() : TelasJanela(QStringLiteral("PreservaSimp.plnx"), QStringLiteral("SIMPLIFICADO")) {}
};
} // namespace

TEST_F(PreservaSimplificado, ConstantesPerguntaAntesDeSubstituirValoresDigitados)
{
    abreNaJanela();
    auto* tela = vaiPara<AddSimp_frmEntCusfix>(QStringLiteral("ENTCUSFIX"));
    ASSERT_NE(tela, nullptr);
    digitaCelula(*tela->F1Cargos(), 1, tela->Par().ColunaMedia(), QStringLiteral("100"));
    ASSERT_DOUBLE_EQ(tela->F1Valores()->Pasta().NumberSRC(1, 1, ParAnualSimp::ColunaAno1), 1200.0);
    confereModo(prompt, *tela->Modo(), *tela->F1Valores(), 1,
                ParAnualSimp::ColunaAno1, ParAnualSimp::ColunaAno2 + 1, QStringLiteral("5000"), 5000.0);
}
