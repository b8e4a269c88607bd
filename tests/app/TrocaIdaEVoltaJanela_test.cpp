// A detailed plan taken to SIMPLIFICADO and back through Ferramentas >
// Trocar Roteiro... in the real window, saved, closed and opened twice after
// each change, the plan file read in between: what the simplified family
// cannot hold (named inputs and a fourth one, a team row of two people,
// an investment of two units, typed zeros) comes back cell for cell unless
// it was changed there, and then the list shown before the change back says
// which parts do not. A price, a salary, a rate and a tax changed afterwards
// give the figures they give in the plan that never left its template.
#include "TelasJanela.h"
#include "dataentry/detailed/AddUni_frmEntCusVar.h"
#include "dataentry/detailed/AddUni_frmEntCusfix.h"
#include "dataentry/detailed/AddUni_frmEntImp.h"
#include "dataentry/detailed/AddUni_frmEntMOI.h"
#include "dataentry/detailed/AddUni_frmEntTer.h"
#include "dataentry/detailed/AddUni_frmEntinvIni.h"
#include "dataentry/detailed/AddUni_frmEntrec.h"
#include "dataentry/detailed/AddUni_frmEstCap.h"
#include "dataentry/simplified/AddSimp_frmEntCusVar.h"
#include "dataentry/simplified/AddSimp_frmEntMOI.h"
#include "dataentry/simplified/AddSimp_frmEntrec.h"
#include "foundation/Comando.h"
#include "model/PeriodosSeguidos.h"
#include "model/TItemSumario.h"
#include "model/TModelo.h"
#include "model/TModeloEscolha.h"
#include "platform/db/Database.h"
#include "platform/sheet/Workbook.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <map>

namespace {

// The rows of the plan file's Informacao table, by topic code.
using Linhas = std::map<qint64, QString>;

// One stored cell of a data-entry store: its text as the file keeps it.
using Celulas = std::map<std::pair<int, int>, QString>;

Celulas celulas(const QString& armazem)
{
    Celulas r;
    const QStringList linhas = armazem.split(QStringLiteral("\r\n"));
    for (qsizetype l = 0; l < linhas.size(); ++l) {
        const QStringList campos = linhas[l].split(QLatin1Char('\t'));
        for (qsizetype c = 0; c < campos.size(); ++c)
            if (!campos[c].isEmpty())
                r[{int(l + 1), int(c + 1)}] = campos[c];
    }
    return r;
}

// The cells of two stores that differ, "L<row>C<col>: before -> after".
QStringList diferencas(const Celulas& antes, const Celulas& depois)
{
    QStringList r;
    auto valor = [](const Celulas& m, std::pair<int, int> k) {
        const auto i = m.find(k);
        return i == m.end() ? QStringLiteral("(vazia)") : i->second;
    };
    std::map<std::pair<int, int>, bool> chaves;
    for (const auto& [k, v] : antes)
        chaves[k] = true;
    for (const auto& [k, v] : depois)
        chaves[k] = true;
    for (const auto& [k, v] : chaves)
        if (valor(antes, k) != valor(depois, k))
            r << QStringLiteral("L%1C%2: %3 -> %4")
                     .arg(k.first)
                     .arg(k.second)
                     .arg(valor(antes, k), valor(depois, k));
    return r;
}

class TrocaIdaEVolta : public TelasJanela {
protected:
    explicit TrocaIdaEVolta(const QString& modelo = QStringLiteral("UNIVERSAL"), int produtos = 2)
        : TelasJanela(QStringLiteral("Cervejaria.plnx"), modelo, produtos)
    {}

    // A craft brewery typed into the detailed screens: named inputs and a
    // fourth one, a team row of two people, zeros typed where a user types
    // them.
    void preenche();

    // Ferramentas > Trocar Roteiro..., the user choosing `nome` and
    // answering the list of changes, if one shows, with `resposta`.
    // Answers the list's text (empty when none showed).
    QString trocaPara(const QString& nome, Resposta resposta = Resposta::Sim)
    {
        aplicacao->RespostaTrocaModelo = [&](const QString&) -> std::optional<TModeloEscolha> {
            bv::db::Database bd = main->BDBravento();
            TModeloEscolha m;
            m.load(bd, nome);
            return m;
        };
        prompt->caixas.clear();
        prompt->respostas.push_back(resposta);
        janela->ExecutaAcao(Comando::TrocarRoteiro);
        aplicacao->RespostaTrocaModelo = nullptr;
        const QString lista = prompt->caixas.isEmpty() ? QString() : prompt->caixas.front().texto;
        if (prompt->caixas.isEmpty())
            prompt->respostas.clear();
        EXPECT_LE(prompt->caixas.size(), 1) << lista.toStdString();
        EXPECT_TRUE(main->PlanoAberto());
        EXPECT_TRUE(AtivaJanela(janela.get()));
        return lista;
    }

