/*
 * Runs the "Formatar Tabela" dialog for the table cell at the input position. PreviewBordas draws
 * the cell's four sides and reports clicks in twips, and frmFormatTable turns those clicks and the
 * combo choices into pending values. Each pending value is -1, or a cleared flag, until the user
 * touches that control. InicializaOpcoes resets the choices on every show and reloads the cell's
 * own borders into the preview. On OK, FormataTabela sends only the chosen attributes to the
 * control, for the table recorded in TabelaAtual.
 */
#include "panes/frmFormatTable.h"

#include "foundation/MTrataErro.h"
#include "foundation/mdlRegional.h"
#include "panes/frmEdicaoTexto.h"
#include "platform/richtextedit/RichTextControl.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int TwipsPorPixel = 15;
// The preview cell, 2295 by 1095 twips.
constexpr int LarguraPreview = 2295 / TwipsPorPixel;
constexpr int AlturaPreview = 1095 / TwipsPorPixel;

// The colour buttons by position: two rows of eight palette indices.
constexpr std::array<int, 16> OrdemCores{0, 8, 4, 6, 2, 3, 1, 5, 15, 7, 12, 14, 10, 11, 9, 13};

// Fills a list with point values 0 to 12, stored as item data; the width and the four distance
// combos all share this list. Callers multiply the value by 30 to get twips.
void preencheLarguras(QComboBox* combo)
{
    static const std::array<std::pair<const char*, int>, 10> entradas{{{"0,00", 0},
                                                                       {"1,00", 1},
                                                                       {"2,00", 2},
                                                                       {"3,00", 3},
                                                                       {"4,00", 4},
                                                                       {"5,00", 5},
                                                                       {"6,00", 6},
                                                                       {"8,00 Pt", 8},
                                                                       {"10,00 Pt", 10},
                                                                       {"12,00 Pt", 12}}};
    for (const auto& [texto, valor] : entradas)
        combo->addItem(QString::fromLatin1(texto), valor);
}

// An index of -1, or any index off the list, gives an invalid QVariant, which toInt turns into 0.
int valorLista(const QComboBox* combo, int posicao)
{
    return combo->itemData(posicao).toInt();
}

// The cell attributes by side.
constexpr int AtributoBorda = bv::richtext::CellBorderLeft;      // + side
constexpr int AtributoDistancia = bv::richtext::CellPaddingLeft; // + side

} // namespace

// ------------------------------------------------------------ PreviewBordas

PreviewBordas::PreviewBordas(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Image1"));
    setFixedSize(LarguraPreview, AlturaPreview);
    setCursor(Qt::PointingHandCursor);
}

QSize PreviewBordas::sizeHint() const
{
    return {LarguraPreview, AlturaPreview};
}

void PreviewBordas::DefineLinha(int lado, bool visivel, int larguraPixels)
{
    m_visivel[lado] = visivel;
    m_largura[lado] = std::max(1, larguraPixels);
    update();
}

void PreviewBordas::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The base colour is painted first, so a side that is not visible shows as blank.
    p.fillRect(rect(), palette().color(QPalette::Base));
    // The cell's corners, as guides for the clicks.
    p.setPen(QPen(Qt::gray, 1, Qt::DotLine));
    p.drawRect(rect().adjusted(3, 5, -4, -5));
    // Line17: left, top, right, bottom.
    const int x0 = 3, y0 = 5, x1 = width() - 4, y1 = height() - 5;
    const std::array<QLine, 4> linhas{QLine(x0, y0, x0, y1), QLine(x0, y0, x1, y0), QLine(x1, y0, x1, y1),
                                      QLine(x0, y1, x1, y1)};
    for (int lado = 0; lado < 4; ++lado) {
        if (!m_visivel[lado])
            continue;
        p.setPen(QPen(Qt::black, m_largura[lado]));
        p.drawLine(linhas[lado]);
    }
}

