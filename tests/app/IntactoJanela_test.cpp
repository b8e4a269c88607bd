// The guard of "what the user did not change never changes", over every
// data-entry screen of both families (the families' own screen tables) and
// every dialog that writes to the plan, in the real window:
//  (a) a screen shown and left, or saved with Ctrl+B, and a dialog closed
//      with OK, without typing: the data-entry store is the same cell for
//      cell, formulas included, and the plan is not marked modified; on the
//      new plan (blank cells, the template's defaults) and on the filled one;
//  (b) a value typed into each editable field through its widget (every
//      column of every grid, first and last row; the fields; the later
//      periods in "VARIÁVEIS"; the loan's date picker), of the field's own
//      kind (three decimals where a number goes, a whole number where a
//      count or months go, a date within the plan's first year), is taken
//      when typed, and is what the field shows after the properties
//      dialog's OK, after save, close and reopen, and, where the other
//      family has the field, in the store after a template change to that
//      family.
// One plan, one workbook load per family and direction.
#include "TelasJanela.h"
#include "app/ConversaoRoteiros.h"
#include "dataentry/detailed/TelasDetalhado.h"
#include "dataentry/framework/FormularioED.h"
#include "dataentry/framework/GradeED.h"
#include "dataentry/framework/ModoValoresED.h"
#include "dataentry/framework/RegistroFormulariosED.h"
#include "dataentry/framework/ValidadorDataED.h"
#include "dataentry/framework/ValidadorNumeroED.h"
#include "dataentry/simplified/TelasSimplificado.h"
#include "foundation/Comando.h"
#include "foundation/Pastas.h"
#include "model/TModelo.h"
#include "platform/sheet/DateSerial.h"
#include "platform/sheet/Workbook.h"
#include "shell/AplicacaoPrincipal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <cmath>
#include <map>

using bv::sheet::Value;
using bv::sheet::Workbook;

namespace {

constexpr int LinhasArmazem = 400; // the store the template change carries
constexpr int ColunasArmazem = 20;

// The data-entry store, cell for cell.
struct Armazem {
    struct Celula {
        Value valor;
        QString formula;
    };
    std::map<std::pair<int, int>, Celula> celulas;

    static QString mostra(const Celula& c)
    {
        QString v = c.valor.isNumber()  ? QString::number(c.valor.number, 'g', 17)
                    : c.valor.isText()  ? QLatin1Char('"') + c.valor.text + QLatin1Char('"')
                    : c.valor.isEmpty() ? QStringLiteral("vazio")
                                        : QStringLiteral("?");
        return c.formula.isEmpty()
                   ? v
                   : QLatin1Char('=') + c.formula + QStringLiteral(" (") + v + QLatin1Char(')');
    }
    static bool iguais(const Celula& a, const Celula& b)
    {
        if (a.formula != b.formula)
            return false;
        if (a.valor.isNumber() || b.valor.isNumber())
            return a.valor.isNumber() && b.valor.isNumber() && a.valor.number == b.valor.number;
        if (a.valor.isText() || b.valor.isText())
            return a.valor.isText() && b.valor.isText() && a.valor.text == b.valor.text;
        return a.valor.type == b.valor.type;
    }
    // The cells that differ, "L<row>C<col>: before -> after".
    QStringList diferencas(const Armazem& depois) const
    {
        QStringList r;
        for (const auto& [pos, a] : celulas) {
            const Celula& b = depois.celulas.at(pos);
            if (!iguais(a, b))
                r << QStringLiteral("L%1C%2: %3 -> %4")
                         .arg(pos.first)
                         .arg(pos.second)
                         .arg(mostra(a), mostra(b));
        }
        return r;
    }
};

// A typed field: its screen's key, the grid (its place among the screen's
// grids) and cell, or the field (its place among the screen's fields), and
// what it held once the screen was filled.
struct Digitado {
    QString tela;
    bool grade = false; // else a field
    QString nome;       // the widget's name and the tab pages that hold it
    int s = 0, r = 0, c = 0;
    QString digitado;
    QString valor;

