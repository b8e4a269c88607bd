// What is being typed when the plan is saved is what the file holds, and
// the typing goes on; the grids take keys and pastes as a spreadsheet does.
// Driven by keys in the real window, the file read back from the disk:
//  - Ctrl+B with a cell's editor open (a month grid and an item grid, both
//    families) or a field being typed saves the entry typed, the editor
//    staying open; an entry the cell refuses stops the save, with its tip;
//  - the automatic save in the middle of a number being typed saves what
//    was typed so far and takes no key: the keys before, during and after
//    it land in the cell, whole;
//  - a value typed across a save (Ctrl+B, the automatic save) carries into
//    the later periods what the same keys carry with no save between them,
//    on the detailed month grid and the simplified years grid;
//  - Escape after a save took part of an entry (Ctrl+B, the automatic save)
//    leaves the row, its later periods and the file, once saved again, as
//    Escape leaves them with no save: as they were before the editor
//    opened, on the month and years grids and the items grids; the plan is
//    modified, and closing asks; a number field keeps its keys alike;
//  - a save while Cenário B is typed leaves B shown, its field with the
//    focus and the caret where they were; a fraction typed there is stored
//    as leaving the field stores it; on every screen of both families, a
//    save in the middle of a field or a cell leaves the page, the focus and
//    the caret where they were, and the next key goes on after the last;
//  - two lines pasted into a name's editor are stored as they show;
//  - Tab past a row's end goes to the next row, Enter after Tabs under the
//    cell where they began; an arrow key ends an entry typed over a cell
//    and steps to the next cell, after F2 it moves the caret; on Cenários
//    Tab goes from field to field whatever is filled;
//  - a topic chosen in the navigator with the mouse takes the keys into its
//    screen; the arrow keys browse the tree, Enter takes the keys into the
//    topic; a long text left and come back to shows what it showed;
//  - a row pasted over a grey cell, one value into several cells, Delete
//    over a grey cell: the white cells take it, the tip says the rest.
#include "TelasJanela.h"
#include "dataentry/detailed/AddUni_frmEntCusfix.h"
#include "dataentry/detailed/AddUni_frmEntMOI.h"
#include "dataentry/framework/AddSimp_frmCenarios.h"
#include "dataentry/framework/GradeED.h"
#include "dataentry/framework/ModoValoresED.h"
#include "dataentry/framework/ValidadorDataED.h"
#include "dataentry/simplified/AddSimp_frmEntCusfix.h"
#include "dataentry/simplified/AddSimp_frmEntrec.h"
#include "dataentry/simplified/AddSimp_frmEstCap.h"
#include "model/TModelo.h"
#include "platform/db/Database.h"
#include "shell/Dialogo.h"
#include "shell/Globais.h"
#include "widgets/CampoNumero.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabBar>
#include <QTableView>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolTip>
#include <QTreeWidget>
#include <QWindow>
#include <functional>
#include <optional>

namespace {

using F = FormularioDetalhado;

// Calls its function with every widget shown while it lives.
class AoMostrar : public QObject {
public:
    explicit AoMostrar(std::function<void(QObject*)> f) : m_f(std::move(f))
    {
        qApp->installEventFilter(this);
    }
    ~AoMostrar() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show)
            m_f(o);
        return false;
    }

private:
    std::function<void(QObject*)> m_f;
};

class DigitandoJanela : public TelasJanela {
protected:
    explicit DigitandoJanela(QString modelo = QStringLiteral("UNIVERSAL"))
        : TelasJanela(QStringLiteral("Digitando.plnx"), std::move(modelo))
    {}

    void TearDown() override
    {
        QToolTip::hideText();
        AutoGravacaoAtiva = true;
        TelasJanela::TearDown();
    }

    // Cell (linha, coluna) of "EntradaDados" as the plan's file on the disk
    // holds it now, in the workbook topic's tabbed text (a copy of the file
    // is read: the program keeps the file itself to itself).
    QString noArquivo(int linha, int coluna)
    {
        const QString copia = pasta.filePath(QStringLiteral("lido.plnx"));
        QFile::remove(copia);
        if (!QFile::copy(caminho, copia)) {
            ADD_FAILURE() << "the plan's file could not be copied";
            return QString();
        }
        QString tsv;
        {
            auto bd = bv::db::Database::open(copia, bv::db::OpenMode::ReadOnly);
            tsv = bv::db::asText(bd.scalar(QStringLiteral("select infval from Informacao where TopCod = ?"),
                                           {main->Plano()->Modelo()->CodigoTopicoPlanilha()}));
        }
        QFile::remove(copia);
        const QStringList linhas = tsv.split(QStringLiteral("\r\n"));
        if (linha > linhas.size())
            return QString();
        const QStringList campos = linhas.at(linha - 1).split(QLatin1Char('\t'));
        return coluna <= campos.size() ? campos.at(coluna - 1) : QString();
    }

    // A stored cell of one row as another row's would read: a period that
    // follows the one before it holds a formula naming its own row.
    static QString semLinha(QString campo)
    {
        if (campo.startsWith(QLatin1Char('=')))
            campo.replace(QRegularExpression(QStringLiteral("([A-Z]+)[0-9]+")), QStringLiteral("\\1#"));
        return campo;
    }

    // Custos Fixos of the plan open in the window, its values VARIÁVEIS.
    AddUni_frmEntCusfix* custosFixosVariaveis()
    {
        abreNaJanela();
        auto* t = vaiPara<AddUni_frmEntCusfix>(QStringLiteral("ENTCUSFIX"));
        if (t)
            clicaOpcao(*t->oCreVar());
        return t;
    }
    // What the tests of a value typed across a save use of the family's
    // Custos Fixos, in the variable mode: its grids, the period typed into,
    // and where the store keeps a cell of the values grid.
    struct CustosFixos {
        // The grids of the screen shown (again after the plan is reopened).
        std::function<GradeED*()> valores;
        std::function<GradeED*()> itens;
        int colunaItem = 0;               // the item's value in the items grid
        int periodo = 0;                  // "Mês 3", "Ano III"
        int periodoItem = 0;              // a later period an item's first keys reach ("Mês 5", "Ano III")
        QString preparoItem;              // what those keys make there
        int linhaED1 = 0;                 // the store's row of the grid's row 1
        std::function<int(int)> colunaED; // the store's column of a values column (0: none)
        int linhaED(int linha) const { return linhaED1 + linha - 1; }
    };
    bool detalhado() const { return main->Plano()->Modelo()->Nome() == QLatin1String("UNIVERSAL"); }
    // A grid of the family's Custos Fixos, as the screen shown has it.
    template <typename Tela> std::function<GradeED*()> gradeDe(GradeED* (Tela::*grade)() const)
    {
        return [this, grade] {
            auto* tela = vaiPara<Tela>(QStringLiteral("ENTCUSFIX"));
            return tela ? (tela->*grade)() : nullptr;
        };
    }
    std::optional<CustosFixos> custosFixos()
    {
        abreNaJanela();
        if (detalhado()) {
            auto* t = vaiPara<AddUni_frmEntCusfix>(QStringLiteral("ENTCUSFIX"));
            if (!t)
                return std::nullopt;
            clicaOpcao(*t->oCreVar());
            return CustosFixos{gradeDe(&AddUni_frmEntCusfix::F1Valores),
                               gradeDe(&AddUni_frmEntCusfix::F1Cargos),
                               2,
                               F::PrimeiroMes + 2,
                               F::PrimeiroMes + 4,
                               QStringLiteral("12"),
                               AddUni_frmEntCusfix::LinhaItens,
                               [](int c) {
                                   return c <= 1 || c == F::ColunaAnoI ? 0 : c < F::ColunaAnoI ? c : c - 1;
                               }};
        }
        auto* t = vaiPara<AddSimp_frmEntCusfix>(QStringLiteral("ENTCUSFIX"));
        if (!t)
            return std::nullopt;
        clicaOpcao(*t->Modo()->oCreVar());
        return CustosFixos{gradeDe(&AddSimp_frmEntCusfix::F1Valores),
                           gradeDe(&AddSimp_frmEntCusfix::F1Cargos),
                           t->Par().ColunaMedia(),
                           ParAnualSimp::ColunaAno2 + 1,
                           ParAnualSimp::ColunaAno2 + 1,
                           QStringLiteral("144"),
                           AddSimp_frmEntCusfix::LinhaItem1,
                           [](int c) { return c + 1; }};
    }
    // The simplified loan's value field, its loan ticked, clicked into and
    // its text selected.
    QLineEdit* valorDoEmprestimo()
    {
        auto* e = vaiPara<AddSimp_frmEstCap>(QStringLiteral("ESTCAP"));
        if (!e)
            return nullptr;
        QCheckBox* tem = e->chkEmprestimo();
        mostraPagina(tem);
        if (!tem->isChecked())
            QTest::mouseClick(tem, Qt::LeftButton, {}, QPoint(8, tem->height() / 2));
        EXPECT_TRUE(tem->isChecked());
        clicaNoValor(e->txtValorFin());
        return e->txtValorFin();
    }
    static void clicaNoValor(QLineEdit* valor)
    {
        mostraPagina(valor);
        QTest::mouseClick(valor, Qt::LeftButton, {}, valor->rect().center());
        QApplication::processEvents();
        valor->selectAll();
    }
    void gravacaoAutomaticaAUmMinuto()
    {
        main->Plano()->setMinutos(1);
        AutoGravacaoAtiva = true;
    }

