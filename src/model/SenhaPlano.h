#pragma once
// The plan password as the plan file keeps it: a salted PBKDF2-SHA256 hash of
// the password in upper case, in the text form
// "$pbkdf2-sha256$iterations$salt$hash" (salt and hash in base64). It guards
// the program's access to the plan, not the file's bytes.
#include <QString>

namespace SenhaPlano {

// True when the stored text is already in the protected form.
bool Protegida(const QString& armazenada);

// The protected form of a typed password; the empty text stays empty and a
// value already protected is given back unchanged.
QString Protege(const QString& senha);

// Whether a typed password opens a plan whose stored value is `armazenada`:
// protected values are checked against the hash; a value stored as typed
// (older plan files) is compared without regard to letter case. An empty
// stored value means the plan has no password.
bool Confere(const QString& digitada, const QString& armazenada);

} // namespace SenhaPlano
