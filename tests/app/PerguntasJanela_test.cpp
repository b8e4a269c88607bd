// The choices of the data-entry screens, on the user's own path through the
// real window:
//  - a question a screen asks before it changes values never changes them
//    by itself: over every screen with a value mode, in both families, the
//    user types a later period in "VARIÁVEIS", clicks "CONSTANTES" and
//    reads the question while the program's own event loop runs past the
//    on-the-fly check; "Não" leaves every cell of the screen's grids and of
//    the store as it was, and the plan saved and opened again shows what
//    was typed;
//  - choosing again what is already chosen (an option, an entry of a list)
//    does not mark the plan modified; a real change does.
#include "TelasJanela.h"
#include "dataentry/detailed/AddUni_frmEntCusVar.h"
#include "dataentry/detailed/TelasDetalhado.h"
#include "dataentry/framework/FormularioED.h"
#include "dataentry/framework/GradeED.h"
#include "dataentry/framework/ModoValoresED.h"
#include "dataentry/framework/RegistroFormulariosED.h"
#include "dataentry/simplified/AddSimp_frmEntCusVar.h"
#include "dataentry/simplified/TelasSimplificado.h"
#include "foundation/Comando.h"
#include "foundation/ServicoMensagens.h"
#include "panes/frmConsistencia.h"
#include "platform/sheet/Workbook.h"
#include "shell/Globais.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <limits>
#include <map>
#include <tuple>

using bv::sheet::Value;
using bv::sheet::Workbook;

namespace {

// A field's text replaced as typed, then left with Tab.
void digitaCampo(QLineEdit* campo, const QString& texto)
{
    ASSERT_NE(campo, nullptr);
    DigitacaoED::mostraPagina(campo);
    campo->setFocus();
    QApplication::processEvents();
    campo->selectAll();
    DigitacaoED::teclas(campo, texto);
    QTest::keyClick(campo, Qt::Key_Tab);
}

// An entry of a list picked from its popup: opened with a click, the entry
// reached with the arrow keys and taken with Return.
void escolheNaLista(QComboBox* lista, int entrada)
{
    ASSERT_NE(lista, nullptr);
    DigitacaoED::mostraPagina(lista);
    QTest::mouseClick(lista, Qt::LeftButton);
    QAbstractItemView* v = lista->view();
    ASSERT_TRUE(QTest::qWaitFor([&] { return v->isVisible(); }, 5000));
    for (int i = lista->currentIndex(); i < entrada; ++i)
        QTest::keyClick(v, Qt::Key_Down);
    for (int i = lista->currentIndex(); i > entrada; --i)
        QTest::keyClick(v, Qt::Key_Up);
    QTest::keyClick(v, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !v->isVisible(); }, 5000));
    ASSERT_EQ(lista->currentIndex(), entrada);
}

GradeED* gradeDe(QWidget& tela, const char* nome)
{
    for (GradeED* g : tela.findChildren<GradeED*>())
        if (g->objectName() == QLatin1String(nome))
            return g;
    return nullptr;
}

// The value mode on the tab page of a grid.
ModoValoresED* modoDe(QWidget& tela, const char* grade)
{
    const auto pagina = [](QWidget* w) {
        while (w && !qobject_cast<QStackedWidget*>(w->parentWidget()))
            w = w->parentWidget();
        return w;
    };
    GradeED* g = gradeDe(tela, grade);
    for (ModoValoresED* m : tela.findChildren<ModoValoresED*>())
        if (g && pagina(m) == pagina(g))
            return m;
    return nullptr;
}

// Every cell of a set of workbooks: value and formula, by (book, sheet,
// row, column); cells beyond what a book stores read as blank.
struct Celulas {
    struct Celula {
        Value valor;
        QString formula;
    };
    std::map<std::tuple<QString, int, int, int>, Celula> mapa;