    // Saves, closes, reads the file's Informacao rows and opens the plan
    // again from the recent-plans list.
    Linhas salvaFechaLe()
    {
        janela->ExecutaAcao(Comando::Salvar);
        EXPECT_FALSE(modificado());
        janela->ExecutaAcao(Comando::Fechar);
        EXPECT_FALSE(main->PlanoAberto());
        Linhas r;
        {
            auto bd = bv::db::Database::open(caminho, bv::db::OpenMode::ReadOnly);
            bv::db::Query q = bd.query(QStringLiteral("select TopCod, infval from Informacao"));
            while (q.next())
                r[q.value(0).toLongLong()] = q.value(1).toString();
        }
        janela->ExecutaAcao(Comando::ArquivoRecente1);
        EXPECT_TRUE(main->PlanoAberto());
        EXPECT_TRUE(AtivaJanela(janela.get())); // the keys that follow go to the plan
        return r;
    }
    // The same twice: the second opening finds what the first one left.
    Linhas salvaFechaLeDuasVezes()
    {
        const Linhas primeira = salvaFechaLe();
        const Linhas segunda = salvaFechaLe();
        EXPECT_EQ(primeira, segunda) << "a second opening changed the file";
        return segunda;
    }
    QString armazem(const Linhas& l) const
    {
        const auto i = l.find(main->Plano()->Modelo()->CodigoTopicoPlanilha());
        return i == l.end() ? QString() : i->second;
    }

    // Every data-entry topic shown and saved there with Ctrl+B, as a user
    // looking the plan over: each screen writes back what it read.
    void visitaTelas()
    {
        TSumario* s = main->Sumario();
        for (long k = 1; k <= s->Count(); ++k)
            if (s->Item(k)->Classe() == ClasseTopico::EntradaDados) {
                clicaNo(k);
                ctrlB();
            }
        saiDoTopico();
    }

    // A price, a salary, a rate and a tax typed into the detailed screens.
    void mudaDepois()
    {
        auto* cv = vaiPara<AddUni_frmEntCusVar>(QStringLiteral("ENTCUSVAR"));
        ASSERT_NE(cv, nullptr);
        digita(*cv, *cv->produto(1).TxtValVenda[0], QStringLiteral("19,50"));
        auto* moi = vaiPara<AddUni_frmEntMOI>(QStringLiteral("ENTMOI"));
        ASSERT_NE(moi, nullptr);
        digita(*moi, *moi->F1Cargos(), 1, 3, QStringLiteral("2.200"));
        auto* cap = vaiPara<AddUni_frmEstCap>(QStringLiteral("ESTCAP"));
        ASSERT_NE(cap, nullptr);
        digita(*cap, *cap->emprestimo(1).txtTaxa[0], QStringLiteral("1,5"));
        auto* imp = vaiPara<AddUni_frmEntImp>(QStringLiteral("ENTIMP"));
        ASSERT_NE(imp, nullptr);
        digita(*imp, *imp->F1Valores(), AddUni_frmEntImp::PrimeiroProduto, 2, QStringLiteral("8"));
        saiDoTopico();
        // in the store: the price of year I, the salary, the rate and the tax
        const bv::sheet::Workbook& w = *main->Planilha();
        const int ed = w.findSheet(QStringLiteral("EntradaDados"));
        for (const auto& [l, c, v] :
             {std::tuple{239, 9, 19.5}, {112, 19, 2200.0}, {228, 7, 0.015}, {164, 2, 0.08}})
            EXPECT_DOUBLE_EQ(w.value(ed, l, c).number, v) << l << "," << c;
    }

