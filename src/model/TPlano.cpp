#include "model/TPlano.h"

#include "foundation/MTrataErro.h"
#include "foundation/Pastas.h"
#include "foundation/ServicoMensagens.h"
#include "foundation/mdlRegional.h"
#include "foundation/mdlStrInt.h"
#include "model/ErroModelo.h"
#include "model/EstadoItemPlano.h"
#include "model/SenhaPlano.h"
#include "model/TDAOBravento.h"
#include "model/TItem.h"
#include "model/TModelo.h"
#include "model/TotalTopicosPorStatus.h"
#include "model/mdlVersaoPlano.h"
#include "platform/sheet/Workbook.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <cstdio>
#include <cstring>

namespace {

const QString ModuloPlano = QStringLiteral("TPlano");
const QString FormatoIso = QStringLiteral("yyyy-MM-dd");

const char* const Prefixos[TPlano::NiveisEstilo] = {"EstTexPad", "EstTopNiv1", "EstTopNiv2", "EstTopNiv3",
                                                    "EstTopNiv4"};

QString col(const char* prefixo, const char* sufixo)
{
    return QLatin1String(prefixo) + QLatin1String(sufixo);
}

// A date text as the user types or sees it, or as stored (ISO), as a date.
QDate leData(const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return QDate();
    const QDate d = LeDataUsuario(t);
    if (d.isValid())
        return d;
    const QDateTime dt = LeDataBanco(t);
    if (dt.isValid())
        return dt.date();
    throw bv::db::Error(bv::db::err::TypeMismatch, QStringLiteral("Data inválida: %1").arg(t));
}

// A stored date column as the user sees it; Null gives the empty text.
QString textoData(const QVariant& v)
{
    if (bv::db::isNull(v))
        return QString();
    const QString t = bv::db::asText(v);
    if (t.trimmed().isEmpty())
        return QString();
    return FormataData(leData(t), true);
}

// A date text as the plan file keeps it: ISO, or Null when blank.
QVariant dataBanco(const QString& texto)
{
    const QDate d = leData(texto);
    return d.isValid() ? QVariant(d.toString(FormatoIso)) : QVariant();
}

QString textoNaoVazio(const QVariant& v)
{
    return bv::db::asText(v);
}

// A required text column of the plan record: Null fails, as a plain text
// conversion does; a longer text than the column holds is cut.
QString textoRegistro(const QVariant& v)
{
    if (bv::db::isNull(v))
        throw bv::db::Error(bv::db::err::InvalidUseOfNull, QStringLiteral("Uso inválido de Null"));
    return CortaTexto(bv::db::asText(v), TPlano::TamanhoMaximoTextoRegistro);
}

} // namespace

TPlano::TPlano() = default;

TPlano::~TPlano()
{
    // The items and summary lines refer to this plan: let them go first.
    m_itens.reset();
    m_informacao.reset();
}

void TPlano::ErroClasse(const char* processo, int tipo, long numero) const
{
    TrataErroClasse(ModuloPlano, QLatin1String(processo), tipo, numero);
}

bool TPlano::guarda(const char* tag) const
{
    if (m_carregado)
        return true;
    ErroClasse(tag, 1, 2);
    return false;
}

QString TPlano::Agora()
{
    return FormataDataBanco(QDateTime::currentDateTime(), true);
}

// --- database ------------------------------------------------------------

QString TPlano::Path() const
{
    if (!m_bd.isOpen()) {
        ErroClasse("GetPath", 1, 2);
        return QString();
    }
    return m_bd.path();
}

QString TPlano::NomeArquivo() const
{
    // Only "/" parts folders here: ":" and "\\" are letters of a file name.
    const QString p = m_bd.isOpen() ? m_bd.path() : QString();
    QString nome = p.mid(p.lastIndexOf(QLatin1Char('/')) + 1);
    const auto ponto = nome.lastIndexOf(QLatin1Char('.'));
    return ponto >= 0 ? nome.left(ponto) : nome;
}

void TPlano::abreTabelas()
{
    bv::db::Table inf = m_bd.openTable(QStringLiteral("Informacao"));
    inf.setIndex(QStringLiteral("PrimaryKey"));
    m_informacao.emplace(std::move(inf));
}

void TPlano::setBDPlano(bv::db::Database bd)
{
    try {
        if (!m_bd.isOpen()) {
            m_bd = bd;
            return;
        }
        if (bd.isOpen() &&
            QFileInfo(bd.path()).absoluteFilePath() == QFileInfo(m_bd.path()).absoluteFilePath())
            return;
        // Open the tables on the new database before anything is replaced.
        bv::db::Table inf = bd.openTable(QStringLiteral("Informacao"));
        inf.setIndex(QStringLiteral("PrimaryKey"));
        bd.openTable(QStringLiteral("Plano"));
        m_bd = bd;
        m_informacao.emplace(std::move(inf));
    } catch (const std::exception& e) {
        ErroClasse("SetBD", 0, NumeroErro(e));
    }
}

bv::db::Table* TPlano::Informacao()
{
    if (!guarda("GetInf"))
        return nullptr;
    return m_informacao ? &*m_informacao : nullptr;
}

// --- loading -------------------------------------------------------------

