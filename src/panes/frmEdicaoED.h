#pragma once
// The data-entry host pane: the current data-entry topic's screen is embedded
// here, stretched to the pane; a screen that cannot shrink that far gets
// scroll bars. A topic whose family offers no screen shows a notice. The
// screens belong to their family, which may release them at any time.
#include <QPointer>
#include <QWidget>

class QLabel;
class QScrollBar;

class frmEdicaoED : public QWidget {
    Q_OBJECT
public:
    explicit frmEdicaoED(QWidget* parent = nullptr);
    // The hosted screen is handed back to its family, never destroyed here.
    ~frmEdicaoED() override;
    bool ManterCarregado() const { return true; }
    // Embeds a screen (owned by its family); nullptr empties the host.
    void Hospeda(QWidget* tela, const QString& chave);
    QString Chave() const { return m_chave; }
    QWidget* Tela() const { return m_tela; }

    // Fits the screen to the pane (never below the screen's own minimum
    // size), puts it back at the top-left corner and lays the scroll bars
    // out; the corner box covers the square where both bars meet.
    void Redimensiona();
    QScrollBar* VScroll() const { return m_vScroll; }
    QScrollBar* HScroll() const { return m_hScroll; }
    QWidget* pCanto() const { return m_canto; }

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    int pixels(int twips) const;
    QPointer<QWidget> m_tela;
    QLabel* m_vazio;
    QScrollBar* m_vScroll;
    QScrollBar* m_hScroll;
    QWidget* m_canto;
    QString m_chave;
    QSize m_necessario; // the screen's layout needs when last fitted
};
