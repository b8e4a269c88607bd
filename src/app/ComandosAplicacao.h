#pragma once
// The commands the application object carries, one row each: caption,
// tooltip, picture, key, places in the menus and toolbars, when the
// interface controller enables it, and its handler. A new command of the
// application is its id (foundation/Comando.h), one row here and its
// handler, a member of the application object.
//
// The rows are written over the application object's type: TMain's are the
// program's (ComandosAplicacao.cpp), so that a row naming a handler TMain
// does not define fails to build; the window's tests run the same rows on
// their stand-in. The window reads the rows through ComandosAplicacao() and
// runs one through IAplicacao::ExecutaComando.
#include "app/IAplicacao.h"
#include "foundation/ArquivosRecentes.h"

// One command the application object A carries: its row (DefinicaoAcao) and
// its handler, either a call, which gets the command's new check when it is
// a toggle, or the edit command it is, which A::Edita carries out on the
// pane it chooses. Every row has exactly one of the two.
template <class A> struct ComandoDe {
    DefinicaoAcao acao;
    void (*executa)(A& aplicacao, bool marcada) = nullptr;
    std::optional<ComandoEdicao> edicao = std::nullopt;
};

namespace comandos_aplicacao {

template <int N, class A> void abreRecente(A& a, bool)
{
    a.PlanoAbrirRecentFile(CaminhoArquivoRecente(N));
}

// Every recent plan's entry is created with the one placeholder caption
// "Arquivo 1"; it stays hidden until the list gives it a plan and its name.
inline constexpr const char* legendaRecenteVazia = "Arquivo 1";

// The File menu's entry for recent plan N, after the print group.
template <int N, class A> constexpr ComandoDe<A> linhaRecente()
{
    static_assert(N >= 1 && N <= 4);
    return {{.id = Comando::ArquivoRecente(N),
             .legenda = legendaRecenteVazia,
             .lugares = {{{Comando::MenuArquivo, 100 + 10 * N, N == 1}}}},
            abreRecente<N, A>};
}

template <class A> struct Tabela {
    using E = Comando::NoEstado;
    using Ed = Comando::NoEditor;
    using enum Comando::Id;
    using enum Comando::Barra;
    using Controle = Comando::Controle;
    using Execucao = Comando::Execucao;

    static constexpr ComandoDe<A> linhas[] = {
        // File menu.
        {{.id = Novo,
          .legenda = "&Novo...",
          .dica = "Novo documento",
          .icone = "document-new",
          .lugares = {{{MenuArquivo, 10}, {BarraArquivo, 10}}},
          .habilitada = E::Sempre,
          .execucao = Execucao::GuardaArquivo},
         [](A& a, bool) { a.PlanoNovo(); }},
        {{.id = Abrir,
          .legenda = "&Abrir...",
          .dica = "Abrir documento",
          .icone = "document-open",
          .lugares = {{{MenuArquivo, 20}, {BarraArquivo, 20}}},
          .habilitada = E::Sempre,
          .execucao = Execucao::GuardaArquivo},
         [](A& a, bool) { a.PlanoAbrir(); }},
        {{.id = Fechar,
          .legenda = "&Fechar",
          .lugares = {{{MenuArquivo, 30}}},
          .habilitada = E::ComPlano,
          .execucao = Execucao::GuardaArquivo},
         [](A& a, bool) { a.PlanoFechar(); }},
        {{.id = Salvar,
          .legenda = "&Salvar",
          .dica = "Gravar documento",
          .icone = "document-save",
          .teclas = "Ctrl+B",
          .lugares = {{{MenuArquivo, 40, true}, {BarraArquivo, 30}}},
          .habilitada = E::ComPlano,
          .execucao = Execucao::GuardaArquivo},
         [](A& a, bool) { a.PlanoSalvar(false); }},
        {{.id = SalvarComo,
          .legenda = "Salvar &Como...",
          .lugares = {{{MenuArquivo, 50}}},
          .habilitada = E::ComPlano,
          .execucao = Execucao::GuardaArquivo},
         [](A& a, bool) { a.PlanoSalvarComo(); }},
        {{.id = Propriedades,
          .legenda = "Propriedades/Configurações...",
          .icone = "document-properties",
          .lugares = {{{MenuArquivo, 60, true}}},
          .visivel = E::ComPlano,
          .execucao = Execucao::GuardaArquivo},
         [](A& a, bool) { a.PlanoEditar(); }},
        {{.id = ConfigurarImpressao,
          .legenda = "Configurar Im&pressão...",
          .lugares = {{{MenuArquivo, 70, true}}},
          .habilitada = E::ComPlano},
         [](A& a, bool) { a.ConfImp(); }},
        {{.id = VisualizarImpressao,
          .legenda = "&Visualizar Impressão...",
          .dica = "Visualizar impressão",
          .icone = "document-print-preview",
          .lugares = {{{MenuArquivo, 80}, {BarraArquivo, 50, true}}},
          .habilitada = E::ComPlano},
         [](A& a, bool) { a.PlanoVisualizarImpressao(); }},
        {{.id = Imprimir,
          .legenda = "&Imprimir...",
          .dica = "Imprimir documento",
          .icone = "document-print",
          .teclas = "Ctrl+P",
          .lugares = {{{MenuArquivo, 90}, {BarraArquivo, 40, true}}},
          .habilitada = E::ComPlano},
         [](A& a, bool) { a.PlanoImprimir(true, false); }},
        // A data-entry screen prints through the projections, never alone.
        {{.id = ImprimirTopico,
          .legenda = "Imprimir &Tópico Atual",
          .lugares = {{{MenuArquivo, 100}, {MenuDeContexto, 30, true}}},
          .visivel = E::ComPlano,
          .editor = Ed::ForaDaEntradaDados},
         [](A& a, bool) { a.PlanoImprimirTopico(); }},
        // The recent plans, hidden until the list gives them one.
        linhaRecente<1, A>(),
        linhaRecente<2, A>(),
        linhaRecente<3, A>(),
        linhaRecente<4, A>(),

        // Edit menu: the commands act on the pane TMain::PainelDaEdicao chooses.
        {.acao = {.id = Desfazer,
                  .legenda = "&Desfazer",
                  .teclas = "Ctrl+U",
                  .lugares = {{{MenuEditar, 10}}},
                  .habilitada = E::ComPlano,
                  .editor = Ed::TextoOuNotas},
         .edicao = ComandoEdicao::Desfazer},
        {.acao = {.id = Repetir,
                  .legenda = "&Repetir",
                  .teclas = "Ctrl+R",
                  .lugares = {{{MenuEditar, 20}}},
                  .habilitada = E::ComPlano,
                  .editor = Ed::TextoOuNotas},
         .edicao = ComandoEdicao::Repetir},
        {.acao = {.id = Recortar,
                  .legenda = "Recor&tar",
                  .icone = "edit-cut",
                  .lugares = {{{MenuEditar, 30, true}}},
                  .habilitada = E::ComPlano},
         .edicao = ComandoEdicao::Recortar},
        {.acao = {.id = Copiar,
                  .legenda = "&Copiar",
                  .icone = "edit-copy",
                  .lugares = {{{MenuEditar, 40}}},
                  .habilitada = E::ComPlano},
         .edicao = ComandoEdicao::Copiar},
        {.acao = {.id = Colar,
                  .legenda = "C&olar",
                  .icone = "edit-paste",
                  .lugares = {{{MenuEditar, 50}}},
                  .habilitada = E::ComPlano},
         .edicao = ComandoEdicao::Colar},
        {.acao = {.id = Limpar,
                  .legenda = "Li&mpar",
                  .lugares = {{{MenuEditar, 60}}},
                  .habilitada = E::ComPlano,
                  .editor = Ed::TextoOuNotas},
         .edicao = ComandoEdicao::Limpar},
        {.acao = {.id = SelecionarTudo,
                  .legenda = "&Selecionar Tudo",
                  .teclas = "Ctrl+T",
                  .lugares = {{{MenuEditar, 70}}},
                  .habilitada = E::ComPlano,
                  .editor = Ed::TextoOuNotas},
         .edicao = ComandoEdicao::SelTudo},
        // Find and replace search the text or the workbook (a data-entry screen
        // has no searchable document of its own), on the keys Brazilian users
        // know from their office programs (Ctrl+U, the usual replace key, is
        // taken by undo).
        {.acao = {.id = Localizar,
                  .legenda = "&Localizar...",
                  .dica = "Localizar texto",
                  .icone = "edit-find",
                  .teclas = "Ctrl+L",
                  .lugares = {{{MenuEditar, 80, true}}},
                  .habilitada = E::ComPlano,
                  .editor = Ed::TextoPlanilhaNotas},
         .edicao = ComandoEdicao::Localizar},
        {.acao = {.id = Substituir,
                  .legenda = "Su&bstituir...",
                  .dica = "Substituir texto",
                  .icone = "edit-find-replace",
                  .teclas = "Ctrl+H",
                  .lugares = {{{MenuEditar, 90}}},
                  .habilitada = E::ComPlano,
                  .editor = Ed::TextoPlanilhaNotas},
         .edicao = ComandoEdicao::Substituir},
        // The topic status: the controller sets the marks from the current
        // topic; a data-entry screen is never ignored in print.
        {{.id = TopicoEmEdicao,
          .legenda = "&Tópico em Edição",
          .dica = "Tópico em edição",
          .icone = "document-edit",
          .lugares = {{{MenuEditar, 100, true}, {BarraNavegacao, 60}, {MenuDeContexto, 90, true}}},
          .controle = Controle::Marca,
          .visivel = E::ComPlano,
          .editor = Ed::Sempre,
          .execucao = Execucao::FlagManual},
         [](A& a, bool) { a.ItemStatusEdicao(StatusTopico::EmEdicao); }},
        {{.id = TopicoConcluido,
          .legenda = "Tópico Co&ncluído",
          .dica = "Tópico concluído",
          .icone = "dialog-ok-apply",
          .lugares = {{{MenuEditar, 110}, {BarraNavegacao, 70}, {MenuDeContexto, 100}}},
          .controle = Controle::Marca,
          .visivel = E::ComPlano,
          .editor = Ed::Sempre,
          .execucao = Execucao::FlagManual},
         [](A& a, bool) { a.ItemStatusEdicao(StatusTopico::Concluido); }},
        {{.id = IgnorarTopico,
          .legenda = "&Ignorar Tópico",
          .dica = "Ignorar tópico na impressão",
          .icone = "dialog-cancel",
          .lugares = {{{MenuEditar, 120}, {BarraNavegacao, 80}, {MenuDeContexto, 110}}},
          .controle = Controle::Marca,
          .visivel = E::ComPlano,
          .editor = Ed::ForaDaEntradaDados,
          .execucao = Execucao::FlagManual},
         [](A& a, bool) { a.ItemStatusEdicao(StatusTopico::Ignorado); }},

        // View menu. Full screen and learning mode belong to an open plan: the
        // controller takes their marks off when it closes.
        {{.id = TelaInteira,
          .legenda = "Tela &Inteira",
          .dica = "Tela Inteira",
          .icone = "view-fullscreen",
          .teclas = "F9",
          .lugares = {{{MenuExibir, 10}, {BarraNavegacao, 10, true}, {MenuDeContexto, 60}}},
          .controle = Controle::Alterna,
          .habilitada = E::ComPlano},
         [](A& a, bool ativo) { a.EditarTelaCheia(ativo); }},
        {{.id = ModoAprendizado,
          .legenda = "Modo Aprendizado",
          .dica = "Orientações detalhadas sobre os tópicos",
          .icone = "help-contextual",
          .teclas = "F10",
          .lugares = {{{MenuExibir, 20, true}, {BarraNavegacao, 20, true}, {MenuDeContexto, 50, true}}},
          .controle = Controle::Alterna,
          .habilitada = E::ComPlano},
         [](A& a, bool ativo) { a.ModoAprendizado(ativo); }},

        // Tools menu.
        {{.id = VerificarOrtografia,
          .legenda = "&Verificar Ortografia",
          .dica = "Verificar Ortografia",
          .icone = "tools-check-spelling",
          .lugares = {{{MenuFerramentas, 10}, {BarraFormatacao, 130, true}, {MenuDeContexto, 70, true}}},
          .visivel = E::ComPlano,
          .editor = Ed::Texto},
         [](A& a, bool) { a.VerificarOrtografia(); }},
        // A silent check of every screen, whose findings the report pane shows.
        {{.id = VerificarConsistencia,
          .legenda = "Verificar &Consistência dos Dados",
          .dica = "Verificar consistências dos dados",
          .lugares = {{{MenuFerramentas, 30}, {MenuDeContexto, 80}}},
          .visivel = E::ComPlano,
          .editor = Ed::AlgumEditor,
          .painel = RelatorioInconsistencias},
         [](A& a, bool) { a.ConsisteTodasEntradaDeDados(AcaoConsistencia::Verificar); }},
        {{.id = TrocarRoteiro, .legenda = "Trocar &Roteiro...", .lugares = {{{MenuFerramentas, 40, true}}}},
         [](A& a, bool) { a.PlanoTrocarModelo(); }},
        {{.id = AlterarTituloTopico,
          .legenda = "Alterar &Título do Tópico",
          .lugares = {{{MenuFerramentas, 50, true}, {MenuDeContexto, 40}}},
          .editor = Ed::ForaDaEntradaDados},
         [](A& a, bool) { a.TopicoAlterarTitulo(); }},
        // A picture goes into a text: elsewhere the command has nothing to act on.
        {{.id = InserirFigura,
          .legenda = "Inserir &Figura...",
          .lugares = {{{MenuFerramentas, 60}}},
          .habilitada = E::ComPlano,
          .editor = Ed::Texto},
         [](A& a, bool) { a.TextoInserirFigura(); }},
        {{.id = Exportar,
          .legenda = "E&xportar...",
          .lugares = {{{MenuFerramentas, 80, true}}},
          .habilitada = E::ComPlano},
         [](A& a, bool) { a.PlanoExportar(); }},
        // The table at the input position of a text topic.
        {{.id = FormatarTabela, .legenda = "Formatar Ta&bela", .lugares = {{{MenuTabela, 20, true}}}},
         [](A& a, bool) { a.FormatarTabela(); }},
        {{.id = InserirLinhaTabela, .legenda = "I&nserir Linha", .lugares = {{{MenuTabela, 30, true}}}},
         [](A& a, bool) { a.TabelaInserirLinha(); }},
        {{.id = InserirColunaTabela, .legenda = "Inserir &Coluna", .lugares = {{{MenuTabela, 40}}}},
         [](A& a, bool) { a.TabelaInserirColuna(); }},
        {{.id = ExcluirLinhaTabela, .legenda = "&Excluir Linha", .lugares = {{{MenuTabela, 50, true}}}},
         [](A& a, bool) { a.TabelaExcluirLinha(); }},
        {{.id = ExcluirColunaTabela, .legenda = "Excluir Co&luna", .lugares = {{{MenuTabela, 60}}}},
         [](A& a, bool) { a.TabelaExcluirColuna(); }},

        // Character style of the formatting toolbar, on the text or the notes.
        {.acao = {.id = Negrito,
                  .dica = "Negrito",
                  .icone = "format-text-bold",
                  .teclas = "Ctrl+N",
                  .lugares = {{{BarraFormatacao, 30, true}}},
                  .controle = Controle::Marca,
                  .editor = Ed::TextoOuNotas},
         .edicao = ComandoEdicao::Negrito},
        {.acao = {.id = Italico,
                  .dica = "Itálico",
                  .icone = "format-text-italic",
                  .teclas = "Ctrl+I",
                  .lugares = {{{BarraFormatacao, 40}}},
                  .controle = Controle::Marca,
                  .editor = Ed::TextoOuNotas},
         .edicao = ComandoEdicao::Italico},
        {.acao = {.id = Sublinhado,
                  .dica = "Sublinhado",
                  .icone = "format-text-underline",
                  .teclas = "Ctrl+S",
                  .lugares = {{{BarraFormatacao, 50}}},
                  .controle = Controle::Marca,
                  .editor = Ed::TextoOuNotas},
         .edicao = ComandoEdicao::Sublinhado},

        // The navigator: the topic context menu, and the previous and next
        // topic, which the controller enables by the current topic's place.
        {{.id = ExpandirTopicos, .legenda = "Expandir todos os tópicos", .lugares = {{{MenuDeContexto, 10}}}},
         [](A& a, bool) { a.NavegadorAbrirAll(); }},
        {{.id = RetrairTopicos, .legenda = "Retrair todos os tópicos", .lugares = {{{MenuDeContexto, 20}}}},
         [](A& a, bool) { a.NavegadorFecharAll(); }},
        {{.id = TopicoAnterior,
          .legenda = "Anterior",
          .dica = "Tópico anterior",
          .icone = "go-previous",
          .lugares = {{{BarraNavegacao, 30, true}}},
          .legendaNaBarra = true},
         [](A& a, bool) { a.NavegadorMoverAnterior(); }},
        {{.id = ProximoTopico,
          .legenda = "Próximo",
          .dica = "Próximo tópico",
          .icone = "go-next",
          .lugares = {{{BarraNavegacao, 40}}},
          .legendaNaBarra = true},
         [](A& a, bool) { a.NavegadorMoverAvancar(); }},
    };
};

} // namespace comandos_aplicacao

// The rows of the application object A.
template <class A> constexpr std::span<const ComandoDe<A>> ComandosDe()
{
    return comandos_aplicacao::Tabela<A>::linhas;
}

// Runs the command `id` of A's rows on `aplicacao`; false when no row has it.
template <class A> bool ExecutaComandoDe(A& aplicacao, int id, bool marcada)
{
    for (const ComandoDe<A>& c : ComandosDe<A>()) {
        if (c.acao.id != id)
            continue;
        if (c.edicao)
            aplicacao.Edita(*c.edicao);
        else
            c.executa(aplicacao, marcada);
        return true;
    }
    return false;
}
