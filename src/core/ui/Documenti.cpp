/*
 * Starts documents and programs through the shell routines and shows a critical message when the
 * result carries one; an empty message means there is nothing to tell.
 */
#include "core/ui/Documenti.h"

#include "platform/ui/MsgBox.h"

namespace vestra {

namespace {
void mostra(const EsitoShell& esito)
{
    if (!esito.messaggio.isEmpty())
        MsgBox(esito.messaggio, vbCritical, esito.titolo);
}
} // namespace

// The owner and window mode are accepted but have no effect here.
int ApriDocumento(QWidget* /*owner*/, const QString& file, const QString& parametri, const QString& cartella,
                  int /*modo*/)
{
    const EsitoShell esito = AvviaDocumento(file, parametri, cartella);
    mostra(esito);
    return esito.codice;
}

void EseguiProgramma(const QString& file, const QString& parametri, const QString& /*cartella*/,
                     const QString& /*verbo*/, const QString& /*altro*/, int /*modo*/)
{
    // Only file and parameters are used, and the result code is not returned.
    mostra(AvviaProgramma(file, parametri));
}

} // namespace vestra