    static QLineEdit* editor(GradeED& g)
    {
        return g.Grade().isEditing() ? qobject_cast<QLineEdit*>(QApplication::focusWidget()) : nullptr;
    }
    QString status() const { return janela->TextoStatus(PainelBarraStatus::Mensagens); }

    // A cell typed into and Ctrl+B pressed with its editor still open: the
    // save says it saved, the file holds the entry, the editor stays open
    // with it and Return then leaves the plan as saved.
    void salvaDigitando(GradeED& g, int linha, int coluna, int linhaED, int colunaED, const char* onde)
    {
        SCOPED_TRACE(onde);
        clicaCelula(g, linha, coluna);
        teclas(QStringLiteral("555"));
        ASSERT_NE(editor(g), nullptr);
        ctrlB();
        EXPECT_EQ(status(), QStringLiteral("Gravação concluída com sucesso."));
        EXPECT_EQ(noArquivo(linhaED, colunaED), QStringLiteral("555"));
        ASSERT_NE(editor(g), nullptr) << "the editor stays open";
        EXPECT_EQ(editor(g)->text(), QStringLiteral("555"));
        EXPECT_FALSE(modificado());
        tecla(Qt::Key_Return);
        EXPECT_FALSE(g.Grade().isEditing());
        EXPECT_EQ(g.Numero(linha, coluna), 555);
        EXPECT_FALSE(modificado()) << "what Return takes is what was saved";
    }

    // An entry the cell refuses, with Ctrl+B: nothing is said to be saved,
    // the tip says why, the editor keeps it and the plan stays modified.
    void recusaDigitando(GradeED& g, int linha, int coluna, int linhaED, int colunaED)
    {
        clicaCelula(g, linha, coluna);
        teclas(QStringLiteral("321"));
        tecla(Qt::Key_Return);
        ASSERT_TRUE(modificado());
        const QString antes = noArquivo(linhaED, colunaED);
        clicaCelula(g, linha, coluna);
        teclas(QStringLiteral("12O"));
        QSignalSpy recusas(&g.Grade(), &bv::sheet::GridView::entryRejected);
        ctrlB();
        EXPECT_TRUE(status().isEmpty()) << status().toStdString();
        EXPECT_TRUE(modificado());
        EXPECT_EQ(noArquivo(linhaED, colunaED), antes);
        ASSERT_NE(editor(g), nullptr);
        EXPECT_EQ(editor(g)->text(), QStringLiteral("12O"));
        EXPECT_EQ(recusas.count(), 1) << "the tip says why";
        EXPECT_FALSE(g.UltimaDica().isEmpty());
        tecla(Qt::Key_Escape);
        QToolTip::hideText();
    }

    // How a value is typed in two parts: no save between them, Ctrl+B, or
    // the automatic save (which needs a change to save: one made before).
    enum class Salvamento { Nenhum, CtrlB, Automatico };
    void salva(Salvamento s)
    {
        if (s == Salvamento::CtrlB) {
            ctrlB();
            EXPECT_EQ(status(), QStringLiteral("Gravação concluída com sucesso."));
        } else if (s == Salvamento::Automatico) {
            ASSERT_TRUE(modificado());
            janela->TickAutoSave();
        }
        if (s != Salvamento::Nenhum) {
            EXPECT_FALSE(modificado()) << "saved";
        }
    }

    // "12", a save of each kind (or none), "34" and Enter, each into its own
    // row of a values grid at `coluna`, rows that showed the same, twice
    // (the second time over the 1.234 the first left): every
    // later period of the rows saved in the middle shows what the row typed
    // without a save shows, in the grid, in the file, and after the plan is
    // closed and opened again. `colunaED` gives the store's column of a
    // grid column, `linhaED` the store's row of a grid row, `grade` the grid
    // of the screen shown (again after reopening).
    void digitaAtravesDoSalvamento(const std::function<GradeED*()>& grade, int coluna,
                                   const std::function<int(int)>& linhaED,
                                   const std::function<int(int)>& colunaED)
    {
        GradeED* g = grade();
        ASSERT_NE(g, nullptr);
        const struct {
            int linha;
            Salvamento salvamento;
        } casos[] = {{2, Salvamento::Nenhum}, {3, Salvamento::CtrlB}, {4, Salvamento::Automatico}};
        const int ultima = g->Pasta().maxCol(1);
        for (int c = coluna; c <= ultima; ++c)
            for (const auto& k : casos)
                ASSERT_EQ(g->Texto(k.linha, c), g->Texto(casos[0].linha, c)) << "rows alike before, column " << c;
        gravacaoAutomaticaAUmMinuto();
        // The second time the value typed is the one the cell holds: what
        // the save's part carried must not stay.
        for (int vez = 1; vez <= 2; ++vez)
            for (const auto& k : casos) {
                SCOPED_TRACE(int(k.salvamento));
                SCOPED_TRACE(vez);
                clicaCelula(*g, k.linha, coluna);
                teclas(QStringLiteral("12"));
                ASSERT_NE(editor(*g), nullptr);
                salva(k.salvamento);
                ASSERT_NE(editor(*g), nullptr) << "the typing goes on";
                teclas(QStringLiteral("34"));
                tecla(Qt::Key_Return);
                EXPECT_EQ(g->Numero(k.linha, coluna), 1234);
                for (int c = coluna; c <= ultima && vez == 2; ++c)
                    EXPECT_EQ(g->Numero(k.linha, c), g->Numero(casos[0].linha, c)) << "column " << c;
            }
        EXPECT_EQ(g->Numero(casos[0].linha, coluna + 1), 1234) << "the value typed carries";
        auto confere = [&](GradeED& gr, const char* onde) {
            SCOPED_TRACE(onde);
            for (const auto& k : casos)
                for (int c = coluna; c <= ultima; ++c)
                    EXPECT_EQ(gr.Numero(k.linha, c), gr.Numero(casos[0].linha, c))
                        << "saved " << int(k.salvamento) << ", column " << c;
        };
        confere(*g, "typed");
        ctrlB();
        for (const auto& k : casos)
            for (int c = coluna; c <= ultima; ++c)
                if (colunaED(c) > 0) {
                    EXPECT_EQ(semLinha(noArquivo(linhaED(k.linha), colunaED(c))),
                              semLinha(noArquivo(linhaED(casos[0].linha), colunaED(c))))
                        << "file, saved " << int(k.salvamento) << ", column " << c;
                }
        saiDoTopico();
        salvaFechaReabre();
        g = grade();
        ASSERT_NE(g, nullptr);
        confere(*g, "reopened");
    }

