#pragma once
// Code look-ups in the code tables (any table of the main database with a
// text key Codice, a text Descrizione, an index "primaria" on Codice and an
// index "secondaria" on Descrizione). The results are returned; the code a
// picker window chose travels in gsCodiceScelto / gsDescrizioneScelta (the
// product pickers are in core/ui/RicercaProdotti.h).
#include <QString>
#include <optional>

namespace vestra {

// A row found in a code table.
struct CodiceTrovato {
    QString codice;
    QString descrizione;   // a null description reads as one blank
};

// Looks the text up in the table named by gsNomeTabella: mode 1 by code
// (the row the code rule names: core/CodiciTabelle TrovaCodice), mode 2 by description (equal on the first 17 characters, case
// counting). The table stays open in grsTabella on the row found; a failed
// look-up leaves gyTabellaAperta at 9 so that the next one reopens it. Any
// other mode only opens the table. Nothing is found when the table does not
// open (gyTabellaAperta 0; the window may open it first with Retry/Cancel).
std::optional<CodiceTrovato> CercaCodiceTabella(const QString& testo, int modo);

// The code in gsCodiceScelto checked against the table named by
// gsNomeTabella: mancante when it is not there (or blank, when vuotoMancante
// is not 0); otherwise the description found (empty for a blank code).
// Closes the code table.
struct DescrizioneCodice {
    bool mancante = false;
    QString descrizione;
};
DescrizioneCodice CaricaDescrizioneCodice(int vuotoMancante);

// Number of coupon rows of a mandate (callers test it for 0).
int ContaCedoleMandato(const QString& mandato);

} // namespace vestra
