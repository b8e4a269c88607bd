// The spreadsheet topics as a user reads and copies them in the workbook
// pane. Every figure can be read there: on a distributor's plan, whose
// yearly totals pass ten million, each figure of every sheet is drawn whole
// in its column (never "###"), in both families, in a window the size of a
// small screen; a column the user widens stays so when the topic is left
// and shown again. Scrolled to the right however the user scrolls (the
// bar, End, Ctrl+Right, the wheel, the arrows), a sheet with frozen label
// columns shows beside them only whole columns, so no figure loses its
// leading digits under the labels. A sheet copied whole names the plan it
// comes from.
#include "PlanoPadaria.h"
#include "TelasJanela.h"
#include "TextosPintados.h"
#include "dataentry/detailed/AddUni_frmEntCusVar.h"
#include "dataentry/simplified/AddSimp_frmEntCusVar.h"
#include "panes/frmEdicaoPlanilha.h"
#include "platform/sheet/CellPainter.h"
#include "platform/sheet/CellRef.h"
#include "platform/sheet/Workbook.h"
#include "platform/sheetview/GridView.h"

#include <QClipboard>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QWheelEvent>
#include <cmath>

namespace {

// A template grown into a distributor by `fator` (its yearly totals past
// ten million).
struct PlanoGrande {
    const char* modelo;
    double fator;
};

class FigurasNaTela : public TelasJanela {
protected:
    FigurasNaTela(const QString& modelo = QStringLiteral("UNIVERSAL"))
        : TelasJanela(QStringLiteral("Distribuidora.plnx"), modelo)
    {}

    // The bakery of the print tests, filled and grown by `fator`, open in a
    // window of 1024 x 768.
    void abreDistribuidora(const QString& modelo, double fator)
    {
        caminho = padaria::CriaArquivo(pasta.path(), modelo);
        ASSERT_FALSE(caminho.isEmpty());
        abreNaJanela();
        janela->resize(1024, 768);
        QApplication::processEvents();
        padaria::Preenche(*main, QStringLiteral(BV_TEST_SOURCE_DIR "/../print/padaria_textos.md"));
        padaria::Distribuidora(*main, fator);
        // The largest value the screens take, as a unit cost and, on the
        // simplified plan, as a monthly expense.
        const double maior = 999999999.99;
        bv::sheet::Workbook& wb = *main->Planilha();
        const int ed = wb.findSheet(QStringLiteral("EntradaDados"));
        if (wb.findSheet(QStringLiteral("ProdServ_1")) > 0) {
            const int linha = AddUni_frmEntCusVar::LinhaInsumo(1, 3);
            wb.SetTextSRC(ed, linha, 1, QStringLiteral("Forno importado"));
            wb.SetNumberSRC(ed, linha, 2, maior);
        } else {
            wb.SetNumberSRC(ed, AddSimp_frmEntCusVar::LinhaProduto1, 6, maior);
            // name, monthly average, years I to V
            wb.SetTextSRC(ed, 74, 1, QStringLiteral("Frota de entrega"));
            wb.SetNumberSRC(ed, 74, 2, maior);
            for (int c = 3; c <= 7; ++c)
                wb.SetNumberSRC(ed, 74, c, 12 * maior);
        }
        wb.recalcAll();
    }

    bv::sheet::GridView& grade()
    {
        return *qobject_cast<frmEdicaoPlanilha*>(janela->FormEdicaoPlanilhas())->fPlanilha();
    }

    // The header that shows a column: the body's, or the frozen panes'.
    QHeaderView* cabecalho(int coluna)
    {
        for (QHeaderView* h : grade().findChildren<QHeaderView*>())
            if (h->orientation() == Qt::Horizontal && h->parentWidget()->isVisible() &&
                !h->isSectionHidden(coluna - 1))
                return h;
        return nullptr;
    }
    // The width the grid shows a column with, in pixels.
    int largura(int coluna)
    {
        QHeaderView* h = cabecalho(coluna);
        return h ? h->sectionSize(coluna - 1) : 0;
    }

    // The texts the grid draws for a cell, painted by the grid's own
    // delegate in the width the grid gives its column.
    QString pintado(int linha, int coluna)
    {
        QTableView* t = grade().table();
        const int largura = this->largura(coluna);
        DispositivoTextos celula(std::max(largura, 1), 40);
        QPainter p(&celula);
        QStyleOptionViewItem opcao;
        opcao.rect = QRect(0, 0, largura, 20);
        opcao.font = t->font();
        t->itemDelegate()->paint(&p, opcao, t->model()->index(linha - 1, coluna - 1));
        p.end();
        return celula.textos.join(QString());
    }

