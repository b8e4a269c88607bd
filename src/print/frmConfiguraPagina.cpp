/*
 * A page set-up dialog with a paper list, portrait or landscape, and four margins in millimetres.
 * The constructor shows the given QPageLayout, or A4 with 25 mm margins when it is invalid. If the
 * current paper is not among the listed ones, it is added to the list. m_papeis runs parallel to
 * the combo box, so the selected index picks the QPageSize. Pagina builds a layout from the
 * widgets. accept uses that layout to refuse margins leaving under 50 mm of text width or height.
 */
#include "print/frmConfiguraPagina.h"

#include "foundation/ServicoMensagens.h"
#include "foundation/mdlRegional.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The papers a Brazilian office prints on, by their names here.
const struct {
    // The Qt page size behind the entry; nome is the label the combo box shows.
    QPageSize::PageSizeId id;
    const char* nome;
} Papeis[] = {{QPageSize::A4, "A4 (210 x 297 mm)"},
              {QPageSize::Letter, "Carta (216 x 279 mm)"},
              {QPageSize::Legal, "Ofício (216 x 356 mm)"},
              {QPageSize::A3, "A3 (297 x 420 mm)"},
              {QPageSize::A5, "A5 (148 x 210 mm)"}};

// 50 mm, the 5 cm the refusal message cites.
constexpr double TextoMinimoMm = 50.0;

// Builds one margin field: it uses the user's locale for the decimal separator and allows 0 to 150
// mm, with two decimals and 0.5 mm steps.
QDoubleSpinBox* campoMargem(QWidget* pai, const char* nome)
{
    auto* c = new QDoubleSpinBox(pai);
    c->setObjectName(QString::fromLatin1(nome));
    c->setLocale(LocalUsuario());
    c->setDecimals(2);
    c->setRange(0.0, 150.0);
    c->setSingleStep(0.5);
    c->setSuffix(QStringLiteral(" mm"));
    c->setAlignment(Qt::AlignRight);
    return c;
}

} // namespace

