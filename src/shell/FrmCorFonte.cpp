#include "shell/FrmCorFonte.h"

#include <QGridLayout>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

FrmCorFonte::FrmCorFonte(QWidget* parent) : QWidget(parent)
{
    // Button order, row by row; each holds its palette index.
    static const int indices[16] = {0, 8, 4, 6, 2, 3, 1, 5, 15, 7, 12, 14, 10, 11, 9, 13};
    auto* grade = new QGridLayout(this);
    grade->setContentsMargins(4, 4, 4, 4);
    grade->setSpacing(2);
    for (int i = 0; i < 16; ++i) {
        const int indice = indices[i];
        QPixmap amostra(12, 12);
        amostra.fill(CorPaleta(indice));
        {
            QPainter p(&amostra);
            p.setPen(QColor(0x80, 0x80, 0x80));
            p.drawRect(0, 0, 11, 11);
        }
        auto* b = new QToolButton(this);
        b->setIcon(QIcon(amostra));
        b->setIconSize(QSize(12, 12));
        b->setAutoRaise(true);
        b->setFixedSize(20, 20);
        b->setProperty("Tag", QString::number(indice));
        b->setToolTip(CorPaleta(indice).name().toUpper());
        connect(b, &QToolButton::clicked, this, [this, indice] {
            m_tag = indice;
            emit corEscolhida(indice);
        });
        grade->addWidget(b, i / 8, i % 8);
        m_botoes.append(b);
    }
}