    // Every sheet of a book, as far as each stores cells.
    void adiciona(const QString& nome, const Workbook& wb)
    {
        for (int s = 1; s <= wb.NumSheets(); ++s)
            adiciona(nome, wb, s, wb.lastRow(s), wb.lastCol(s));
    }
    // One sheet, rows 1 to `linhas` and columns 1 to `colunas`.
    void adiciona(const QString& nome, const Workbook& wb, int s, int linhas, int colunas)
    {
        for (int r = 1; r <= linhas; ++r)
            for (int c = 1; c <= colunas; ++c)
                mapa[{nome, s, r, c}] = {wb.value(s, r, c), wb.FormulaSRC(s, r, c)};
    }
    static QString mostra(const Celula& c)
    {
        const QString v = c.valor.isNumber()  ? QString::number(c.valor.number, 'g', 17)
                          : c.valor.isText()  ? QLatin1Char('"') + c.valor.text + QLatin1Char('"')
                          : c.valor.isEmpty() ? QStringLiteral("vazio")
                                              : QStringLiteral("?");
        return c.formula.isEmpty()
                   ? v
                   : QLatin1Char('=') + c.formula + QStringLiteral(" (") + v + QLatin1Char(')');
    }
    static bool iguais(const Celula& a, const Celula& b, bool formulas)
    {
        if (formulas && a.formula != b.formula)
            return false;
        const bool vazioA = a.valor.isEmpty() || (a.valor.isNumber() && a.valor.number == 0 && !formulas);
        const bool vazioB = b.valor.isEmpty() || (b.valor.isNumber() && b.valor.number == 0 && !formulas);
        if (vazioA || vazioB)
            return vazioA == vazioB;
        if (a.valor.isNumber() || b.valor.isNumber())
            return a.valor.isNumber() && b.valor.isNumber() &&
                   std::abs(a.valor.number - b.valor.number) <=
                       1e-9 * std::max(1.0, std::abs(a.valor.number));
        if (a.valor.isText() || b.valor.isText())
            return a.valor.isText() && b.valor.isText() && a.valor.text == b.valor.text;
        return a.valor.type == b.valor.type;
    }
    // The cells that differ, "<book> s<sheet> L<row>C<col>: before -> after";
    // `formulas` false compares the values alone (a blank and 0 alike).
    QStringList diferencas(const Celulas& depois, bool formulas = true) const
    {
        QStringList r;
        const Celula vazia{};
        auto chaves = mapa;
        for (const auto& [k, c] : depois.mapa)
            chaves.emplace(k, vazia);
        for (const auto& [k, ignorada] : chaves) {
            (void)ignorada;
            const auto a = mapa.find(k);
            const auto b = depois.mapa.find(k);
            const Celula& ca = a == mapa.end() ? vazia : a->second;
            const Celula& cb = b == depois.mapa.end() ? vazia : b->second;
            if (!iguais(ca, cb, formulas))
                r << QStringLiteral("%1 s%2 L%3C%4: %5 -> %6")
                         .arg(std::get<0>(k))
                         .arg(std::get<1>(k))
                         .arg(std::get<2>(k))
                         .arg(std::get<3>(k))
                         .arg(mostra(ca), mostra(cb));
        }
        return r;
    }
};

// The prompt a user reading the value-mode question gives: the question
// stays open while the program's own event loop runs, until the
// on-the-fly check's five seconds have run out (its timer fired) and a
// while after, and is then answered "Não". Every other box goes to the
// scripted prompt.
class LeitorDaPergunta final : public IServicoMensagens {
public:
    LeitorDaPergunta(IServicoMensagens& roteiro, QTimer* relogio) : m_roteiro(roteiro), m_relogio(relogio) {}
    Resposta caixa(const QString& titulo, const QString& texto, Botoes botoes, Icone icone,
                   Resposta padrao) override
    {
        if (texto != QString::fromUtf8(ModoValoresED::PerguntaConstantes))
            return m_roteiro.caixa(titulo, texto, botoes, icone, padrao);
        ++perguntas;
        if (aoAbrir)
            aoAbrir();
        relogioAtivo = m_relogio && m_relogio->isActive();
        QEventLoop laco;
        QTimer limite;
        limite.setSingleShot(true);
        QObject::connect(&limite, &QTimer::timeout, &laco, &QEventLoop::quit);
        limite.start(60000);
        if (m_relogio)
            QObject::connect(m_relogio, &QTimer::timeout, &laco, [&] {
                ++disparos;
                QTimer::singleShot(1000, &laco, &QEventLoop::quit);
            });
        QElapsedTimer aberta;
        aberta.start();
        laco.exec();
        if (m_relogio)
            QObject::disconnect(m_relogio, nullptr, &laco, nullptr);
        msAberta = aberta.elapsed();
        return Resposta::Nao;
    }
    void erro(const RelatorioErro& r) override { m_roteiro.erro(r); }
    // Runs when the question opens.
    std::function<void()> aoAbrir;
    void beep() override { m_roteiro.beep(); }

    int perguntas = 0;
    int disparos = 0;
    bool relogioAtivo = false;
    qint64 msAberta = 0;

private:
    IServicoMensagens& m_roteiro;
    QTimer* m_relogio;
};

// One value mode of a screen: the topic key, the grid its rows are in (the
// mode is the one on the grid's tab page) and a later period's cell of one
// of them, with what is typed there.
struct CasoModo {
    const char* nome;
    const char* modelo;
    const char* chave;
    const char* grade;
    int linha, coluna;
    const char* digitado;
};

void PrintTo(const CasoModo& c, std::ostream* os)
{
    *os << c.nome;
}

class PerguntaModo : public TelasJanela, public ::testing::WithParamInterface<CasoModo> {
protected:
    PerguntaModo() : TelasJanela(QStringLiteral("Perguntas.plnx"), QString::fromLatin1(GetParam().modelo), 2)
    {}