frmConfiguraPagina::frmConfiguraPagina(const QPageLayout& atual, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmConfiguraPagina"));
    setWindowTitle(QStringLiteral("Configurar Impressão"));
    setModal(true);

    auto* fraPapel = new QGroupBox(QStringLiteral("Papel"), this);
    cPapel = new QComboBox(fraPapel);
    cPapel->setObjectName(QStringLiteral("cPapel"));
    // The combo box and m_papeis are filled in the same order, so combo index i is m_papeis[i].
    // Any entry added to one must be added to the other.
    for (const auto& p : Papeis) {
        m_papeis.emplace_back(p.id);
        cPapel->addItem(QString::fromUtf8(p.nome));
    }
    oRetrato = new QRadioButton(QStringLiteral("&Retrato"), fraPapel);
    oRetrato->setObjectName(QStringLiteral("oRetrato"));
    oPaisagem = new QRadioButton(QStringLiteral("&Paisagem"), fraPapel);
    oPaisagem->setObjectName(QStringLiteral("oPaisagem"));
    auto* lp = new QFormLayout(fraPapel);
    lp->addRow(QStringLiteral("&Tamanho:"), cPapel);
    auto* orientacao = new QHBoxLayout;
    orientacao->addWidget(oRetrato);
    orientacao->addWidget(oPaisagem);
    orientacao->addStretch();
    lp->addRow(QStringLiteral("Orientação:"), orientacao);

    auto* fraMargens = new QGroupBox(QStringLiteral("Margens"), this);
    tMargemSuperior = campoMargem(fraMargens, "tMargemSuperior");
    tMargemInferior = campoMargem(fraMargens, "tMargemInferior");
    tMargemEsquerda = campoMargem(fraMargens, "tMargemEsquerda");
    tMargemDireita = campoMargem(fraMargens, "tMargemDireita");
    auto* lm = new QFormLayout(fraMargens);
    lm->addRow(QStringLiteral("&Superior:"), tMargemSuperior);
    lm->addRow(QStringLiteral("&Inferior:"), tMargemInferior);
    lm->addRow(QStringLiteral("&Esquerda:"), tMargemEsquerda);
    lm->addRow(QStringLiteral("&Direita:"), tMargemDireita);

    bOk = new QPushButton(QStringLiteral("&OK"), this);
    bOk->setObjectName(QStringLiteral("bOk"));
    bOk->setDefault(true);
    bcancela = new QPushButton(QStringLiteral("&Cancelar"), this);
    bcancela->setObjectName(QStringLiteral("bcancela"));
    auto* lb = new QVBoxLayout;
    lb->addWidget(bOk);
    lb->addWidget(bcancela);
    lb->addStretch();
    auto* lc = new QVBoxLayout;
    lc->addWidget(fraPapel);
    lc->addWidget(fraMargens);
    auto* l = new QHBoxLayout(this);
    l->addLayout(lc, 1);
    l->addLayout(lb);
    l->setSizeConstraint(QLayout::SetFixedSize);

    // What is in force now; a paper of the printer's own outside the list
    // joins it.
    const QPageSize papel = atual.isValid() ? atual.pageSize() : QPageSize(QPageSize::A4);
    // isEquivalentTo compares sizes, so a printer paper the size of A4 selects the A4 entry rather
    // than adding a new one.
    int indice = -1;
    for (size_t i = 0; i < m_papeis.size(); ++i)
        if (m_papeis[i].isEquivalentTo(papel))
            indice = int(i);
    if (indice < 0) {
        // An unlisted paper goes to the end of both lists, labelled with QPageSize::name.
        m_papeis.push_back(papel);
        cPapel->addItem(papel.name());
        indice = cPapel->count() - 1;
    }
    cPapel->setCurrentIndex(indice);
    (atual.orientation() == QPageLayout::Landscape ? oPaisagem : oRetrato)->setChecked(true);
    // An invalid layout falls back to 25 mm on every side.
    const QMarginsF m = atual.isValid() ? atual.margins(QPageLayout::Millimeter) : QMarginsF(25, 25, 25, 25);
    tMargemSuperior->setValue(m.top());
    tMargemInferior->setValue(m.bottom());
    tMargemEsquerda->setValue(m.left());
    tMargemDireita->setValue(m.right());

    connect(bOk, &QPushButton::clicked, this, &frmConfiguraPagina::accept);
    connect(bcancela, &QPushButton::clicked, this, &frmConfiguraPagina::reject);
}

QPageLayout frmConfiguraPagina::Pagina() const
{
    // The clamp turns a current index of -1 (no selection) into the first paper.
    const int i = std::clamp(cPapel->currentIndex(), 0, int(m_papeis.size()) - 1);
    // QMarginsF takes left, top, right, bottom, which is why the fields appear out of their
    // on-screen order.
    return QPageLayout(m_papeis[size_t(i)],
                       oPaisagem->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(tMargemEsquerda->value(), tMargemSuperior->value(), tMargemDireita->value(),
                                 tMargemInferior->value()),
                       QPageLayout::Millimeter);
}

void frmConfiguraPagina::accept()
{
    const QPageLayout p = Pagina();
    // fullRect follows the orientation, so a landscape A4 measures 297 x 210 mm here.
    const QSizeF papel = p.fullRect(QPageLayout::Millimeter).size();
    const double largura = papel.width() - tMargemEsquerda->value() - tMargemDireita->value();
    const double altura = papel.height() - tMargemSuperior->value() - tMargemInferior->value();
    // For example, A4 portrait (210 mm wide) with left 80 and right 85 leaves 45 mm, so it is
    // refused.
    if (largura < TextoMinimoMm || altura < TextoMinimoMm) {
        MsgBox(
            QStringLiteral("As margens informadas deixam menos de 5 cm para o texto. Por favor verifique."),
            Botoes::Ok, Icone::Atencao, QStringLiteral("Atenção"));
        (largura < TextoMinimoMm ? tMargemEsquerda : tMargemSuperior)->setFocus();
        return;
    }
    QDialog::accept();
}
