/*
 * Turns the results of three finished runs into messages and print jobs. Each function looks at
 * the failure first, shows its text and returns false before printing; otherwise it sends the
 * layouts named in the result through stampa and returns true. Nothing is computed here, and the
 * results are only read.
 */
#include "situation/ui/StampeBuoniCattivi.h"

#include <QCoreApplication>

#include "core/Sessione.h"
#include "platform/ui/MsgBox.h"
#include "services/ui/Gstampe.h"
#include "situation/BuoniCattivi.h"
#include "situation/MovimentiBC.h"
#include "situation/TotaliPiede.h"

namespace vestra {

namespace {

QString titoloErrore()
{
    return QCoreApplication::applicationName().toUpper() + QStringLiteral(" -ERRORE");
}

void stampa(const QString& modulo, QWidget* parent)
{
    // Gstampe isn't given the layout's name, so it must be in the session before the call; with
    // several reports each one overwrites the last.
    sessione().gsModuloStampa = modulo;
    Gstampe({}, parent);
}

} // namespace

bool EseguiStampaBuoniCattivi(const EsitoBuoniCattivi& r, QWidget* parent)
{
    using E = EsitoBuoniCattivi::Errore;
    switch (r.errore) {
    case E::Nessuno:
        break;
    case E::Pulizia:
    case E::Generazione:
    case E::Copia:
        MsgBox(r.esito.testo(), vbOKOnly);
        return false;
    case E::Aggiornamento:
    case E::Testata:
        MsgBox(r.esito.testo(), vbExclamation, titoloErrore());
        return false;
    }
    for (const QString& modulo : r.report)
        stampa(modulo, parent);
    // A failure on the dates alone doesn't stop the run: it is told after the reports, and the
    // result is still true.
    if (!r.esitoDate.ok)
        MsgBox(r.esitoDate.testo(), vbExclamation, titoloErrore());
    return true;
}

bool EseguiStampaMovMovBC(const EsitoMovMovBC& r, QWidget* parent)
{
    using E = EsitoMovMovBC::Errore;
    switch (r.errore) {
    case E::Nessuno:
        break;
    case E::Pulizia:
    case E::Copia:
        MsgBox(r.esito.testo(), vbOKOnly);
        return false;
    case E::Aggiornamento:
        MsgBox(r.esito.testo(), vbExclamation, titoloErrore());
        return false;
    }
    // An empty run prints nothing but counts as a success.
    if (!r.vuota && !r.report.isEmpty())
        stampa(r.report, parent);
    return true;
}

bool EseguiStampaTotaliPiede(const EsitoTotaliPiede& r, QWidget* parent)
{
    if (!r.esito.ok) {
        MsgBox(r.esito.messaggio, vbOKOnly);
        return false;
    }
    if (!r.report.isEmpty())
        stampa(r.report, parent);
    return true;
}

} // namespace vestra