    // Each row of a values grid at `coluna` typed "7" with Enter (rows that
    // showed the same, the 7 carrying on); then "12", a save of each kind
    // (or none), "34" and Escape, each into its own row: every period of
    // each row shows what it showed before, as the row with no save does,
    // and a save that wrote "12" leaves the plan modified. Closed with
    // "Sim" and opened again, then the same keys, Ctrl+B and the file read,
    // and closed and opened again: each row as the row with no save.
    void desisteAtravesDoSalvamento(const std::function<GradeED*()>& grade, int coluna,
                                    const std::function<int(int)>& linhaED,
                                    const std::function<int(int)>& colunaED)
    {
        GradeED* g = grade();
        ASSERT_NE(g, nullptr);
        const struct {
            int linha;
            Salvamento salvamento;
        } casos[] = {{2, Salvamento::Nenhum}, {3, Salvamento::CtrlB}, {4, Salvamento::Automatico}};
        const int ultima = g->Pasta().maxCol(1);
        for (const auto& k : casos) {
            clicaCelula(*g, k.linha, coluna);
            teclas(QStringLiteral("7"));
            tecla(Qt::Key_Return);
        }
        std::vector<double> antes;
        for (int c = 1; c <= ultima; ++c)
            antes.push_back(g->Numero(casos[0].linha, c));
        ASSERT_EQ(antes[std::size_t(coluna - 1)], 7);
        ASSERT_EQ(antes[std::size_t(coluna)], 7) << "the 7 carries";
        auto confere = [&](GradeED& gr, const char* onde) {
            SCOPED_TRACE(onde);
            for (const auto& k : casos)
                for (int c = 1; c <= ultima; ++c)
                    EXPECT_EQ(gr.Numero(k.linha, c), antes[std::size_t(c - 1)])
                        << "saved " << int(k.salvamento) << ", column " << c;
        };
        gravacaoAutomaticaAUmMinuto();
        auto digita = [&](GradeED& gr) {
            for (const auto& k : casos) {
                SCOPED_TRACE(int(k.salvamento));
                // The automatic save needs a change to save: one in a row of its own.
                if (k.salvamento == Salvamento::Automatico && !modificado()) {
                    clicaCelula(gr, 6, coluna);
                    teclas(QStringLiteral("9"));
                    tecla(Qt::Key_Return);
                }
                clicaCelula(gr, k.linha, coluna);
                teclas(QStringLiteral("12"));
                ASSERT_NE(editor(gr), nullptr);
                salva(k.salvamento);
                ASSERT_NE(editor(gr), nullptr) << "the typing goes on";
                teclas(QStringLiteral("34"));
                tecla(Qt::Key_Escape);
                EXPECT_FALSE(gr.Grade().isEditing());
                if (k.salvamento != Salvamento::Nenhum) {
                    EXPECT_TRUE(modificado()) << "the file holds the 12 the save took";
                }
                for (int c = 1; c <= ultima; ++c)
                    EXPECT_EQ(gr.Numero(k.linha, c), antes[std::size_t(c - 1)]) << "column " << c;
            }
        };
        digita(*g);
        confere(*g, "typed");
        // Closed with "Sim" to the question.
        saiDoTopico();
        prompt->caixas.clear();
        prompt->respostas.push_back(Resposta::Sim);
        janela->ExecutaAcao(Comando::Fechar);
        ASSERT_FALSE(main->PlanoAberto());
        ASSERT_EQ(prompt->caixas.size(), 1) << "closing asks to save";
        janela->ExecutaAcao(Comando::ArquivoRecente1);
        ASSERT_TRUE(main->PlanoAberto());
        g = grade();
        ASSERT_NE(g, nullptr);
        confere(*g, "closed with Sim and reopened");
        ASSERT_TRUE(AtivaJanela(janela.get()));
        digita(*g);
        ctrlB();
        EXPECT_FALSE(modificado());
        for (const auto& k : casos)
            for (int c = 1; c <= ultima; ++c)
                if (colunaED(c) > 0) {
                    EXPECT_EQ(semLinha(noArquivo(linhaED(k.linha), colunaED(c))),
                              semLinha(noArquivo(linhaED(casos[0].linha), colunaED(c))))
                        << "file, saved " << int(k.salvamento) << ", column " << c;
                }
        EXPECT_EQ(noArquivo(linhaED(casos[1].linha), colunaED(coluna)), QStringLiteral("7"));
        saiDoTopico();
        salvaFechaReabre();
        g = grade();
        ASSERT_NE(g, nullptr);
        confere(*g, "reopened");
    }

    // The same through the items grid, whose value the first period of the
    // values grid copies: each row's item typed "100" with Enter, then "12",
    // a save of each kind (or none), "0" and Escape: the item and every
    // period of its values row as they were.
    void desisteDoItemAtravesDoSalvamento(GradeED& itens, int colunaItem, GradeED& valores)
    {
        const struct {
            int linha;
            Salvamento salvamento;
        } casos[] = {{2, Salvamento::Nenhum}, {3, Salvamento::CtrlB}, {4, Salvamento::Automatico}};
        for (const auto& k : casos) {
            clicaCelula(itens, k.linha, colunaItem);
            teclas(QStringLiteral("100"));
            tecla(Qt::Key_Return);
        }
        const int ultima = valores.Pasta().maxCol(1);
        std::vector<double> antes;
        for (int c = 1; c <= ultima; ++c)
            antes.push_back(valores.Numero(casos[0].linha, c));
        gravacaoAutomaticaAUmMinuto();
        for (const auto& k : casos) {
            SCOPED_TRACE(int(k.salvamento));
            clicaCelula(itens, k.linha, colunaItem);
            teclas(QStringLiteral("12"));
            ASSERT_NE(editor(itens), nullptr);
            salva(k.salvamento);
            ASSERT_NE(editor(itens), nullptr) << "the typing goes on";
            teclas(QStringLiteral("0"));
            tecla(Qt::Key_Escape);
            EXPECT_FALSE(itens.Grade().isEditing());
            EXPECT_EQ(itens.Numero(k.linha, colunaItem), 100);
            if (k.salvamento != Salvamento::Nenhum) {
                EXPECT_TRUE(modificado()) << "the file holds the 12 the save took";
            }
            for (int c = 1; c <= ultima; ++c)
                EXPECT_EQ(valores.Numero(k.linha, c), antes[std::size_t(c - 1)]) << "column " << c;
        }
    }

    // The same through the items grid, whose value the first period of the
    // values grid copies: in rows alike, the item typed "100" and a later
    // period `periodo` typed `preparo` (the figure "12" of the item makes
    // there); then "12", a save of each kind (or none), "0" and Enter into
    // the item, twice (the second time over the 120 the first left): the
    // values rows saved in the middle show what the row typed without a
    // save shows.
    void digitaItemAtravesDoSalvamento(GradeED& itens, int colunaItem, GradeED& valores, int periodo,
                                       const QString& preparo)
    {
        const struct {
            int linha;
            Salvamento salvamento;
        } casos[] = {{2, Salvamento::Nenhum}, {3, Salvamento::CtrlB}, {4, Salvamento::Automatico}};
        for (const auto& k : casos) {
            clicaCelula(itens, k.linha, colunaItem);
            teclas(QStringLiteral("100"));
            tecla(Qt::Key_Return);
            clicaCelula(valores, k.linha, periodo);
            teclas(preparo);
            tecla(Qt::Key_Return);
        }
        const int ultima = valores.Pasta().maxCol(1);
        auto iguais = [&](const char* quando) {
            for (const auto& k : casos)
                for (int c = 1; c <= ultima; ++c)
                    EXPECT_EQ(valores.Numero(k.linha, c), valores.Numero(casos[0].linha, c))
                        << quando << ", saved " << int(k.salvamento) << ", column " << c;
        };
        iguais("before");
        gravacaoAutomaticaAUmMinuto();
        for (int vez = 1; vez <= 2; ++vez) {
            SCOPED_TRACE(vez);
            for (const auto& k : casos) {
                SCOPED_TRACE(int(k.salvamento));
                clicaCelula(itens, k.linha, colunaItem);
                teclas(QStringLiteral("12"));
                ASSERT_NE(editor(itens), nullptr);
                salva(k.salvamento);
                ASSERT_NE(editor(itens), nullptr) << "the typing goes on";
                teclas(QStringLiteral("0"));
                tecla(Qt::Key_Return);
                EXPECT_EQ(itens.Numero(k.linha, colunaItem), 120);
            }
            iguais("typed");
            EXPECT_EQ(valores.Numero(casos[0].linha, periodo), preparo.toDouble()) << "a period typed apart stays";
        }
    }

