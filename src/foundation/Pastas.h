#pragma once
// Program folders, paths and temporary files.
//
// The program folder holds the installed, read-only data (Bin/,
// Documentacao/). Writable places follow the desktop conventions: plans in
// "Planos" under the user's documents, temporary files in a private folder
// of this running program (removed at exit), so two copies of the program
// never share or delete each other's temporary files.
#include <QSize>
#include <QString>
#include <optional>

// The program folder: absolute, without a trailing "/". Set once at start-up
// (DefinePastaPrograma); until then it is resolved from the executable.
QString PastaPrograma();
void DefinePastaPrograma(const QString& pasta);
// The program folder for an executable in `pastaExecutavel`: that folder when
// "Bin" is beside it (the build tree), else "../share/bravento" from it when
// that exists (an installed copy), else the folder itself.
QString ResolvePastaPrograma(const QString& pastaExecutavel);

QString PastaBin();          // PastaPrograma + "/Bin"
QString PastaDocumentacao(); // PastaPrograma + "/Documentacao"
QString PastaPlanos();       // "Planos" under the user's documents folder

// The folder a file or folder dialog opens in: `pasta` when it is one (the
// plans folder, an export folder typed), else the last folder a plan was
// opened from or saved to, or plans were exported to (kept in the user's
// settings), else the documents folder, else the home folder; never the
// folder the program happened to be started from.
QString PastaInicial(const QString& pasta);
// Remembers a folder the user chose plans in, for the next dialog, also
// after the program is started again.
void LembraPasta(const QString& pasta);

// This program's private temporary folder, created on first use and removed
// when the program ends. Empty when it cannot be created.
QString PastaTemporaria();
// Tests: the private folder is made under `base` instead of the system's.
void DefineBaseTemporaria(const QString& base);

// The temporary file `numero` of a plan: PastaTemporaria + "/" + nome + "."
// + numero. No file is touched.
QString ArquivoTemporario(const QString& nome, long numero);
// Deletes the temporary files of a plan (given by its file name with
// extension): every file named as the name without its extension, a "." and
// anything after it. Failures are ignored.
void ApagaTemporarios(const QString& nomeArquivo);

// Writes the backup copy "<path without extension>.Bak" of a file (nothing
// for a path that already ends in ".bak"): copied under a temporary name and
// renamed over the older copy only when complete, so that a failed copy
// never leaves a broken backup in place of the older one. False when the
// copy could not be made (the older copy, if any, stays). It copies bytes
// only: whether the file deserves a backup is the caller's question. The
// copy takes the file's modification time.
bool CopiaBackup(const QString& caminho);
// Whether the backup copy of a file holds the file as it is now: made from
// it (the copy has its size and modification time) and the file not
// touched since (its change time, which no program sets back, is older than
// the copy's). A write whose modification time was put back moves the
// change time. Reads neither file.
bool BackupEmDia(const QString& caminho);

// The file a path names: a symbolic link's target (through every link, a
// missing target included), else the path itself, absolute. A file written
// under another name and renamed into place goes there, so that the link
// stays a link and its target gets the new content.
QString CaminhoReal(const QString& caminho);

// True when the file exists and is not empty.
bool ArquivoExiste(const QString& caminho);
// True when a folder (or a file) of that name exists.
bool PastaExisteDir(const QString& caminho);
// There are no drives here: true when the folder exists (an empty text is the
// current folder).
bool DriveExiste(const QString& caminho);

// Checks a target file with the user before it is written (boxes titled
// "Atenção"). True when it may be written.
bool ValidaArquivoPlano(const QString& caminho, bool sobrescreveSemPerguntar, bool permiteInexistente,
                        bool perguntaSempre);

// The folder browser with an instruction, open in PastaInicial(pasta); the
// chosen folder, or `pasta` when cancelled; one trailing "/" is removed.
QString SelecionaPasta(const QString& instrucao, const QString& pasta);

// The root of a path: "C:" for a drive path, "\\srv\share" (or
// "//srv/share") for a share, "/" for an absolute local path, else "".
QString RaizCaminho(const QString& caminho);
// The file-name component (after the last "/").
QString ExtraiNomeArquivo(const QString& caminho);
// The path without the extension of its file-name component; a "." inside a
// folder name is never a cut.
QString RemoveExtensao(const QString& caminho);
// The folder part of a path ("" when it has none, "/" for the root).
QString PastaArquivo(const QString& caminho);
// A file name made from a title ("Título do Documento/Estudo/Projeto"):
// the characters a file name cannot hold on any common system (folder
// separators, ':', '*', '?', '"', '<', '>', '|') become "-", control
// characters blanks, and blanks and dots at its ends go; `padrao` when
// nothing is left.
QString NomeArquivoDeTitulo(const QString& titulo, const QString& padrao = QString());
// The text without double quotes.
QString RemoveAspas(const QString& texto);
// There are no mapped drives here: the path comes back unchanged.
QString CaminhoDeRede(const QString& caminho);

// True when the screen is at least 1024 x 768 pixels.
bool ResolucaoAdequada();
bool ResolucaoAdequada(const QSize& tela);
