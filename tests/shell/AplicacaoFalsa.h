/*
 * Implements IAplicacao with public fields that tests set beforehand and read afterwards. The
 * getters and setters read and write those fields directly. Each operation the window can reach
 * appends its name to `chamadas` and any arguments to `argumentos`, then runs the optional
 * `durante` hook. `ExecutaComando` sends ids through the shared command rows, which call this
 * class's handlers by name. Handlers that are not provided beep and report failure.
 */
#pragma once
// A stand-in for the application object: holds a plan's state in fields and
// records the operations the window calls, the commands through the
// application's own rows.
#include "app/ComandosAplicacao.h"
#include "foundation/ServicoMensagens.h"

#include <QStringList>
#include <functional>
#include <ostream>
#include <stdexcept>

// Readable texts in the failure messages of the tests.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
// Lets googletest print lists readably in failure messages, as bracketed comma-joined items: {"1",
// "0"} shows as [1, 0].
inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '[' << l.join(QStringLiteral(", ")).toStdString() << ']';
}

class AplicacaoFalsa : public IAplicacao {
public:
    bool aberto = false;
    QString nome = QStringLiteral("Loja de Roupas");
    QString arquivo = QStringLiteral("loja");
    int minutos = 0;
    long minutosEdicao = 0;
    bool modificado = false;
    QString anotacao;
    // Empty means no topic is current; tests fill it to give the view a selected item.
    std::optional<ItemSumarioVista> item;
    int sumario = 0;
    // Set to false so that PlanoSalvar fails without counting a save or clearing the modified
    // flag, which also makes PlanoFechar keep the plan open after a "Sim" answer.
    bool resultadoSalvar = true;
    int salvos = 0;
    int salvosSilenciosos = 0;
    // Operation names in call order; tests compare the whole list, so each recorded operation adds
    // exactly one entry.
    QStringList chamadas;
    // Shared by every operation that records arguments, in call order: printing, a consistency
    // check, then a new plan gives "1,0", "Verificar", "".
    QStringList argumentos;
    QList<StatusTopico> statusPedidos;
    // Called after the name is recorded, so it sees the window's state in the middle of a command.
    // An exception it throws leaves the operation before any later step.
    std::function<void()> durante; // runs inside the recorded operations

    bool PlanoAberto() const override { return aberto; }
    QString PlanoNome() const override { return nome; }
    QString PlanoNomeArquivo() const override { return arquivo; }
    int PlanoMinutos() const override { return minutos; }
    long PlanoMinutosEdicao() const override { return minutosEdicao; }
    void DefinePlanoMinutosEdicao(long m) override { minutosEdicao = m; }
    bool PlanoModificado() const override { return modificado; }
    void MarcaPlanoModificado() override { modificado = true; }
    QString AnotacaoTexto() const override { return anotacao; }
    void DefineAnotacaoTexto(const QString& t) override { anotacao = t; }
    std::optional<ItemSumarioVista> ItemAtualVista() const override { return item; }
    int SumarioQuantidade() const override { return sumario; }

    // Passes this object to the shared row table, so each row reaches the member of this class it
    // names.
    void ExecutaComando(int id, bool marcada) override { ExecutaComandoDe(*this, id, marcada); }

