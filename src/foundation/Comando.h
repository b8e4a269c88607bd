#pragma once
// The ids of the main window's commands, named once. The numbers are the
// program's own (settings, tests and the recent-plans list know them); the
// names say what each command does, so that a dispatch or a switch reads as
// what it handles. The docking panes share the ids of the commands that show
// them (1, 2, 4, 5, 6). The command bars, the dispatch, the interface
// controller and every caller use these names, never the numbers.
//
// An unscoped enum in a namespace: the ids stay plain ints where they cross
// Qt (QAction data, the execute signal), and read `Comando::Salvar`.

namespace Comando {

enum Id : int {
    // Docking panes and the learning mode (View menu).
    ListaTopicos = 1,
    OpiniaoEspecialistas = 2,
    Orientacao = 4,
    RelatorioInconsistencias = 5,
    Anotacoes = 6,
    ModoAprendizado = 7,

    // File menu.
    MenuArquivo = 100,
    Novo = 101,
    Abrir = 102,
    Fechar = 103,
    Salvar = 104,
    SalvarComo = 105,
    Propriedades = 106,
    ConfigurarImpressao = 108,
    VisualizarImpressao = 110,
    Imprimir = 111,
    ImprimirTopico = 112,
    Sair = 114,
    ArquivoRecente1 = 1131,
    ArquivoRecente2 = 1132,
    ArquivoRecente3 = 1133,
    ArquivoRecente4 = 1134,

    // Edit menu and the topic status.
    MenuEditar = 200,
    Desfazer = 201,
    Repetir = 202,
    Recortar = 203,
    Copiar = 204,
    Colar = 205,
    Limpar = 206,
    SelecionarTudo = 207,
    Localizar = 208,
    Substituir = 209,
    TopicoEmEdicao = 210,
    TopicoConcluido = 211,
    IgnorarTopico = 212,
    RotuloStatus = 213, // the "Status:" label of the navigation toolbar

    // View menu.
    MenuExibir = 300,
    TelaInteira = 301,

    // Tools menu.
    MenuFerramentas = 400,
    VerificarOrtografia = 401,
    VerificarConsistencia = 402,
    TrocarRoteiro = 403,
    EditarAnotacoes = 404,
    AlterarTituloTopico = 405,
    InserirFigura = 406,
    MenuTabela = 407,
    Exportar = 408,
    InserirTabela = 4071,
    FormatarTabela = 4072,
    InserirLinhaTabela = 4073,
    InserirColunaTabela = 4074,
    ExcluirLinhaTabela = 4075,
    ExcluirColunaTabela = 4076,

    // Help menu.
    MenuAjuda = 500,
    GuiaUsuario = 501,
    SuporteTecnico = 504,
    Sobre = 505,

    // The topic context menu.
    ExpandirTopicos = 601,
    RetrairTopicos = 602,

    // Text formatting toolbar.
    Negrito = 10000,
    Italico = 10001,
    Sublinhado = 10002,
    AlinharEsquerda = 10003,
    AlinharCentro = 10004,
    AlinharDireita = 10005,
    Justificar = 10006,
    DiminuirRecuo = 10007,
    AumentarRecuo = 10008,
    CorFonte = 10009,
    Fonte = 10014,
    TamanhoFonte = 10015,

    // Navigation toolbar.
    ProximoTopico = 10101,
    TopicoAnterior = 10102,
};

// The File menu's entry for recent plan n (1 to 4).
constexpr Id ArquivoRecente(int n)
{
    return Id(ArquivoRecente1 + n - 1);
}
// Which recent plan an id opens (1 to 4), or 0 for any other id.
constexpr int NumeroArquivoRecente(int id)
{
    return id >= ArquivoRecente1 && id <= ArquivoRecente4 ? id - ArquivoRecente1 + 1 : 0;
}

} // namespace Comando
