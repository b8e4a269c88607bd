#pragma once
// "Título do tópico do Plano de Negócios": the title a topic has in this
// plan, with the template's own title shown for reference. An empty title is
// refused; any other, also one equal to the template's, is accepted (the
// caller decides what an equal title means).
#include "model/EstadoItemPlano.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

class frmEdiTitTop : public QDialog {
    Q_OBJECT
public:
    // How the dialog ended: OK on an accepted title, or cancelled; Nenhum
    // until a button was used.
    enum class Desfecho { Nenhum, Aceito, Cancelado };
    using enum Desfecho;
    static constexpr int TamanhoMaximo = EstadoItemPlano::TamanhoMaximoTitulo;

    explicit frmEdiTitTop(QWidget* parent = nullptr);

    Desfecho Resultado = Nenhum;

    QString Titulo() const;
    void SetTitulo(const QString& titulo);
    void SetTituloOriginal(const QString& titulo);

    // The buttons' actions (tests press them directly).
    void Ok();
    void Cancela();

    QLineEdit* txtTitOriginal = nullptr;
    QLineEdit* txtTitulo = nullptr;
    QPushButton* bOk = nullptr;
    QPushButton* bcancela = nullptr;

protected:
    void reject() override; // Escape and the window's close button cancel
};
