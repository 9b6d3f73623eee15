/*
 * Tells whether a code of a code table is named elsewhere in the book, and by what. UsoCodice
 * walks the rows of kUsi that belong to the table asked, and returns the name of the first use
 * found; an empty string means that no listed use names the code.
 */
#include "services/CodiciUsati.h"

#include "core/CodiciTabelle.h"
#include "platform/db/Database.h"

namespace vestra {

namespace {

struct Uso {
    const char* tabella;       // the code table
    const char* colonna;       // its code column
    const char* tabellaUso;    // a table naming its codes
    const char* colonnaUso;
    const char* dove;          // the name of that use
    bool puoMancare;           // a book may lack the using table
};

// The order decides the answer: a TabNazioni code named by both TabProdotti and TabCambi is
// reported as "prodotti".
const Uso kUsi[] = {
    {"TabNazioni", "Codice", "TabProdotti", "Moneta", "prodotti", false},
    {"TabNazioni", "Codice", "TabCambi", "CmbMoneta", "cambi", false},
    {"TabNazioni", "Codice", "Indici", "IndMoneta", "indici", false},
    {"TabNazioni", "Codice", "Clienti", "CliNazione", "clienti", false},
    {"TabCausali", "Codice", "Movimenti", "MovCausale", "movimenti", true},
    {"TabCausali", "Codice", "Movimenti_CV", "MovCausale", "movimenti", true},
};

} // namespace

QString UsoCodice(const QString& tabella, const QString& chiave)
{
    for (const Uso& u : kUsi) {
        if (tabella.compare(QLatin1String(u.tabella), Qt::CaseInsensitive) != 0)
            continue;
        const QString tabellaUso = QString::fromLatin1(u.tabellaUso);
        // An optional table is looked for before its rows are asked about; one the book lacks
        // counts as no use.
        if (u.puoMancare && !db().hasTable(tabellaUso))
            continue;
        if (CodiceNominato(tabellaUso, QString::fromLatin1(u.colonnaUso), QString::fromLatin1(u.tabella),
                           QString::fromLatin1(u.colonna), chiave))
            return QString::fromLatin1(u.dove);
    }
    return QString();
}

} // namespace vestra
