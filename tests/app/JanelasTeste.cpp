/*
 * Stands in for the application's windows in tests. Each state, editor and update the application
 * sets is appended to atualizacoes as a short code, and each other call is recorded in a plain
 * field. Text goes through the RTF reader into a real QTextDocument, and TextoLe writes it back
 * through the RTF writer. Dialogs record the request, run an optional hook, then take one scripted
 * answer from their queue.
 */
#include "JanelasTeste.h"

#include "model/SenhaPlano.h"
#include "platform/richtext/RtfReader.h"
#include "platform/richtext/RtfWriter.h"

#include <QTextCursor>

namespace {
// Takes one answer off the front of the queue. A nullopt entry is consumed and returned as a
// cancel. An empty queue also cancels, with nothing consumed.
std::optional<QString> proxima(std::deque<std::optional<QString>>& fila)
{
    if (fila.empty() || !fila.front().has_value()) {
        if (!fila.empty())
            fila.pop_front();
        return std::nullopt;
    }
    const QString r = fila.front().value_or(QString());
    fila.pop_front();
    return r;
}
} // namespace

// Recorded as short codes: the state as its name, "P" the plan, "N" the
// topic, and the editor brought forward "T", "H", "D" or "A".
void JanelasTeste::InterfaceDefineEstado(EstadoInterface e)
{
    estado = e;
    switch (e) {
    case EstadoInterface::Criada:
        atualizacoes << QStringLiteral("Criada");
        return;
    case EstadoInterface::SemPlano:
        atualizacoes << QStringLiteral("SemPlano");
        return;
    case EstadoInterface::PlanoAberto:
        atualizacoes << QStringLiteral("PlanoAberto");
        return;
    }
}

void JanelasTeste::InterfaceExibeEditor(EditorCentral editor)
{
    switch (editor) {
    case EditorCentral::Texto:
        atualizacoes << QStringLiteral("T");
        return;
    case EditorCentral::Planilha:
        atualizacoes << QStringLiteral("H");
        return;
    case EditorCentral::EntradaDados:
        atualizacoes << QStringLiteral("D");
        return;
    case EditorCentral::Aprendizado:
        atualizacoes << QStringLiteral("A");
        return;
    }
}

void JanelasTeste::InterfaceAtualiza(AtualizacaoInterface atualizacao)
{
    switch (atualizacao) {
    case AtualizacaoInterface::Plano:
        atualizacoes << QStringLiteral("P");
        return;
    case AtualizacaoInterface::Topico:
        atualizacoes << QStringLiteral("N");
        return;
    }
}

bool JanelasTeste::CarregaNavegador(const std::vector<NoNavegador>& n)
{
    nos = n;
    // Loading the navigator clears the bold marks and resets the highlight to 0, so marks recorded
    // for earlier nodes don't carry over.
    negritos.clear();
    destaque = 0;
    return true;
}

void JanelasTeste::TextoCarrega(const QByteArray& rtf)
{
    // The load is counted before the failure check, so a load made to throw still shows in
    // cargasTexto.
    ++cargasTexto;
    if (falhaCargaTexto)
        throw std::runtime_error("texto ilegível");
    // Bytes not recognised as RTF are loaded as UTF-8 plain text.
    if (bv::richtext::looksLikeRtf(rtf))
        bv::richtext::readRtf(rtf, texto);
    else
        texto.setPlainText(QString::fromUtf8(rtf));
}

QByteArray JanelasTeste::TextoLe()
{
    return bv::richtext::writeRtf(texto);
}

void JanelasTeste::digita(const QString& t)
{
    // The cursor goes to the end, so typed text follows whatever was loaded.
    QTextCursor c(&texto);
    c.movePosition(QTextCursor::End);
    c.insertText(t);
}

std::optional<QString> JanelasTeste::DialogoArquivo(const PedidoArquivo& pedido)
{
    pedidosArquivo.push_back(pedido);
    // The hook runs before the answer is taken, so it can still queue answers or inspect state
    // while the dialog is open.
    if (aoPedirArquivo)
        aoPedirArquivo();
    return proxima(arquivos);
}

bool JanelasTeste::PedeSenha(const QString& senhaArmazenada)
{
    ++senhasPedidas;
    if (aoPedirSenha)
        aoPedirSenha();
    // Answers are tried in order until one matches, as a user retyping: a queue of {"x", "certa"}
    // against "certa" consumes both and returns true. A nullopt cancels at once, and running out
    // of answers also returns false.
    while (!senhas.empty()) {
        const bool cancela = !senhas.front().has_value();
        const QString s = senhas.front().value_or(QString());
        senhas.pop_front();
        if (cancela)
            return false;
        if (SenhaPlano::Confere(s, senhaArmazenada))
            return true;
    }
    return false;
}

std::optional<QString> JanelasTeste::EscolheModelo()
{
    ++modelosPedidos;
    return proxima(modelos);
}

std::optional<QString> JanelasTeste::EditaTituloTopico(const QString& original, const QString& atual)
{
    titulosPedidos.push_back({original, atual});
    return proxima(titulos);
}

std::optional<TModeloEscolha> JanelasTeste::EscolheTrocaModelo(const QString& nomeAtual, const QString&)
{
    trocasPedidas << nomeAtual;
    // Uses the same rule as proxima, applied to template-change answers.
    if (trocas.empty() || !trocas.front().has_value()) {
        if (!trocas.empty())
            trocas.pop_front();
        return std::nullopt;
    }
    const TModeloEscolha r = trocas.front().value_or(TModeloEscolha());
    trocas.pop_front();
    return r;
}
