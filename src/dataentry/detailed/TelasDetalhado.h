#pragma once
// The screens of the detailed (monthly) family, by topic key; the scenario
// screen of the framework stands in it too.
#include "dataentry/framework/RegistroFormulariosED.h"

const std::vector<TelaED>& TelasDetalhado();
