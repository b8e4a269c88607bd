// Every detailed screen fits the data-entry pane of a 1024 x 768 screen
// (about 754 x 490 pixels) and of a 1366 x 768 one (about 1100 x 490) with a
// real plan's three products: no sideways scroll bar there; the products,
// revenues, investments and capital screens need no vertical one either.
// What the user reads first is in view without scrolling: the staff count
// above the staff grid, product names whole wherever they stand.
#include "ApoioDetalhado.h"
#include "dataentry/detailed/AddUni_frmEntCusVar.h"
#include "dataentry/detailed/AddUni_frmEntImp.h"
#include "dataentry/detailed/AddUni_frmEntMOI.h"
#include "dataentry/detailed/AddUni_frmEntTer.h"
#include "dataentry/detailed/AddUni_frmEntrec.h"
#include "dataentry/framework/GradeED.h"
#include "platform/sheet/CellPainter.h"
#include "platform/sheet/SheetUnits.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

namespace {

class DisposicaoDetalhada : public TelaDetalhadaTeste {
protected:
    // Hosts a screen in a pane of that size, as the data-entry pane does.
    struct Hospedada {
        Hospedada(QWidget* tela, QSize painel) : w(tela), dono(tela->parentWidget())
        {
            janela.resize(painel);
            janela.show();
            w->setParent(&janela);
            w->show();
            hospeda(w, painel);
        }
        ~Hospedada()
        {
            w->hide();
            w->setParent(dono);
        }
        QWidget* w;
        QWidget* dono;
        QWidget janela;
    };
    // Whether a widget lies whole in the pane's view, unscrolled.
    static bool emVista(QWidget* tela, QWidget* w, QSize painel)
    {
        const QRect r(w->mapTo(tela, QPoint()), w->size());
        return w->isVisible() && QRect(QPoint(), painel).contains(r);
    }
    // Whether a grid's column shows a text whole (in the cells' own font, with their padding).
    static bool textoInteiro(GradeED& g, int coluna, const QString& texto)
    {
        const QFont fonte = bv::sheet::fontFor(g.Grade().currentSheetAccess()->style(1, coluna), 1.0);
        const bv::sheet::Workbook& wb = g.Pasta();
        return QFontMetrics(fonte).horizontalAdvance(texto) + 6 <=
                   bv::sheet::units::columnPixels(wb.colWidth(wb.Sheet(), coluna)) &&
               !wb.isColHidden(wb.Sheet(), coluna);
    }
};

const QSize Painel1024(754, 490);
const QSize Painel1366(1100, 490);

struct Caso {
    const char* chave;
    bool cabeNaAltura;
};

} // namespace

TEST_F(DisposicaoDetalhada, TelasCabemNoPainelDe1024x768)
{
    abre(QStringLiteral("UNIVERSAL"), 3, 4);
    for (const QSize painel : {Painel1024, Painel1366})
        for (const Caso& c :
             {Caso{"ENTINVINI", true}, Caso{"ENTMOI", false}, Caso{"AUTONOMOS", false},
              Caso{"DIRETORIA", false}, Caso{"ENTCUSVAR", true}, Caso{"ENTCUSFIX", false},
              Caso{"ENTREC", true}, Caso{"ENTIMP", false}, Caso{"ESTCAP", true}, Caso{"CENARIOS", false}}) {
            IFormularioED* f = mostra(QString::fromLatin1(c.chave));
            ASSERT_NE(f, nullptr) << c.chave;
            QWidget* w = f->Janela();
            EXPECT_LE(larguraNoPainel(w, painel), painel.width()) << c.chave << " " << painel.width();
            if (c.cabeNaAltura) {
                EXPECT_LE(std::max(w->minimumHeight(), w->minimumSizeHint().height()), painel.height())
                    << c.chave << " " << painel.width();
            }
        }
}

