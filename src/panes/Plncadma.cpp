/*
 * Builds the plan properties dialog, with tabs for general data, print options, additional
 * information and access control, either for a new plan (Inclusao) or for an open one (Alteracao).
 * The constructor lays out the widgets and fills the fixed lists. For Alteracao it also loads the
 * title styles and the plan's record into the fields. When that loading fails, the editing
 * controls are locked and OK is disabled. On OK, ValidaDados checks the fields and moves to the
 * first one refused. A new plan's file is then created from an empty plan file, or the open plan's
 * properties are applied and rolled back on failure. F_Resultado tells the caller how the dialog
 * ended.
 */
#include "panes/Plncadma.h"

#include "foundation/MCRITICA.h"
#include "foundation/MTrataErro.h"
#include "foundation/Pastas.h"
#include "foundation/ServicoMensagens.h"
#include "foundation/TextoLinha.h"
#include "foundation/mdlMultiLanguage.h"
#include "foundation/mdlRegional.h"
#include "model/ErroModelo.h"
#include "model/SenhaPlano.h"
#include "model/TModelo.h"
#include "panes/AnoMesControl.h"
#include "panes/BotoesDialogo.h"
#include "panes/CampoNumeroDialogo.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Ctrl+Tab and Ctrl+Shift+Tab go round the tabs shown. QTabWidget skips
// only disabled tabs, and the print options a new plan does not have yet are
// hidden, not disabled: their fields still take what the program puts there.
class AbasDoPlano : public QTabWidget {
public:
    using QTabWidget::QTabWidget;

protected:
    // Only Ctrl+Tab and Ctrl+Backtab are handled here. Every other key goes to QTabWidget
    // unchanged.
    void keyPressEvent(QKeyEvent* e) override
    {
        if ((e->key() != Qt::Key_Tab && e->key() != Qt::Key_Backtab) || !(e->modifiers() & Qt::ControlModifier)) {
            QTabWidget::keyPressEvent(e);
            return;
        }
        // Backtab, or Tab with Shift held, steps backwards.
        const int passo = e->key() == Qt::Key_Backtab || (e->modifiers() & Qt::ShiftModifier) ? -1 : 1;
        for (int i = 1; i < count(); ++i) {
            // The double modulo keeps the index in range when stepping backwards. With 4 tabs and
            // the first one current, a step of -1 gives ((0 − 1) % 4 + 4) % 4 = 3, the last tab.
            // Hidden or disabled tabs are passed over, and if no other tab is usable the current
            // one stays.
            const int aba = ((currentIndex() + passo * i) % count() + count()) % count();
            if (isTabVisible(aba) && isTabEnabled(aba)) {
                setCurrentIndex(aba);
                break;
            }
        }
        // The key is accepted even when no other tab was found, so it goes no further.
        e->accept();
    }
};

const QString ModuloPlncadma = QStringLiteral("PLNCADMA");
const QString Atencao = QStringLiteral("Atenção");

// A wrapping grey label used for the explanatory texts on each tab.
QLabel* explicacao(const QString& texto, QWidget* pai)
{
    auto* l = new QLabel(texto, pai);
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("color: #6e6e6e;"));
    return l;
}

// A maximum of zero or less leaves the line edit's own length limit in place.
QLineEdit* campo(const char* nome, int maximo, QWidget* pai)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    if (maximo > 0)
        e->setMaxLength(maximo);
    return e;
}

// Blank text, or text LeNumeroUsuario cannot read, yields no value. Callers treat that as "nothing
// to use".
std::optional<double> numeroDigitado(const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double v = LeNumeroUsuario(t, &ok);
    if (!ok)
        return std::nullopt;
    return v;
}

// A file name without folders: no separators, no "..", no control
// characters.
bool NomeArquivoSeguro(const QString& nome)
{
    if (nome.contains(QLatin1Char('/')) || nome.contains(QLatin1Char('\\')) ||
        nome.contains(QStringLiteral("..")))
        return false;
    // A leading dot would make a hidden file (".plnx" has no name at all).
    if (nome.startsWith(QLatin1Char('.')))
        return false;
    for (const QChar c : nome)
        if (c.category() == QChar::Other_Control)
            return false;
    return true;
}

// A colour as listed in the colour combo: its name, and the palette index kept in the item's data.
struct Cor {
    const char* nome;
    int indice;
};
// This order is the combo's order. The indices are not in sequence, so a colour is always found by
// its item data and never by its row.
const Cor Cores[] = {{"Preto", 0},        {"Cinza", 8},         {"Cinza claro", 7},     {"Azul", 1},
                     {"Azul claro", 9},   {"Azul petróleo", 3}, {"Azul turqueza", 11},  {"Verde", 2},
                     {"Verde claro", 10}, {"Vermelho", 12},     {"Vermelho escuro", 4}, {"Violeta", 5},
                     {"Rosa", 13},        {"Ouro", 6},          {"Amarelo", 14},        {"Branco", 15}};

// The sizes offered in the size combo. The combo is editable, so other sizes can be typed.
const char* const Tamanhos[] = {"6",  "7",  "8",  "9",  "10", "11", "12", "14", "16", "18", "20",
                                "24", "28", "32", "36", "40", "44", "48", "60", "72", "84", "96"};

} // namespace

QColor CorPaletaEstilo(int indice)
{
    static const QRgb paleta[16] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080,
                                    0x808000, 0xC0C0C0, 0x808080, 0x0000FF, 0x00FF00, 0x00FFFF,
                                    0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
    // An index outside 0–15 takes entry 0.
    return QColor(paleta[(indice >= 0 && indice < 16) ? indice : 0]);
}

QString ValorInteiro(const QString& texto)
{
    const auto v = numeroDigitado(texto);
    // Text that is not a number, or whose magnitude exceeds the int range, is returned exactly as
    // typed.
    if (!v || std::fabs(*v) > 2147483647.0)
        return texto;
    // Rounded as the field checks round, so that what was accepted is what
    // is stored ("0,6" products is one product, not none).
    return QString::number(static_cast<long long>(std::nearbyint(*v)));
}

Plncadma::Plncadma(Operacao operacao, TPlano* plano, QWidget* parent)
    : QDialog(parent), F_Operacao(operacao), m_plano(plano)
{
    setObjectName(QStringLiteral("Plncadma"));
    // The empty plan file that PlnInc creates a new plan from.
    m_planoVazio = PastaBin() + QStringLiteral("/PlanoX.mdb");
    // The order matters. Inicia loads the styles into lTip and shows them through the combos, so
    // the widgets must exist and the lists must be filled first.
    montaJanela();
    PreencheListas();
    if (!Inicia()) {
        // A failed start still shows the dialog, but with the editing controls and OK disabled.
        BloqueiaEdicao();
        return;
    }
    if (F_Operacao == Operacao::Alteracao)
        PreparaAlteracao();
    else
        PreparaInclusao();
}

Plncadma::~Plncadma() = default;

void Plncadma::montaJanela()
{
    setWindowTitle(QStringLiteral("Propriedades e Configurações"));
    // The title bar offers only the close button. Closing that way goes through closeEvent.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    auto* raiz = new QVBoxLayout(this);
    tabplano = new AbasDoPlano(this);
    tabplano->setObjectName(QStringLiteral("tabplano"));
    tabplano->addTab(montaGeral(), QStringLiteral("Geral"));
    tabplano->addTab(montaImpressao(), QStringLiteral("Opções de Impressão"));
    tabplano->addTab(montaInformacoes(), QStringLiteral("Informações Adicionais"));
    tabplano->addTab(montaAcesso(), QStringLiteral("Controle de Acesso"));
    raiz->addWidget(tabplano, 1);
    const BotoesOkCancelar botoes = CriaBotoesOkCancelar(this);
    bOk = botoes.ok;
    bcancela = botoes.cancela;
    // Cancel never becomes the Enter button when it has focus.
    bcancela->setAutoDefault(false);
    raiz->addLayout(botoes.linha);
    connect(bOk, &QPushButton::clicked, this, &Plncadma::Ok);
    connect(bcancela, &QPushButton::clicked, this, &Plncadma::Cancela);
}

