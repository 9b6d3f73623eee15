/*
 * Reads and writes single rows of Appuntamenti, found by client, time and code, and holds the date
 * rules that set a periodic-visit template (a day of 1900) apart from a real appointment. The read
 * and the write-back share one key condition, one set of bound values and one sort order, so both
 * settle on the same row for the same key. The read raises ErroreDati when the database fails,
 * while the write-back and the table check report through an Esito.
 */
#include "agenda/Appuntamenti.h"

#include <QDate>
#include <QSqlQuery>

#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "platform/util/Convert.h"
#include "platform/util/DayNumber.h"

namespace vestra {

namespace {

// 01/01/1901: every template lies before it.
const double kPrimoGiorno1901 = 367;

// LeggiAppuntamento reads these columns by position, 0 to 9, so a column added or moved here must
// be moved there too.
const QString kColonne = QStringLiteral(
    "ApCliente, ApData, ApNote, ApAnno, ApAzione, ApStato, ApCausa, ApAllarm, ApDocumento, ApDurata");

// The key look-up: the code compared without its blanks (a code stored
// with a blank before it is the same appointment), the time
// within the tolerance.
const QString kChiave = QStringLiteral(
    " WHERE ApCliente = ? AND ApData BETWEEN ? AND ? AND TRIM(ApAzione) = ?");

// The values follow the order of the placeholders in kChiave: client, lower bound, upper bound,
// code. The tolerance of 1e-6 of a day is under a tenth of a second, so it absorbs rounding noise
// without reaching the next slot.
QVariantList bindChiave(int cliente, double data, const QString& azione)
{
    // A null text would bind as NULL and match nothing.
    const QString codice = azione.trimmed();
    return {cliente, data - kTolleranzaData, data + kTolleranzaData, codice.isNull() ? QStringLiteral("") : codice};
}

// A blank code is stored as one blank, which TRIM in kChiave reduces to the empty text that
// bindChiave looks for.
QString codiceMemorizzato(const QString& azione)
{
    const QString c = azione.trimmed();
    return c.isEmpty() ? QStringLiteral(" ") : c;
}

} // namespace

const QStringList& gasMesi()
{
    static const QStringList m{QStringLiteral("GENNAIO"),  QStringLiteral("FEBBRAIO"), QStringLiteral("MARZO"),
                               QStringLiteral("APRILE"),   QStringLiteral("MAGGIO"),   QStringLiteral("GIUGNO"),
                               QStringLiteral("LUGLIO"),   QStringLiteral("AGOSTO"),   QStringLiteral("SETTEMBRE"),
                               QStringLiteral("OTTOBRE"),  QStringLiteral("NOVEMBRE"), QStringLiteral("DICEMBRE")};
    return m;
}

double GiornoModello(int mese)
{
    if (mese < 1 || mese > 12)
        return 0;
    return dayNumber(QDate(1900, mese, 1));
}

bool DataModello(double apData)
{
    // Day 0 passes this test as well, so an unset date counts as a template day.
    return apData < kPrimoGiorno1901;
}

int MarcaAnno(double apData)
{
    return dateFromDayNumber(apData).year() % 100;
}

Esito ApriAppuntamenti()
{
    Database& d = db();
    // LIMIT 0 makes the engine resolve the table and each named column without reading a row.
    QSqlQuery q = d.query(QStringLiteral("SELECT ") + kColonne + QStringLiteral(", ApDelete FROM Appuntamenti LIMIT 0"));
    if (!q.isActive())
        return Esito::fallito(QStringLiteral("ERRORE IN APERTURA TABELLA 'APPUNTAMENTI'"), d.lastError());
    return Esito::riuscito();
}

std::optional<RecAppuntamento> LeggiAppuntamento(int cliente, double data, const QString& azione)
{
    Database& d = db();
    // The live "N" sorts before the deleted "S", so a deleted row is returned only when no live
    // one has the key; rowid settles ties.
    QSqlQuery q = d.query(QStringLiteral("SELECT ") + kColonne + QStringLiteral(" FROM Appuntamenti") + kChiave
                              + QStringLiteral(" ORDER BY ApDelete, rowid LIMIT 1"),
                          bindChiave(cliente, data, azione));
    richiedi(q.isActive(), d.lastError());
    if (!q.next())
        return std::nullopt;
    RecAppuntamento r;
    r.ApCliente = q.value(0).toInt();
    r.ApData = q.value(1).toDouble();
    r.ApNote = ValoreTesto(q.value(2));
    r.ApAnno = int(ValoreNumerico(q.value(3)));
    r.chiaveAzione = ValoreTesto(q.value(4));
    r.ApAzione = r.chiaveAzione.trimmed();
    r.ApStato = ValoreTesto(q.value(5));
    r.ApCausa = ValoreTesto(q.value(6));
    r.ApAllarm = ValoreNumerico(q.value(7));
    r.ApDocumento = ValoreTesto(q.value(8));
    r.ApDurata = int(ValoreNumerico(q.value(9)));
    return r;
}

Esito RipristinaAppuntamento(const RecAppuntamento& a, int* ricalcola)
{
    // A buffer without a client holds nothing to keep; a template day would
    // overwrite a periodic-visit template with an appointment.
    if (a.ApCliente <= 0 || DataModello(a.ApData))
        return Esito::fallito(QString());
    Database& d = db();
    Transaction t(d);
    if (!t.active())
        return Esito::fallito(QStringLiteral("ERRORE IN SCRITTURA APPUNTAMENTO"), d.lastError());
    // The state is one character: "CX" is stored as "C", and a blank one becomes "A".
    QString stato = a.ApStato.left(1);
    if (stato.trimmed().isEmpty())
        stato = QStringLiteral("A");
    // Both statements below take these seven values in this same order. The UPDATE adds the rowid
    // after them, the INSERT puts the three key values before them.
    const QVariantList valori{a.ApNote, stato, a.ApCausa, a.ApAnno, a.ApAllarm, a.ApDocumento, a.ApDurata};
    const QVariant rowid = d.scalar(QStringLiteral("SELECT rowid FROM Appuntamenti") + kChiave
                                        + QStringLiteral(" ORDER BY ApDelete, rowid LIMIT 1"),
                                    bindChiave(a.ApCliente, a.ApData, a.ApAzione));
    bool ok;
    // An edited row keeps its stored ApData and ApAzione, so rounding noise or blanks in its key
    // survive the write.
    if (rowid.isValid()) {
        QVariantList b = valori;
        b << rowid;
        ok = d.exec(QStringLiteral("UPDATE Appuntamenti SET ApNote = ?, ApStato = ?, ApCausa = ?, ApDelete = 'N',"
                                   " ApAnno = ?, ApAllarm = ?, ApDocumento = ?, ApDurata = ? WHERE rowid = ?"),
                    b);
    } else {
        QVariantList b{a.ApCliente, a.ApData, codiceMemorizzato(a.ApAzione)};
        b << valori;
        ok = d.exec(QStringLiteral("INSERT INTO Appuntamenti (ApCliente, ApData, ApAzione, ApNote, ApStato, ApCausa,"
                                   " ApAnno, ApAllarm, ApDocumento, ApDurata, ApDelete)"
                                   " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'N')"),
                    b);
    }
    if (!ok || !t.commit())
        return Esito::fallito(QStringLiteral("ERRORE IN SCRITTURA APPUNTAMENTO"), d.lastError());
    if (ricalcola)
        *ricalcola = 1;
    return Esito::riuscito();
}

} // namespace vestra