// In that pane every column of the investments grid is in view beside its
// vertical scroll bar: no sideways scroll bar under it.
TEST_F(DisposicaoDetalhada, InvestimentosSemRolagemLateralNoPainelDe1024x768)
{
    abre(QStringLiteral("UNIVERSAL"), 3, 4);
    IFormularioED* f = mostra(QStringLiteral("ENTINVINI"));
    ASSERT_NE(f, nullptr);
    QWidget* w = f->Janela();
    QWidget* dono = w->parentWidget();
    QWidget janela;
    janela.resize(754, 490);
    janela.show();
    w->setParent(&janela);
    w->show();
    hospeda(w, QSize(754, 490));
    // The first tab's, "Investimento Inicial".
    GradeED* grade = nullptr;
    for (GradeED* g : w->findChildren<GradeED*>(QStringLiteral("F1InvIni")))
        if (g->isVisible())
            grade = g;
    ASSERT_NE(grade, nullptr);
    const QTableView* t = grade->Grade().table();
    EXPECT_TRUE(t->verticalScrollBar()->isVisible());
    EXPECT_LE(t->horizontalHeader()->length(), t->viewport()->width());
    EXPECT_FALSE(t->horizontalScrollBar()->isVisible());
    w->hide();
    w->setParent(dono);
}

// The number of staff and of contracts stands above its grid, in view
// without scrolling, whatever the count of rows below.
TEST_F(DisposicaoDetalhada, ContagemDaEquipeEmVista)
{
    abre(QStringLiteral("UNIVERSAL"), 3, 4);
    for (const QSize painel : {Painel1024, Painel1366})
        for (const char* chave : {"ENTMOI", "AUTONOMOS"}) {
            SCOPED_TRACE(std::string(chave) + " " + std::to_string(painel.width()));
            auto* t = dynamic_cast<FormularioPessoas*>(mostra(QString::fromLatin1(chave)));
            ASSERT_NE(t, nullptr);
            t->TabEd()->setCurrentIndex(0);
            Hospedada h(t, painel);
            EXPECT_LE(t->width(), painel.width());
            EXPECT_TRUE(emVista(t, t->lblColaboradores(), painel));
            EXPECT_TRUE(emVista(t, t->lblTotalSalarios(), painel));
            // A wider pane gives long names their room.
            if (painel == Painel1366) {
                EXPECT_TRUE(textoInteiro(*t->F1Cargos(), 1,
                                         QStringLiteral("Cabeleireira sênior especializada em coloração")));
            }
        }
}

// The staff and contracts screens with the largest entry they take on each
// row, 9.999.999 people earning 999.999.999,99: in the pane of a 1024 x 768
// screen they still need no sideways scroll bar, the grid's headings stand
// in view, and the count and the first month's total, with their captions,
// read whole beside the grid.
TEST_F(DisposicaoDetalhada, MaioresValoresDaEquipeCabemNoPainel)
{
    abre(QStringLiteral("UNIVERSAL"), 3, 4);
    const struct {
        const char* chave;
        int linha, linhas;
    } telas[] = {{"ENTMOI", AddUni_frmEntMOI::LinhaCargos, AddUni_frmEntMOI::Cargos},
                 {"AUTONOMOS", AddUni_frmEntTer::LinhaContratos, AddUni_frmEntTer::Contratos}};
    for (const auto& c : telas) {
        SCOPED_TRACE(c.chave);
        for (int k = 0; k < c.linhas; ++k) {
            defineED(c.linha + k, FormularioDetalhado::ColunaNome,
                     bv::sheet::Value::fromText(QStringLiteral("Vendedor")));
            defineED(c.linha + k, FormularioPessoas::ColunaQuantidadeED,
                     bv::sheet::Value::fromNumber(9999999));
            defineED(c.linha + k, FormularioPessoas::ColunaValorED,
                     bv::sheet::Value::fromNumber(999999999.99));
        }
        auto* t = dynamic_cast<FormularioPessoas*>(mostra(QString::fromLatin1(c.chave)));
        ASSERT_NE(t, nullptr);
        t->TabEd()->setCurrentIndex(0);
        EXPECT_LE(larguraNoPainel(t, Painel1024), Painel1024.width());
        Hospedada h(t, Painel1024);
        EXPECT_TRUE(emVista(t, t->F1Cargos()->Grade().table()->horizontalHeader(), Painel1024));
        for (QLabel* rotulo : t->findChildren<QLabel*>()) {
            const bool legenda = rotulo->text().startsWith(QStringLiteral("Soma das Remunerações")) ||
                                 rotulo->text().startsWith(QStringLiteral("Número de"));
            if (legenda || rotulo == t->lblColaboradores() || rotulo == t->lblTotalSalarios()) {
                EXPECT_TRUE(emVista(t, rotulo, Painel1024)) << rotulo->text().toStdString();
                EXPECT_GE(rotulo->width(), rotulo->sizeHint().width()) << rotulo->text().toStdString();
            }
        }
        // The total of every row, in the label's figures.
        const QString total = t->lblTotalSalarios()->text();
        EXPECT_NEAR(
            QString(total).remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(),
            c.linhas * 9999999 * 999999999.99, 1e4)
            << total.toStdString();
        // The screen's title and text above them, whole.
        for (QLabel* texto : t->findChildren<QLabel*>())
            if (texto->isVisible() && texto->wordWrap()) {
                EXPECT_TRUE(emVista(t, texto, Painel1024)) << texto->text().toStdString();
                EXPECT_GE(texto->height(), texto->heightForWidth(texto->width()))
                    << texto->text().toStdString();
            }
    }
}

