#pragma once
// Where printed pages go. A print is made of jobs (a section, a page of a
// range, a topic); each job is a run of pages, each page with its own
// paper. A sink answers a painter per page that draws in layout units
// (GeometriaPagina.h), whatever its device.
#include <QList>
#include <QPageLayout>
#include <QPainter>
#include <QPicture>
#include <QString>
#include <memory>

class QPagedPaintDevice;
class QPdfWriter;
class QPrinter;
class QSaveFile;

namespace Impressao {

class ISaidaImpressao {
public:
    virtual ~ISaidaImpressao() = default;
    // Starts a job; false when the device refuses it.
    virtual bool IniciaTrabalho(const QString& nome) = 0;
    // The next page of the job, on that paper; null when the device failed.
    virtual QPainter* NovaPagina(const QPageLayout& papel) = 0;
    // Ends the job; false when its pages could not be delivered.
    virtual bool TerminaTrabalho() = 0;
    // After the last job of a print.
    virtual bool Conclui() { return true; }
    // The file the pages go to; empty for a printer.
    virtual QString Arquivo() const { return {}; }
    // Whether the user, in the dialog that chose the file, already agreed to
    // replace the file that is there.
    virtual bool SubstituicaoConfirmada() const { return false; }
};

// A job that ends on every path out of its scope.
class TrabalhoImpressao {
public:
    TrabalhoImpressao(ISaidaImpressao& saida, const QString& nome);
    ~TrabalhoImpressao();
    TrabalhoImpressao(const TrabalhoImpressao&) = delete;
    TrabalhoImpressao& operator=(const TrabalhoImpressao&) = delete;
    bool Iniciado() const { return m_iniciado; }
    QPainter* NovaPagina(const QPageLayout& papel);
    // Ends the job now; the result of the sink.
    bool Termina();

private:
    ISaidaImpressao& m_saida;
    bool m_iniciado = false;
    bool m_terminado = false;
    bool m_falhou = false;
};

// A paged device shared by the jobs: the pages of every job follow one
// another in one document.
class SaidaDocumento : public ISaidaImpressao {
public:
    bool IniciaTrabalho(const QString& nome) override;
    QPainter* NovaPagina(const QPageLayout& papel) override;
    bool TerminaTrabalho() override;
    bool Conclui() override;
    int Trabalhos() const { return m_trabalhos; }
    int Paginas() const { return m_paginas; }

protected:
    virtual QPagedPaintDevice* Dispositivo() = 0;
    // After the painter ended: the document is complete.
    virtual bool Fecha() { return true; }

private:
    QPainter m_pintor;
    int m_trabalhos = 0;
    int m_paginas = 0;
    bool m_falhou = false;
};

// A PDF file, written under a temporary name and put in place when the
// print ends well.
class SaidaPdf final : public SaidaDocumento {
public:
    explicit SaidaPdf(const QString& arquivo, const QString& titulo = QString());
    ~SaidaPdf() override;
    QString Arquivo() const override;

protected:
    QPagedPaintDevice* Dispositivo() override;
    bool Fecha() override;

private:
    std::unique_ptr<QSaveFile> m_arquivo;
    std::unique_ptr<QPdfWriter> m_pdf;
    QString m_titulo;
};

// A printer. Printing to a file (PDF) makes one document of the whole
// print, written under a temporary name beside the file and put in its
// place when the print ends well (through a symbolic link, beside the file
// it names: the link stays); a real printer gets one job per job.
class SaidaImpressora final : public ISaidaImpressao {
public:
    explicit SaidaImpressora(std::shared_ptr<QPrinter> impressora);
    ~SaidaImpressora() override;
    bool IniciaTrabalho(const QString& nome) override;
    QPainter* NovaPagina(const QPageLayout& papel) override;
    bool TerminaTrabalho() override;
    bool Conclui() override;
    // The PDF file when printing to a file.
    QString Arquivo() const override;
    bool SubstituicaoConfirmada() const override { return m_substituicaoConfirmada; }
    void ConfirmaSubstituicao() { m_substituicaoConfirmada = true; }

private:
    bool umDocumento() const;
    void preparaArquivo();
    bool concluiArquivo(bool ok);
    std::shared_ptr<QPrinter> m_impressora;
    QString m_arquivo;    // the file chosen, while the pages go to
    QString m_temporario; // this one
    bool m_substituicaoConfirmada = false;
    QPainter m_pintor;
    QString m_nome;
    bool m_falhou = false;
};

// Records the jobs and paints their pages into pictures: what the tests
// read.
class SaidaGravacao final : public ISaidaImpressao {
public:
    struct Pagina {
        QPageLayout papel;
        QPicture imagem; // in layout units
    };
    struct Trabalho {
        QString nome;
        QList<Pagina> paginas;
        bool terminado = false;
    };

    bool IniciaTrabalho(const QString& nome) override;
    QPainter* NovaPagina(const QPageLayout& papel) override;
    bool TerminaTrabalho() override;

    QList<Trabalho> trabalhos;
    bool recusaTrabalhos = false; // a device that refuses to start

private:
    void fechaPagina();
    QPainter m_pintor;
};

} // namespace Impressao
