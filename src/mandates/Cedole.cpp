/*
 * Works out a mandate's coupon dates and amounts, stores them in Cedole and copies them to WCedole
 * for display. GeneraCedole takes its rows from CalcolaCedole, which steps through the dates with
 * AvanzaPeriodo, and both first apply the test in DatiCedoleCompleti. CaricaCedoleVideo has to run
 * before LeggiCedoleVideo, which reads whatever WCedole holds and takes no mandate. The writers
 * report failure through Esito, while ContaCedole and LeggiCedoleVideo throw ErroreDati.
 */
#include "mandates/Cedole.h"

#include <QSqlError>
#include <QSqlQuery>

#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Format.h"

namespace vestra {

namespace {

int giorno(const QDate& d)
{
    return static_cast<int>(dayNumber(d));
}

} // namespace

// A unit outside 1 to 3 gives the date back unchanged, so a loop built on this must check the unit
// first, as DatiCedoleCompleti does.
QDate AvanzaPeriodo(const QDate& d, int n, int unita)
{
    switch (unita) {
    case 1:
        return d.addDays(n);
    case 2:
        return d.addMonths(n);
    case 3:
        return d.addYears(n);
    default:
        return d;
    }
}

// Looser than DatiCedoleCompleti: a period of -1 or a unit of 4 passes here but gives no rows in
// CalcolaCedole.
bool CedoleGenerabili(int periodo, int unita, double importo, const QDate& acquisto, const QDate& scadenza)
{
    return periodo != 0 && unita > 0 && importo != 0 && acquisto.isValid() && scadenza.isValid();
}

// With period 6, unit 2 and a purchase on 15/01/2025 the result is 15/07/2025.
std::optional<QDate> PrimaCedolaDaAcquisto(int periodo, int unita, const QDate& acquisto)
{
    if (periodo == 0 || unita <= 0 || !acquisto.isValid())
        return std::nullopt;
    return AvanzaPeriodo(acquisto, periodo, unita);
}

bool DatiCedoleCompleti(const DatiCedole& d)
{
    // A period that goes backwards (or nowhere) would never reach the
    // maturity: only positive periods make a schedule.
    return d.periodo > 0 && d.unita >= 1 && d.unita <= 3 && d.prima.isValid() && d.scadenza.isValid()
        && d.importo != 0;
}

QVector<RigaCedola> CalcolaCedole(const DatiCedole& d, int da)
{
    QVector<RigaCedola> righe;
    if (!DatiCedoleCompleti(d))
        return righe;
    const double importo = roundByFormat(d.importo, 2);
    // The tax is taken from the unrounded amount and then rounded on its own: 250 at 26 percent
    // gives 65.00.
    const double spese = d.aliquota > 0 ? roundByFormat(d.importo / 100 * d.aliquota, 2) : 0;
    const double commissioni = roundByFormat(d.commissioni, 2);
    // Each date comes from the previous one, not from the first, so a shortened day stays
    // shortened: monthly from 31/01/2025 gives 28/02/2025, then 28/03/2025. A coupon falling on
    // the maturity itself is included.
    for (QDate data = d.prima; data.isValid() && data <= d.scadenza; data = AvanzaPeriodo(data, d.periodo, d.unita)) {
        const int g = giorno(data);
        // Dates before da are stepped through but not stored, so da cuts the schedule without
        // shifting its dates.
        if (g >= da)
            righe.append({g, importo, spese, commissioni});
    }
    return righe;
}

Esito GeneraCedole(const QString& mandato, int da, const DatiCedole& d)
{
    const QString codice = mandato.trimmed();
    const QString testo = QStringLiteral("ERRORE IN GENERAZIONE CEDOLE DEL MANDATO %1").arg(codice);
    // Incomplete data count as success and return before the delete, so existing coupons stay.
    if (!DatiCedoleCompleti(d))
        return Esito::riuscito();
    const QVector<RigaCedola> righe = CalcolaCedole(d, da);
    Database& db = Database::current();
    Transaction t(db);
    if (!t.active())
        return Esito::fallito(testo, db.lastError());
    // Deleting first keeps a repeated run from doubling the rows. It also runs when the schedule
    // has no date from da on, and then only the coupons before da remain.
    if (!db.exec(QStringLiteral("DELETE FROM Cedole WHERE CeMandato = ? AND CeData >= ?"), {codice, da}))
        return Esito::fallito(testo, db.lastError());
    QSqlQuery& ins = db.cached(QStringLiteral(
        "INSERT INTO Cedole (CeMandato, CeData, CeImporto, CeSpese, CeCommissioni, CeStato, CeMovPlus, CeMovPrel)"
        " VALUES (?, ?, ?, ?, ?, 1, 0, 0)"));
    for (const RigaCedola& r : righe) {
        ins.bindValue(0, codice);
        ins.bindValue(1, r.data);
        ins.bindValue(2, r.importo);
        ins.bindValue(3, r.spese);
        ins.bindValue(4, r.commissioni);
        if (!ins.exec()) {
            // The reason is read before finish(), which can reset the query's last error.
            const QString motivo = testoErrore(ins.lastError());
            ins.finish();
            return Esito::fallito(testo, motivo);
        }
    }
    // Ends the cached statement before the commit, so it is not left active for its next user.
    ins.finish();
    if (!t.commit())
        return Esito::fallito(testo, db.lastError());
    return Esito::riuscito();
}

int ContaCedole(const QString& mandato)
{
    // A failed count must not look like 0, because ConfermaMandato generates a schedule when it
    // gets 0.
    bool ok = false;
    const QVariant n = Database::current().scalar(QStringLiteral("SELECT COUNT(*) FROM Cedole WHERE CeMandato = ?"),
                                                  {mandato.trimmed()}, &ok);
    if (!ok)
        throw ErroreDati(QStringLiteral("ERRORE IN LETTURA CEDOLE DEL MANDATO %1").arg(mandato.trimmed()));
    return n.toInt();
}

Esito CaricaCedoleVideo(const QString& mandato, int dataVisione)
{
    const QString testo = QStringLiteral("ERRORE IN CARICAMENTO CEDOLE DEL MANDATO %1").arg(mandato.trimmed());
    Database& db = Database::current();
    Transaction t(db);
    if (!t.active())
        return Esito::fallito(testo, db.lastError());
    // WCedole is emptied completely, not just for this mandate, which is why the final UPDATE
    // needs no mandate filter. A coupon in state 1 dated after dataVisione becomes 6; one dated on
    // that day stays 1.
    if (!db.exec(QStringLiteral("DELETE FROM WCedole"))
        || !db.exec(QStringLiteral("INSERT INTO WCedole (CeMandato, CeData, CeImporto, CeSpese, CeCommissioni,"
                                   " CeStato, CeMovPlus, CeMovPrel) SELECT CeMandato, CeData, CeImporto, CeSpese,"
                                   " CeCommissioni, CeStato, CeMovPlus, CeMovPrel FROM Cedole WHERE CeMandato = ?"),
                    {mandato.trimmed()})
        || !db.exec(QStringLiteral("UPDATE WCedole SET CeStato = CeStato + 5 WHERE CeData > ?"), {dataVisione}))
        return Esito::fallito(testo, db.lastError());
    if (!t.commit())
        return Esito::fallito(testo, db.lastError());
    return Esito::riuscito();
}

QVector<RigaCedolaVideo> LeggiCedoleVideo()
{
    QVector<RigaCedolaVideo> righe;
    QSqlQuery q = Database::current().query(QStringLiteral(
        "SELECT CeMandato, CeData, CeImporto, CeSpese, CeCommissioni, CeStato, CeMovPlus, CeMovPrel"
        " FROM WCedole ORDER BY CeData"));
    if (!q.isActive())
        throw ErroreDati(QStringLiteral("ERRORE IN LETTURA CEDOLE"));
    // Values are read by position, so the SELECT list and the field order of RigaCedolaVideo must
    // change together.
    while (q.next())
        righe.append({q.value(0).toString(), q.value(1).toInt(), q.value(2).toDouble(), q.value(3).toDouble(),
                      q.value(4).toDouble(), q.value(5).toInt(), q.value(6).toInt(), q.value(7).toInt()});
    return righe;
}

QString EtichettaStatoCedola(int stato)
{
    // Values 6 to 8 are states 1 to 3 with the 5 added by CaricaCedoleVideo; the final dot tells
    // them apart.
    switch (stato) {
    case 1: return QStringLiteral("Da staccare");
    case 2: return QStringLiteral("Incassata");
    case 3: return QStringLiteral("Reinvestita");
    case 6: return QStringLiteral("Da staccare.");
    case 7: return QStringLiteral("Incassata.");
    case 8: return QStringLiteral("Reinvestita.");
    default: return QString();
    }
}

} // namespace vestra
