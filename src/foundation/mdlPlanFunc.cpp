/*
 * Reads stored and typed cell values as numbers and dates, converts between column letters and
 * numbers, and moves a sheet's contents to and from tabbed text and Latin-1 files. The workbook
 * operations catch the control's SheetError (and, in some, std::bad_alloc) and hand a numeric code
 * to TrataErro under this module's tag. Callers therefore get an empty text, false or nothing done
 * rather than an exception. The text transfers select the named sheet, work on it, then reselect
 * the sheet that was current before, whether they failed or not.
 */
#include "foundation/mdlPlanFunc.h"

#include "foundation/MTrataErro.h"
#include "foundation/ServicoMensagens.h"
#include "foundation/TextoLinha.h"
#include "foundation/mdlRegional.h"
#include "platform/sheet/DateSerial.h"
#include "platform/sheet/NumberFormat.h"

#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

using bv::sheet::SheetError;
using bv::sheet::Workbook;

namespace {

const QString Modulo = QStringLiteral("mdlPlanFunc");

// Classic runtime numbers the message table knows.
constexpr long ErroMemoriaInsuficiente = 7;
constexpr long ErroTiposIncompativeis = 13;
constexpr long ErroArquivoNaoEncontrado = 53;
constexpr long ErroAcessoArquivo = 75;
constexpr long ErroCaractereForaDoCodigo = 5; // invalid procedure call or argument

// Selects a sheet again, ignoring any failure: the caller's path ends here.
void reselecionaPlanilha(Workbook& controle, int planilha)
{
    try {
        controle.SetSheet(planilha);
    } catch (...) {
    }
}

QString textoDe(const QVariant& valor)
{
    // A null or invalid value becomes an empty text; numbers go through the sheet's General
    // formatting, and booleans become Portuguese words.
    if (valor.isNull() || !valor.isValid())
        return {};
    switch (valor.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return bv::sheet::formatGeneral(valor.toDouble(), 15);
    case QMetaType::Bool:
        return valor.toBool() ? QStringLiteral("Verdadeiro") : QStringLiteral("Falso");
    default:
        return valor.toString();
    }
}

} // namespace

double NumeroArmazenado(const bv::sheet::Value& valor, bool* ok)
{
    bool numero = true;
    double d = 0.0;
    // Order matters: a blank is tested before a text, so a blank reads as 0 with ok true, and
    // whatever is left (an error) reads as no number.
    if (valor.isNumber())
        d = valor.number;
    else if (valor.isBool())
        d = valor.boolean ? 1.0 : 0.0;
    else if (valor.isBlank())
        d = 0.0;
    else if (valor.isText())
        d = LeNumeroUsuario(valor.text, &numero);
    else
        numero = false;
    if (ok)
        *ok = numero;
    return numero ? d : 0.0;
}

double NumeroDigitado(const bv::sheet::Value& valor, bool* ok)
{
    bool numero = false;
    double d = 0.0;
    if (valor.isNumber()) {
        numero = true;
        d = valor.number;
    } else if (valor.isText() && !valor.isBlank()) {
        d = LeNumeroUsuario(valor.text, &numero);
    }
    if (ok)
        *ok = numero;
    return numero ? d : 0.0;
}

bool MesmoNumero(double a, double b)
{
    // The tolerance is relative but never below 1e-9. For 1e6 against 1e6 + 0.0005 it is 0.001, so
    // they match; for 0.1 against 0.1 + 1e-8 it is 1e-9, so they do not.
    return std::abs(a - b) <= 1e-9 * std::max({1.0, std::abs(a), std::abs(b)});
}

bool Preenchido(const bv::sheet::Value& valor)
{
    if (valor.isBlank())
        return false;
    // Tested first because NumeroArmazenado reads FALSE as 0, which would count as empty.
    if (valor.isBool())
        return true; // shows VERDADEIRO or FALSO
    bool numero = false;
    const double d = NumeroArmazenado(valor, &numero);
    return !numero || d != 0.0;
}

bool NumeroNaoNulo(const bv::sheet::Value& valor)
{
    bool numero = false;
    const double d = NumeroArmazenado(valor, &numero);
    return numero && d != 0.0;
}

bv::sheet::Value ValorNumericoArmazenado(const bv::sheet::Value& valor)
{
    bool numero = false;
    const double d = NumeroArmazenado(valor, &numero);
    // A text that is no number is kept for the check to show; an error reads as 0 with numero
    // false and becomes the number 0.
    if (!numero && valor.isText())
        return valor;
    return bv::sheet::Value::fromNumber(d);
}

