#pragma once
// The format check of a plan file chosen by the user, before it replaces the
// open plan: the file must be a database with a table Versao whose marker is
// the current format ("10!"). Files the program has just written itself skip
// the check.
#include <QString>
#include <optional>

// Why a file was refused (or Valido).
enum class ResultadoVersao {
    Valido,
    NaoEncontrado,   // the file does not exist
    EmUso,           // another program holds it
    Vazio,           // a file of 0 bytes
    NaoEBanco,       // not a database (text file, damaged)
    NaoRecuperavel,  // a save was interrupted and its rollback cannot be written here
    DiarioDeOutro,   // beside it, an interrupted save's journal written for another file
    SemVersao,       // a database without the marker table or without its row
    MarcaInvalida,   // a marker that names no format ("abc", "-1", "1e9")
    VersaoAnterior,  // marker of an older format
    VersaoPosterior, // marker of a newer format
};

// The marker of the format this program reads and writes.
inline constexpr const char* MarcaFormatoPlano = "10!";

// Compares two format markers as versions ("9!" < "10!" < "11!", "10.1!"
// after "10!"): -1, 0 or 1. A text that is not a marker sorts before any.
int ComparaMarcaFormato(const QString& a, const QString& b);

// Opens the file read-only, reads the marker and closes it again. A save
// that was interrupted (the program killed, the power gone) is rolled back
// first, as the real opening would do. Never throws; the answer says why a
// file was refused.
ResultadoVersao ClassificaArquivoPlano(const QString& caminho);

// True when the file is a plan of the current format. With P_Mensagem, a
// refused file is explained in a message box.
bool VerificaVersaoPlano(const QString& caminho, bool P_Mensagem);

// Why a plan file that passed the format check failed while it was opened
// or read, in the user's words: the refusal's text for a failure of the file
// itself (a table or column missing, a stored value of the wrong kind,
// unreadable pages, a file that can only be read), nullopt for any other
// failure (a full disk, a missing template), which the error routine
// reports. `numero` is the failure's engine or runtime number.
std::optional<QString> MotivoRecusaPlano(long numero, const QString& caminho);

// The ending of every refusal of a damaged plan file.
QString TextoPlanoDanificado(const QString& motivo);

// A plan whose file, or the folder it is in, this user may not write: the
// notice when it opens (for reading only), and the word before a save of it
// goes to another file.
QString TextoPlanoSomenteLeitura();
QString TextoGravarEmOutroArquivo();
// A plan whose file another program replaced, moved, deleted or wrote after
// it was opened: the word before its save goes to a file the user chooses.
QString TextoArquivoSubstituido();
// A plan opened without the copy the program works in while it is open (no
// room on its disk, or the disk failed: `causa` an engine error number):
// the notice when it opens (for reading only), and the word before its
// save goes to another file.
QString TextoSemCopiaDoArquivo(long causa = 0);
QString TextoSemEspacoParaGravar(long causa = 0);
// A save the plan's disk refused (`causa`: no room, or a disk or folder that
// cannot be written, as RecusaDoDisco tells): the word before the save goes
// to another file; the notice of the automatic save, which does not try
// again until the plan is saved; and the word when the file chosen in
// "Salvar Como" is on a disk that refused it too.
QString TextoDiscoRecusouGravar(long causa);
QString TextoDiscoRecusouGravacaoAutomatica(long causa);
QString TextoDiscoEscolhidoRecusou(long causa);
// A plan whose file, after it was opened or last saved, another program
// replaced, moved, deleted or wrote: the question when it is closed.
QString TextoArquivoSubstituidoAoFechar();
// Beside the plan's file, the journal of an interrupted save of another
// file that had its name (the file now there is a copy put in its place).
QString TextoDiarioDeOutroArquivo(const QString& caminho);
