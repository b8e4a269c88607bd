#pragma once
// The expert-opinion pane: the contents of the program's catalogue
// (Bin/Acervo.dpp, a workbook) that belong to the current topic, each with
// the icon of its type; a click shows its description, OK or a double click
// opens it. Only web addresses (http, https) and documents inside the
// program's documentation folder are ever opened, through the desktop's
// default handler, never as a program.
#include "platform/sheet/Workbook.h"

#include <QIcon>
#include <QUrl>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <vector>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// One content of the catalogue, as its row holds it.
struct ConteudoAcervo {
    int linha = 0;
    QString rotulo;    // column 2
    QString tipo;      // column 4
    QString titulo;    // column 5
    QString autor;     // column 6
    QString descricao; // column 7
    QString endereco;  // column 8
};

// The contents of topic `topico` in the catalogue's current sheet: the
// topic's column is looked for in row 1, columns 9 to 200, up to the first
// one holding 0 or nothing; the contents are rows 3 to 1000 up to the first
// whose column 3 is empty, those with something in the topic's column.
std::vector<ConteudoAcervo> ConteudosDoTopico(const bv::sheet::Workbook& acervo, qint64 topico);
// Icon id of a content type (compared in upper case): "VÍDEO" 1, "TEXTO" 2,
// "APRESENTAÇÃO" 4, "ÁUDIO" 5, anything else 3.
int TipoConteudoIcone(const QString& tipo);
// A content's line as rich text, every catalogue text escaped: the title, a
// grey bar, the author in bold black, a bar and the label.
QString TextoConteudo(const ConteudoAcervo& c);
// What opening an address means: an http(s) address as it is; a document
// under the documentation folder (given relative to the program folder, such
// as "Documentacao/Guia.pdf", or as an absolute path inside it) as a local
// file that exists. nullopt for anything else.
std::optional<QUrl> EnderecoPermitido(const QString& endereco, const QString& pastaPrograma,
                                      const QString& pastaDocumentacao);

class frmConsultoria : public QWidget {
    Q_OBJECT
public:
    explicit frmConsultoria(QWidget* parent = nullptr);

    bool ManterCarregado() const { return true; }
    // Reads the catalogue; false (and the pane disabled, with its message)
    // when it cannot be read. Called when the pane is created.
    bool CarregaAcervo(const QString& arquivo);
    void AtualizaOpiniaoEspecialistas(qint64 P_Topico);
    // Opens the selected content (OK, double click).
    void AbreSelecionado();
    void Sugerir();

    // How an allowed address is opened (the desktop's default handler
    // unless a test installs another).
    std::function<void(const QUrl&)> Abridor;

    QTreeWidget* tvwAcervo = nullptr;
    QPushButton* bOk = nullptr;
    QPushButton* bSugerir = nullptr;
    const bv::sheet::Workbook& F1Acervo() const { return m_acervo; }

private:
    void clique(QTreeWidgetItem* item);
    // The catalogue row of the line at `posicao`.
    int linhaDoItem(int posicao) const;
    // A line for `c` put at `posicao`.
    void criaItem(int posicao, const ConteudoAcervo& c);
    const QIcon& icone(int id);

    bv::sheet::Workbook m_acervo;
    std::vector<ConteudoAcervo> m_lista;
    std::array<QIcon, 6> m_icones; // by type icon id, made when first needed
};