    // Clicks the node of the spreadsheet topic of that title; its summary
    // position (0, with a failure, when there is none).
    long mostraTopico(const QString& titulo)
    {
        for (long pos : topicosPlanilha())
            if (main->Sumario()->Item(pos)->Titulo() == titulo) {
                clicaNo(pos);
                return pos;
            }
        ADD_FAILURE() << "no topic " << titulo.toStdString();
        return 0;
    }

    // The figures of the shown sheet's visible cells that the grid draws
    // otherwise than the sheet formats them (cut, or "###").
    QStringList figurasCortadas()
    {
        QStringList r;
        bv::sheet::SheetAccess* folha = grade().currentSheetAccess();
        for (int l = 1; folha && l <= folha->maxRow(); ++l) {
            if (folha->isRowHidden(l))
                continue;
            for (int c = 1; c <= folha->maxCol(); ++c) {
                const bv::sheet::CellData d = folha->cell(l, c);
                if (folha->isColumnHidden(c) || d.type != bv::sheet::CellType::Number || d.display.isEmpty())
                    continue;
                const QString visto = pintado(l, c);
                if (visto != d.display)
                    r << QStringLiteral("%1 \"%2\" drawn \"%3\"")
                             .arg(bv::sheet::cellAddress(l, c), d.display, visto);
            }
        }
        return r;
    }

    // The spreadsheet topics the navigator shows, by summary position.
    std::vector<long> topicosPlanilha()
    {
        std::vector<long> r;
        TSumario* s = main->Sumario();
        for (long k = 1; k <= s->Count(); ++k)
            if (s->Item(k)->Classe() == ClasseTopico::Planilha &&
                !main->Planilha()->sheetData(s->Item(k)->Pasta()).hidden)
                r.push_back(k);
        return r;
    }
};

void PrintTo(const PlanoGrande& p, std::ostream* os)
{
    *os << p.modelo << " x" << p.fator;
}

class FigurasDeCadaFamilia : public FigurasNaTela, public ::testing::WithParamInterface<PlanoGrande> {
protected:
    FigurasDeCadaFamilia() : FigurasNaTela(QString::fromLatin1(GetParam().modelo)) {}
};

} // namespace

// Every spreadsheet topic shown in turn: each figure of its visible rows
// and columns is drawn as the sheet formats it, whole.
TEST_P(FigurasDeCadaFamilia, CadaFiguraDeCadaPlanilhaMostradaInteira)
{
    abreDistribuidora(QString::fromLatin1(GetParam().modelo), GetParam().fator);
    const std::vector<long> topicos = topicosPlanilha();
    ASSERT_GE(topicos.size(), 8u);
    int grandes = 0;
    QMap<QString, QStringList> cortadas; // by topic
    for (long pos : topicos) {
        clicaNo(pos);
        const QString titulo = main->ItemAtual()->Titulo();
        bv::sheet::SheetAccess* folha = grade().currentSheetAccess();
        ASSERT_NE(folha, nullptr) << titulo.toStdString();
        ASSERT_EQ(grade().currentSheet(), main->ItemAtual()->Pasta());
        for (int r = 1; r <= folha->maxRow(); ++r) {
            if (folha->isRowHidden(r))
                continue;
            for (int c = 1; c <= folha->maxCol(); ++c) {
                const bv::sheet::CellData d = folha->cell(r, c);
                if (folha->isColumnHidden(c) || d.type != bv::sheet::CellType::Number || d.display.isEmpty())
                    continue;
                grandes += std::abs(d.number) >= 1e7;
                const QString visto = pintado(r, c);
                if (visto != d.display)
                    cortadas[titulo] << QStringLiteral("%1 \"%2\" drawn \"%3\"")
                                            .arg(bv::sheet::cellAddress(r, c), d.display, visto);
            }
        }
    }
    EXPECT_GE(grandes, 100) << "the distributor's figures pass ten million";
    QStringList resumo;
    for (auto it = cortadas.cbegin(); it != cortadas.cend(); ++it)
        resumo << QStringLiteral("%1: %2 figures, as %3")
                      .arg(it.key())
                      .arg(it.value().size())
                      .arg(it.value().front());
    EXPECT_TRUE(resumo.isEmpty()) << resumo.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Planos, FigurasDeCadaFamilia,
                         ::testing::Values(PlanoGrande{"UNIVERSAL", 400}, PlanoGrande{"SIMPLIFICADO", 4000}),
                         [](const ::testing::TestParamInfo<PlanoGrande>& i) {
                             return std::string(i.param.modelo);
                         });