void PreviewBordas::mouseReleaseEvent(QMouseEvent* evento)
{
    const QPoint ponto = evento->position().toPoint();
    // Pixels become twips, so Image1_Click tests its bands on the 2295 by 1095 scale; a click at
    // pixel (2, 3) arrives as (30, 45).
    emit Clique(ponto.x() * TwipsPorPixel, ponto.y() * TwipsPorPixel);
}

// ------------------------------------------------------------ frmFormatTable

frmFormatTable::frmFormatTable(bv::richtext::RichTextControl* controle, std::function<QColor(int)> paleta,
                               QWidget* parent)
    : QDialog(parent), m_controle(controle), m_paleta(std::move(paleta))
{
    setObjectName(QStringLiteral("frmFormatTable"));
    setWindowTitle(QStringLiteral("Formatar Tabela"));
    setModal(true);

    // Background colour.
    auto* grupoCor = new QGroupBox(QStringLiteral("Cor de fundo "), this);
    auto* gradeCores = new QGridLayout(grupoCor);
    gradeCores->setSpacing(2);
    // The list is filled first so that each button can be stored under its palette index, not its
    // grid position.
    for (int i = 0; i < 16; ++i)
        m_cores.append(nullptr);
    for (int posicao = 0; posicao < 16; ++posicao) {
        const int indice = OrdemCores[posicao];
        auto* b = new QPushButton(grupoCor);
        b->setObjectName(QStringLiteral("btnCor%1").arg(indice));
        b->setProperty("Tag", indice);
        // Each swatch is 13 pixels square, since 195 twips / 15 is 13.
        b->setFixedSize(195 / TwipsPorPixel, 195 / TwipsPorPixel);
        b->setFlat(true);
        b->setAutoFillBackground(true);
        QPalette pb = b->palette();
        pb.setColor(QPalette::Button, m_paleta ? m_paleta(indice) : QColor());
        b->setPalette(pb);
        // The style sheet paints the swatch as well as the palette. White is used when no palette
        // function was given.
        b->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; border: 1px solid gray; }")
                             .arg(m_paleta ? m_paleta(indice).name() : QStringLiteral("white")));
        connect(b, &QPushButton::clicked, this, [this, indice] { btnCor_Click(indice); });
        gradeCores->addWidget(b, posicao / 8, posicao % 8);
        // btnCor(indice) therefore looks buttons up by palette index; position 1, for example,
        // holds the button for index 8.
        m_cores[indice] = b;
    }

    // Vertical alignment.
    auto* grupoAlinhamento = new QGroupBox(QStringLiteral("Alinhamento Vertical"), this);
    auto* la = new QVBoxLayout(grupoAlinhamento);
    m_alinhamento = new QComboBox(grupoAlinhamento);
    m_alinhamento->setObjectName(QStringLiteral("cmbAlinhamento"));
    m_alinhamento->addItems(
        {QStringLiteral("Superior"), QStringLiteral("Centro"), QStringLiteral("Inferior")});
    m_alinhamento->setToolTip(QStringLiteral("Clique para selecionar o alinhamento vertical do texto"));
    connect(m_alinhamento, &QComboBox::activated, this, &frmFormatTable::cmbAlinhamento_Click);
    la->addWidget(m_alinhamento);

    // Borders: the preview and the line width.
    auto* grupoBordas = new QGroupBox(QStringLiteral("Bordas"), this);
    auto* lb = new QVBoxLayout(grupoBordas);
    m_preview = new PreviewBordas(grupoBordas);
    m_amostra = new QLabel(QStringLiteral("AaBbCcDd"), m_preview);
    m_amostra->setObjectName(QStringLiteral("Shape1"));
    m_amostra->setAlignment(Qt::AlignCenter);
    m_amostra->setAutoFillBackground(true);
    // The sample label sits inside the preview, inset from the border lines. It ignores the mouse
    // so that clicks reach PreviewBordas::mouseReleaseEvent.
    m_amostra->setGeometry(20, 18, LarguraPreview - 40, AlturaPreview - 36);
    m_amostra->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(m_preview, &PreviewBordas::Clique, this, &frmFormatTable::Image1_Click);
    lb->addWidget(m_preview, 0, Qt::AlignCenter);
    auto* comoUsar =
        new QLabel(QStringLiteral("Clique num lado para mostrar ou ocultar a borda."), grupoBordas);
    comoUsar->setWordWrap(true);
    lb->addWidget(comoUsar);

    auto* grupoLargura = new QGroupBox(QStringLiteral("Largura da linha (pt)"), this);
    auto* ll = new QVBoxLayout(grupoLargura);
    m_largura = new QComboBox(grupoLargura);
    m_largura->setObjectName(QStringLiteral("cmbLargura"));
    preencheLarguras(m_largura);
    m_largura->setToolTip(QStringLiteral("Clique para selecionar a largura da linha"));
    connect(m_largura, &QComboBox::activated, this, &frmFormatTable::cmbLargura_Click);
    ll->addWidget(m_largura);

    // Text distances.
    auto* grupoDistancias = new QGroupBox(QStringLiteral("Distâncias do texto em relação às bordas"), this);
    auto* ld = new QGridLayout(grupoDistancias);
    const std::array<QString, 4> rotulos{QStringLiteral("Esquerda"), QStringLiteral("Superior"),
                                         QStringLiteral("Direita"), QStringLiteral("Inferior")};
    const std::array<QString, 4> dicas{
        QStringLiteral("Clique para alterar o posicionamento à esquerda do texto na célula"),
        QStringLiteral("Clique para alterar o posicionamento superior do texto na célula"),
        QStringLiteral("Clique para alterar o posicionamento à direita do texto na célula"),
        QStringLiteral("Clique para alterar o posicionamento inferior do texto na célula")};
    for (int lado = 0; lado < 4; ++lado) {
        auto* c = new QComboBox(grupoDistancias);
        c->setObjectName(QStringLiteral("cmbDistancia%1").arg(lado));
        preencheLarguras(c);
        c->setToolTip(dicas[lado]);
        connect(c, &QComboBox::activated, this,
                [this, lado](int posicao) { cmbDistancia_Click(lado, posicao); });
        ld->addWidget(new QLabel(rotulos[lado], grupoDistancias), lado / 2, (lado % 2) * 2);
        ld->addWidget(c, lado / 2, (lado % 2) * 2 + 1);
        m_distancia[lado] = c;
    }

    auto* botoes = new QDialogButtonBox(Qt::Vertical, this);
    m_ok = botoes->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    m_ok->setObjectName(QStringLiteral("bOk"));
    m_ok->setDefault(true);
    m_cancela = botoes->addButton(QStringLiteral("&Cancelar"), QDialogButtonBox::RejectRole);
    m_cancela->setObjectName(QStringLiteral("bcancela"));
    connect(m_ok, &QPushButton::clicked, this, &frmFormatTable::bOk_Click);
    connect(m_cancela, &QPushButton::clicked, this, &QDialog::reject);

    auto* esquerda = new QVBoxLayout;
    esquerda->addWidget(grupoCor);
    esquerda->addWidget(grupoAlinhamento);
    esquerda->addWidget(grupoDistancias);
    auto* meio = new QVBoxLayout;
    meio->addWidget(grupoBordas);
    meio->addWidget(grupoLargura);
    meio->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(esquerda);
    layout->addLayout(meio);
    layout->addWidget(botoes, 0, Qt::AlignTop);

    // The choices are reset here and again on every show, so the controls hold valid indices
    // before the first display.
    InicializaOpcoes();
}

