#pragma once
// The foot of a box with "OK" and "Cancelar": both on the right, "OK" the
// default button, named bOk and bcancela as the tests and style find them.
class QHBoxLayout;
class QPushButton;
class QWidget;

struct BotoesOkCancelar {
    QHBoxLayout* linha; // to add to the box's layout
    QPushButton* ok;
    QPushButton* cancela;
};

BotoesOkCancelar CriaBotoesOkCancelar(QWidget* dono);
