#pragma once
// The data-entry host pane: the current data-entry topic's screen is embedded
// here. Until a family provides its screens the host stays empty.
#include <QWidget>

class QLabel;

class frmEdicaoED : public QWidget {
    Q_OBJECT
public:
    explicit frmEdicaoED(QWidget* parent = nullptr);
    bool ManterCarregado() const { return true; }
    // Embeds a screen (owned by its family); nullptr empties the host.
    void Hospeda(QWidget* tela, const QString& chave);
    QString Chave() const { return m_chave; }
    QWidget* Tela() const { return m_tela; }

private:
    QWidget* m_tela = nullptr;
    QLabel* m_vazio;
    QString m_chave;
};