    // Every data-entry screen of the plan, on each page of its tabs: the
    // first field and the first cell of each grid that take a key, typed
    // "1", Ctrl+B, "2": the save leaves the topic, the page, the focus and
    // the caret where they were, and the "2" goes on after the "1".
    void salvaEmCadaTela()
    {
        abreNaJanela();
        std::vector<long> posicoes;
        for (long k = 1; k <= main->Sumario()->Count(); ++k)
            if (main->Sumario()->Item(k)->Classe() == ClasseTopico::EntradaDados)
                posicoes.push_back(k);
        int campos = 0, celulas = 0;
        for (const long pos : posicoes) {
            clicaNo(pos);
            auto* host = qobject_cast<frmEdicaoED*>(janela->FormEdicaoEDs());
            QWidget* tela = host ? host->Tela() : nullptr;
            if (!tela)
                continue;
            auto* abas = tela->findChild<QTabWidget*>();
            for (int pagina = 0; pagina < (abas ? abas->count() : 1); ++pagina) {
                if (abas) {
                    abas->setCurrentIndex(pagina);
                    QApplication::processEvents();
                }
                const std::string onde = tela->objectName().toStdString() + ", " +
                                         (abas ? abas->tabText(pagina) : QString()).toStdString();
                SCOPED_TRACE(onde);
                auto noLugar = [&] {
                    EXPECT_EQ(main->ItemAtual()->OrdemSumario(), pos);
                    EXPECT_EQ(host->Tela(), tela);
                    if (abas) {
                        EXPECT_EQ(abas->currentIndex(), pagina) << "the page stays";
                    }
                };
                QWidget* conteudo = abas ? abas->widget(pagina) : tela;
                for (QLineEdit* c : conteudo->findChildren<QLineEdit*>()) {
                    if (!c->isVisible() || !c->isEnabled() || c->isReadOnly() ||
                        dynamic_cast<const ValidadorDataED*>(c->validator()) ||
                        qobject_cast<QAbstractSpinBox*>(c->parentWidget()) ||
                        qobject_cast<QComboBox*>(c->parentWidget()))
                        continue;
                    SCOPED_TRACE(c->objectName().toStdString());
                    QTest::mouseClick(c, Qt::LeftButton, {}, c->rect().center());
                    QApplication::processEvents();
                    c->selectAll();
                    if (QApplication::focusWidget() != c)
                        continue;
                    teclas(QStringLiteral("1"));
                    const int cursor = c->cursorPosition();
                    ctrlB();
                    noLugar();
                    EXPECT_EQ(QApplication::focusWidget(), c) << "the field keeps the focus";
                    EXPECT_EQ(c->cursorPosition(), cursor);
                    teclas(QStringLiteral("2"));
                    EXPECT_EQ(c->text(), QStringLiteral("12"));
                    tecla(Qt::Key_Tab);
                    ++campos;
                    break;
                }
                for (GradeED* g : conteudo->findChildren<GradeED*>()) {
                    if (!g->isVisible())
                        continue;
                    SCOPED_TRACE(g->objectName().toStdString());
                    bool digitou = false;
                    for (int r = 1; r <= std::min(g->Pasta().MaxRow(), 3) && !digitou; ++r)
                        for (int col = 1; col <= g->Pasta().MaxCol() && !digitou; ++col) {
                            const GradeED::TipoColuna tipo = g->TipoCelula(r, col);
                            if (tipo == GradeED::TipoColuna::Data || g->Pasta().isColHidden(g->Pasta().Sheet(), col) ||
                                g->Pasta().isRowHidden(g->Pasta().Sheet(), r))
                                continue;
                            clicaCelula(*g, r, col);
                            teclas(QStringLiteral("1"));
                            QToolTip::hideText();
                            if (!editor(*g))
                                continue;
                            digitou = true;
                            ctrlB();
                            noLugar();
                            ASSERT_NE(editor(*g), nullptr) << "the editor stays open, with the keys";
                            teclas(QStringLiteral("2"));
                            EXPECT_EQ(editor(*g)->text(), QStringLiteral("12"));
                            tecla(Qt::Key_Return);
                            if (tipo == GradeED::TipoColuna::Texto) {
                                EXPECT_EQ(g->Texto(r, col), QStringLiteral("12"));
                            } else {
                                EXPECT_EQ(g->Numero(r, col), 12); // a rate in per cent too
                            }
                            ++celulas;
                        }
                }
            }
        }
        EXPECT_GT(campos, 3);
        EXPECT_GT(celulas, 3);
    }

    // The scenarios screen, and the field of the item whose name begins with
    // `item`.
    AddSimp_frmCenarios* cenarios()
    {
        abreNaJanela();
        return vaiPara<AddSimp_frmCenarios>(QStringLiteral("CENARIOS"));
    }
    static int itemCenario(const AddSimp_frmCenarios& c, const QString& item)
    {
        for (int i = 0; i < AddSimp_frmCenarios::Itens; ++i)
            if (c.lblRecurso(i)->text().startsWith(item))
                return i;
        ADD_FAILURE() << "no item " << item.toStdString();
        return 0;
    }
    // A click on a scenario's tab, then on a field, its text selected.
    static void clicaAba(AddSimp_frmCenarios& c, int cenario)
    {
        QTabBar* abas = c.tabED();
        mostraPagina(abas);
        QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(cenario - 1).center());
        QApplication::processEvents();
        ASSERT_EQ(c.CenarioAtual(), cenario);
    }
    static void clicaCampo(QLineEdit* campo)
    {
        mostraPagina(campo);
        QTest::mouseClick(campo, Qt::LeftButton, {}, campo->rect().center());
        QApplication::processEvents();
        campo->selectAll();
        ASSERT_EQ(QApplication::focusWidget(), campo);
    }
    // The multiplier the file holds for an item of a scenario (a blank
    // cell, never written, is no change: 1).
    double fator(const AddSimp_frmCenarios& c, int item, int cenario)
    {
        const QString t = multiplicador(c, item, cenario);
        return t.isEmpty() ? 1.0 : t.toDouble();
    }
    QString multiplicador(const AddSimp_frmCenarios& c, int item, int cenario)
    {
        const int base = c.EDUniversal ? AddSimp_frmCenarios::LinhaBaseDetalhado
                                       : AddSimp_frmCenarios::LinhaBaseSimplificado;
        return noArquivo(base + item + 1, cenario + 1);
    }
    // "4", a save, "2" and Tab into Cenário B's "Impostos sobre vendas":
    // B shown all along, the field keeping the focus, its text and caret;
    // the file holds B = 42 % and A as it was.
    void salvaNoCenarioB(Salvamento s)
    {
        AddSimp_frmCenarios* c = cenarios();
        ASSERT_NE(c, nullptr);
        const int i = itemCenario(*c, QStringLiteral("Impostos sobre vendas"));
        const double a = fator(*c, i, 1);
        const QString textoA = c->txtIndice(i)->text();
        clicaAba(*c, 2);
        QLineEdit* campo = c->txtIndice(i);
        clicaCampo(campo);
        // The automatic save needs a change to save.
        if (s == Salvamento::Automatico) {
            gravacaoAutomaticaAUmMinuto();
            QLineEdit* outro = c->txtIndice(i == 0 ? 1 : 0);
            clicaCampo(outro);
            teclas(QStringLiteral("7"));
            clicaCampo(campo);
        }
        teclas(QStringLiteral("4"));
        const int caret = campo->cursorPosition();
        salva(s);
        EXPECT_EQ(c->CenarioAtual(), 2) << "B still shown";
        EXPECT_EQ(c->tabED()->currentIndex(), 1);
        EXPECT_EQ(QApplication::focusWidget(), campo) << "the field keeps the focus";
        EXPECT_EQ(campo->text(), QStringLiteral("4"));
        EXPECT_EQ(campo->cursorPosition(), caret);
        EXPECT_DOUBLE_EQ(multiplicador(*c, i, 2).toDouble(), 1.04);
        teclas(QStringLiteral("2"));
        tecla(Qt::Key_Tab);
        EXPECT_EQ(c->CenarioAtual(), 2);
        EXPECT_EQ(campo->text(), QStringLiteral("42"));
        ctrlB();
        EXPECT_DOUBLE_EQ(multiplicador(*c, i, 2).toDouble(), 1.42);
        EXPECT_EQ(fator(*c, i, 1), a) << "A as it was";
        clicaAba(*c, 1);
        EXPECT_EQ(c->txtIndice(i)->text(), textoA) << "nothing typed into A";
    }
};

class DigitandoSimplificado : public DigitandoJanela {
protected:
    DigitandoSimplificado() : DigitandoJanela(QStringLiteral("SIMPLIFICADO")) {}
};

// The same test in each family.
class DigitandoFamilia : public DigitandoJanela, public ::testing::WithParamInterface<const char*> {
protected:
    DigitandoFamilia() : DigitandoJanela(QString::fromLatin1(GetParam())) {}
};