    // The data-entry store, rows 1 to 400 and columns 1 to 20 (what a
    // plan saves of it).
    Celulas armazem() const
    {
        Celulas a;
        const Workbook& wb = *main->Planilha();
        a.adiciona(QStringLiteral("EntradaDados"), wb, wb.findSheet(QStringLiteral("EntradaDados")), 400, 20);
        return a;
    }
    // Every cell of every grid of a screen.
    static Celulas grades(FormularioED& tela)
    {
        Celulas g;
        std::map<QString, int> vistas; // grids of one name, in the order they were made
        for (GradeED* grade : tela.findChildren<GradeED*>())
            g.adiciona(grade->objectName() + QLatin1Char('#') +
                           QString::number(++vistas[grade->objectName()]),
                       grade->Pasta());
        return g;
    }
};

} // namespace

TEST_P(PerguntaModo, NaoDepoisDaVerificacaoDeixaTudoComoEstava)
{
    const CasoModo& caso = GetParam();
    abreNaJanela();
    const QString chave = QString::fromLatin1(caso.chave);
    auto* tela = vaiPara<FormularioED>(chave);
    ASSERT_NE(tela, nullptr);
    GradeED* grade = gradeDe(*tela, caso.grade);
    ModoValoresED* modo = modoDe(*tela, caso.grade);
    ASSERT_NE(modo, nullptr);
    ASSERT_NE(grade, nullptr);

    // "VARIÁVEIS", and a later period typed in this visit.
    clicaOpcao(*modo->oCreVar());
    ASSERT_FALSE(modo->Constante());
    digitaCelula(*grade, caso.linha, caso.coluna, QString::fromLatin1(caso.digitado));
    const Workbook& wb = grade->Pasta();
    ASSERT_EQ(wb.NumberSRC(wb.Sheet(), caso.linha, caso.coluna),
              QString::fromLatin1(caso.digitado).toDouble());
    const Celulas gradesAntes = grades(*tela);
    const Celulas armazemAntes = armazem();

    QTimer* relogio = aplicacao->TimerConsistencia();
    ASSERT_NE(relogio, nullptr);
    auto proprio = std::make_unique<LeitorDaPergunta>(*prompt, relogio);
    LeitorDaPergunta& leitor = *proprio;
    bool constanteComPerguntaAberta = true;
    leitor.aoAbrir = [&] { constanteComPerguntaAberta = modo->Constante() || modo->oValFix()->isChecked(); };
    std::unique_ptr<IServicoMensagens> roteiro = DefineServicoMensagens(std::move(proprio)), devolvido;
    {
        const auto volta = qScopeGuard([&] { devolvido = DefineServicoMensagens(std::move(roteiro)); });
        clicaOpcao(*modo->oValFix());
    }

    ASSERT_EQ(leitor.perguntas, 1);
    // The question was open past the check's five seconds, with the option
    // still on "VARIÁVEIS".
    EXPECT_TRUE(leitor.relogioAtivo);
    EXPECT_GE(leitor.disparos, 1) << "aberta por " << leitor.msAberta << " ms";
    EXPECT_FALSE(constanteComPerguntaAberta);
    EXPECT_FALSE(modo->Constante());
    EXPECT_TRUE(modo->oCreVar()->isChecked());
    const QStringList naGrade = gradesAntes.diferencas(grades(*tela));
    EXPECT_TRUE(naGrade.isEmpty()) << naGrade.size() << " células:\n"
                                   << naGrade.mid(0, 20).join(QLatin1Char('\n')).toStdString();
    const QStringList noArmazem = armazemAntes.diferencas(armazem());
    EXPECT_TRUE(noArmazem.isEmpty()) << noArmazem.mid(0, 20).join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(prompt->erros.isEmpty());

    // Saved, closed and opened again, the screen shows what was typed.
    salvaFechaReabre();
    tela = vaiPara<FormularioED>(chave);
    ASSERT_NE(tela, nullptr);
    EXPECT_FALSE(modoDe(*tela, caso.grade)->Constante());
    const QStringList reaberto = gradesAntes.diferencas(grades(*tela), false);
    EXPECT_TRUE(reaberto.isEmpty()) << reaberto.size() << " células:\n"
                                    << reaberto.mid(0, 20).join(QLatin1Char('\n')).toStdString();
}

