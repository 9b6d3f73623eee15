#pragma once
// The diary's table Appuntamenti as every writer uses it: appointments with
// date and time, memos of the placeholder client 999999999, and periodic-visit
// templates (a client, the first day of a month in 1900, an intervention code;
// ApAnno the two-digit year of the last appointment generated from it).
// Rows are never removed by a user's deletion: ApDelete "S" hides them.
#include <QString>
#include <QStringList>
#include <optional>

#include "core/lookups/ErroreDati.h"

namespace vestra {

inline constexpr int kClienteMemo = 999999999;

// The agenda's working buffer (the current appointment).
struct RecAppuntamento {
    int ApCliente = 0;        // 0: the buffer is empty
    double ApData = 0;        // day number with the time as fraction
    QString ApNote;
    int ApAnno = 0;
    QString ApAzione;         // trimmed, "" when none
    // The intervention as stored, blanks included (a read row's; a code
    // stored with blanks names its own catalogue row beside its twins).
    QString chiaveAzione;
    QString ApStato;          // one character
    QString ApCausa;
    int Colore = 0;
    double ApAllarm = 0;      // reminder lead time, minutes
    QString ApDocumento;
    int ApDurata = 0;         // ApDurata + 1 half-hour slots

    bool vuoto() const { return ApCliente == 0 && ApNote.isEmpty(); }
};

// The month names, upper case: entry m - 1 is month m ("GENNAIO" ...).
const QStringList& gasMesi();

// The day number of a month's templates: 01/<mese>/1900 (month 9 -> 245).
double GiornoModello(int mese);
// True for a template's date (any day of 1900).
bool DataModello(double apData);
// The year mark written into a template and its appointments: the last two
// digits of the date's year.
int MarcaAnno(double apData);

// Two stored dates are the same appointment time when they differ by less
// than this (rows written by other programs carry rounding noise).
inline constexpr double kTolleranzaData = 1e-6;

// Checks that the table can be used: the failure carries
// "ERRORE IN APERTURA TABELLA 'APPUNTAMENTI'" and the engine's reason.
Esito ApriAppuntamenti();

// The stored row of a key (a blank code finds the row stored with " "), live
// or deleted, or nothing. ErroreDati on a database failure.
std::optional<RecAppuntamento> LeggiAppuntamento(int cliente, double data, const QString& azione);

// Writes the buffer back: edits the row of its key or adds one; ApDelete
// becomes "N". A buffer of client 0, or dated on a template day, is not
// written (a failed Esito with no message). On success *ricalcola, when
// given, becomes 1 so that the opener re-reads.
Esito RipristinaAppuntamento(const RecAppuntamento& a, int* ricalcola = nullptr);

} // namespace vestra