    // The projections' figures, "<sheet> L<row>C<col> <value>".
    QStringList figuras() const
    {
        QStringList r;
        bv::sheet::Workbook& w = *main->Planilha();
        for (const QString& nome :
             {QStringLiteral("Projeção dos Resultados"), QStringLiteral("Projeção Fluxo de Caixa")}) {
            const int s = w.findSheet(nome);
            EXPECT_GT(s, 0) << nome.toStdString();
            for (int l = 1; s > 0 && l <= 60; ++l)
                for (int c = 2; c <= 19; ++c)
                    if (const bv::sheet::Value v = w.value(s, l, c); v.isNumber())
                        r << QStringLiteral("%1 L%2C%3 %4").arg(nome).arg(l).arg(c).arg(v.number, 0, 'f', 6);
        }
        return r;
    }
};

// The lines of one list that the other lacks.
QStringList faltam(const QStringList& esperadas, const QStringList& obtidas)
{
    QStringList r;
    for (const QString& l : esperadas)
        if (!obtidas.contains(l))
            r << l;
    return r;
}

void TrocaIdaEVolta::preenche()
{
    auto* cv = vaiPara<AddUni_frmEntCusVar>(QStringLiteral("ENTCUSVAR"));
    ASSERT_NE(cv, nullptr);
    {
        auto& ipa = cv->produto(1);
        digita(*cv, *ipa.TxtNomeProd, QStringLiteral("Cerveja IPA"));
        digita(*cv, *ipa.TxtUnidade, QStringLiteral("garrafa"));
        clica(*cv, *ipa.Opt_fab);
        digita(*cv, *ipa.TxtValVenda[0], QStringLiteral("18,00"));
        GradeED& g = *ipa.F1Cusvar;
        digita(*cv, g, 1, 2, QStringLiteral("0,20"));
        digita(*cv, g, 2, 2, QStringLiteral("1,10"));
        digita(*cv, g, 3, 1, QStringLiteral("Malte e lupulo"));
        digita(*cv, g, 3, 2, QStringLiteral("14,72"));
        digita(*cv, g, 4, 1, QStringLiteral("Rotulos e lacres"));
        digita(*cv, g, 4, 2, QStringLiteral("0,30"));
        auto& pilsen = cv->produto(2);
        digita(*cv, *pilsen.TxtNomeProd, QStringLiteral("Cerveja Pilsen"));
        digita(*cv, *pilsen.TxtUnidade, QStringLiteral("garrafa"));
        clica(*cv, *pilsen.Opt_fab);
        digita(*cv, *pilsen.TxtValVenda[0], QStringLiteral("12,00"));
        GradeED& h = *pilsen.F1Cusvar;
        digita(*cv, h, 1, 2, QStringLiteral("0"));
        digita(*cv, h, 2, 2, QStringLiteral("1,10"));
        digita(*cv, h, 3, 1, QStringLiteral("Malte"));
        digita(*cv, h, 3, 2, QStringLiteral("6,50"));
        digita(*cv, *cv->txtComissao(1), QStringLiteral("0"));
        digita(*cv, *cv->txtComissao(2), QStringLiteral("0"));
    }
    auto* rec = vaiPara<AddUni_frmEntrec>(QStringLiteral("ENTREC"));
    ASSERT_NE(rec, nullptr);
    digita(*rec, *rec->F1Cargos(), 1, AddUni_frmEntrec::ColQuantidade, QStringLiteral("1000"));
    digita(*rec, *rec->F1Cargos(), 2, AddUni_frmEntrec::ColQuantidade, QStringLiteral("800"));
    clica(*rec, *rec->oValFix());

    auto* imp = vaiPara<AddUni_frmEntImp>(QStringLiteral("ENTIMP"));
    ASSERT_NE(imp, nullptr);
    clica(*imp, *imp->oValFix());
    digita(*imp, *imp->F1Valores(), AddUni_frmEntImp::LinhaLucro, 2, QStringLiteral("15"));
    for (int p = 0; p < 2; ++p)
        digita(*imp, *imp->F1Valores(), AddUni_frmEntImp::PrimeiroProduto + p, 2, QStringLiteral("6"));

    auto* moi = vaiPara<AddUni_frmEntMOI>(QStringLiteral("ENTMOI"));
    ASSERT_NE(moi, nullptr);
    GradeED& cargos = *moi->F1Cargos();
    for (const auto& [linha, textos] :
         {std::pair{1, QStringList{QStringLiteral("Mestre cervejeiro"), QStringLiteral("2"),
                                   QStringLiteral("2000")}},
          std::pair{2,
                    QStringList{QStringLiteral("Atendente"), QStringLiteral("1"), QStringLiteral("1500")}}})
        for (int c = 0; c < textos.size(); ++c)
            digita(*moi, cargos, linha, c + 1, textos[c]);
    clica(*moi, *moi->oValFix());
    digita(*moi, *moi->tEncMOD(), QStringLiteral("30"));

    auto* ter = vaiPara<AddUni_frmEntTer>(QStringLiteral("AUTONOMOS"));
    ASSERT_NE(ter, nullptr);
    for (const auto& [c, texto] : {std::pair{1, QStringLiteral("Contador")},
                                   std::pair{2, QStringLiteral("1")}, std::pair{3, QStringLiteral("600")}})
        digita(*ter, *ter->F1Cargos(), 1, c, texto);
    clica(*ter, *ter->oValFix());

    auto* fixos = vaiPara<AddUni_frmEntCusfix>(QStringLiteral("ENTCUSFIX"));
    ASSERT_NE(fixos, nullptr);
    digita(*fixos, *fixos->F1Cargos(), 3, 2, QStringLiteral("0"));
    digita(*fixos, *fixos->F1Cargos(), 4, 2, QStringLiteral("4.500,00"));
    clica(*fixos, *fixos->oValFix());

    auto* inv = vaiPara<AddUni_frmEntinvIni>(QStringLiteral("ENTINVINI"));
    ASSERT_NE(inv, nullptr);
    const QString inicio = main->Plano()->DataInicioPlano();
    for (const auto& [c, texto] :
         {std::pair{1, inicio}, std::pair{2, QStringLiteral("Tanques de fermentacao")},
          std::pair{3, QStringLiteral("2")}, std::pair{4, QStringLiteral("22.500,00")},
          std::pair{5, QStringLiteral("10")}})
        digita(*inv, *inv->F1InvIni(1), 1, c, texto);

    auto* cap = vaiPara<AddUni_frmEstCap>(QStringLiteral("ESTCAP"));
    ASSERT_NE(cap, nullptr);
    digita(*cap, *cap->TProCapGiro(), QStringLiteral("0"));
    digita(*cap, *cap->tTaxMinRet(), QStringLiteral("12"));
    digita(*cap, *cap->txtFonteCapital(0), QStringLiteral("60.000,00"));
    mostraPagina(*cap, cap->cmbNumEmprestimos());
    cap->cmbNumEmprestimos()->setFocus();
    QTest::keyClick(cap->cmbNumEmprestimos(), Qt::Key_Down);
    ASSERT_EQ(cap->EmprestimosEmUso(), 1);
    auto& e = cap->emprestimo(1);
    digita(*cap, *e.txtDescricao, QStringLiteral("Banco da cooperativa"));
    digita(*cap, *e.txtValorFin, QStringLiteral("40.000,00"));
    digita(*cap, *e.txtPerCarencia, QStringLiteral("0"));
    digita(*cap, *e.txtPerAmortizacao, QStringLiteral("24"));
    digita(*cap, *e.txtTaxa[0], QStringLiteral("1,2"));
    digita(*cap, *e.txtTaxa[1], QStringLiteral("0"));
    saiDoTopico();
}

} // namespace

