// The table dialogs: the sizes "Inserir tabela" accepts and refuses, and the
// choices of "Formatar Tabela" reaching only the cell at the input position.
#include "PromptRoteirizado.h"
#include "panes/frmEdicaoTexto.h"
#include "panes/frmFormatTable.h"
#include "panes/frmInserirTabela.h"
#include "platform/richtextedit/RichTextControl.h"

#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <array>
#include <gtest/gtest.h>
#include <optional>

namespace {

using namespace bv::richtext;

// A desktop in American English, where Qt's default locale reads "1,5" as
// no number: the dialog reads the Brazilian way all the same.
struct DesktopEmIngles {
    QLocale anterior;
    DesktopEmIngles() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    ~DesktopEmIngles() { QLocale::setDefault(anterior); }
};

QString incorreto(const QString& campo)
{
    return QStringLiteral("O %1 está incorreto. Verifique por favor.\" ").arg(campo);
}

QString foraDaFaixa(const QString& campo)
{
    return QStringLiteral("O %1 deve estar entre ZERO e 50. Verifique por favor.").arg(campo);
}

TEST(InserirTabela, TamanhosAceitosERecusados)
{
    DesktopEmIngles local;
    struct Caso {
        const char* linhas;
        const char* colunas;
        QString mensagem; // empty: accepted
        int linhasAceitas;
        int colunasAceitas;
    };
    const QString l = QStringLiteral("Número de Linhas");
    const QString c = QStringLiteral("Número de Colunas");
    const Caso casos[] = {
        {"2", "3", {}, 2, 3},
        {"50", "1", {}, 50, 1},
        {"1,5", "2,5", {}, 2, 2}, // halves go to the even neighbour
        {"3,5", " 4 ", {}, 4, 4},
        {"0", "3", foraDaFaixa(l), 0, 0},
        {"51", "3", foraDaFaixa(l), 0, 0},
        {"50,4", "3", foraDaFaixa(l), 0, 0},
        {"0,5", "3", foraDaFaixa(l), 0, 0},
        {"1.5", "3", incorreto(l), 0, 0}, // a point marks no decimals here
        {"abc", "3", incorreto(l), 0, 0},
        {"", "3", incorreto(l), 0, 0},
        {"2", "", incorreto(c), 0, 0},
        {"2", "x1", incorreto(c), 0, 0},
        {"2", "-1", foraDaFaixa(c), 0, 0},
        {"abc", "0", incorreto(l), 0, 0}, // the first failure only
    };
    for (const Caso& caso : casos) {
        PromptInstalado prompt;
        frmInserirTabela d;
        d.show();
        d.txtNumero(0)->setText(QString::fromUtf8(caso.linhas));
        d.txtNumero(1)->setText(QString::fromUtf8(caso.colunas));
        d.bOk()->click();
        const std::string nome = std::string(caso.linhas) + " x " + caso.colunas;
        if (caso.mensagem.isEmpty()) {
            EXPECT_TRUE(prompt->caixas.isEmpty()) << nome;
            EXPECT_TRUE(d.M_SelOK) << nome;
            EXPECT_FALSE(d.isVisible()) << nome;
            EXPECT_EQ(d.M_Linhas, caso.linhasAceitas) << nome;
            EXPECT_EQ(d.M_Colunas, caso.colunasAceitas) << nome;
        } else {
            ASSERT_EQ(prompt->caixas.size(), 1) << nome;
            EXPECT_EQ(prompt->caixas[0].texto, caso.mensagem) << nome;
            EXPECT_EQ(prompt->caixas[0].titulo, QStringLiteral("Inserir tabela"));
            EXPECT_EQ(prompt->caixas[0].icone, Icone::Atencao);
            EXPECT_FALSE(d.M_SelOK) << nome;
            EXPECT_TRUE(d.isVisible()) << nome; // the dialog stays open
        }
    }
}

TEST(InserirTabela, MensagemDeCampoIncorretoTem44CaracteresAntesDoNome)
{
    // The text before the field name is put in has 44 characters and ends
    // with a double quote and a blank.
    EXPECT_EQ(incorreto(QStringLiteral("%1%")).size(), 44);
}

TEST(InserirTabela, CancelarEFecharNaoInseremEOsCamposFicam)
{
    PromptInstalado prompt;
    DesktopEmIngles local;
    frmInserirTabela d;
    d.show();
    d.txtNumero(0)->setText(QStringLiteral("4"));
    d.txtNumero(1)->setText(QStringLiteral("5"));
    d.bOk()->click();
    ASSERT_TRUE(d.M_SelOK);
    // Shown again and closed with the close box: a cancel, not the old OK.
    d.show();
    d.close();
    EXPECT_FALSE(d.M_SelOK);
    d.show();
    EXPECT_EQ(d.txtNumero(0)->text(), QStringLiteral("4"));
    EXPECT_EQ(d.txtNumero(1)->text(), QStringLiteral("5"));
    d.bcancela()->click();
    EXPECT_FALSE(d.M_SelOK);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Inserir tabela"));
    EXPECT_EQ(d.bOk()->text(), QStringLiteral("&OK"));
    EXPECT_EQ(d.bcancela()->text(), QStringLiteral("&Cancelar"));
}

TEST(InserirTabela, ArredondamentoParaOPar)
{
    struct Caso {
        double valor;
        int esperado;
    };
    for (const Caso caso :
         {Caso{1.5, 2}, Caso{2.5, 2}, Caso{3.5, 4}, Caso{2.4, 2}, Caso{2.6, 3}, Caso{50, 50}})
        EXPECT_EQ(ArredondaPar(caso.valor), caso.esperado) << caso.valor;
}

// ------------------------------------------------------------ format dialog

QColor paletaTeste(int i)
{
    static const QRgb cores[16] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080,
                                   0x808000, 0xC0C0C0, 0x808080, 0x0000FF, 0x00FF00, 0x00FFFF,
                                   0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
    return QColor::fromRgb(cores[i & 15]);
}

// Two tables of 2 x 3 with the caret in cell (2, 3) of the second, a cell
// without borders.
struct Formatar : ::testing::Test {
    PromptInstalado prompt;
    RichTextControl controle;
    frmFormatTable dialogo{&controle, paletaTeste};
    int primeira = 0;
    int segunda = 0;

