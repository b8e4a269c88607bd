// The text editor pane: formatting commands, the toolbar that follows the
// selection, tables, the context menu, focus, ruler and layout.
#include "PromptRoteirizado.h"
#include "panes/frmEdicaoTexto.h"
#include "platform/richtext/Units.h"
#include "platform/richtextedit/RichTextControl.h"
#include "platform/richtextedit/TextRuler.h"
#include "platform/spell/SpellCheckRun.h"
#include "platform/spell/SpellChecker.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QFocusEvent>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace {

using bv::richtext::RichTextControl;

// The main window's side, with real widgets.
class ComandosFalsos final : public IComandosEditorTexto {
public:
    // Fills the combos and actions with fixed values so the tests can read back what the pane set
    // on them.
    ComandosFalsos()
    {
        fontes.addItems(
            {QStringLiteral("Arial"), QStringLiteral("Courier New"), QStringLiteral("Times New Roman")});
        tamanhos.setEditable(true);
        tamanhos.addItems({QStringLiteral("8"), QStringLiteral("10"), QStringLiteral("12")});
        // Seven checkable actions, ids 10000 to 10006, each carrying its id as data; the tests
        // read 10000 as the bold mark and 10003 to 10006 as the alignment marks.
        for (int id = 10000; id <= 10006; ++id) {
            auto a = std::make_unique<QAction>();
            a->setCheckable(true);
            a->setData(id);
            acoes[id] = std::move(a);
        }
        // The menu keeps this exact order of ids, which the context-menu test compares against.
        for (int id : {601, 602, 112, 405, 7, 301, 401, 402, 210, 211, 212})
            menu.addAction(QString::number(id))->setData(id);
    }
    // The interface getters are const while the tests change these members, hence the const_cast.
    QComboBox* ComboFontes() const override { return const_cast<QComboBox*>(&fontes); }
    QComboBox* ComboTamanhos() const override
    {
        // mutable lets this const getter count its calls; the focus test reads the count.
        ++consultasTamanho;
        // Returning null lets a test drive the pane's path for a missing size combo.
        return semTamanhos ? nullptr : const_cast<QComboBox*>(&tamanhos);
    }
    QAction* Acao(int id) const override
    {
        // An id outside 10000 to 10006 gives null.
        auto it = acoes.find(id);
        return it == acoes.end() ? nullptr : it->second.get();
    }
    QMenu* MenuContexto() const override { return const_cast<QMenu*>(&menu); }
    int CorEscolhida() const override { return cor; }
    QColor CorPaleta(int i) const override
    {
        static const QRgb paleta[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                        0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                        0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
        // Indices outside 0 to 15 give an invalid QColor; the colour tests expect index 15 to come
        // out as white.
        return i >= 0 && i < 16 ? QColor(paleta[i]) : QColor();
    }
    void DefineFlagManual(bool v) override { flagManual = v; }

    QComboBox fontes;
    QComboBox tamanhos;
    std::map<int, std::unique_ptr<QAction>> acoes;
    QMenu menu;
    // -1 means no colour has been picked, which makes FormataFonteCor do nothing.
    int cor = -1;
    bool flagManual = false;
    mutable int consultasTamanho = 0;
    bool semTamanhos = false;
};

// Members are built in declaration order, so prompt and comandos exist before the pane that
// receives &comandos, and outlive it.
struct Editor : ::testing::Test {
    PromptInstalado prompt;
    ComandosFalsos comandos;
    frmEdicaoTexto pane{&comandos};

