#include "panes/frmEdicaoED.h"

#include <QLabel>
#include <QVBoxLayout>

frmEdicaoED::frmEdicaoED(QWidget* parent) : QWidget(parent), m_vazio(new QLabel(this))
{
    setObjectName(QStringLiteral("frmEdicaoED"));
    m_vazio->setAlignment(Qt::AlignCenter);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(m_vazio);
}

void frmEdicaoED::Hospeda(QWidget* tela, const QString& chave)
{
    if (m_tela && m_tela != tela) {
        m_tela->hide();
        layout()->removeWidget(m_tela);
        m_tela->setParent(nullptr);
    }
    m_tela = tela;
    m_chave = chave;
    if (tela) {
        tela->setParent(this);
        layout()->addWidget(tela);
        tela->show();
        m_vazio->hide();
    } else {
        m_vazio->show();
    }
}