QWidget* Plncadma::montaGeral()
{
    auto* aba = new QWidget;
    auto* v = new QVBoxLayout(aba);

    auto* gArq = new QGroupBox(QStringLiteral("Arquivo: "), aba);
    auto* la = new QGridLayout(gArq);
    la->addWidget(
        explicacao(QStringLiteral("Informe o nome do arquivo do plano e a pasta onde ele será gravado."),
                   gArq),
        0, 0, 1, 3);
    tPlnArq = campo("tPlnArq", 0, gArq);
    tPlnPath = campo("tPlnPath", 0, gArq);
    tPlnPath->setReadOnly(true);
    // The folder can be changed only through the "..." button, so the field is read-only and drawn
    // with the button background.
    tPlnPath->setBackgroundRole(QPalette::Button);
    tPlnPath->setStyleSheet(QStringLiteral("QLineEdit { background: palette(button); }"));
    barq = new QPushButton(QStringLiteral("..."), gArq);
    barq->setObjectName(QStringLiteral("barq"));
    barq->setAutoDefault(false);
    barq->setFixedWidth(barq->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);
    la->addWidget(new QLabel(QStringLiteral("Arquivo:"), gArq), 1, 0);
    la->addWidget(tPlnArq, 1, 1, 1, 2);
    la->addWidget(new QLabel(QStringLiteral("Pasta:"), gArq), 2, 0);
    la->addWidget(tPlnPath, 2, 1);
    la->addWidget(barq, 2, 2);
    cPlnBackup = new QCheckBox(QStringLiteral("Manter cópia de segurança (backup)"), gArq);
    cPlnBackup->setObjectName(QStringLiteral("cPlnBackup"));
    cPlnBackup->setChecked(true);
    la->addWidget(cPlnBackup, 3, 0, 1, 3);
    auto* hMin = new QHBoxLayout;
    cPlnAutoSave = new QCheckBox(QStringLiteral("Gravação automátiva a cada"), gArq);
    cPlnAutoSave->setObjectName(QStringLiteral("cPlnAutoSave"));
    cPlnAutoSave->setChecked(true);
    tPlnMin = campo("tPlnMin", 4, gArq);
    // Defaults for a new plan: automatic saving every 10 minutes, with backup on.
    // CarregaDadosPlano overwrites them for an open plan.
    tPlnMin->setText(QStringLiteral("10"));
    tPlnMin->setMaximumWidth(tPlnMin->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 10);
    hMin->addWidget(cPlnAutoSave);
    hMin->addWidget(tPlnMin);
    hMin->addWidget(new QLabel(QStringLiteral("minuto(s)."), gArq));
    hMin->addStretch(1);
    la->addLayout(hMin, 4, 0, 1, 3);
    la->setColumnStretch(1, 1);
    v->addWidget(gArq);

    auto* gPar = new QGroupBox(QStringLiteral("Parâmetros do Planejamento Financeiro"), aba);
    auto* lp = new QGridLayout(gPar);
    // Locked, borderless, white and bold; long descriptions wrap.
    tmodnom = new QLabel(gPar);
    tmodnom->setObjectName(QStringLiteral("tmodnom"));
    tmodnom->setWordWrap(true);
    tmodnom->setAutoFillBackground(true);
    tmodnom->setMargin(3);
    tmodnom->setStyleSheet(QStringLiteral("QLabel { background: white; font-weight: bold; }"));
    lp->addWidget(new QLabel(QStringLiteral("Roteiro:"), gPar), 0, 0);
    lp->addWidget(tmodnom, 0, 1, 1, 2);
    lp->addWidget(
        explicacao(QStringLiteral("Para alterar o roteiro, utilize a opção 'Trocar Roteiro' do menu "
                                  "Ferramentas"),
                   gPar),
        1, 1, 1, 2);
    amDatIniPln = new AnoMesControl(gPar);
    amDatIniPln->setObjectName(QStringLiteral("amDatIniPln"));
    lp->addWidget(new QLabel(QStringLiteral("Data de início das operações:"), gPar), 2, 0);
    lp->addWidget(amDatIniPln, 2, 1);
    cmbPlnPeriodo = new QComboBox(gPar);
    cmbPlnPeriodo->setObjectName(QStringLiteral("cmbPlnPeriodo"));
    lp->addWidget(new QLabel(QStringLiteral("Período de planejamento:"), gPar), 3, 0);
    lp->addWidget(cmbPlnPeriodo, 3, 1);
    lqtdpro = new QLabel(QStringLiteral("Número de produtos ou serviços:"), gPar);
    lqtdpro->setObjectName(QStringLiteral("lqtdpro"));
    auto* hQtd = new QHBoxLayout;
    tPlnQtdPro = campo("tPlnQtdPro", 10, gPar);
    tPlnQtdPro->setToolTip(QStringLiteral("Informe a quantidade de produtos de seu Negócio."));
    UpDownProd = new QSpinBox(gPar);
    UpDownProd->setObjectName(QStringLiteral("UpDownProd"));
    // The arrows run from 1 to 10 and start at 10. They drive the count field through
    // valueChanged.
    UpDownProd->setRange(1, 10);
    UpDownProd->setValue(10);
    // Only as wide as its arrows. NoFocus keeps Tab moving between the text fields.
    UpDownProd->setFixedWidth(UpDownProd->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 6);
    UpDownProd->setFocusPolicy(Qt::NoFocus);
    hQtd->setSpacing(1);
    hQtd->addWidget(tPlnQtdPro);
    hQtd->addWidget(UpDownProd);
    hQtd->addStretch(1);
    lp->addWidget(lqtdpro, 4, 0);
    lp->addLayout(hQtd, 4, 1);
    lp->addWidget(explicacao(QStringLiteral("Escolha como deseja inserir informações de vendas de "
                                            "produtos/serviços:"),
                             gPar),
                  5, 0, 1, 3);
    optRecQtd = new QRadioButton(QStringLiteral("Informarei vendas físicas (quantidades vendidas)"), gPar);
    optRecQtd->setObjectName(QStringLiteral("optRecQtd"));
    optPlnRecFat = new QRadioButton(QStringLiteral("Informarei o Faturamento (receitas)"), gPar);
    optPlnRecFat->setObjectName(QStringLiteral("optPlnRecFat"));
    optRecQtd->setChecked(true);
    lp->addWidget(optRecQtd, 6, 0, 1, 3);
    lp->addWidget(optPlnRecFat, 7, 0, 1, 3);
    lp->setColumnStretch(2, 1);
    v->addWidget(gPar);
    v->addStretch(1);

    // The arrows write their value into the count field. The field itself can also be typed into,
    // and typing does not move the arrows, so the two may disagree until an arrow or the Up/Down
    // key is used.
    connect(UpDownProd, &QSpinBox::valueChanged, this,
            [this](int valor) { tPlnQtdPro->setText(QString::number(valor)); });
    connect(barq, &QPushButton::clicked, this, &Plncadma::escolhePasta);
    // The filter trims these fields when they lose focus and gives the count field the Up and Down
    // keys (see eventFilter). The count field's accepted range starts at 1 and ends at the product
    // maximum. DefineMaximoProdutos resets that maximum later.
    for (QLineEdit* e : {tPlnArq, tPlnPath, tPlnMin, tPlnQtdPro})
        e->installEventFilter(this);
    // Numbers are taken as the data-entry fields take them: whole where a
    // fraction means nothing, refused with a tip when left otherwise.
    campodialogo::Prepara(tPlnQtdPro, NumeroED::Inteiro, 1, m_maximoProdutos);
    campodialogo::Prepara(tPlnMin, NumeroED::Inteiro, 1, 32767); // a 16-bit column
    return aba;
}

