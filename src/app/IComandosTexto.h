#pragma once
// The table and picture commands of the text editor, as the application
// object reaches them. The text pane carries them out on its own control and
// answers whether the text changed; the application object decides when they
// may run (a text topic is current) and counts a change as the user's edit.
// Nothing here includes a widget header.
#include <QString>

class IComandosTexto {
public:
    virtual ~IComandosTexto() = default;

    // True when the input position lies in a table.
    virtual bool NaTabela() const = 0;
    // The table format dialog on the table at the input position: true when
    // it sent anything to the table.
    virtual bool FormatarTabela() = 0;
    // The structure commands on the table at the input position: true when
    // the editor carried them out. A row or column inserted after the
    // caret's cell leaves the caret where it was; after a column is
    // inserted, every column of the table gets the same width again.
    virtual bool InserirLinhaTabela() = 0;
    virtual bool InserirColunaTabela() = 0;
    virtual bool ExcluirLinhaTabela() = 0;
    virtual bool ExcluirColunaTabela() = 0;
    // Inserts a picture file at the input position: false when the file
    // cannot be read or is not a picture.
    virtual bool InserirFigura(const QString& arquivo) = 0;
};