    bool PlanoFechar() override
    {
        // Recorded even when no plan is open, before the early return.
        registra(QStringLiteral("PlanoFechar"));
        if (!aberto)
            return true;
        if (modificado) {
            // The dialog's default answer is Cancelar. A "Não" answer falls through and closes the
            // plan without saving.
            const Resposta r = MsgBox(
                QStringLiteral("Foram efetuadas modificações nos dados deste plano. Deseja gravá-lo ?"),
                Botoes::SimNaoCancelar, Icone::Pergunta, QString(), Resposta::Cancelar);
            if (r == Resposta::Cancelar)
                return false;
            // A failed save keeps the plan open and reports the close as refused.
            if (r == Resposta::Sim && !PlanoSalvar(false))
                return false;
        }
        aberto = false;
        return true;
    }
    bool PlanoSalvar(bool silencioso) override
    {
        registra(QStringLiteral("PlanoSalvar"));
        if (!resultadoSalvar)
            return false;
        ++salvos;
        if (silencioso)
            ++salvosSilenciosos;
        // A successful save clears the modified flag and resets the edit minutes to zero.
        modificado = false;
        minutosEdicao = 0;
        return true;
    }
    bool PlanoNovo(const QString& chave = QString()) override
    {
        registra(QStringLiteral("PlanoNovo"));
        argumentos << chave;
        // Always returns false and never sets `aberto`, so the plan state stays as the test left
        // it.
        return false;
    }
    bool PlanoAbrir(const QString& = QString())
    {
        registra(QStringLiteral("PlanoAbrir"));
        return false;
    }
    bool PlanoAbrirRecentFile(const QString& caminho) override
    {
        registra(QStringLiteral("PlanoAbrirRecentFile"));
        argumentos << caminho;
        return false;
    }
    bool PlanoSalvarComo()
    {
        registra(QStringLiteral("PlanoSalvarComo"));
        return false;
    }
    void PlanoEditar() { registra(QStringLiteral("PlanoEditar")); }
    bool PlanoImprimir(bool dialogo, bool jaMontou)
    {
        registra(QStringLiteral("PlanoImprimir"));
        // Booleans go in as numbers, so dialog true and already-built false are recorded as "1,0".
        argumentos << QStringLiteral("%1,%2").arg(dialogo).arg(jaMontou);
        return true;
    }
    // The edit commands, recorded by name ("Editar_Copiar"...); bold, italic
    // and underline are also carried out by `estilo` when a test gives it,
    // as the application sends them to the text pane.
    std::function<void(const QString&)> estilo;
    void Edita(ComandoEdicao comando)
    {
        const QString nome = NomeEdicao(comando);
        registra(QStringLiteral("Editar_") + nome);
        const bool ehEstilo = comando == ComandoEdicao::Negrito || comando == ComandoEdicao::Italico ||
                              comando == ComandoEdicao::Sublinhado;
        // The style callback is optional; without it the command is only recorded.
        if (ehEstilo && estilo)
            estilo(nome);
    }
    void ItemStatusEdicao(StatusTopico status)
    {
        registra(QStringLiteral("ItemStatusEdicao"));
        statusPedidos << status;
    }
    void ModoAprendizado(bool ativar)
    {
        registra(QStringLiteral("ModoAprendizado"));
        // Recorded as "1" or "0", so toggling twice leaves "1", "0".
        argumentos << QString::number(ativar);
    }
    void EditarTelaCheia(bool ativar)
    {
        registra(QStringLiteral("EditarTelaCheia"));
        argumentos << QString::number(ativar);
    }
    bool ConsisteTodasEntradaDeDados(AcaoConsistencia acao)
    {
        registra(QStringLiteral("ConsisteTodasEntradaDeDados"));
        // There is no default branch: a value not listed adds the name to `chamadas` but nothing
        // to `argumentos`.
        switch (acao) {
        case AcaoConsistencia::Verificar:
            argumentos << QStringLiteral("Verificar");
            break;
        case AcaoConsistencia::Imprimir:
            argumentos << QStringLiteral("Imprimir");
            break;
        case AcaoConsistencia::Exportar:
            argumentos << QStringLiteral("Exportar");
            break;
        }
        return true;
    }

    // What the window's tests leave to the real application: a beep, as the
    // window answers a command it cannot carry out.
    void ConfImp() { naoProvido(); }
    bool PlanoVisualizarImpressao() { return naoProvido(); }
    bool PlanoImprimirTopico() { return naoProvido(); }
    bool PlanoTrocarModelo() { return naoProvido(); }
    bool PlanoExportar() { return naoProvido(); }
    void VerificarOrtografia() { naoProvido(); }
    void TopicoAlterarTitulo() { naoProvido(); }
    bool TextoInserirFigura() { return naoProvido(); }
    bool FormatarTabela() { return naoProvido(); }
    bool TabelaInserirLinha() { return naoProvido(); }
    bool TabelaInserirColuna() { return naoProvido(); }
    bool TabelaExcluirLinha() { return naoProvido(); }
    bool TabelaExcluirColuna() { return naoProvido(); }
    bool NavegadorMoverAvancar() { return naoProvido(); }
    bool NavegadorMoverAnterior() { return naoProvido(); }
    bool NavegadorAbrirAll() { return naoProvido(); }
    bool NavegadorFecharAll() { return naoProvido(); }

    // Gives the name tests expect after "Editar_". A value not listed yields an empty name,
    // recorded as plain "Editar_".
    static QString NomeEdicao(ComandoEdicao comando)
    {
        switch (comando) {
        case ComandoEdicao::Copiar:
            return QStringLiteral("Copiar");
        case ComandoEdicao::Colar:
            return QStringLiteral("Colar");
        case ComandoEdicao::Recortar:
            return QStringLiteral("Recortar");
        case ComandoEdicao::Limpar:
            return QStringLiteral("Limpar");
        case ComandoEdicao::SelTudo:
            return QStringLiteral("SelTudo");
        case ComandoEdicao::Desfazer:
            return QStringLiteral("Desfazer");
        case ComandoEdicao::Repetir:
            return QStringLiteral("Repetir");
        case ComandoEdicao::Localizar:
            return QStringLiteral("Localizar");
        case ComandoEdicao::Substituir:
            return QStringLiteral("Substituir");
        case ComandoEdicao::Negrito:
            return QStringLiteral("Negrito");
        case ComandoEdicao::Italico:
            return QStringLiteral("Italico");
        case ComandoEdicao::Sublinhado:
            return QStringLiteral("Sublinhado");
        }
        return QString();
    }

private:
    // Beeps through the message service and returns false, so handlers that return bool report the
    // command as not carried out.
    static bool naoProvido()
    {
        ServicoMensagens().beep();
        return false;
    }
    // The name is appended before the hook runs, so the entry remains even if the hook throws.
    void registra(const QString& nomeOperacao)
    {
        chamadas << nomeOperacao;
        if (durante)
            durante();
    }
};