QWidget* Plncadma::montaImpressao()
{
    auto* aba = new QWidget;
    auto* v = new QVBoxLayout(aba);
    auto* gRod = new QGroupBox(QStringLiteral("Rodapé"), aba);
    auto* lr = new QVBoxLayout(gRod);
    lr->addWidget(explicacao(QStringLiteral("Texto a ser exibido no rodapé de todas as páginas, quando forem "
                                            "impressas"),
                             gRod));
    // The footer is limited to the plan's header length and kept to a single line.
    tPlnCab = campo("tPlnCab", TPlano::TamanhoMaximoCabecalho, gRod);
    tPlnCab->setValidator(new ValidadorTextoLinha(tPlnCab));
    lr->addWidget(tPlnCab);
    cPlnNumPag = new QCheckBox(QStringLiteral("Incluir numeração de páginas"), gRod);
    cPlnNumPag->setObjectName(QStringLiteral("cPlnNumPag"));
    cPlnNumPag->setChecked(true);
    lr->addWidget(cPlnNumPag);
    v->addWidget(gRod);

    auto* gTam = new QGroupBox(QStringLiteral("Tamanho dos relatórios financeiros "), aba);
    auto* lt = new QVBoxLayout(gTam);
    lt->addWidget(
        explicacao(QStringLiteral("Quando impressos, alguns relatórios financeiros gastam mais de uma "
                                  "página. Você pode indicar ao Bravento como estes relatórios serão "
                                  "impressos:"),
                   gTam));
    oTamOri = new QRadioButton(QStringLiteral("Imprimir relatórios no tamanho original"), gTam);
    oTamOri->setObjectName(QStringLiteral("oTamOri"));
    oPlnFitToPage =
        new QRadioButton(QStringLiteral("Ajustar relatórios para que utilizem apenas uma página"), gTam);
    oPlnFitToPage->setObjectName(QStringLiteral("oPlnFitToPage"));
    oZoomMin = new QRadioButton(
        QStringLiteral("Tentar ajustar para uma página, desde que não fique menor que"), gTam);
    oZoomMin->setObjectName(QStringLiteral("oZoomMin"));
    // The default is fitting reports to one page, with 50 as the minimum zoom. CarregaDadosPlano
    // selects the stored option instead.
    oPlnFitToPage->setChecked(true);
    tZoomMin = campo("tZoomMin", 4, gTam);
    tZoomMin->setText(QStringLiteral("50"));
    tZoomMin->setMaximumWidth(tZoomMin->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 10);
    lt->addWidget(oTamOri);
    lt->addWidget(oPlnFitToPage);
    auto* hz = new QHBoxLayout;
    hz->addWidget(oZoomMin);
    hz->addWidget(tZoomMin);
    hz->addWidget(new QLabel(QStringLiteral("% do tamanho original."), gTam));
    hz->addStretch(1);
    lt->addLayout(hz);
    v->addWidget(gTam);

    auto* gSec = new QGroupBox(QStringLiteral("Seções, títulos e subtítulos do documento "), aba);
    auto* ls = new QGridLayout(gSec);
    auto* hq = new QHBoxLayout;
    tPlnNivQue = campo("tPlnNivQue", 2, gSec);
    // The default page-break level for a new plan.
    tPlnNivQue->setText(QStringLiteral("1"));
    tPlnNivQue->setMaximumWidth(tPlnNivQue->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 10);
    hq->addWidget(new QLabel(
        QStringLiteral("Saltar (\"quebrar\") página sempre que for imprimir tópico de nível:"), gSec));
    hq->addWidget(tPlnNivQue);
    hq->addWidget(new QLabel(QStringLiteral("ou inferior."), gSec));
    hq->addStretch(1);
    ls->addLayout(hq, 0, 0, 1, 4);
    ls->addWidget(
        explicacao(QStringLiteral("Formato e tamanho de fontes de textos, títulos e subtítulos:"), gSec), 1,
        0, 1, 4);
    lTip = new QListWidget(gSec);
    lTip->setObjectName(QStringLiteral("lTip"));
    lTip->setMaximumWidth(200);
    ls->addWidget(lTip, 2, 0, 6, 1);
    CmbFontes = new QComboBox(gSec);
    CmbFontes->setObjectName(QStringLiteral("CmbFontes"));
    cmbFontSize = new QComboBox(gSec);
    cmbFontSize->setObjectName(QStringLiteral("cmbFontSize"));
    cmbFontSize->setEditable(true);
    cmbAlinhamento = new QComboBox(gSec);
    cmbAlinhamento->setObjectName(QStringLiteral("cmbAlinhamento"));
    cmbCores = new QComboBox(gSec);
    cmbCores->setObjectName(QStringLiteral("cmbCores"));
    ls->addWidget(new QLabel(QStringLiteral("Fonte"), gSec), 2, 1);
    ls->addWidget(CmbFontes, 2, 2, 1, 2);
    ls->addWidget(new QLabel(QStringLiteral("Tamanho"), gSec), 3, 1);
    ls->addWidget(cmbFontSize, 3, 2);
    ls->addWidget(new QLabel(QStringLiteral("Alinhamento"), gSec), 4, 1);
    ls->addWidget(cmbAlinhamento, 4, 2);
    ls->addWidget(new QLabel(QStringLiteral("Cor"), gSec), 5, 1);
    ls->addWidget(cmbCores, 5, 2);
    auto* he = new QHBoxLayout;
    chkNegrito = new QCheckBox(QStringLiteral("Negrito"), gSec);
    chkNegrito->setObjectName(QStringLiteral("chkNegrito"));
    chkItalico = new QCheckBox(QStringLiteral("Itálico"), gSec);
    chkItalico->setObjectName(QStringLiteral("chkItalico"));
    chkSublinhado = new QCheckBox(QStringLiteral("Sublinhado"), gSec);
    chkSublinhado->setObjectName(QStringLiteral("chkSublinhado"));
    he->addWidget(new QLabel(QStringLiteral("Efeitos:"), gSec));
    he->addWidget(chkNegrito);
    he->addWidget(chkItalico);
    he->addWidget(chkSublinhado);
    he->addStretch(1);
    ls->addLayout(he, 6, 1, 1, 3);
    ls->addWidget(new QLabel(QStringLiteral("Exemplo (pré-visualização):"), gSec), 7, 1);
    lblPreVisu = new QLabel(QStringLiteral("AaBbCcDdEe"), gSec);
    lblPreVisu->setObjectName(QStringLiteral("lblPreVisu"));
    lblPreVisu->setMinimumHeight(48);
    lblPreVisu->setFrameShape(QFrame::StyledPanel);
    // The preview starts in Arial 12. MostraEstilo and the style controls change this font, and
    // estiloDosControles reads the style back from it.
    m_fontePreVisu = QFont(QStringLiteral("Arial"), 12);
    lblPreVisu->setFont(m_fontePreVisu);
    ls->addWidget(lblPreVisu, 8, 1, 1, 3);
    ls->setColumnStretch(3, 1);
    v->addWidget(gSec);
    v->addStretch(1);

    connect(lTip, &QListWidget::currentRowChanged, this, [this](int) { nivelSelecionado(); });
    lTip->installEventFilter(this);
    // Any change to a style control marks the level's style as changed, except while MostraEstilo
    // or PreencheListas are setting the controls. The preview is refreshed either way.
    auto alterado = [this] {
        if (!m_mostrandoEstilo)
            M_EstiloAlterado = true;
        atualizaPreVisu();
    };
    for (QCheckBox* c : {chkNegrito, chkItalico, chkSublinhado})
        connect(c, &QCheckBox::toggled, this, alterado);
    connect(cmbAlinhamento, &QComboBox::currentIndexChanged, this, alterado);
    connect(cmbCores, &QComboBox::currentIndexChanged, this, alterado);
    // The family goes into the preview font before alterado runs, since the style is read back
    // from that font.
    connect(CmbFontes, &QComboBox::currentIndexChanged, this, [this, alterado](int i) {
        if (i >= 0)
            m_fontePreVisu.setFamily(CmbFontes->itemText(i));
        alterado();
    });
    // A size is taken only when an item is chosen or confirmed, or when the box loses focus
    // (eventFilter). Keystrokes alone do not apply it.
    connect(cmbFontSize, &QComboBox::activated, this, [this](int) { tamanhoDigitado(); });
    cmbFontSize->installEventFilter(this);
    // Judged before the size reaches the preview.
    // A percentage: "75,6" is taken and stored as 76, as the print options
    // dialog takes it for the same setting.
    campodialogo::Prepara(tZoomMin, NumeroED::Percentual, 10, 100);
    campodialogo::Prepara(tPlnNivQue, NumeroED::Inteiro, 0, 255);
    campodialogo::Prepara(cmbFontSize->lineEdit(), NumeroED::Positivo, 1, 1638, cmbFontSize);
    return aba;
}

