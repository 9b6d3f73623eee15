#pragma once
// Who else holds a VAT number or tax code: the clients (or the linked
// persons) whose CliPartitaIva or CliCodiceFiscale equals, or begins with,
// the code typed in an editor, so that the editor can warn before a code is
// given twice.
//
// The code is the text before its first blank, trimmed. A numeric code is a
// VAT number: 11 characters search for equality, fewer for every VAT number
// beginning with it. Any other code is a tax code: 16 characters or more
// search for equality, fewer for every tax code beginning with it. The code
// always travels as a bound value, and a prefix matches literally ("%" and
// "_" included).
#include <QString>
#include <QVariantList>
#include <QVector>

namespace vestra {

enum class ArchivioCodici { Clienti, Collegati };

struct SqlRicercaCodice {
    QString sql;           // empty when there is nothing to search
    QVariantList binds;
    bool partitaIva = false;   // searched on CliPartitaIva (else CliCodiceFiscale)
};
QString ChiaveRicercaCodice(const QString& testo);
SqlRicercaCodice sqlRicercaCodice(ArchivioCodici archivio, const QString& testo);

struct RigaRicercaCodice {
    int codice = 0;
    QString riga;          // the list line (see RigaElencoCodice)
};

struct EsitoRicercaCodice {
    bool ok = true;            // false: the statement failed (errore)
    QString errore;
    QVector<RigaRicercaCodice> righe;   // in the order of the code searched
};

// Reads every matching row of the archive.
EsitoRicercaCodice CercaPerCodice(ArchivioCodici archivio, const QString& testo);

// One list line: the code right-aligned in 6, "-", the code that matched
// (" " when missing), "-", the name to 30, " ", the address to 20, " ", the
// town to 30, " ", the province to 2 (texts blank-padded or cut).
QString RigaElencoCodice(int codice, const QString& codiceTrovato, const QString& ragsoc, const QString& indirizzo,
                         const QString& localita, const QString& provincia);

// The long-list limit of the question "OLTRE 200 CLIENTI: ESTRAGGO TUTTO?".
inline constexpr int kLimiteElencoCodici = 200;

} // namespace vestra