// Every value mode of both families: the detailed screens' months (the
// staff screen's food and transport have a mode of their own) and the
// taxes' years, the simplified screens' years.
INSTANTIATE_TEST_SUITE_P(
    TodasAsTelas, PerguntaModo,
    ::testing::Values(
        CasoModo{"Detalhado_CustosFixos", "UNIVERSAL", "ENTCUSFIX", "F1Valores", 1, 6, "250"},
        CasoModo{"Detalhado_Equipe", "UNIVERSAL", "ENTMOI", "F1Valores", 1, 6, "250"},
        CasoModo{"Detalhado_EquipeAuxilios", "UNIVERSAL", "ENTMOI", "F1Encargos", 4, 6, "35"},
        CasoModo{"Detalhado_Terceiros", "UNIVERSAL", "AUTONOMOS", "F1Valores", 1, 6, "250"},
        CasoModo{"Detalhado_Socios", "UNIVERSAL", "DIRETORIA", "F1Valores", 1, 6, "250"},
        CasoModo{"Detalhado_Receitas", "UNIVERSAL", "ENTREC", "F1Valores", 1, 6, "250"},
        CasoModo{"Detalhado_Impostos", "UNIVERSAL", "ENTIMP", "F1Valores", 2, 3, "7"},
        CasoModo{"Simplificado_Equipe", "SIMPLIFICADO", "ENTMOI", "F1Valores", 1, 3, "5000"},
        CasoModo{"Simplificado_Terceiros", "SIMPLIFICADO", "AUTONOMOS", "F1Valores", 1, 3, "5000"},
        CasoModo{"Simplificado_CustosFixos", "SIMPLIFICADO", "ENTCUSFIX", "F1Valores", 1, 3, "5000"},
        CasoModo{"Simplificado_Receitas", "SIMPLIFICADO", "ENTREC", "F1Valores", 1, 3, "5000"}),
    [](const ::testing::TestParamInfo<CasoModo>& i) { return std::string(i.param.nome); });

namespace {

// Choosing again what is already chosen: how the choice is made ready (and
// saved), chosen again, and changed for real.
struct CasoEscolha {
    const char* nome;
    const char* modelo;
    const char* chave;
    std::function<void(QWidget&)> prepara, repete, muda;
};

void PrintTo(const CasoEscolha& c, std::ostream* os)
{
    *os << c.nome;
}

// A widget of the screen by name: the one on the first tab page the screen
// offers (a screen keeps the pages of the products beyond the plan's count
// out of its tabs).
template <typename W> W* filho(QWidget& tela, const char* nome)
{
    W* melhor = nullptr;
    int melhorAba = std::numeric_limits<int>::max();
    for (W* w : tela.findChildren<W*>(QLatin1String(nome))) {
        int aba = -1;
        for (QWidget* p = w; p && aba < 0; p = p->parentWidget())
            if (auto* abas = qobject_cast<QTabWidget*>(p->parentWidget() ? p->parentWidget()->parentWidget()
                                                                         : nullptr))
                aba = abas->indexOf(p);
        if (aba < 0 && melhor)
            continue;
        if (!melhor || (aba >= 0 && aba < melhorAba)) {
            melhor = w;
            melhorAba = aba < 0 ? melhorAba : aba;
        }
    }
    return melhor;
}
void clicaBotao(QAbstractButton* b)
{
    ASSERT_NE(b, nullptr);
    DigitacaoED::mostraPagina(b);
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
    QApplication::processEvents();
}
std::function<void(QWidget&)> opcao(const char* nome)
{
    return [nome](QWidget& t) { clicaBotao(filho<QAbstractButton>(t, nome)); };
}
std::function<void(QWidget&)> modo(const char* grade, bool constante)
{
    return [=](QWidget& t) {
        ModoValoresED* m = modoDe(t, grade);
        ASSERT_NE(m, nullptr);
        clicaBotao(constante ? m->oValFix() : m->oCreVar());
    };
}
// The entry the list shows, or another one.
std::function<void(QWidget&)> lista(const char* nome, bool outra)
{
    return [=](QWidget& t) {
        auto* l = filho<QComboBox>(t, nome);
        ASSERT_NE(l, nullptr);
        const int atual = l->currentIndex();
        escolheNaLista(l, outra ? (atual + 1) % l->count() : atual);
    };
}
const std::function<void(QWidget&)> nada = [](QWidget&) {};

class EscolhaRepetida : public TelasJanela, public ::testing::WithParamInterface<CasoEscolha> {
protected:
    EscolhaRepetida()
        : TelasJanela(QStringLiteral("Escolhas.plnx"), QString::fromLatin1(GetParam().modelo), 2)
    {}
};

} // namespace

TEST_P(EscolhaRepetida, NaoMarcaOPlano)
{
    const CasoEscolha& caso = GetParam();
    abreNaJanela();
    const QString chave = QString::fromLatin1(caso.chave);
    QWidget* tela = vaiPara<QWidget>(chave);
    ASSERT_NE(tela, nullptr);
    caso.prepara(*tela);
    if (modificado())
        janela->ExecutaAcao(Comando::Salvar);
    ASSERT_FALSE(modificado());
    const auto caixas = prompt->caixas.size();

    caso.repete(*tela);
    EXPECT_FALSE(modificado()) << "ao escolher de novo";
    saiDoTopico();
    EXPECT_FALSE(modificado()) << "ao sair do tópico";
    EXPECT_EQ(prompt->caixas.size(), caixas);

    // A real change of the same choice marks the plan.
    tela = vaiPara<QWidget>(chave);
    caso.muda(*tela);
    EXPECT_TRUE(modificado()) << "ao mudar";
}