QWidget* Plncadma::montaInformacoes()
{
    auto* aba = new QWidget;
    auto* v = new QVBoxLayout(aba);
    auto* g = new QGroupBox(QStringLiteral("Informações adicionais "), aba);
    auto* f = new QFormLayout(g);
    f->addRow(
        explicacao(QStringLiteral("Além de agregar informações sobre o documento, os dados a seguir são "
                                  "utilizados na elaboração da capa que o Bravento gera automaticamente "
                                  "quando o seu projeto for impresso."),
                   g));
    tPlnNomEmp = campo("tPlnNomEmp", TPlano::TamanhoMaximoNomeEmpresa, g);
    tPlnnom = campo("tPlnnom", TPlano::TamanhoMaximoNome, g);
    tPlnRespNom = campo("tPlnRespNom", TPlano::TamanhoMaximoResponsavel, g);
    // Names printed on the cover and written into the exported files: one
    // line each, whatever a paste brings.
    for (QLineEdit* e : {tPlnNomEmp, tPlnnom, tPlnRespNom})
        e->setValidator(new ValidadorTextoLinha(e));
    tPlnRespEnd = new QPlainTextEdit(g);
    tPlnRespEnd->setObjectName(QStringLiteral("tPlnRespEnd"));
    // Tab moves to the next field instead of typing a tab character.
    tPlnRespEnd->setTabChangesFocus(true);
    f->addRow(QStringLiteral("Empresa/Departamento:"), tPlnNomEmp);
    f->addRow(QStringLiteral("Título do Projeto:"), tPlnnom);
    f->addRow(QStringLiteral("Responsável pelo projeto:"), tPlnRespNom);
    f->addRow(new QLabel(QStringLiteral("Informações para contato/Alertas para o leitor do Projeto"), g));
    f->addRow(tPlnRespEnd);
    v->addWidget(g);
    // The title field is trimmed when it loses focus.
    tPlnnom->installEventFilter(this);
    // At most 300 characters in the contact text.
    connect(tPlnRespEnd, &QPlainTextEdit::textChanged, this, [this] {
        const QString t = tPlnRespEnd->toPlainText();
        // A longer entry is cut to the limit and the cursor moved to the end. setPlainText fires
        // textChanged again, and that second call finds the text within the limit and stops.
        if (t.size() > TPlano::TamanhoMaximoEnderecamento) {
            tPlnRespEnd->setPlainText(t.left(TPlano::TamanhoMaximoEnderecamento));
            tPlnRespEnd->moveCursor(QTextCursor::End);
        }
    });
    // Its focus changes switch OK's default status on and off (see eventFilter).
    tPlnRespEnd->installEventFilter(this);
    return aba;
}

QWidget* Plncadma::montaAcesso()
{
    auto* aba = new QWidget;
    auto* v = new QVBoxLayout(aba);
    auto* g = new QGroupBox(QStringLiteral("Controle de acesso ao documento "), aba);
    auto* lg = new QGridLayout(g);
    lg->addWidget(
        explicacao(QStringLiteral("Você pode criar uma senha de acesso ao documento. Documentos com "
                                  "controle de acesso só podem ser abertos após a inserção correta da "
                                  "senha  de acesso previamente cadastrada."),
                   g),
        0, 0, 1, 3);
    tPlnSen = campo("tPlnSen", 0, g);
    // This field only shows whether a password is set. Changes go through the password change
    // panel.
    tPlnSen->setReadOnly(true);
    tPlnSen->setEchoMode(QLineEdit::Password);
    tPlnSen->setStyleSheet(QStringLiteral("QLineEdit { background: palette(button); }"));
    btrocasenha = new QPushButton(QStringLiteral("Alterar senha de acesso"), g);
    btrocasenha->setObjectName(QStringLiteral("btrocasenha"));
    btrocasenha->setAutoDefault(false);
    lg->addWidget(new QLabel(QStringLiteral("Senha de acesso:"), g), 1, 0);
    lg->addWidget(tPlnSen, 1, 1);
    lg->addWidget(btrocasenha, 1, 2);
    lg->setColumnStretch(1, 1);
    v->addWidget(g);

    pTrocaSenha = new QGroupBox(QStringLiteral("Troca de senha "), aba);
    pTrocaSenha->setObjectName(QStringLiteral("pTrocaSenha"));
    auto* lt = new QFormLayout(pTrocaSenha);
    lt->addRow(
        explicacao(QStringLiteral("Para alterar a senha de acesso, você deverá conhecer a senha atual. Se "
                                  "o documento não tiver uma senha cadastrada, deixe o campo 'Senha atual' "
                                  "em branco."),
                   pTrocaSenha));
    // The current password field takes up to 40 characters, and the new password and confirmation
    // up to 30 each.
    tSenhaAtual = campo("tSenhaAtual", 40, pTrocaSenha);
    tsennov = campo("tsennov", 30, pTrocaSenha);
    tsencon = campo("tsencon", 30, pTrocaSenha);
    for (QLineEdit* e : {tSenhaAtual, tsennov, tsencon})
        e->setEchoMode(QLineEdit::Password);
    lt->addRow(QStringLiteral("Senha atual:"), tSenhaAtual);
    lt->addRow(QStringLiteral("Nova senha:"), tsennov);
    lt->addRow(QStringLiteral("Confirmação da senha:"), tsencon);
    // The panel stays hidden until "Alterar senha de acesso" is pressed. ValidaDados checks the
    // passwords only while the panel is shown.
    pTrocaSenha->setVisible(false);
    v->addWidget(pTrocaSenha);
    v->addStretch(1);
    connect(btrocasenha, &QPushButton::clicked, this, &Plncadma::trocaSenha);
    return aba;
}

void Plncadma::PreencheListas()
{
    // Filling the lists is not a change of the style shown.
    m_mostrandoEstilo = true;
    cmbAlinhamento->clear();
    // The item data 0–3 is the alignment code stored for each level. The code is read back, not
    // the row.
    cmbAlinhamento->addItem(QStringLiteral("Esquerda"), 0);
    cmbAlinhamento->addItem(QStringLiteral("Direita"), 1);
    cmbAlinhamento->addItem(QStringLiteral("Centro"), 2);
    cmbAlinhamento->addItem(QStringLiteral("Justificar"), 3);
    CmbFontes->clear();
    // Every font family installed on this computer. MostraEstilo adds a stored family that is
    // missing.
    CmbFontes->addItems(QFontDatabase::families());
    cmbFontSize->clear();
    for (const char* t : Tamanhos)
        cmbFontSize->addItem(QLatin1String(t));
    cmbCores->clear();
    for (const Cor& c : Cores)
        cmbCores->addItem(QString::fromUtf8(c.nome), c.indice);
    m_mostrandoEstilo = false;
    // The lists are now a base, not an edit.
    M_EstiloAlterado = false;
}

bool Plncadma::Inicia()
{
    M_Recarregar = false;
    // A new plan has no stored record or styles. Only Alteracao loads them.
    if (F_Operacao != Operacao::Alteracao)
        return true;
    // The plan's record is what the dialog edits: without it there is
    // nothing to show (the program's message "record deleted").
    if (!m_plano || !m_plano->carregado()) {
        MostraErroPrograma(1, 100, ModuloPlncadma, QStringLiteral("06"));
        return false;
    }
    // An exception while loading is reported through TrataErro and counts as a failed start.
    try {
        return CarregaEstilos();
    } catch (const std::exception& e) {
        TrataErro(NumeroErro(e), ModuloPlncadma, QStringLiteral("Inicia"));
        return false;
    }
}

