// The template change of the open plan: the user picks another template,
// the plan's financial values are converted when the new template belongs
// to the other family (and the user hears what the conversion changes),
// then the closed plan file is rewritten on a copy and opened again.
#include "app/ConversaoRoteiros.h"
#include "app/TMain.h"
#include "app/TMainApoio.h"
#include "foundation/Objetos.h"
#include "foundation/Pastas.h"
#include "foundation/ServicoMensagens.h"
#include "foundation/mdlRegional.h"
#include "model/ErroModelo.h"
#include "model/PlanilhaPlano.h"
#include "model/Sumario.h"
#include "model/TModelo.h"
#include "model/TPlano.h"
#include "model/mdlVersaoPlano.h"
#include "platform/db/Database.h"
#include "platform/sheet/Workbook.h"

#include <QFile>
#include <filesystem>
#include <optional>

using tmain::TituloAtencao;

namespace {

// What the plan file keeps of its last change of family, as it is there
// (ConversaoRoteiros checks it); none when the plan never changed family.
std::optional<ConversaoRoteiros::Guardado> guardado(bv::db::Database& bd)
{
    bv::db::Query q =
        bd.query(QStringLiteral("select TopCod, InfTopTit, infval from Informacao where PlnSig = ? "
                                "and TopCod in (?, ?, ?)"),
                 {TPlano::SiglaPadrao, ConversaoRoteiros::TopicoArmazemGuardado,
                  ConversaoRoteiros::TopicoArmazemConvertido, ConversaoRoteiros::TopicoTrocaDeFamilia});
    ConversaoRoteiros::Guardado g;
    bool algum = false;
    auto texto = [&q] { return q.value(2).isNull() ? std::nullopt : std::optional(q.value(2).toString()); };
    while (q.next()) {
        algum = true;
        switch (bv::db::asLong(q.value(0))) {
        case ConversaoRoteiros::TopicoArmazemGuardado:
            g.pasta = q.value(1).toString();
            g.armazem = texto();
            break;
        case ConversaoRoteiros::TopicoArmazemConvertido:
            g.porFaturamento = q.value(1).toString() == QLatin1String("F");
            g.convertido = texto();
            break;
        default: {
            // Files written before the version was kept hold the map's first.
            bool ok = false;
            const int versao = q.value(2).toString().toInt(&ok);
            g.versao = ok && versao > 0 ? versao : 0;
        }
        }
    }
    return algum ? std::optional(g) : std::nullopt;
}

// The rows of the plan file that move the plan to its new template, written
// on a copy of the closed file in one transaction: the original is replaced
// only when the copy is complete.
void reescrevePlano(const QString& nome, const TModeloEscolha& novo, int produtos, int periodo,
                    qint32 topicoAntigo, const QString& valores,
                    const std::optional<ConversaoRoteiros::Guardado>& guardar)
{
    // A plan opened through a symbolic link is rewritten where the link
    // points: the link stays, and the file it names gets the new template.
    const QString caminho = CaminhoReal(nome);
    const QString copia = caminho + QStringLiteral(".troca");
    QFile::remove(copia);
    if (!QFile::copy(caminho, copia))
        throw ErroNumerado(75, QStringLiteral("Não foi possível copiar o plano"));
    try {
        {
            bv::db::Database bd = bv::db::Database::open(copia, bv::db::OpenMode::Exclusive);
            bv::db::Transaction t(bd);
            const QString sigla = TPlano::SiglaPadrao;
            bd.execute(QStringLiteral("update Plano set ModNom = ?, PlnQtdPro = ?, PlnPeriodo = ? where PlnSig = ?"),
                       {novo.Nome, produtos, periodo, sigla});
            // The workbook topic keeps its status and title under the new
            // template's code.
            QVariant status = NumeroNoArquivo(StatusTopico::EmEdicao), titulo;
            {
                bv::db::Query q = bd.query(
                    QStringLiteral("select InfSta, InfTopTit from Informacao where PlnSig = ? and TopCod = ?"),
                    {sigla, topicoAntigo});
                if (q.next()) {
                    status = q.value(0);
                    titulo = q.value(1);
                }
            }
            bd.execute(QStringLiteral("delete from Informacao where PlnSig = ? and TopCod in (?, ?)"),
                       {sigla, topicoAntigo, novo.TopicoPlanilha});
            bd.execute(QStringLiteral("insert into Informacao (PlnSig, TopCod, InfSta, InfTopTit, infval) "
                                      "values (?, ?, ?, ?, ?)"),
                       {sigla, novo.TopicoPlanilha, status, titulo, valores});
            if (guardar) {
                const qint32 guardado = ConversaoRoteiros::TopicoArmazemGuardado,
                             convertido = ConversaoRoteiros::TopicoArmazemConvertido;
                bd.execute(QStringLiteral("delete from Informacao where PlnSig = ? and TopCod in (?, ?)"),
                           {sigla, guardado, convertido});
                const qint32 troca = ConversaoRoteiros::TopicoTrocaDeFamilia;
                bd.execute(QStringLiteral("delete from Informacao where PlnSig = ? and TopCod = ?"),
                           {sigla, troca});
                const QString insere = QStringLiteral(
                    "insert into Informacao (PlnSig, TopCod, InfTopTit, infval) values (?, ?, ?, ?)");
                // What a change of family keeps for a change back: the store the
                // plan leaves, of the layout of workbook `pasta`, and the one
                // the change writes.
                const ConversaoRoteiros::Guardado& a = *guardar;
                bd.execute(insere, {sigla, guardado, a.pasta, a.armazem.value_or(QString())});
                bd.execute(insere,
                           {sigla, convertido, a.porFaturamento ? QStringLiteral("F") : QStringLiteral("Q"),
                            a.convertido.value_or(QString())});
                bd.execute(insere, {sigla, troca, QVariant(), QString::number(a.versao)});
            }
            t.commit();
            bd.close();
        }
        std::filesystem::rename(std::filesystem::path(copia.toStdString()),
                                std::filesystem::path(caminho.toStdString()));
    } catch (...) {
        QFile::remove(copia);
        throw;
    }
}

// The question before a change of family: what the plan loses or has
// changed, one line each, and that the file keeps the data of now.
QString textoDasPerdas(const QString& novo, const QString& atual, const QStringList& perdas)
{
    QString texto =
        QStringLiteral("Na troca para o roteiro %1, os dados financeiros deste plano mudam assim:\n")
            .arg(novo);
    for (qsizetype i = 0; i < perdas.size(); ++i)
        texto += QStringLiteral("\n• ") + perdas[i] + QChar(i + 1 < perdas.size() ? u';' : u'.');
    texto +=
        QStringLiteral("\n\nO arquivo guarda os dados de agora: se o plano voltar ao roteiro %1, volta cada "
                       "parte deles que não mudar até lá.")
            .arg(atual);
    return texto +
           QStringLiteral("\n\nAs projeções serão calculadas com os dados convertidos. Deseja trocar o "
                          "roteiro assim mesmo?");
}

} // namespace

