#pragma once
// The editor of text topics: a rich-text control with a ruler above it and a
// spell checker. It carries out the commands of the text-formatting toolbar,
// inserts tables, carries out the application object's table and picture
// commands (IComandosTexto) and runs the spell check. The topic's text is
// put in and read back by the application object through the control
// `tTexto`.
#include "app/IComandosTexto.h"
#include "panes/IEditorTexto.h"
#include "platform/richtextedit/RichTextControl.h"

#include <QString>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <optional>

class QKeyEvent;
class QTextEdit;

namespace bv::richtext {
class TextRuler;
}
namespace bv::spell {
class SpellChecker;
class SpellCheckRun;
} // namespace bv::spell

// The id of the table at the input position as the text editor last recorded
// it; 0 outside every table. The table format dialog works on this table.
extern long TabelaAtual;

// The spell-check dialog as the pane drives it: called for every misspelt
// word (it answers through the run), then asked whether the user cancelled.
class IDialogoCorretor {
public:
    virtual ~IDialogoCorretor() = default;
    virtual void Executar(bv::spell::SpellCheckRun& run) = 0;
    virtual bool Cancelado() const = 0;
};

class frmEdicaoTexto : public QWidget, public IEditorTexto, public IComandosTexto {
    Q_OBJECT
public:
    // `comandos` may be null (no toolbar to follow, no context menu); it must
    // outlive the pane.
    explicit frmEdicaoTexto(IComandosEditorTexto* comandos, QWidget* parent = nullptr);
    ~frmEdicaoTexto() override;

    QTextEdit* tTexto() const { return m_texto; }
    bv::richtext::TextRuler* rReguaTexto() const { return m_regua; }
    // The control's operations (table ids are kept by this object).
    bv::richtext::RichTextControl& Controle() { return m_controle; }
    bv::spell::SpellChecker* Corretor() const { return m_corretor.get(); }
    // The auxiliary box's Tag: "A" only while the focus refresh is pending.
    QString TagTeste() const { return m_tagTeste; }

    bool ManterCarregado() const { return true; }

    void SetaBotoes();
    void SetaAlinhamento(int& valor);
    void AlinharCentro() override;
    void AlinharEsquerda() override;
    void AlinharDireita() override;
    void AlinharJustificar() override;
    void AumentarRecuo() override;
    void DiminuirRecuo() override;
    void SetaEstiloFonte(const QString& estilo) override;
    // From the toolbar's combos.
    void FormataFonte();
    void FormataFonteTamanho();
    void FormataFonte(const QString& nome) override;
    void FormataFonteTamanho(const QString& tamanho) override;
    // From the colour popup's choice.
    void FormataFonteCor();
    void FormataFonteCor(int indicePaleta) override;
    void Setacorfonte(int cor);
    long CriaTabela(int linhas, int colunas) override;
    // The application object's table and picture commands.
    bool NaTabela() const override;
    bool FormatarTabela() override;
    bool InserirLinhaTabela() override;
    bool InserirColunaTabela() override;
    bool ExcluirLinhaTabela() override;
    bool ExcluirColunaTabela() override;
    bool InserirFigura(const QString& arquivo) override;
    // Spell-checks the whole text with the dialog; false when the checker
    // could not be initialised.
    bool CorretorOrtografico(IDialogoCorretor& dialogo);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void InicializaCorretor();
    void AtualizaTabelaAtual();
    void MostraMenuContexto(const QPoint& posicao);
    void tTexto_GotFocus();
    bool celulaVizinha(const QKeyEvent& tecla);
    bool paragrafoVazio(const QKeyEvent& tecla);
    void recua(int passo);

    IComandosEditorTexto* m_comandos;
    QTextEdit* m_texto;
    bv::richtext::RichTextControl m_controle;
    bv::richtext::TextRuler* m_regua;
    std::unique_ptr<bv::spell::SpellChecker> m_corretor;
    QString m_principal; // dictionaries of the checker
    QString m_usuario;
    QString m_tagTeste;
    QTimer m_atualiza; // the deferred refresh of toolbar and current table
};