bool Plncadma::CarregaEstilos()
{
    lTip->clear();
    // One list row per style level, titled from the plan. M_Estilos holds the working copy that
    // GuardaEstilo updates and propriedades hands back.
    for (int n = 0; n < TPlano::NiveisEstilo; ++n) {
        lTip->addItem(m_plano->Titulo(n));
        EstiloTitulo& e = M_Estilos.at(static_cast<size_t>(n));
        e.alinhamento = m_plano->Alinhamento(n);
        e.efeito = m_plano->Efeito(n);
        e.cor = m_plano->CorFonte(n);
        e.fonte = m_plano->Fonte(n);
        e.tamanho = m_plano->TamanhoFonte(n);
    }
    // Row 0 is selected before MostraEstilo, which shows the current row.
    lTip->setCurrentRow(0);
    MostraEstilo();
    return true;
}

void Plncadma::PreparaAlteracao()
{
    if (!CarregaDadosPlano()) {
        BloqueiaEdicao();
        return;
    }
    // The title names the plan's file.
    setWindowTitle(FormataMensagem(QStringLiteral("Plano '%1%' [Alteração]"), tPlnArq->text()));
    lTip->setEnabled(true);
    M_EstiloAlterado = false;
    M_NivelAtual = 0;
    HabilitaEdicao(true);
    // An open plan keeps its file name and folder.
    HabilitaArquivo(false);
    // An open plan's dialog opens on the print options tab.
    tabplano->setCurrentIndex(AbaImpressao);
}

bool Plncadma::CarregaDadosPlano()
{
    try {
        const TPlano& p = *m_plano;
        const QString caminho = p.Path();
        tPlnArq->setText(ExtraiNomeArquivo(caminho));
        tPlnPath->setText(PastaArquivo(caminho));
        tPlnnom->setText(p.Nome());
        TModelo* modelo = p.Modelo();
        if (modelo) {
            // When the template is loaded, the period list follows its "MaxAnos" and the product
            // maximum follows its limit. Without a template, the plan's template code stands in
            // for both name and description, and the plan's own period sets the list length.
            SetaModelo(modelo->Nome(), modelo->DescricaoResumida(),
                       modelo->Propriedades(QStringLiteral("MaxAnos")).toInt());
            DefineMaximoProdutos(modelo->NumeroMaximoProdutos());
        } else
            SetaModelo(p.CodigoModelo(), p.CodigoModelo(), p.PeriodoPlanejamento());
        optPlnRecFat->setChecked(p.ReceitaPorFaturamento());
        optRecQtd->setChecked(!p.ReceitaPorFaturamento());
        lqtdpro->setText(QStringLiteral("Quantidade de Produtos"));
        tPlnRespNom->setText(p.NomeResponsavel());
        tPlnRespEnd->setPlainText(p.Enderecamento());
        // The plan gives its date as the user's date text.
        const QDate inicio = LeDataUsuario(p.DataInicioPlano());
        if (inicio.isValid())
            amDatIniPln->setData(inicio);
        // A period outside the list leaves the selection SetaModelo made, which is the last entry.
        if (p.PeriodoPlanejamento() >= 0 && p.PeriodoPlanejamento() < cmbPlnPeriodo->count())
            cmbPlnPeriodo->setCurrentIndex(p.PeriodoPlanejamento());
        tPlnNomEmp->setText(p.NomeEmpresa());
        tPlnQtdPro->setText(QString::number(p.QTDProdutos()));
        {
            // Signals are blocked so that setting the arrows does not write back into the count
            // field a second time.
            const QSignalBlocker b(UpDownProd);
            UpDownProd->setValue(p.QTDProdutos());
        }
        // Only whether there is a password is shown, never the password.
        tPlnSen->setText(p.Senha().isEmpty() ? QString() : QStringLiteral("********"));
        tPlnCab->setText(p.Cabecalho());
        cPlnNumPag->setChecked(p.NumeroPagina());
        cPlnBackup->setChecked(p.Backup());
        // An interval under 1 minute reads as automatic saving off, with an empty field.
        if (p.Minutos() < 1) {
            tPlnMin->clear();
            cPlnAutoSave->setChecked(false);
        } else {
            tPlnMin->setText(QString::number(p.Minutos()));
            cPlnAutoSave->setChecked(true);
        }
        // The zoom field is filled only for the minimum-zoom option. A stored fit-to-page takes
        // precedence, and when neither is set the original size is chosen.
        tZoomMin->clear();
        if (p.ImprimirFitToPage()) {
            oPlnFitToPage->setChecked(true);
        } else if (p.ZoomMinimo() > 0) {
            oZoomMin->setChecked(true);
            tZoomMin->setText(QString::number(p.ZoomMinimo()));
        } else {
            oTamOri->setChecked(true);
        }
        tPlnNivQue->setText(QString::number(p.NivelQuebra()));
        return true;
    } catch (const std::exception& e) {
        TrataErro(NumeroErro(e), ModuloPlncadma, QStringLiteral("05"));
        return false;
    }
}

void Plncadma::PreparaInclusao()
{
    setWindowTitle(QStringLiteral("Plano (Inclusão)"));
    // The suggested file name for a new plan, already ending in the plan extension that
    // eventFilter adds.
    tPlnArq->setText(QStringLiteral("NovoProjeto") + QStringLiteral(".plnx"));
    // The user's plans folder, made on first use.
    const QString planos = PastaPlanos();
    QDir().mkpath(planos);
    tPlnPath->setText(QDir::toNativeSeparators(planos));
    tPlnnom->setText(QStringLiteral("Título do Documento/Estudo/Projeto"));
    tPlnNomEmp->setText(QStringLiteral("Nome da Empresa/Produto/Inovação"));
    tPlnRespNom->clear();
    tPlnCab->clear();
    tPlnRespEnd->setPlainText(
        QStringLiteral("Todas as informações contidas nesse documento são de caráter confidencial."));
    // The longest period is chosen by default.
    if (cmbPlnPeriodo->count() > 0)
        cmbPlnPeriodo->setCurrentIndex(cmbPlnPeriodo->count() - 1);
    // The style list stays disabled for a new plan, which has no stored styles to edit.
    lTip->setEnabled(false);
    HabilitaEdicao(true);
    HabilitaArquivo(true);
    // A new plan has no print options yet (AbasDoPlano: not by Ctrl+Tab either).
    tabplano->setTabVisible(AbaImpressao, false);
    tabplano->setCurrentIndex(AbaGeral);
}

// Fills the period list from the template's number of years beyond the first twelve months. A
// period of 2 gives "12 meses", "12 meses + 1 ano" and "12 meses + 2 anos", and index 2 is
// selected.
void Plncadma::SetaModelo(const QString& P_ModNom, const QString& P_ModDsc, int P_Periodo)
{
    tmodnom->setText(P_ModDsc);
    tmodnom->setProperty("tag", P_ModNom);
    cmbPlnPeriodo->clear();
    cmbPlnPeriodo->addItem(QStringLiteral("12 meses"));
    // Twelve months and then each year the template plans after the first:
    // its "MaxAnos" 4 gives five entries, up to year V.
    for (int k = 1; k <= P_Periodo; ++k) {
        if (k == 1)
            cmbPlnPeriodo->addItem(QStringLiteral("12 meses + 1 ano"));
        else
            cmbPlnPeriodo->addItem(FormataMensagem(QStringLiteral("12 meses + %1% anos"), k));
    }
    // The last entry, the longest period, is selected. CarregaDadosPlano may change it afterwards.
    cmbPlnPeriodo->setCurrentIndex(cmbPlnPeriodo->count() - 1);
}