// Detailed → SIMPLIFICADO → detailed, twice (UNIVERSAL, then EVTEC), with
// every screen of the simplified plan looked over in between: every stored cell comes back as
// it was, and a price, a salary, a rate and a tax changed afterwards give
// the figures of the plan that never changed its template.
TEST_F(TrocaIdaEVolta, DetalhadoSimplificadoDetalhadoDevolveCadaCelula)
{
    abreNaJanela();
    ASSERT_NO_FATAL_FAILURE(preenche());
    const QString antes = armazem(salvaFechaLeDuasVezes());
    ASSERT_FALSE(antes.isEmpty());
    // what the simplified family has no place for, as the file holds it
    const Celulas digitadas = {{{258, 1}, QStringLiteral("Malte e lupulo")},
                               {{258, 2}, QStringLiteral("14.72")},
                               {{259, 1}, QStringLiteral("Rotulos e lacres")},
                               {{259, 2}, QStringLiteral("0.3")},
                               {{270, 1}, QStringLiteral("Malte")},
                               {{112, 18}, QStringLiteral("2")},
                               {{112, 19}, QStringLiteral("2000")},
                               {{3, 3}, QStringLiteral("2")},
                               {{218, 3}, QStringLiteral("0")}};
    const Celulas arquivo = celulas(antes);
    for (const auto& [celula, texto] : digitadas)
        ASSERT_EQ(arquivo.count(celula) ? arquivo.at(celula) : QString(), texto)
            << celula.first << "," << celula.second;
    const QString original = pasta.filePath(QStringLiteral("Original.plnx"));
    ASSERT_TRUE(QFile::copy(caminho, original));

    // The second time back to another detailed template.
    for (const QString& detalhado : {QStringLiteral("UNIVERSAL"), QStringLiteral("EVTEC")}) {
        SCOPED_TRACE(detalhado.toStdString());
        const QString ida = trocaPara(QStringLiteral("SIMPLIFICADO"));
        ASSERT_EQ(main->Plano()->Modelo()->Nome(), QStringLiteral("SIMPLIFICADO"));
        // What the simplified plan shows otherwise is said before the change.
        for (const char* linha : {"• a quantidade e o valor unitário de cada investimento viram um valor só;",
                                  "• a quantidade de pessoas e o salário de cada cargo e de cada contrato de "
                                  "terceiros viram o gasto "
                                  "mensal do item;",
                                  "• os insumos de cada produto passam a ser fretes, embalagens e \"Compras "
                                  "ou custos de produção\", "
                                  "este com a soma dos demais, sem os nomes dados a eles.",
                                  "O arquivo guarda os dados de agora: se o plano voltar ao roteiro "
                                  "UNIVERSAL, volta cada parte deles "
                                  "que não mudar até lá."})
            EXPECT_TRUE(ida.contains(QString::fromUtf8(linha))) << linha << "\n" << ida.toStdString();
        visitaTelas();
        const Linhas simplificado = salvaFechaLeDuasVezes();
        EXPECT_EQ(simplificado.count(-300) + simplificado.count(-301), 2u) << "the kept stores";

        EXPECT_EQ(trocaPara(detalhado), QString()) << "nothing is lost on the way back";
        ASSERT_EQ(main->Plano()->Modelo()->Nome(), detalhado);
        const QString depois = armazem(salvaFechaLeDuasVezes());
        const QStringList mudadas = diferencas(celulas(antes), celulas(depois));
        EXPECT_TRUE(mudadas.isEmpty()) << mudadas.join(QLatin1Char('\n')).toStdString();
    }

    ASSERT_NO_FATAL_FAILURE(mudaDepois());
    const QStringList devolta = figuras();
    ASSERT_GT(devolta.size(), 300);
    janela->ExecutaAcao(Comando::Salvar);
    ASSERT_TRUE(main->PlanoAbrir(original));
    ASSERT_TRUE(AtivaJanela(janela.get()));
    ASSERT_NO_FATAL_FAILURE(mudaDepois());
    const QStringList esperadas = figuras();
    EXPECT_TRUE(faltam(esperadas, devolta).isEmpty())
        << faltam(esperadas, devolta).join(QLatin1Char('\n')).toStdString();
}

