// Plans whose title, company name, foot text, a topic's title, a text topic
// or the body text's font name hold a million characters (made here, as a
// damaged or hostile file brings them): the plan opens with each field cut
// to what its dialog lets anyone type or choose, and prints and exports through the user's commands; the text
// topic, the user's work, prints and exports whole. Printing such a plan once cost the square of the text
// (the cover laid the title out again and again, each page analysed the whole paragraph, each foot measured
// the whole text).
#include "ApoioImpressao.h"
#include "CamposGrandes.h"
#include "model/TItem.h"
#include "model/TPlano.h"
#include "platform/richtext/RtfReader.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextDocument>

using camposgrandes::Campo;

namespace {

constexpr qsizetype Caracteres = 1'000'000;

class CamposGrandes : public ImpressaoTeste, public ::testing::WithParamInterface<Campo> {};

// A text as pdftotext gives it back: words with single spaces.
QString palavras(const QString& texto)
{
    return texto.simplified();
}

// A word broken over lines, as one again.
QString semEspacos(const QString& texto)
{
    QString r = texto;
    r.remove(QRegularExpression(QStringLiteral("\\s")));
    return r;
}

} // namespace

TEST_P(CamposGrandes, AbreCortadoImprimeEExporta)
{
    const Campo campo = GetParam();
    QDir dir(pasta.path());
    ASSERT_TRUE(dir.mkpath(QStringLiteral("planos")));
    const QString caminho =
        camposgrandes::CriaPlano(dir.filePath(QStringLiteral("planos")), campo, Caracteres);
    ASSERT_FALSE(caminho.isEmpty());
    ASSERT_TRUE(main->PlanoAbrirRecentFile(caminho));
    ASSERT_TRUE(main->PlanoAberto());
    const std::shared_ptr<TPlano> plano = main->Plano();
    const QString texto = camposgrandes::Palavras(Caracteres);
    std::shared_ptr<TItemSumario> topico = linha(camposgrandes::TopicoTexto);
    ASSERT_NE(topico, nullptr);
    switch (campo) {
    case Campo::Titulo:
        EXPECT_EQ(plano->Nome(), texto.left(TPlano::TamanhoMaximoNome));
        break;
    case Campo::Empresa:
        EXPECT_EQ(plano->NomeEmpresa(), texto.left(TPlano::TamanhoMaximoNomeEmpresa));
        break;
    case Campo::Rodape:
        EXPECT_EQ(plano->Cabecalho(), texto.left(TPlano::TamanhoMaximoCabecalho));
        break;
    case Campo::TituloTopico:
        EXPECT_EQ(topico->Titulo(), texto.left(EstadoItemPlano::TamanhoMaximoTitulo));
        break;
    case Campo::TextoTopico:
    case Campo::PalavraTopico:
        EXPECT_EQ(topico->Valor().toString().size(), Caracteres + 13); // in "{\\rtf1\\ansi ...}"
        break;
    case Campo::FonteEstilo:
        EXPECT_EQ(plano->Fonte(0), texto.left(TPlano::TamanhoMaximoTextoRegistro));
        break;
    }

    // "Imprimir" into a PDF file: every page laid out is printed. The plan
    // has no figures: its projections' inconsistencies are accepted.
    roteiro.pdf = pasta.filePath(QStringLiteral("plano.pdf"));
    prompt->respostas.push_back(Resposta::Sim);
    ASSERT_TRUE(main->PlanoImprimir(true)) << textosCaixas().join(QLatin1Char('\n')).toStdString();
    ASSERT_NE(layout(), nullptr);
    const TTopicoImpressao* impresso = nullptr;
    for (const TTopicoImpressao* t : topicosCorpo())
        if (t->Topico == topico)
            impresso = t;
    ASSERT_NE(impresso, nullptr);
    if (campo == Campo::TextoTopico || campo == Campo::PalavraTopico) { // a page holds some thousands of characters
        EXPECT_GT(impresso->UltimaPagina - impresso->PrimeiraPagina, Caracteres / 5000);
    }
    if (TemPdftotext()) {
        ASSERT_EQ(PaginasPdf(roteiro.pdf), layout()->TotalPaginas());
        const int frente = int(layout()->PaginasFrente());
        const QString capa = palavras(TextoPaginaPdf(roteiro.pdf, 1));
        const QString primeira =
            palavras(TextoPaginaPdf(roteiro.pdf, frente + int(impresso->PrimeiraPagina)));
        switch (campo) {
        case Campo::Titulo:
            EXPECT_TRUE(capa.contains(palavras(plano->Nome()))) << capa.toStdString();
            break;
        case Campo::Empresa:
            EXPECT_TRUE(capa.contains(palavras(plano->NomeEmpresa()))) << capa.toStdString();
            break;
        case Campo::Rodape:
            // The foot shows what fits of its 80 characters, then "…".
            EXPECT_TRUE(primeira.contains(texto.left(40).simplified())) << primeira.toStdString();
            EXPECT_TRUE(primeira.contains(QChar(0x2026))) << primeira.toStdString();
            break;
        case Campo::TituloTopico:
            EXPECT_TRUE(primeira.contains(QStringLiteral("1 - ") + palavras(topico->Titulo())))
                << primeira.toStdString();
            break;
        case Campo::TextoTopico: {
            EXPECT_TRUE(primeira.contains(texto.left(200).simplified())) << primeira.toStdString();
            const QString ultima =
                palavras(TextoPaginaPdf(roteiro.pdf, frente + int(impresso->UltimaPagina)));
            EXPECT_TRUE(ultima.contains(texto.right(200).simplified())) << ultima.toStdString();
            break;
        }
        case Campo::FonteEstilo:
            EXPECT_TRUE(primeira.contains(QStringLiteral("Texto do tópico."))) << primeira.toStdString();
            break;
        case Campo::PalavraTopico: {
            // The word, broken where lines end: every letter, in order, from
            // the first page of the topic to its last.
            const QString palavra = camposgrandes::Palavra(Caracteres);
            const QString inicio = semEspacos(TextoPaginaPdf(roteiro.pdf, frente + int(impresso->PrimeiraPagina)));
            const QString fim = semEspacos(TextoPaginaPdf(roteiro.pdf, frente + int(impresso->UltimaPagina)));
            EXPECT_TRUE(inicio.contains(palavra.left(2000))) << inicio.left(3000).toStdString();
            EXPECT_TRUE(fim.contains(palavra.right(100))) << fim.right(500).toStdString();
            break;
        }
        }
    }

    // "Exportar" texts and spreadsheets.
    OpcoesExportacao e;
    e.textos = true;
    e.planilhas = true;
    e.nome = camposgrandes::Nome(campo);
    e.pasta = pasta.path();
    roteiro.exportacoes.push_back(e);
    prompt->caixas.clear();
    prompt->respostas.push_back(Resposta::Sim);
    ASSERT_TRUE(main->PlanoExportar()) << textosCaixas().join(QLatin1Char('\n')).toStdString();
    const QString base = pasta.filePath(e.nome);
    ASSERT_TRUE(QFile::exists(base + QStringLiteral(".xlsx")));
    QFile rtf(base + QStringLiteral(".rtf"));
    ASSERT_TRUE(rtf.open(QIODevice::ReadOnly));
    QTextDocument lido;
    bv::richtext::readRtf(rtf.readAll(), lido);
    const QString exportado = lido.toPlainText();
    if (campo == Campo::TextoTopico) {
        EXPECT_TRUE(exportado.contains(texto));
    } else if (campo == Campo::PalavraTopico) {
        EXPECT_TRUE(exportado.contains(camposgrandes::Palavra(Caracteres)));
    } else if (campo == Campo::TituloTopico) {
        EXPECT_TRUE(exportado.contains(QStringLiteral("1 - ") + topico->Titulo()));
    }
    // Nothing of the cut fields' lost part went out.
    const qsizetype textos = campo == Campo::TextoTopico || campo == Campo::PalavraTopico ? Caracteres
                             : campo == Campo::Rodape                                   ? 200000
                                                                                        : 0;
    EXPECT_LT(exportado.size(), textos + 20000);
    for (const RelatorioErro& r : prompt->erros)
        ADD_FAILURE() << r.numeroAviso.toStdString() << ": " << r.mensagem.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Campos, CamposGrandes, ::testing::ValuesIn(camposgrandes::Todos),
                         [](const ::testing::TestParamInfo<Campo>& info) {
                             return camposgrandes::Nome(info.param).toStdString();
                         });