void Plncadma::HabilitaEdicao(bool on)
{
    // Only these controls are switched. The style controls, footer, zoom and page-break fields
    // keep their state.
    for (QWidget* w : std::initializer_list<QWidget*>{
             tPlnArq, tPlnnom, tPlnNomEmp, amDatIniPln, barq, cmbPlnPeriodo, tmodnom, tPlnRespNom,
             tPlnRespEnd, cPlnNumPag, oPlnFitToPage, cPlnBackup, tPlnMin, cPlnAutoSave, btrocasenha})
        w->setEnabled(on);
}

void Plncadma::HabilitaArquivo(bool on)
{
    // The field becomes read-only rather than disabled, and the folder button follows the same
    // switch.
    tPlnArq->setReadOnly(!on);
    tPlnArq->setStyleSheet(on ? QString() : QStringLiteral("QLineEdit { background: palette(button); }"));
    barq->setEnabled(on);
}

void Plncadma::BloqueiaEdicao()
{
    HabilitaEdicao(false);
    HabilitaArquivo(false);
    bOk->setEnabled(false);
}

// --- style editor ---------------------------------------------------------

void Plncadma::MostraEstilo()
{
    const int nivel = lTip->currentRow();
    // With no current row (an empty list), or a row past the levels, nothing is shown.
    if (nivel < 0 || nivel >= TPlano::NiveisEstilo)
        return;
    const EstiloTitulo& e = M_Estilos.at(static_cast<size_t>(nivel));
    // Set so that the control changes below do not mark the style as changed.
    m_mostrandoEstilo = true;
    // efeito is a set of bits: 1 for bold, 2 for italic, 4 for underline. A value of 5 ticks bold
    // and underline.
    chkNegrito->setChecked(e.efeito & 1);
    chkItalico->setChecked(e.efeito & 2);
    chkSublinhado->setChecked(e.efeito & 4);
    if (e.alinhamento >= 0 && e.alinhamento < cmbAlinhamento->count())
        cmbAlinhamento->setCurrentIndex(e.alinhamento);
    // The size text is shown even when it is zero, but only a positive size changes the preview
    // font.
    cmbFontSize->setEditText(QString::number(e.tamanho));
    if (e.tamanho > 0)
        m_fontePreVisu.setPointSize(e.tamanho);
    int f = CmbFontes->findText(e.fonte, Qt::MatchExactly);
    // A font this computer lacks is still listed, so that what is shown is
    // what is kept.
    if (f < 0 && !e.fonte.isEmpty()) {
        CmbFontes->addItem(e.fonte);
        f = CmbFontes->count() - 1;
    }
    if (f >= 0) {
        CmbFontes->setCurrentIndex(f);
        m_fontePreVisu.setFamily(CmbFontes->itemText(f));
    }
    // Colours are found by the stored index in the item data. An index not in the list leaves the
    // previous colour selected, and GuardaEstilo keeps the stored value unless the user picks
    // another.
    const int c = cmbCores->findData(static_cast<int>(e.cor));
    if (c >= 0)
        cmbCores->setCurrentIndex(c);
    atualizaPreVisu();
    m_mostrandoEstilo = false;
    M_NivelAtual = nivel;
    M_EstiloAlterado = false;
    // A snapshot of what the controls show, used as the base that GuardaEstilo compares against.
    m_mostrado = estiloDosControles();
}

// Reads the style back from the preview font and the combos' item data, not from the combos'
// texts.
EstiloTitulo Plncadma::estiloDosControles() const
{
    EstiloTitulo e;
    e.fonte = m_fontePreVisu.family();
    // Rounded to whole points, so 11.6 gives 12.
    e.tamanho = static_cast<int>(std::nearbyint(m_fontePreVisu.pointSizeF()));
    e.alinhamento = cmbAlinhamento->currentData().toInt();
    e.cor = cmbCores->currentData().toInt();
    // The same bit layout MostraEstilo reads: bold 1, italic 2, underline 4.
    e.efeito = (m_fontePreVisu.bold() ? 1 : 0) + (m_fontePreVisu.italic() ? 2 : 0) +
               (m_fontePreVisu.underline() ? 4 : 0);
    return e;
}

void Plncadma::atualizaPreVisu()
{
    m_fontePreVisu.setBold(chkNegrito->isChecked());
    m_fontePreVisu.setItalic(chkItalico->isChecked());
    m_fontePreVisu.setUnderline(chkSublinhado->isChecked());
    lblPreVisu->setFont(m_fontePreVisu);
    // "Justificar" shows as left.
    const int a = cmbAlinhamento->currentData().toInt();
    m_alinhamentoPreVisu = a;
    // Code 1 aligns right, 2 centres, and any other code aligns left.
    lblPreVisu->setAlignment((a == 1   ? Qt::AlignRight
                              : a == 2 ? Qt::AlignHCenter
                                       : Qt::AlignLeft) |
                             Qt::AlignVCenter);
    m_corPreVisu = cmbCores->currentData().toInt();
    QPalette pal = lblPreVisu->palette();
    pal.setColor(QPalette::WindowText, CorPaletaEstilo(m_corPreVisu));
    lblPreVisu->setPalette(pal);
}

void Plncadma::tamanhoDigitado()
{
    const auto v = numeroDigitado(cmbFontSize->currentText());
    // Blank or unreadable sizes, zero or negative ones, and those over 1638 are ignored, leaving
    // the preview size as it was.
    if (!v || *v <= 0 || *v > 1638)
        return;
    m_fontePreVisu.setPointSizeF(*v);
    if (!m_mostrandoEstilo)
        M_EstiloAlterado = true;
    atualizaPreVisu();
}

void Plncadma::GuardaEstilo()
{
    // A level that was never shown has nothing to keep.
    if (M_NivelAtual < 0 || M_NivelAtual >= TPlano::NiveisEstilo)
        return;
    EstiloTitulo& e = M_Estilos.at(static_cast<size_t>(M_NivelAtual));
    // Only what the user changed since the level was shown: what the
    // controls cannot show as stored (a colour outside the palette, no
    // size) stays as stored.
    const EstiloTitulo agora = estiloDosControles();
    if (agora.fonte != m_mostrado.fonte)
        e.fonte = agora.fonte;
    if (agora.tamanho != m_mostrado.tamanho)
        e.tamanho = agora.tamanho;
    if (agora.alinhamento != m_mostrado.alinhamento)
        e.alinhamento = agora.alinhamento;
    if (agora.cor != m_mostrado.cor)
        e.cor = agora.cor;
    if (agora.efeito != m_mostrado.efeito)
        e.efeito = agora.efeito;
    // The current controls become the new base, so a second call with no further change writes
    // nothing.
    m_mostrado = agora;
}

void Plncadma::nivelSelecionado()
{
    // Row changes made while the controls are being filled are ignored.
    if (m_mostrandoEstilo)
        return;
    // The edits on the level being left are kept before the newly selected level is shown.
    if (M_EstiloAlterado)
        GuardaEstilo();
    MostraEstilo();
}

// --- other fields ---------------------------------------------------------

