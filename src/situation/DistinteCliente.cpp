/*
 * Totals a client's remittances by keeping a lira sum and a euro sum, chosen by the date of each
 * row, and joining them at the end. The team balance repeats this for each client and rounds only
 * the grand total. A query that cannot be prepared or run is reported in the result's esito with a
 * total of 0, not thrown.
 */
#include "situation/DistinteCliente.h"

#include <QSqlError>
#include <QSqlQuery>

#include "core/Impostazioni.h"
#include "platform/db/Database.h"
#include "platform/util/Format.h"

namespace vestra {

namespace {

// First day of the euro: remittances dated before it are lira-era ones.
constexpr int kGiornoEuro = 37257;   // 01/01/2002

} // namespace

TotaleDistinte TotaleDistinteCliente(int cliente, int dataA, const OpzioniDistinte& o)
{
    TotaleDistinte r;
    QSqlQuery q(db().sql());
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral(
            "SELECT Distinte04.dstData, Distinte04.dstImporto, Distinte04.dstMoneta, DistCausali.Segno"
            " FROM Distinte04 INNER JOIN DistCausali ON Distinte04.dstCausale = DistCausali.Codice"
            " WHERE Distinte04.dstCliente = ? AND Distinte04.dstData <= ?"))) {
        r.esito = Esito::fallito(QStringLiteral("ERRORE IN LETTURA ARCHIVIO 'DISTINTE04'"), testoErrore(q.lastError()));
        return r;
    }
    q.addBindValue(cliente);
    q.addBindValue(dataA);
    if (!q.exec()) {
        r.esito = Esito::fallito(QStringLiteral("ERRORE IN LETTURA ARCHIVIO 'DISTINTE04'"), testoErrore(q.lastError()));
        return r;
    }
    double lire = 0, euro = 0;
    // A zero rate must never reach the divisions below; with one, the lira sum adds nothing to the
    // total.
    const bool lireValide = o.lireEuro != 0;
    while (q.next()) {
        QString segno = q.value(3).toString();
        if (segno.trimmed().isEmpty())
            segno = QStringLiteral("+");
        int verso = 0;
        if (segno == QLatin1String("+"))
            verso = 1;
        else if (segno == QLatin1String("-"))
            verso = -1;
        if (verso == 0)
            continue;
        double importo = q.value(1).toDouble();
        const QString moneta = q.value(2).toString();
        // The date, not the currency, picks the sum. At 1936.27, 100 EUR dated before the euro
        // joins the lira sum as 193627, while 193627 LIT dated later joins the euro sum as 100.00.
        if (q.value(0).toDouble() < kGiornoEuro) {
            if (moneta.compare(o.codEuro, Qt::CaseInsensitive) == 0)
                importo *= o.lireEuro;
            lire += verso * roundByFormat(importo, 0);
        } else {
            if (moneta.compare(o.codLire, Qt::CaseInsensitive) == 0 && lireValide)
                importo /= o.lireEuro;
            euro += verso * roundByFormat(importo, 2);
        }
    }
    // The lira sum is converted once as a whole, so rounding to cents does not build up row by
    // row.
    r.totale = roundByFormat((lireValide ? lire / o.lireEuro : 0) + euro, 2);
    return r;
}

TotaleDistinte SaldoDistinte04(const std::vector<int>& clienti, int dataA, const OpzioniDistinte& o)
{
    TotaleDistinte r;
    double somma = 0;
    for (int c : clienti) {
        const TotaleDistinte t = TotaleDistinteCliente(c, dataA, o);
        // The loop goes on after a failure, so the other clients still count and only the first
        // reason is kept. An empty list gives 0.
        if (!t.esito.ok && r.esito.ok)
            r.esito = t.esito;
        somma += t.totale;
    }
    // Rounding comes after the sum: 10.40 and 10.40 give 21, where rounding each client first
    // would give 20.
    r.totale = roundByFormat(somma, 0);
    return r;
}

} // namespace vestra
