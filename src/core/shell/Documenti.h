#pragma once
// Opening documents, addresses and programs on behalf of any window, with
// the failure explained to the user.
#include <QString>

class QWidget;

namespace vestra {

// Window show modes as callers pass them (only "normal" matters here).
enum ModoFinestra : int { vbHide = 0, vbNormalFocus = 1, vbMinimizedFocus = 2, vbMaximizedFocus = 3 };

// Opens file (a document, a program or a web/mail address) with what the
// system associates with it. parametri reaches a program as one argument.
// Returns the shell result code (above 32 = done; see platform/shell) and,
// for codes 0, 2, 3, 11 and 31, shows the explanation with the path,
// folder and parameters, titled "RunFile: Errore di esecuzione".
int ApriDocumento(QWidget* owner, const QString& file, const QString& parametri,
                  const QString& cartella, int modo = vbNormalFocus);

// Opens file with the verb ("Open"); parametri is a command-line text whose
// words (double quotes group) reach a program as separate arguments.
// Failures show "MEMORIA DI SISTEMA INSUFFICIENTE" or
// "ERRORE DI ESECUZIONE DEL PROGRAMMA  '<file>' ".
void EseguiProgramma(const QString& file, const QString& parametri, const QString& cartella = QString(),
                     const QString& verbo = QStringLiteral("Open"), const QString& altro = QString(),
                     int modo = vbNormalFocus);

} // namespace vestra
