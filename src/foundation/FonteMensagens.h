#pragma once
// Where the error routine finds the texts of the message table (Msgerro).
// The template database provides the real source once it is open; until
// then (or when the log-on failed) no source is installed and every lookup
// fails, which the error routine reports with its fallback text.
#include <QString>
#include <optional>
#include <stdexcept>

struct MensagemErro {
    QString texto; // MsgDes (a Null column gives an empty text)
    QString ajuda; // MsgAjuda
};

class IFonteMensagens {
public:
    virtual ~IFonteMensagens() = default;
    // The row (tipo, numero), or nullopt when there is none. Throws on a
    // failed read (the caller treats that as "could not be retrieved").
    virtual std::optional<MensagemErro> busca(long tipo, long numero) = 0;
};

// Not owned: the owner (the log-on) clears it before the source dies.
void DefineFonteMensagens(IFonteMensagens* fonte);
IFonteMensagens* FonteMensagens();
