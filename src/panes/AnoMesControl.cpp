/*
 * Stores the chosen month and year in m_mes and m_ano, and keeps three views of them in step: the
 * month combo, the year box, and a spin box whose own editor is hidden. Every change path ends in
 * atualizaData or setData. Both rebuild m_data as the first day of the month and emit
 * DataAlterada. The spin box holds the year for arrows and keys. The year box changes the year
 * only on four valid digits, and the event filter sends the Up and Down keys through the spin box.
 */
#include "panes/AnoMesControl.h"

#include "foundation/mdlRegional.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSpinBox>

AnoMesControl::AnoMesControl(QWidget* parent) : QWidget(parent)
{
    m_cmbMes = new QComboBox(this);
    m_cmbMes->setObjectName(QStringLiteral("cmbMes"));
    m_txtAno = new QLineEdit(this);
    m_txtAno->setObjectName(QStringLiteral("txtAno"));
    m_txtAno->setMaxLength(4);
    // Together with the maximum length of 4, the box takes only digits and at most four of them,
    // so a negative or five-digit year cannot be typed.
    m_txtAno->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")),
                                                           m_txtAno)); // digits only
    m_txtAno->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_txtAno->setFixedWidth(m_txtAno->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
    // The up-down holds the year; only its arrows are shown, the year box
    // beside it shows the value.
    m_upDown = new QSpinBox(this);
    m_upDown->setObjectName(QStringLiteral("UpDown"));
    m_upDown->setRange(AnoMinimo, AnoMaximo);
    m_upDown->setSingleStep(1);
    m_upDown->setFixedWidth(m_upDown->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 6);
    // Hiding the spin box's own line edit leaves only its arrows, so the year is shown once, in
    // m_txtAno.
    if (auto* e = m_upDown->findChild<QLineEdit*>())
        e->setVisible(false);
    m_upDown->setButtonSymbols(QAbstractSpinBox::UpDownArrows);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_cmbMes, 1);
    layout->addWidget(m_txtAno);
    layout->addWidget(m_upDown);
    setFocusProxy(m_cmbMes);

    CarregaComboMes();
    const QDate hoje = QDate::currentDate();
    {
        const QSignalBlocker b1(m_cmbMes);
        const QSignalBlocker b2(m_upDown);
        m_cmbMes->setCurrentIndex(hoje.month() - 1);
        m_upDown->setValue(hoje.year());
    }
    m_mes = hoje.month();
    m_ano = hoje.year();
    m_txtAno->setText(QString::number(m_ano));
    m_data = QDate(m_ano, m_mes, 1);

    connect(m_cmbMes, &QComboBox::currentIndexChanged, this, [this](int i) {
        // A cleared combo reports index -1. The month is then kept rather than set to 0, which
        // would make an invalid date.
        if (i < 0)
            return;
        m_mes = i + 1;
        atualizaData();
    });
    // A click on the arrows reaches anoMudou, which copies the new value into the year box and
    // updates the date.
    connect(m_upDown, &QSpinBox::valueChanged, this, &AnoMesControl::anoMudou);
    // A year typed whole (four digits within the up-down's range) is the
    // year at once; while it is being typed the year stays.
    connect(m_txtAno, &QLineEdit::textEdited, this, [this](const QString& texto) {
        bool ok = false;
        const int ano = texto.toInt(&ok);
        // For example, "199" (still being typed), "1899" (out of range) and the year already shown
        // are all ignored. The last case avoids a DataAlterada with nothing changed.
        if (!ok || texto.size() != 4 || ano < AnoMinimo || ano > AnoMaximo || ano == m_ano)
            return;
        {
            // The spin box is blocked so that anoMudou does not run: it would rewrite the text
            // under the cursor and emit DataAlterada a second time.
            const QSignalBlocker b(m_upDown);
            m_upDown->setValue(ano);
        }
        m_ano = ano;
        atualizaData();
    });
    // Left with a year half typed or out of range: the box shows the year.
    connect(m_txtAno, &QLineEdit::editingFinished, this, [this] {
        // The spin box holds the last accepted year, so a half-typed entry such as "20" is
        // replaced by it.
        if (m_txtAno->text() != QString::number(m_upDown->value()))
            m_txtAno->setText(QString::number(m_upDown->value()));
    });
    m_txtAno->installEventFilter(this);
}

void AnoMesControl::CarregaComboMes()
{
    const QSignalBlocker b(m_cmbMes);
    m_cmbMes->clear();
    const QLocale local = LocalUsuario();
    for (int m = 1; m <= 12; ++m) {
        QString nome = local.standaloneMonthName(m, QLocale::LongFormat);
        // The locale may give a name in lower case, as "janeiro"; only the first letter is raised.
        if (!nome.isEmpty())
            nome[0] = nome[0].toUpper();
        m_cmbMes->addItem(nome);
    }
}

void AnoMesControl::anoMudou(int valor)
{
    m_txtAno->setText(QString::number(valor));
    m_ano = valor;
    atualizaData();
}

void AnoMesControl::atualizaData()
{
    // The day is always 1, so m_data is valid for every month in the range.
    m_data = QDate(m_ano, m_mes, 1);
    emit DataAlterada();
}

void AnoMesControl::setData(const QDate& d)
{
    if (!d.isValid())
        return;
    // The year is clamped to the spin box's range; for example, 2150 becomes 2099. The month is
    // kept.
    const int ano = std::clamp(d.year(), AnoMinimo, AnoMaximo);
    m_data = QDate(ano, d.month(), 1);
    m_mes = d.month();
    m_ano = ano;
    // The blockers keep the combo and spin box from running their handlers, which would emit
    // DataAlterada again. DataAlterada is emitted once at the end, even when the date is the same
    // as before.
    const QSignalBlocker b1(m_cmbMes);
    const QSignalBlocker b2(m_upDown);
    m_cmbMes->setCurrentIndex(m_mes - 1);
    m_upDown->setValue(m_ano);
    m_txtAno->setText(QString::number(m_ano));
    emit DataAlterada();
}

void AnoMesControl::setLocked(bool v)
{
    m_locked = v;
    m_txtAno->setReadOnly(v);
    // A locked control keeps its combo disabled. Unlocking enables the combo again only when the
    // control itself is enabled.
    m_cmbMes->setEnabled(!v && isEnabled());
}

void AnoMesControl::setEnabled(bool v)
{
    QWidget::setEnabled(v);
    m_txtAno->setEnabled(v);
    m_cmbMes->setEnabled(v);
    m_upDown->setEnabled(v);
}

bool AnoMesControl::eventFilter(QObject* obj, QEvent* ev)
{
    if (obj == m_txtAno && ev->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(ev)->key();
        if (tecla == Qt::Key_Up || tecla == Qt::Key_Down) {
            // When the control is locked the keys are still consumed, but the year does not move.
            if (!m_locked) {
                const int v = m_upDown->value();
                if (tecla == Qt::Key_Up && v < AnoMaximo)
                    m_upDown->setValue(v + 1);
                else if (tecla == Qt::Key_Down && v > AnoMinimo)
                    m_upDown->setValue(v - 1);
            }
            // A half-typed year is discarded in favour of the spin box's value. Returning true
            // keeps the line edit from handling the keys itself.
            m_txtAno->setText(QString::number(m_upDown->value()));
            return true;
        }
    }
    return QWidget::eventFilter(obj, ev);
}
