#include "model/Sumario.h"

#include "foundation/MTrataErro.h"
#include "foundation/Objetos.h"
#include "foundation/mdlPlanFunc.h"
#include "foundation/mdlRegional.h"
#include "model/ErroModelo.h"
#include "model/TDAOBravento.h"
#include "model/TItem.h"
#include "model/TModelo.h"
#include "model/TParametro.h"
#include "model/TPlano.h"
#include "model/TTopico.h"

#include <QCoreApplication>

namespace {

void relata(const char* modulo, const char* processo, long numero)
{
    try {
        TrataErro(numero, QLatin1String(modulo), QLatin1String(processo), 0);
    } catch (...) {
    }
}

// The text of a parameter value as the user would type it: dates in the
// user's short-date form.
QString textoEntrada(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDate)
        return FormataData(v.toDate(), true);
    if (v.typeId() == QMetaType::QDateTime)
        return FormataData(v.toDateTime().date(), true);
    return bv::db::asText(v);
}

} // namespace

bool CargItSum(TPlano& plano, TDAOBravento* dao, TSumario& sumario, IPlanilhaPlano* planilha,
               bool& planilhaCarregada)
{
    sumario.Clear();
    plano.DefineSumario(&sumario);
    bool ok = true;
    try {
        TModelo* modelo = plano.Modelo();
        ColecaoItens* itens = modelo ? modelo->Itens() : nullptr;
        if (!itens)
            throw ErroNumerado(erro::ObjetoNaoDefinido, QStringLiteral("O plano não tem modelo."));
        ColecaoItens* doPlano = plano.Itens();
        if (!doPlano)
            throw ErroNumerado(erro::ObjetoNaoDefinido, QStringLiteral("Os itens do plano não foram lidos."));
        const int produtos = plano.QTDProdutos();
        int posicao = 1;
        for (const auto& itemModelo : *itens) {
            const qint16 minimo = itemModelo->MinimoProduto();
            if (minimo >= 0 && minimo <= produtos) {
                if (posicao > 32767)
                    throw ErroNumerado(erro::Estouro, QStringLiteral("Estouro"));
                const QString chave = itemModelo->Key();
                std::shared_ptr<TItem> itemPlano;
                if (doPlano->Existe(chave)) {
                    itemPlano = doPlano->Item(chave);
                } else {
                    itemPlano = std::make_shared<TItem>();
                    if (!itemPlano->CreateNew(dao, itemModelo->Topico(), &plano)) {
                        ok = false;
                        break;
                    }
                }
                auto linha = std::make_shared<TItemSumario>();
                linha->load(dao, itemModelo, itemPlano, static_cast<qint16>(posicao), &sumario);
                sumario.Add(linha);
                const auto topico = itemPlano->Topico();
                if (topico && topico->Classe() == ClasseTopico::Planilha && !planilhaCarregada) {
                    const QVariant v = itemPlano->Valor();
                    planilhaCarregada =
                        planilha && planilha->CarWorkBook(bv::db::isNull(v) ? QString() : v.toString());
                    if (!planilhaCarregada) {
                        ok = false;
                        break;
                    }
                }
                ++posicao;
            }
            QCoreApplication::processEvents();
        }
    } catch (const std::exception& e) {
        relata("TMain", "CargItSum", NumeroErro(e));
        ok = false;
    }
    if (!ok)
        sumario.Clear();
    return ok;
}

qint16 NumeroMaximoProdutos(TPlano* plano, qint16 padrao)
{
    if (!plano || !plano->carregado())
        return padrao;
    TModelo* modelo = plano->Modelo();
    return modelo ? modelo->NumeroMaximoProdutos() : padrao;
}

bool CarPar(TPlano& plano, TDAOBravento* dao, const TSumario& sumario, IPlanilhaPlano& planilha,
            int pastaParametros)
{
    (void)dao;
    // Outside the trap: without the spreadsheet topic's line the failure
    // reaches the caller.
    TModelo* modelo = plano.Modelo();
    if (!modelo)
        throw ErroNumerado(erro::ObjetoNaoDefinido, QStringLiteral("O plano não tem modelo."));
    const auto linhaPlanilha = sumario.Item(TDAOBravento::ChaveTopico(modelo->CodigoTopicoPlanilha()));
    try {
        const auto topico = linhaPlanilha->ItemModelo()->Topico();
        ColecaoTopicoParametros* entrada = topico ? topico->Entrada() : nullptr;
        if (entrada) {
            for (const auto& parametro : *entrada) {
                if (!parametro->ValorValido())
                    continue;
                const QStringList* celulas = parametro->Celulas();
                const auto valores = parametro->Valores();
                if (!celulas || !valores)
                    continue;
                const qsizetype n = std::min(celulas->size(), valores->size());
                // A text typed by the user (the company name) is never
                // taken for a formula or a number.
                const bool comoTexto = !CampoData(parametro->Key());
                for (qsizetype i = 0; i < n; ++i) {
                    const QString ref = QString(celulas->at(i)).remove(QLatin1Char('$'));
                    const int linha = static_cast<int>(PegLin(ref));
                    const int coluna = static_cast<int>(NumeroColuna(ref));
                    const QVariant& v = valores->at(i);
                    if (comoTexto && v.typeId() == QMetaType::QString)
                        planilha.TextSRC(pastaParametros, linha, coluna, v.toString());
                    else
                        planilha.EntrySRC(pastaParametros, linha, coluna, textoEntrada(v));
                }
            }
        }
        planilha.EntrySRC(pastaParametros, 6, 2, QString::number(plano.PeriodoPlanejamento()));
        return true;
    } catch (const std::exception& e) {
        relata("TMain", "CarPar", NumeroErro(e));
        return false;
    }
}
