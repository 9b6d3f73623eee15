/*
 * Looks up the report file for a key in Moduli and creates TabProdExpo with its index if they do
 * not exist.
 */
#include "core/ModuliStampa.h"

#include "platform/db/Database.h"

namespace vestra {

ModuloStampa CercaModuloStampa(const QString& chiave)
{
    ModuloStampa risultato;
    // Set first, so each failure below still leaves a file name: key "ABC" gives "ABC.rpt".
    risultato.file = chiave + QStringLiteral(".rpt");
    QSqlQuery q = db().query(QStringLiteral("SELECT MdFile FROM Moduli WHERE MdKey = ?"), {chiave});
    // A key without a row is no error; only a failed query or a null file name sets the message.
    bool errore = !q.isActive();
    if (!errore && q.next()) {
        const QVariant file = q.value(0);
        if (file.isNull())
            errore = true;
        else
            risultato.file = file.toString();
    }
    q.finish();
    if (errore)
        risultato.errore = QStringLiteral("Tabella dei moduli non aggiornata!");
    return risultato;
}

void CreaTabProdExpo()
{
    // Same definition as the schema gives a new main file; an existing
    // table of that name is kept untouched.
    db().exec(QStringLiteral("CREATE TABLE IF NOT EXISTS main.TabProdExpo ("
                             "Codice TEXT COLLATE NOCASE CHECK (length(Codice) <= 4), "
                             "Riga INTEGER NOT NULL DEFAULT 0, Colonna INTEGER)"));
    // Riga must be unique, so a second row left at the default 0 is refused.
    db().exec(QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS main.TabProdExpo_primaria ON TabProdExpo (Riga)"));
}

} // namespace vestra