// What is changed in SIMPLIFICADO goes back as changed: the parts it touched
// come back converted, and the list before the change back names them;
// every other cell is the one the detailed plan had.
TEST_F(TrocaIdaEVolta, ParteMudadaNoSimplificadoVoltaConvertidaEDita)
{
    abreNaJanela();
    ASSERT_NO_FATAL_FAILURE(preenche());
    const QString antes = armazem(salvaFechaLeDuasVezes());
    trocaPara(QStringLiteral("SIMPLIFICADO"));
    ASSERT_EQ(main->Plano()->Modelo()->Nome(), QStringLiteral("SIMPLIFICADO"));
    salvaFechaLeDuasVezes();

    // The brewmasters get a raise; the IPA's purchases cost 16,00.
    auto* moi = vaiPara<AddSimp_frmEntMOI>(QStringLiteral("ENTMOI"));
    ASSERT_NE(moi, nullptr);
    digita(*moi->F1Cargos(), 1, 2, QStringLiteral("4400"));

    auto* cv = vaiPara<AddSimp_frmEntCusVar>(QStringLiteral("ENTCUSVAR"));
    ASSERT_NE(cv, nullptr);
    cv->TabEd()->setCurrentIndex(0);
    QLineEdit* compras = cv->txtCompraCustos();
    EXPECT_EQ(compras->text(), QStringLiteral("15,02")) << "the inputs beyond the second, summed";
    compras->setFocus();
    compras->selectAll();
    QTest::keyClicks(compras, QStringLiteral("16"));
    QTest::keyClick(compras, Qt::Key_Tab);
    saiDoTopico();
    salvaFechaLeDuasVezes();

    const QString volta = trocaPara(QStringLiteral("UNIVERSAL"));
    ASSERT_EQ(main->Plano()->Modelo()->Nome(), QStringLiteral("UNIVERSAL"));
    EXPECT_EQ(volta.count(QStringLiteral("• ")), 2) << volta.toStdString();
    for (const char* parte : {"• equipe própria, cargo 1: mudou", "• insumos do produto 1: mudou"})
        EXPECT_TRUE(volta.contains(QString::fromUtf8(parte))) << parte << "\n" << volta.toStdString();
    const Celulas depois = celulas(armazem(salvaFechaLeDuasVezes()));

    // The changed parts hold what the simplified plan says...
    const Celulas esperadas = {{{112, 1}, QStringLiteral("Mestre cervejeiro")},
                               {{112, 18}, QStringLiteral("1")},
                               {{112, 19}, QStringLiteral("4400")},
                               {{256, 2}, QStringLiteral("0.2")},
                               {{257, 2}, QStringLiteral("1.1")},
                               {{258, 1}, QStringLiteral("Compras ou custos de produção")},
                               {{258, 2}, QStringLiteral("16")}};
    for (const auto& [celula, texto] : esperadas) {
        const auto i = depois.find(celula);
        EXPECT_EQ(i == depois.end() ? QString() : i->second, texto) << celula.first << "," << celula.second;
    }
    // 4400 in month 1, every later month following the one before it.
    for (int c = 2; c <= 13; ++c)
        EXPECT_EQ(depois.count({112, c}) ? depois.at({112, c}) : QString(),
                  c == 2 ? QStringLiteral("4400") : QLatin1Char('=') + periodos::Formula(false, 112, c))
            << c;
    // ...and every other cell is the one the detailed plan had.
    Celulas semAsPartes = celulas(antes), semAsPartesDepois = depois;
    for (Celulas* m : {&semAsPartes, &semAsPartesDepois})
        std::erase_if(*m, [](const auto& e) {
            const auto [l, c] = e.first;
            return l == 112 || (l >= 256 && l <= 265 && c <= 2);
        });
    const QStringList mudadas = diferencas(semAsPartes, semAsPartesDepois);
    EXPECT_TRUE(mudadas.isEmpty()) << mudadas.join(QLatin1Char('\n')).toStdString();
}

