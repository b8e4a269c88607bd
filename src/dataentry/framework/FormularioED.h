#pragma once
// The common base of the data-entry screens of both families, and the store
// they read and write.
//
// A screen is a widget that the data-entry host embeds. It keeps the
// contract object that handed it out (`Proxy`), knows its minimum size (the
// host shows scroll bars below it), and tells the application about the
// user's changes: every change restarts the on-the-fly consistency check,
// and the first one after a read or a write reports the screen as activated,
// which marks the plan modified. Merely looking at a screen marks nothing.
#include "model/IFormularioED.h"
#include "platform/sheet/Workbook.h"

#include <QWidget>
#include <optional>
#include <utility>
#include <vector>

class TMain;

// The sheet "EntradaDados" of the plan workbook, addressed by value. Reads
// never change anything. Writes are gathered into one recalculation and
// compared with what the cell held, so that `Conclui` marks the plan
// modified only when a stored value really changed: a 0 written over a
// blank cell is no change (`ZeroSobreBranco`). The workbook's current sheet
// is never changed.
class ArmazemED {
public:
    // Throws bv::sheet::SheetError when no plan workbook is loaded or it
    // has no sheet "EntradaDados".
    ArmazemED();
    ~ArmazemED();
    ArmazemED(const ArmazemED&) = delete;
    ArmazemED& operator=(const ArmazemED&) = delete;

    bv::sheet::Workbook& Planilha() { return *m_wb; }
    const bv::sheet::Workbook& Planilha() const { return *m_wb; }
    int Pasta() const { return m_pasta; }

    // --- reading
    bv::sheet::Value Valor(int linha, int coluna) const;
    // The number stored in a cell; a blank cell (or a text that is not a
    // number) reads as 0.
    double Numero(int linha, int coluna) const;
    // The cell as text: a text as stored, a number in the user's format
    // without grouping, a blank as "".
    QString Texto(int linha, int coluna) const;
    // A cell with no formula and nothing but blanks in it.
    bool EmBranco(int linha, int coluna) const;

    // --- writing
    // The one rule for every writer of the store: a 0 (or nothing) written
    // over a blank cell without a formula is no change, since every screen
    // and formula reads that cell as 0. The store then takes the 0 without
    // marking the plan modified; the screens leave the cell blank. A text
    // such as "0" is a change: a formula takes it as no number.
    bool ZeroSobreBranco(int linha, int coluna, const bv::sheet::Value& valor) const;
    void DefineValor(int linha, int coluna, const bv::sheet::Value& valor);
    void DefineNumero(int linha, int coluna, double valor) { DefineValor(linha, coluna, bv::sheet::Value::fromNumber(valor)); }
    // A text is stored as a text, whatever it looks like ("007", "=1+1").
    void DefineTexto(int linha, int coluna, const QString& valor);
    // A formula, written without the leading "=". Over a blank cell it is a
    // change only when it gives anything but 0 (a measure derived from
    // values that are themselves compared).
    void DefineFormula(int linha, int coluna, const QString& formula);
    // A value a screen shows in place of a blank cell (a default): it goes
    // into the blank cell without counting as a change, since it means what
    // the blank meant; over anything else it is an ordinary write.
    void DefinePadrao(int linha, int coluna, const bv::sheet::Value& valor);
    void Limpa(int linha1, int coluna1, int linha2, int coluna2);
    // A later period of a series with the constant/variable mode
    // (model/PeriodosSeguidos.h), following the period before it: the
    // formula naming that period; a blank cell that shows 0 (`mostrado`)
    // follows already and stays blank.
    void DefineSegue(int linha, int coluna, const QString& formula, const bv::sheet::Value& mostrado);
    // A 0 typed into such a period stays a typed 0: a blank cell would
    // follow a period before it that shows 0 (`anterior`), so the 0 goes in
    // as a number; after one that shows something else a blank cell is a
    // typed 0 already.
    void DefineZeroDigitado(int linha, int coluna, const bv::sheet::Value& anterior);
    bool Alterou() const { return m_alterou; }

    // Ends the batch (one recalculation) and, when anything changed, has the
    // application mark the workbook topic and the plan modified.
    void Conclui();

private:
    bv::sheet::Workbook* m_wb = nullptr;
    int m_pasta = -1;
    std::optional<bv::sheet::BatchUpdate> m_lote;
    bool m_alterou = false;
    std::vector<std::pair<int, int>> m_formulasEmBranco; // judged by their values at the end
};

class FormularioED : public QWidget, public IFormularioED {
    Q_OBJECT
public:
    explicit FormularioED(const QString& nomeFormulario, QWidget* parent = nullptr);
    ~FormularioED() override;

    QString NomeFormulario() const override { return m_nome; }
    bool TomaEntradaPendente(bool avisa) override;
    QWidget* Janela() override { return this; }
    void SetProxy(AddIn_IEntDadProxy* P_Proxy) override { m_proxy = P_Proxy; }
    AddIn_IEntDadProxy* Proxy() const override { return m_proxy; }

    // The designed size, in twips (height first). The height is the least
    // the screen accepts; the width is only what it prefers: a narrower
    // pane narrows the screen down to what its laid-out content needs, so
    // a screen drawn wider than the pane of a 1024 x 768 window fits it
    // instead of scrolling sideways.
    void DefineTamanhoMinimo(int alturaTwips, int larguraTwips);
    static int Pixels(int twips);
    QSize sizeHint() const override;

    // The shared main object, the open plan's planning period (0 to 4).
    static TMain* Principal();
    static int PeriodoPlanejamento();
    static int QuantidadeProdutos();

    // A value of the screen changed by the user (typed, pasted, an option
    // clicked): the on-the-fly check restarts and, the first time since the
    // screen was read or written, the screen reports its activation.
    void AlteracaoDoUsuario();
    // A value changed without the user (a total recomputed): only the check
    // restarts.
    static void NotificaAlteracaoED();

protected:
    // Screens call it at the end of a read and of a write: the next user
    // change reports the activation again.
    void ConcluiLeituraEscrita() { m_ativada = false; }

private:
    QString m_nome;
    int m_larguraDesenho = 0;
    AddIn_IEntDadProxy* m_proxy = nullptr;
    bool m_ativada = false;
};
