/*
 * Validates one typed value per call against a rule chosen by the capitalised field code: required
 * texts, optional dates, a required date, page measures, and three numeric fields with their own
 * ranges. The checks run as a chain of table scans and code comparisons, and the first match
 * decides; a code no rule names is accepted. A refusal shows its warning box through recusa and
 * answers false. The product maximum comes either from the caller or from the provider installed
 * by DefineFonteMaximoProdutos.
 */
#include "foundation/MCRITICA.h"

#include "foundation/ServicoMensagens.h"
#include "foundation/mdlMultiLanguage.h"
#include "foundation/mdlRegional.h"

#include <cmath>
#include <limits>
#include <optional>

namespace {
std::function<int()>& fonteMaximo()
{
    static std::function<int()> f;
    return f;
}

bool recusa(const QString& mensagem)
{
    // Always answers false, so a rule can refuse with a single return statement.
    MsgBox(mensagem, Botoes::Ok, Icone::Atencao, QStringLiteral("Atenção"));
    return false;
}

bool vazio(const QString& v)
{
    // Blank means nothing but whitespace, so "  " counts as empty.
    return v.trimmed().isEmpty();
}

std::optional<double> numero(const QString& v)
{
    bool ok = false;
    // Parsing is left to LeNumeroUsuario; when it reports failure through ok, the answer is
    // nullopt.
    const double d = LeNumeroUsuario(v, &ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

// The whole number of a typed number: the nearest 16-bit integer, halves to
// the even neighbour; nullopt outside the 16-bit range.
std::optional<int> inteiro16(double d)
{
    const double r = std::nearbyint(d);
    // Example: 40000 exceeds 32767 and gives nullopt, while -0.4 rounds to 0 and is kept.
    if (r < std::numeric_limits<short>::min() || r > std::numeric_limits<short>::max())
        return std::nullopt;
    return static_cast<int>(r);
}

struct RegraMedida {
    const char* codigo;
    const char* vazio;
    const char* naoNumero;
    const char* negativo;
};

// Each page measure must be present, numeric, a whole 16-bit number after rounding, and not
// negative. Each entry carries its three messages in that order.
const RegraMedida regrasMedida[] = {
    {"PLNPAGALT", "Informe a altura da página.", "Verifique a altura da página. Deve ser um número.",
     "A altura da página deve ser maior ou igual a zero."},
    {"PLNPAGLAR", "Informe a largura da página.", "Verifique a largura da página. Deve ser um número.",
     "A largura da página deve ser maior ou igual a zero."},
    {"PLNMARDIR", "Informe a margem direita da página.",
     "Verifique a margem direita da página. Deve ser um número.",
     "A margem direita da página deve ser maior ou igual a zero."},
    {"PLNMARESQ", "Informe a margem esquerda da página.",
     "Verifique a margem esquerda da página. Deve ser um número.",
     "A margem esquerda da página deve ser maior ou igual a zero."},
    {"PLNMARSUP", "Informe a margem superior da página.",
     "Verifique a margem superior da página. Deve ser um número.",
     "A margem superior da página deve ser maior ou igual a zero."},
    {"PLNMARINF", "Informe a margem inferior da página.",
     "Verifique a margem inferior da página. Deve ser um número.",
     "A margem inferior da página deve ser maior ou igual a zero."},
};

struct RegraObrigatorio {
    const char* codigo;
    const char* mensagem;
};

const RegraObrigatorio regrasObrigatorio[] = {
    {"PLNARQ", "Informe a nome do arquivo onde será armazenado o plano de negócios."},
    {"PLNPATH", "Informe a pasta para gravação do plano de negócios."},
    {"PLNNOM", "Informe o título do plano."},
    {"PLNNOMEMP", "Informe o nome da empresa."},
    {"MODNOM", "Informe modelo do plano."},
};

struct RegraData {
    const char* codigo;
    const char* invalida;
};

// Dates that may be left blank; a value that is not blank must read as a valid date.
const RegraData regrasDataOpcional[] = {
    {"PLNDATINI", "Dado em data de início não é uma data válida."},
    {"PLNDATENT", "Dado em data de entrega não é uma data válida."},
};

// The tables hold accented UTF-8 literals, which need this conversion to show correctly.
QString u(const char* s)
{
    return QString::fromUtf8(s);
}
} // namespace

void DefineFonteMaximoProdutos(std::function<int()> fonte)
{
    fonteMaximo() = std::move(fonte);
}

bool CriticaCampo(const QString& chamador, const QString& codigo, const QString& valor)
{
    const auto& f = fonteMaximo();
    // With no provider installed the maximum is 0, so PLNQTDPRO then refuses every quantity.
    return CriticaCampo(chamador, codigo, valor, f ? f() : 0);
}

bool CriticaCampo(const QString& /*chamador*/, const QString& codigo, const QString& valor,
                  int maximoProdutos)
{
    const QString c = codigo.toUpper();
    // Compared as UTF-8 bytes against the table codes; for example, "plnarq" becomes "PLNARQ" and
    // matches the first required-field rule.
    const QByteArray cod = c.toUtf8();

    for (const auto& r : regrasObrigatorio)
        if (cod == r.codigo)
            return vazio(valor) ? recusa(u(r.mensagem)) : true;

    for (const auto& r : regrasDataOpcional)
        if (cod == r.codigo)
            return (vazio(valor) || LeDataUsuario(valor).isValid()) ? true : recusa(u(r.invalida));

    if (cod == "PLNDATINIPLN") {
        if (vazio(valor))
            return recusa(QStringLiteral("Informe a data de início das operações."));
        if (!LeDataUsuario(valor).isValid())
            return recusa(QStringLiteral("Dado em data de início das operações não é uma data válida."));
        return true;
    }

    for (const auto& r : regrasMedida) {
        if (cod != r.codigo)
            continue;
        if (vazio(valor))
            return recusa(u(r.vazio));
        const auto n = numero(valor);
        if (!n)
            return recusa(u(r.naoNumero));
        const auto i = inteiro16(*n);
        // A value outside the 16-bit range gets the negative message when it is below zero and the
        // not-a-number message otherwise: "-40000" gets the first, "40000" the second.
        if (!i)
            return recusa(*n < 0 ? u(r.negativo) : u(r.naoNumero));
        // Rounding decides the sign: "-0.4" becomes 0 and is accepted, while "-0.6" becomes -1 and
        // is refused.
        return *i >= 0 ? true : recusa(u(r.negativo));
    }

    if (cod == "PLNMIN") {
        if (vazio(valor))
            return true;
        const auto n = numero(valor);
        if (!n)
            return recusa(
                u("Verifique os minutos de gravação pois o valor informado deve ser um valor numérico."));
        // Any positive value passes, fractions included, since no rounding is done here; 0 and
        // negative values are refused.
        return *n > 0 ? true : recusa(u("Minutos de gravação devem ser maiores do que zero."));
    }

    if (cod == "PLNZOOMMIN") {
        if (vazio(valor))
            return true;
        const auto n = numero(valor);
        if (!n)
            return recusa(
                u("Verifique o valor do zoom mínimo, pois o valor informado deve ser um valor numérico."));
        // Both bounds are inclusive: 10 and 100 pass, 9.5 is refused.
        return (*n >= 10 && *n <= 100)
                   ? true
                   : recusa(u("O zoom mínimo deve estar entre 10% e 100%.Por favor verifique."));
    }

    if (cod == "PLNQTDPRO") {
        if (vazio(valor))
            return recusa(u("Informe a quantidade de produtos/serviços."));
        const auto n = numero(valor);
        if (!n)
            return recusa(
                u("Verifique a quantidade de produtos/serviços pois o valor informado deve ser um valor "
                  "numérico."));
        const auto i = inteiro16(*n);
        // The rounded count must lie in 1..maximoProdutos. With a maximum of 20, "20.4" rounds to
        // 20 and passes, while "0.4" rounds to 0 and is refused.
        if (!i || *i < 1 || *i > maximoProdutos)
            return recusa(FormataMensagem(
                u("A quantidade de produtos/serviços deve estar entre 1 e %1%, por favor verifique."),
                maximoProdutos));
        return true;
    }

    return true;
}