namespace {

// A detailed plan of five products, each with 2 % commission and 4 % sales
// tax, from one template of the family.
class ProdutoNovoNoSimplificado : public TrocaIdaEVolta, public ::testing::WithParamInterface<const char*> {
protected:
    ProdutoNovoNoSimplificado() : TrocaIdaEVolta(QString::fromLatin1(GetParam()), 5) {}

    void preencheCinco()
    {
        auto* cv = vaiPara<AddUni_frmEntCusVar>(QStringLiteral("ENTCUSVAR"));
        ASSERT_NE(cv, nullptr);
        for (int p = 1; p <= 5; ++p) {
            digita(*cv, *cv->produto(p).TxtNomeProd, QStringLiteral("Cerveja %1").arg(p));
            digita(*cv, *cv->produto(p).TxtValVenda[0], QStringLiteral("10"));
            digita(*cv, *cv->txtComissao(p), QStringLiteral("2"));
        }
        auto* imp = vaiPara<AddUni_frmEntImp>(QStringLiteral("ENTIMP"));
        ASSERT_NE(imp, nullptr);
        clica(*imp, *imp->oValFix());
        for (int p = 0; p < 5; ++p)
            digita(*imp, *imp->F1Valores(), AddUni_frmEntImp::PrimeiroProduto + p, 2, QStringLiteral("4"));
        auto* rec = vaiPara<AddUni_frmEntrec>(QStringLiteral("ENTREC"));
        ASSERT_NE(rec, nullptr);
        clica(*rec, *rec->oValFix());
        for (int p = 1; p <= 5; ++p)
            digita(*rec, *rec->F1Cargos(), p, AddUni_frmEntrec::ColQuantidade, QStringLiteral("500"));
        saiDoTopico();
    }
    static void digitaCampo(QLineEdit* campo, const QString& texto)
    {
        campo->setFocus();
        campo->selectAll();
        QTest::keyClicks(campo, texto);
        QTest::keyClick(campo, Qt::Key_Tab);
    }
    double projecao(int linha, int coluna) const
    {
        const bv::sheet::Workbook& w = *main->Planilha();
        return w.value(w.findSheet(QStringLiteral("Projeção dos Resultados")), linha, coluna).number;
    }
    double ed(int linha, int coluna) const
    {
        const bv::sheet::Workbook& w = *main->Planilha();
        return w.value(w.findSheet(QStringLiteral("EntradaDados")), linha, coluna).number;
    }
};

} // namespace

