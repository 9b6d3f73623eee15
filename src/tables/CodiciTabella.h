#pragma once
// The code tables of the main file (payment modalities, provinces, nations,
// client classifications): any table whose first column is a code and whose
// second is its description. The picker and editor of these tables
// (tables/ui/GesTabel) lists, finds, writes and deletes through here.
//
// The table name comes from the caller and becomes part of the SQL text, so
// it is accepted only when it is a plain name of a table of the main file;
// every typed text is a bound value.
#include <QString>
#include <QVector>
#include <optional>

#include "core/CodiciTabelle.h"
#include "core/lookups/ErroreDati.h"

namespace vestra {

struct TabellaCodici {
    QString nome;                   // the table, as checked
    QString campoCodice;            // its first column
    QString campoDescrizione;       // its second column
    int lungCodice = 0;             // declared size, at most 10 (10 when none)
    int lungDescrizione = 0;        // declared size, at most 40 (40 when none)
    int lungDescrizioneDichiarata = 0;   // the declared size before the cap
};

inline constexpr int kMassimoCodice = 10;
inline constexpr int kMassimaDescrizione = 40;

// Checks the name and reads the table's columns and widths. Fails with
// "ERRORE IN APERTURA TABELLA " + name and the reason when the name names
// no table of the main file or the table has fewer than two columns; a name
// that is not a plain identifier fails with no message at all.
Esito ApriTabellaCodici(const QString& nome, TabellaCodici& t);

struct RigaCodice {
    QString codice;
    QString descrizione;   // a null description reads as ""
};

// Search orders of the list: by code or by description.
enum class OrdineCodici { Codice, Descrizione };

struct ElencoCodici {
    bool ok = true;
    QString errore;
    QVector<RigaCodice> righe;   // in the order searched, then by code
    bool altre = false;          // rows beyond the limit were left out
};

// The rows whose code (or description) lies between the text and the text
// followed by "zzz", both included, without regard to case, and by code the
// stored rows the text names (core/CodiciTabelle); a blank text lists every
// row. limite > 0 reads at most that many rows.
ElencoCodici ElencoTabellaCodici(const TabellaCodici& t, const QString& testo, OrdineCodici ordine, int limite);

// The list line of a row: the code padded or cut to its width, " - ", the
// description padded or cut to its width; by description the other way
// round.
QString RigaElencoCodici(const TabellaCodici& t, const RigaCodice& r, OrdineCodici ordine);

// The row the code names (RigaIndicata: a row handed while it is stored,
// else the row a text names); none when absent. A failed read raises
// ErroreDati.
std::optional<RigaCodice> LeggiCodiceTabella(const TabellaCodici& t, const CodiceIndicato& codice);

// Writes the row the code names (the row a window shows, else the code
// typed): changes it when there is one, adds the code as the rule reads it
// otherwise; the description is cut to its width. A blank code is refused
// with "INDICARE UN CODICE".
Esito SalvaCodiceTabella(const TabellaCodici& t, const CodiceIndicato& codice, const QString& descrizione);
// Deletes the row the code names (nothing when absent), unless the row is
// in use (services/CodiciUsati): "NON CANCELLO " + code.
Esito EliminaCodiceTabella(const TabellaCodici& t, const CodiceIndicato& codice);

// Row count, and the first code at or after the text, the next code after
// it and the previous one before it, in the table's own order. A failed
// read raises ErroreDati.
int ContaCodiciTabella(const TabellaCodici& t);
std::optional<RigaCodice> CodiceTabellaDa(const TabellaCodici& t, const QString& testo);
std::optional<RigaCodice> CodiceTabellaSuccessivo(const TabellaCodici& t, const QString& testo);
std::optional<RigaCodice> CodiceTabellaPrecedente(const TabellaCodici& t, const QString& testo);

} // namespace vestra
