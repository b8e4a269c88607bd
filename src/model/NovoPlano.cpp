/*
 * Turns the properties dialog's entries into plan data. Helpers parse the typed numbers and build
 * the Plano record. CriaArquivoPlano copies the empty plan database to a hidden temporary file,
 * fills it in one transaction and renames it over the target. AplicaPropriedades feeds the entries
 * to the open plan's setters and reports what the caller must redo, and GravaTrocaModelo rewrites
 * a closed file for another template. Each public function catches any std::exception, reports it
 * through TrataErro under its own module and step code, and answers a failure value instead of
 * throwing.
 */
#include "model/NovoPlano.h"

#include "foundation/MTrataErro.h"
#include "foundation/Pastas.h"
#include "foundation/ServicoMensagens.h"
#include "model/ErroModelo.h"
#include "model/SenhaPlano.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace {

const QString ModuloDialogo = QStringLiteral("PLNCADMA");

// Parses the trimmed text as a whole number within minimo..maximo and throws a database error that
// the callers' handlers report: " 15 " gives 15, "abc" throws TypeMismatch, and "40000" against
// 32767 throws Overflow.
int inteiro(const QString& texto, int minimo, int maximo)
{
    bool ok = false;
    const int v = texto.trimmed().toInt(&ok);
    if (!ok)
        throw bv::db::Error(bv::db::err::TypeMismatch, QStringLiteral("Tipos incompatíveis"));
    if (v < minimo || v > maximo)
        throw bv::db::Error(bv::db::err::Overflow, QStringLiteral("Estouro"));
    return v;
}

// Automatic saving unticked means no interval (-1), for a new plan as for
// an open one, so that the box reads back as the user left it.
int minutosDe(const TPropriedadesPlano& p)
{
    if (p.minutos.trimmed().isEmpty() || !p.autoSave)
        return -1;
    return inteiro(p.minutos, -32768, 32767);
}

int zoomDe(const TPropriedadesPlano& p)
{
    // Fit to page wins over the typed zoom: it, or an empty zoom field, stores 0; otherwise "75"
    // stores 75.
    if (p.fitToPage || p.zoomMinimo.trimmed().isEmpty())
        return 0;
    return inteiro(p.zoomMinimo, -32768, 32767);
}

QVariantMap registroNovo(const TPropriedadesPlano& p)
{
    // Keys are the Plano table's column names. The start date goes out as ISO text, or null when
    // none was chosen, into both the plan and the implantation start. With no new password the
    // protected empty text is stored, and an empty header is left out of the insert.
    QVariantMap r;
    auto put = [&r](const char* c, const QVariant& v) { r.insert(QLatin1String(c), v); };
    const QVariant data = p.dataInicioPlano.isValid()
                              ? QVariant(p.dataInicioPlano.toString(QStringLiteral("yyyy-MM-dd")))
                              : QVariant();
    put("PlnSig", TPlano::SiglaPadrao);
    put("Plnnom", p.nome);
    put("modnom", p.modelo);
    put("PlnDatIniPln", data);
    put("PlnDatIniImp", data);
    put("PlnNomEmp", p.nomeEmpresa);
    put("PlnRespNom", p.nomeResponsavel);
    put("PlnRespEnd", p.enderecamento);
    put("PlnSen", SenhaPlano::Protege(p.senhaNova.value_or(QString()).trimmed()));
    if (!p.cabecalho.isEmpty())
        put("PlnCab", p.cabecalho);
    put("PlnNumPag", p.numeroPagina ? 1 : 0);
    put("PlnBackup", p.backup ? 1 : 0);
    // A new plan keeps the typed interval even with automatic saving off.
    put("PlnMin", minutosDe(p));
    put("PlnFitToPage", p.fitToPage ? 1 : 0);
    put("PlnZoomMin", zoomDe(p));
    put("PlnQtdPro", p.qtdProdutos);
    put("PlnRecFat", p.receitaPorFaturamento ? 1 : 0);
    put("PlnTStamp", TPlano::Agora());
    put("PlnPeriodo", p.periodo);
    return r;
}

bool substitui(const QString& de, const QString& para)
{
    // Uses std::rename rather than QFile::rename, which returns false when the target already
    // exists; true only when rename reports 0.
    return std::rename(QFile::encodeName(de).constData(), QFile::encodeName(para).constData()) == 0;
}

} // namespace