    QString onde() const
    {
        return grade ? QStringLiteral("%1 %2 planilha %3 L%4C%5 '%6'")
                           .arg(tela, nome)
                           .arg(s)
                           .arg(r)
                           .arg(c)
                           .arg(digitado)
                     : QStringLiteral("%1 %2 '%3'").arg(tela, nome, digitado);
    }
};

class Intacto : public TelasJanela {
protected:
    Intacto(const QString& modelo) : TelasJanela(QStringLiteral("Intacto.plnx"), modelo, 3) {}

    Workbook& pasta() { return *main->Planilha(); }
    int pastaED() { return pasta().findSheet(QStringLiteral("EntradaDados")); }
    Armazem armazem()
    {
        Armazem a;
        const int s = pastaED();
        for (int r = 1; r <= LinhasArmazem; ++r)
            for (int c = 1; c <= ColunasArmazem; ++c)
                a.celulas[{r, c}] = {pasta().value(s, r, c), pasta().FormulaSRC(s, r, c)};
        return a;
    }

    // The keys of the family's screens the plan has a topic for, in the
    // table's order.
    QStringList chaves(const std::vector<TelaED>& telas)
    {
        QStringList r;
        for (const TelaED& t : telas)
            for (const QString& k : t.chaves)
                if (posicao(ClasseTopico::EntradaDados, k) > 0) {
                    r << k;
                    break;
                }
        return r;
    }

    // (a) for every screen: shown and left, shown and saved with Ctrl+B.
    void semDigitarNadaMuda(const QStringList& telas, const char* quando)
    {
        for (const QString& k : telas) {
            for (const bool salva : {false, true}) {
                const Armazem antes = armazem();
                ASSERT_FALSE(modificado()) << quando << " " << k.toStdString();
                FormularioED* tela = vaiPara<FormularioED>(k);
                ASSERT_NE(tela, nullptr) << k.toStdString();
                if (salva)
                    ctrlB();
                saiDoTopico();
                const QStringList d = antes.diferencas(armazem());
                EXPECT_TRUE(d.isEmpty())
                    << quando << ", " << k.toStdString() << (salva ? " (Ctrl+B)" : " (saída)") << ":\n"
                    << d.mid(0, 30).join(QLatin1Char('\n')).toStdString();
                EXPECT_FALSE(modificado())
                    << quando << ", " << k.toStdString() << (salva ? " (Ctrl+B)" : " (saída)");
                if (modificado())
                    janela->ExecutaAcao(Comando::Salvar); // the next case starts unmarked
            }
        }
    }

    static void clicaOk(QWidget* d) { d->findChild<QPushButton*>(QStringLiteral("bOk"))->click(); }

    // (a) for the dialogs that write to the plan: OK without typing.
    void dialogosSemMudanca(const char* quando)
    {
        struct Dialogo {
            const char* nome;
            std::function<void()> abre;
        };
        const std::vector<Dialogo> dialogos{
            {"Plncadma", [&] { janela->ExecutaAcao(Comando::Propriedades); }},
            {"frmEdiTitTop", [&] { janela->ExecutaAcao(Comando::AlterarTituloTopico); }},
        };
        for (const Dialogo& d : dialogos) {
            clicaNo(posicao(ClasseTopico::Texto));
            const Armazem antes = armazem();
            ASSERT_TRUE(comDialogo(d.abre, d.nome, &Intacto::clicaOk)) << d.nome;
            EXPECT_TRUE(antes.diferencas(armazem()).isEmpty()) << quando << ", " << d.nome;
            EXPECT_FALSE(modificado()) << quando << ", " << d.nome;
            if (modificado())
                janela->ExecutaAcao(Comando::Salvar);
        }
        // The calculators of the screens, where the screen offers them now
        // (the markup for a product bought for resale, the rate for a loan
        // in use): OK without typing, then the topic left.
        struct Calculadora {
            const char* chave;
            const char* botao;
            const char* dialogo;
            const char* ok;
        };
        for (const Calculadora& c : {Calculadora{"ENTCUSVAR", "cmdMarkup", "AddUni_frmMarkup", "cmdOk"},
                                     Calculadora{"ESTCAP", "btnCalculaTaxa_0", "frmCalculaTaxaJuros", "bOk"},
                                     Calculadora{"ESTCAP", "btnCalculaTaxa", "frmCalculaTaxaJuros", "bOk"}}) {
            const Armazem antes = armazem();
            QWidget* tela = vaiPara(QLatin1String(c.chave));
            if (!tela)
                continue;
            QPushButton* botao = nullptr;
            for (QPushButton* b : tela->findChildren<QPushButton*>(QLatin1String(c.botao))) {
                mostraPagina(b);
                if (b->isVisible() && b->isEnabled()) {
                    botao = b;
                    break;
                }
            }
            if (botao) {
                ++m_calculadoras;
                EXPECT_TRUE(
                    comDialogo([&] { QTest::mouseClick(botao, Qt::LeftButton); }, c.dialogo,
                               [&](QWidget* d) { d->findChild<QPushButton*>(QLatin1String(c.ok))->click(); }))
                    << c.dialogo;
            }
            saiDoTopico();
            EXPECT_TRUE(antes.diferencas(armazem()).isEmpty())
                << quando << ", " << c.dialogo << ":\n"
                << antes.diferencas(armazem()).mid(0, 20).join(QLatin1Char('\n')).toStdString();
            EXPECT_FALSE(modificado()) << quando << ", " << c.dialogo;
            if (modificado())
                janela->ExecutaAcao(Comando::Salvar);
        }
    }
    int m_calculadoras = 0; // calculators met

