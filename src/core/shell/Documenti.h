#pragma once
// Opening documents, addresses and programs on behalf of any window. These
// routines say what went wrong; the window-side routines that show it are
// ApriDocumento and EseguiProgramma (core/ui/Documenti.h).
#include <QString>

namespace vestra {

// Window show modes as callers pass them (only "normal" matters here).
enum ModoFinestra : int { vbHide = 0, vbNormalFocus = 1, vbMinimizedFocus = 2, vbMaximizedFocus = 3 };

// The shell result code (above 32 = done; see platform/shell) and, when the
// user is to be told about a failure, the text and title of the message
// (both empty otherwise).
struct EsitoShell {
    int codice = 0;
    QString messaggio;
    QString titolo;
};

// Opens file (a document, a program or a web/mail address) with what the
// system associates with it. parametri reaches a program as one argument.
// Codes 0, 2, 3, 11 and 31 come with the explanation, the path, folder and
// parameters, titled "RunFile: Errore di esecuzione".
EsitoShell AvviaDocumento(const QString& file, const QString& parametri, const QString& cartella);

// Opens file with the verb ("Open"); parametri is a command-line text whose
// words (double quotes group) reach a program as separate arguments.
// Failures come with "MEMORIA DI SISTEMA INSUFFICIENTE" or
// "ERRORE DI ESECUZIONE DEL PROGRAMMA  '<file>' ".
EsitoShell AvviaProgramma(const QString& file, const QString& parametri);

} // namespace vestra