QString CaminhoNovoPlano(const QString& pasta, const QString& arquivo)
{
    // Only the file name part counts: "docs/Meu.Plano.txt" in folder /dados gives
    // /dados/Meu.Plano.plnx, while a name whose only dot leads it, ".plano", keeps it and gets
    // ".plano.plnx".
    QString nome = QFileInfo(arquivo).fileName();
    const auto ponto = nome.lastIndexOf(QLatin1Char('.'));
    if (ponto > 0)
        nome = nome.left(ponto);
    return QDir(pasta).absoluteFilePath(nome + QStringLiteral(".plnx"));
}

bv::db::Database CriaArquivoPlano(const TPropriedadesPlano& p, const QString& planoVazio)
{
    const QString destino = CaminhoNovoPlano(p.pasta, p.arquivo);
    // Through a symbolic link the file it names is made, beside it, and the
    // link stays a link.
    const QFileInfo fi(CaminhoReal(destino));
    // The temporary file sits in the target's own folder, hidden by its leading dot, so the final
    // rename never crosses file systems.
    const QString temporario =
        fi.absolutePath() + QStringLiteral("/.") + fi.fileName() + QStringLiteral(".novo");
    // Names the failing step in the error report: "04" while the properties are converted (a bad
    // minutes or zoom text), "PlnInc" otherwise.
    const char* processo = "PlnInc";
    try {
        // A temporary file left by an earlier failed attempt goes first, because QFile::copy does
        // not overwrite an existing file.
        QFile::remove(temporario);
        // FileNotFound when the empty database is missing, InvalidPath when it exists but could
        // not be copied.
        if (!QFile::copy(planoVazio, temporario))
            throw bv::db::Error(QFileInfo::exists(planoVazio) ? bv::db::err::InvalidPath
                                                              : bv::db::err::FileNotFound,
                                QStringLiteral("Não foi possível copiar o banco vazio."));
        // Made writable for its owner so the copy can be opened and filled even when the empty
        // database itself is read-only.
        QFile::setPermissions(temporario, QFile::permissions(temporario) | QFileDevice::WriteOwner);
        {
            // The inner scope ends with the database closed, so the file is complete and released
            // before it is renamed.
            bv::db::Database bd = bv::db::Database::open(temporario, bv::db::OpenMode::Exclusive);
            bv::db::Transaction tr(bd);
            QVariantMap registro;
            processo = "04";
            registro = registroNovo(p);
            processo = "PlnInc";
            bd.openTable(QStringLiteral("Plano")).insert(registro);
            bd.execute(QStringLiteral("insert into Anotacao (PlnSig) values (?)"), {TPlano::SiglaPadrao});
            tr.commit();
            bd.close();
        }
        // Renaming over the resolved path replaces the file a link points to, not the link itself.
        if (!substitui(temporario, fi.absoluteFilePath()))
            throw bv::db::Error(bv::db::err::InvalidPath,
                                QStringLiteral("Não foi possível gravar o arquivo."));
        return bv::db::Database::open(destino, bv::db::OpenMode::Exclusive);
    } catch (const std::exception& e) {
        // Any failure, a failed rename included, removes the temporary file; the caller gets an
        // unopened Database.
        QFile::remove(temporario);
        TrataErro(NumeroErro(e), ModuloDialogo, QLatin1String(processo), 0);
        return bv::db::Database();
    }
}