// A save of each kind in the middle of a value, in each family.
struct SalvamentoNaFamilia {
    const char* modelo;
    int salvamento; // DigitandoJanela::Salvamento
};
void PrintTo(const SalvamentoNaFamilia& s, std::ostream* os)
{
    *os << s.modelo << (s.salvamento == 1 ? ", Ctrl+B" : ", gravação automática");
}
class SalvandoNaFamilia : public DigitandoJanela, public ::testing::WithParamInterface<SalvamentoNaFamilia> {
protected:
    SalvandoNaFamilia() : DigitandoJanela(QString::fromLatin1(GetParam().modelo)) {}
};

} // namespace

// Custos Fixos (VARIÁVEIS) in each family: a period of the values grid
// ("Mês 2", "Ano II") and a value of the items grid ("Média Mensal"),
// typed and saved with Ctrl+B at once; "12O" is refused. The plan closed
// and opened again shows what was saved, and the first period follows
// the item.
TEST_P(DigitandoFamilia, CtrlBComEditorAbertoGravaOQueFoiDigitado)
{
    const std::optional<CustosFixos> cf = custosFixos();
    ASSERT_TRUE(cf);
    janela->ExecutaAcao(Comando::Salvar);
    const bool d = detalhado();
    const int ano1 = d ? F::PrimeiroMes : ParAnualSimp::ColunaAno1; // follows the item
    const int periodo2 = d ? F::PrimeiroMes + 1 : ParAnualSimp::ColunaAno2;
    const struct {
        const char* onde;
        bool itens;
        int linha, coluna;
    } casos[] = {
        {d ? "Valores, Mês 2" : "Ano II", false, 2, periodo2},
        {d ? "Itens de Despesa" : "Média Mensal", true, 3, cf->colunaItem},
    };
    for (const auto& c : casos) {
        GradeED& g = c.itens ? *cf->itens() : *cf->valores();
        const int colunaED = c.itens ? (d ? F::PrimeiroMes : 2) : cf->colunaED(c.coluna);
        salvaDigitando(g, c.linha, c.coluna, cf->linhaED(c.linha), colunaED, c.onde);
    }
    recusaDigitando(*cf->valores(), 4, periodo2, cf->linhaED(4), cf->colunaED(periodo2));

    saiDoTopico();
    salvaFechaReabre();
    GradeED* valores = cf->valores();
    ASSERT_NE(valores, nullptr);
    EXPECT_EQ(valores->Numero(2, periodo2), 555);
    GradeED* itens = cf->itens();
    ASSERT_NE(itens, nullptr);
    EXPECT_EQ(itens->Numero(3, cf->colunaItem), 555);
    EXPECT_EQ(valores->Numero(3, ano1), d ? 555 : 555 * 12) << "the first period follows the items grid";
}

// The simplified loan's value field being typed, saved with Ctrl+B at once.
TEST_F(DigitandoSimplificado, CtrlBComCampoAbertoGravaOQueFoiDigitado)
{
    abreNaJanela();
    QLineEdit* valor = valorDoEmprestimo();
    ASSERT_NE(valor, nullptr);
    teclas(QStringLiteral("12345"));
    ctrlB();
    EXPECT_EQ(status(), QStringLiteral("Gravação concluída com sucesso."));
    EXPECT_EQ(noArquivo(AddSimp_frmEstCap::LinhaValor, 2), QStringLiteral("12345"));
    EXPECT_EQ(valor->text(), QStringLiteral("12345")) << "the typing goes on";
    EXPECT_EQ(QApplication::focusWidget(), valor);
    teclas(QStringLiteral("6"));
    tecla(Qt::Key_Tab);
    ctrlB();
    EXPECT_EQ(noArquivo(AddSimp_frmEstCap::LinhaValor, 2), QStringLiteral("123456"));
}

// The automatic save in the middle of a number being typed, one key at a
// time, with a key pressed while the save runs: the save takes what was
// typed so far, and "1500" lands whole in the cell; a name typed across it
// keeps its end. On a month grid and on the items grid.
TEST_F(DigitandoJanela, GravacaoAutomaticaNaoTomaTeclaDeQuemDigita)
{
    auto* t = custosFixosVariaveis();
    ASSERT_NE(t, nullptr);
    gravacaoAutomaticaAUmMinuto();
    const int item = AddUni_frmEntCusfix::LinhaItens;
    const struct {
        const char* nome;
        GradeED* grade;
        int linha, coluna, linhaED, colunaED;
        QString antes, durante, depois, gravado;
        bool numero;
    } casos[] = {
        {"Valores, Mês 3", t->F1Valores(), 3, F::PrimeiroMes + 2, item + 2, F::PrimeiroMes + 2, "15", "0",
         "0", "150", true},
        {"Itens de Despesa, valor", t->F1Cargos(), 4, 2, item + 3, F::PrimeiroMes, "2", "4", "50", "24",
         true},
        {"Itens de Despesa, nome", t->F1Cargos(), AddUni_frmEntCusfix::Preconfigurados + 1, 1,
         item + AddUni_frmEntCusfix::Preconfigurados, 1, "Vigil", "a", "ncia", "Vigila", false},
    };
    // A change already made: the automatic save has something to save.
    clicaCelula(*t->F1Valores(), 6, F::PrimeiroMes + 1);
    teclas(QStringLiteral("9"));
    tecla(Qt::Key_Return);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        GradeED& g = *c.grade;
        ASSERT_TRUE(modificado());
        clicaCelula(g, c.linha, c.coluna);
        teclas(c.antes);
        ASSERT_NE(editor(g), nullptr);
        // A key pressed while the wait box is up, before the save writes:
        // it arrives at the first pass of the event loop after the box shows
        // (a clock would make it land before or after the write by chance).
        bool pedida = false, durante = false;
        AoMostrar vigia([&](QObject* o) {
            if (pedida || o != Dialogo::Instancia())
                return;
            pedida = true;
            QMetaObject::invokeMethod(
                qApp,
                [&] {
                    durante = Dialogo::Instancia() && Dialogo::Instancia()->isVisible();
                    teclas(c.durante);
                },
                Qt::QueuedConnection);
        });
        janela->TickAutoSave();
        EXPECT_TRUE(durante);
        EXPECT_FALSE(modificado()) << "saved";
        EXPECT_EQ(noArquivo(c.linhaED, c.colunaED), c.gravado);
        EXPECT_TRUE(janela->isEnabled());
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == janela.get(); }, 5000))
            << "the window has the keys again";
        ASSERT_NE(editor(g), nullptr) << "the typing goes on";
        EXPECT_EQ(editor(g)->text(), c.antes + c.durante);
        teclas(c.depois);
        tecla(Qt::Key_Return);
        const QString inteiro = c.antes + c.durante + c.depois;
        if (c.numero) {
            EXPECT_EQ(g.Numero(c.linha, c.coluna), inteiro.toDouble());
        } else {
            EXPECT_EQ(g.Texto(c.linha, c.coluna), inteiro);
        }
        EXPECT_TRUE(modificado());
    }
    janela->ExecutaAcao(Comando::Salvar);
    EXPECT_EQ(noArquivo(item + 2, F::PrimeiroMes + 2), QStringLiteral("1500"));
    EXPECT_EQ(noArquivo(item + 3, F::PrimeiroMes), QStringLiteral("2450"));
    EXPECT_EQ(noArquivo(item + AddUni_frmEntCusfix::Preconfigurados, 1), QStringLiteral("Vigilancia"));
}

// An entry the cell refuses when the automatic save comes: the save waits
// for its next minute without a word (no box, no tip), the entry stays as
// typed; once it is mended, the next minute saves it.
TEST_F(DigitandoJanela, GravacaoAutomaticaEsperaEntradaRecusada)
{
    auto* t = custosFixosVariaveis();
    ASSERT_NE(t, nullptr);
    gravacaoAutomaticaAUmMinuto();
    GradeED& g = *t->F1Valores();
    clicaCelula(g, 6, F::PrimeiroMes + 1);
    teclas(QStringLiteral("9"));
    tecla(Qt::Key_Return);
    ASSERT_TRUE(modificado());
    clicaCelula(g, 2, F::PrimeiroMes + 3);
    teclas(QStringLiteral("7O"));
    prompt->caixas.clear();
    const QString dica = g.UltimaDica();
    janela->TickAutoSave();
    EXPECT_TRUE(modificado());
    EXPECT_TRUE(prompt->caixas.isEmpty());
    EXPECT_EQ(g.UltimaDica(), dica) << "no tip of its own";
    ASSERT_NE(editor(g), nullptr);
    EXPECT_EQ(editor(g)->text(), QStringLiteral("7O"));
    tecla(Qt::Key_Backspace);
    teclas(QStringLiteral("0"));
    janela->TickAutoSave();
    EXPECT_FALSE(modificado());
    EXPECT_EQ(noArquivo(AddUni_frmEntCusfix::LinhaItens + 1, F::PrimeiroMes + 3), QStringLiteral("70"));
    tecla(Qt::Key_Escape);
}

