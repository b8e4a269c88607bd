/*
 * Makes OK and Cancelar buttons owned by dono and places them in a new row, with a stretch that
 * pushes both to the right. The row has no parent until the caller adds it to a layout.
 */
#include "panes/BotoesDialogo.h"

#include <QHBoxLayout>
#include <QPushButton>

BotoesOkCancelar CriaBotoesOkCancelar(QWidget* dono)
{
    BotoesOkCancelar b{new QHBoxLayout, new QPushButton(QStringLiteral("&OK"), dono),
                       new QPushButton(QStringLiteral("&Cancelar"), dono)};
    b.ok->setObjectName(QStringLiteral("bOk"));
    b.ok->setDefault(true);
    b.cancela->setObjectName(QStringLiteral("bcancela"));
    b.linha->addStretch(1);
    b.linha->addWidget(b.ok);
    b.linha->addWidget(b.cancela);
    return b;
}
