#pragma once
// Opening documents, addresses and programs from a window, with the failure
// explained to the user.
#include "core/shell/Documenti.h"

class QWidget;

namespace vestra {

// Opens file as AvviaDocumento does and returns the shell result code; for
// codes 0, 2, 3, 11 and 31 shows the explanation with the path, folder and
// parameters, titled "RunFile: Errore di esecuzione".
int ApriDocumento(QWidget* owner, const QString& file, const QString& parametri,
                  const QString& cartella, int modo = vbNormalFocus);

// Opens file as AvviaProgramma does; failures show
// "MEMORIA DI SISTEMA INSUFFICIENTE" or
// "ERRORE DI ESECUZIONE DEL PROGRAMMA  '<file>' ".
void EseguiProgramma(const QString& file, const QString& parametri, const QString& cartella = QString(),
                     const QString& verbo = QStringLiteral("Open"), const QString& altro = QString(),
                     int modo = vbNormalFocus);

} // namespace vestra