// A sixth product added (Propriedades) and typed while the plan is
// SIMPLIFICADO, where the plan-wide rates apply to it, comes back to the
// detailed template with those rates: 2 % commission and 4 % sales tax in
// every year, the revenue measure of its row named, so that year I's sales
// tax and commissions are what the simplified plan computed.
TEST_P(ProdutoNovoNoSimplificado, VoltaComAsTaxasQueOSimplificadoAplicava)
{
    abreNaJanela();
    ASSERT_NO_FATAL_FAILURE(preencheCinco());
    salvaFechaLe();
    trocaPara(QStringLiteral("SIMPLIFICADO"));
    ASSERT_EQ(main->Plano()->Modelo()->Nome(), QStringLiteral("SIMPLIFICADO"));

    ASSERT_TRUE(comDialogo(Comando::Propriedades, "Plncadma", [](QWidget* d) {
        d->findChild<QLineEdit*>(QStringLiteral("tPlnQtdPro"))->setText(QStringLiteral("6"));
        d->findChild<QPushButton*>(QStringLiteral("bOk"))->click();
    }));
    ASSERT_EQ(main->Plano()->QTDProdutos(), 6);
    auto* cv = vaiPara<AddSimp_frmEntCusVar>(QStringLiteral("ENTCUSVAR"));
    ASSERT_NE(cv, nullptr);
    cv->TabEd()->setCurrentIndex(5);
    digitaCampo(cv->TxtNomeProd(), QStringLiteral("Cerveja sazonal"));
    digitaCampo(cv->txtVenda(), QStringLiteral("20"));
    auto* rec = vaiPara<AddSimp_frmEntrec>(QStringLiteral("ENTREC"));
    ASSERT_NE(rec, nullptr);
    digita(*rec->F1Cargos(), 6, 3, QStringLiteral("1000"));
    saiDoTopico();
    salvaFechaLe();
    // year I of the simplified plan: 6 x 500 x 10 + 1.000 x 20 a month
    const double receita = projecao(6, 2), imposto = projecao(7, 2);
    ASSERT_NEAR(receita, 12 * (25000.0 + 20000.0), 0.005);
    ASSERT_NEAR(imposto, 0.04 * receita, 0.005);

    const QString volta = trocaPara(QString::fromLatin1(GetParam()));
    ASSERT_EQ(main->Plano()->Modelo()->Nome(), QString::fromLatin1(GetParam()));
    salvaFechaLe();
    EXPECT_DOUBLE_EQ(ed(244, 4), 0.02) << volta.toStdString();
    for (int c = 2; c <= 6; ++c)
        EXPECT_DOUBLE_EQ(ed(169, c), 0.04) << c;
    const bv::sheet::Workbook& w = *main->Planilha();
    EXPECT_EQ(w.value(w.findSheet(QStringLiteral("EntradaDados")), 244, 7).text, QStringLiteral("Q"));
    // "Impostos e Taxas" shows the product at 4 % every year
    auto* imp = vaiPara<AddUni_frmEntImp>(QStringLiteral("ENTIMP"));
    ASSERT_NE(imp, nullptr);
    for (int c = 2; c <= 6; ++c)
        EXPECT_DOUBLE_EQ(imp->F1Valores()->Pasta().value(1, AddUni_frmEntImp::PrimeiroProduto + 5, c).number,
                         4.0)
            << c;
    saiDoTopico();
    // year I in the detailed projections: the same revenue, tax and commissions
    EXPECT_NEAR(projecao(6, 14), receita, 0.005);
    EXPECT_NEAR(projecao(7, 14), imposto, 0.005);
    EXPECT_NEAR(projecao(10, 14), 0.02 * receita, 0.005);
}

INSTANTIATE_TEST_SUITE_P(Detalhados, ProdutoNovoNoSimplificado,
                         ::testing::Values("EVTEC", "UNIVERSAL", "PIC"));