// Seguros on Custos Fixos > Valores (VARIÁVEIS), "Mês 3" of the detailed
// family and "Ano III" of the simplified one, typed "12", saved, "34" and
// Enter: the later periods follow 1.234 as they do when no save comes
// between the keys, with Ctrl+B and with the automatic save.
TEST_P(DigitandoFamilia, SalvamentoNoMeioDaDigitacaoNaoCortaOQueOValorLeva)
{
    const std::optional<CustosFixos> cf = custosFixos();
    ASSERT_TRUE(cf);
    digitaAtravesDoSalvamento(
        cf->valores, cf->periodo, [&](int l) { return cf->linhaED(l); }, cf->colunaED);
}

// Seguros "Mês 3" (detailed) or "Ano III" (simplified) on Custos Fixos >
// Valores (VARIÁVEIS), holding 7: "12", a save, "34" and Escape leave every
// period, the file and the plan reopened as Escape leaves them with no save
// between the keys.
TEST_P(DigitandoFamilia, EscapeDepoisDoSalvamentoDeixaALinhaComoEstava)
{
    const std::optional<CustosFixos> cf = custosFixos();
    ASSERT_TRUE(cf);
    desisteAtravesDoSalvamento(
        cf->valores, cf->periodo, [&](int l) { return cf->linhaED(l); }, cf->colunaED);
}

// The simplified Revenues (VARIÁVEIS), whose years grid has a sheet per
// measure: "Ano II" of the first product on "Vendas" holding 7, typed "12",
// saved, the grid's current sheet moved to "Faturamento" (as the screen's
// steps and a check reporting a finding of that sheet move it), "34" and
// Escape. Both sheets are as they were before the keys, and the file, once
// saved again, holds the 7.
TEST_F(DigitandoSimplificado, EscapeDepoisDoSalvamentoVoltaNaPlanilhaDaDigitacao)
{
    abreNaJanela();
    auto* t = vaiPara<AddSimp_frmEntrec>(QStringLiteral("ENTREC"));
    ASSERT_NE(t, nullptr);
    clicaOpcao(*t->Modo()->oCreVar());
    GradeED& g = *t->F1Valores();
    ASSERT_EQ(g.Pasta().NumSheets(), 2);
    ASSERT_EQ(g.Grade().currentSheet(), AddSimp_frmEntrec::Vendas);
    constexpr int ano2 = ParAnualSimp::ColunaAno2;
    clicaCelula(g, 1, ano2);
    teclas(QStringLiteral("7"));
    tecla(Qt::Key_Return);
    auto linha = [&](int planilha) {
        QStringList l;
        for (int c = 1; c <= ParAnualSimp::ColunaAno5; ++c)
            l << g.Texto(1, c, planilha);
        return l;
    };
    const QStringList vendas = linha(AddSimp_frmEntrec::Vendas);
    const QStringList faturamento = linha(AddSimp_frmEntrec::Faturamento);
    ASSERT_EQ(vendas.at(ano2), QStringLiteral("7")) << "the 7 carries";

    clicaCelula(g, 1, ano2);
    teclas(QStringLiteral("12"));
    ctrlB();
    ASSERT_NE(editor(g), nullptr);
    g.Pasta().SetSheet(AddSimp_frmEntrec::Faturamento);
    teclas(QStringLiteral("34"));
    tecla(Qt::Key_Escape);
    EXPECT_FALSE(g.Grade().isEditing());
    EXPECT_EQ(linha(AddSimp_frmEntrec::Vendas), vendas);
    EXPECT_EQ(linha(AddSimp_frmEntrec::Faturamento), faturamento);
    EXPECT_TRUE(modificado()) << "the file holds the 12 the save took";
    ctrlB();
    EXPECT_EQ(noArquivo(AddSimp_frmEntrec::LinhaReceita1, 11), QStringLiteral("7"));
}

// The items grid of Custos Fixos (VARIÁVEIS) in each family ("Média
// Mensal" in the simplified one): an item's value given up with Escape
// after a save leaves the item and its months or years as they were.
TEST_P(DigitandoFamilia, EscapeNoItemDepoisDoSalvamentoDeixaOsValoresComoEstavam)
{
    const std::optional<CustosFixos> cf = custosFixos();
    ASSERT_TRUE(cf);
    desisteDoItemAtravesDoSalvamento(*cf->itens(), cf->colunaItem, *cf->valores());
}

// A number field keeps what is typed into it until it is left, Escape
// included: "12", Ctrl+B, "34", Escape and Tab store 1234, as the same keys
// with no save do.
TEST_F(DigitandoSimplificado, EscapeNoCampoDepoisDoSalvamentoComoSemSalvamento)
{
    abreNaJanela();
    QLineEdit* valor = valorDoEmprestimo();
    ASSERT_NE(valor, nullptr);
    for (const bool salvando : {false, true}) {
        SCOPED_TRACE(salvando);
        clicaNoValor(valor);
        ASSERT_EQ(QApplication::focusWidget(), valor);
        teclas(QStringLiteral("12"));
        if (salvando)
            ctrlB();
        teclas(QStringLiteral("34"));
        tecla(Qt::Key_Escape);
        EXPECT_EQ(valor->text(), QStringLiteral("1234"));
        tecla(Qt::Key_Tab);
        ctrlB();
        EXPECT_FALSE(modificado());
        EXPECT_EQ(noArquivo(AddSimp_frmEstCap::LinhaValor, 2), QStringLiteral("1234"));
        // Another value between the two rounds.
        clicaNoValor(valor);
        teclas(QStringLiteral("5"));
        tecla(Qt::Key_Tab);
    }
}

// Custos Fixos (VARIÁVEIS) in each family: an item's value typed across a
// save carries into the periods as it does with no save, "Mês 5" holding
// the 12 the first keys of the value make (detailed), "Ano III" the 144
// that they make of year I (simplified).
TEST_P(DigitandoFamilia, SalvamentoNoMeioDoValorDoItemNaoMudaOQueEleLeva)
{
    const std::optional<CustosFixos> cf = custosFixos();
    ASSERT_TRUE(cf);
    digitaItemAtravesDoSalvamento(*cf->itens(), cf->colunaItem, *cf->valores(), cf->periodoItem,
                                  cf->preparoItem);
}

// Every screen of both families: Ctrl+B between two keys typed into a field
// or a cell leaves the typing where it was.
TEST_P(DigitandoFamilia, SalvarNoMeioDaDigitacaoDeixaTudoOndeEstava)
{
    salvaEmCadaTela();
}

// Cenário B with Ctrl+B in the middle of "42", in both families, and with
// the automatic save: the keys after the save go on into B.
TEST_P(SalvandoNaFamilia, SalvarNoCenarioBContinuaNoCenarioB)
{
    salvaNoCenarioB(Salvamento(GetParam().salvamento));
}