QDate DataArmazenada(const bv::sheet::Value& valor)
{
    if (valor.isNumber())
        return bv::sheet::serialToDate(valor.number);
    if (!valor.isText())
        return QDate();
    const QDate d = LeDataUsuario(valor.text);
    return d.isValid() ? d : QDate::fromString(valor.text.trimmed(), QStringLiteral("yyyy-MM-dd"));
}

long NumeroPlanilhaPorNome(const Workbook& controle, const QString& nome)
{
    const QString procurado = nome.toUpper();
    // Sheets are numbered from 1, and names compare in upper case, so "Dados" finds "DADOS".
    for (int i = 1; i <= controle.NumSheets(); ++i)
        if (controle.SheetName(i).toUpper() == procurado)
            return i;
    return -1;
}

QString LetraColuna(long coluna) { return bv::sheet::columnLetters(int(std::min<long>(coluna, 1L << 30))); }

long NumeroColuna(const QString& referencia)
{
    long long resultado = 0;
    for (QChar c : referencia) {
        if (c.isDigit())
            break;
        // A is 1 and Z is 26, with no zero digit: "AA" is 1 × 26 + 1 = 27.
        const long long valor = c.toUpper().unicode() - u'A' + 1;
        resultado = resultado * 26 + valor;
        // Stops before the next multiplication could overflow long; the 0 returned stands for no
        // column.
        if (resultado > std::numeric_limits<long>::max() / 26 || resultado < std::numeric_limits<long>::min() / 26)
            return 0; // more letters than any sheet has
    }
    return long(resultado);
}

long PegLin(const QString& referencia)
{
    QString digitos;
    // Digits are gathered wherever they stand, so "B1C2" gives 12.
    for (QChar c : referencia)
        if (c.unicode() >= u'0' && c.unicode() <= u'9')
            digitos += c;
    if (digitos.isEmpty()) {
        TrataErro(ErroTiposIncompativeis, QStringLiteral("mdlF1"), QStringLiteral("PegLin"));
        return 0;
    }
    bool ok = false;
    const long long linha = digitos.toLongLong(&ok);
    // A row beyond the 32-bit range returns 0 without a report, unlike a reference with no digit
    // at all.
    if (!ok || linha > std::numeric_limits<std::int32_t>::max())
        return 0;
    return long(linha);
}

void EscondeColunasPeriodo(Workbook& grade, int periodo, int primeira, int ultima)
{
    // a period outside 0..4 would hide columns outside the block
    periodo = std::clamp(periodo, 0, 4);
    // The whole block is shown first, so columns hidden by a larger period come back. For periodo
    // 2 over columns 5 to 8, columns 7 and 8 are then hidden and zeroed.
    grade.SetColHidden(primeira, ultima, false);
    if (periodo == 4)
        return;
    const int primeiraOculta = primeira + periodo;
    if (primeiraOculta > ultima)
        return;
    grade.SetColHidden(primeiraOculta, ultima, true);
    const int linhas = grade.MaxRow();
    // The zeroing of rows 1 to MaxRow runs while this BatchUpdate on the grid is alive.
    bv::sheet::BatchUpdate lote(grade);
    for (int linha = 1; linha <= linhas; ++linha)
        for (int coluna = primeiraOculta; coluna <= ultima; ++coluna)
            grade.SetNumberRC(linha, coluna, 0);
}

bool CelulaProtegida(Workbook& grade)
{
    bool bloqueada = false;
    bool oculta = false;
    // GetProtection fills both flags for the current selection; the beep comes only with the
    // locked one.
    grade.GetProtection(bloqueada, oculta);
    if (bloqueada)
        ServicoMensagens().beep();
    return bloqueada;
}

void ExecutaAcaoPlanilha(Workbook& grade)
{
    // The grid itself handles its cell events; what remains is to keep the
    // active cell in view.
    try {
        // Any exception from the control is dropped, so a grid event never ends in an error.
        grade.ShowActiveCell();
    } catch (...) {
    }
}

void AparaValor(QVariant& valor)
{
    QString t = textoDe(valor);
    qsizetype inicio = 0, fim = t.size();
    // Only the space character is trimmed, not tabs or other blanks; a null value ends as an empty
    // text.
    while (inicio < fim && t[inicio] == u' ')
        ++inicio;
    while (fim > inicio && t[fim - 1] == u' ')
        --fim;
    valor = t.mid(inicio, fim - inicio);
}

