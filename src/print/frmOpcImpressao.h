#pragma once
// "Opções de Impressão": what the spreadsheet pages show (the period frame,
// by template and planning period), how they fit the paper (the size
// frame), which pages print (the range frame) and whether footers carry
// page numbers. OK writes the size and page-number choices into the plan;
// the rest is read by the caller (Opcoes()).
#include "app/IImpressaoPlano.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TPlano;

class frmOpcImpressao : public QDialog {
    Q_OBJECT
public:
    frmOpcImpressao(TPlano& plano, QWidget* parent = nullptr);

    // The frames shown: the period and size frames, the range frame.
    void OpcoesPlanilha(bool mostrar);
    void OpcoesIntervalo(bool mostrar);
    // The last body page the range may reach (0: checked after the layout).
    void DefineUltimaPaginaCorpo(int pagina) { m_ultimaPagina = pagina; }
    // The printer set-up of "C&onfigurar...".
    std::function<void()> Configurar;

    // How the dialog ended: OK with valid options, or cancelled.
    enum class Resultado { Aceito, Cancelado };
    using enum Resultado;

    Resultado F_selecao = Cancelado;
    OpcoesImpressao Opcoes() const;

    QRadioButton* oMeses;
    QRadioButton* oMesAno;
    QRadioButton* oAnos;
    QRadioButton* oTamOri;
    QRadioButton* oPlnFitToPage;
    QRadioButton* oZoomMin;
    QLineEdit* tZoomMin;
    QRadioButton* otodas;
    QRadioButton* ointer;
    QLineEdit* tPagIni;
    QLineEdit* TPagFim;
    QCheckBox* ccapa;
    QCheckBox* cindice;
    QCheckBox* cPlnNumPag;
    QGroupBox* fraPeriodo;
    QGroupBox* fraTamanho;
    QGroupBox* fraIntervalo;
    QPushButton* bOk;
    QPushButton* bcancela;
    QPushButton* bconf;

public slots:
    void accept() override;
    void reject() override;

private:
    void ativa();
    void intervaloHabilitado();
    bool valida();

    TPlano& m_plano;
    int m_ultimaPagina = 0;
};

// Writes the dialog's size and page-number choices into the plan; the plan
// is marked as changed, as any edit marks it, only when one of them changed,
// so that "Salvar" and closing keep the choice. True when something changed.
bool GravaOpcoesImpressao(TPlano& plano, bool numeroPagina, bool ajustarPagina, int zoomMinimo);