INSTANTIATE_TEST_SUITE_P(
    Escolhas, EscolhaRepetida,
    ::testing::Values(
        CasoEscolha{"Detalhado_EquipeConstantes", "UNIVERSAL", "ENTMOI", nada, modo("F1Valores", true),
                    modo("F1Valores", false)},
        CasoEscolha{"Detalhado_ReceitasVariaveis", "UNIVERSAL", "ENTREC", modo("F1Valores", false),
                    modo("F1Valores", false), modo("F1Valores", true)},
        CasoEscolha{"Detalhado_ProdutoDeTerceiros", "UNIVERSAL", "ENTCUSVAR", opcao("Opt_com"),
                    opcao("Opt_com"), opcao("Opt_fab")},
        CasoEscolha{"Detalhado_CenarioMaior", "UNIVERSAL", "CENARIOS",
                    [](QWidget& t) { digitaCampo(filho<QLineEdit>(t, "txtIndice_0"), QStringLiteral("10")); },
                    lista("cmbMaiorMenor_0", false), lista("cmbMaiorMenor_0", true)},
        CasoEscolha{"Detalhado_QuantidadeDeEmprestimos", "UNIVERSAL", "ESTCAP", nada,
                    lista("cmbNumEmprestimos", false), lista("cmbNumEmprestimos", true)},
        CasoEscolha{"Simplificado_EquipeConstantes", "SIMPLIFICADO", "ENTMOI", nada, modo("F1Valores", true),
                    modo("F1Valores", false)},
        CasoEscolha{"Simplificado_ProdutoDeTerceiros", "SIMPLIFICADO", "ENTCUSVAR", opcao("Opt_com"),
                    opcao("Opt_com"), opcao("Opt_fab")},
        CasoEscolha{"Simplificado_SistemaDoEmprestimo", "SIMPLIFICADO", "ESTCAP", opcao("chkEmprestimo"),
                    lista("cmbJurosAmortiz", false), lista("cmbJurosAmortiz", true)}),
    [](const ::testing::TestParamInfo<CasoEscolha>& i) { return std::string(i.param.nome); });

namespace {

// The report pane as a user reads it, and its on-the-fly check.
class Relatorio : public TelasJanela {
protected:
    explicit Relatorio(const QString& modelo) : TelasJanela(QStringLiteral("Relatorio.plnx"), modelo, 2) {}

    // Every finding the report pane shows.
    QStringList achados() const
    {
        auto* pane = qobject_cast<frmConsistencia*>(janela->FormAvisos());
        QStringList r;
        for (const auto& t : pane->Relatorio().Topicos())
            for (const auto& a : t.achados)
                r << a.texto;
        return r;
    }
    // Waits, as a user pauses, until the report shows (or no longer shows)
    // a finding that begins and ends with the texts given; false after
    // twenty seconds.
    bool esperaAchado(const QString& inicio, const QString& final, bool presente)
    {
        const auto tem = [&] {
            for (const QString& a : achados())
                if (a.startsWith(inicio) && a.endsWith(final))
                    return true;
            return false;
        };
        return QTest::qWaitFor([&] { return tem() == presente; }, 20000);
    }
    std::string lista() const { return achados().join(QLatin1Char('\n')).toStdString(); }
};

class RelatorioSimplificado : public Relatorio {
protected:
    RelatorioSimplificado() : Relatorio(QStringLiteral("SIMPLIFICADO")) {}
};

class RelatorioDetalhado : public Relatorio {
protected:
    RelatorioDetalhado() : Relatorio(QStringLiteral("UNIVERSAL")) {}
};

class RelatorioFamilia : public Relatorio, public ::testing::WithParamInterface<const char*> {
protected:
    RelatorioFamilia() : Relatorio(QString::fromLatin1(GetParam())) {}