void LimpaTabulacoes(QVariant& valor)
{
    QString t = textoDe(valor);
    // Tab, CR and LF are removed outright first, so "a\r\nb" gives "ab" before TextoEmUmaLinha
    // sees the text.
    t.remove(QChar(9));
    t.remove(QChar(13));
    t.remove(QChar(10));
    // A manual line break pasted from a word processor, or any other
    // control character, would break the exported workbook.
    valor = TextoEmUmaLinha(t);
    // Trimmed last, since the earlier steps can leave blanks at either end.
    AparaValor(valor);
}

QString TAGsFromDPP(Workbook& controle, const QString& planilha)
{
    const int anterior = controle.Sheet();
    QString texto;
    long erro = 0;
    try {
        controle.SetSheet(int(NumeroPlanilhaPorNome(controle, planilha)));
        // Reads the fixed 400-row by 20-column rectangle from A1 of the named sheet.
        texto = controle.tabbedText(controle.Sheet(), 1, 1, LinhasTabulacao, ColunasTabulacao);
    } catch (const SheetError& e) {
        erro = e.code;
    }
    // The sheet is reselected before the error is reported, so the report runs with the caller's
    // sheet current.
    reselecionaPlanilha(controle, anterior);
    if (erro) {
        TrataErro(erro, Modulo, QStringLiteral("TAGsFromDPP"), 0);
        return {};
    }
    return texto;
}

bool DPPFromTAG(Workbook& controle, const QString& texto, const QString& planilha)
{
    const int anterior = controle.Sheet();
    long erro = 0;
    try {
        controle.SetSheet(int(NumeroPlanilhaPorNome(controle, planilha)));
        // An empty text writes nothing; the sheet is still selected and the result is true.
        if (!texto.isEmpty())
            controle.setTabbedText(controle.Sheet(), 1, 1, texto);
    } catch (const SheetError& e) {
        erro = e.code;
    } catch (const std::bad_alloc&) {
        erro = ErroMemoriaInsuficiente; // a stored text that asks for more memory than there is
    }
    reselecionaPlanilha(controle, anterior);
    if (erro) {
        TrataErro(erro, Modulo, QStringLiteral("DPPFromTAG"), 0);
        return false;
    }
    return true;
}

bool LoadWBook(const QString& caminho, Workbook& controle)
{
    try {
        // A missing file is reported as not found before the control is asked to load it.
        if (!QFile::exists(caminho)) {
            TrataErro(ErroArquivoNaoEncontrado, Modulo, QStringLiteral("LoadWBook"), 0);
            return false;
        }
        controle.load(caminho);
        return true;
    } catch (const SheetError& e) {
        TrataErro(e.code, Modulo, QStringLiteral("LoadWBook"), 0);
        return false;
    } catch (const std::bad_alloc&) {
        TrataErro(ErroMemoriaInsuficiente, Modulo, QStringLiteral("LoadWBook"), 0);
        return false;
    }
}

bool PlaGeraArq(const QString& caminho, const QString& texto)
{
    // One byte per character: a character beyond the 8-bit range cannot be
    // written and must not silently turn into another one.
    for (QChar c : texto)
        if (c.unicode() > 0xFF) {
            TrataErro(ErroCaractereForaDoCodigo, Modulo, QStringLiteral("PlaGeraArq"));
            return false;
        }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the old file as it was.
    QSaveFile arquivo(caminho);
    const QByteArray bytes = texto.toLatin1();
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(bytes) != bytes.size() || !arquivo.commit()) {
        TrataErro(ErroAcessoArquivo, Modulo, QStringLiteral("PlaGeraArq"));
        return false;
    }
    return true;
}

QString PlaLeArq(const QString& caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.exists()) {
        TrataErro(ErroArquivoNaoEncontrado, Modulo, QStringLiteral("PlaLeArq"));
        return {};
    }
    if (!arquivo.open(QIODevice::ReadOnly)) {
        TrataErro(ErroAcessoArquivo, Modulo, QStringLiteral("PlaLeArq"));
        return {};
    }
    const QByteArray bytes = arquivo.readAll();
    if (arquivo.error() != QFileDevice::NoError) {
        TrataErro(ErroAcessoArquivo, Modulo, QStringLiteral("PlaLeArq"));
        return {};
    }
    // Latin-1 maps each byte to one character, the reverse of what PlaGeraArq writes.
    return QString::fromLatin1(bytes);
}

void AtuNomTop(Workbook& controle, int planilha, const QString& nome)
{
    try {
        // Errors are reported but not passed on, so the caller cannot tell whether the name was
        // written.
        controle.SetTextSRC(planilha, 3, 1, nome);
    } catch (const SheetError& e) {
        TrataErro(e.code, Modulo, QStringLiteral("AtuNomTop"), 0);
    }
}
