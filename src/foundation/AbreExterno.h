#pragma once
// Opening a document or a web page with the program the system has for it
// (a PDF reader, a browser). When the system has none, the user is told so,
// with where the file is, instead of nothing happening on the screen.
#include <QString>
#include <QUrl>

// Hands the address to the system's opener (xdg-open where there is one,
// else the desktop services). A failure is known at once when there is no
// opener at all, or when the opener ends with an error; either way the
// message says what was not found and where the file is.
void AbreComOSistema(const QUrl& url);

// The message of a failed opening.
QString MensagemSemProgramaPara(const QUrl& url);
