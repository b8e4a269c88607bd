#pragma once
// Rows and columns of the plan workbook that a plan does not use, for both
// families: products beyond the plan's product count (hidden, and their
// stored values cleared), unused investments, staff, contractors, partners,
// expenses, input items and loans (hidden). Each routine reports its own
// failures (module "EDUniversal" or "EDSimplificado") and answers false
// after one; the routines said to trap nothing throw instead.
#include "platform/sheet/Workbook.h"

#include <array>

// q: the plan's product count; m: the template's largest product count.
struct ProdutosPlano {
    int q = 0;
    int m = 0;
};

// --- detailed family ----------------------------------------------------------
bool EscLinCol(bv::sheet::Workbook& plano, ProdutosPlano prod, bool P_EscondeProdutos,
               bool P_EscondeEmprestimos);
// Print copy; traps nothing itself.
void EscLinImpressao(bv::sheet::Workbook& wb, ProdutosPlano prod);
bool EscLinOcultas(bv::sheet::Workbook& wb, int planilha, int primeira, int ultima);

bool EscLinInvIni(bv::sheet::Workbook& wb);
void EscLinDesp(bv::sheet::Workbook& wb); // traps nothing
bool EscLinEquipe(bv::sheet::Workbook& wb);
bool EscLinDre(bv::sheet::Workbook& wb, ProdutosPlano prod);
bool EscLinRec(bv::sheet::Workbook& wb, ProdutosPlano prod);
bool EscLinCV(bv::sheet::Workbook& wb, ProdutosPlano prod);
bool EscLinImp(bv::sheet::Workbook& wb, ProdutosPlano prod);
bool EscLinEmpres(bv::sheet::Workbook& plano);
bool LmpLinCV(bv::sheet::Workbook& plano, ProdutosPlano prod);
bool LmpLinRec(bv::sheet::Workbook& plano, ProdutosPlano prod);

// Items in use in the blocks of "EntradaDados": the number of the last row
// of a block that holds anything (a name, or a figure other than 0). Print
// hides the rows of the items beyond it and the empty rows before it: a row
// with figures always prints, with an empty label if it has no name.
std::array<int, 2> ContValInfInvIni(bv::sheet::Workbook& wb);    // initial, expansions
std::array<int, 3> ContValiInfEquipe(bv::sheet::Workbook& wb);   // staff, contractors, partners
int ContValInfDesp(bv::sheet::Workbook& wb);                     // additional expenses
int ContValInfDre(bv::sheet::Workbook& wb, int produto, int ed); // input items of a product

// --- simplified family ----------------------------------------------------------
bool SimpEscLinCol(bv::sheet::Workbook& plano, ProdutosPlano prod);
// Print copy; traps nothing itself. Besides investments, staff and
// expenses, the product rows beyond the plan's count hide on the copy too,
// whatever the plan workbook shows.
void SimpEscLinImpressao(bv::sheet::Workbook& wb, ProdutosPlano prod);
bool SimpEscLinInvIni(bv::sheet::Workbook& wb);
bool SimpEscLinEquipe(bv::sheet::Workbook& wb);
bool SimpEscLinDesp(bv::sheet::Workbook& wb);
bool SimpEscLinVend(bv::sheet::Workbook& plano, ProdutosPlano prod);
bool SimpEscLinProd(bv::sheet::Workbook& plano, ProdutosPlano prod);
bool SimpLmpLinProd(bv::sheet::Workbook& plano, ProdutosPlano prod);
bool SimpLmpLinVend(bv::sheet::Workbook& plano, ProdutosPlano prod);

// Counts of the simplified "EntradaDados" (investments 3-22; staff 26-45
// and contractors 50-54; the additional expenses 74-78 that rows 19-23 of
// "Despesas" show).
int SimpContValInfInvIni(bv::sheet::Workbook& wb);
std::array<int, 2> SimpContValiInfEquipe(bv::sheet::Workbook& wb);
int SimpContValiInfDesp(bv::sheet::Workbook& wb);