bool Plncadma::eventFilter(QObject* obj, QEvent* ev)
{
    if (ev->type() == QEvent::FocusOut) {
        // These fields are trimmed on losing focus. A non-empty file name also gets ".plnx"
        // appended to what RemoveExtensao returns.
        if (obj == tPlnnom || obj == tPlnPath || obj == tPlnArq) {
            auto* e = static_cast<QLineEdit*>(obj);
            e->setText(e->text().trimmed());
            if (obj == tPlnArq && !tPlnArq->text().isEmpty())
                tPlnArq->setText(RemoveExtensao(tPlnArq->text()) + QStringLiteral(".plnx"));
        } else if (obj == cmbFontSize) {
            // A typed size counts when focus leaves the box, as well as when an item is chosen.
            tamanhoDigitado();
        } else if (obj == lTip) {
            // When focus leaves the list with unsaved edits, they are kept for the row that is
            // shown.
            if (M_EstiloAlterado) {
                M_NivelAtual = lTip->currentRow();
                GuardaEstilo();
            }
        } else if (obj == tPlnRespEnd) {
            // Once focus leaves the contact text, OK becomes the Enter button again.
            bOk->setDefault(true);
        }
    } else if (ev->type() == QEvent::FocusIn && obj == tPlnRespEnd) {
        // Enter makes a new line while the contact text has the focus.
        bOk->setDefault(false);
    } else if (ev->type() == QEvent::KeyPress && obj == tPlnQtdPro) {
        const int tecla = static_cast<QKeyEvent*>(ev)->key();
        // Up and Down step the arrows within 1–10 and then rewrite the field from them, so a typed
        // value is replaced. For example, with "7" typed and the arrows at 10, Up leaves them at
        // 10 and the field reads "10".
        if (tecla == Qt::Key_Up || tecla == Qt::Key_Down) {
            const int v = UpDownProd->value();
            if (tecla == Qt::Key_Up && v < UpDownProd->maximum())
                UpDownProd->setValue(v + 1);
            else if (tecla == Qt::Key_Down && v > UpDownProd->minimum())
                UpDownProd->setValue(v - 1);
            tPlnQtdPro->setText(QString::number(UpDownProd->value()));
            // The key is consumed, so the line edit does not also move its cursor.
            return true;
        }
    }
    return QDialog::eventFilter(obj, ev);
}

void Plncadma::escolhePasta()
{
    try {
        const QString pasta = SelecionaPasta(QStringLiteral("Selecione um diretório."), tPlnPath->text());
        tPlnPath->setText(QDir::toNativeSeparators(pasta));
        // A folder whose path starts with A or B gets the warning, but it is still taken.
        const QString inicio = pasta.left(1).toUpper();
        if (inicio == QLatin1String("A") || inicio == QLatin1String("B"))
            MsgBox(QStringLiteral("NÃO é recomendável ABRIR ou SALVAR o Plano de Negócio diretamente no "
                                  "disquete."),
                   Botoes::Ok, Icone::Atencao, QStringLiteral("Bravento"));
    } catch (const std::exception& e) {
        TrataErro(NumeroErro(e), ModuloPlncadma, QStringLiteral("BArqClick"));
    }
}

void Plncadma::trocaSenha()
{
    // This only opens the panel. The disabled button marks that a change was started, which
    // ValidaDados checks.
    pTrocaSenha->setVisible(true);
    tSenhaAtual->setFocus();
    btrocasenha->setEnabled(false);
}

// --- OK and the checks ----------------------------------------------------

bool Plncadma::recusa(int aba, QWidget* campo)
{
    // Brings the refused field's tab and the field itself into view. Always returns false, so a
    // check can return it directly.
    tabplano->setCurrentIndex(aba);
    campo->setFocus();
    return false;
}

void Plncadma::DefineMaximoProdutos(int maximo)
{
    m_maximoProdutos = maximo;
    // Also the upper bound that campodialogo applies to the count field.
    campodialogo::DefineFaixa(tPlnQtdPro, 1, maximo);
}

// First, any field that has just refused an entry stops OK; for the font size the combo takes the
// focus rather than its line edit. Then each field is checked in turn, stopping at the first
// refusal, so the user fixes one field at a time.
bool Plncadma::ValidaDados()
{
    // OK clicked away from an entry the field refused: the dialog stays,
    // with the field and its tip in sight.
    for (const auto& [aba, campo] :
         {std::pair{AbaGeral, tPlnQtdPro}, std::pair{AbaGeral, tPlnMin}, std::pair{AbaImpressao, tZoomMin},
          std::pair{AbaImpressao, tPlnNivQue}, std::pair{AbaImpressao, cmbFontSize->lineEdit()}})
        if (campodialogo::AcabouDeRecusar(campo))
            return recusa(aba, aba == AbaImpressao && campo == cmbFontSize->lineEdit()
                                   ? static_cast<QWidget*>(cmbFontSize)
                                   : campo);
    const QString chamador = ModuloPlncadma;
    // The checks go through CriticaCampo under this module's name, one field name at a time.
    if (!CriticaCampo(chamador, QStringLiteral("PlnArq"), tPlnArq->text(), m_maximoProdutos))
        return recusa(AbaGeral, tPlnArq);
    // A new plan's file name names a file in the chosen folder, nothing
    // else; an open plan keeps the name it has (the field is read-only).
    if (F_Operacao != Operacao::Alteracao && !NomeArquivoSeguro(tPlnArq->text().trimmed())) {
        MsgBox(QStringLiteral("O nome do arquivo não pode começar com ponto nem conter barras, \"..\" ou "
                              "caracteres de controle."),
               Botoes::Ok, Icone::Atencao, Atencao);
        return recusa(AbaGeral, tPlnArq);
    }
    if (!CriticaCampo(chamador, QStringLiteral("PlnPath"), tPlnPath->text(), m_maximoProdutos))
        return recusa(AbaGeral, tPlnPath);
    if (!CriticaCampo(chamador, QStringLiteral("Plnnom"), tPlnnom->text(), m_maximoProdutos))
        return recusa(AbaInformacoes, tPlnnom);
    if (!CriticaCampo(chamador, QStringLiteral("PlnNomEmp"), tPlnNomEmp->text(), m_maximoProdutos))
        return recusa(AbaInformacoes, tPlnNomEmp);
    if (!CriticaCampo(chamador, QStringLiteral("PlndatiniPln"),
                      amDatIniPln->Data().toString(QStringLiteral("dd/MM/yyyy")), m_maximoProdutos))
        return recusa(AbaGeral, amDatIniPln);
    if (!CriticaCampo(chamador, QStringLiteral("PlnQtdPro"), tPlnQtdPro->text(), m_maximoProdutos))
        return recusa(AbaGeral, tPlnQtdPro);
    if (!CriticaCampo(chamador, QStringLiteral("PlnMin"), tPlnMin->text(), m_maximoProdutos))
        return recusa(AbaGeral, tPlnMin);
    // Minutes are kept in a 16-bit column.
    if (const auto m = numeroDigitado(tPlnMin->text()); m && *m >= 32768) {
        MsgBox(QStringLiteral("Minutos de gravação devem ser menores do que 32768."), Botoes::Ok,
               Icone::Atencao, Atencao);
        return recusa(AbaGeral, tPlnMin);
    }
    if (!CriticaCampo(chamador, QStringLiteral("PlnZoomMin"), tZoomMin->text(), m_maximoProdutos))
        return recusa(AbaImpressao, tZoomMin);
    // Only an open plan's page-break level is checked here. A new plan's print tab is hidden.
    if (F_Operacao == Operacao::Alteracao) {
        // The page-break level is checked before anything is applied.
        bool ok = false;
        const int nivel = tPlnNivQue->text().trimmed().toInt(&ok);
        if (!ok || nivel < 0 || nivel > 255) {
            MsgBox(
                QStringLiteral("Informe o nível de tópico para a quebra de página (um número de 0 a 255)."),
                Botoes::Ok, Icone::Atencao, Atencao);
            return recusa(AbaImpressao, tPlnNivQue);
        }
    }

    // The password checks run only after "Alterar senha de acesso" has opened the change panel.
    if (!btrocasenha->isEnabled() && !pTrocaSenha->isHidden()) {
        const QString senhaPlano = m_plano ? m_plano->Senha() : QString();
        // A plan without a password matches only an empty current password.
        const bool confere = senhaPlano.isEmpty() ? tSenhaAtual->text().isEmpty()
                                                  : SenhaPlano::Confere(tSenhaAtual->text(), senhaPlano);
        if (!confere) {
            MsgBox(QStringLiteral("Senha não confere."), Botoes::Ok, Icone::Atencao, Atencao);
            return recusa(AbaAcesso, tSenhaAtual);
        }
        // The texts are compared upper-cased, so a new password and confirmation that differ only
        // in letter case pass.
        if (tsencon->text().toUpper() != tsennov->text().toUpper()) {
            tsennov->clear();
            tsencon->clear();
            MsgBox(QStringLiteral("Senha nova não confere com confirmação. Favor redigitá-las."), Botoes::Ok,
                   Icone::Atencao, Atencao);
            return recusa(AbaAcesso, tsennov);
        }
        // An empty new password is allowed, since it removes the password. A non-empty one needs
        // at least three characters, so "ab" is refused.
        if (!tsennov->text().isEmpty() && tsennov->text().size() < 3) {
            tsennov->clear();
            tsencon->clear();
            MsgBox(QStringLiteral("Senha deve ter, no mínimo, três caracteres."), Botoes::Ok, Icone::Atencao,
                   Atencao);
            return recusa(AbaAcesso, tsennov);
        }
        // With a password set and both new fields blank, the user is asked to confirm removal. The
        // default answer is No, and any answer other than Yes clears the fields and keeps the
        // dialog open.
        if (!tPlnSen->text().trimmed().isEmpty() && tsennov->text().trimmed().isEmpty() &&
            tsencon->text().trimmed().isEmpty()) {
            if (MsgBox(QStringLiteral("Você tem certeza que deseja excluir a senha de proteção do plano ?"),
                       Botoes::SimNao, Icone::Pergunta, Atencao, Resposta::Nao) != Resposta::Sim) {
                tsennov->clear();
                tsencon->clear();
                return recusa(AbaAcesso, tsennov);
            }
        }
    }

    if (F_Operacao != Operacao::Alteracao) {
        const QString alvo = CaminhoNovoPlano(QDir::fromNativeSeparators(tPlnPath->text().trimmed()),
                                              tPlnArq->text().trimmed());
        // A new plan's full path must pass ValidaArquivoPlano before anything is created.
        if (!ValidaArquivoPlano(alvo, false, true, false))
            return recusa(AbaGeral, tPlnArq);
    }
    return true;
}

