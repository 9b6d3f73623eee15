#pragma once
// The prints of the visits: a client's visits with their stored figures or
// relative to the previous visit, and the last-visits list. Each empties
// the print work tables (PrtTesta, PrtCorpo) and fills them in one
// transaction: a failure leaves both empty and names the step
// ("ERRORE 1: PULIZIA TEMPORANEI DI STAMPA", 2, 3).
#include <QString>
#include <QVector>

#include "core/lookups/ErroreDati.h"
#include "visits/UltimeVisite.h"
#include "visits/VisiteCliente.h"

namespace vestra {

inline const QString kModuloVisite = QStringLiteral("Visite");
inline const QString kModuloUltVisit = QStringLiteral("UltVisit");
inline const QString kModuloUltVisiN = QStringLiteral("UltVisiN");

// The client's heading of the visits prints.
struct TestataVisite {
    int cliente = 0;
    QString nome, indirizzo, cap, localita, provincia, telefono;
    // The titles of section BUONCATT: TITUMON_1 + " " + TITUMON_2 and
    // TITOLO1 + " " + TITOLO2.
    QString titoloMonetario, titoloScadenza;
};

// UMMonetario and UMTotAScad of the client's latest TotaliVari row on or
// before the day (0 and 0 when none). ErroreDati on a failed read.
QPair<double, double> TotaliVariCliente(int cliente, int data);

// The stored visits of the client, newest first; the newest balance takes
// the client's two totals at `data` (glDataA).
Esito StampaVisiteAssolute(const TestataVisite& t, int data);
// The relative rows as the screen shows them (columns 0-7 of its grid).
Esito StampaVisiteRelative(const TestataVisite& t, const QVector<QStringList>& righe);
// The "R" variant of the visits report file: ".RPT" (any case) at the end
// becomes "R.rpt", otherwise "R.rpt" is appended.
QString ModuloVisiteRelative(const QString& file);

struct TestataUltimeVisite {
    int dataDa = 0, dataA = 0;
    bool nonVisitati = false;
    bool saldoAttuale = false;
};
// The last-visits list in the order shown; the figures come from the rows
// (UltVisite), never from the cells' text.
Esito StampaUltimeVisite(const TestataUltimeVisite& t, const QVector<RigaUltVisite>& righe);

} // namespace vestra