    bool simplificado() const { return QLatin1String(GetParam()) == QLatin1String("SIMPLIFICADO"); }
    // The products screen's tabs and the fields of product p, whichever the family.
    struct CamposProduto {
        QTabBar* abas = nullptr;
        QLineEdit* nome = nullptr;
        QLineEdit* unidade = nullptr;
        QLineEdit* preco = nullptr;
    };
    static CamposProduto camposProduto(QWidget* tela, int p)
    {
        if (auto* s = dynamic_cast<AddSimp_frmEntCusVar*>(tela))
            return {s->TabEd(), s->TxtNomeProd(), s->TxtUnidade(), s->txtVenda()};
        if (auto* u = dynamic_cast<AddUni_frmEntCusVar*>(tela))
            return {u->TabEd()->tabBar(), u->produto(p).TxtNomeProd, u->produto(p).TxtUnidade,
                    u->produto(p).TxtValVenda[0]};
        return {};
    }
    // The product's tab clicked, its name and unit typed and left, then its
    // price typed, the field still being typed in.
    static void preencheProduto(QWidget* tela, int p, const QString& nome, const QString& preco)
    {
        const CamposProduto c = camposProduto(tela, p);
        ASSERT_NE(c.abas, nullptr);
        QTest::mouseClick(c.abas, Qt::LeftButton, {}, c.abas->tabRect(p - 1).center());
        QApplication::processEvents();
        digitaCampo(c.nome, nome);
        digitaCampo(c.unidade, QStringLiteral("kg"));
        QTest::mouseClick(c.preco, Qt::LeftButton);
        c.preco->selectAll();
        DigitacaoED::teclas(c.preco, preco);
        ASSERT_EQ(QApplication::focusWidget(), c.preco);
    }
    // The products screen of the plan opened in the window, the check run
    // a second after each change rather than five: sooner, and the more
    // often in the middle of the typing.
    QWidget* produtosComVerificacaoRapida()
    {
        abreNaJanela();
        QTimer* relogio = aplicacao->TimerConsistencia();
        EXPECT_NE(relogio, nullptr);
        if (!relogio)
            return nullptr;
        relogio->setInterval(1000);
        return vaiPara<QWidget>(QStringLiteral("ENTCUSVAR"));
    }
};

const QString ValorZero = QStringLiteral("O valor do empréstimo deve ser maior que ZERO.");

} // namespace

// Every change a screen takes from the user restarts the on-the-fly check:
// each field typed into and left, each list moved, each option and box
// clicked, each date stepped, on every screen of both families (grids have
// their own tests).
TEST_P(RelatorioFamilia, TodaMudancaReiniciaAVerificacao)
{
    abreNaJanela();
    QTimer* relogio = aplicacao->TimerConsistencia();
    ASSERT_NE(relogio, nullptr);
    const bool simplificado = QLatin1String(GetParam()) == QLatin1String("SIMPLIFICADO");
    QStringList parados;
    int mudancas = 0;
    for (const TelaED& t : simplificado ? TelasSimplificado() : TelasDetalhado()) {
        QString chave;
        for (const QString& k : t.chaves)
            if (chave.isEmpty() && posicao(ClasseTopico::EntradaDados, k) > 0)
                chave = k;
        if (chave.isEmpty())
            continue;
        QWidget* tela = vaiPara<QWidget>(chave);
        ASSERT_NE(tela, nullptr) << chave.toStdString();
        // "Sim" to the value-mode question: the mode then changes.
        prompt->respostas.assign(40, Resposta::Sim);
        const auto muda = [&](QWidget* w, const char* como, const std::function<void()>& acao) {
            relogio->stop();
            acao();
            QApplication::processEvents();
            ++mudancas;
            if (!relogio->isActive())
                parados << QStringLiteral("%1 %2 %3: %4")
                               .arg(chave, QLatin1String(w->metaObject()->className()), w->objectName(),
                                    QLatin1String(como));
        };
        for (QWidget* w : tela->findChildren<QWidget*>()) {
            DigitacaoED::mostraPagina(w);
            QApplication::processEvents();
            if (!w->isVisible() || !w->isEnabled())
                continue;
            if (auto* e = qobject_cast<QLineEdit*>(w)) {
                if (e->isReadOnly() || qobject_cast<QComboBox*>(e->parentWidget()) ||
                    qobject_cast<QAbstractSpinBox*>(e->parentWidget()))
                    continue;
                muda(w, "digitado", [e] { digitaCampo(e, QStringLiteral("7")); });
            } else if (auto* c = qobject_cast<QComboBox*>(w)) {
                if (c->count() > 1)
                    muda(w, "outra entrada", [c] {
                        c->setFocus();
                        QTest::keyClick(c, c->currentIndex() + 1 < c->count() ? Qt::Key_Down : Qt::Key_Up);
                    });
            } else if (auto* d = qobject_cast<QDateEdit*>(w)) {
                muda(w, "outra data", [d] {
                    d->setFocus();
                    QTest::keyClick(d, Qt::Key_Up);
                    QTest::keyClick(d, Qt::Key_Tab);
                });
            } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
                if (b->isCheckable() && !(qobject_cast<QRadioButton*>(b) && b->isChecked()))
                    muda(w, "clicado", [b] { clicaBotao(b); });
            }
        }
        saiDoTopico();
    }
    EXPECT_GT(mudancas, simplificado ? 30 : 50);
    EXPECT_TRUE(parados.isEmpty()) << parados.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Familias, RelatorioFamilia, ::testing::Values("UNIVERSAL", "SIMPLIFICADO"));

