#pragma once
// The wait box: a small modeless box shown while a long operation runs on
// the user-interface thread. While it is loaded the main window is disabled
// (not for the auto-save, which must not take a key from a user typing);
// it shows a title, one line of text and an eight-spoke spinner that turns
// every 150 ms. The user's close button only asks the operation to stop
// (CancelamentoPedido(), which the operation reads through
// IJanelasPlano::CancelamentoPedido after each step); the box and the
// disabled window stay until the operation returns and unloads the box.
#include "shell/GuardaTeclado.h"

#include <QColor>
#include <QDialog>
#include <optional>

class IAplicacao;
class IJanelaPrincipal;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

class Dialogo : public QDialog {
    Q_OBJECT
public:
    // Loads the single box (disabling `principal`) or returns the loaded one.
    // A box loaded with `bloqueia` false leaves the main window enabled, with
    // its focus and its keys: it does not take the activation, and gives it
    // back when it goes.
    static Dialogo* Carrega(QWidget* principal, bool bloqueia = true);
    static Dialogo* Instancia();
    // Unloads the box: the main window enabled, the default mouse pointer.
    // Nothing when no box is loaded.
    static void Descarrega();

    void Aguarde(const QString& titulo, const QString& mensagem);
    // Titled "Por favor, aguarde"; progress from 0 to itensSumario + 3.
    // Only an operation that stops when asked (`cancelavel`) gets the
    // "Cancelar" button; for the others closing the box asks nothing.
    void Espera(const QString& texto, int itensSumario, bool cancelavel);
    void AtualizaMensagem(const QString& texto);
    // One step of the progress bar.
    void AvancaProgresso();

    // Saves the open plan automatically with the auto-save timer off, under
    // a box that leaves the window to the user's typing (what is typed while
    // it saves goes where it was typed, after the save); afterwards the timer
    // runs again when `religarTimer` is true, whether the save succeeded or
    // not. True when the plan was written.
    static bool AutoSalvamento(QWidget* principal, IAplicacao& aplicacao, IJanelaPrincipal& janela,
                               bool religarTimer);

    // Spinner: index of the black spoke's step (0..7) and each line's colour.
    int Cabeca() const { return m_cabeca; }
    QColor CorLinha(int linha) const;
    static QColor CorAnimacao(int atraso);
    void Tick();

    QProgressBar* pbar() const { return m_pbar; }
    QPushButton* bcancela() const { return m_cancela; }
    QLabel* lblAviso() const { return m_aviso; }
    bool CancelamentoPedido() const { return m_cancelamentoPedido; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    void showEvent(QShowEvent* e) override;

private:
    Dialogo(QWidget* principal, bool bloqueia);
    ~Dialogo() override;

    QWidget* m_principal;
    bool m_bloqueia;
    std::optional<GuardaTeclado> m_teclado; // the keys given back when the box unloads
    bool m_principalAtiva = false; // the main window was the active one when a free box loaded
    QLabel* m_aviso;
    QWidget* m_animacao;
    QProgressBar* m_pbar;
    QPushButton* m_cancela;
    QTimer* m_timer;
    int m_cabeca = 0;
    bool m_cancelamentoPedido = false;
    bool m_cancelavel = true;

    friend class PainelAnimacao;
};

// Holds the wait box for the life of a long operation: loads it (main window
// disabled) and unloads it at every exit, also when the operation fails.
class EsperaAtiva {
public:
    explicit EsperaAtiva(QWidget* principal, bool bloqueia = true)
        : m_dialogo(Dialogo::Carrega(principal, bloqueia))
    {}
    ~EsperaAtiva() { Dialogo::Descarrega(); }
    EsperaAtiva(const EsperaAtiva&) = delete;
    EsperaAtiva& operator=(const EsperaAtiva&) = delete;
    Dialogo* operator->() const { return m_dialogo; }

private:
    Dialogo* m_dialogo;
};
