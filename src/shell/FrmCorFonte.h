#pragma once
// The colour palette that drops down from the font-colour button: sixteen
// swatches of the standard palette. Its Tag is the picked palette index, or
// -1 from each activation until a colour is clicked.
#include "foundation/CorPaleta.h"

#include <QColor>
#include <QWidget>

class QToolButton;

class FrmCorFonte : public QWidget {
    Q_OBJECT
public:
    explicit FrmCorFonte(QWidget* parent = nullptr);
    int Tag() const { return m_tag; }
    QToolButton* btnCor(int i) const { return m_botoes.value(i); }

public slots:
    void Ativa() { m_tag = -1; }

signals:
    void corEscolhida(int indice);

private:
    int m_tag = -1;
    QList<QToolButton*> m_botoes;
};
