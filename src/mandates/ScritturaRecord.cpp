/*
 * Opens the row of a key for writing and shapes the texts and errors that go with it. A caller
 * runs ApriRigaPerChiave first, then sets its fields and calls update() itself.
 */
#include "mandates/ScritturaRecord.h"

#include "platform/db/Recordset.h"

namespace vestra {

QVariant testoSalvato(const QString& t)
{
    return t.isEmpty() ? QStringLiteral(" ") : t;
}

bool fallito(QString* errore, const QString& testo, const QString& motivo)
{
    if (errore)
        *errore = motivo.isEmpty() ? testo : testo + QStringLiteral(": ") + motivo;
    return false;
}

bool ApriRigaPerChiave(Recordset& rs, const QString& campoChiave, const QString& codice, const QString& testo,
                       QString* errore, bool* trovatoRiga)
{
    if (codice.isEmpty())
        return fallito(errore, testo, QStringLiteral("codice mancante"));
    if (!rs.isOpen() || !rs.setIndex(QStringLiteral("primaria")))
        return fallito(errore, testo, rs.lastError());
    const bool trovato = rs.seek(QStringLiteral("="), QVariant(codice));
    // A false seek() with an empty error text means a new key; with a text it is a failure, and
    // must not lead to addNew().
    if (!trovato && !rs.lastError().isEmpty())
        return fallito(errore, testo, rs.lastError());
    if (trovato ? !rs.edit() : !rs.addNew())
        return fallito(errore, testo, rs.lastError());
    if (!trovato)
        rs.setField(campoChiave, codice);
    if (trovatoRiga)
        *trovatoRiga = trovato;
    return true;
}

} // namespace vestra