namespace {

// The ways a user takes a sheet to its right end; each step a user takes
// on the way is one call, false once it moves no further.
struct Rolagem {
    const char* nome;
    bool (*passo)(QTableView& corpo);
};

bool barraAoFim(QTableView& corpo)
{
    QScrollBar* barra = corpo.horizontalScrollBar();
    const int antes = barra->value();
    barra->triggerAction(QAbstractSlider::SliderToMaximum);
    return barra->value() != antes;
}

bool setaDaBarra(QTableView& corpo)
{
    QScrollBar* barra = corpo.horizontalScrollBar();
    const int antes = barra->value();
    barra->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    return barra->value() != antes;
}

bool pagina(QTableView& corpo)
{
    QScrollBar* barra = corpo.horizontalScrollBar();
    const int antes = barra->value();
    barra->triggerAction(QAbstractSlider::SliderPageStepAdd);
    return barra->value() != antes;
}

bool tecla(QTableView& corpo, Qt::Key k, Qt::KeyboardModifiers m)
{
    const QModelIndex antes = corpo.currentIndex();
    QTest::keyClick(&corpo, k, m);
    return corpo.currentIndex() != antes;
}

bool teclaEnd(QTableView& corpo)
{
    return tecla(corpo, Qt::Key_End, {});
}

bool ctrlDireita(QTableView& corpo)
{
    return tecla(corpo, Qt::Key_Right, Qt::ControlModifier);
}

bool setaDireita(QTableView& corpo)
{
    return tecla(corpo, Qt::Key_Right, {});
}

bool roda(QTableView& corpo)
{
    QScrollBar* barra = corpo.horizontalScrollBar();
    const int antes = barra->value();
    const QPointF meio = QRectF(corpo.viewport()->rect()).center();
    QWheelEvent giro(meio, corpo.viewport()->mapToGlobal(meio), QPoint(), QPoint(-120, 0), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(corpo.viewport(), &giro);
    return barra->value() != antes;
}

const Rolagem rolagens[] = {
    {"barra arrastada ao fim", barraAoFim},
    {"setas da barra", setaDaBarra},
    {"clique na barra", pagina},
    {"End", teclaEnd},
    {"Ctrl+Direita", ctrlDireita},
    {"roda do mouse", roda},
    {"seta para a direita", setaDireita},
};

class ColunasInteiras : public FigurasDeCadaFamilia {
protected:
    // What the body of the sheet shown cuts: a column whose visible part
    // starts under what stands at its left (the frozen label columns, or
    // the row numbers on a sheet without them), and a figure of a column that ends
    // in view drawn in less room than its text needs. At the end of the
    // scroll, the last column too must end in view.
    QStringList cortes(bool noFim)
    {
        QTableView* corpo = grade().table();
        bv::sheet::SheetAccess* folha = grade().currentSheetAccess();
        const QRect vista = corpo->viewport()->rect();
        QStringList r;
        int ultima = 0;
        for (int c = 1; c <= folha->maxCol(); ++c) {
            if (corpo->isColumnHidden(c - 1))
                continue;
            ultima = c;
            const int x = corpo->columnViewportPosition(c - 1), w = corpo->columnWidth(c - 1);
            if (x + w <= 0 || x >= vista.width())
                continue;
            if (x < 0)
                r << QStringLiteral("column %1 starts %2 px under the labels or the row numbers")
                         .arg(bv::sheet::columnLetters(c))
                         .arg(-x);
            if (x + w > vista.width())
                continue; // cut by the right edge, as the next one to scroll into view
            for (int l = 1; l <= folha->maxRow(); ++l) {
                const bv::sheet::CellData d = folha->cell(l, c);
                if (corpo->isRowHidden(l - 1) || d.type != bv::sheet::CellType::Number || d.display.isEmpty())
                    continue;
                const QRect visivel =
                    corpo->visualRect(corpo->model()->index(l - 1, c - 1)).intersected(vista);
                if (visivel.isEmpty())
                    continue;
                const int precisa =
                    QFontMetrics(bv::sheet::fontFor(folha->style(l, c), 1.0)).horizontalAdvance(d.display);
                if (precisa > visivel.width())
                    r << QStringLiteral("%1 \"%2\" shown in %3 of the %4 px it needs")
                             .arg(bv::sheet::cellAddress(l, c), d.display)
                             .arg(visivel.width())
                             .arg(precisa);
            }
        }
        if (noFim && ultima > 0 &&
            corpo->columnViewportPosition(ultima - 1) + corpo->columnWidth(ultima - 1) > vista.width())
            r << QStringLiteral("the last column, %1, ends past the view")
                     .arg(bv::sheet::columnLetters(ultima));
        return r;
    }

    // Each way of scrolling, from the sheet's left end to its right end,
    // with the active cell in the first row of figures: the cuts seen on
    // the way and at the end.
    void rolaAteOFim(const QString& titulo)
    {
        QTableView* corpo = grade().table();
        bv::sheet::SheetAccess* folha = grade().currentSheetAccess();
        int primeira = folha->frozenCols() + 1;
        while (primeira < folha->maxCol() && corpo->isColumnHidden(primeira - 1))
            ++primeira;
        int linha = std::max(folha->frozenRows() + 1, 1);
        while (linha < folha->maxRow() && corpo->isRowHidden(linha - 1))
            ++linha;
        for (const Rolagem& jeito : rolagens) {
            SCOPED_TRACE(jeito.nome);
            corpo->horizontalScrollBar()->setValue(0);
            grade().setActiveCell(linha, primeira);
            corpo->setFocus();
            QApplication::processEvents();
            ASSERT_GT(corpo->horizontalScrollBar()->maximum(), 0)
                << titulo.toStdString() << " scrolls sideways";
            QStringList vistos;
            for (int i = 0; i < 200 && jeito.passo(*corpo); ++i) {
                QApplication::processEvents();
                for (const QString& corte : cortes(false))
                    if (!vistos.contains(corte))
                        vistos << corte;
            }
            QApplication::processEvents();
            EXPECT_EQ(corpo->horizontalScrollBar()->value(), corpo->horizontalScrollBar()->maximum())
                << titulo.toStdString();
            const QStringList noFim = cortes(true);
            EXPECT_TRUE(noFim.isEmpty()) << titulo.toStdString() << " at the end:\n"
                                         << noFim.join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(vistos.isEmpty()) << titulo.toStdString() << " on the way:\n"
                                          << vistos.join(QLatin1Char('\n')).toStdString();
        }
    }
};

} // namespace

// "Projeção dos Resultados" of a distributor, on a screen of 1024 x 768,
// and every other spreadsheet topic that scrolls sideways: scrolled to the
// right end, each way a user does it, no column beside the frozen labels
// (the detailed plan's) or the row numbers (the simplified plan's, which
// freezes only its title rows) is cut, and every figure shows whole, to the
// last column.
TEST_P(ColunasInteiras, RoladaAteOFimNenhumaFiguraCortadaJuntoAosRotulos)
{
    abreDistribuidora(QString::fromLatin1(GetParam().modelo), GetParam().fator);
    janela->resize(1024, 768);
    QApplication::processEvents();
    ASSERT_GT(mostraTopico(QStringLiteral("Projeção dos Resultados")), 0);
    rolaAteOFim(QStringLiteral("Projeção dos Resultados"));
    int outras = 0;
    for (long pos : topicosPlanilha()) {
        clicaNo(pos);
        const QString titulo = main->ItemAtual()->Titulo();
        QApplication::processEvents();
        bv::sheet::SheetAccess* folha = grade().currentSheetAccess();
        if (titulo == QStringLiteral("Projeção dos Resultados") || !folha ||
            grade().table()->horizontalScrollBar()->maximum() <= 0)
            continue;
        ++outras;
        rolaAteOFim(titulo);
    }
    EXPECT_GE(outras, 1) << "other sheets scroll sideways";
}

INSTANTIATE_TEST_SUITE_P(Planos, ColunasInteiras,
                         ::testing::Values(PlanoGrande{"UNIVERSAL", 400}, PlanoGrande{"SIMPLIFICADO", 4000}),
                         [](const ::testing::TestParamInfo<PlanoGrande>& i) {
                             return std::string(i.param.modelo);
                         });

// A column of "Projeção dos Resultados" dragged wider by its heading's
// edge keeps that width when another topic is shown and the sheet comes
// back; a plan opened anew starts from the widths its figures need.
TEST_F(FigurasNaTela, ColunaAlargadaPeloUsuarioFicaAoVoltarAoTopico)
{
    abreDistribuidora(QStringLiteral("UNIVERSAL"), 400);
    const long resultados = mostraTopico(QStringLiteral("Projeção dos Resultados"));
    ASSERT_GT(resultados, 0);
    const int coluna = 14; // "Ano I"
    const int antes = largura(coluna);
    ASSERT_GT(antes, 0);

    // The edge of the column's heading, in the header the user sees.
    grade().setLeftColumn(coluna - 1);
    QApplication::processEvents();
    QHeaderView* h = cabecalho(coluna);
    ASSERT_TRUE(h && h->isVisible());
    const int borda = h->sectionViewportPosition(coluna - 1) + h->sectionSize(coluna - 1) - 1;
    const int meio = h->height() / 2;
    QWidget* area = h->viewport();
    QTest::mousePress(area, Qt::LeftButton, {}, QPoint(borda, meio));
    for (int dx = 10; dx <= 60; dx += 10) {
        QMouseEvent move(QEvent::MouseMove, QPointF(borda + dx, meio),
                         area->mapToGlobal(QPointF(borda + dx, meio)), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(area, &move);
    }
    QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(borda + 60, meio));
    const int arrastada = largura(coluna);
    ASSERT_EQ(arrastada, antes + 60);

    saiDoTopico();
    clicaNo(resultados);
    EXPECT_EQ(largura(coluna), arrastada);
    // The figures recalculated while the topic is shown leave it as dragged.
    padaria::Distribuidora(*main, 1.5);
    QApplication::processEvents();
    EXPECT_EQ(largura(coluna), arrastada);

    // Another plan's workbook: the widths its own figures need.
    salvaFechaReabre();
    clicaNo(resultados);
    EXPECT_LT(largura(coluna), arrastada);
    EXPECT_GE(largura(coluna), antes);
}

// The figures of "Projeção dos Resultados" grown a thousandfold while
// another topic is shown, and again while it is shown: each one drawn
// whole when the sheet comes back, and as soon as it is recalculated.
TEST_F(FigurasNaTela, FigurasQueCrescemAparecemInteiras)
{
    abreDistribuidora(QStringLiteral("UNIVERSAL"), 4);
    const long resultados = mostraTopico(QStringLiteral("Projeção dos Resultados"));
    ASSERT_GT(resultados, 0);
    EXPECT_TRUE(figurasCortadas().isEmpty()) << figurasCortadas().join(QLatin1Char('\n')).toStdString();
    const int coluna = 14; // "Ano I"
    const int antes = largura(coluna);

    saiDoTopico();
    padaria::Distribuidora(*main, 1000);
    clicaNo(resultados);
    EXPECT_GT(largura(coluna), antes);
    EXPECT_TRUE(figurasCortadas().isEmpty()) << figurasCortadas().join(QLatin1Char('\n')).toStdString();

    const int depois = largura(coluna);
    padaria::Distribuidora(*main, 100);
    QApplication::processEvents();
    EXPECT_GT(largura(coluna), depois);
    EXPECT_TRUE(figurasCortadas().isEmpty()) << figurasCortadas().join(QLatin1Char('\n')).toStdString();
}

namespace {

class PlanilhaCopiada : public FigurasNaTela {
protected:
    PlanilhaCopiada() : FigurasNaTela(QStringLiteral("EVTEC")) {}
};

} // namespace

// "Projeção dos Resultados" of an EVTEC plan selected whole and copied: its
// title rows, which the pane hides, carry the company, the plan's own title
// (as the exported workbook does) and the topic's title.
TEST_F(PlanilhaCopiada, LinhasDeTituloComOTituloDoPlano)
{
    abreDistribuidora(QStringLiteral("EVTEC"), 1);
    const long resultados = mostraTopico(QStringLiteral("Projeção dos Resultados"));
    ASSERT_GT(resultados, 0);
    grade().table()->setFocus();
    janela->ExecutaAcao(Comando::SelecionarTudo);
    janela->ExecutaAcao(Comando::Copiar);
    const QStringList linhas = QApplication::clipboard()->text().split(QLatin1Char('\n'));
    ASSERT_GT(linhas.size(), 6);
    const auto primeira = [&](int linha) { return linhas[linha - 1].section(QLatin1Char('\t'), 0, 0); };
    EXPECT_EQ(primeira(1), main->Plano()->NomeEmpresa());
    EXPECT_EQ(primeira(2), QStringLiteral("Padaria Pão Quente"));
    EXPECT_EQ(primeira(3), QStringLiteral("Projeção dos Resultados"));

    // A plan without a name carries its template's title.
    main->Plano()->setNome(QString());
    saiDoTopico();
    clicaNo(resultados);
    grade().table()->setFocus();
    janela->ExecutaAcao(Comando::SelecionarTudo);
    janela->ExecutaAcao(Comando::Copiar);
    EXPECT_EQ(
        QApplication::clipboard()->text().section(QLatin1Char('\n'), 1, 1).section(QLatin1Char('\t'), 0, 0),
        QStringLiteral("Estudo de Viabilidade Técnica, Econômica e Comercial"));
}