// A long product name ("Kit xampu + condicionador profissional") is read
// whole in the revenues' value grid, receipt terms and taxes, and names the
// product's rates on "Produtos > Avançado"; no screen scrolls sideways.
TEST_F(DisposicaoDetalhada, NomesDeProdutosInteiros)
{
    abre(QStringLiteral("UNIVERSAL"), 3, 4);
    const QString nome = QStringLiteral("Kit xampu + condicionador profissional");
    defineED(239, 1, bv::sheet::Value::fromText(nome));
    defineED(239, 2, bv::sheet::Value::fromText(QStringLiteral("kit")));
    defineED(240, 1, bv::sheet::Value::fromText(QStringLiteral("Corte feminino")));

    auto* v = dynamic_cast<AddUni_frmEntCusVar*>(mostra(QStringLiteral("ENTCUSVAR")));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->RotuloComissao(1)->text(), nome + QLatin1Char(':'));
    EXPECT_EQ(v->RotuloCredito(2)->text(), QStringLiteral("Corte feminino:"));
    EXPECT_EQ(v->RotuloCredito(3)->text(), QStringLiteral("Produto 3:")) << "a product without a name yet";
    v->produto(3).TxtNomeProd->setText(QStringLiteral("Escova progressiva"));
    EXPECT_EQ(v->RotuloComissao(3)->text(), QStringLiteral("Escova progressiva:")) << "typed names follow";

    for (const QSize painel : {Painel1024, Painel1366}) {
        SCOPED_TRACE(painel.width());
        auto* r = dynamic_cast<AddUni_frmEntrec*>(mostra(QStringLiteral("ENTREC")));
        ASSERT_NE(r, nullptr);
        {
            Hospedada h(r, painel);
            EXPECT_LE(r->width(), painel.width());
            EXPECT_TRUE(textoInteiro(*r->F1Cargos(), 1, nome));
            EXPECT_TRUE(textoInteiro(*r->F1Valores(), 1, nome));
            EXPECT_TRUE(textoInteiro(*r->F1PerVen(), 1, nome));
        }
        auto* i = dynamic_cast<AddUni_frmEntImp*>(mostra(QStringLiteral("ENTIMP")));
        ASSERT_NE(i, nullptr);
        Hospedada h(i, painel);
        EXPECT_LE(i->width(), painel.width());
        EXPECT_TRUE(textoInteiro(*i->F1Valores(), 1, nome));
    }
}