// "1,5" typed into Cenário B's "Receitas de vendas": a save with the field
// still being typed stores what leaving the field stores (2 %), and the
// plan opened again shows 2, as the field left with Tab does.
TEST_F(DigitandoSimplificado, CenarioTomadoPeloSalvamentoEhOQueSairDoCampoGuarda)
{
    AddSimp_frmCenarios* c = cenarios();
    ASSERT_NE(c, nullptr);
    const int receitas = itemCenario(*c, QStringLiteral("Receitas de vendas"));
    const int outro = receitas == 0 ? 1 : 0;
    clicaAba(*c, 2);
    // Left with Tab: the field shows 2.
    clicaCampo(c->txtIndice(outro));
    teclas(QStringLiteral("1,5"));
    tecla(Qt::Key_Tab);
    EXPECT_EQ(c->txtIndice(outro)->text(), QStringLiteral("2"));
    // Saved while typed: the field keeps what was typed, the file what
    // leaving it stores.
    clicaCampo(c->txtIndice(receitas));
    teclas(QStringLiteral("1,5"));
    ctrlB();
    EXPECT_EQ(status(), QStringLiteral("Gravação concluída com sucesso."));
    EXPECT_EQ(c->txtIndice(receitas)->text(), QStringLiteral("1,5"));
    EXPECT_DOUBLE_EQ(multiplicador(*c, receitas, 2).toDouble(), 1.02);
    EXPECT_EQ(multiplicador(*c, outro, 2), multiplicador(*c, receitas, 2));
    EXPECT_FALSE(modificado());
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        saiDoTopico();
        salvaFechaReabre();
        c = vaiPara<AddSimp_frmCenarios>(QStringLiteral("CENARIOS"));
        ASSERT_NE(c, nullptr);
        clicaAba(*c, 2);
        EXPECT_EQ(c->txtIndice(receitas)->text(), QStringLiteral("2"));
        EXPECT_EQ(c->txtIndice(outro)->text(), QStringLiteral("2"));
        EXPECT_EQ(c->cmbMaiorMenor(receitas)->currentIndex(), 0);
    }
}

// Two lines from a word processor pasted into a name's editor (F2, Ctrl+V):
// the editor shows them on one line, and that line is what the cell, the
// store and the file hold.
TEST_F(DigitandoJanela, ColarNoEditorGuardaOQueMostra)
{
    abreNaJanela();
    auto* t = vaiPara<AddUni_frmEntCusfix>(QStringLiteral("ENTCUSFIX"));
    ASSERT_NE(t, nullptr);
    GradeED& g = *t->F1Cargos();
    const int linha = AddUni_frmEntCusfix::Preconfigurados + 1;
    const QString mostrado = QStringLiteral("Aluguel do galpão Segunda linha");
    for (const QString& colado : {QStringLiteral("Aluguel do galpão\nSegunda linha"),
                                  QStringLiteral("Aluguel do galpão\r\nSegunda linha\r\n"),
                                  QStringLiteral("Aluguel do galpão\u000BSegunda linha")}) {
        SCOPED_TRACE(colado.toStdString());
        QApplication::clipboard()->setText(colado);
        clicaCelula(g, linha, 1);
        tecla(Qt::Key_Delete);
        tecla(Qt::Key_F2);
        ASSERT_NE(editor(g), nullptr);
        tecla(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(editor(g)->text().trimmed(), mostrado);
        tecla(Qt::Key_Return);
        EXPECT_EQ(g.Texto(linha, 1), mostrado);
        ctrlB();
        EXPECT_EQ(noArquivo(AddUni_frmEntCusfix::LinhaItens + linha - 1, 1), mostrado);
    }
}

// Valores (VARIÁVEIS) typed row by row with the keyboard alone: Tab past the
// row's last year goes on to the next row's first month that takes input,
// and "301 Tab 302 Enter" there puts 301 and 302 side by side and goes
// down under 301; a run of Tabs begun in the middle of a row ends, with
// Enter, under the cell where it began. The year above keeps its value.
TEST_F(DigitandoJanela, TabNoFimDaLinhaEEnterDepoisDeTabs)
{
    auto* t = custosFixosVariaveis();
    ASSERT_NE(t, nullptr);
    GradeED& g = *t->F1Valores();
    const int anos = int(main->Plano()->PeriodoPlanejamento());
    const int ultima = anos > 0 ? F::PrimeiroAno + anos - 1 : F::UltimoMes;
    clicaCelula(g, 1, F::PrimeiroMes + 1);
    for (int c = F::PrimeiroMes + 1; c <= ultima; ++c) {
        if (c == F::ColunaAnoI)
            continue;
        teclas(QString::number(c * 10));
        tecla(Qt::Key_Tab);
    }
    EXPECT_EQ(g.Numero(1, ultima), ultima * 10);
    EXPECT_EQ(g.Grade().activeRow(), 2) << "Tab past the row's end: the next row";
    EXPECT_EQ(g.Grade().activeColumn(), F::PrimeiroMes + 1) << "its first cell that takes input";
    teclas(QStringLiteral("301"));
    tecla(Qt::Key_Tab);
    teclas(QStringLiteral("302"));
    tecla(Qt::Key_Return);
    EXPECT_EQ(g.Numero(2, F::PrimeiroMes + 1), 301);
    EXPECT_EQ(g.Numero(2, F::PrimeiroMes + 2), 302);
    EXPECT_EQ(g.Numero(1, ultima), ultima * 10) << "the year above keeps its value";
    EXPECT_EQ(g.Grade().activeRow(), 3);
    EXPECT_EQ(g.Grade().activeColumn(), F::PrimeiroMes + 1) << "under the cell where the Tabs began";

    clicaCelula(g, 4, F::PrimeiroMes + 4);
    for (const char* v : {"10", "20"}) {
        teclas(QString::fromLatin1(v));
        tecla(Qt::Key_Tab);
    }
    teclas(QStringLiteral("30"));
    tecla(Qt::Key_Return);
    EXPECT_EQ(g.Numero(4, F::PrimeiroMes + 6), 30);
    EXPECT_EQ(g.Grade().activeRow(), 5);
    EXPECT_EQ(g.Grade().activeColumn(), F::PrimeiroMes + 4);
}

// An entry typed over a cell of Valores (VARIÁVEIS) ends on an arrow key,
// which steps to the next cell, as in a spreadsheet: "2950", Right, "3150"
// fills two months, "40", Down, "50" two rows. After F2 the arrows move the
// caret in the entry, which stays open.
TEST_F(DigitandoJanela, SetaEncerraAEntradaDigitadaEMoveOCursorDepoisDeF2)
{
    auto* t = custosFixosVariaveis();
    ASSERT_NE(t, nullptr);
    GradeED& g = *t->F1Valores();
    const int mes = F::PrimeiroMes + 1;
    clicaCelula(g, 1, mes);
    teclas(QStringLiteral("2950"));
    tecla(Qt::Key_Right);
    teclas(QStringLiteral("3150"));
    tecla(Qt::Key_Return);
    EXPECT_EQ(g.Numero(1, mes), 2950);
    EXPECT_EQ(g.Numero(1, mes + 1), 3150);
    clicaCelula(g, 3, mes);
    teclas(QStringLiteral("40"));
    tecla(Qt::Key_Down);
    teclas(QStringLiteral("50"));
    tecla(Qt::Key_Return);
    EXPECT_EQ(g.Numero(3, mes), 40);
    EXPECT_EQ(g.Numero(4, mes), 50);

    clicaCelula(g, 1, mes);
    tecla(Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(g.Grade().isEditing() && editor);
    const QString antes = editor->text();
    ASSERT_FALSE(antes.isEmpty());
    tecla(Qt::Key_Left);
    teclas(QStringLiteral("7"));
    EXPECT_TRUE(g.Grade().isEditing());
    EXPECT_EQ(editor->text(), antes.left(antes.size() - 1) + QStringLiteral("7") + antes.right(1));
    tecla(Qt::Key_Escape);
}

// On Cenários a value typed into a field brings up its Maior/Menor list in
// the middle of the typing; the list stays out of the Tab order, so that
// values typed with Tab between them land in the fields one after another.
TEST_F(DigitandoJanela, TabDeCampoEmCampoNoCenarioComOsValoresDigitados)
{
    abreNaJanela();
    auto* t = vaiPara<AddSimp_frmCenarios>(QStringLiteral("CENARIOS"));
    ASSERT_NE(t, nullptr);
    QLineEdit* primeiro = t->txtIndice(0);
    mostraPagina(primeiro);
    QTest::mouseClick(primeiro, Qt::LeftButton, {}, primeiro->rect().center());
    QApplication::processEvents();
    for (int i = 0; i < 3; ++i) {
        teclas(QString::number(10 * (i + 1)));
        tecla(Qt::Key_Tab);
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(t->txtIndice(i)->text(), QString::number(10 * (i + 1))) << i;
    }
    EXPECT_EQ(QApplication::focusWidget(), t->txtIndice(3));
}

// A topic chosen in the navigator with the mouse takes the keys into its
// screen: what is typed lands in the cell the grid shows as current. The
// arrow keys in the tree browse it, the keys kept there and the topic the
// same; Enter takes the keys into the topic highlighted.
TEST_F(DigitandoJanela, TopicoEscolhidoNoRoteiroRecebeAsTeclas)
{
    abreNaJanela();
    auto* equipe = vaiPara<AddUni_frmEntMOI>(QStringLiteral("ENTMOI"));
    ASSERT_NE(equipe, nullptr);
    QTableView* tabela = equipe->F1Cargos()->Grade().table();
    QWidget* foco = QApplication::focusWidget();
    ASSERT_TRUE(foco && (foco == tabela || tabela->isAncestorOf(foco)))
        << (foco ? foco->metaObject()->className() : "nothing");
    const int linha = equipe->F1Cargos()->Grade().activeRow();
    const int coluna = equipe->F1Cargos()->Grade().activeColumn();
    teclas(QStringLiteral("Padeiro"));
    tecla(Qt::Key_Return);
    EXPECT_EQ(equipe->F1Cargos()->Texto(linha, coluna), QStringLiteral("Padeiro"));

    QTreeWidget* arvore = janela->tNavegador();
    janela->AtivaPainel(Comando::ListaTopicos);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), arvore);
    const long antes = main->ItemAtual()->OrdemSumario();
    tecla(Qt::Key_Down);
    tecla(Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), arvore);
    EXPECT_EQ(main->ItemAtual()->OrdemSumario(), antes);
    const int destacado = arvore->currentItem()->data(0, frmNavegador::PapelPosicao).toInt();
    ASSERT_NE(destacado, antes);
    tecla(Qt::Key_Return);
    EXPECT_EQ(main->ItemAtual()->OrdemSumario(), destacado);
    foco = QApplication::focusWidget();
    EXPECT_TRUE(foco && !janela->FormNavegador()->isAncestorOf(foco) &&
                janela->centralWidget()->isAncestorOf(foco))
        << (foco ? foco->metaObject()->className() : "nothing");
}

