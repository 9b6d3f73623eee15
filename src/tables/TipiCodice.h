#pragma once
// The one-field code tables (phone kinds, link kinds and the like): a text
// field Codice and nothing else the editors touch. The record-form editor
// (tables/ui/AggTipi) and the list editor (tables/ui/GesTipi) read and write
// them through here.
//
// The table name comes from the caller and becomes part of the SQL text: it
// is accepted only when it names a table of the pension file (when attached)
// or of the main file; every code is a bound value.
#include <QString>
#include <QStringList>
#include <optional>

#include "core/lookups/ErroreDati.h"

namespace vestra {

struct TabellaTipi {
    QString nome;          // as the file spells it
    QString archivio;      // the attached file holding it ("previdenza" or "main")
    int lungCodice = 0;    // declared size of Codice (0 when none)
};

// Finds the table: in the pension file when that is attached and holds it,
// else in the main file. Fails with "ERRORE IN APERTURA TABELLA '" + name +
// "'" and the reason when neither holds it or it has no field Codice.
Esito ApriTabellaTipi(const QString& nome, TabellaTipi& t);
// Main file only.
Esito ApriTabellaTipiPrincipale(const QString& nome, TabellaTipi& t);

// Row count. A failed read raises ErroreDati.
int ContaTipi(const TabellaTipi& t);
// The first code at or after the text in the table's own order, the next
// code strictly after it, the previous code strictly before it; none when
// there is none. A failed read raises ErroreDati.
std::optional<QString> PrimoTipoDa(const TabellaTipi& t, const QString& testo);
std::optional<QString> TipoSuccessivo(const TabellaTipi& t, const QString& testo);
std::optional<QString> TipoPrecedente(const TabellaTipi& t, const QString& testo);
// The look-ahead of the key field: the first code at or after the trimmed
// text when it begins with it, character for character (case counts).
std::optional<QString> TipoCheIniziaCon(const TabellaTipi& t, const QString& testo);

// Adds the trimmed code when the table does not hold it; a blank code adds
// nothing. One transaction: a refusal leaves the table as it was.
Esito InserisciTipo(const TabellaTipi& t, const QString& codice);
// Deletes the code (trimmed); nothing when absent. Refused → "NON CANCELLO "
// + code.
Esito EliminaTipo(const TabellaTipi& t, const QString& codice);

// Every code, in code order. A failed read raises ErroreDati.
QStringList ElencoTipi(const TabellaTipi& t);
// Changes a code into another (trimmed, cut to lunghezza when above 0).
Esito CambiaTipo(const TabellaTipi& t, const QString& vecchio, const QString& nuovo, int lunghezza);

} // namespace vestra
