// A whole plan typed through the detailed data-entry screens of the real
// window: a small bakery (three products with their inputs and
// commissions, four employees, rent, an oven bought in month 1, one PRICE
// loan) goes in key by key, topic after topic, as a user would; the plan
// is saved, closed and opened again, and the projections equal the worked
// example computed by hand to the cent. The check of every screen then
// finds nothing.
//
// With BV_PADARIA_PLANO set to a file name, the filled plan is also copied
// there (tests/app/telas_padaria.sh opens it in the real program).
#include "ApoioJanela.h"
#include "DigitacaoED.h"
#include "ExemploPadaria.h"
#include "app/TMain.h"
#include "dataentry/EntradaDeDados.h"
#include "dataentry/detailed/AddUni_frmEntCusVar.h"
#include "dataentry/detailed/AddUni_frmEntCusfix.h"
#include "dataentry/detailed/AddUni_frmEntDiv.h"
#include "dataentry/detailed/AddUni_frmEntImp.h"
#include "dataentry/detailed/AddUni_frmEntMOI.h"
#include "dataentry/detailed/AddUni_frmEntTer.h"
#include "dataentry/detailed/AddUni_frmEntinvIni.h"
#include "dataentry/detailed/AddUni_frmEntrec.h"
#include "dataentry/detailed/AddUni_frmEstCap.h"
#include "dataentry/framework/ModoValoresED.h"
#include "foundation/Comando.h"
#include "foundation/Objetos.h"
#include "foundation/mdlRegional.h"
#include "model/TItem.h"
#include "model/TItemSumario.h"
#include "model/TModelo.h"
#include "model/TModeloEscolha.h"
#include "model/TPlano.h"
#include "panes/frmConsistencia.h"
#include "panes/frmEdicaoED.h"
#include "panes/frmNavegador.h"
#include "shell/MDIBravento.h"

#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QTabBar>
#include <QTreeWidget>

using namespace pastamodelo;

namespace {

// The worked example's loan as the capital screen takes it.
const EmprestimoPadaria Emprestimo{100000.0, 0.01, 12};

class PadariaTelas : public JanelaReal, protected DigitacaoED {
protected:
    PadariaTelas() : JanelaReal(QStringLiteral("Padaria.plnx"), QStringLiteral("UNIVERSAL"), Padaria::produtos) {}
    void SetUp() override
    {
        DefineLocalUsuario(QLocale(QLocale::Portuguese, QLocale::Brazil));
        InstalaEntradaDeDados(); // the program's own families, as at start
        JanelaReal::SetUp();
    }