bool TPlano::Posiciona(bv::db::Table& t)
{
    try {
        if (!t.moveFirst()) {
            ErroClasse("Posiciona", 1, 1);
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        ErroClasse("Posiciona", 0, NumeroErro(e));
        return false;
    }
}

bool TPlano::CarregaArquivo()
{
    m_carregado = false;
    m_itensCarregados = false;
    m_itens.reset();
    try {
        m_reg.sigla = SiglaPadrao;
        bv::db::Table t = m_bd.openTable(QStringLiteral("Plano"));
        if (!Posiciona(t))
            return false;
        auto v = [&t](const char* c) { return t.value(QLatin1String(c)); };
        m_reg.descricao = CortaTexto(textoNaoVazio(v("Plndsc")), TamanhoMaximoTextoRegistro);
        m_reg.observacao = CortaTexto(textoNaoVazio(v("PlnObs")), TamanhoMaximoTextoRegistro);
        m_reg.enderecamento = CortaTexto(textoNaoVazio(v("PlnRespEnd")), TamanhoMaximoEnderecamento);
        m_reg.nomeResponsavel = CortaTexto(bv::db::asText(v("PlnRespNom")), TamanhoMaximoResponsavel);
        m_reg.sistema = bv::db::asBool(v("plnsis"));
        m_reg.nome = CortaTexto(bv::db::asText(v("Plnnom")), TamanhoMaximoNome);
        m_reg.nomeEmpresa = CortaTexto(bv::db::asText(v("PlnNomEmp")), TamanhoMaximoNomeEmpresa);
        {
            const QVariant d = v("PlnDatIniPln");
            if (bv::db::isNull(d) || bv::db::asText(d).trimmed().isEmpty())
                throw bv::db::Error(bv::db::err::InvalidUseOfNull, QStringLiteral("Uso inválido de Null"));
            m_reg.dataInicioPlano = leData(bv::db::asText(d));
        }
        m_reg.dataInicioImplantacao = textoData(v("PlnDatIniImp"));
        m_reg.periodo = bv::db::asInteger(v("PlnPeriodo"));
        m_reg.dataInicio = textoData(v("Plndatini"));
        m_reg.dataEntrega = textoData(v("PlndatEnt"));
        m_reg.senha = bv::db::asText(v("PlnSen"));
        m_reg.recFat = bv::db::asBool(v("PlnRecFat"));
        m_reg.numPag = bv::db::asBool(v("PlnNumPag"));
        m_reg.cabecalho = CortaTexto(textoNaoVazio(v("PlnCab")), TamanhoMaximoCabecalho);
        m_reg.rodape = CortaTexto(textoNaoVazio(v("PlnRod")), TamanhoMaximoTextoRegistro);
        m_reg.backup = bv::db::asBool(v("PlnBackup"));
        m_reg.minutos = bv::db::asInteger(v("PlnMin"));
        m_minutosEdicao = 0;
        m_reg.fitToPage = bv::db::asBool(v("PlnFitToPage"));
        m_reg.zoomMinimo = bv::db::asInteger(v("PlnZoomMin"));
        m_reg.nivelQuebra = bv::db::asByte(v("PlnNivQue"));
        m_reg.qtdProdutos = bv::db::asInteger(v("PlnQtdPro"));
        m_reg.suprimirMeses = false;
        for (int n = 0; n < NiveisEstilo; ++n) {
            EstiloTitulo& e = m_reg.estilos[static_cast<size_t>(n)];
            e.descricao = textoRegistro(t.value(col(Prefixos[n], "Dsc")));
            e.titulo = textoRegistro(t.value(col(Prefixos[n], "Tit")));
            e.fonte = textoRegistro(t.value(col(Prefixos[n], "Fon")));
            e.tamanho = bv::db::asInteger(t.value(col(Prefixos[n], "TamFon")));
            e.efeito = bv::db::asInteger(t.value(col(Prefixos[n], "Efeito")));
            e.cor = bv::db::asLong(t.value(col(Prefixos[n], "Cor")));
            e.alinhamento = bv::db::asInteger(t.value(col(Prefixos[n], "Alinhamento")));
        }
        {
            const QVariant s = v("PlnTStamp");
            m_tstamp.clear();
            if (!bv::db::isNull(s) && !bv::db::asText(s).trimmed().isEmpty()) {
                QDateTime dt = LeDataBanco(bv::db::asText(s));
                if (!dt.isValid())
                    dt = QDateTime(leData(bv::db::asText(s)), QTime(0, 0));
                m_tstamp = FormataDataBanco(dt, true);
            }
        }
        m_ultimaAlteracao = Agora();
        abreTabelas();
        m_reg.codigoModelo = CortaTexto(bv::db::asText(v("modnom")), TamanhoMaximoTextoRegistro);
        t.close();

        m_anotacao = std::make_unique<TPlanoAnotacao>();
        if (!m_anotacao->load(m_bd, m_reg.sigla, ArquivoTemporario(NomeArquivo(), 0)))
            return false;
        m_carregado = true;
        m_status |= StatusLimpo;
        return true;
    } catch (const std::exception& e) {
        avisaFalhaLeitura(e);
        m_carregado = false;
        return false;
    }
}

void TPlano::avisaFalhaLeitura(const std::exception& e)
{
    // A stored value no plan holds is the file's damage, said as such.
    if (const auto motivo = MotivoRecusaPlano(NumeroErro(e), m_bd.path()))
        recusa(*motivo);
    else
        ErroClasse("Load", 0, NumeroErro(e));
}

void TPlano::recusa(const QString& texto)
{
    MsgBox(texto, Botoes::Ok, Icone::Critico, QStringLiteral("Bravento"));
    m_recusaExplicada = true;
}

void TPlano::avisaDano(const QString& motivo)
{
    recusa(TextoPlanoDanificado(motivo));
}

// --- saving ----------------------------------------------------------------

QVariantMap TPlano::MontaRegistro(bool chave)
{
    QVariantMap r;
    auto put = [&r](const char* c, const QVariant& v) { r.insert(QLatin1String(c), v); };
    if (chave)
        put("PlnSig", m_reg.sigla);
    put("Plndsc", m_reg.descricao);
    put("PlnObs", m_reg.observacao);
    put("PlnRespEnd", m_reg.enderecamento);
    put("PlnRespNom", m_reg.nomeResponsavel);
    put("plnsis", m_reg.sistema ? 1 : 0);
    put("Plnnom", m_reg.nome);
    put("PlnNomEmp", m_reg.nomeEmpresa);
    put("PlnSen", SenhaPlano::Protege(m_reg.senha));
    put("PlnRecFat", m_reg.recFat ? 1 : 0);
    put("PlnDatIniPln",
        m_reg.dataInicioPlano.isValid() ? QVariant(m_reg.dataInicioPlano.toString(FormatoIso)) : QVariant());
    put("Plndatini", dataBanco(m_reg.dataInicio));
    put("PlndatEnt", dataBanco(m_reg.dataEntrega));
    put("PlnNumPag", m_reg.numPag ? 1 : 0);
    if (m_reg.nivelQuebra < 0 || m_reg.nivelQuebra > 255)
        throw bv::db::Error(bv::db::err::Overflow, QStringLiteral("Estouro"));
    put("PlnNivQue", m_reg.nivelQuebra);
    put("PlnQtdPro", m_reg.qtdProdutos);
    put("PlnPeriodo", m_reg.periodo);
    put("PlnDatIniImp", dataBanco(m_reg.dataInicioImplantacao));
    for (int n = 0; n < NiveisEstilo; ++n) {
        const EstiloTitulo& e = m_reg.estilos[static_cast<size_t>(n)];
        r.insert(col(Prefixos[n], "Dsc"), e.descricao);
        r.insert(col(Prefixos[n], "Tit"), e.titulo);
        r.insert(col(Prefixos[n], "Fon"), e.fonte);
        r.insert(col(Prefixos[n], "TamFon"), e.tamanho);
        r.insert(col(Prefixos[n], "Efeito"), e.efeito);
        r.insert(col(Prefixos[n], "Cor"), static_cast<qlonglong>(e.cor));
        r.insert(col(Prefixos[n], "Alinhamento"), e.alinhamento);
    }
    put("PlnTStamp", m_tstamp.isEmpty() ? Agora() : m_tstamp);
    put("PlnCab", m_reg.cabecalho);
    put("PlnRod", m_reg.rodape);
    put("modnom", m_reg.codigoModelo);
    put("PlnBackup", m_reg.backup ? 1 : 0);
    put("PlnMin", m_reg.minutos);
    put("PlnFitToPage", m_reg.fitToPage ? 1 : 0);
    put("PlnZoomMin", m_reg.zoomMinimo);
    return r;
}

bool TPlano::Update()
{
    if (!guarda("UpDate"))
        return false;
    m_recusaDoDisco = 0;
    if (!(m_status & (StatusNovo | StatusModificado)))
        return true;
    try {
        bv::db::Transaction tr(m_bd);
        bv::db::Table t = m_bd.openTable(QStringLiteral("Plano"));
        QVariantMap registro;
        try {
            registro = MontaRegistro(true);
        } catch (const std::exception& e) {
            ErroClasse("MontReg", 0, NumeroErro(e));
            return false;
        }
        const bool novo = m_status.testFlag(StatusNovo);
        const QString stamp = registro.value(QStringLiteral("PlnTStamp")).toString();
        const QString senhaGravada = registro.value(QStringLiteral("PlnSen")).toString();
        if (novo || !t.moveFirst())
            t.insert(registro);
        else
            t.updateCurrent(registro);
        t.close();
        if (!m_anotacao || !m_anotacao->Update(m_bd))
            return false;
        const int linhas = m_sumario ? m_sumario->NumeroLinhas() : 0;
        for (int k = 1; k <= linhas; ++k) {
            EstadoItemPlano* item = m_sumario->EstadoPlano(k);
            if (!item || !item->Update(true))
                return false;
        }
        tr.commit();
        // Statuses change only once the file holds everything.
        for (int k = 1; k <= linhas; ++k) {
            EstadoItemPlano* item = m_sumario->EstadoPlano(k);
            if (item->Status() & StatusModificado)
                item->setStatus(StatusLimpo);
        }
        m_tstamp = stamp;
        m_reg.senha = senhaGravada;
        m_status = StatusLimpo;
        return true;
    } catch (const std::exception& e) {
        // Another program wrote into the file during the save, or the disk
        // refused it: the caller says so in plain words, not as an error.
        m_recusaDoDisco = ::RecusaDoDisco(e);
        if (m_recusaDoDisco == 0 && (NumeroErro(e) != bv::db::err::FileReplaced || !ArquivoSubstituido()))
            ErroClasse("UpDate", 0, NumeroErro(e));
        return false;
    }
}

namespace {

// Takes a file out of the way of a new plan file by that name. A file that
// another program holds is left alone and fails the save. Otherwise, with
// `sobra` (the temporary of an earlier save that died), the file and its
// journal are removed; without it (a file the user chose to replace) its
// interrupted write, if any, is rolled back and the journal goes, so that
// nothing of it can be rolled into the new file later.
void liberaArquivo(const QString& caminho, bool sobra)
{
    if (QFileInfo::exists(caminho)) {
        try {
            bv::db::Database::open(caminho, bv::db::OpenMode::Exclusive).close();
        } catch (const bv::db::Error& e) {
            if (e.number() == bv::db::err::TableLockedExclusive)
                throw;
            // Not a plan file: the user chose to replace it.
        }
    }
    QFile::remove(caminho + QStringLiteral("-journal"));
    if (sobra)
        QFile::remove(caminho);
}

// The hidden name a "Salvar Como" writes the new file under, beside it.
QString nomeTemporario(const QFileInfo& destino)
{
    return destino.absolutePath() + QStringLiteral("/.") + destino.fileName() + QStringLiteral(".novo");
}

void exigeIntegro(bv::db::Database& bd)
{
    const QStringList problemas = bd.quickCheck();
    if (!problemas.isEmpty())
        throw bv::db::Error(bv::db::err::NotADatabase, problemas.join(QLatin1Char('\n')));
}

// The plan's file as the plan last opened or saved it, into `destino`:
// false when there is no such copy or it is not sound.
bool copiaPropria(const bv::db::Database& bd, const QString& destino)
{
    if (!bd.copyOwnTo(destino))
        return false;
    try {
        if (bv::db::Database::open(destino, bv::db::OpenMode::ReadOnly).quickCheck().isEmpty())
            return true;
    } catch (const bv::db::Error&) {
    }
    QFile::remove(destino);
    return false;
}

} // namespace

bool TPlano::SalvarComo(const QString& novoCaminho)
{
    if (!guarda("SalvarComo"))
        return false;
    // Through a symbolic link the file it names is written, beside it, and
    // the link stays a link; the plan keeps the name it was given.
    const QFileInfo destino(CaminhoReal(novoCaminho));
    const QString caminhoFinal = destino.absoluteFilePath();
    const bv::db::Database::DiskChange mudanca = m_bd.diskChange();
    const bool mesmoArquivo = caminhoFinal == CaminhoReal(m_bd.path());
    if (mesmoArquivo && mudanca == bv::db::Database::DiskChange::None)
        return Update();

    m_recusaDoDisco = 0;
    const QString temporario = nomeTemporario(destino);
    bv::db::Database antigo = m_bd;
    const StatusObjeto statusAntigo = m_status;
    const QString stampAntigo = m_tstamp;
    bool ok = false;
    try {
        // A plan that another program has open is never replaced under it:
        // that program would go on writing to a file nobody sees again.
        // (The file another program wrote into under the plan's own name is
        // still held by this plan: the user chose to replace it.)
        // Another name of the plan's own file (a hard link) is held by this
        // plan, not by another program: the user chose to replace it.
        if ((mesmoArquivo && mudanca == bv::db::Database::DiskChange::Overwritten) ||
            (!mesmoArquivo && m_bd.holds(caminhoFinal)))
            QFile::remove(caminhoFinal + QStringLiteral("-journal"));
        else if (QFileInfo::exists(caminhoFinal))
            liberaArquivo(caminhoFinal, false);
        else
            QFile::remove(caminhoFinal + QStringLiteral("-journal"));
        // What an earlier "save as" onto this name left when it died.
        liberaArquivo(temporario, true);
        // The copy carries every row of the current file: topics outside the
        // summary and rows of other templates stay with the plan. A file
        // another program wrote into reads as a mix of two: the plan then
        // starts again from the file as it last opened or saved it (only
        // without that, from the empty plan), every topic marked new.
        if (mudanca == bv::db::Database::DiskChange::Overwritten) {
            if (!copiaPropria(m_bd, temporario))
                bv::db::Database::open(PastaBin() + QStringLiteral("/PlanoX.mdb"), bv::db::OpenMode::ReadOnly)
                    .backupTo(temporario);
            const int linhas = m_sumario ? m_sumario->NumeroLinhas() : 0;
            for (int k = 1; k <= linhas; ++k)
                if (EstadoItemPlano* item = m_sumario->EstadoPlano(k))
                    item->setStatus(item->Status() | StatusNovo | StatusModificado);
            m_status |= StatusModificado;
        } else
            m_bd.backupTo(temporario);
        bv::db::Database novo = bv::db::Database::open(temporario, bv::db::OpenMode::Exclusive);
        // A new file with no room for the copy it is written in is never
        // written: the disk's own cause is what fails the save.
        if (!novo.keepsOwnCopy())
            throw bv::db::Error(novo.ownCopyFailure(),
                                QStringLiteral("No working copy for '%1'").arg(temporario));
        setBDPlano(novo);
        if (m_bd.path() == novo.path() && Update()) {
            // Only a sound file takes the target's name, in one step: up to
            // it the name holds what it held, and from it on the plan goes
            // on in the new file, the same connection holding it.
            exigeIntegro(m_bd);
            m_bd.moveTo(QFileInfo(novoCaminho).absoluteFilePath());
            ok = true;
        }
    } catch (const std::exception& e) {
        // The chosen disk full or not writable: the caller says so.
        m_recusaDoDisco = ::RecusaDoDisco(e);
        if (m_recusaDoDisco == 0)
            ErroClasse("PlnSavAs", 0, NumeroErro(e));
    }
    if (!ok) {
        if (m_bd.isOpen() && m_bd.path() != antigo.path())
            m_bd.close();
        m_bd = antigo;
        try {
            abreTabelas();
        } catch (const std::exception&) {
        }
        m_status = statusAntigo;
        m_tstamp = stampAntigo;
        QFile::remove(temporario + QStringLiteral("-journal"));
        QFile::remove(temporario);
        return false;
    }
    antigo.close();
    // The workbook topic's temporary file follows the plan to its new name.
    const QString nomeAntigo = QFileInfo(antigo.path()).completeBaseName();
    const int linhas = m_sumario && nomeAntigo != NomeArquivo() ? m_sumario->NumeroLinhas() : 0;
    for (int k = 1; k <= linhas; ++k) {
        if (EstadoItemPlano* item = m_sumario->EstadoPlano(k))
            item->TrocaTemp(nomeAntigo, NomeArquivo());
    }
    return true;
}

void TPlano::RemoveSobrasDeSalvarComo(const QString& pasta)
{
    const QDir dir(pasta);
    const QDir::Filters arquivos = QDir::Files | QDir::Hidden;
    // The hidden file of a "Salvar Como", and the copy it was made from,
    // that no program is writing: removed with their journals.
    for (const QString& nome :
         dir.entryList({QStringLiteral(".*.novo"), QStringLiteral(".*.novo.tmp-backup")}, arquivos)) {
        const QString caminho = dir.filePath(nome);
        if (bv::db::Database::heldByAProgram(caminho))
            continue;
        QFile::remove(caminho + QStringLiteral("-journal"));
        QFile::remove(caminho);
    }
    // A journal whose file is gone.
    for (const QString& nome : dir.entryList(
             {QStringLiteral(".*.novo-journal"), QStringLiteral(".*.novo.tmp-backup-journal")}, arquivos)) {
        const QString caminho = dir.filePath(nome);
        if (!QFileInfo::exists(caminho.chopped(int(std::strlen("-journal")))))
            QFile::remove(caminho);
    }
}

// --- template, items, summary ---------------------------------------------

bool TPlano::load(TDAOBravento* P_DAOBravento)
{
    m_dao = P_DAOBravento;
    m_modelo.reset();
    m_recusaExplicada = false;
    if (!confereIntegridade() || !confereEstrutura() || !confereChaves() || !confereTopicos() ||
        !CarregaArquivo())
        return false;
    if (!carregaModelo() || !confereConteudo()) {
        m_carregado = false;
        return false;
    }
    return true;
}

namespace {
// Every table of the empty plan that plans are made from, with its columns
// (read once); empty when that file cannot be read.
const QList<QPair<QString, QStringList>>& estruturaPlanoVazio()
{
    static QString lido;
    static QList<QPair<QString, QStringList>> tabelas;
    const QString caminho = PastaBin() + QStringLiteral("/PlanoX.mdb");
    if (lido == caminho)
        return tabelas;
    lido = caminho;
    tabelas.clear();
    try {
        bv::db::Database bd = bv::db::Database::open(caminho, bv::db::OpenMode::ReadOnly);
        for (const QString& tabela : bd.tableNames()) {
            QStringList colunas;
            bv::db::Query q = bd.query(QStringLiteral("select name from pragma_table_info(?)"), {tabela});
            while (q.next())
                colunas << bv::db::asText(q.value(0));
            tabelas.append({tabela, colunas});
        }
    } catch (const bv::db::Error&) {
        tabelas.clear();
    }
    return tabelas;
}
} // namespace

namespace {
// The columns of a table's primary key, lower case, in key order.
QStringList chave(bv::db::Database& bd, const QString& tabela)
{
    QList<QPair<qlonglong, QString>> partes;
    bv::db::Query q = bd.query(QStringLiteral("select pk, name from pragma_table_info(?) where pk > 0"), {tabela});
    while (q.next())
        partes.append({q.value(0).toLongLong(), bv::db::asText(q.value(1)).toLower()});
    std::sort(partes.begin(), partes.end());
    QStringList r;
    for (const auto& p : partes)
        r << p.second;
    return r;
}

// The same of the empty plan (read once per table).
QStringList chavePlanoVazio(const QString& tabela)
{
    static QHash<QString, QStringList> lidas;
    const QString caminho = PastaBin() + QStringLiteral("/PlanoX.mdb");
    const QString k = caminho + QLatin1Char('|') + tabela;
    const auto it = lidas.constFind(k);
    if (it != lidas.cend())
        return *it;
    QStringList r;
    try {
        bv::db::Database bd = bv::db::Database::open(caminho, bv::db::OpenMode::ReadOnly);
        r = chave(bd, tabela);
    } catch (const bv::db::Error&) {
    }
    lidas.insert(k, r);
    return r;
}
} // namespace

// A table or column missing would fail the load or, worse, every save after
// it, when the user's work could no longer be written.
bool TPlano::confereEstrutura()
{
    try {
        for (const auto& [tabela, colunas] : estruturaPlanoVazio()) {
            QStringList existentes;
            bv::db::Query q = m_bd.query(QStringLiteral("select name from pragma_table_info(?)"), {tabela});
            while (q.next())
                existentes << bv::db::asText(q.value(0));
            QString falta;
            if (existentes.isEmpty())
                falta = QStringLiteral("a tabela \"%1\"").arg(tabela);
            for (const QString& coluna : colunas)
                if (falta.isEmpty() && !existentes.contains(coluna, Qt::CaseInsensitive))
                    falta = QStringLiteral("a coluna \"%1\" da tabela \"%2\"").arg(coluna, tabela);
            // Rows are sought and rewritten by the table's key.
            if (falta.isEmpty() && chavePlanoVazio(tabela) != chave(m_bd, tabela))
                falta = QStringLiteral("a chave primária da tabela \"%1\"").arg(tabela);
            if (!falta.isEmpty()) {
                avisaDano(
                    QStringLiteral("Falta neste arquivo parte do que todo plano do Bravento guarda (%1).")
                        .arg(falta));
                return false;
            }
        }
    } catch (const std::exception& e) {
        ErroClasse("Load", 0, NumeroErro(e));
        return false;
    }
    return true;
}

// A damaged file is refused before anything of it is read or written over.
// The check walks every page and compares every index with its table (an
// index that lost a row would answer wrong rows): a few milliseconds for a
// plan's size.
bool TPlano::confereIntegridade()
{
    QStringList problemas;
    try {
        problemas = m_bd.integrityCheck();
    } catch (const bv::db::Error& e) {
        if (e.number() != bv::db::err::NotADatabase) {
            ErroClasse("Load", 0, e.number());
            return false;
        }
        problemas << e.description();
    }
    if (problemas.isEmpty())
        return true;
    avisaDano(
        QStringLiteral("A verificação de integridade do banco de dados deste plano encontrou erros."));
    return false;
}

// Values that no plan of this program holds: the file was damaged or
// altered, and opening it would silently drop topics, texts or projections.
bool TPlano::confereConteudo()
{
    if (m_reg.periodo < 0 || m_reg.periodo > 4) {
        avisaDano(
            QStringLiteral("O período de planejamento gravado neste plano (%1) não está entre 0 e 4 anos.")
                .arg(m_reg.periodo));
        return false;
    }
    const int maximo = m_modelo->NumeroMaximoProdutos();
    if (m_reg.qtdProdutos < 1 || m_reg.qtdProdutos > maximo) {
        avisaDano(
            QStringLiteral("A quantidade de produtos/serviços gravada neste plano (%1) não está entre 1 "
                           "e %2, o máximo do modelo.")
                .arg(m_reg.qtdProdutos)
                .arg(maximo));
        return false;
    }
    // The data-entry screens' store goes into a sheet when the workbook
    // loads: one that no sheet can hold is the file's damage, not a failure
    // that another try could mend.
    try {
        const QVariant loja = m_bd.scalar(
            QStringLiteral("select infval from Informacao where PlnSig = ? and TopCod = ?"),
            {m_reg.sigla, static_cast<qlonglong>(m_modelo->CodigoTopicoPlanilha())});
        if (!bv::db::isNull(loja) && !bv::sheet::Workbook::tabbedTextFits(1, 1, bv::db::asText(loja))) {
            avisaDano(QStringLiteral("Os dados gravados das telas de entrada de dados deste plano têm mais "
                                     "linhas ou colunas do que uma planilha comporta."));
            return false;
        }
    } catch (const std::exception& e) {
        avisaFalhaLeitura(e);
        return false;
    }
    return true;
}

// The rows the load reads by the plan's key, looked at before it reads them:
// a missing record or rows of no plan are the file's damage, told as such.
bool TPlano::confereChaves()
{
    try {
        if (bv::db::asLong(m_bd.scalar(QStringLiteral("select count(*) from Plano"))) == 0) {
            avisaDano(QStringLiteral("Este arquivo não traz o registro do plano (título, datas e opções)."));
            return false;
        }
        // Rows of another key are kept and ignored; stored topics or notes
        // none of which carries the plan's key would all be lost.
        for (const char* tabela : {"Informacao", "Anotacao"}) {
            bv::db::Query q =
                m_bd.query(QStringLiteral("select count(*), count(case when PlnSig = ? then 1 end) from ") +
                               QLatin1String(tabela),
                           {SiglaPadrao});
            if (q.next() && q.value(0).toLongLong() > 0 && q.value(1).toLongLong() == 0) {
                avisaDano(
                    QStringLiteral("Os dados gravados dos tópicos ou das anotações deste plano não trazem "
                                   "a identificação do plano."));
                return false;
            }
        }
    } catch (const std::exception& e) {
        ErroClasse("Load", 0, NumeroErro(e));
        return false;
    }
    return true;
}

bool TPlano::carregaModelo()
{
    try {
        if (!m_dao)
            throw ErroNumerado(erro::ObjetoNaoDefinido,
                               QStringLiteral("Acesso ao banco de modelos não definido"));
        // A name no template has is said once, plainly, without the reports
        // of every step that would fail on it.
        const bool existe = !bv::db::isNull(m_dao->BD_DAOBravento().scalar(
            QStringLiteral("select ModNom from Modelo where ModNom = ?"), {m_reg.codigoModelo}));
        // The answer also covers the data-entry contract object; the plan
        // needs the template itself.
        if (existe)
            m_dao->Carrega_Modelo(m_reg.codigoModelo);
        const auto modelo = existe ? m_dao->ModeloAtual() : nullptr;
        if (modelo && modelo->carregado()) {
            m_modelo = modelo;
            return true;
        }
    } catch (const std::exception& e) {
        ErroClasse("Load", 0, NumeroErro(e));
    }
    recusa(QStringLiteral(
               "Não foi possível carregar o modelo \"%1\" usado por este plano. O plano não pode ser aberto.")
               .arg(m_reg.codigoModelo));
    return false;
}

// The stored topics' codes and edit statuses are numbers in every plan: a
// text in their place would fail the summary's building, topic by topic,
// after the plan seemed to open.
bool TPlano::confereTopicos()
{
    try {
        bv::db::Query q = m_bd.query(QStringLiteral("select TopCod, InfSta from Informacao where PlnSig = ?"),
                                     {SiglaPadrao});
        while (q.next()) {
            bv::db::asLong(q.value(0));
            bv::db::asInteger(q.value(1));
        }
    } catch (const std::exception& e) {
        avisaFalhaLeitura(e);
        return false;
    }
    return true;
}

ColecaoItens* TPlano::Itens()
{
    if (!guarda("GetItens"))
        return nullptr;
    if (!m_itensCarregados && !CarregaItens())
        return nullptr;
    return m_itens.get();
}

bool TPlano::CarregaItens()
{
    m_itensCarregados = false;
    auto itens = std::make_unique<ColecaoItens>();
    try {
        if (!m_dao || !m_informacao)
            throw ErroNumerado(erro::ObjetoNaoDefinido, QStringLiteral("Plano sem modelo"));
        ColecaoTopicos* topicos = m_dao->Topicos();
        if (!topicos)
            throw ErroNumerado(erro::ObjetoNaoDefinido, QStringLiteral("Tópicos do modelo não lidos"));
        std::vector<qint32> codigos;
        {
            bv::db::Query q = m_bd.query(
                QStringLiteral("select TopCod from Informacao where PlnSig = ? order by TopCod"), {m_reg.sigla});
            while (q.next())
                codigos.push_back(bv::db::asLong(q.value(0)));
        }
        FonteItemPlano fonte;
        fonte.informacao = &*m_informacao;
        fonte.sigla = m_reg.sigla;
        fonte.plano = this;
        for (const qint32 codigo : codigos) {
            // Rows of topics that the template lacks stay in the file, unread.
            if (!topicos->Existe(TDAOBravento::ChaveTopico(codigo)))
                continue;
            auto item = std::make_shared<TItem>();
            if (!item->load(m_dao, codigo, QStringLiteral("P"), m_modelo, nullptr, fonte))
                return false;
            itens->Add(item->Key(), item);
        }
    } catch (const std::exception& e) {
        ErroClasse("CarItens", 0, NumeroErro(e));
        return false;
    }
    m_itens = std::move(itens);
    m_itensCarregados = true;
    return true;
}

TModelo* TPlano::Modelo() const
{
    if (!guarda("GetMod"))
        return nullptr;
    return m_modelo.get();
}

QString TPlano::TituloPlano() const
{
    const QString nome = Nome().trimmed();
    if (!nome.isEmpty())
        return nome;
    TModelo* modelo = Modelo();
    return TituloCapa(modelo ? modelo->Nome() : QString());
}

TPlanoAnotacao* TPlano::Anotacao()
{
    if (!guarda("GetAnot"))
        return nullptr;
    return m_anotacao.get();
}

std::optional<QString> TPlano::LeEntradaDados() const
{
    if (!m_leitorEntradaDados)
        return std::nullopt;
    return m_leitorEntradaDados();
}

namespace {
struct LinhaContagem {
    int nivel;
    StatusTopico status;
    int Nivel() const { return nivel; }
    StatusTopico StatusEdicao() const { return status; }
};
} // namespace

int TPlano::contaPorStatus(StatusTopico status) const
{
    if (!m_sumario)
        return 0;
    std::vector<const LinhaContagem*> ponteiros;
    std::vector<LinhaContagem> linhas;
    const int n = m_sumario->NumeroLinhas();
    linhas.reserve(static_cast<size_t>(n));
    for (int k = 1; k <= n; ++k) {
        const EstadoItemPlano* e = m_sumario->EstadoPlano(k);
        linhas.push_back({m_sumario->NivelLinha(k), e ? e->StatusEdicao() : StatusTopico::Nenhum});
    }
    for (const auto& l : linhas)
        ponteiros.push_back(&l);
    return TotalTopicosPorStatus(ponteiros, status);
}

int TPlano::TopicosIgnorados() const
{
    return guarda("GetTopIgn") ? contaPorStatus(StatusTopico::Ignorado) : 0;
}
int TPlano::TopicosConcluidos() const
{
    return guarda("GetTopCom") ? contaPorStatus(StatusTopico::Concluido) : 0;
}
int TPlano::TopicosPendentes() const
{
    return guarda("GetTopPen") ? contaPorStatus(StatusTopico::EmEdicao) : 0;
}
int TPlano::NumeroTopicos() const
{
    if (!guarda("GetNumTop"))
        return 0;
    return m_sumario ? m_sumario->NumeroLinhas() : 0;
}

// --- status and stamps -----------------------------------------------------

StatusObjeto TPlano::Status() const
{
    return guarda("GetSta") ? m_status : StatusObjeto();
}

void TPlano::setStatus(StatusObjeto v)
{
    if (!guarda("LetSta"))
        return;
    m_status = v;
    if (v == StatusModificado)
        m_ultimaAlteracao = Agora();
}

void TPlano::Marca(StatusObjeto bits)
{
    if (!guarda("LetSta"))
        return;
    m_status |= bits;
    if (bits & StatusModificado) {
        m_ultimaAlteracao = Agora();
        ++m_alteracoes;
    }
}

QString TPlano::UltimaAlteracao() const
{
    return guarda("GetUltAlt") ? m_ultimaAlteracao : QString();
}
void TPlano::setUltimaAlteracao(const QString& v)
{
    if (!guarda("LetUltAlt"))
        return;
    m_ultimaAlteracao = v;
    ++m_alteracoes;
}

QString TPlano::UltimaAtualizacao() const
{
    if (!guarda("GetUltAtu") || m_tstamp.isEmpty())
        return QString();
    return FormataData(LeDataBanco(m_tstamp).date(), true);
}

long TPlano::MinutosEdicao() const
{
    return guarda("GetMinEdi") ? m_minutosEdicao : 0;
}
void TPlano::setMinutosEdicao(long v)
{
    if (guarda("LetMinEdi"))
        m_minutosEdicao = v;
}

// --- record properties -----------------------------------------------------

void TPlano::RestauraPropriedades(const Registro& r)
{
    if (guarda("LetReg"))
        m_reg = r;
}

#define BV_PROP(Tipo, Nome, membro, tag, vazio)                                                              \
    Tipo TPlano::Nome() const                                                                                \
    {                                                                                                        \
        return guarda("Get" tag) ? membro : vazio;                                                           \
    }                                                                                                        \
    void TPlano::set##Nome(const Tipo& v)                                                                    \
    {                                                                                                        \
        if (guarda("Let" tag))                                                                               \
            membro = v;                                                                                      \
    }
#define BV_PROP_V(Tipo, Nome, membro, tag, vazio)                                                            \
    Tipo TPlano::Nome() const                                                                                \
    {                                                                                                        \
        return guarda("Get" tag) ? membro : vazio;                                                           \
    }                                                                                                        \
    void TPlano::set##Nome(Tipo v)                                                                           \
    {                                                                                                        \
        if (guarda("Let" tag))                                                                               \
            membro = v;                                                                                      \
    }

BV_PROP(QString, Sigla, m_reg.sigla, "Sig", QString())
BV_PROP(QString, Nome, m_reg.nome, "Nom", QString())
BV_PROP(QString, CodigoModelo, m_reg.codigoModelo, "CodMod", QString())
BV_PROP(QString, NomeEmpresa, m_reg.nomeEmpresa, "NomEmp", QString())
BV_PROP(QString, NomeResponsavel, m_reg.nomeResponsavel, "RespNom", QString())
BV_PROP(QString, Enderecamento, m_reg.enderecamento, "RespEnd", QString())
BV_PROP(QString, Senha, m_reg.senha, "Sen", QString())
BV_PROP(QString, Cabecalho, m_reg.cabecalho, "Cab", QString())
BV_PROP(QString, Rodape, m_reg.rodape, "Rod", QString())
BV_PROP(QString, Descricao, m_reg.descricao, "Dsc", QString())
BV_PROP(QString, Observacao, m_reg.observacao, "Obs", QString())
BV_PROP_V(int, PeriodoPlanejamento, m_reg.periodo, "PlnPeriodo", 0)
BV_PROP_V(int, QTDProdutos, m_reg.qtdProdutos, "QtdPro", 0)
BV_PROP_V(bool, ReceitaPorFaturamento, m_reg.recFat, "RecFat", false)
BV_PROP_V(bool, NumeroPagina, m_reg.numPag, "NumPag", false)
BV_PROP_V(bool, ImprimirFitToPage, m_reg.fitToPage, "FitToPage", false)
BV_PROP_V(int, ZoomMinimo, m_reg.zoomMinimo, "ZoomMin", 0)
BV_PROP_V(int, NivelQuebra, m_reg.nivelQuebra, "NivQue", 0)
BV_PROP_V(bool, Backup, m_reg.backup, "Back", false)
BV_PROP_V(int, Minutos, m_reg.minutos, "Min", 0)
BV_PROP_V(bool, SuprimirMeses, m_reg.suprimirMeses, "SupMes", false)
BV_PROP_V(bool, SuprimirAnos, m_reg.suprimirAnos, "SupAnos", false)

#undef BV_PROP
#undef BV_PROP_V

bool TPlano::Sistema() const
{
    return guarda("GetSis") ? m_reg.sistema : false;
}

QString TPlano::DataInicioPlano() const
{
    if (!guarda("GetDatIniPln") || !m_reg.dataInicioPlano.isValid())
        return QString();
    return FormataData(m_reg.dataInicioPlano, true);
}

void TPlano::setDataInicioPlano(const QString& v)
{
    if (!guarda("LetDatIniPln"))
        return;
    try {
        m_reg.dataInicioPlano = leData(v);
    } catch (const std::exception& e) {
        ErroClasse("LetDatIniPln", 0, NumeroErro(e));
    }
}

// Date texts are kept as the user sees them; an unreadable text is refused.
#define BV_DATA(Nome, membro, tag)                                                                           \
    QString TPlano::Nome() const                                                                             \
    {                                                                                                        \
        return guarda("Get" tag) ? membro : QString();                                                       \
    }                                                                                                        \
    void TPlano::set##Nome(const QString& v)                                                                 \
    {                                                                                                        \
        if (!guarda("Let" tag))                                                                              \
            return;                                                                                          \
        try {                                                                                                \
            const QDate d = leData(v);                                                                       \
            membro = d.isValid() ? FormataData(d, true) : QString();                                         \
        } catch (const std::exception& e) {                                                                  \
            ErroClasse("Let" tag, 0, NumeroErro(e));                                                         \
        }                                                                                                    \
    }

BV_DATA(DataInicioImplantacao, m_reg.dataInicioImplantacao, "DatIniImp")
BV_DATA(Data_Inicio, m_reg.dataInicio, "DatIni")
BV_DATA(Data_Entrega, m_reg.dataEntrega, "DatEnt")
#undef BV_DATA

// --- heading styles ----------------------------------------------------------

namespace {
bool nivelValido(int n)
{
    return n >= 0 && n < TPlano::NiveisEstilo;
}
} // namespace

QString TPlano::Fonte(int P_Nivel) const
{
    if (!guarda("GetFon"))
        return QString();
    return m_reg.estilos[static_cast<size_t>(P_Nivel >= 0 && P_Nivel <= 3 ? P_Nivel : 4)].fonte;
}

#define BV_ESTILO(Tipo, Nome, campo, tag, vazio)                                                             \
    Tipo TPlano::Nome(int P_Nivel) const                                                                     \
    {                                                                                                        \
        if (!guarda("Get" tag) || !nivelValido(P_Nivel))                                                     \
            return vazio;                                                                                    \
        return m_reg.estilos[static_cast<size_t>(P_Nivel)].campo;                                                \
    }
BV_ESTILO(int, TamanhoFonte, tamanho, "TamFon", 0)
BV_ESTILO(int, Efeito, efeito, "Efe", 0)
BV_ESTILO(long, CorFonte, cor, "CorFon", 0)
BV_ESTILO(int, Alinhamento, alinhamento, "Alin", 0)
BV_ESTILO(QString, DescricaoEstilo, descricao, "dscEst", QString())
BV_ESTILO(QString, Titulo, titulo, "Tit", QString())
#undef BV_ESTILO

#define BV_ESTILO_SET(Tipo, Nome, campo, tag)                                                                \
    void TPlano::set##Nome(int P_Nivel, Tipo v)                                                              \
    {                                                                                                        \
        if (!guarda("Let" tag) || !nivelValido(P_Nivel))                                                     \
            return;                                                                                          \
        m_reg.estilos[static_cast<size_t>(P_Nivel)].campo = v;                                                   \
    }
BV_ESTILO_SET(const QString&, Fonte, fonte, "Fon")
BV_ESTILO_SET(int, TamanhoFonte, tamanho, "TamFon")
BV_ESTILO_SET(int, Efeito, efeito, "Efe")
BV_ESTILO_SET(long, CorFonte, cor, "CorFon")
BV_ESTILO_SET(int, Alinhamento, alinhamento, "Alin")
BV_ESTILO_SET(const QString&, DescricaoEstilo, descricao, "dscEst")
BV_ESTILO_SET(const QString&, Titulo, titulo, "Tit")
#undef BV_ESTILO_SET
