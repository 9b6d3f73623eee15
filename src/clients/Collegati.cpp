/*
 * Stores, copies, deletes and looks up the persons linked to a client, and keeps the contact lists
 * of both persons and clients. Texts are normalised on the way to the database, so a blank field
 * is stored as a single space. A copy from the registry takes the next code and then goes through
 * the same store routine as an edited person, inside one outer transaction. Contacts are addressed
 * by rowid, which the list reader hands out and the update and delete expect back.
 */
#include "clients/Collegati.h"

#include <QSqlQuery>
#include <cmath>

#include "core/db/Connessioni.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "platform/util/Convert.h"

namespace vestra {

namespace {

// A code table's stored key, as held: a twin stored with blanks is a row of
// its own.
QString chiave(const QString& t)
{
    // Blanks around a key are kept, unlike in oSpazio: " Y" stays " Y", while an empty or
    // all-blank text becomes " ".
    return t.trimmed().isEmpty() ? QStringLiteral(" ") : t;
}

const QString kErroreScrittura = QStringLiteral("Errore in scrittura: operazione impossibile");

QString oSpazio(const QString& t, int larghezza = -1)
{
    // The cut comes before the trim, so leading blanks count towards the width: "  ROMA" with
    // width 5 becomes "ROM". Without a width nothing is cut.
    const QString v = (larghezza > 0 ? t.left(larghezza) : t).trimmed();
    return v.isEmpty() ? QStringLiteral(" ") : v;
}

QString nomeTabella(TabellaContatti t)
{
    // The result is joined into SQL text, where a table name cannot be bound, so it comes from
    // these two literals and not from input.
    return t == TabellaContatti::Collegati ? QStringLiteral("TabTelColl") : QStringLiteral("TabTelefoni");
}

// The order is a contract: ConfermaCollegato lists its values in the same sequence and pairs them
// by position. A column added here also needs a value there and one more mark in the INSERT, which
// now has 15: the code and these 14.
const QString kColonne = QStringLiteral(
    "CliBase, CliRagsoc, CliIndirizzo, CliLocalita, CliCap, CliProvincia, CliPartitaIva, CliCodiceFiscale,"
    " CliSesso, CliNatoA, CliNatoProv, CliNatoIl, CliNote, CliTipoCollegamento");

} // namespace

int ProssimoCodiceCollegato(bool& ok)
{
    // Contacts left by a person of older files count too: a new person
    // never inherits them.
    const QVariant v = gdbDati().scalar(
        QStringLiteral("SELECT MAX(c) FROM (SELECT MAX(CliCodice) AS c FROM CliCollegati WHERE CliCodice < ?"
                       " UNION ALL SELECT MAX(TelCliente) FROM TabTelColl WHERE TelCliente < ?)"),
        {kCodiceLimiteCollegati, kCodiceLimiteCollegati}, &ok);
    // A failed read gives 0 and not 1, which would pass for the first code of an empty table. With
    // persons up to 20 and leftover contacts of person 23, the result is 24.
    return ok ? int(ValoreNumerico(v)) + 1 : 0;
}

bool CollegatoMemorizzato(int codice)
{
    return gdbDati().scalar(QStringLiteral("SELECT COUNT(*) FROM CliCollegati WHERE CliCodice = ?"), {codice}).toInt() > 0;
}

Esito ConfermaCollegato(const RecClienteCollegato& c, const ColonneScritte& colonne)
{
    Database& d = gdbDati();
    const QString sesso = c.CliSesso.isEmpty() ? QStringLiteral(" ") : c.CliSesso.left(1);
    // Same sequence as kColonne. The two province fields go through chiave because they are keys
    // of a code table and must match it blank for blank; the birth date is rounded to a whole day.
    const QVariantList valori{c.CliBase,
                              oSpazio(c.CliRagsoc, 35),
                              oSpazio(c.CliIndirizzo, 35),
                              oSpazio(c.CliLocalita, 35),
                              oSpazio(c.CliCap, 5),
                              chiave(c.CliProvincia),
                              oSpazio(c.CliPartitaIva, 11),
                              oSpazio(c.CliCodiceFiscale, 16),
                              sesso,
                              oSpazio(c.CliNatoA, 35),
                              chiave(c.CliNatoProv),
                              std::round(c.CliNatoIl),
                              oSpazio(c.CliNote),
                              oSpazio(c.CliTipoCollegamento)};
    Transaction t(d);
    if (!t.active())
        return Esito::fallito(kErroreScrittura, d.lastError());
    bool ok = false;
    // The flag matters: a failed count would read as 0 and send a stored person down the insert
    // path.
    const bool esiste =
        d.scalar(QStringLiteral("SELECT COUNT(*) FROM CliCollegati WHERE CliCodice = ?"), {c.CliCodice}, &ok).toInt() > 0;
    if (ok && esiste) {
        QStringList assegna;
        QVariantList v;
        const QStringList nomi = kColonne.split(QLatin1Char(','));
        for (int i = 0; i < int(nomi.size()); ++i) {
            // The split leaves the blank that follows each comma, and with it the name would not
            // match the one asked of `colonne`.
            const QString n = nomi.at(i).trimmed();
            // A column not named keeps its stored value. The insert path does not consult
            // `colonne`, since a new row needs every value.
            if (!colonne.scrive(n))
                continue;
            assegna << n + QStringLiteral(" = ?");
            v << valori.at(i);
        }
        // Bound last, for the mark in the WHERE clause after the assignments.
        v << c.CliCodice;
        // With no column to write, the UPDATE would have an empty SET list and fail as SQL. It is
        // skipped, ok stays true and the call succeeds without a change.
        if (!assegna.isEmpty())
            ok = d.exec(QStringLiteral("UPDATE CliCollegati SET ") + assegna.join(QStringLiteral(", "))
                            + QStringLiteral(" WHERE CliCodice = ?"),
                        v);
    } else if (ok) {
        QVariantList v{c.CliCodice};
        v += valori;
        ok = d.exec(QStringLiteral("INSERT INTO CliCollegati (CliCodice, ") + kColonne
                        + QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    v);
    }
    if (!ok || !t.commit())
        return Esito::fallito(kErroreScrittura, d.lastError());
    return Esito::riuscito();
}

Esito EliminaCollegato(int codice, int* rimossi)
{
    Database& d = gdbDati();
    Transaction t(d);
    int righe = 0;
    // Each step runs only if the one before it succeeded, with the commit last. righe is taken
    // from the first DELETE, so contacts are not counted.
    const bool ok = t.active()
                    && d.exec(QStringLiteral("DELETE FROM CliCollegati WHERE CliCodice = ?"), {codice}, &righe)
                    && d.exec(QStringLiteral("DELETE FROM TabTelColl WHERE TelCliente = ?"), {codice}) && t.commit();
    if (!ok)
        return Esito::fallito(QStringLiteral("Errore in cancellazione: operazione impossibile"), d.lastError());
    if (rimossi)
        *rimossi = righe;
    return Esito::riuscito();
}

CollegatoCopiato CopiaClienteInCollegato(const RecCliente& cliente, int base)
{
    CollegatoCopiato r;
    Database& d = gdbDati();
    Transaction t(d);
    if (!t.active()) {
        r.esito = Esito::fallito(kErroreScrittura, d.lastError());
        return r;
    }
    bool ok = false;
    // Computed inside the transaction that also stores the row, so code and row stand or fall
    // together.
    const int codice = ProssimoCodiceCollegato(ok);
    if (ok) {
        RecClienteCollegato c;
        c.CliCodice = codice;
        c.CliBase = base;
        c.CliRagsoc = cliente.CliRagsoc;
        c.CliIndirizzo = cliente.CliIndirizzo;
        c.CliLocalita = cliente.CliLocalita;
        c.CliCap = cliente.CliCap;
        c.CliProvincia = cliente.CliProvincia;
        c.CliPartitaIva = cliente.CliPartitaIva;
        c.CliCodiceFiscale = cliente.CliCodiceFiscale;
        c.CliSesso = cliente.CliSesso;
        c.CliNatoA = cliente.CliNatoA;
        c.CliNatoProv = cliente.CliNatoProv;
        c.CliNatoIl = cliente.CliNatoIl;
        c.CliNote = cliente.CliNote;
        c.CliTipoCollegamento = QStringLiteral(" ");
        // Nested in this transaction: one commit for the code and the row.
        const Esito e = ConfermaCollegato(c);
        ok = e.ok && t.commit();
        // The inner failure already carries its message and is passed on as it is. A failed code
        // lookup or outer commit falls through to the block below. On each failure path r.codice
        // stays 0.
        if (!e.ok) {
            r.esito = e;
            return r;
        }
    }
    if (!ok) {
        r.esito = Esito::fallito(kErroreScrittura, d.lastError());
        return r;
    }
    r.codice = codice;
    return r;
}

Omonimi CercaOmonimi(const QString& nome, int escluso)
{
    Omonimi o;
    o.messaggio = QStringLiteral("CLIENTE COLLEGATO GIA' ESISTENTE!");
    // A blank name is not searched: ok keeps its default of true and codice stays 0. The message
    // has its heading even when nobody matches, so codice is what tells whether a namesake exists.
    if (nome.trimmed().isEmpty())
        return o;
    QSqlQuery q = gdbDati().query(QStringLiteral("SELECT CliCodice FROM CliCollegati WHERE CliRagsoc = ? AND CliCodice <> ?"),
                                  {nome.trimmed(), escluso});
    o.ok = q.isActive();
    while (q.isActive() && q.next()) {
        // Each match overwrites the code while the message grows: matches 5 and 9 give two lines
        // and codice 9.
        o.codice = q.value(0).toInt();
        o.messaggio += QStringLiteral("\ncodice = ") + QString::number(o.codice);
    }
    return o;
}

QStringList TipiCollegamento()
{
    QStringList l;
    QSqlQuery q = gdbDati().query(QStringLiteral("SELECT Codice FROM TipiCollegati"));
    while (q.isActive() && q.next())
        l << q.value(0).toString();
    return l;
}

QString NomeClienteBase(int codice)
{
    return gdbDati().scalar(QStringLiteral("SELECT CliRagsoc FROM Clienti WHERE CliCodice = ?"), {codice}).toString();
}

QVector<Contatto> LeggiContatti(TabellaContatti t, int cliente, int colonna, bool crescente, bool* ok)
{
    QVector<Contatto> l;
    const QString d = crescente ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
    // Any colonna other than 1 orders by type. The rowid added to the ORDER BY is ascending in
    // both directions, so contacts with equal values keep a fixed order.
    const QString ordine = colonna == 1 ? QStringLiteral("TelNumero") + d : QStringLiteral("TelTipo") + d;
    QSqlQuery q = gdbDati().query(QStringLiteral("SELECT rowid, TelCliente, TelTipo, TelNumero FROM ") + nomeTabella(t)
                                      + QStringLiteral(" WHERE TelCliente = ? ORDER BY ") + ordine + QStringLiteral(", rowid"),
                                  {cliente});
    if (ok)
        *ok = q.isActive();
    while (q.isActive() && q.next())
        l.push_back({q.value(0).toLongLong(), q.value(1).toInt(), q.value(2).toString(), q.value(3).toString()});
    return l;
}

bool TipoTelefonoEsiste(const QString& tipo)
{
    return gdbDati().scalar(QStringLiteral("SELECT COUNT(*) FROM TipiTelefono WHERE Codice = ?"), {tipo.trimmed()}).toInt() > 0;
}

Esito ScriviContatto(TabellaContatti t, Contatto& c)
{
    Database& d = gdbDati();
    Transaction tr(d);
    bool ok = tr.active();
    if (ok && c.riga == 0) {
        ok = d.exec(QStringLiteral("INSERT INTO ") + nomeTabella(t) + QStringLiteral(" (TelCliente, TelTipo, TelNumero) VALUES (?, ?, ?)"),
                    {c.cliente, c.tipo.trimmed(), c.numero});
        // Read straight after the insert, because SQLite keeps this id per connection and another
        // insert would replace it.
        const qint64 nuova = ok ? d.scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong() : 0;
        if (ok && !tr.commit())
            return Esito::fallito(kErroreScrittura, d.lastError());
        if (ok) {
            // Set only after the commit, so a contact that could not be stored keeps riga 0 and a
            // second attempt inserts it again.
            c.riga = nuova;
            return Esito::riuscito();
        }
    } else if (ok) {
        ok = d.exec(QStringLiteral("UPDATE ") + nomeTabella(t)
                        + QStringLiteral(" SET TelCliente = ?, TelTipo = ?, TelNumero = ? WHERE rowid = ?"),
                    {c.cliente, c.tipo.trimmed(), c.numero, c.riga});
    }
    // Reached by updates and by every failed step. The commit is tried only when ok still holds,
    // so a failed insert goes straight to the error.
    if (!ok || !tr.commit()) {
        const QString errore = d.lastError();
        return Esito::fallito(kErroreScrittura, errore);
    }
    return Esito::riuscito();
}

Esito EliminaContatto(TabellaContatti t, qint64 riga)
{
    Database& d = gdbDati();
    // One statement is atomic by itself in SQLite, so no Transaction is opened. A rowid that
    // matches no row still counts as success.
    if (!d.exec(QStringLiteral("DELETE FROM ") + nomeTabella(t) + QStringLiteral(" WHERE rowid = ?"), {riga}))
        return Esito::fallito(QStringLiteral("Errore in cancellazione: operazione impossibile"), d.lastError());
    return Esito::riuscito();
}

} // namespace vestra