    QTextEdit* texto() { return pane.tTexto(); }
    void seleciona(int de, int ate)
    {
        // The anchor goes to de and the position to ate, so ate below de gives a backward
        // selection.
        QTextCursor c(texto()->document());
        c.setPosition(de);
        c.setPosition(ate, QTextCursor::KeepAnchor);
        texto()->setTextCursor(c);
        QCoreApplication::processEvents(); // the toolbar follows once the events have run
    }
    // "Negrito normal": the first word bold in Arial 14, the rest normal in
    // Times New Roman 10.
    void textoMisto()
    {
        QTextCursor c(texto()->document());
        QTextCharFormat f;
        f.setFontFamilies({QStringLiteral("Arial")});
        f.setFontPointSize(14);
        f.setFontWeight(QFont::Bold);
        c.insertText(QStringLiteral("Negrito"), f);
        f.setFontFamilies({QStringLiteral("Times New Roman")});
        f.setFontPointSize(10);
        f.setFontWeight(QFont::Normal);
        c.insertText(QStringLiteral(" normal"), f);
    }
    // Reads the block's left margin in layout units and converts it to twips, so 500-twip steps
    // compare exactly.
    int recuoDoBloco(int n)
    {
        return bv::richtext::layoutToTwips(
            texto()->document()->findBlockByNumber(n).blockFormat().leftMargin());
    }
};

TEST_F(Editor, CargaPaginaEBarrasDeRolagem)
{
    EXPECT_TRUE(pane.ManterCarregado());
    // Building the pane already set the flag through DefineFlagManual.
    EXPECT_TRUE(comandos.flagManual);
    RichTextControl& c = pane.Controle();
    // The page is 12000 by 15000 twips with 1440-twip margins on each side.
    EXPECT_EQ(c.pageWidth(), 12000);
    EXPECT_EQ(c.pageHeight(), 15000);
    EXPECT_EQ(c.pageMarginL(), 1440);
    EXPECT_EQ(c.pageMarginR(), 1440);
    EXPECT_EQ(c.pageMarginT(), 1440);
    EXPECT_EQ(c.pageMarginB(), 1440);
    EXPECT_EQ(texto()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(texto()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // The object name lets other code find the editor with findChild.
    EXPECT_EQ(pane.findChild<QTextEdit*>(QStringLiteral("tTexto")), texto());
}

TEST_F(Editor, RecuosDiferentesDaoAvisoENadaMuda)
{
    using Comando = void (frmEdicaoTexto::*)();
    for (Comando comando : {&frmEdicaoTexto::AumentarRecuo, &frmEdicaoTexto::DiminuirRecuo}) {
        texto()->clear();
        texto()->setPlainText(QStringLiteral("primeiro\nsegundo"));
        // A collapsed cursor in the first block, so setLeftIndent gives only "primeiro" an indent
        // of 1000.
        seleciona(0, 0);
        pane.Controle().setLeftIndent(1000);
        // Clears boxes from the previous command's pass of the loop.
        prompt->caixas.clear();
        // "primeiro\n" takes positions 0 to 8, so 12 falls in "segundo" and the selection spans
        // both indents.
        seleciona(0, 12);
        (pane.*comando)();
        ASSERT_EQ(prompt->caixas.size(), 1);
        EXPECT_EQ(prompt->caixas[0].texto, QStringLiteral("Há paragrafos com recuos diferentes..."));
        EXPECT_EQ(prompt->caixas[0].icone, Icone::Nenhum);
        EXPECT_EQ(prompt->caixas[0].botoes, Botoes::Ok);
        // The warning leaves both paragraphs as they were.
        EXPECT_EQ(recuoDoBloco(0), 1000);
        EXPECT_EQ(recuoDoBloco(1), 0);
    }
}

TEST_F(Editor, RecuoAnda500TwipsNosParagrafosSelecionados)
{
    texto()->setPlainText(QStringLiteral("um\ndois\ntres"));
    // "um\n" takes 0 to 2, so position 5 lies in "dois": blocks 0 and 1 are selected and "tres" is
    // not.
    seleciona(0, 5);
    pane.AumentarRecuo();
    pane.AumentarRecuo();
    EXPECT_EQ(recuoDoBloco(0), 1000);
    EXPECT_EQ(recuoDoBloco(1), 1000);
    EXPECT_EQ(recuoDoBloco(2), 0);
    pane.DiminuirRecuo();
    // From 1000, one step back gives 500; two more give 0 and then stay at 0.
    EXPECT_EQ(recuoDoBloco(0), 500);
    pane.DiminuirRecuo();
    pane.DiminuirRecuo(); // never before the margin
    EXPECT_EQ(recuoDoBloco(0), 0);
    EXPECT_TRUE(prompt->caixas.isEmpty());
}

TEST_F(Editor, EstiloMistoDesligaEDepoisLiga)
{
    struct Caso {
        const char* estilo;
        QTextCharFormat formato;
        // Pointer to the control's const getter for this style, called on rt below.
        bv::richtext::Tristate (RichTextControl::*le)() const;
    };
    QTextCharFormat negrito, italico, sublinhado;
    negrito.setFontWeight(QFont::Bold);
    italico.setFontItalic(true);
    sublinhado.setFontUnderline(true);
    const Caso casos[] = {{"Negrito", negrito, &RichTextControl::bold},
                          {"Italico", italico, &RichTextControl::italic},
                          {"Sublinhado", sublinhado, &RichTextControl::underline}};
    for (const Caso& caso : casos) {
        texto()->clear();
        QTextCursor c(texto()->document());
        c.insertText(QStringLiteral("parte"), caso.formato);
        c.insertText(QStringLiteral(" resto"), QTextCharFormat());
        // "parte resto" is 11 characters, so the selection covers the styled word and the plain
        // one.
        seleciona(0, 11);
        RichTextControl& rt = pane.Controle();
        ASSERT_EQ((rt.*caso.le)(), bv::richtext::Mixed) << caso.estilo;
        // From Mixed the first call turns the style off everywhere and the second turns it on.
        pane.SetaEstiloFonte(QString::fromLatin1(caso.estilo));
        EXPECT_EQ((rt.*caso.le)(), bv::richtext::Off) << caso.estilo;
        pane.SetaEstiloFonte(QString::fromLatin1(caso.estilo));
        EXPECT_EQ((rt.*caso.le)(), bv::richtext::On) << caso.estilo;
    }
    // Any other name changes nothing.
    const QString antes = texto()->toHtml();
    pane.SetaEstiloFonte(QStringLiteral("Tachado"));
    EXPECT_EQ(texto()->toHtml(), antes);
}

TEST_F(Editor, BarraMostraMisturasEUniformes)
{
    textoMisto();
    // "Negrito normal" is 14 characters, so this covers both runs.
    seleciona(0, 14); // both fonts, both sizes, part bold
    EXPECT_EQ(comandos.fontes.currentIndex(), -1);
    // A mixed size shows as a single space in the editable combo.
    EXPECT_EQ(comandos.tamanhos.currentText(), QStringLiteral(" "));
    EXPECT_FALSE(comandos.acoes[10000]->isChecked());

    seleciona(1, 5); // inside "Negrito"
    EXPECT_EQ(comandos.fontes.currentText(), QStringLiteral("Arial"));
    EXPECT_EQ(comandos.tamanhos.currentText(), QStringLiteral("14"));
    EXPECT_TRUE(comandos.acoes[10000]->isChecked());
    EXPECT_TRUE(comandos.acoes[10003]->isChecked());

    pane.AlinharCentro();
    EXPECT_TRUE(comandos.acoes[10004]->isChecked());
    EXPECT_FALSE(comandos.acoes[10003]->isChecked());
    pane.AlinharJustificar();
    EXPECT_TRUE(comandos.acoes[10006]->isChecked());
    pane.AlinharDireita();
    EXPECT_TRUE(comandos.acoes[10005]->isChecked());
    EXPECT_FALSE(comandos.acoes[10006]->isChecked());
    EXPECT_EQ(pane.Controle().alignment(), 1);

    // A font that is not in the list leaves the combo as it was.
    QTextCursor c(texto()->document());
    c.movePosition(QTextCursor::End);
    QTextCharFormat f;
    f.setFontFamilies({QStringLiteral("Fonte Inexistente")});
    // Appended at the end, so "Negrito normal outra" has " outra" at 14 to 19 and 16 to 18 lies
    // inside "outra".
    c.insertText(QStringLiteral(" outra"), f);
    seleciona(16, 18);
    EXPECT_EQ(comandos.fontes.currentText(), QStringLiteral("Arial"));
}

TEST_F(Editor, SemComboDeTamanhoRelataEMantemAsMarcas)
{
    textoMisto();
    seleciona(1, 3);
    ASSERT_TRUE(comandos.acoes[10000]->isChecked());
    comandos.semTamanhos = true;
    prompt->erros.clear();
    seleciona(9, 11); // not bold
    // The missing size combo is reported through prompt->erros with a tag naming the routine.
    ASSERT_FALSE(prompt->erros.isEmpty());
    EXPECT_TRUE(prompt->erros[0].numeroAviso.contains(QStringLiteral("EdicaoTexto.SetaBotoes")))
        << prompt->erros[0].numeroAviso.toStdString();
    // Bold should now be unchecked, but the update stopped at the missing combo, so the old mark
    // remains.
    EXPECT_TRUE(comandos.acoes[10000]->isChecked()); // the marks keep their old values
    EXPECT_EQ(comandos.fontes.currentText(), QStringLiteral("Times New Roman")); // the font combo went first
}

TEST_F(Editor, FonteETamanhoSoComValoresValidos)
{
    textoMisto();
    struct Caso {
        const char* tamanho;
        double esperado;
    };
    const Caso casos[] = {{"abc", 14}, {"", 14},      {" ", 14},      {"0", 14},
                          {"-3", 14},  {"99999", 14}, {"12,5", 12.5}, {"9", 9}};
    for (const Caso& caso : casos) {
        seleciona(0, 7);
        // Reset to 14 before each case, so every case starts from the same size.
        pane.Controle().setFontSize(14);
        comandos.tamanhos.setEditText(QString::fromLatin1(caso.tamanho));
        pane.FormataFonteTamanho();
        EXPECT_DOUBLE_EQ(pane.Controle().fontSize(), caso.esperado) << caso.tamanho;
    }
    for (const char* vazio : {"", "   "}) {
        seleciona(0, 7);
        // The combo must be editable for setEditText to set an empty or blank name.
        comandos.fontes.setEditable(true);
        comandos.fontes.setEditText(QString::fromLatin1(vazio));
        pane.FormataFonte();
        EXPECT_EQ(pane.Controle().fontName(), QStringLiteral("Arial"));
    }
    // With a real entry picked, index 1 is "Courier New".
    comandos.fontes.setCurrentIndex(1);
    pane.FormataFonte();
    EXPECT_EQ(pane.Controle().fontName(), QStringLiteral("Courier New"));
}

TEST_F(Editor, CorIgualAoFundoAvisaENaoMuda)
{
    texto()->setPlainText(QStringLiteral("colorido"));
    QPalette branco = texto()->palette();
    branco.setColor(QPalette::Base, Qt::white);
    texto()->setPalette(branco);
    seleciona(0, 8);
    const QColor antes = texto()->textCursor().charFormat().foreground().color();
    // Index 15, the same colour as the white base set above.
    comandos.cor = 15;
    pane.FormataFonteCor();
    ASSERT_EQ(prompt->caixas.size(), 1);
    EXPECT_EQ(prompt->caixas[0].texto,
              QStringLiteral("A cor selecionada para o texto é igual à cor de fundo. Selecione outra cor."));
    EXPECT_EQ(prompt->caixas[0].titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(prompt->caixas[0].icone, Icone::Atencao);
    EXPECT_EQ(texto()->textCursor().charFormat().foreground().color(), antes);
    // setPlainText cleared the undo history, so no undo step proves the refused colour touched
    // nothing.
    EXPECT_FALSE(texto()->document()->isUndoAvailable());
}

TEST_F(Editor, CorSobreOutroFundoAplicaNumPassoDeDesfazer)
{
    texto()->setPlainText(QStringLiteral("colorido"));
    // Empties the history, so the undo below can only undo the colour change.
    texto()->document()->clearUndoRedoStacks();
    QPalette cinza = texto()->palette();
    cinza.setColor(QPalette::Base, QColor(0xC0, 0xC0, 0xC0));
    texto()->setPalette(cinza);
    seleciona(0, 8);
    pane.Setacorfonte(15);
    EXPECT_TRUE(prompt->caixas.isEmpty());
    EXPECT_EQ(pane.Controle().textColor(), QColor(Qt::white));
    // A single undo brings back the old colour, so the colour went in as one undo step.
    texto()->document()->undo();
    EXPECT_NE(pane.Controle().textColor(), QColor(Qt::white));
    // No colour clicked: nothing happens.
    comandos.cor = -1;
    const QString antes = texto()->toHtml();
    pane.FormataFonteCor();
    EXPECT_EQ(texto()->toHtml(), antes);
}

TEST_F(Editor, TabelaDeTresColunasTem3020Twips)
{
    struct Caso {
        int colunas;
        int largura;
    };
    // Each width is 9060 split evenly: 9060/1 = 9060, 9060/3 = 3020, 9060/4 = 2265.
    for (const Caso caso : {Caso{3, 3020}, Caso{1, 9060}, Caso{4, 2265}}) {
        texto()->setPlainText(QStringLiteral("antes depois"));
        seleciona(0, 5); // the selection is kept, the table goes in at its start
        const long id = pane.CriaTabela(2, caso.colunas);
        ASSERT_GT(id, 0);
        // The returned id is a long, while the control takes table ids as int.
        EXPECT_EQ(pane.Controle().tableColumns(int(id)), caso.colunas);
        for (int c = 1; c <= caso.colunas; ++c)
            for (int r = 1; r <= 2; ++r)
                EXPECT_EQ(pane.Controle().tableCellAttribute(int(id), r, c, bv::richtext::CellWidth),
                          caso.largura)
                    << caso.colunas << " " << r << " " << c;
        EXPECT_TRUE(texto()->toPlainText().contains(QStringLiteral("antes depois")));
        // TabelaAtual follows the table the cursor is in, here the one just created.
        EXPECT_EQ(TabelaAtual, id);
    }
}

TEST_F(Editor, TabelaAtualSegueOCursor)
{
    texto()->setPlainText(QStringLiteral("fora"));
    QTextCursor fim(texto()->document());
    fim.movePosition(QTextCursor::End);
    texto()->setTextCursor(fim);
    const long id = pane.CriaTabela(2, 2);
    ASSERT_GT(id, 0);
    EXPECT_EQ(TabelaAtual, id);
    seleciona(1, 1);
    // Position 1 lies in "fora", outside the table, which gives 0.
    EXPECT_EQ(TabelaAtual, 0);
    const int celula = pane.Controle().tableCellStart(int(id), 2, 2);
    ASSERT_GE(celula, 0);
    seleciona(celula, celula);
    EXPECT_EQ(TabelaAtual, id);
}

TEST_F(Editor, TabAndaPelasCelulasDaTabela)
{
    // Created in an empty document, with the cursor left in cell (1, 1).
    const long id = pane.CriaTabela(2, 2);
    ASSERT_GT(id, 0);
    auto celula = [this] {
        RichTextControl& rt = pane.Controle();
        return std::make_pair(rt.tableRowAtInputPos(), rt.tableColAtInputPos());
    };
    QTest::keyClicks(texto(), QStringLiteral("a"));
    QTest::keyClick(texto(), Qt::Key_Tab);
    EXPECT_EQ(celula(), std::make_pair(1, 2));
    QTest::keyClick(texto(), Qt::Key_Tab);
    // Tab past the end of row 1 goes to the first cell of row 2.
    EXPECT_EQ(celula(), std::make_pair(2, 1));
    QTest::keyClick(texto(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(celula(), std::make_pair(1, 2));
    QTest::keyClick(texto(), Qt::Key_Tab);
    QTest::keyClick(texto(), Qt::Key_Tab);
    QTest::keyClick(texto(), Qt::Key_Tab); // past the last cell: stays
    EXPECT_EQ(celula(), std::make_pair(2, 2));
    // Tab and Backtab only moved between cells and inserted no tab character.
    EXPECT_FALSE(texto()->toPlainText().contains(QLatin1Char('\t')));
    // Outside tables Tab types a tab.
    QTextCursor fora(texto()->document());
    // Position 0 lies before the table, where Tab types an ordinary tab.
    texto()->setTextCursor(fora);
    QTest::keyClick(texto(), Qt::Key_Tab);
    EXPECT_TRUE(texto()->toPlainText().contains(QLatin1Char('\t')));
}

TEST_F(Editor, BotaoDireitoAbreOMenuDoTopico)
{
    pane.resize(500, 300);
    pane.show();
    texto()->setPlainText(QStringLiteral("texto"));
    const QPoint ponto(20, 10);
    // The event's local position is in viewport coordinates and its global one is mapped from the
    // same point.
    QContextMenuEvent evento(QContextMenuEvent::Mouse, ponto, texto()->viewport()->mapToGlobal(ponto));
    QApplication::sendEvent(texto()->viewport(), &evento);
    EXPECT_TRUE(comandos.menu.isVisible());
    QList<int> ids;
    for (QAction* a : comandos.menu.actions())
        ids << a->data().toInt();
    // The pane shows the main window's menu as given, with its actions in their order.
    EXPECT_EQ(ids, (QList<int>{601, 602, 112, 405, 7, 301, 401, 402, 210, 211, 212}));
    comandos.menu.close();
    // No QTextEdit menu of its own popped up.
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(Editor, FocoAtualizaABarraDuasVezesEDeixaATagVazia)
{
    textoMisto();
    seleciona(1, 3);
    // A stale size text, which the focus update must replace with 14.
    comandos.tamanhos.setEditText(QStringLiteral("x"));
    comandos.consultasTamanho = 0;
    QFocusEvent foco(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(texto(), &foco);
    EXPECT_EQ(comandos.tamanhos.currentText(), QStringLiteral("14"));
    // One query of the size combo happens at once, inside the focus event.
    EXPECT_EQ(comandos.consultasTamanho, 1);
    QCoreApplication::processEvents();
    // A second update runs once the queued events are processed.
    EXPECT_EQ(comandos.consultasTamanho, 2);
    EXPECT_TRUE(pane.TagTeste().isEmpty());
}

TEST_F(Editor, LayoutEReguaAlinhadaComAPagina)
{
    pane.resize(420, 300);
    pane.show();
    QCoreApplication::processEvents();
    auto* regua = pane.rReguaTexto();
    const int h = regua->geometry().height();
    EXPECT_GT(h, 0);
    // The ruler sits at the top across the pane's full width, and the editor takes the rest below
    // it.
    EXPECT_EQ(regua->geometry(), QRect(0, 0, 420, h));
    EXPECT_EQ(texto()->geometry(), QRect(0, h, 420, 300 - h));

    texto()->setPlainText(QStringLiteral("linha"));
    seleciona(0, 0);
    // The text begins under the ruler's left margin.
    const int cursorX = texto()->viewport()->mapTo(&pane, texto()->cursorRect().topLeft()).x();
    EXPECT_NEAR(regua->marginLeftX(), cursorX, 2);
    const double px = bv::richtext::twipsToLayout(1440);
    // The left margin sits 1440 twips, in layout units, to the right of the page edge.
    EXPECT_NEAR(regua->marginLeftX() - regua->pageLeftX(), px, 1);
    EXPECT_NEAR(regua->marginRightX() - regua->pageLeftX(), bv::richtext::twipsToLayout(12000 - 1440), 1);
    // With no indent the indent mark sits on the left margin.
    EXPECT_EQ(regua->indentX(), regua->marginLeftX());
    pane.AumentarRecuo();
    EXPECT_NEAR(regua->indentX() - regua->marginLeftX(), bv::richtext::twipsToLayout(500), 1);

    // The page is wider than the pane: scrolling moves the ruler with it.
    QScrollBar* barra = texto()->horizontalScrollBar();
    // The page is wider than the 420-pixel pane, so a horizontal bar is needed for this check.
    ASSERT_GT(barra->maximum(), 0);
    const int antes = regua->pageLeftX();
    barra->setValue(50);
    // Scrolling 50 pixels right moves the page edge on the ruler 50 pixels left.
    EXPECT_EQ(regua->pageLeftX(), antes - 50);
}

class DialogoFalso final : public IDialogoCorretor {
public:
    void Executar(bv::spell::SpellCheckRun& run) override
    {
        // Records each word offered, so the test can count how many stops there were.
        palavras << run.misspelledWord();
        if (cancelar) {
            cancelado = true;
            // Moving the position to the end of the text leaves the run nothing more to check,
            // which ends it after this word.
            run.setPosition(int(run.text().size()));
        } else {
            // Otherwise the word is skipped once and the run goes on.
            run.ignoreOnce();
        }
    }
    bool Cancelado() const override { return cancelado; }
    QStringList palavras;
    bool cancelar = false;
    bool cancelado = false;
};

TEST_F(Editor, VerificacaoOrtograficaAvisaNoFimSalvoCancelada)
{
    // Needs the system pt_BR dictionary and is skipped without it.
    if (!QFile::exists(bv::spell::SpellChecker::defaultMainDictionary() + QStringLiteral(".dic")))
        GTEST_SKIP() << "sem dicionário pt_BR";
    texto()->setPlainText(QStringLiteral("A casa é bonita."));
    DialogoFalso semErros;
    // A text with no unknown word never calls Executar, and only the closing message appears.
    ASSERT_TRUE(pane.CorretorOrtografico(semErros));
    EXPECT_TRUE(semErros.palavras.isEmpty());
    ASSERT_EQ(prompt->caixas.size(), 1);
    EXPECT_EQ(prompt->caixas[0].texto, QStringLiteral("O conteúdo do tópico atual foi verificado."));
    EXPECT_EQ(prompt->caixas[0].titulo, QStringLiteral("Correção Ortográfica"));

    prompt->caixas.clear();
    texto()->setPlainText(QStringLiteral("A cassa xqzwyk é bonita."));
    DialogoFalso cancela;
    cancela.cancelar = true;
    ASSERT_TRUE(pane.CorretorOrtografico(cancela));
    // Cancelling at the first word means the dialog saw exactly one word.
    EXPECT_EQ(cancela.palavras.size(), 1);
    // The closing message is not shown when the run was cancelled.
    EXPECT_TRUE(prompt->caixas.isEmpty());
}

} // namespace