// The loan's value typed in its field: five seconds later the report no
// longer asks for it.
TEST_F(RelatorioSimplificado, ValorDoEmprestimoDigitado)
{
    abreNaJanela();
    QWidget* tela = vaiPara<QWidget>(QStringLiteral("ESTCAP"));
    ASSERT_NE(tela, nullptr);
    clicaBotao(filho<QAbstractButton>(*tela, "chkEmprestimo"));
    ASSERT_TRUE(esperaAchado(QString(), ValorZero, true)) << lista();
    digitaCampo(filho<QLineEdit>(*tela, "txtValorFin"), QStringLiteral("15000"));
    EXPECT_TRUE(esperaAchado(QString(), ValorZero, false)) << lista();
}

TEST_F(RelatorioDetalhado, ValorDoEmprestimoDigitado)
{
    abreNaJanela();
    QWidget* tela = vaiPara<QWidget>(QStringLiteral("ESTCAP"));
    ASSERT_NE(tela, nullptr);
    escolheNaLista(filho<QComboBox>(*tela, "cmbNumEmprestimos"), 1);
    ASSERT_TRUE(esperaAchado(QString(), ValorZero, true)) << lista();
    digitaCampo(filho<QLineEdit>(*tela, "txtValorFin"), QStringLiteral("200000"));
    EXPECT_TRUE(esperaAchado(QString(), ValorZero, false)) << lista();
}

// A save shows the findings of what it saved, at once and whatever the save:
// the loan's value typed and, with its field still being typed in, Ctrl+B
// (then "Salvar como", then the automatic save) takes it; the report no
// longer asks for it. A value of 0 saved the same way brings the finding
// back.
TEST_P(RelatorioFamilia, GravacaoMostraOsAchadosDoQueFoiGravado)
{
    abreNaJanela();
    QWidget* tela = vaiPara<QWidget>(QStringLiteral("ESTCAP"));
    ASSERT_NE(tela, nullptr);
    if (QLatin1String(GetParam()) == QLatin1String("SIMPLIFICADO"))
        clicaBotao(filho<QAbstractButton>(*tela, "chkEmprestimo"));
    else
        escolheNaLista(filho<QComboBox>(*tela, "cmbNumEmprestimos"), 1);
    ASSERT_TRUE(esperaAchado(QString(), ValorZero, true)) << lista();
    auto* valor = filho<QLineEdit>(*tela, "txtValorFin");
    ASSERT_NE(valor, nullptr);
    int copias = 0;
    const struct {
        const char* como;
        std::function<void()> grava;
    } gravacoes[] = {
        {"Ctrl+B", [this] { ctrlB(); }},
        {"Salvar como",
         [this, &copias] {
             aplicacao->RespostaArquivo = [this, &copias](const PedidoArquivo&) -> std::optional<QString> {
                 return pasta.filePath(QStringLiteral("Copia%1.plnx").arg(++copias));
             };
             janela->ExecutaAcao(Comando::SalvarComo);
             aplicacao->RespostaArquivo = nullptr;
         }},
        {"gravação automática",
         [this] {
             main->Plano()->setMinutos(1);
             AutoGravacaoAtiva = true;
             janela->TickAutoSave();
         }},
    };
    for (const auto& g : gravacoes) {
        SCOPED_TRACE(g.como);
        for (const auto& [texto, achado] : {std::pair{"15000", false}, std::pair{"0", true}}) {
            ASSERT_TRUE(AtivaJanela(janela.get()));
            DigitacaoED::mostraPagina(valor);
            valor->setFocus();
            QApplication::processEvents();
            valor->selectAll();
            DigitacaoED::teclas(valor, QString::fromLatin1(texto));
            ASSERT_EQ(QApplication::focusWidget(), valor) << "still typing";
            ASSERT_TRUE(modificado());
            g.grava();
            EXPECT_FALSE(modificado()) << texto << ": saved";
            // No pause: the report is already right when the save ends.
            bool tem = false;
            for (const QString& a : achados())
                tem = tem || a.endsWith(ValorZero);
            EXPECT_EQ(tem, achado) << texto << '\n' << lista();
        }
    }
}

