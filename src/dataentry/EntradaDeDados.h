#pragma once
// The data-entry families the program offers, made by class name. Above
// both families and their framework: the framework never names a family,
// and neither family the other.
#include "model/AddIn_IEntDadProxy.h"

#include <QString>
#include <memory>

// The detailed or the simplified family by class name (compared in upper
// case); null for another name.
std::unique_ptr<AddIn_IEntDadProxy> CriaEntDadProxy(const QString& classe);
// Makes the template access object create these families.
void InstalaEntradaDeDados();