void frmFormatTable::showEvent(QShowEvent* evento)
{
    // Every display starts with nothing chosen.
    InicializaOpcoes();
    QDialog::showEvent(evento);
}

void frmFormatTable::InicializaOpcoes()
{
    m_alinhamento->setCurrentIndex(0);
    m_largura->setCurrentIndex(0);
    // This clears the non-list width that mostraBordasDaCelula may have shown at an earlier
    // display.
    m_largura->setPlaceholderText(QString());
    m_larguraCelula = 0;
    for (QComboBox* c : m_distancia)
        c->setCurrentIndex(0);
    m_flagCor = false;
    m_flagAlinhamento = false;
    m_corAmostra = palette().color(QPalette::Base);
    QPalette pa = m_amostra->palette();
    pa.setColor(QPalette::Window, m_corAmostra);
    m_amostra->setPalette(pa);
    // A value of -1 means "leave this side as the cell has it"; FormataTabela skips any side still
    // at -1.
    m_larguraPendente.fill(-1);
    m_distanciaPendente.fill(-1);
    m_ultimoLado = -1;
    // This runs after the reset, so the cell's own border width can override the width index 0 set
    // above.
    mostraBordasDaCelula();
}

// The preview starts from the borders the cell has, and the width list from
// their width: a width that is none of the list's shows as it is, in points.
void frmFormatTable::mostraBordasDaCelula()
{
    const int tabela = m_controle ? m_controle->tableAtInputPos() : 0;
    const int linha = tabela ? m_controle->tableRowAtInputPos() : 0;
    const int coluna = tabela ? m_controle->tableColAtInputPos() : 0;
    // Outside a table, or when the control has none, the preview and the width list keep what they
    // already hold.
    if (linha < 1 || coluna < 1)
        return;
    int largura = 0;
    for (int lado = 0; lado < 4; ++lado) {
        const int twips = m_controle->tableCellAttribute(tabela, linha, coluna, AtributoBorda + lado);
        // The twips become a pen width in pixels: 0 or 1 twip draws 1 pixel, 61 twips draws 3, and
        // 100 twips draws 4.
        m_preview->DefineLinha(lado, twips > 0, (std::max(twips, 1) - 1) / 30 + 1);
        // The width shown is that of the first bordered side, taken in the order left, top, right,
        // bottom.
        if (twips > 0 && largura == 0)
            largura = twips;
    }
    m_larguraCelula = largura;
    if (largura == 0)
        return;
    const int posicao = m_largura->findData((largura - 1) / 30);
    // Only widths of the form value*30+1 are on the list. 61 twips gives 60 / 30 = 2 with no
    // remainder, so "2,00" is selected. 100 twips leaves a remainder of 9, so the list shows
    // "5,00" (100 / 20 points) as a placeholder instead.
    if (posicao >= 0 && (largura - 1) % 30 == 0) {
        m_largura->setCurrentIndex(posicao);
    } else {
        m_largura->setCurrentIndex(-1);
        m_largura->setPlaceholderText(LocalUsuario().toString(largura / 20.0, 'f', 2));
    }
}