    // --- (b) typing ----------------------------------------------------------------------

    // The template change through its command, the user choosing `nome`.
    void trocaPara(const QString& nome)
    {
        aplicacao->RespostaTrocaModelo = [&](const QString&) -> std::optional<TModeloEscolha> {
            bv::db::Database bd = main->BDBravento();
            TModeloEscolha m;
            m.load(bd, nome);
            return m;
        };
        janela->ExecutaAcao(Comando::TrocarRoteiro);
        aplicacao->RespostaTrocaModelo = nullptr;
        ASSERT_TRUE(main->PlanoAberto());
        ASSERT_EQ(main->Plano()->Modelo()->Nome(), nome);
    }

    // The cells the map copies as they are from one family to the other:
    // the fields the other family has. After the change each destination
    // holds what its origin held.
    void confereTroca(const Armazem& antes, const QString& sentido)
    {
        QFile f(PastaBin() + QStringLiteral("/ConversaoRoteiros.csv"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const auto regras = ConversaoRoteiros::LeRegras(QString::fromUtf8(f.readAll()), sentido);
        const Armazem depois = armazem();
        int copiadas = 0, erros = 0;
        for (const ConversaoRoteiros::Regra& g : regras) {
            if (g.nome != QLatin1String("copia") || g.dr1 == 0)
                continue;
            for (int r = g.r1; r <= g.r2; ++r)
                for (int c = g.c1; c <= g.c2; ++c) {
                    const Armazem::Celula& o = antes.celulas.at({r, c});
                    const Armazem::Celula& d = depois.celulas.at({g.dr1 + r - g.r1, g.dc1 + c - g.c1});
                    const bool vazia = o.valor.isEmpty() || (o.valor.isText() && o.valor.text.isEmpty());
                    if (vazia)
                        continue;
                    ++copiadas;
                    const bool igual = o.valor.isNumber()
                                           ? d.valor.isNumber() && d.valor.number == o.valor.number
                                           : d.valor.isText() && d.valor.text == o.valor.text;
                    if (!igual && ++erros <= 40)
                        ADD_FAILURE()
                            << sentido.toStdString() << " linha " << g.linha << ": L" << r << "C" << c << " "
                            << Armazem::mostra(o).toStdString() << " -> L" << g.dr1 + r - g.r1 << "C"
                            << g.dc1 + c - g.c1 << " " << Armazem::mostra(d).toStdString();
                }
        }
        EXPECT_GT(copiadas, 20) << sentido.toStdString();
        EXPECT_EQ(erros, 0) << sentido.toStdString();
    }

    // The whole guard on one family's plan; `outro` is a template of the
    // other family.
    void guarda(const std::vector<TelaED>& tabela, const QString& outro, const QString& sentido,
                const std::vector<TelaED>& tabelaOutro, int calculadoras)
    {
        abreNaJanela();
        const QStringList telas = chaves(tabela);
        ASSERT_EQ(telas.size(), qsizetype(tabela.size())) << "uma tela de cada";
        semDigitarNadaMuda(telas, "plano novo");
        dialogosSemMudanca("plano novo");

        std::vector<Digitado> digitados;
        for (const QString& k : telas) {
            QWidget* tela = vaiPara(k);
            ASSERT_NE(tela, nullptr);
            digitaTela(k, tela, digitados);
            saiDoTopico();
        }
        ASSERT_GT(digitados.size(), size_t(50));
        confereDigitados(digitados, "depois de digitar");
        ASSERT_TRUE(
            comDialogo([&] { janela->ExecutaAcao(Comando::Propriedades); }, "Plncadma", &Intacto::clicaOk));
        confereDigitados(digitados, "depois de OK nas propriedades");
        salvaFechaReabre();
        confereDigitados(digitados, "depois de salvar, fechar e reabrir");
        ASSERT_FALSE(modificado());
        semDigitarNadaMuda(telas, "plano preenchido");
        dialogosSemMudanca("plano preenchido");

        EXPECT_GE(m_calculadoras, calculadoras) << "as calculadoras do plano preenchido";
        const Armazem antes = armazem();
        trocaPara(outro);
        confereTroca(antes, sentido);
        janela->ExecutaAcao(Comando::Salvar);
        semDigitarNadaMuda(chaves(tabelaOutro), "depois da troca de roteiro");
    }

    int m_contador = 0;
    // A distinct number with three decimals, small enough for shares and
    // months: 1,125 2,250 ... 47,875, then again.
    QString proximoNumero()
    {
        ++m_contador;
        const int inteiro = 1 + m_contador % 47;
        const int milesimos = 125 * (1 + m_contador % 7);
        return QStringLiteral("%1,%2").arg(inteiro).arg(milesimos, 3, 10, QLatin1Char('0'));
    }
    // A whole number for counts and months: 1 ... 47.
    QString proximoInteiro()
    {
        ++m_contador;
        return QString::number(1 + m_contador % 47);
    }
    // A distinct date within the plan's first year, which every date field
    // takes.
    QString proximaData()
    {
        ++m_contador;
        const QDate inicio = LeDataUsuario(main->Plano()->DataInicioPlano());
        const QDate d = inicio.addMonths(m_contador % 11).addDays(m_contador % 27);
        return d.toString(QStringLiteral("dd/MM/yyyy"));
    }
    // What a number field of a kind takes.
    QString numeroDoTipo(NumeroED tipo)
    {
        return tipo == NumeroED::Inteiro || tipo == NumeroED::Meses ? proximoInteiro() : proximoNumero();
    }
    // Whether a field or cell shows what was typed into it: the same
    // number (as many decimals as it shows: the store keeps the others),
    // date or text.
    static bool mostraODigitado(const QString& agora, const QString& digitado)
    {
        if (agora == digitado)
            return true;
        bool n1 = false, n2 = false;
        const double v1 = LeNumeroUsuario(agora, &n1), v2 = LeNumeroUsuario(digitado, &n2);
        if (n1 && n2) {
            const qsizetype virgula = agora.indexOf(QLatin1Char(','));
            const int casas = virgula < 0 ? 0 : int(agora.size() - virgula - 1);
            return std::abs(v1 - v2) <= 0.5 * std::pow(10.0, -casas) + 1e-9;
        }
        const QDate d1 = LeDataUsuario(agora), d2 = LeDataUsuario(digitado);
        return d1.isValid() && d1 == d2;
    }

    // Every value-mode option of the screen set to "VARIÁVEIS".
    static void variaveis(QWidget* tela)
    {
        for (ModoValoresED* m : tela->findChildren<ModoValoresED*>())
            if (m->isEnabled() && !m->oCreVar()->isChecked())
                clicaOpcao(*m->oCreVar());
    }

    static bool celulaAberta(const GradeED& g, int s, int r, int c)
    {
        const Workbook& wb = g.Pasta();
        return !wb.style(s, r, c).locked && !wb.isRowHidden(s, r) && !wb.isColHidden(s, c);
    }

    // Types into the grids and fields of one screen; records each.
    void digitaTela(const QString& chave, QWidget* tela, std::vector<Digitado>& digitados)
    {
        variaveis(tela);
        // The choices that open more fields: products bought for resale
        // (the markup), one loan in use (its fields and rate calculator).
        for (QRadioButton* o : tela->findChildren<QRadioButton*>(QStringLiteral("Opt_com"))) {
            mostraPagina(o);
            if (o->isVisible() && !o->isChecked())
                clicaOpcao(*o);
        }
        if (auto* n = tela->findChild<QComboBox*>(QStringLiteral("cmbNumEmprestimos"))) {
            mostraPagina(n);
            n->setFocus();
            QTest::keyClick(n, Qt::Key_Down);
        }
        if (auto* c = tela->findChild<QCheckBox*>(QStringLiteral("chkEmprestimo")); c && !c->isChecked()) {
            mostraPagina(c);
            QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(8, c->height() / 2));
        }
        const QList<GradeED*> grades = tela->findChildren<GradeED*>();
        const QList<QLineEdit*> campos = tela->findChildren<QLineEdit*>();
        QStringList nomes;
        for (GradeED* g : grades) {
            // One grid of each name (a grid of the pages shown by turns).
            if (nomes.contains(nomeDe(g)))
                continue;
            nomes << nomeDe(g);
            mostraPagina(g);
            if (!g->isEnabled() || !g->isVisible())
                continue;
            Workbook& wb = g->Pasta();
            // The sheet the grid shows (the revenue mode's): the others the
            // user never sees.
            {
                const int s = wb.Sheet();
                for (int c = 1; c <= wb.maxCol(s); ++c) {
                    int primeira = 0, ultima = 0;
                    for (int r = 1; r <= wb.maxRow(s); ++r)
                        if (celulaAberta(*g, s, r, c)) {
                            if (!primeira)
                                primeira = r;
                            ultima = r;
                        }
                    if (!primeira)
                        continue;
                    for (int r : {primeira, ultima}) {
                        const GradeED::TipoColuna tipo = g->TipoCelula(r, c, s);
                        const QString texto = tipo == GradeED::TipoColuna::Texto
                                                  ? QStringLiteral("Item %1").arg(++m_contador)
                                              : tipo == GradeED::TipoColuna::Data    ? proximaData()
                                              : tipo == GradeED::TipoColuna::Inteiro ? proximoInteiro()
                                                                                     : proximoNumero();
                        digitaCelula(*g, r, c, texto);
                        {
                            const Value v = wb.value(s, r, c);
                            const QString agora =
                                v.isText()      ? v.text
                                : !v.isNumber() ? Armazem::mostra({v, QString()})
                                : tipo == GradeED::TipoColuna::Data
                                    ? bv::sheet::serialToDate(v.number).toString(QStringLiteral("dd/MM/yyyy"))
                                    : FormataNumero(v.number, 6, false);
                            EXPECT_TRUE(mostraODigitado(agora, texto))
                                << chave.toStdString() << " " << nomeDe(g).toStdString() << " L" << r << "C"
                                << c << " não tomou '" << texto.toStdString() << "': " << agora.toStdString();
                        }
                        Digitado d;
                        d.tela = chave;
                        d.grade = true;
                        d.nome = nomeDe(g);
                        d.s = s;
                        d.r = r;
                        d.c = c;
                        d.digitado = texto;
                        digitados.push_back(d);
                        if (primeira == ultima)
                            break;
                    }
                }
            }
        }
        for (QLineEdit* e : campos) {
            if (e->isReadOnly() || !e->isEnabled() || qobject_cast<QComboBox*>(e->parentWidget()) ||
                e->objectName().isEmpty() || nomes.contains(nomeDe(e)))
                continue;
            nomes << nomeDe(e);
            mostraPagina(e);
            if (!e->isVisible())
                continue;
            const auto* numero = dynamic_cast<const ValidadorNumeroED*>(e->validator());
            const QString tipado = numero ? numeroDoTipo(numero->Tipo())
                                   : dynamic_cast<const ValidadorDataED*>(e->validator())
                                       ? proximaData()
                                       : QStringLiteral("Campo %1").arg(++m_contador);
            // A date picker takes the keys itself, section by section.
            auto* data = qobject_cast<QDateEdit*>(e->parentWidget());
            const QString texto = data ? proximaData() : tipado;
            QWidget* alvo = data ? static_cast<QWidget*>(data) : e;
            alvo->setFocus();
            if (data)
                data->setSelectedSection(QDateTimeEdit::DaySection); // as a click on the day
            else
                e->selectAll();
            QTest::keyClicks(alvo, data ? QString(texto).remove(QLatin1Char('/')) : texto);
            QTest::keyClick(alvo, Qt::Key_Tab);
            EXPECT_TRUE(mostraODigitado(e->text(), texto))
                << chave.toStdString() << " " << nomeDe(e).toStdString() << " não tomou '"
                << texto.toStdString() << "': " << e->text().toStdString();
            Digitado d;
            d.tela = chave;
            d.nome = nomeDe(e);
            d.digitado = texto;
            digitados.push_back(d);
        }
        // What each field holds once the screen is filled (the copy steps
        // may have run over the earlier ones).
        for (Digitado& d : digitados)
            if (d.tela == chave && d.valor.isNull())
                d.valor = le(tela, d);
    }

    // A widget's name with the captions of the tab pages that hold it
    // ("Produto 2/F1Cusvar"): the same on another instance of the screen,
    // whatever order the pages are in.
    static QString nomeDe(QWidget* w)
    {
        QString nome = w->objectName();
        for (QWidget* p = w; p; p = p->parentWidget())
            if (auto* abas = qobject_cast<QTabWidget*>(p))
                for (int i = 0; i < abas->count(); ++i)
                    if (abas->widget(i)->isAncestorOf(w))
                        nome = abas->tabText(i) + QLatin1Char('/') + nome;
        return nome;
    }
    template <typename W> static W* procura(QWidget* tela, const QString& nome)
    {
        for (W* w : tela->findChildren<W*>())
            if (nomeDe(w) == nome)
                return w;
        return nullptr;
    }
    // What a typed field of a screen shows now.
    static QString le(QWidget* tela, const Digitado& d)
    {
        if (d.grade) {
            GradeED* g = procura<GradeED>(tela, d.nome);
            return g ? Armazem::mostra({g->Pasta().value(d.s, d.r, d.c), QString()}) : QStringLiteral("?");
        }
        QLineEdit* e = procura<QLineEdit>(tela, d.nome);
        return e ? e->text() : QStringLiteral("?");
    }

    // Each typed field, read again from the screen of its key.
    void confereDigitados(const std::vector<Digitado>& digitados, const char* quando)
    {
        QString chave;
        QWidget* tela = nullptr;
        int erros = 0;
        for (const Digitado& d : digitados) {
            if (d.tela != chave) {
                chave = d.tela;
                tela = vaiPara(chave);
                ASSERT_NE(tela, nullptr) << chave.toStdString();
            }
            const QString agora = le(tela, d);
            // A field's number as the user reads it: "18,50" and "18,5" are
            // the same number.
            const auto numero = [](const QString& t, bool* ok) { return LeNumeroUsuario(t, ok); };
            bool n1 = false, n2 = false;
            const double v1 = numero(d.valor, &n1), v2 = numero(agora, &n2);
            const bool igual = agora == d.valor || (!d.grade && n1 && n2 && v1 == v2);
            if (!igual && ++erros <= 40)
                ADD_FAILURE() << quando << ": " << d.onde().toStdString() << " mostrava "
                              << d.valor.toStdString() << ", mostra " << agora.toStdString();
        }
        EXPECT_EQ(erros, 0) << quando;
        saiDoTopico();
    }
};

class IntactoDetalhado : public Intacto {
protected:
    IntactoDetalhado() : Intacto(QStringLiteral("UNIVERSAL")) {}
};
class IntactoSimplificado : public Intacto {
protected:
    IntactoSimplificado() : Intacto(QStringLiteral("SIMPLIFICADO")) {}
};

} // namespace

TEST_F(IntactoDetalhado, TelasEDialogosGuardamOQueOUsuarioNaoMudou)
{
    guarda(TelasDetalhado(), QStringLiteral("SIMPLIFICADO"), QStringLiteral("U>S"), TelasSimplificado(), 2);
}

TEST_F(IntactoSimplificado, TelasEDialogosGuardamOQueOUsuarioNaoMudou)
{
    guarda(TelasSimplificado(), QStringLiteral("UNIVERSAL"), QStringLiteral("S>U"), TelasDetalhado(), 1);
}
