// libFuzzer target: any bytes as a plan file the user opens, taken through
// the opening's steps below the windows: the format check (with the rollback
// of an interrupted save), the exclusive open, the load with its integrity
// and content checks (record, template, annotation), the plan items, the
// summary with the plan workbook (the template's workbook with the stored
// data-entry values put back and recalculated), the parameters sheet, and
// every stored text topic and the notes read as rich text. The template
// workbooks are read once and copied for each input, so that the time goes
// to what the plan file holds.
#include "foundation/Objetos.h"
#include "foundation/Pastas.h"
#include "foundation/ServicoMensagens.h"
#include "foundation/mdlPlanFunc.h"
#include "model/PlanilhaPlano.h"
#include "model/Sumario.h"
#include "model/TDAOBravento.h"
#include "model/TModelo.h"
#include "model/TPlano.h"
#include "model/ValoresPlano.h"
#include "model/mdlVersaoPlano.h"
#include "platform/richtext/RtfReader.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextDocument>
#include <cstddef>
#include <cstdint>
#include <map>

namespace {

// Answers every box with its default and records nothing.
class PromptSilencioso : public IServicoMensagens {
public:
    Resposta caixa(const QString&, const QString&, Botoes, Icone, Resposta padrao) override { return padrao; }
    void erro(const RelatorioErro&) override {}
};

// The plan workbook from a template read once.
class PastaDoModelo : public PlanilhaPlano {
public:
    PastaDoModelo(bv::sheet::Workbook& pasta, const bv::sheet::Workbook& modelo)
        : PlanilhaPlano(pasta, QString()), m_modelo(modelo)
    {}
    bool CarWorkBook(const QString& valor) override
    {
        pasta().copyAll(m_modelo);
        return DPPFromTAG(pasta(), valor, PlanilhaEntradaDados);
    }

private:
    const bv::sheet::Workbook& m_modelo;
};

struct Ambiente {
    QTemporaryDir pasta, temporarios;
    bv::db::Database bdModelo;
    std::unique_ptr<TDAOBravento> dao;
    std::map<QString, std::unique_ptr<bv::sheet::Workbook>> modelos; // by file name
    std::unique_ptr<TPlano> plano;
    QString caminho;

    Ambiente()
    {
        DefinePastaPrograma(QStringLiteral(BV_PROGRAM_DIR));
        DefineBaseTemporaria(temporarios.path());
        DefineServicoMensagens(std::make_unique<PromptSilencioso>());
        bdModelo = bv::db::Database::open(PastaBin() + QStringLiteral("/BraventoX.mdb"), bv::db::OpenMode::ReadOnly);
        dao = std::make_unique<TDAOBravento>();
        dao->load(bdModelo);
        for (const QString& nome : QDir(PastaBin()).entryList({QStringLiteral("*.bwb")}, QDir::Files)) {
            auto wb = std::make_unique<bv::sheet::Workbook>();
            wb->load(QDir(PastaBin()).filePath(nome));
            modelos[nome] = std::move(wb);
        }
        DefineFonteValoresPlano([this] { return ValoresDoPlano(plano.get()); });
        caminho = pasta.filePath(QStringLiteral("Plano.plnx"));
    }
};

Ambiente* g_ambiente = nullptr;

void leTexto(const QVariant& valor)
{
    QTextDocument doc;
    bv::richtext::readRtf(valor.toString().toLatin1(), doc);
}

void abre(Ambiente& a)
{
    if (ClassificaArquivoPlano(a.caminho) != ResultadoVersao::Valido)
        return;
    a.plano = std::make_unique<TPlano>();
    a.plano->setBDPlano(bv::db::Database::open(a.caminho, bv::db::OpenMode::Exclusive));
    if (!a.plano->load(a.dao.get()) || !a.plano->Itens())
        return;
    const auto modelo = a.modelos.find(a.plano->Modelo()->Planilha());
    if (modelo == a.modelos.end())
        return;
    bv::sheet::Workbook pasta;
    PastaDoModelo planilha(pasta, *modelo->second);
    TSumario sumario;
    bool carregada = false;
    if (!CargItSum(*a.plano, a.dao.get(), sumario, &planilha, carregada))
        return;
    const int parametros = pasta.findSheet(QStringLiteral("Parâmetros"));
    if (carregada && parametros > 0)
        CarPar(*a.plano, a.dao.get(), sumario, planilha, parametros);
    for (const auto& linha : sumario)
        if (linha->Classe() == QLatin1String("T"))
            leTexto(linha->Valor());
    leTexto(a.plano->Anotacao()->Texto());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    static QGuiApplication app(*argc, *argv);
    static Ambiente ambiente;
    g_ambiente = &ambiente;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Ambiente& a = *g_ambiente;
    QFile::remove(a.caminho + QStringLiteral("-journal"));
    {
        QFile f(a.caminho);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    try {
        abre(a);
    } catch (const std::exception&) {
        // A typed failure of the database layer is what the opening reports.
    }
    a.plano.reset();
    return 0;
}