void frmFormatTable::btnCor_Click(int indice)
{
    // Without a palette function, or for an index outside 0 to 15, the click is ignored and the
    // flag stays false.
    if (!m_paleta || indice < 0 || indice > 15)
        return;
    m_corAmostra = m_paleta(indice);
    QPalette pa = m_amostra->palette();
    pa.setColor(QPalette::Window, m_corAmostra);
    m_amostra->setPalette(pa);
    m_amostra->update();
    // Only this flag, not the sample's colour, decides whether FormataTabela sends a background.
    m_flagCor = true;
}

void frmFormatTable::cmbAlinhamento_Click(int)
{
    // Choosing any entry marks the alignment as chosen, even the index 0 that was already shown.
    // The index itself is read at OK.
    m_flagAlinhamento = true;
}

void frmFormatTable::cmbDistancia_Click(int lado, int posicao)
{
    // For example, "3,00" stored at side 2 gives a pending distance of 90 twips.
    m_distanciaPendente[lado] = valorLista(m_distancia[lado], posicao) * 30;
}

int frmFormatTable::valorLargura() const
{
    return valorLista(m_largura, m_largura->currentIndex());
}

int frmFormatTable::larguraTwips() const
{
    // No entry chosen: the cell's own width, as shown.
    if (m_largura->currentIndex() < 0 && m_larguraCelula > 0)
        return m_larguraCelula;
    // A value of 2 gives 61 twips. With index -1 and no cell width, the value reads as 0, which
    // gives 1 twip.
    return valorLargura() * 30 + 1;
}

