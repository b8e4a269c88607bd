#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QTextDocument;

// Documents as the editor builds them, for round-trip and pagination tests.
struct SampleDocument {
    const char* name;
    std::function<void(QTextDocument&)> build;
};

const std::vector<SampleDocument>& sampleDocuments();
// Builds the sample of that name into the document.
void buildSample(const char* name, QTextDocument& doc);

QByteArray samplePng(int w = 40, int h = 20);
QByteArray sampleJpeg(int w = 32, int h = 24);

#include <ostream>
inline void PrintTo(const SampleDocument& d, std::ostream* os)
{
    *os << d.name;
}