// Collects the fields into the record that CriaArquivoPlano and AplicaPropriedades take. The texts
// are passed as typed unless noted.
TPropriedadesPlano Plncadma::propriedades() const
{
    TPropriedadesPlano p;
    // The folder is kept with '/' separators, whatever the field shows.
    p.pasta = QDir::fromNativeSeparators(tPlnPath->text().trimmed());
    p.arquivo = tPlnArq->text().trimmed();
    p.nome = tPlnnom->text();
    p.nomeEmpresa = tPlnNomEmp->text();
    p.nomeResponsavel = tPlnRespNom->text();
    p.enderecamento = tPlnRespEnd->toPlainText();
    p.cabecalho = tPlnCab->text();
    p.modelo = tmodnom->property("tag").toString();
    p.dataInicioPlano = amDatIniPln->Data();
    p.periodo = cmbPlnPeriodo->currentIndex();
    // The count goes through ValorInteiro so it is rounded the same way the field check rounded
    // it.
    p.qtdProdutos = ValorInteiro(tPlnQtdPro->text()).toInt();
    p.receitaPorFaturamento = optPlnRecFat->isChecked();
    p.numeroPagina = cPlnNumPag->isChecked();
    p.backup = cPlnBackup->isChecked();
    p.autoSave = cPlnAutoSave->isChecked();
    // Automatic saving unticked: no interval, for a new plan as for an open
    // one (-1 in the file), so that the box reads back as it was left.
    p.minutos = (!cPlnAutoSave->isChecked() || tPlnMin->text().trimmed().isEmpty())
                    ? QString()
                    : ValorInteiro(tPlnMin->text());
    p.fitToPage = oPlnFitToPage->isChecked();
    // The zoom only counts when its option is chosen.
    p.zoomMinimo = oZoomMin->isChecked() ? ValorInteiro(tZoomMin->text()) : QString();
    // Passed as trimmed text. ValidaDados checked its range for an open plan.
    p.nivelQuebra = tPlnNivQue->text().trimmed();
    // With the panel hidden, senhaNova stays at its default and the password is left alone.
    if (!pTrocaSenha->isHidden())
        p.senhaNova = tsennov->text().trimmed();
    // Styles are included only for an open plan. A new plan's list was never loaded.
    if (F_Operacao == Operacao::Alteracao)
        p.estilos = M_Estilos;
    return p;
}

bool Plncadma::PlnInc()
{
    const TPropriedadesPlano p = propriedades();
    // Creates the new plan's file from the empty plan file. A database that fails to open makes OK
    // fail.
    bv::db::Database bd = CriaArquivoPlano(p, m_planoVazio);
    if (!bd.isOpen())
        return false;
    // The caller opens the plan from its path.
    bd.close();
    // The path the caller opens the new plan from.
    F_PlnPath = CaminhoNovoPlano(p.pasta, p.arquivo);
    return true;
}

bool Plncadma::GravaAlteracoes()
{
    // Reset first, so a failure leaves no reload request.
    M_Recarregar = false;
    // OK's key (Alt+O) confirms with the focus still in the size box, which
    // then never loses it: the size typed there counts as if it had.
    tamanhoDigitado();
    // The row shown is the level the controls show. Its edits are kept before the properties are
    // read.
    M_NivelAtual = lTip->currentRow();
    GuardaEstilo();
    TPropriedadesPlano p = propriedades();
    // A shorter planning period loses the values of the later years: ask
    // first, as a product reduction does.
    if (p.periodo < m_plano->PeriodoPlanejamento()) {
        // Answering No keeps the old period and goes on with the other changes.
        if (MsgBox(
                QStringLiteral("Você diminuiu o período de planejamento de seu plano de negócios. Os valores "
                               "dos anos posteriores serão perdidos. Deseja prosseguir ?"),
                Botoes::SimNao, Icone::Pergunta, Atencao, Resposta::Nao) != Resposta::Sim)
            p.periodo = m_plano->PeriodoPlanejamento();
    }
    // The plan's properties as they were, put back when a step fails.
    const TPlano::Registro antes = m_plano->Propriedades();
    const ResultadoPropriedades r = AplicaPropriedades(*m_plano, p);
    if (!r.ok) {
        m_plano->RestauraPropriedades(antes);
        return false;
    }
    // An emptied footer is stored empty.
    if (tPlnCab->text().isEmpty())
        m_plano->setCabecalho(QString());
    // The workbook follow-up can still fail after the plan has taken the new properties. That
    // failure undoes them as well.
    if (AplicaPlanilha && !AplicaPlanilha(r)) {
        m_plano->RestauraPropriedades(antes);
        return false;
    }
    M_Recarregar = r.recarregar;
    // Counts as changed when a reload was asked for or any stored property differs from before.
    m_alterou = r.recarregar || m_plano->Propriedades() != antes;
    return true;
}

void Plncadma::Ok()
{
    bool sucesso = false;
    if (ValidaDados()) {
        // A new plan gets a file of its own, while an open plan is changed in place.
        sucesso = F_Operacao == Operacao::Alteracao ? GravaAlteracoes() : PlnInc();
        if (sucesso) {
            // Recarregar tells the caller to reload the plan, and Gravado that it was only saved.
            F_Resultado = M_Recarregar ? Resultado::Recarregar : Resultado::Gravado;
            hide();
            setResult(QDialog::Accepted);
            done(QDialog::Accepted);
        }
    }
    // The run-wide automatic saving switch follows the box only when the
    // dialog succeeded.
    if (sucesso && AutoGravacao)
        AutoGravacao(cPlnAutoSave->isChecked());
}

void Plncadma::Cancela()
{
    F_Resultado = Resultado::Cancelado;
    done(QDialog::Rejected);
}

void Plncadma::reject()
{
    // Esc, or any reject without an earlier result, counts as cancelled. A result already set by
    // Ok or Cancela is kept.
    if (F_Resultado == Resultado::Nenhum)
        F_Resultado = Resultado::Cancelado;
    QDialog::reject();
}

void Plncadma::closeEvent(QCloseEvent* e)
{
    // The title bar's close button is treated the same way as Esc.
    if (F_Resultado == Resultado::Nenhum)
        F_Resultado = Resultado::Cancelado;
    QDialog::closeEvent(e);
}