void frmFormatTable::mostraLinha(int lado, bool visivel)
{
    const int twips = larguraTwips();
    m_preview->DefineLinha(lado, visivel, (twips - 1) / 30 + 1);
    // Hiding a side sets its pending width back to -1, so FormataTabela sends nothing for it.
    m_larguraPendente[lado] = visivel ? twips : -1;
}

void frmFormatTable::cmbLargura_Click(int)
{
    // The side clicked last takes the width; without one, every side the
    // preview shows.
    if (m_ultimoLado >= 0 && m_preview->LinhaVisivel(m_ultimoLado)) {
        mostraLinha(m_ultimoLado, true);
        return;
    }
    for (int lado = 0; lado < 4; ++lado)
        if (m_preview->LinhaVisivel(lado))
            mostraLinha(lado, true);
}

void frmFormatTable::Image1_Click(int x, int y)
{
    int lado = -1;
    // The bands are in twips on the preview's 2295 by 1095 scale. The top and bottom bands are
    // tested first, so a click in a corner toggles a horizontal side.
    if (15 < y && y < 135)
        lado = 1;
    else if (975 < y && y < 1095)
        lado = 3;
    else if (-15 < x && x < 105)
        lado = 0;
    else if (2160 < x && x < 2280)
        lado = 2;
    if (lado >= 0)
        mostraLinha(lado, !m_preview->LinhaVisivel(lado));
    // A click outside every band also stores -1, which sends the next width change to every shown
    // side.
    m_ultimoLado = lado;
}

void frmFormatTable::FormataTabela(long& tabela)
{
    // The flag is cleared before any early return, so Aplicou reports on this call alone.
    m_aplicou = false;
    if (!m_controle)
        return;
    const int linha = m_controle->tableRowAtInputPos();
    const int coluna = m_controle->tableColAtInputPos();
    // Row and column are read before this check, but they are only used once the checks below
    // pass.
    if (tabela == 0)
        return;
    // The cell read above must belong to this table: row and column 0 would
    // address every row of a column, and those of another table the wrong
    // cell.
    if (linha < 1 || coluna < 1 || m_controle->tableAtInputPos() != tabela)
        return;
    const int id = static_cast<int>(tabela);
    // Each refused attribute throws its id, which stops the remaining attributes. Those already
    // sent stay applied, and m_aplicou stays true.
    const auto define = [&](int atributo, int valor) {
        if (!m_controle->setTableCellAttribute(id, linha, coluna, atributo, valor))
            throw atributo;
        m_aplicou = true;
    };
    try {
        if (m_flagCor)
            define(bv::richtext::CellBackground, int(m_corAmostra.rgb() & 0xFFFFFF));
        if (m_flagAlinhamento)
            define(bv::richtext::CellVerticalAlign, m_alinhamento->currentIndex());
        // For each side, the text distance is sent before the border width.
        for (int lado = 0; lado < 4; ++lado) {
            if (m_distanciaPendente[lado] != -1)
                define(AtributoDistancia + lado, m_distanciaPendente[lado]);
            if (m_larguraPendente[lado] != -1)
                define(AtributoBorda + lado, m_larguraPendente[lado]);
        }
    } catch (int) {
        // The control refused the attribute (the table no longer exists).
        TrataErro(5, QStringLiteral("FormatTbl"), QStringLiteral("FormTbl"));
    }
}

void frmFormatTable::bOk_Click()
{
    // The dialog works on the table the text editor last recorded in TabelaAtual. OK closes the
    // dialog even when nothing could be applied.
    long tabela = TabelaAtual;
    FormataTabela(tabela);
    accept();
}
