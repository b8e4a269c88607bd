/*
 * Gives each optional IAplicacao command a default body that only sounds the system beep through
 * SemTratador. An application object that overrides none of them still builds, and it answers each
 * such command audibly. The defaults that return bool also return false, so callers read the
 * command as not done: no plan made or opened, entries not confirmed, table not formatted. An
 * override replaces both the beep and the false.
 */
#include "shell/IAplicacao.h"

#include "foundation/ServicoMensagens.h"

// The single answer shared by every default below, so changing it here changes them all at once.
void IAplicacao::SemTratador()
{
    ServicoMensagens().beep();
}

// False tells the caller no plan was created, whatever script key was passed.
bool IAplicacao::PlanoNovo(const QString&)
{
    SemTratador();
    return false;
}
void IAplicacao::PlanoAbrir()
{
    SemTratador();
}
bool IAplicacao::PlanoAbrirRecentFile(const QString&)
{
    SemTratador();
    return false;
}
void IAplicacao::PlanoSalvarComo()
{
    SemTratador();
}
void IAplicacao::PlanoEditar()
{
    SemTratador();
}
void IAplicacao::ConfImp()
{
    SemTratador();
}
void IAplicacao::PlanoVisualizarImpressao()
{
    SemTratador();
}
void IAplicacao::PlanoImprimir(bool, bool)
{
    SemTratador();
}
void IAplicacao::PlanoImprimirTopico()
{
    SemTratador();
}
void IAplicacao::PlanoTrocarModelo()
{
    SemTratador();
}
void IAplicacao::PlanoExportar()
{
    SemTratador();
}
void IAplicacao::Editar_Desfazer()
{
    SemTratador();
}
void IAplicacao::Editar_Repetir()
{
    SemTratador();
}
void IAplicacao::Editar_Recortar()
{
    SemTratador();
}
void IAplicacao::Editar_Copiar()
{
    SemTratador();
}
void IAplicacao::Editar_Colar()
{
    SemTratador();
}
void IAplicacao::Editar_Limpar()
{
    SemTratador();
}
void IAplicacao::Editar_SelTudo()
{
    SemTratador();
}
void IAplicacao::Editar_Localizar()
{
    SemTratador();
}
void IAplicacao::Editar_Substituir()
{
    SemTratador();
}
void IAplicacao::Editar_Negrito()
{
    SemTratador();
}
void IAplicacao::Editar_Italico()
{
    SemTratador();
}
void IAplicacao::Editar_Sublinhado()
{
    SemTratador();
}
void IAplicacao::ItemStatusEdicao(StatusTopico)
{
    SemTratador();
}
void IAplicacao::ModoAprendizado(bool)
{
    SemTratador();
}
void IAplicacao::EditarTelaCheia(bool)
{
    SemTratador();
}
void IAplicacao::VerificarOrtografia()
{
    SemTratador();
}
// False tells the caller the entries were not confirmed, so an action waiting on this check should
// not go on.
bool IAplicacao::ConsisteTodasEntradaDeDados(const QString&)
{
    SemTratador();
    return false;
}
void IAplicacao::TopicoAlterarTitulo()
{
    SemTratador();
}
void IAplicacao::TextoInserirFigura()
{
    SemTratador();
}
bool IAplicacao::FormatarTabela()
{
    SemTratador();
    return false;
}
void IAplicacao::TabelaInserirLinha()
{
    SemTratador();
}
void IAplicacao::TabelaInserirColuna()
{
    SemTratador();
}
void IAplicacao::TabelaExcluirLinha()
{
    SemTratador();
}
void IAplicacao::TabelaExcluirColuna()
{
    SemTratador();
}
void IAplicacao::NavegadorMoverAvancar()
{
    SemTratador();
}
void IAplicacao::NavegadorMoverAnterior()
{
    SemTratador();
}
void IAplicacao::NavegadorAbrirAll()
{
    SemTratador();
}
void IAplicacao::NavegadorFecharAll()
{
    SemTratador();
}
