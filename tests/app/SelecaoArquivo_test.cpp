// The plan-file dialog's outcome: an existing file, a new name (or an empty
// file), or cancelled with the path kept.
#include "ApoioApp.h"
#include "app/TSelecaoArquivo.h"

#include <QFile>

TEST_F(AppTeste, SelecaoArquivoResultados)
{
    const QString existente = criaPlano(QStringLiteral("Existe"));
    const QString vazio = pasta.filePath(QStringLiteral("Vazio.plnx"));
    {
        // An empty file on disk still counts as Novo, as its case in the table below expects, not
        // as Existente.
        QFile f(vazio);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString novo = pasta.filePath(QStringLiteral("Novo.plnx"));
    // Each case pairs the dialog's answer with the expected Desfecho and the Path left afterwards;
    // std::nullopt is a cancelled dialog.
    struct Caso {
        std::optional<QString> escolha;
        TSelecaoArquivo::Desfecho resultado;
        QString path;
    } casos[] = {
        {std::nullopt, TSelecaoArquivo::Cancelado, QStringLiteral("inicial.plnx")},
        {existente, TSelecaoArquivo::Existente, existente},
        {novo, TSelecaoArquivo::Novo, novo},
        {vazio, TSelecaoArquivo::Novo, vazio},
    };
    for (const Caso& c : casos) {
        TSelecaoArquivo sel;
        sel.load(&janelas);
        // Set before Seleciona so the cancelled case can check that the starting path is kept.
        sel.Path = QStringLiteral("inicial.plnx");
        sel.PodeNovo = true;
        // Queues this case's answer for the next file dialog the window object shows.
        janelas.arquivos.push_back(c.escolha);
        sel.Seleciona(AcaoArquivo::SalvarComo);
        EXPECT_EQ(sel.Resultado, c.resultado) << c.path.toStdString();
        EXPECT_EQ(sel.Path, c.path);
    }
    // The dialog gets the options it was given.
    ASSERT_FALSE(janelas.pedidosArquivo.empty());
    EXPECT_EQ(janelas.pedidosArquivo.back().acao, AcaoArquivo::SalvarComo);
    EXPECT_TRUE(janelas.pedidosArquivo.back().podeNovo);
    EXPECT_TRUE(janelas.pedidosArquivo.back().filtro.contains(QStringLiteral("*.plnx")));
}

TEST_F(AppTeste, SelecaoArquivoSemCargaRelataEMantemResultado)
{
    TSelecaoArquivo sel;
    // Without a prior load, no dialog is requested, exactly one error is reported and Resultado
    // stays Cancelado.
    sel.Seleciona(AcaoArquivo::Abrir);
    EXPECT_EQ(sel.Resultado, TSelecaoArquivo::Cancelado);
    EXPECT_TRUE(janelas.pedidosArquivo.empty());
    ASSERT_EQ(prompt->erros.size(), 1);
}
