#pragma once
// The two front sections of a printed plan: the cover, made from the
// plan's properties, and the table of contents ("Índice Analítico") of the
// body sections. Both are text sections laid out on the text page.
#include "print/GeometriaPagina.h"

#include <QDate>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QTextDocument;
class TPlano;
class TSecaoImpressao;

namespace Impressao {

// A new document for a text section: the plan's body text as its default,
// the page set-up of the text page.
std::unique_ptr<QTextDocument> NovoDocumentoSecao(const TPlano& plano, const GeometriaPagina& geometria);

// Lays out a text-like section's document on the text page (its pages).
// `prossegue`, when given, is asked between paragraphs; false when it
// stopped the layout (the section's pages are then of no use).
bool PaginaSecaoTexto(TSecaoImpressao& secao, const GeometriaPagina& geometria,
                      const std::function<bool()>& prossegue = {});

// The cover: one page. `hoje` is the date it shows.
std::unique_ptr<TSecaoImpressao> GeraCapa(const TPlano& plano, const GeometriaPagina& geometria,
                                          const QDate& hoje);

// The contents of the body sections given: every topic with its number,
// its title (level 1 in capitals) and, when the plan prints page numbers,
// its first page against the right margin.
std::unique_ptr<TSecaoImpressao> GeraIndice(const TPlano& plano,
                                            const std::vector<std::unique_ptr<TSecaoImpressao>>& corpo,
                                            const GeometriaPagina& geometria);

} // namespace Impressao