    // Clicks the navigator's node of the data-entry topic with the key
    // (the first of `chaves` the plan has) and hands back its screen as the
    // host embedded it.
    template <typename Tela> Tela& vaiPara(std::initializer_list<const char*> chaves)
    {
        TSumario* s = main->Sumario();
        long posicao = 0;
        for (const char* chave : chaves)
            for (long k = 1; k <= s->Count() && !posicao; ++k)
                if (s->Item(k)->Classe() == ClasseTopico::EntradaDados &&
                    s->Item(k)->EntradaDadosKey().compare(QLatin1String(chave), Qt::CaseInsensitive) == 0)
                    posicao = k;
        EXPECT_GT(posicao, 0) << *chaves.begin();
        clicaNo(int(posicao));
        auto* host = qobject_cast<frmEdicaoED*>(janela->FormEdicaoEDs());
        auto* tela = host ? dynamic_cast<Tela*>(host->Tela()) : nullptr;
        if (!tela)
            throw std::runtime_error(std::string("sem a tela de ") + *chaves.begin());
        telas.emplace_back(posicao, tela);
        return *tela;
    }
    void clicaNo(int posicao)
    {
        auto* navegador = qobject_cast<frmNavegador*>(janela->FormNavegador());
        QTreeWidget* arvore = navegador->tNavegador();
        QTreeWidgetItem* no = navegador->No(posicao);
        arvore->scrollToItem(no);
        QTest::mouseClick(arvore->viewport(), Qt::LeftButton, {}, arvore->visualItemRect(no).center());
        QApplication::processEvents();
        ASSERT_EQ(main->ItemAtual()->OrdemSumario(), posicao);
    }
    // A field set as a paste would (typed keys are ASCII only).
    static void cola(FormularioDetalhado& tela, QLineEdit& campo, const QString& texto)
    {
        mostraPagina(tela, &campo);
        campo.setFocus();
        campo.setText(texto);
        emit campo.textEdited(texto);
    }
    // A grid cell pasted with Ctrl+V (for the texts that keys cannot type).
    static void colaNaGrade(FormularioDetalhado& tela, GradeED& grade, int linha, int coluna, const QString& texto)
    {
        mostraPagina(tela, &grade);
        QApplication::clipboard()->setText(texto);
        grade.Grade().setActiveCell(linha, coluna);
        grade.Grade().table()->setFocus();
        QTest::keyClick(grade.Grade().table(), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(grade.Texto(linha, coluna), texto);
    }
    static void digitaLinha(FormularioDetalhado& tela, GradeED& grade, int linha, int coluna, const QStringList& textos)
    {
        for (const QString& t : textos)
            digita(tela, grade, linha, coluna++, t);
    }
    // A combo box moved one option down with the arrow key.
    static void desce(FormularioDetalhado& tela, QComboBox& lista)
    {
        mostraPagina(tela, &lista);
        lista.setFocus();
        QTest::keyClick(&lista, Qt::Key_Down);
    }
    static QString dinheiro(double v) { return FormataNumero(v, 2, true); }

    // Where the program shows what was typed: "<summary position> <tabs>
    // <middle of each tab in its bar>" of each screen, then of the
    // projections (0 tabs).
    QStringList topicos() const;
    std::vector<std::pair<long, FormularioDetalhado*>> telas;

    void digitaProdutos();
    void digitaReceitas();
    void digitaImpostos();
    void digitaEquipe();
    void digitaTerceirosESocios();
    void digitaCustosFixos();
    void digitaInvestimentos();
    void digitaEstruturaCapital();
};

const char* const NomesProdutos[] = {"Pão francês", "Bolo", "Café"};

void PadariaTelas::digitaProdutos()
{
    using P = Padaria;
    auto& t = vaiPara<AddUni_frmEntCusVar>({"ENTCUSVAR"});
    // Fretes, Embalagens and one input named by the user, per unit sold.
    const double insumos[3][3] = {{0.2, 0.3, 5.0}, {0.0, 1.0, 12.0}, {0.0, 0.2, 0.8}};
    const char* const terceiro[3] = {"Farinha", "Ingredientes", "Graos"};
    for (int p = 1; p <= P::produtos; ++p) {
        auto& prod = t.produto(p);
        cola(t, *prod.TxtNomeProd, QString::fromUtf8(NomesProdutos[p - 1]));
        digita(t, *prod.TxtUnidade, QStringLiteral("un"));
        clica(t, *prod.Opt_fab);
        digita(t, *prod.TxtValVenda[0], dinheiro(P::preco[p - 1]));
        GradeED& g = *prod.F1Cusvar;
        for (int i = 0; i < 2; ++i)
            if (insumos[p - 1][i] != 0)
                digita(t, g, i + 1, 2, dinheiro(insumos[p - 1][i]));
        digita(t, g, 3, 1, QLatin1String(terceiro[p - 1]));
        digita(t, g, 3, 2, dinheiro(insumos[p - 1][2]));
        EXPECT_DOUBLE_EQ(g.Pasta().NumberSRC(1, AddUni_frmEntCusVar::Insumos + 1, 2), P::custoUnit[p - 1]) << p;
        digita(t, *t.txtComissao(p), FormataNumero(100 * P::comissao[p - 1], 1, true));
    }
    digita(t, *t.F1PerVen(), 1, 1, FormataNumero(100 * P::comprasAVista, 0, false));
    digita(t, *t.F1PerVen(), 1, 2, FormataNumero(100 * (1 - P::comprasAVista), 0, false));
}

void PadariaTelas::digitaReceitas()
{
    using P = Padaria;
    auto& t = vaiPara<AddUni_frmEntrec>({"ENTREC"});
    ASSERT_FALSE(main->Plano()->ReceitaPorFaturamento()) << "the plan takes quantities";
    for (int p = 1; p <= P::produtos; ++p) {
        EXPECT_EQ(t.F1Cargos()->Texto(p, 1), QString::fromUtf8(NomesProdutos[p - 1]));
        digita(t, *t.F1Cargos(), p, AddUni_frmEntrec::ColQuantidade, FormataNumero(P::qtdMes[p - 1], 0, false));
    }
    // Constant values spread the first month over the year; then, in
    // variable mode, the growing years are typed over the repeated ones.
    clica(t, *t.oValFix());
    clica(t, *t.oCreVar());
    for (int p = 1; p <= P::produtos; ++p)
        for (int y = 2; y <= 5; ++y)
            digita(t, *t.F1Valores(), p, FormularioDetalhado::PrimeiroAno + y - 2,
                   FormataNumero(P::qtdMes[p - 1] * 12 * P::crescimento[y - 1], 0, false));
    for (int p = 1; p <= P::produtos; ++p)
        if (P::aVista[p - 1] < 1) {
            digita(t, *t.F1PerVen(), p, AddUni_frmEntrec::ColAVista, FormataNumero(100 * P::aVista[p - 1], 0, false));
            digita(t, *t.F1PerVen(), p, AddUni_frmEntrec::Col30,
                   FormataNumero(100 * (1 - P::aVista[p - 1]), 0, false));
        }
}

void PadariaTelas::digitaImpostos()
{
    using P = Padaria;
    auto& t = vaiPara<AddUni_frmEntImp>({"ENTIMP"});
    clica(t, *t.oValFix());
    digita(t, *t.F1Valores(), AddUni_frmEntImp::LinhaLucro, 2, FormataNumero(100 * P::impostoLucro, 0, false));
    for (int p = 1; p <= P::produtos; ++p)
        digita(t, *t.F1Valores(), AddUni_frmEntImp::PrimeiroProduto + p - 1, 2,
               FormataNumero(100 * P::impostoVendas, 0, false));
}

void PadariaTelas::digitaEquipe()
{
    using P = Padaria;
    auto& t = vaiPara<AddUni_frmEntMOI>({"ENTMOD", "ENTMOI"});
    digitaLinha(t, *t.F1Cargos(), 1, 1, {QStringLiteral("Padeiro"), QStringLiteral("2"), QStringLiteral("2000")});
    digitaLinha(t, *t.F1Cargos(), 2, 1, {QStringLiteral("Atendente"), QStringLiteral("1"), QStringLiteral("1600")});
    digitaLinha(t, *t.F1Cargos(), 3, 1, {QStringLiteral("Gerente"), QStringLiteral("1"), QStringLiteral("3000")});
    EXPECT_EQ(t.lblColaboradores()->text(), QStringLiteral("4"));
    clica(t, *t.oValFix());
    digita(t, *t.tEncMOD(), FormataNumero(100 * P::encargos, 0, false));
    // Transport in month 1: a new plan repeats it in every later month and
    // year (food and transport start constant, as the remuneration does).
    ASSERT_TRUE(t.ModoAuxilios()->Constante());
    digita(t, *t.F1Encargos(), AddUni_frmEntMOI::Transporte, FormularioDetalhado::PrimeiroMes,
           dinheiro(P::transporteMes));
}

void PadariaTelas::digitaTerceirosESocios()
{
    using P = Padaria;
    auto& ter = vaiPara<AddUni_frmEntTer>({"AUTONOMOS"});
    digitaLinha(ter, *ter.F1Cargos(), 1, 1, {QStringLiteral("Contador"), QStringLiteral("1"), dinheiro(P::terceirosMes)});
    clica(ter, *ter.oValFix());
    auto& soc = vaiPara<AddUni_frmEntDiv>({"DIRETORIA"});
    colaNaGrade(soc, *soc.F1Cargos(), 1, 1, QStringLiteral("Sócio"));
    digita(soc, *soc.F1Cargos(), 1, 2, dinheiro(P::sociosMes));
    clica(soc, *soc.oValFix());
}

void PadariaTelas::digitaCustosFixos()
{
    auto& t = vaiPara<AddUni_frmEntCusfix>({"ENTCUSFIX"});
    // Items 3 and 4: "Água, Luz e Telefone", "Aluguéis, Condomínios e IPTU".
    digita(t, *t.F1Cargos(), 3, 2, dinheiro(800));
    digita(t, *t.F1Cargos(), 4, 2, dinheiro(3000));
    clica(t, *t.oValFix());
}

void PadariaTelas::digitaInvestimentos()
{
    using P = Padaria;
    auto& t = vaiPara<AddUni_frmEntinvIni>({"ENTINVINI"});
    const QString inicio = main->Plano()->DataInicioPlano();
    GradeED& g = *t.F1InvIni(1);
    const QString depreciacao = FormataNumero(100 * P::depreciacao, 0, false);
    digitaLinha(t, g, 1, 1, {inicio, QStringLiteral("Forno"), QStringLiteral("1"), dinheiro(30000), depreciacao});
    digita(t, g, 2, 1, inicio);
    colaNaGrade(t, g, 2, 2, QStringLiteral("Balcão"));
    digitaLinha(t, g, 2, 3, {QStringLiteral("1"), dinheiro(6000), depreciacao});
}

void PadariaTelas::digitaEstruturaCapital()
{
    using P = Padaria;
    auto& t = vaiPara<AddUni_frmEstCap>({"ESTCAP", "ENTRATEIO", "FONTESUSOS"});
    digita(t, *t.TProCapGiro(), dinheiro(P::capitalGiro));
    digita(t, *t.tTaxMinRet(), FormataNumero(100 * P::taxaMinima, 0, false));
    digita(t, *t.txtFonteCapital(0), dinheiro(P::capitalProprio));
    desce(t, *t.cmbNumEmprestimos());
    ASSERT_EQ(t.EmprestimosEmUso(), 1);
    auto& e = t.emprestimo(1);
    digita(t, *e.txtDescricao, QStringLiteral("Banco do bairro"));
    digita(t, *e.txtValorFin, QStringLiteral("100.000,00"));
    EXPECT_EQ(e.txtValorFin->text(), QStringLiteral("100.000,00"));
    EXPECT_EQ(e.Calendario->date(), LeDataUsuario(main->Plano()->DataInicioPlano())) << "the plan's start";
    digita(t, *e.txtPerCarencia, QStringLiteral("0"));
    digita(t, *e.txtPerAmortizacao, QString::number(Emprestimo.prazo));
    digita(t, *e.txtTaxa[0], FormataNumero(100 * Emprestimo.juros, 0, false));
    digita(t, *e.txtTaxa[1], QStringLiteral("0"));
    EXPECT_EQ(e.cmbJurosAmortiz->currentText(), QStringLiteral("Segundo a tabela PRICE"));
}

QStringList PadariaTelas::topicos() const
{
    QStringList r;
    for (const auto& [posicao, tela] : telas) {
        QString linha = QStringLiteral("%1 %2").arg(posicao).arg(tela->TabEd()->count());
        for (int i = 0; i < tela->TabEd()->count(); ++i)
            linha += QStringLiteral(" %1").arg(tela->TabEd()->tabBar()->tabRect(i).center().x());
        r << linha;
    }
    TSumario* s = main->Sumario();
    for (const QString& titulo : {DRE, QStringLiteral("Projeção do Fluxo de Caixa")})
        for (long k = 1; k <= s->Count(); ++k)
            if (s->Item(k)->Classe() == ClasseTopico::Planilha && s->Item(k)->Titulo() == titulo) {
                r << QStringLiteral("%1 0").arg(k);
                break;
            }
    return r;
}

} // namespace

TEST_F(PadariaTelas, PlanoDigitadoNasTelasIgualAoExemploCalculado)
{
    ASSERT_TRUE(main->AplicacaoInicializa(caminho));
    janela->resize(1280, 900);
    janela->show();
    janela->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));

    digitaProdutos();
    digitaReceitas();
    digitaImpostos();
    digitaEquipe();
    digitaTerceirosESocios();
    digitaCustosFixos();
    digitaInvestimentos();
    digitaEstruturaCapital();
    clicaNo(1); // leaving the last topic stores it
    ASSERT_TRUE(TestaStatus(*main->Plano(), TPlano::StatusModificado));
    const QStringList ondeVer = topicos();

    janela->ExecutaAcao(Comando::Salvar);
    ASSERT_FALSE(TestaStatus(*main->Plano(), TPlano::StatusModificado));
    janela->ExecutaAcao(Comando::Fechar);
    ASSERT_FALSE(main->PlanoAberto());
    if (const QByteArray d = qgetenv("BV_PADARIA_PLANO"); !d.isEmpty()) {
        const QString destino = QString::fromLocal8Bit(d);
        QFile::remove(destino);
        EXPECT_TRUE(QFile::copy(caminho, destino));
        QFile f(destino + QStringLiteral(".topicos"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(ondeVer.join(QLatin1Char('\n')).toUtf8() + '\n');
    }
    janela->ExecutaAcao(Comando::ArquivoRecente1);
    ASSERT_TRUE(main->PlanoAberto());

    const EsperadoDetalhado e = calculaDetalhado(false, Emprestimo);
    confereDetalhado(*main->Planilha(), e);

    // Every screen checked: nothing to report.
    janela->ExecutaAcao(Comando::VerificarConsistencia);
    auto* relatorio = qobject_cast<frmConsistencia*>(janela->FormAvisos());
    ASSERT_NE(relatorio, nullptr);
    QStringList achados;
    for (const auto& topico : relatorio->Relatorio().Topicos())
        for (const auto& a : topico.achados)
            achados << topico.titulo + QStringLiteral(": ") + a.texto;
    EXPECT_TRUE(achados.isEmpty()) << achados.join(QLatin1Char('\n')).toStdString();
    QLabel* titulo = janela->Painel(5)->titleBarWidget()->findChild<QLabel*>(QStringLiteral("lblTituloPainel"));
    ASSERT_NE(titulo, nullptr);
    EXPECT_EQ(titulo->text(), QStringLiteral("Relatório de Inconsistências (OK)"));
    EXPECT_FALSE(TestaStatus(*main->Plano(), TPlano::StatusModificado)) << "checking changes nothing";
}

namespace {
int pastaDe(bv::sheet::Workbook& w, const QString& nome)
{
    for (int s = 1; s <= w.NumSheets(); ++s)
        if (w.SheetName(s) == nome)
            return s;
    return 0;
}

// Cells of the computed sheets (every sheet but the store) holding an
// error value, per sheet.
QStringList errosNasPlanilhas(bv::sheet::Workbook& w)
{
    QStringList r;
    for (int s = 1; s <= w.NumSheets(); ++s) {
        if (w.SheetName(s) == QStringLiteral("EntradaDados"))
            continue;
        int n = 0;
        const auto& d = w.sheetData(s);
        d.forEachStored(1, 1, d.storedRows(), std::max(1, d.widest),
                        [&n](int, int, const bv::sheet::Cell& c) {
                            n += c.value.isError();
                            return true;
                        });
        if (n)
            r << QStringLiteral("%1: %2").arg(w.SheetName(s)).arg(n);
    }
    return r;
}
} // namespace

// The bakery typed into the detailed screens goes to the simplified family
// through Ferramentas > Trocar Roteiro...: before anything is written the
// user reads what this plan loses, and "No" leaves it untouched. Changed,
// and then changed back, the projections hold figures only, and the yearly
// figures both families compute alike stay the same to the cent.
TEST_F(PadariaTelas, TrocaParaOSimplificadoDizOQueOPlanoPerdeEVoltaSemValoresDeErro)
{
    ASSERT_TRUE(main->AplicacaoInicializa(caminho));
    janela->resize(1280, 900);
    janela->show();
    janela->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
    digitaProdutos();
    digitaReceitas();
    digitaImpostos();
    digitaEquipe();
    digitaTerceirosESocios();
    digitaCustosFixos();
    digitaInvestimentos();
    digitaEstruturaCapital();
    clicaNo(1);
    janela->ExecutaAcao(Comando::Salvar);
    ASSERT_TRUE(errosNasPlanilhas(*main->Planilha()).isEmpty());

    // Yearly figures computed alike: (detailed row, simplified row) of the
    // results: revenue, sales taxes, net revenue, general expenses,
    // depreciation, financial expenses.
    const std::pair<int, int> linhas[] = {{6, 6}, {7, 7}, {8, 8}, {16, 12}, {19, 15}, {24, 19}};
    auto figuras = [this, &linhas](bool simplificado) {
        std::vector<double> r;
        bv::sheet::Workbook& w = *main->Planilha();
        const int s = pastaDe(w, DRE);
        for (const auto& [d, sp] : linhas)
            for (int ano = 0; ano < 5; ++ano)
                r.push_back(w.NumberSRC(s, simplificado ? sp : d, (simplificado ? 2 : 14) + ano));
        return r;
    };
    const std::vector<double> detalhadas = figuras(false);
    auto escolhe = [this](const char* nome) {
        bv::db::Database bd = main->BDBravento();
        TModeloEscolha m;
        m.load(bd, QString::fromLatin1(nome));
        aplicacao->RespostaTrocaModelo = [m](const QString&) { return std::optional<TModeloEscolha>(m); };
    };

    escolhe("SIMPLIFICADO");
    prompt->caixas.clear();
    prompt->respostas.push_back(Resposta::Nao);
    janela->ExecutaAcao(Comando::TrocarRoteiro); // Ferramentas > Trocar Roteiro...
    ASSERT_EQ(prompt->caixas.size(), 1);
    const QString aviso = prompt->caixas.front().texto;
    for (const char* linha :
         {"• a alimentação e o transporte da equipe deixam de ser contados;",
          "• a remuneração dos sócios se perde;",
          "• os prazos de recebimento e de pagamento se perdem: tudo passa a ser à vista;",
          "• o capital de giro reservado se perde;",
          "• a comissão do produto 1 passa a valer para todos os produtos"})
        EXPECT_TRUE(aviso.contains(QString::fromUtf8(linha))) << linha << "\n" << aviso.toStdString();
    EXPECT_FALSE(aviso.contains(QStringLiteral("depreciar"))) << "every item already depreciates 10 % a year";
    EXPECT_EQ(prompt->caixas.front().botoes, Botoes::SimNao);
    EXPECT_EQ(main->Plano()->Modelo()->Nome(), QStringLiteral("UNIVERSAL"));
    EXPECT_EQ(figuras(false), detalhadas);

    prompt->caixas.clear();
    prompt->respostas.push_back(Resposta::Sim);
    janela->ExecutaAcao(Comando::TrocarRoteiro);
    ASSERT_TRUE(main->PlanoAberto());
    ASSERT_EQ(main->Plano()->Modelo()->Nome(), QStringLiteral("SIMPLIFICADO"));
    EXPECT_TRUE(errosNasPlanilhas(*main->Planilha()).isEmpty())
        << errosNasPlanilhas(*main->Planilha()).join(QLatin1Char('\n')).toStdString();
    const std::vector<double> simplificadas = figuras(true);
    for (std::size_t k = 0; k < detalhadas.size(); ++k)
        EXPECT_NEAR(simplificadas[k], detalhadas[k], 0.005)
            << "linha " << linhas[k / 5].first << " ano " << k % 5 + 1;

    // and back: the investments and the loan get their dates as dates
    escolhe("UNIVERSAL");
    prompt->caixas.clear();
    janela->ExecutaAcao(Comando::TrocarRoteiro);
    ASSERT_EQ(main->Plano()->Modelo()->Nome(), QStringLiteral("UNIVERSAL"));
    EXPECT_TRUE(prompt->caixas.isEmpty()) << "nothing of the simplified plan is lost";
    EXPECT_TRUE(errosNasPlanilhas(*main->Planilha()).isEmpty())
        << errosNasPlanilhas(*main->Planilha()).join(QLatin1Char('\n')).toStdString();
    const std::vector<double> devolta = figuras(false);
    for (std::size_t k = 0; k < detalhadas.size(); ++k)
        EXPECT_NEAR(devolta[k], detalhadas[k], 0.005)
            << "linha " << linhas[k / 5].first << " ano " << k % 5 + 1;

    janela->ExecutaAcao(Comando::VerificarConsistencia); // every screen checked: no error value to report
    auto* relatorio = qobject_cast<frmConsistencia*>(janela->FormAvisos());
    ASSERT_NE(relatorio, nullptr);
    for (const auto& topico : relatorio->Relatorio().Topicos())
        for (const auto& a : topico.achados)
            EXPECT_FALSE(a.texto.contains(QStringLiteral("valor de erro"))) << a.texto.toStdString();
}
