#pragma once
// The start page: fills the main window while no plan is open. New plans
// from the four outlines, the recent plans (from the recent-plan actions
// Comando::ArquivoRecente1 to 4), the local documentation and the maker's web pages.
#include <QWidget>

class QLabel;
class QPushButton;

class frmPainelTarefas : public QWidget {
    Q_OBJECT
public:
    explicit frmPainelTarefas(QWidget* parent = nullptr);

    void CarregaRecentFiles();
    QSize minimumSizeHint() const override { return QSize(0, 0); }
    QPushButton* btnArquivoRecente(int i) const { return m_recentes.value(i); }
    QLabel* lblRecentes() const { return m_lblRecentes; }
    QPushButton* Botao(const QString& nome) const;

    // Paths and addresses that the documentation and web buttons open.
    static QString CaminhoDocumento(const QString& arquivo);

signals:
    void novoPlano(const QString& chaveRoteiro);
    void abreRecente(const QString& caminho);

protected:
    bool event(QEvent* e) override;

private:
    QWidget* painelBv10();
    QWidget* painelExplorar();
    QWidget* painelElaborar();
    QPushButton* botao(QWidget* pai, const QString& nome, const QString& legenda);

    QList<QPushButton*> m_recentes;
    QLabel* m_lblRecentes = nullptr;
};
