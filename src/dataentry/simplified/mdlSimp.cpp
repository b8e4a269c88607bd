#include "dataentry/simplified/mdlSimp.h"

#include "dataentry/framework/FormularioED.h"
#include "dataentry/framework/mdlValidacaoED.h"
#include "foundation/mdlPlanFunc.h"
#include "foundation/mdlRegional.h"
#include "platform/sheet/Workbook.h"

using bv::sheet::Value;

namespace simp {

Value ValorNumerico(const ArmazemED& armazem, int linha, int coluna)
{
    return ValorNumericoArmazenado(armazem.Valor(linha, coluna));
}

void DefineNumero(ArmazemED& armazem, int linha, int coluna, double valor)
{
    // A zero over a blank stored cell stays blank: it would change nothing.
    if (armazem.ZeroSobreBranco(linha, coluna, Value::fromNumber(valor)))
        return;
    armazem.DefineNumero(linha, coluna, valor);
}

QString TextoDaGrade(const bv::sheet::Workbook& grade, int planilha, int linha, int coluna)
{
    const Value v = grade.value(planilha, linha, coluna);
    if (v.isText())
        return v.text;
    if (v.isEmpty())
        return QString();
    return grade.TextSRC(planilha, linha, coluna);
}

double NumeroDoCampo(const QString& texto, bool* ok)
{
    bool numero = false;
    const double d = texto.trimmed().isEmpty() ? 0.0 : LeNumeroUsuario(texto, &numero);
    if (ok)
        *ok = numero;
    return numero ? d : 0.0;
}

QString FormatoDinheiro()
{
    const QString s = QStringLiteral("\"%1 \"").arg(SimboloMoeda());
    return s + QStringLiteral("#,##0.00;[Red](") + s + QStringLiteral("#,##0.00);\"-\"");
}

QStringList VerificaNumero(const QString& texto, const MensagensCampo& m)
{
    QStringList achados;
    bool numero = false;
    const double v = NumeroDoCampo(texto, &numero);
    if (texto.trimmed().isEmpty() && !m.vazio.isEmpty())
        achados << m.vazio;
    if (!numero)
        achados << m.invalido;
    else if (v < 0 || (m.zeroRecusado && v == 0))
        achados << m.negativo;
    return achados;
}

} // namespace simp