bool TMain::PlanoTrocarModelo()
{
    if (!guarda("PlnTrcMod") || !m_planoAberto || !m_plano || !m_plano->Modelo() || !m_janelas)
        return true;
    // An entry being typed goes in before any dialog; one refused stays, with its tip.
    if (!ItemSincroniza())
        return true;
    // The change rewrites the plan's file: one this user may not write is
    // first saved into another.
    if (m_plano->SomenteLeitura() || m_plano->ArquivoSubstituido()) {
        MsgBox(m_plano->SomenteLeitura() ? TextoGravarEmOutroArquivo() : TextoArquivoSubstituido(), Botoes::Ok,
               Icone::Atencao, TituloAtencao);
        if (!PlanoSalvarComo())
            return true;
    }
    TModelo* atual = m_plano->Modelo();
    const std::optional<TModeloEscolha> novo = m_janelas->EscolheTrocaModelo(atual->Nome(), atual->DescricaoResumida());
    if (!novo || novo->Nome.isEmpty() || novo->Nome.compare(atual->Nome(), Qt::CaseInsensitive) == 0)
        return true;

    QString caminho, valores;
    int produtos = 0, periodo = 0;
    qint32 topicoAntigo = 0;
    std::optional<ConversaoRoteiros::Guardado> guardar;
    try {
        // What the plan holds now, the values on screen included.
        ItemSincroniza();
        caminho = m_plano->Path();
        produtos = std::min(m_plano->QTDProdutos(), int(novo->QtDProdutoDefault));
        periodo = std::min(m_plano->PeriodoPlanejamento(), int(novo->Periodo));
        topicoAntigo = atual->CodigoTopicoPlanilha();
        if (m_planilhaCarregada) {
            PlanilhaPlano p(*m_planilha, QString());
            valores = p.EntradaDados().value_or(QString());
        }
        if (valores.isEmpty()) {
            const QString chave = ChaveTopicoPlanilha();
            if (m_sumario && !chave.isEmpty() && m_sumario->Existe(chave))
                valores = m_sumario->Item(chave)->Valor().toString();
        }
        // Another family lays the store out differently: convert it first,
        // while nothing of the plan has changed yet.
        if (novo->Planilha.compare(atual->Planilha(), Qt::CaseInsensitive) != 0) {
            ConversaoRoteiros conversao(PastaBin() + QStringLiteral("/ConversaoRoteiros.csv"),
                                        PastaBin() + QLatin1Char('/') + novo->Planilha,
                                        LeDataUsuario(m_plano->DataInicioPlano()), m_plano->QTDProdutos(),
                                        m_plano->ReceitaPorFaturamento());
            if (const auto g = guardado(m_plano->BDPlano()))
                conversao.DefineGuardado(*g);
            QString convertidos;
            if (!conversao.ConverteRoteiros(valores, convertidos,
                                            novo->Nome.toUpper() != QStringLiteral("SIMPLIFICADO"))) {
                MsgBox(QStringLiteral("Não foi possível converter os dados financeiros do plano para o novo "
                                      "roteiro. O plano não foi alterado."),
                       Botoes::Ok, Icone::Atencao, TituloAtencao);
                return false;
            }
            // The other family has no place for some of what this plan
            // holds, or computes it another way: the user hears which,
            // before anything is written, and may keep the plan as it is.
            if (!conversao.Perdas().isEmpty() &&
                MsgBox(textoDasPerdas(novo->Nome, atual->Nome(), conversao.Perdas()), Botoes::SimNao,
                       Icone::Pergunta, TituloAtencao, Resposta::Sim) != Resposta::Sim)
                return true;
            // What the plan leaves is kept for a change back.
            guardar = ConversaoRoteiros::Guardado{valores, convertidos, m_plano->ReceitaPorFaturamento(),
                                                  atual->Planilha(), conversao.VersaoMapa()};
            valores = convertidos;
        }
    } catch (const std::exception& e) {
        ErroClasse(QStringLiteral("PlnTrcMod"), 0, NumeroErro(e));
        return false;
    }

    if (!PlanoFechar()) {
        m_planoAberto = true;
        return true;
    }
    bool trocado = true;
    try {
        reescrevePlano(caminho, *novo, produtos, periodo, topicoAntigo, valores, guardar);
    } catch (const std::exception& e) {
        trocado = false;
        ErroClasse(QStringLiteral("PlnTrcMod"), 0, NumeroErro(e));
        MsgBox(QStringLiteral("Não foi possível trocar o roteiro deste plano. O plano continua com o roteiro "
                              "anterior."),
               Botoes::Ok, Icone::Atencao, TituloAtencao);
    }
    // The plan comes back, under its new template or, after a failure, as
    // it was in its file.
    m_planoAberto = PlanoRefresh(caminho);
    if (m_planoAberto && m_plano)
        LigaStatus(*m_plano, TPlano::StatusLimpo);
    return trocado && m_planoAberto;
}