// A price handed back by the markup calculator, and a price typed as 0.
TEST_F(RelatorioDetalhado, PrecoDoMarkupEPrecoZero)
{
    abreNaJanela();
    QWidget* tela = vaiPara<QWidget>(QStringLiteral("ENTCUSVAR"));
    ASSERT_NE(tela, nullptr);
    digitaCampo(filho<QLineEdit>(*tela, "TxtNomeProd"), QStringLiteral("Diária"));
    digitaCampo(filho<QLineEdit>(*tela, "TxtUnidade"), QStringLiteral("diária"));
    clicaBotao(filho<QAbstractButton>(*tela, "Opt_com"));
    const QString produto1 = QStringLiteral("Produto 1"),
                  preco = QStringLiteral("Preço deve ser um número maior que zero.");
    ASSERT_TRUE(esperaAchado(produto1, preco, true)) << lista();
    auto* botao = filho<QPushButton>(*tela, "cmdMarkup");
    ASSERT_TRUE(comDialogo(
        [&] { QTest::mouseClick(botao, Qt::LeftButton); }, "AddUni_frmMarkup",
        [](QWidget* d) {
            digitaCampo(d->findChild<QLineEdit*>(QStringLiteral("txtCompra")), QStringLiteral("120"));
            digitaCampo(d->findChild<QLineEdit*>(QStringLiteral("txtVenda")), QStringLiteral("250"));
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cmdOk")), Qt::LeftButton);
        }));
    EXPECT_TRUE(esperaAchado(produto1, preco, false)) << lista();
    digitaCampo(filho<QLineEdit>(*tela, "TxtValVenda_0"), QStringLiteral("0"));
    EXPECT_TRUE(esperaAchado(produto1, preco, true)) << lista();
}

// The simplified products: a price typed, then typed as 0.
TEST_F(RelatorioSimplificado, PrecoDigitadoEPrecoZero)
{
    abreNaJanela();
    QWidget* tela = vaiPara<QWidget>(QStringLiteral("ENTCUSVAR"));
    ASSERT_NE(tela, nullptr);
    const QString produto1 = QStringLiteral("Produto 1"),
                  preco = QStringLiteral("Preço deve ser um número maior que zero.");
    digitaCampo(filho<QLineEdit>(*tela, "TxtNomeProd"), QStringLiteral("Revisão completa"));
    digitaCampo(filho<QLineEdit>(*tela, "TxtUnidade"), QStringLiteral("serviço"));
    ASSERT_TRUE(esperaAchado(produto1, preco, true)) << lista();
    digitaCampo(filho<QLineEdit>(*tela, "txtVenda"), QStringLiteral("180"));
    EXPECT_TRUE(esperaAchado(produto1, preco, false)) << lista();
    digitaCampo(filho<QLineEdit>(*tela, "txtVenda"), QStringLiteral("0"));
    EXPECT_TRUE(esperaAchado(produto1, preco, true)) << lista();
}

// The products filled one after the other, each on its tab, as a user
// fills them: once the second product has its name, unit and price, the
// report drops its findings a few seconds later, the price still being
// typed in its field and no other tab clicked.
TEST_P(RelatorioFamilia, SegundoProdutoPreenchidoSaiDoRelatorio)
{
    QWidget* tela = produtosComVerificacaoRapida();
    ASSERT_NE(tela, nullptr);
    preencheProduto(tela, 1, QStringLiteral("Pao frances"), QStringLiteral("12,50"));
    ASSERT_TRUE(esperaAchado(QStringLiteral("Produto 2:"), QString(), true)) << lista();
    ASSERT_TRUE(esperaAchado(QStringLiteral("Produto 1:"), QString(), false)) << lista();
    preencheProduto(tela, 2, QStringLiteral("Bolo de cenoura"), QStringLiteral("12,50"));
    EXPECT_TRUE(esperaAchado(QStringLiteral("Produto 2:"), QString(), false)) << lista();
}

// A price the field refuses when it is left ("12.50", with the point of a
// spreadsheet in English) is checked as it stands while it is typed; once
// the field has put back what it held, the report follows what the field
// shows, as after any change, with no other change or tab.
TEST_P(RelatorioFamilia, PrecoRecusadoSaiDoRelatorio)
{
    QWidget* tela = produtosComVerificacaoRapida();
    ASSERT_NE(tela, nullptr);
    const QString produto2 = QStringLiteral("Produto 2:"),
                  naoNumero = simplificado()
                                  ? QStringLiteral("O valor do campo preço de venda está incorreto.")
                                  : QStringLiteral("Verifique se o Valor de Venda é numérico."),
                  zero = QStringLiteral("Preço deve ser um número maior que zero.");
    preencheProduto(tela, 2, QStringLiteral("Bolo de cenoura"), QStringLiteral("12.50"));
    ASSERT_TRUE(esperaAchado(produto2, naoNumero, true)) << lista();
    QLineEdit* preco = camposProduto(tela, 2).preco;
    QTest::keyClick(preco, Qt::Key_Tab);
    ASSERT_EQ(preco->text(), QStringLiteral("0,00")) << "the entry is refused";
    EXPECT_TRUE(esperaAchado(produto2, zero, true)) << lista();
    EXPECT_TRUE(esperaAchado(produto2, naoNumero, false)) << lista();
}
