#pragma once
// "Propriedades e Configurações": the properties of a plan. Inclusao collects
// a new plan's properties and creates its file; Alteracao shows the open
// plan's properties and applies the edits to it.
#include "model/NovoPlano.h"
#include "model/TPlano.h"

#include <QDialog>
#include <array>
#include <functional>

class AnoMesControl;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

class Plncadma : public QDialog {
    Q_OBJECT
public:
    enum Aba { AbaGeral = 0, AbaImpressao = 1, AbaInformacoes = 2, AbaAcesso = 3 };
    // What the dialog works on: a new plan, or the open plan.
    enum class Operacao { Inclusao, Alteracao };
    // How the dialog ended: OK, OK with a change after which the plan is
    // saved, closed and opened again, or cancelled. Nenhum while it runs.
    enum class Resultado { Nenhum, Gravado, Recarregar, Cancelado };

    // `operacao` Alteracao needs the open plan `plano`. The form loads in
    // that mode.
    Plncadma(Operacao operacao, TPlano* plano, QWidget* parent = nullptr);
    ~Plncadma() override;

    Operacao F_Operacao;
    QString F_PlnPath;
    Resultado F_Resultado = Resultado::Nenhum;
    bool ManterCarregado() const { return true; }
    // After OK on the open plan: whether any property of the plan changed.
    bool Alterou() const { return m_alterou; }

    // The template field and the period list: "12 meses" and one entry for
    // each of the `P_Periodo` years the template plans after the first (its
    // "MaxAnos"), an entry's index being the planning period; the last, the
    // longest, is selected.
    void SetaModelo(const QString& P_ModNom, const QString& P_ModDsc, int P_Periodo);

    // The highest product count accepted (the application object's).
    void DefineMaximoProdutos(int maximo);
    // The empty plan database copied for a new plan; default Bin/PlanoX.mdb.
    void DefinePlanoVazio(const QString& caminho) { m_planoVazio = caminho; }
    // Alteracao: brings the plan workbook in line after the properties were
    // set on the plan (year columns, product sheets, parameters sheet).
    // False fails the apply step and the plan's properties are put back.
    std::function<bool(const ResultadoPropriedades&)> AplicaPlanilha;
    // Called when OK succeeds with the automatic saving switch.
    std::function<void(bool)> AutoGravacao;

    // The style editor's state.
    const std::array<EstiloTitulo, TPlano::NiveisEstilo>& Estilos() const { return M_Estilos; }

    // Controls, for the caller and the tests.
    QTabWidget* tabplano = nullptr;
    QLineEdit* tPlnArq = nullptr;
    QLineEdit* tPlnPath = nullptr;
    QPushButton* barq = nullptr;
    QCheckBox* cPlnBackup = nullptr;
    QCheckBox* cPlnAutoSave = nullptr;
    QLineEdit* tPlnMin = nullptr;
    QLabel* tmodnom = nullptr;
    AnoMesControl* amDatIniPln = nullptr;
    QComboBox* cmbPlnPeriodo = nullptr;
    QLabel* lqtdpro = nullptr;
    QLineEdit* tPlnQtdPro = nullptr;
    QSpinBox* UpDownProd = nullptr;
    QRadioButton* optRecQtd = nullptr;
    QRadioButton* optPlnRecFat = nullptr;
    QLineEdit* tPlnCab = nullptr;
    QCheckBox* cPlnNumPag = nullptr;
    QRadioButton* oTamOri = nullptr;
    QRadioButton* oPlnFitToPage = nullptr;
    QRadioButton* oZoomMin = nullptr;
    QLineEdit* tZoomMin = nullptr;
    QLineEdit* tPlnNivQue = nullptr;
    QListWidget* lTip = nullptr;
    QComboBox* CmbFontes = nullptr;
    QComboBox* cmbFontSize = nullptr;
    QComboBox* cmbAlinhamento = nullptr;
    QComboBox* cmbCores = nullptr;
    QCheckBox* chkNegrito = nullptr;
    QCheckBox* chkItalico = nullptr;
    QCheckBox* chkSublinhado = nullptr;
    QLabel* lblPreVisu = nullptr;
    QLineEdit* tPlnNomEmp = nullptr;
    QLineEdit* tPlnnom = nullptr;
    QLineEdit* tPlnRespNom = nullptr;
    QPlainTextEdit* tPlnRespEnd = nullptr;
    QLineEdit* tPlnSen = nullptr;
    QPushButton* btrocasenha = nullptr;
    QGroupBox* pTrocaSenha = nullptr;
    QLineEdit* tSenhaAtual = nullptr;
    QLineEdit* tsennov = nullptr;
    QLineEdit* tsencon = nullptr;
    QPushButton* bOk = nullptr;
    QPushButton* bcancela = nullptr;

    // The OK and Cancel buttons' work.
    void Ok();
    void Cancela();
    bool ValidaDados();

protected:
    void closeEvent(QCloseEvent* e) override;
    // Esc ends the dialog as Cancel does.
    void reject() override;
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    void montaJanela();
    QWidget* montaGeral();
    QWidget* montaImpressao();
    QWidget* montaInformacoes();
    QWidget* montaAcesso();
    void PreencheListas();
    bool Inicia();
    bool CarregaEstilos();
    void PreparaAlteracao();
    bool CarregaDadosPlano();
    void PreparaInclusao();
    void HabilitaEdicao(bool on);
    void HabilitaArquivo(bool on);
    void BloqueiaEdicao();
    void MostraEstilo();
    void GuardaEstilo();
    // The style the style controls show now.
    EstiloTitulo estiloDosControles() const;
    void atualizaPreVisu();
    void nivelSelecionado();
    void tamanhoDigitado();
    void escolhePasta();
    void trocaSenha();
    bool recusa(int aba, QWidget* campo);
    bool PlnInc();
    bool GravaAlteracoes();
    TPropriedadesPlano propriedades() const;

    TPlano* m_plano = nullptr;
    int m_maximoProdutos = 10;
    QString m_planoVazio;
    std::array<EstiloTitulo, TPlano::NiveisEstilo> M_Estilos{};
    int M_NivelAtual = 0;
    bool M_EstiloAlterado = false;
    EstiloTitulo m_mostrado{}; // the controls as MostraEstilo left them
    bool M_Recarregar = false;
    bool m_alterou = true;
    bool m_mostrandoEstilo = false;
    QFont m_fontePreVisu;
    int m_alinhamentoPreVisu = 0;
    int m_corPreVisu = 0;
};

// The 16-colour palette of the heading styles.
QColor CorPaletaEstilo(int indice);
// A typed number as a whole number, rounded half to even; the text itself
// when it is not a number.
QString ValorInteiro(const QString& texto);
