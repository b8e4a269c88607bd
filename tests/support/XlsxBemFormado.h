#pragma once
// Whether each XML part of an .xlsx file is well-formed, as a strict parser
// (Python's) reads it: a spreadsheet program stops reading a sheet at the
// first fault.
#include <QStringList>

// The parts that are not well-formed, each with the parser's message; one
// entry saying so when the file could not be read at all.
QStringList PartesMalFormadasXlsx(const QString& arquivo);
