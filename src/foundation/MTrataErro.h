#pragma once
// The one error routine of the program. Every procedure traps its own
// failures and hands them here with a module tag, a procedure tag and a
// message type; the routine maps engine numbers to the program's messages,
// looks the texts up in the template database (Msgerro) and shows the error
// dialog through the prompt service.
#include <QString>
#include <functional>
#include <optional>

// Product name used in notice numbers and in "%1%" of program messages.
inline constexpr const char* NomeProduto = "Bravento";

// Message types: 0 = raised runtime/engine number (mapped, see
// NumeroMapeado), 1 = the program's own message, other values are looked up
// unchanged. `descricao` is the raised error's own text (the engine's
// description), shown under "Detalhes" when Msgerro has no row for it.
void TrataErro(long numero, const QString& modulo, const QString& processo, int tipo = 0,
               const QString& descricao = QString());

// The reporter each class keeps as its private ErroClasse: TrataErro under
// the class's module tag. A failure of the report itself is ignored, so that
// reporting never throws into the member that reports.
void TrataErroClasse(const QString& modulo, const QString& processo, int tipo, long numero,
                     const QString& descricao = QString()) noexcept;

// Shows one of the program's own messages without mapping.
void MostraErroPrograma(int tipo, int numero, const QString& modulo, const QString& processo);

// The program message (type 1) a raised engine/runtime number is shown as, or
// 0 when the number is shown as raised.
long NumeroMapeado(long numero);

// "Bravento.<modulo>.<processo>.<tipo>.<numero>".
QString NumeroAviso(const QString& modulo, const QString& processo, long tipo, long numero);

// Where the error routine finds the database engine's description of its
// last error (the engine's error collection). The hook answers the text when
// the engine's last error carries `numero`, else nullopt. Installed by the
// database log-on; none by default.
using DescricaoErroMotor = std::function<std::optional<QString>(long numero)>;
void DefineDescricaoErroMotor(DescricaoErroMotor fonte);

// The runtime's own text for a number (used when neither Msgerro nor the
// engine describe a raised error).
QString TextoErroExecucao(long numero);

// Texts of the error dialog by code (1, 2, 5 to 10); empty for other codes.
QString TextoPorCodigo(int codigo);

inline constexpr const char* MsgErroNaoRecuperada = "Mensagem de erro não pôde ser recuperada corretamente.";
// The generic text when Msgerro has no row (%1% is the product name).
inline constexpr const char* MsgErroGenerica =
    "Ocorreu algum problema na execução do %1%. Por favor tente executar a tarefa novamente, caso persista o "
    "problema entre em contato com o suporte técnico.";
