#pragma once
// "Exportação do Plano": which files to write (the texts as RTF, the
// spreadsheets as .xlsx), their name without extension and their folder.
#include "app/IImpressaoPlano.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

class SelDir : public QDialog {
    Q_OBJECT
public:
    explicit SelDir(const OpcoesExportacao& inicial, QWidget* parent = nullptr);

    // How the dialog ended: OK with valid options, or cancelled.
    enum class Resultado { Aceito, Cancelado };
    using enum Resultado;

    Resultado F_Resultado = Cancelado;
    OpcoesExportacao Opcoes() const;

    QCheckBox* SSCRTF;
    QCheckBox* SSCXLS;
    QLineEdit* tNomArq;
    QLineEdit* tDiretorio;
    QPushButton* bArq;
    QPushButton* bOk;
    QPushButton* bcancela;

public slots:
    void accept() override;
    void reject() override;
};
