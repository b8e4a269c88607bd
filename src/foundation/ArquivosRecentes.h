#pragma once
// The last ten plan files opened or saved under a new name, kept in the
// user's settings (QSettings("Quelmar", "BraventoX"), group "Recent Files",
// keys "RecentFile1" to "RecentFile10"; entry 1 is the most recent), and the
// four most recent shown on the File menu's actions Comando::ArquivoRecente1
// to Comando::ArquivoRecente4.
#include "foundation/Comando.h"

#include <QString>
#include <QStringList>

inline constexpr int MaximoArquivosRecentes = 10;

// The path of entry n (1 to 10); empty when missing.
QString CaminhoArquivoRecente(int n);

// What one recent-file action shows.
struct AcaoRecente {
    int id = 0; // Comando::ArquivoRecente(n) for entry n
    bool visivel = false;
    QString legenda; // "&1 /home/...Loja.plnx"
    QString caminho; // tooltip and description: the full path
};

// Where the recent-file actions live (the main window's command actions).
class IMenuRecentes {
public:
    virtual ~IMenuRecentes() = default;
    virtual void defineAcaoRecente(const AcaoRecente& acao) = 0;
};
// Not owned; the main window installs itself and clears it before it dies.
void DefineMenuRecentes(IMenuRecentes* menu);

// Puts a path at the top of the list (moving it up when present, pushing the
// oldest out when not), then refreshes the menu.
void AdicionaArquivoRecente(const QString& caminho);

// The four actions for entries 1 to 4 (hidden when the entry is empty).
QList<AcaoRecente> AcoesRecentes();
// Hands AcoesRecentes to the installed menu.
void AtualizaMenuRecentes();

// A path shortened for the menu: the first folder, "...", and the file name.
QString AbreviaCaminho(const QString& caminho, int maximo);