    void SetUp() override
    {
        controle.setText(QStringLiteral("texto"));
        controle.setSelStart(controle.textLength());
        primeira = controle.insertTable(2, 3);
        QTextCursor fim(&controle.document());
        fim.movePosition(QTextCursor::End);
        controle.setCursor(fim);
        segunda = controle.insertTable(2, 3);
        ASSERT_GT(primeira, 0);
        ASSERT_GT(segunda, 0);
        ASSERT_NE(primeira, segunda);
        vaiPara(segunda, 2, 3);
        TabelaAtual = segunda;
        // The caret's cell without borders: its preview starts empty.
        for (int lado = 0; lado < 4; ++lado)
            ASSERT_TRUE(controle.setTableCellAttribute(segunda, 2, 3, CellBorderLeft + lado, 0));
    }
    void TearDown() override { TabelaAtual = 0; }
    void vaiPara(int tabela, int linha, int coluna)
    {
        controle.setSelStart(controle.tableCellStart(tabela, linha, coluna));
        ASSERT_EQ(controle.tableAtInputPos(), tabela);
    }
    void escolhe(QComboBox* combo, int posicao)
    {
        combo->setCurrentIndex(posicao);
        emit combo->activated(posicao);
    }
    // Every attribute the dialog sends, of every cell of both tables.
    QList<int> atributos()
    {
        QList<int> v;
        for (int t : {primeira, segunda})
            for (int r = 1; r <= 2; ++r)
                for (int c = 1; c <= 3; ++c)
                    for (int a = CellBackground; a <= CellVerticalAlign; ++a)
                        v << controle.tableCellAttribute(t, r, c, a);
        return v;
    }
    int indice(int tabela, int linha, int coluna, int atributo) const
    {
        return (((tabela == primeira ? 0 : 1) * 2 + (linha - 1)) * 3 + (coluna - 1)) * 10 +
               (atributo - CellBackground);
    }
};

TEST_F(Formatar, EscolhasVaoSoParaACelulaDoCursor)
{
    const QList<int> antes = atributos();
    dialogo.show();
    dialogo.btnCor(12)->click();          // red
    escolhe(dialogo.cmbAlinhamento(), 1); // "Centro"
    escolhe(dialogo.cmbDistancia(0), 9);  // "12,00 Pt" on the left
    escolhe(dialogo.cmbDistancia(3), 2);  // "2,00" at the bottom
    escolhe(dialogo.cmbLargura(), 2);     // "2,00"
    dialogo.Image1_Click(1000, 60);       // top edge: shown
    dialogo.Image1_Click(50, 500);        // left edge: shown
    dialogo.Image1_Click(50, 500);        // left edge again: hidden, unchanged
    EXPECT_FALSE(dialogo.Image1()->LinhaVisivel(0));
    EXPECT_TRUE(dialogo.Image1()->LinhaVisivel(1));
    dialogo.bOk()->click();
    EXPECT_EQ(dialogo.result(), QDialog::Accepted);
    EXPECT_TRUE(dialogo.Aplicou());

    QList<int> esperado = antes;
    esperado[indice(segunda, 2, 3, CellBackground)] = 0xFF0000;
    esperado[indice(segunda, 2, 3, CellVerticalAlign)] = 1;
    esperado[indice(segunda, 2, 3, CellPaddingLeft)] = 360;
    esperado[indice(segunda, 2, 3, CellPaddingBottom)] = 60;
    esperado[indice(segunda, 2, 3, CellBorderTop)] = 61;
    EXPECT_EQ(atributos(), esperado);
    EXPECT_TRUE(prompt->erros.isEmpty());
}

TEST_F(Formatar, NadaEscolhidoNadaEnviado)
{
    controle.document().clearUndoRedoStacks();
    const QByteArray antes = controle.documentRtf();
    dialogo.show();
    dialogo.bOk()->click();
    EXPECT_FALSE(dialogo.Aplicou());
    EXPECT_EQ(controle.documentRtf(), antes);
    EXPECT_FALSE(controle.document().isUndoAvailable());
}

TEST_F(Formatar, SemTabelaAtualOkNadaEnviaEFecha)
{
    TabelaAtual = 0;
    const QList<int> antes = atributos();
    dialogo.show();
    dialogo.btnCor(9)->click();
    dialogo.bOk()->click();
    EXPECT_FALSE(dialogo.isVisible());
    EXPECT_EQ(atributos(), antes);
}

TEST_F(Formatar, TabelaAtualDeOutraTabelaNaoMudaCelulaErrada)
{
    // The caret went to the first table while the recorded table is the
    // second: the row and column read belong to the first.
    vaiPara(primeira, 1, 2);
    const QList<int> antes = atributos();
    dialogo.show();
    dialogo.btnCor(9)->click();
    dialogo.bOk()->click();
    EXPECT_EQ(atributos(), antes);
}

TEST_F(Formatar, BordaCliqueDuasVezesFicaInalteradaELarguraSegueALista)
{
    dialogo.show();
    dialogo.Image1_Click(1000, 60); // top
    dialogo.Image1_Click(1000, 60);
    EXPECT_EQ(dialogo.LarguraPendente(1), -1);
    EXPECT_EQ(dialogo.UltimoLado(), 1);
    dialogo.Image1_Click(1000, 1000); // bottom, with "0,00"
    EXPECT_EQ(dialogo.LarguraPendente(3), 1);
    escolhe(dialogo.cmbLargura(), 3); // "3,00": the last clicked side follows
    EXPECT_EQ(dialogo.LarguraPendente(3), 91);
    EXPECT_EQ(dialogo.LarguraPendente(1), -1);
    dialogo.Image1_Click(2200, 500); // right
    EXPECT_EQ(dialogo.LarguraPendente(2), 91);
    dialogo.Image1_Click(1000, 500); // the middle: no side
    EXPECT_EQ(dialogo.UltimoLado(), -1);
    escolhe(dialogo.cmbLargura(), 7); // "8,00 Pt": every side shown follows now
    EXPECT_EQ(dialogo.LarguraPendente(2), 241);
    EXPECT_EQ(dialogo.LarguraPendente(3), 241);
    EXPECT_EQ(dialogo.LarguraPendente(0), -1);
    EXPECT_EQ(dialogo.LarguraPendente(1), -1);
}

TEST_F(Formatar, CadaExibicaoComecaSemEscolhas)
{
    dialogo.show();
    dialogo.btnCor(4)->click();
    escolhe(dialogo.cmbAlinhamento(), 2);
    escolhe(dialogo.cmbDistancia(1), 9);
    dialogo.Image1_Click(50, 500);
    EXPECT_TRUE(dialogo.CorEscolhida());
    EXPECT_EQ(dialogo.CorAmostra(), paletaTeste(4));
    dialogo.bcancela()->click();
    EXPECT_FALSE(dialogo.isVisible());
    dialogo.show();
    EXPECT_FALSE(dialogo.CorEscolhida());
    EXPECT_FALSE(dialogo.AlinhamentoEscolhido());
    EXPECT_EQ(dialogo.cmbAlinhamento()->currentIndex(), 0);
    EXPECT_EQ(dialogo.cmbDistancia(1)->currentIndex(), 0);
    for (int lado = 0; lado < 4; ++lado) {
        EXPECT_EQ(dialogo.LarguraPendente(lado), -1);
        EXPECT_EQ(dialogo.DistanciaPendente(lado), -1);
    }
    EXPECT_EQ(dialogo.UltimoLado(), -1);
    // The preview shows the cell's borders again, not the cancelled click.
    EXPECT_FALSE(dialogo.Image1()->LinhaVisivel(0));
}

// Over a table with borders of its own (0,75 pt, as "Inserir tabela" makes
// them, or a width of the list), the dialog opens showing them: the sides
// drawn in the preview and their width in the list, as an entry of it or,
// when it is none, as it is.
TEST_F(Formatar, AbreMostrandoAsBordasDaCelula)
{
    struct Caso {
        const char* nome;
        std::array<int, 4> bordas; // twips, left, top, right, bottom
        std::array<bool, 4> mostradas;
        int posicao;         // of the width list, -1 none
        const char* largura; // the width shown when none is chosen
    };
    const Caso casos[] = {
        {"as da tabela inserida", {15, 15, 15, 15}, {true, true, true, true}, -1, "0,75"},
        {"só em cima, de 2,00", {0, 61, 0, 0}, {false, true, false, false}, 2, ""},
        {"nenhuma", {0, 0, 0, 0}, {false, false, false, false}, 0, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        for (int lado = 0; lado < 4; ++lado)
            ASSERT_TRUE(controle.setTableCellAttribute(segunda, 2, 3, CellBorderLeft + lado, c.bordas[lado]));
        dialogo.show();
        for (int lado = 0; lado < 4; ++lado)
            EXPECT_EQ(dialogo.Image1()->LinhaVisivel(lado), c.mostradas[lado]) << lado;
        EXPECT_EQ(dialogo.cmbLargura()->currentIndex(), c.posicao);
        if (c.posicao < 0) {
            EXPECT_EQ(dialogo.cmbLargura()->placeholderText(), QString::fromUtf8(c.largura));
        }
        for (int lado = 0; lado < 4; ++lado)
            EXPECT_EQ(dialogo.LarguraPendente(lado), -1) << "nothing chosen yet";
        dialogo.bcancela()->click();
    }
}

// A width chosen without a click on a side goes to every side the preview
// shows; a side clicked and shown then takes the width alone.
TEST_F(Formatar, LarguraSemLadoVaiParaOsLadosMostrados)
{
    for (int lado = 0; lado < 4; ++lado)
        ASSERT_TRUE(controle.setTableCellAttribute(segunda, 2, 3, CellBorderLeft + lado, 15));
    const QList<int> antes = atributos();
    dialogo.show();
    escolhe(dialogo.cmbLargura(), 3); // "3,00"
    for (int lado = 0; lado < 4; ++lado)
        EXPECT_EQ(dialogo.LarguraPendente(lado), 91) << lado;
    dialogo.bOk()->click();
    EXPECT_TRUE(dialogo.Aplicou());
    QList<int> esperado = antes;
    for (int a = CellBorderLeft; a <= CellBorderBottom; ++a)
        esperado[indice(segunda, 2, 3, a)] = 91;
    EXPECT_EQ(atributos(), esperado);

    // Next time: the left side hidden by a click keeps its border; the width
    // chosen then goes to the sides still shown.
    dialogo.show();
    EXPECT_EQ(dialogo.cmbLargura()->currentIndex(), 3);
    dialogo.Image1_Click(50, 500);
    EXPECT_FALSE(dialogo.Image1()->LinhaVisivel(0));
    escolhe(dialogo.cmbLargura(), 1); // "1,00"
    EXPECT_EQ(dialogo.LarguraPendente(0), -1);
    EXPECT_EQ(dialogo.LarguraPendente(1), 31);
    EXPECT_EQ(dialogo.LarguraPendente(2), 31);
    EXPECT_EQ(dialogo.LarguraPendente(3), 31);
    // A hidden side clicked again shows the width chosen, and alone takes
    // the next one.
    dialogo.Image1_Click(50, 500);
    EXPECT_EQ(dialogo.LarguraPendente(0), 31);
    escolhe(dialogo.cmbLargura(), 5); // "5,00"
    EXPECT_EQ(dialogo.LarguraPendente(0), 151);
    EXPECT_EQ(dialogo.LarguraPendente(1), 31);
    dialogo.bcancela()->click();
}

TEST_F(Formatar, CaptionsListasEDicas)
{
    EXPECT_EQ(dialogo.windowTitle(), QStringLiteral("Formatar Tabela"));
    QStringList textos;
    for (int i = 0; i < dialogo.cmbLargura()->count(); ++i)
        textos << dialogo.cmbLargura()->itemText(i) + QLatin1Char('=') +
                      dialogo.cmbLargura()->itemData(i).toString();
    EXPECT_EQ(
        textos.join(QLatin1Char(' ')),
        QStringLiteral("0,00=0 1,00=1 2,00=2 3,00=3 4,00=4 5,00=5 6,00=6 8,00 Pt=8 10,00 Pt=10 12,00 Pt=12"));
    EXPECT_EQ(dialogo.cmbDistancia(3)->count(), 10);
    EXPECT_EQ(dialogo.cmbAlinhamento()->itemText(2), QStringLiteral("Inferior"));
    EXPECT_EQ(dialogo.cmbDistancia(2)->toolTip(),
              QStringLiteral("Clique para alterar o posicionamento à direita do texto na célula"));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(dialogo.btnCor(i)->property("Tag").toInt(), i);
}

TEST_F(Formatar, TabelaApagadaNadaEnvia)
{
    dialogo.show();
    dialogo.btnCor(9)->click();
    dialogo.Image1_Click(1000, 60);
    long inexistente = segunda;
    // The table at the caret is removed under the dialog's feet.
    controle.removeRows(segunda, 1, 2);
    controle.setSelStart(0);
    dialogo.FormataTabela(inexistente);
    EXPECT_TRUE(prompt->erros.isEmpty()); // the caret is no longer in it: nothing sent
    EXPECT_FALSE(dialogo.Aplicou());
}

} // namespace