ResultadoPropriedades AplicaPropriedades(TPlano& plano, const TPropriedadesPlano& p)
{
    // Each outcome flag is set only when a value really changes, so unchanged properties answer ok
    // with every flag false.
    ResultadoPropriedades r;
    try {
        plano.setEnderecamento(p.enderecamento);
        plano.setNomeResponsavel(p.nomeResponsavel);
        plano.setNome(p.nome);
        if (p.dataInicioPlano.isValid())
            plano.setDataInicioPlano(p.dataInicioPlano.toString(QStringLiteral("dd/MM/yyyy")));
        // The implantation start always follows the plan start: the new one, or the existing one
        // when no valid date was entered.
        plano.setDataInicioImplantacao(plano.DataInicioPlano());
        if (p.periodo != plano.PeriodoPlanejamento()) {
            plano.setPeriodoPlanejamento(p.periodo);
            r.periodoMudou = true;
        }
        plano.setNomeEmpresa(p.nomeEmpresa);
        if (p.senhaNova)
            plano.setSenha(p.senhaNova->trimmed());
        if (!p.cabecalho.isEmpty())
            plano.setCabecalho(p.cabecalho);
        plano.setNumeroPagina(p.numeroPagina);
        plano.setBackup(p.backup);
        plano.setMinutos(minutosDe(p));
        plano.setImprimirFitToPage(p.fitToPage);
        plano.setZoomMinimo(zoomDe(p));
        // The break level must read 0 to 255; "300" throws Overflow, reported below as step "03"
        // with ok false.
        plano.setNivelQuebra(inteiro(p.nivelQuebra, 0, 255));
        if (plano.ReceitaPorFaturamento() != p.receitaPorFaturamento) {
            plano.setReceitaPorFaturamento(p.receitaPorFaturamento);
            r.recarregar = true;
        }
        if (plano.QTDProdutos() != p.qtdProdutos) {
            // Lowering asks first, with No as the default: going from 3 products to 2 and
            // answering No keeps 3 and sets no flag. Raising from 2 to 3 applies at once and asks
            // only for a reload.
            if (p.qtdProdutos < plano.QTDProdutos()) {
                const QString pergunta =
                    QStringLiteral(
                        "Você diminuiu a %1% de seu plano de negócios. Esta redução implicará na perda dos "
                        "dados dos produtos excluídos. Deseja prosseguir ?")
                        .replace(QStringLiteral("%1%"), QStringLiteral("Quantidade de Produtos"));
                if (MsgBox(pergunta, Botoes::SimNao, Icone::Pergunta, QStringLiteral("Atenção"),
                           Resposta::Nao) == Resposta::Sim) {
                    plano.setQTDProdutos(p.qtdProdutos);
                    r.recarregar = true;
                    r.reducaoConfirmada = true;
                }
            } else {
                plano.setQTDProdutos(p.qtdProdutos);
                r.recarregar = true;
            }
        }
        // An empty template name keeps the plan's template.
        if (!p.modelo.isEmpty() && plano.CodigoModelo() != p.modelo) {
            plano.setCodigoModelo(p.modelo);
            r.recarregar = true;
        }
        if (p.estilos) {
            for (int n = 0; n < TPlano::NiveisEstilo; ++n) {
                const EstiloTitulo& e = (*p.estilos)[static_cast<size_t>(n)];
                plano.setAlinhamento(n, e.alinhamento);
                plano.setFonte(n, e.fonte);
                plano.setTamanhoFonte(n, e.tamanho);
                plano.setCorFonte(n, e.cor);
                plano.setEfeito(n, e.efeito);
            }
        }
        r.ok = true;
    } catch (const std::exception& e) {
        TrataErro(NumeroErro(e), ModuloDialogo, QStringLiteral("03"), 0);
        r.ok = false;
    }
    return r;
}

bool GravaTrocaModelo(const QString& caminho, const QString& modelo, int qtdProdutos, int periodo,
                      qint32 topicoPlanilha, const QString& valores)
{
    try {
        // The empty store is refused before the file is even opened.
        if (valores.isEmpty())
            throw bv::db::Error(bv::db::err::Reserved,
                                QStringLiteral("Valores da planilha de entrada não lidos."));
        bv::db::Database bd = bv::db::Database::open(caminho, bv::db::OpenMode::Exclusive);
        bv::db::Transaction tr(bd);
        const QString sigla = TPlano::SiglaPadrao;
        bd.execute(
            QStringLiteral("update Plano set ModNom = ?, PlnQtdPro = ?, PlnPeriodo = ? where PlnSig = ?"),
            {modelo, qtdProdutos, periodo, sigla});
        // Exactly one Plano row must match the default sigla; otherwise the rewrite stops before
        // the workbook row is touched.
        if (bd.changes() != 1)
            throw bv::db::Error(bv::db::err::NoCurrentRecord, QStringLiteral("O plano não tem registro."));
        // Deleting and then inserting leaves exactly one row for the workbook topic, whether or
        // not it had one. The new row holds only the value; its other columns are left out of the
        // insert.
        bd.execute(QStringLiteral("delete from Informacao where PlnSig = ? and TopCod = ?"),
                   {sigla, static_cast<qlonglong>(topicoPlanilha)});
        bd.execute(QStringLiteral("insert into Informacao (PlnSig, TopCod, infval) values (?, ?, ?)"),
                   {sigla, static_cast<qlonglong>(topicoPlanilha), valores});
        tr.commit();
        bd.close();
        return true;
    } catch (const std::exception& e) {
        TrataErro(NumeroErro(e), QStringLiteral("TMain"), QStringLiteral("PlnTrocaModelo"), 0);
        return false;
    }
}
