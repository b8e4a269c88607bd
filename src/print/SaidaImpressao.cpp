#include "print/SaidaImpressao.h"

#include "foundation/Pastas.h"
#include "print/GeometriaPagina.h"

#include <QFile>
#include <QFileInfo>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <cstdio>
#include <unistd.h>

namespace Impressao {

namespace {

// Pages are painted from the paper's corner: no margins on the device.
QPageLayout semMargens(const QPageLayout& papel)
{
    QPageLayout l = papel;
    l.setMinimumMargins(QMarginsF(0, 0, 0, 0));
    l.setMargins(QMarginsF(0, 0, 0, 0));
    return l;
}

} // namespace

// --- TrabalhoImpressao ------------------------------------------------------------

TrabalhoImpressao::TrabalhoImpressao(ISaidaImpressao& saida, const QString& nome) : m_saida(saida)
{
    m_iniciado = m_saida.IniciaTrabalho(nome);
}

TrabalhoImpressao::~TrabalhoImpressao()
{
    if (m_iniciado && !m_terminado)
        m_saida.TerminaTrabalho();
}

QPainter* TrabalhoImpressao::NovaPagina(const QPageLayout& papel)
{
    if (!m_iniciado || m_terminado)
        return nullptr;
    QPainter* p = m_saida.NovaPagina(papel);
    if (!p)
        m_falhou = true;
    return p;
}

bool TrabalhoImpressao::Termina()
{
    if (!m_iniciado)
        return false;
    if (m_terminado)
        return !m_falhou;
    m_terminado = true;
    const bool ok = m_saida.TerminaTrabalho();
    return ok && !m_falhou;
}

// --- SaidaDocumento ---------------------------------------------------------------------

bool SaidaDocumento::IniciaTrabalho(const QString&)
{
    if (m_falhou)
        return false;
    ++m_trabalhos;
    return Dispositivo() != nullptr;
}

QPainter* SaidaDocumento::NovaPagina(const QPageLayout& papel)
{
    QPagedPaintDevice* d = Dispositivo();
    if (!d || m_falhou)
        return nullptr;
    d->setPageLayout(semMargens(papel));
    if (!m_pintor.isActive()) {
        if (!m_pintor.begin(d)) {
            m_falhou = true;
            return nullptr;
        }
    } else if (!d->newPage()) {
        m_falhou = true;
        return nullptr;
    }
    ++m_paginas;
    EscalaParaLayout(m_pintor);
    return &m_pintor;
}

bool SaidaDocumento::TerminaTrabalho()
{
    return !m_falhou;
}

bool SaidaDocumento::Conclui()
{
    if (m_pintor.isActive() && !m_pintor.end())
        m_falhou = true;
    if (m_paginas == 0)
        return false;
    return Fecha() && !m_falhou;
}

// --- SaidaPdf ----------------------------------------------------------------------

SaidaPdf::SaidaPdf(const QString& arquivo, const QString& titulo)
    : m_arquivo(std::make_unique<QSaveFile>(arquivo)), m_titulo(titulo)
{}

SaidaPdf::~SaidaPdf() = default;

QString SaidaPdf::Arquivo() const
{
    return m_arquivo->fileName();
}

QPagedPaintDevice* SaidaPdf::Dispositivo()
{
    if (!m_pdf) {
        if (!m_arquivo->open(QIODevice::WriteOnly))
            return nullptr;
        m_pdf = std::make_unique<QPdfWriter>(m_arquivo.get());
        m_pdf->setResolution(ResolucaoLayout);
        m_pdf->setCreator(QStringLiteral("Bravento"));
        m_pdf->setTitle(m_titulo);
    }
    return m_pdf.get();
}

bool SaidaPdf::Fecha()
{
    m_pdf.reset();
    return m_arquivo->commit();
}

// --- SaidaImpressora -------------------------------------------------------------------------

SaidaImpressora::SaidaImpressora(std::shared_ptr<QPrinter> impressora) : m_impressora(std::move(impressora))
{
    m_impressora->setFullPage(true);
}

SaidaImpressora::~SaidaImpressora()
{
    if (m_pintor.isActive())
        m_pintor.end();
    concluiArquivo(false);
}

bool SaidaImpressora::umDocumento() const
{
    return m_impressora->outputFormat() == QPrinter::PdfFormat;
}

QString SaidaImpressora::Arquivo() const
{
    if (!umDocumento())
        return QString();
    return m_temporario.isEmpty() ? m_impressora->outputFileName() : m_arquivo;
}

void SaidaImpressora::preparaArquivo()
{
    m_arquivo = m_impressora->outputFileName();
    if (m_arquivo.isEmpty())
        return;
    const QFileInfo real(CaminhoReal(m_arquivo));
    m_temporario = real.absolutePath() + QStringLiteral("/.") + real.fileName() + QStringLiteral(".tmp");
    QFile::remove(m_temporario);
    m_impressora->setOutputFileName(m_temporario);
}

bool SaidaImpressora::concluiArquivo(bool ok)
{
    if (m_temporario.isEmpty())
        return ok;
    // The dialog offers the file chosen again, not the temporary.
    m_impressora->setOutputFileName(m_arquivo);
    if (ok) {
        QFile f(m_temporario);
        ok = f.open(QIODevice::ReadWrite) && ::fsync(f.handle()) == 0;
        f.close();
        ok = ok && std::rename(QFile::encodeName(m_temporario).constData(),
                               QFile::encodeName(CaminhoReal(m_arquivo)).constData()) == 0;
    }
    if (!ok)
        QFile::remove(m_temporario);
    m_temporario.clear();
    return ok;
}

bool SaidaImpressora::IniciaTrabalho(const QString& nome)
{
    m_nome = nome;
    return !m_falhou;
}

QPainter* SaidaImpressora::NovaPagina(const QPageLayout& papel)
{
    if (m_falhou)
        return nullptr;
    m_impressora->setPageLayout(semMargens(papel));
    if (!m_pintor.isActive()) {
        if (!umDocumento() && !m_nome.isEmpty())
            m_impressora->setDocName(m_nome);
        if (umDocumento() && m_temporario.isEmpty())
            preparaArquivo();
        if (!m_pintor.begin(m_impressora.get())) {
            m_falhou = true;
            return nullptr;
        }
    } else if (!m_impressora->newPage()) {
        m_falhou = true;
        return nullptr;
    }
    EscalaParaLayout(m_pintor);
    return &m_pintor;
}

bool SaidaImpressora::TerminaTrabalho()
{
    // A file holds the whole print; a printer gets each job as it ends.
    if (!umDocumento() && m_pintor.isActive() && !m_pintor.end())
        m_falhou = true;
    return !m_falhou;
}

bool SaidaImpressora::Conclui()
{
    if (m_pintor.isActive() && !m_pintor.end())
        m_falhou = true;
    if (!concluiArquivo(!m_falhou))
        m_falhou = true;
    return !m_falhou;
}

// --- SaidaGravacao ------------------------------------------------------------------------------

bool SaidaGravacao::IniciaTrabalho(const QString& nome)
{
    if (recusaTrabalhos)
        return false;
    trabalhos.append(Trabalho{nome, {}, false});
    return true;
}

void SaidaGravacao::fechaPagina()
{
    if (m_pintor.isActive())
        m_pintor.end();
}

QPainter* SaidaGravacao::NovaPagina(const QPageLayout& papel)
{
    if (trabalhos.isEmpty() || trabalhos.last().terminado)
        return nullptr;
    fechaPagina();
    Trabalho& t = trabalhos.last();
    t.paginas.append(Pagina{papel, QPicture()});
    if (!m_pintor.begin(&t.paginas.last().imagem))
        return nullptr;
    EscalaParaLayout(m_pintor);
    return &m_pintor;
}

bool SaidaGravacao::TerminaTrabalho()
{
    fechaPagina();
    if (trabalhos.isEmpty())
        return false;
    trabalhos.last().terminado = true;
    return true;
}

} // namespace Impressao
