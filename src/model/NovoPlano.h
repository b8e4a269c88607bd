#pragma once
// Plan properties as the properties dialog collects them, the creation of a
// new plan file from them, and their application to the open plan. They are
// the user's entries (the target file, a new password, the minutes, zoom and
// break level as typed, checked when applied), not the plan's own record:
// that is TPlano::Registro.
#include "model/TPlano.h"
#include "platform/db/Database.h"

#include <QDate>
#include <QString>
#include <array>
#include <optional>

struct TPropriedadesPlano {
    // Target of a new plan: folder and file name (its extension is replaced).
    QString pasta;
    QString arquivo = QStringLiteral("NovoProjeto.plnx");

    QString nome = QStringLiteral("Título do Documento/Estudo/Projeto");
    QString nomeEmpresa = QStringLiteral("Nome da Empresa/Produto/Inovação");
    QString nomeResponsavel;
    QString enderecamento =
        QStringLiteral("Todas as informações contidas nesse documento são de caráter confidencial.");
    QString cabecalho;
    QString modelo;        // template name
    QDate dataInicioPlano; // first day of the plan's first month
    int periodo = 4;       // index of the planning period entry
    int qtdProdutos = 1;
    bool receitaPorFaturamento = false;
    bool numeroPagina = true;
    bool backup = true;
    bool autoSave = true;
    QString minutos = QStringLiteral("10");
    bool fitToPage = true; // false: minimum zoom option chosen
    QString zoomMinimo = QStringLiteral("50");
    QString nivelQuebra = QStringLiteral("1");
    // The new password, when the password panel is shown (an empty text
    // removes the password); nullopt leaves the password alone.
    std::optional<QString> senhaNova;
    // Heading styles of levels 0 to 4 (font, size, effect, colour,
    // alignment); nullopt keeps the plan's.
    std::optional<std::array<EstiloTitulo, TPlano::NiveisEstilo>> estilos;
};

// The file a new plan gets: folder, "/", the file name without extension,
// ".plnx".
QString CaminhoNovoPlano(const QString& pasta, const QString& arquivo);

// Creates the new plan's file from the empty plan database `planoVazio`
// (Bin/PlanoX.mdb): the Plano record from the properties and an empty
// Anotacao row. The file is built under a temporary name in the target folder
// and renamed over the target only when complete, so a failure leaves an
// existing file untouched and no partial file behind. Answers the new file
// opened exclusively, or an unopened database after a reported failure.
bv::db::Database CriaArquivoPlano(const TPropriedadesPlano& p, const QString& planoVazio);

struct ResultadoPropriedades {
    bool ok = false;
    bool recarregar = false;        // the plan must be saved and reopened
    bool periodoMudou = false;      // the workbook's year columns must follow
    bool reducaoConfirmada = false; // products were dropped: clear their sheets
};

// Applies edited properties to the open plan. Lowering the product count
// asks first (through the prompt service). The workbook steps (period,
// product sheets, parameters sheet) are the caller's, guided by the answer.
ResultadoPropriedades AplicaPropriedades(TPlano& plano, const TPropriedadesPlano& p);

// Rewrites a closed plan file for another template: the Plano row's template
// name, product count and planning period, and the workbook topic's row
// (`topicoPlanilha`) replaced by one holding the converted data-entry store.
// One transaction with bound values: a failure leaves the file as it was. An
// empty store (a failed read of the workbook) is refused.
bool GravaTrocaModelo(const QString& caminho, const QString& modelo, int qtdProdutos, int periodo,
                      qint32 topicoPlanilha, const QString& valores);