// A long text left for another topic and come back to shows what it
// showed, its caret where it was: the user typed near its start, then
// scrolled down to read further on (the caret out of view), and left.
TEST_F(DigitandoJanela, TextoLongoVoltaComoFoiDeixado)
{
    abreNaJanela();
    const long topico = posicao(ClasseTopico::Texto);
    clicaNo(topico);
    QTextEdit* texto = janela->tTexto();
    ASSERT_NE(texto, nullptr);
    QTest::mouseClick(texto->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
    QStringList linhas;
    for (int k = 1; k <= 400; ++k)
        linhas << QStringLiteral("Linha %1 do texto longo da padaria, com o que ela vende e a quem.").arg(k);
    QTextCursor c = texto->textCursor();
    c.movePosition(QTextCursor::End);
    c.insertText(linhas.join(QLatin1Char('\n')));
    c.setPosition(texto->document()->findBlockByNumber(5).position());
    texto->setTextCursor(c);
    QScrollBar* barra = texto->verticalScrollBar();
    barra->setValue(barra->maximum() * 2 / 3);
    QApplication::processEvents();
    const int rolagem = barra->value();
    const int cursor = texto->textCursor().position();
    ASSERT_GT(rolagem, 0);
    ASSERT_LT(texto->cursorRect().bottom(), 0) << "the caret out of view";

    clicaNo(posicao(ClasseTopico::EntradaDados));
    clicaNo(topico);
    QApplication::processEvents();
    EXPECT_EQ(texto->textCursor().position(), cursor);
    EXPECT_EQ(barra->value(), rolagem);
}

// Pastes and Delete over grey cells on Valores (VARIÁVEIS): a row of twelve
// months copied from a spreadsheet and pasted from "Mês 1" (grey: it
// follows the items grid) fills months 2 to 12 and says that one value was
// left out; one value pasted into four months fills the four; a block
// wider than the grid says what fell past its edge; Delete over a row with
// its grey total clears the white cells, each then following the period
// before it again, and says the grey ones stayed. Each lands in the file
// when saved.
TEST_F(DigitandoJanela, ColarEApagarSobreCelulasCinza)
{
    auto* t = custosFixosVariaveis();
    ASSERT_NE(t, nullptr);
    GradeED& g = *t->F1Valores();
    QTableView* tabela = g.Grade().table();
    const int item = AddUni_frmEntCusfix::LinhaItens;

    QStringList meses;
    for (int m = 1; m <= 12; ++m)
        meses << QString::number(m * 100);
    QApplication::clipboard()->setText(meses.join(QLatin1Char('\t')) + QStringLiteral("\r\n"));
    const double mes1 = g.Numero(3, F::PrimeiroMes);
    clicaCelula(g, 3, F::PrimeiroMes);
    tecla(Qt::Key_V, Qt::ControlModifier);
    for (int m = 2; m <= 12; ++m)
        EXPECT_EQ(g.Numero(3, F::PrimeiroMes + m - 1), m * 100) << "Mês " << m;
    EXPECT_EQ(g.Numero(3, F::PrimeiroMes), mes1) << "the grey month 1 follows the items grid";
    EXPECT_EQ(g.UltimaDica(),
              QStringLiteral("Ficaram de fora 1 dos 12 valores colados: 1 em células cinza, que o programa "
                             "preenche."));

    QApplication::clipboard()->setText(QStringLiteral("77"));
    clicaCelula(g, 4, F::PrimeiroMes + 2);
    for (int k = 0; k < 3; ++k)
        QTest::keyClick(tabela, Qt::Key_Right, Qt::ShiftModifier);
    tecla(Qt::Key_V, Qt::ControlModifier);
    for (int c = F::PrimeiroMes + 2; c <= F::PrimeiroMes + 5; ++c)
        EXPECT_EQ(g.Numero(4, c), 77) << c;
    EXPECT_NE(g.Numero(4, F::PrimeiroMes + 1), 77) << "nothing before the selection";

    QStringList largo;
    for (int k = 1; k <= 20; ++k)
        largo << QString::number(k);
    QApplication::clipboard()->setText(largo.join(QLatin1Char('\t')));
    clicaCelula(g, 5, F::PrimeiroMes + 1);
    tecla(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(g.Numero(5, F::UltimoMes), 11);
    EXPECT_TRUE(g.UltimaDica().startsWith(QStringLiteral("Ficaram de fora ")))
        << g.UltimaDica().toStdString();
    EXPECT_TRUE(g.UltimaDica().contains(QStringLiteral("além das bordas da grade")))
        << g.UltimaDica().toStdString();
    EXPECT_TRUE(g.UltimaDica().contains(QStringLiteral("1 em células cinza")))
        << g.UltimaDica().toStdString();

    clicaCelula(g, 3, F::UltimoMes);
    for (int k = 0; k < 2; ++k)
        QTest::keyClick(tabela, Qt::Key_Right, Qt::ShiftModifier);
    tecla(Qt::Key_Delete);
    EXPECT_EQ(g.Numero(3, F::UltimoMes), 1100) << "Mês 12 follows Mês 11 again";
    EXPECT_EQ(g.Numero(3, F::PrimeiroAno), g.Numero(3, F::ColunaAnoI)) << "Ano II follows Total Ano I";
    EXPECT_EQ(g.UltimaDica(),
              QStringLiteral("As células cinza são preenchidas pelo programa e ficaram como estavam."));

    ctrlB();
    EXPECT_EQ(noArquivo(item + 2, F::PrimeiroMes + 1), QStringLiteral("200"));
    EXPECT_EQ(noArquivo(item + 2, F::UltimoMes), QStringLiteral("=L%1").arg(item + 2));
    EXPECT_EQ(noArquivo(item + 3, F::PrimeiroMes + 5), QStringLiteral("77"));
    EXPECT_EQ(noArquivo(item + 4, F::UltimoMes), QStringLiteral("11"));
}

INSTANTIATE_TEST_SUITE_P(Familias, DigitandoFamilia, ::testing::Values("UNIVERSAL", "SIMPLIFICADO"),
                         [](const auto& info) { return std::string(info.param); });
INSTANTIATE_TEST_SUITE_P(Familias, SalvandoNaFamilia,
                         ::testing::Values(SalvamentoNaFamilia{"UNIVERSAL", 1},
                                           SalvamentoNaFamilia{"SIMPLIFICADO", 1},
                                           SalvamentoNaFamilia{"SIMPLIFICADO", 2}),
                         [](const auto& info) {
                             return std::string(info.param.modelo) +
                                    (info.param.salvamento == 1 ? "_CtrlB" : "_Automatica");
                         });
