/*
 * Wraps a plan-file dialog given through load. Seleciona copies the public options into a
 * PedidoArquivo, asks the dialog, and leaves the outcome in Resultado and any chosen path in Path.
 * load must be called first with a non-null dialog, or Seleciona reports error 91 and changes
 * nothing.
 */
#include "app/TSelecaoArquivo.h"

#include "foundation/MTrataErro.h"
#include "foundation/Pastas.h"
#include "foundation/mdlMultiLanguage.h"

TSelecaoArquivo::TSelecaoArquivo()
{
    Filtro = FormataMensagem(QStringLiteral("Bravento 10! %1%Todos os arquivos %2%"),
                             {QStringLiteral("(.plnx)|*.plnx|"), QStringLiteral("(*.*)|*.*")});
}

void TSelecaoArquivo::load(IJanelasPlano* P_CMD)
{
    m_dialogo = P_CMD;
    m_carregado = P_CMD != nullptr;
}

void TSelecaoArquivo::Seleciona(AcaoArquivo P_Action)
{
    if (!m_carregado) {
        TrataErro(91, QStringLiteral("TSelArq"), QStringLiteral("Sel"), 2);
        return;
    }
    PedidoArquivo p;
    p.acao = P_Action;
    p.titulo = Titulo;
    p.filtro = Filtro;
    p.filtroIndice = FiltroDefault;
    p.caminho = Path;
    p.podeNovo = PodeNovo;
    p.confirmarSobrescrever = ConfirmarSobrescrever;
    const std::optional<QString> escolhido = m_dialogo->DialogoArquivo(p);
    if (!escolhido) {
        // A cancel leaves Path as it was, so the next call starts from the same location.
        Resultado = Cancelado;
        return;
    }
    Path = *escolhido;
    // A zero-length file counts as missing.
    Resultado = ArquivoExiste(Path) ? Existente : Novo;
}
