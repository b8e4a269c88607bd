#pragma once
// The "Formatar Tabela" dialog: background colour, vertical alignment,
// borders and text distances of the table cell at the input position. Each
// display starts with nothing chosen and the preview showing the cell's own
// borders; only what the user chose is sent to the cell.
#include <QColor>
#include <QDialog>
#include <QList>
#include <array>
#include <functional>

class QComboBox;
class QLabel;
class QPushButton;

namespace bv::richtext {
class RichTextControl;
}

// The border preview: one cell whose four sides the user clicks. Its
// coordinates are twips (15 to a pixel).
class PreviewBordas : public QWidget {
    Q_OBJECT
public:
    explicit PreviewBordas(QWidget* parent = nullptr);
    void DefineLinha(int lado, bool visivel, int larguraPixels);
    bool LinhaVisivel(int lado) const { return m_visivel[lado]; }
    QSize sizeHint() const override;

signals:
    void Clique(int xTwips, int yTwips);

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

private:
    std::array<bool, 4> m_visivel{};
    std::array<int, 4> m_largura{1, 1, 1, 1};
};

class frmFormatTable : public QDialog {
    Q_OBJECT
public:
    // `controle` is the text editor's control; `paleta` gives the colour of
    // a palette index (0 to 15).
    frmFormatTable(bv::richtext::RichTextControl* controle, std::function<QColor(int)> paleta,
                   QWidget* parent = nullptr);

    // Sides: 0 left, 1 top, 2 right, 3 bottom.
    QPushButton* btnCor(int indice) const { return m_cores.value(indice); }
    QComboBox* cmbAlinhamento() const { return m_alinhamento; }
    QComboBox* cmbLargura() const { return m_largura; }
    QComboBox* cmbDistancia(int lado) const { return m_distancia[lado]; }
    PreviewBordas* Image1() const { return m_preview; }
    QLabel* Shape1() const { return m_amostra; }
    QPushButton* bOk() const { return m_ok; }
    QPushButton* bcancela() const { return m_cancela; }

    // The pending choices (-1: leave unchanged).
    int LarguraPendente(int lado) const { return m_larguraPendente[lado]; }
    int DistanciaPendente(int lado) const { return m_distanciaPendente[lado]; }
    bool CorEscolhida() const { return m_flagCor; }
    bool AlinhamentoEscolhido() const { return m_flagAlinhamento; }
    QColor CorAmostra() const { return m_corAmostra; }
    int UltimoLado() const { return m_ultimoLado; }

    void InicializaOpcoes();
    // The user's actions, as the controls raise them.
    void btnCor_Click(int indice);
    void cmbAlinhamento_Click(int posicao);
    void cmbDistancia_Click(int lado, int posicao);
    void cmbLargura_Click(int posicao);
    void Image1_Click(int xTwips, int yTwips);

    // Applies the pending choices to the cell at the input position of the
    // table `tabela`.
    void FormataTabela(long& tabela);
    // True when the last FormataTabela changed the cell.
    bool Aplicou() const { return m_aplicou; }

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void bOk_Click();
    int valorLargura() const;
    int larguraTwips() const;
    void mostraLinha(int lado, bool visivel);
    void mostraBordasDaCelula();

    bv::richtext::RichTextControl* m_controle;
    std::function<QColor(int)> m_paleta;
    QList<QPushButton*> m_cores;
    QComboBox* m_alinhamento;
    QComboBox* m_largura;
    std::array<QComboBox*, 4> m_distancia{};
    PreviewBordas* m_preview;
    QLabel* m_amostra;
    QPushButton* m_ok;
    QPushButton* m_cancela;

    std::array<int, 4> m_larguraPendente{-1, -1, -1, -1};
    std::array<int, 4> m_distanciaPendente{-1, -1, -1, -1};
    bool m_flagCor = false;
    bool m_flagAlinhamento = false;
    QColor m_corAmostra;
    int m_ultimoLado = -1;
    int m_larguraCelula = 0; // twips, the cell's border width shown
    bool m_aplicou = false;
};
