#pragma once
// Page output and the print commands on a laid-out plan: one function
// paints any page of a section into any painter (printer, PDF, preview),
// and the commands send the whole plan, or its cover, contents and a range
// of body pages, to a sink as print jobs.
#include "app/IImpressaoPlano.h"

#include <QRectF>
#include <QString>

class LayoutImpressao;
class QPainter;
class TSecaoImpressao;

namespace Impressao {

class ISaidaImpressao;

// Paints page `indice` (from 1) of a section on its paper; the painter
// draws in layout units from the paper's corner. Text body pages get the
// footer: the plan's footer text and, when the plan prints them, the page
// number; spreadsheet pages the page number alone, centred.
void ImprimePagina(const LayoutImpressao& layout, const TSecaoImpressao& secao, int indice, QPainter& pintor);

// The footer band of a body page: a rule over the plan's text on the left
// and the page number on the right, both grey.
void PintaRodape(QPainter& pintor, const QRectF& faixa, const QString& texto, const QString& numero);
// The footer of a spreadsheet page: the page number alone, centred in the
// band; nothing when it is empty (page numbers off).
void PintaNumeroPlanilha(QPainter& pintor, const QRectF& faixa, const QString& numero);

// One job: every page of a section.
bool ImpSec(const LayoutImpressao& layout, const TSecaoImpressao& secao, ISaidaImpressao& saida);
// Every section, one job each; stops at the first that fails.
bool ImpPln(const LayoutImpressao& layout, ISaidaImpressao& saida);
// The cover and the contents when asked for (whole, one job each), then
// each text page of the body range as a job of its own and each
// spreadsheet section the range touches once, whole. A range outside the
// body pages is refused before anything prints.
bool ImpPar(const LayoutImpressao& layout, const OpcoesImpressao& opcoes, ISaidaImpressao& saida);

// Whether a body page range may be printed: both pages given, the first
// not after the last, both within 1..ultimaPagina (unknown when 0). Both
// left empty is a print of cover and contents alone.
bool IntervaloValido(int inicial, int final, long ultimaPagina);

} // namespace Impressao
