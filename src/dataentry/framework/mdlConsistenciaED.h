#pragma once
// The consistency drivers: the screen of the current topic, or every
// data-entry topic of the plan, checked silently into one list. Per topic
// the list holds (read from the front) its heading, then either "Todos os
// dados estão consistentes." or its findings, the last found first.
// A driver that cannot finish answers no list at all: "not checked" is never
// taken for "consistent". Failures are reported with the tags "EntDat" and
// "ConEntDad".
#include "model/TInconsistencia.h"

#include <memory>

class AddIn_IEntDadProxy;
namespace bv::sheet {
class Workbook;
}

inline constexpr const char* TodosConsistentes = "Todos os dados estão consistentes.";

// The current topic's screen (as it shows its values); an empty list when
// the current topic is not a data-entry topic.
std::unique_ptr<TInconsistencia> ConEntDad();
// Every data-entry topic of the summary, top of the outline first; a screen
// never shown reads its values from the store first. Null when it could not
// check every topic, or when the plan has none.
std::unique_ptr<TInconsistencia> ConEntDadTodas(AddIn_IEntDadProxy& contrato);

// Copies the data-entry sheets (from the template's first data-entry sheet
// to the third-last) of `origem` into `destino`, alone and in order.
bool PrePlanAux(const bv::sheet::Workbook& origem, bv::sheet::Workbook& destino, int primeiraPastaED);
// The reverse: the sheets of an auxiliary workbook made by PrePlanAux go
// back to their places in the plan workbook.
bool AtualizaPlanilhasED(bv::sheet::Workbook& origem, bv::sheet::Workbook& destino, int primeiraPastaED);
