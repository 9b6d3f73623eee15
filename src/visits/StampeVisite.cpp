/*
 * Fills PrtTesta and PrtCorpo for three prints: a client's stored visits, the same visits in
 * relative form, and the last-visits list. Each print first calls svuota, outside any transaction
 * of its own, and then writes one heading row and the body rows inside a transaction. That order
 * is why a rolled-back write leaves the tables empty and does not bring the previous print back.
 * With client 0, or an empty list, the functions return success before svuota, and the tables keep
 * what they held.
 */
#include "visits/StampeVisite.h"

#include <QSqlQuery>

#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "platform/util/Convert.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Format.h"
#include "platform/util/SubRoutines.h"

namespace vestra {

namespace {

const QString kErrore1 = QStringLiteral("ERRORE 1: PULIZIA TEMPORANEI DI STAMPA");
const QString kErrore2 = QStringLiteral("ERRORE 2: APERTURA TEMPORANEI DI STAMPA");
const QString kErrore3 = QStringLiteral("ERRORE 3: AGGIORNAMENTO TEMPORANEI DI STAMPA");

// A day of 0 or less gives a null text here, while dataLunga gives a single blank.
QString dataBreve(int giorno)
{
    return giorno > 0 ? formatDate(dateFromDayNumber(giorno), QStringLiteral("dd/mm/yy")) : QString();
}

QString dataLunga(int giorno)
{
    return giorno > 0 ? formatDate(dateFromDayNumber(giorno), QStringLiteral("dd/mm/yyyy")) : QStringLiteral(" ");
}

// Steps 1 and 2: the tables emptied (kept so: a later failure leaves them
// empty) and there to be written.
Esito svuota(Database& d)
{
    if (!d.exec(QStringLiteral("DELETE FROM PrtTesta")) || !d.exec(QStringLiteral("DELETE FROM PrtCorpo")))
        return Esito::fallito(kErrore1, d.lastError());
    // No statement has failed at this point, so this error carries no database text.
    if (!d.hasTable(QStringLiteral("PrtTesta")) || !d.hasTable(QStringLiteral("PrtCorpo")))
        return Esito::fallito(kErrore2);
    return Esito::riuscito();
}

// Eleven values: the seven of testata, then two pairs of title and amount. Whoever uses it must
// append exactly four to testata's list, Nulls included.
const QString kTesta = QStringLiteral("INSERT INTO PrtTesta (TCampo1, TCampo2, TCampo3, TCampo4, TCampo5, TCampo6,"
                                      " TCampo7, TCampo8, TNumero1, TCampo9, TNumero2) VALUES (?, ?, ?, ?, ?, ?, ?, ?,"
                                      " ?, ?, ?)");
// Shared by the stored and the relative print, so a change of column or order touches both.
// CCampo1 and CCampo2 take the dates as text, the seven CNumero columns the figures.
const QString kCorpoVisite = QStringLiteral("INSERT INTO PrtCorpo (CCampo1, CNumero1, CNumero2, CNumero3, CNumero4,"
                                            " CNumero5, CCampo2, CNumero6, CNumero7) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");

QVariantList testata(const TestataVisite& t)
{
    return {AllineaTesto(QString::number(t.cliente), 7), t.nome, t.indirizzo, t.cap, t.localita, t.provincia,
            t.telefono};
}

} // namespace

// Descending order with a limit of one picks the latest row: with rows on days 100, 200 and 300,
// day 250 gives that of 200, and day 300 its own.
QPair<double, double> TotaliVariCliente(int cliente, int data)
{
    Database& d = db();
    QSqlQuery q = d.query(QStringLiteral("SELECT UMMonetario, UMTotAScad FROM TotaliVari WHERE UMCliente = ?"
                                         " AND UMData <= ? ORDER BY UMData DESC LIMIT 1"),
                          {cliente, data});
    richiedi(q.isActive(), d.lastError());
    if (!q.next())
        return {0, 0};
    return {ValoreNumerico(q.value(0)), ValoreNumerico(q.value(1))};
}

Esito StampaVisiteAssolute(const TestataVisite& t, int data)
{
    if (t.cliente == 0)
        return Esito::riuscito();
    Database& d = db();
    if (Esito e = svuota(d); !e)
        return e;
    // Both reads come before the transaction opens, so a failed one returns with nothing to roll
    // back.
    QVector<Visita> visite;
    QPair<double, double> totali;
    try {
        totali = TotaliVariCliente(t.cliente, data);
        visite = LeggiVisite(t.cliente);
    } catch (const ErroreDati& e) {
        return Esito::fallito(kErrore3, e.testo());
    }
    Transaction tr(d);
    auto fallita = [&] {
        // The text is copied before the rollback, which is a database operation itself and could
        // replace the last error.
        const QString errore = d.lastError();
        tr.rollback();
        return Esito::fallito(kErrore3, errore);
    };
    if (!tr.active())
        return fallita();
    QVariantList testa = testata(t);
    // A title goes in together with its amount or not at all: totals of 1500 and 0 write the first
    // pair and leave the second Null.
    testa << (totali.first > 0 ? QVariant(t.titoloMonetario) : QVariant())
          << (totali.first > 0 ? QVariant(totali.first) : QVariant())
          << (totali.second > 0 ? QVariant(t.titoloScadenza) : QVariant())
          << (totali.second > 0 ? QVariant(totali.second) : QVariant());
    if (!d.exec(kTesta, testa))
        return fallita();
    bool prima = true;
    for (const Visita& v : std::as_const(visite)) {
        // LeggiVisite gives the newest visit first, and that one alone takes the two totals: a
        // balance of 10000 with 1500 and 500 prints as 12000, the older ones as stored.
        const double saldo = prima ? v.saldo + totali.first + totali.second : v.saldo;
        prima = false;
        if (!d.exec(kCorpoVisite, {dataBreve(v.data), v.versato, v.trasferitoP, v.trasferitoN, v.prelevato, saldo,
                                   dataBreve(v.dataSaldo), v.percAss, v.percTir}))
            return fallita();
    }
    if (!tr.commit())
        return fallita();
    return Esito::riuscito();
}

Esito StampaVisiteRelative(const TestataVisite& t, const QVector<QStringList>& righe)
{
    if (t.cliente == 0)
        return Esito::riuscito();
    Database& d = db();
    if (Esito e = svuota(d); !e)
        return e;
    Transaction tr(d);
    auto fallita = [&] {
        const QString errore = d.lastError();
        tr.rollback();
        return Esito::fallito(kErrore3, errore);
    };
    if (!tr.active())
        return fallita();
    // The relative print has no totals, so the two pairs of title and amount are Null.
    if (!d.exec(kTesta, testata(t) + QVariantList{QVariant(), QVariant(), QVariant(), QVariant()}))
        return fallita();
    for (const QStringList& c : righe) {
        // The figures come from the cells' text and are turned back into numbers; a row with too
        // few cells reads the lacking ones as empty text instead of failing.
        auto numero = [&](int i) { return ValoreNumerico(c.value(i).trimmed()); };
        // Cells 0 and 6 stay text. The last column, which the stored print fills with percTir, is
        // left Null.
        if (!d.exec(kCorpoVisite, {c.value(0), numero(1), numero(2), numero(3), numero(4), numero(5), c.value(6),
                                   numero(7), QVariant()}))
            return fallita();
    }
    if (!tr.commit())
        return fallita();
    return Esito::riuscito();
}

QString ModuloVisiteRelative(const QString& file)
{
    // The four characters cut are the length of the extension: "Visite.rpt" becomes "VisiteR.rpt",
    // and "Visite" without extension gives the same.
    if (file.toUpper().contains(QLatin1String(".RPT")))
        return file.left(file.size() - 4) + QStringLiteral("R.rpt");
    return file + QStringLiteral("R.rpt");
}

Esito StampaUltimeVisite(const TestataUltimeVisite& t, const QVector<RigaUltVisite>& righe)
{
    if (righe.isEmpty())
        return Esito::riuscito();
    Database& d = db();
    if (Esito e = svuota(d); !e)
        return e;
    Transaction tr(d);
    // The error text is passed in because it has two sources: the database, or an ErroreDati
    // thrown while reading a client's totals.
    auto fallita = [&](const QString& errore) {
        tr.rollback();
        return Esito::fallito(kErrore3, errore);
    };
    if (!tr.active())
        return fallita(d.lastError());
    if (!d.exec(QStringLiteral("INSERT INTO PrtTesta (TCampo1, TCampo2, TCampo3, TCampo4) VALUES (?, ?, ?, ?)"),
                {dataLunga(t.dataDa), dataLunga(t.dataA), t.nonVisitati ? QStringLiteral("1") : QStringLiteral("0"),
                 t.saldoAttuale ? QStringLiteral("1") : QStringLiteral("0")}))
        return fallita(d.lastError());
    const QString sql = QStringLiteral("INSERT INTO PrtCorpo (CCampo1, CCampo2, CCampo3, CCampo4, CCampo5, CNumero1,"
                                       " CNumero2, CNumero3, CNumero4, CNumero5) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const RigaUltVisite& r : righe) {
        QVariantList v{QString::number(r.codice), r.nome, r.indirizzo, r.localita};
        // Five Nulls stand for the date and the four figures of the visit, keeping the later total
        // in CNumero5.
        if (t.nonVisitati || r.gruppi.isEmpty()) {
            v << QVariant() << QVariant() << QVariant() << QVariant() << QVariant();
        } else {
            const GruppoVisita& g = r.gruppi.first();
            // Group 0 is the latest visit and group 1 the one before: 12.5 after 10 gives a
            // difference of 2.5. With a single visit the previous value is 0 and the difference is
            // the whole figure.
            const double precedente = r.gruppi.size() > 1 ? r.gruppi.at(1).ass : 0;
            v << dataBreve(g.data) << g.saldo << g.ass << roundByFormat(g.tir, 2) << g.ass - precedente;
        }
        QPair<double, double> totali;
        try {
            // Read client by client inside the transaction, so a failed read also undoes the rows
            // already written.
            totali = TotaliVariCliente(r.codice, t.dataA);
        } catch (const ErroreDati& e) {
            return fallita(e.testo());
        }
        v << r.saldoTot + totali.first + totali.second;
        if (!d.exec(sql, v))
            return fallita(d.lastError());
    }
    if (!tr.commit())
        return fallita(d.lastError());
    return Esito::riuscito();
}

} // namespace vestra
