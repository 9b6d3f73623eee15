/*
 * Keeps the work table WMovXprod, values the mandates in it and turns its marked rows into print
 * tables. CaricaTitolari first inserts the rows with zero balances, then prices each mandate from
 * its movements and updates or deletes its rows, all in one transaction. Marks live in QSel as "S"
 * or a blank; the print works only from marked rows, so extraction and marking must come before
 * it. Writes run inside inTransazione, which turns an ErroreDati into a failed Esito, while
 * LeggiTitolari lets the exception reach its caller.
 */
#include "movements/TitolariProdotto.h"

#include <QDate>
#include <QHash>
#include <QSqlQuery>
#include <cmath>

#include "core/CodiciTabelle.h"
#include "core/db/Archivi.h"
#include "core/lookups/QueryCached.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "platform/util/DayNumber.h"
#include "services/valuation/ValutazioneLavoro.h"

namespace vestra {

namespace {

const QString kErroreEstrazione = QStringLiteral("ERRORE NELL'ESTRAZIONE DEI TITOLARI");

// Halves round away from zero. With 3 decimals, 0.0004 becomes 0 and 0.0006 becomes 0.001, which
// decides whether a position counts as closed.
double arrotonda(double v, int decimali)
{
    const double f = std::pow(10.0, decimali);
    return std::round(v * f) / f;
}

// A table name cannot be bound as a parameter and is pasted into the SQL text, so it has to pass
// this check first.
QString tabella(const QString& t)
{
    if (!TabellaMovimentiValida(t))
        throw ErroreDati(QStringLiteral("TABELLA MOVIMENTI NON VALIDA: %1").arg(t));
    return t;
}

// Turns a failed statement into an exception, so the rest of the transaction body is skipped.
void esegui(const QString& sql, const QVariantList& binds = {})
{
    if (!db().exec(sql, binds))
        throw ErroreDati(db().lastError());
}

// The body reports failure by throwing ErroreDati; commit is then never reached. Other exception
// types are not caught here and pass on to the caller.
template <class F>
Esito inTransazione(const QString& messaggio, F&& corpo)
{
    try {
        Transaction t;
        if (!t.active())
            return Esito::fallito(messaggio, db().lastError());
        corpo();
        if (!t.commit())
            return Esito::fallito(messaggio, db().lastError());
        return Esito::riuscito();
    } catch (const ErroreDati& e) {
        return Esito::fallito(messaggio, e.testo());
    }
}

// The position of one mandate, from its movements up to the end date.
struct Posizione {
    // "Prima" sums cover movements before the start date, "Periodo" those from it to the end date
    // inclusive. Units are priced later, the amounts are added as they are, and fees are summed
    // for the period only.
    double quotePrima = 0, quotePeriodo = 0, importiPrima = 0, importiPeriodo = 0, spese = 0;
    ImportiMandato investitiPrima, investitiPeriodo;   // for a fund valued by amount
    // Causal codes of the last two movements in date and code order; empty when the mandate has
    // fewer.
    QString ultima, penultima;
};

// The name m must already have passed tabella. The inner joins leave out movements whose causal is
// not in TabCausali; with no rows the position stays all zero.
Posizione posizione(const OpzioniTitolari& o, const QString& m, const QString& mandato)
{
    QueryCached q(QStringLiteral(
        "SELECT %1.MovData, %1.MovImporto, %1.MovQuote, %1.MovSpese, %1.MovCommissioni, TabCausali.Codice,"
        " TabCausali.Tipo, TabCausali.Segno FROM (%1 INNER JOIN Mandati ON %1.MovMandato = Mandati.ManMandato)"
        " INNER JOIN TabCausali ON %1.MovCausale = TabCausali.Codice"
        " WHERE %1.MovMandato = ? AND %1.MovData <= ? ORDER BY %1.MovData, %1.MovCodice")
                      .arg(m));
    q.bind(0, mandato).bind(1, o.dataFine).exec();
    Posizione p;
    while (q.next()) {
        // A movement on the start date belongs to the period: with a start of 100, day 99 is
        // before and day 100 is not.
        const bool prima = q.value(0).toDouble() < o.dataInizio;
        const QString tipo = q.value(6).toString().trimmed().toUpper();
        const QString segno = q.value(7).toString().trimmed();
        // A causal signed neither "+" nor "-" moves no balance, but its fees and its place among
        // the last two causals still count below.
        const double verso = segno == QLatin1String("+") ? 1 : (segno == QLatin1String("-") ? -1 : 0);
        if (verso != 0) {
            // Type "X" moves an amount and no units, types "Y" and "R" move neither, and other
            // types move units. A "-" movement of 10 units takes 10 off; a "+" one of type "X" for
            // 500 adds 500 to the amounts.
            if (tipo == QLatin1String("X"))
                (prima ? p.importiPrima : p.importiPeriodo) += verso * q.value(1).toDouble();
            else if (tipo != QLatin1String("Y") && tipo != QLatin1String("R"))
                (prima ? p.quotePrima : p.quotePeriodo) += verso * q.value(2).toDouble();
            const double importo = q.value(1).toDouble();
            // The type is handed on as a single character, so blank or longer types are left out.
            // Both gross and net amounts go in: 1000 with 10 of fees and 5 of commissions passes
            // 1000 and 985.
            if (tipo.size() == 1)
                SommaImporti(prima ? p.investitiPrima : p.investitiPeriodo, verso > 0 ? '+' : '-',
                             tipo.front().toLatin1(), importo, importo - q.value(3).toDouble() - q.value(4).toDouble());
        }
        if (!prima)
            p.spese += q.value(3).toDouble() + q.value(4).toDouble();
        p.penultima = p.ultima;
        p.ultima = q.value(5).toString();
    }
    return p;
}

// Gives each mandate of the list its balances, or removes it when its
// position is closed and is not to be kept.
void CalcolaSaldiTitolari(const OpzioniTitolari& o, const CambiTitolari& cambi)
{
    const QString m = tabella(o.tabMovimenti);
    QStringList mandati;
    {
        // The list is read to the end in its own block, so the query is gone before the loop
        // changes the same table. DISTINCT matters because a mandate has one row per holder.
        QSqlQuery q = db().query(QStringLiteral("SELECT DISTINCT MovMandato FROM WMovXprod"));
        while (q.next())
            mandati << q.value(0).toString();
        if (q.lastError().isValid())
            throw ErroreDati(testoErrore(q.lastError()));
    }
    ProdottiCache prodotti;
    // Priced at the day before the start, to match the units summed from movements dated earlier
    // than the start. The cache is shared by both lookups.
    const double indiceIniziale = ValoreIndiceProdotto(o.prodotto, o.dataInizio - 1, o.indici, &prodotti).valore;
    const double indiceFinale = ValoreIndiceProdotto(o.prodotto, o.dataFine, o.indici, &prodotti).valore;
    const bool quotato = o.prodottiQuotati.contains(o.prodotto + QLatin1Char('|'));
    // Without the isEmpty test an empty code would be found even in an empty list, since a string
    // contains the empty string.
    auto inCausali0 = [&](const QString& c) { return !o.causali0.isEmpty() && o.causali0.contains(c); };
    for (const QString& mandato : mandati) {
        const Posizione p = posizione(o, m, mandato);
        // Valued as the situation values a mandate (a euro fund valued by
        // amount is worth what was put in it).
        const double investitoPrima = InvestitoEffettivo(p.investitiPrima, o.netto);
        // Units are valued at the index, then the type "X" amounts are added unpriced. Rate and
        // display factor apply to the sum: 1100 at a rate of 1.1 and a factor of 1 gives 1000.
        double iniziale = ValoreQuote(p.quotePrima, indiceIniziale, investitoPrima, cambi.euro) + p.importiPrima;
        if (cambi.iniziale > 0)
            iniziale /= cambi.iniziale;
        // The closing balance needs the units and amounts of both spans, because the period sums
        // hold only the changes since the start date.
        double finale = ValoreQuote(p.quotePrima + p.quotePeriodo, indiceFinale,
                                    investitoPrima + InvestitoEffettivo(p.investitiPeriodo, o.netto), cambi.euro)
                        + p.importiPrima + p.importiPeriodo;
        if (cambi.finale > 0)
            finale /= cambi.finale;
        iniziale *= o.fattoreValutaBase;
        finale *= o.fattoreValutaBase;
        // Fees take the display factor but are not divided by the product's rate.
        const double spese = p.spese * o.fattoreValutaBase;
        // A mandate of a listed product stays even at zero, unless one of its last two causals is
        // among causali0.
        const bool apertoComunque = quotato && !inCausali0(p.ultima) && !inCausali0(p.penultima);
        // Rounding first lets a leftover of 0.0004 count as closed; negative balances are removed
        // too.
        if (!o.chiusi && !apertoComunque && arrotonda(finale, 3) <= 0)
            esegui(QStringLiteral("DELETE FROM WMovXprod WHERE MovMandato = ?"), {mandato});
        else
            esegui(QStringLiteral("UPDATE WMovXprod SET QSaldoIni = ?, QSaldo = ?, QSpese = ? WHERE MovMandato = ?"),
                   {arrotonda(iniziale, 2), arrotonda(finale, 2), arrotonda(spese, 2), mandato});
    }
}

} // namespace

// A blank currency is treated as euro and keeps the default zero rates. Otherwise the opening rate
// is that of the day before the start, the same day as the opening index.
CambiTitolari CambiProdotto(const QString& moneta, int dataInizio, int dataFine, const OpzioniIndici& o)
{
    CambiTitolari c;
    const QString v = moneta.trimmed();
    if (v.isEmpty() || v == o.codEuro)
        return c;
    c.euro = false;
    c.iniziale = CambioAllaData(v, dataInizio - 1, o).valore;
    c.finale = CambioAllaData(v, dataFine, o).valore;
    return c;
}

Esito CaricaTitolari(const OpzioniTitolari& richiesta)
{
    // A blank product succeeds without touching the list, so the rows of the previous extraction
    // remain.
    if (richiesta.prodotto.trimmed().isEmpty())
        return Esito::riuscito();
    return inTransazione(kErroreEstrazione, [&] {
        // The product row the code names by the code rule; its mandates
        // name it by its stored key.
        OpzioniTitolari o = richiesta;
        if (const auto r = TrovaCodice({QStringLiteral("TabProdotti"), QStringLiteral("Codice")}, o.prodotto))
            o.prodotto = r->chiave;
        const QString m = tabella(o.tabMovimenti);
        const CambiTitolari cambi = CambiProdotto(
            db().scalar(QStringLiteral("SELECT Moneta FROM TabProdotti WHERE Codice = ?"), {o.prodotto}).toString(),
            o.dataInizio, o.dataFine, o.indici);
        // The refill tests for movements with EXISTS, not a join, so many movements do not
        // multiply the rows; DISTINCT merges repeated holder entries.
        esegui(QStringLiteral("DELETE FROM WMovXprod"));
        // A client without a category is an open one.
        esegui(QStringLiteral(
                   "INSERT INTO WMovXprod (QSel, QSaldoIni, QSaldo, QSpese, MovMandato, CliCodice, CliRagsoc,"
                   " CliRagsocEstesa, CliIndirizzo, CliLocalita, CliCap, CliProvincia)"
                   " SELECT DISTINCT ' ', 0, 0, 0, Mandati.ManMandato, Clienti.CliCodice, Clienti.CliRagsoc,"
                   " Clienti.CliRagsocEstesa, Clienti.CliIndirizzo, Clienti.CliLocalita, Clienti.CliCap,"
                   " Clienti.CliProvincia FROM (Mandati INNER JOIN Cointestatari ON Mandati.ManMandato ="
                   " Cointestatari.CoMandato) INNER JOIN Clienti ON Cointestatari.CoCliente = Clienti.CliCodice"
                   " WHERE Mandati.ManProdotto = ?%2"
                   " AND EXISTS (SELECT 1 FROM %1 WHERE %1.MovMandato = Mandati.ManMandato)")
                   .arg(m, o.chiusi ? QString() : QStringLiteral(" AND COALESCE(Clienti.CliCategoria, '') <> 'ZZZZZ'")),
               {o.prodotto});
        // Must follow the insert, as it takes its mandates from the new rows.
        CalcolaSaldiTitolari(o, cambi);
    });
}

// Only names from the fixed array reach the SQL, and a column out of range falls back to
// CliCodice. Column 6 with verso 2 gives " ORDER BY QSaldo DESC, rowid"; rowid keeps equal values
// in a stable order.
QString OrdineTitolari(int colonna, int verso)
{
    static const char* const kCampi[12] = {"QSel",         "CliCodice",   "CliRagsoc",   "MovMandato",
                                           "CliRagsocEstesa", "QSaldoIni", "QSaldo",      "QSpese",
                                           "CliIndirizzo", "CliLocalita", "CliCap",      "CliProvincia"};
    if (colonna < 0 || colonna > 11)
        colonna = 1;
    return QStringLiteral(" ORDER BY ") + QString::fromLatin1(kCampi[colonna])
           + (verso == 2 ? QStringLiteral(" DESC") : QString()) + QStringLiteral(", rowid");
}

// The ordine text is appended to the SQL as it stands, so it should be a tail built by
// OrdineTitolari.
QVector<RigaTitolare> LeggiTitolari(const QString& ordine)
{
    QVector<RigaTitolare> righe;
    QSqlQuery q = db().query(QStringLiteral(
                                 "SELECT rowid, QSel, QSaldoIni, QSaldo, QSpese, MovMandato, CliCodice, CliRagsoc,"
                                 " CliRagsocEstesa, CliIndirizzo, CliLocalita, CliCap, CliProvincia FROM WMovXprod")
                             + ordine);
    if (q.lastError().isValid())
        throw ErroreDati(testoErrore(q.lastError()));
    while (q.next()) {
        RigaTitolare r;
        // This rowid is what MarcaTitolare expects. Each extraction deletes and reinserts the
        // rows, so ids must be read again afterwards.
        r.id = q.value(0).toLongLong();
        r.sel = q.value(1).toString();
        r.saldoIni = q.value(2).toDouble();
        r.saldo = q.value(3).toDouble();
        r.spese = q.value(4).toDouble();
        r.mandato = q.value(5).toString();
        r.cliente = q.value(6).toInt();
        r.ragsoc = q.value(7).toString();
        r.estesa = q.value(8).toString();
        r.indirizzo = q.value(9).toString();
        r.localita = q.value(10).toString();
        r.cap = q.value(11).toString();
        r.provincia = q.value(12).toString();
        righe.push_back(r);
    }
    return righe;
}

Esito MarcaTitolari(bool marcati)
{
    return inTransazione(kErroreEstrazione, [&] {
        esegui(QStringLiteral("UPDATE WMovXprod SET QSel = ?"), {marcati ? QStringLiteral("S") : QStringLiteral(" ")});
    });
}

Esito MarcaTitolare(qint64 id, bool marcato)
{
    return inTransazione(kErroreEstrazione, [&] {
        esegui(QStringLiteral("UPDATE WMovXprod SET QSel = ? WHERE rowid = ?"),
               {marcato ? QStringLiteral("S") : QStringLiteral(" "), id});
    });
}

Esito InvertiTitolari()
{
    return inTransazione(kErroreEstrazione, [&] {
        // Anything other than "S", Null included, becomes "S".
        esegui(QStringLiteral("UPDATE WMovXprod SET QSel = CASE WHEN QSel = 'S' THEN ' ' ELSE 'S' END"));
    });
}

EsitoStampaTitolari StampaTitolari(const OpzioniStampaTitolari& o)
{
    EsitoStampaTitolari r;
    // Checked before the transaction, so the print tables keep their contents when nothing is
    // marked. The marcati flag tells this case from a database error.
    if (db().scalar(QStringLiteral("SELECT COUNT(*) FROM WMovXprod WHERE QSel = 'S'")).toInt() == 0) {
        r.marcati = false;
        r.esito = Esito::fallito(kNessunTitolare);
        return r;
    }
    auto data = [](int giorno) {
        return giorno < 1 ? QStringLiteral(" ") : dateFromDayNumber(giorno).toString(QStringLiteral("dd/MM/yyyy"));
    };
    r.esito = inTransazione(QStringLiteral("ERRORE 3: AGGIORNAMENTO TEMPORANEI DI STAMPA"), [&] {
        // Emptied in the transaction that refills them, so old and new print rows are not mixed.
        esegui(QStringLiteral("DELETE FROM PrtTesta"));
        esegui(QStringLiteral("DELETE FROM PrtCorpo"));
        if (o.dettaglio) {
            const QString m = tabella(o.tabMovimenti);
            // Filtering the ordered list keeps the print in the order of the window's ORDER BY
            // tail.
            const QVector<RigaTitolare> marcati = [&] {
                QVector<RigaTitolare> v;
                for (const RigaTitolare& t : LeggiTitolari(o.ordine))
                    if (t.sel == QLatin1String("S"))
                        v.push_back(t);
                return v;
            }();
            QHash<QString, QVector<QVariantList>> movimenti;   // each mandate read once
            for (const RigaTitolare& t : marcati) {
                if (!movimenti.contains(t.mandato)) {
                    // The entry is created even if no movement follows, so a mandate without any
                    // in the period is not queried again for its next holder.
                    QVector<QVariantList>& v = movimenti[t.mandato];
                    QueryCached q(QStringLiteral(
                        "SELECT %1.MovData, %1.MovCausale, %1.MovImporto, %1.MovSpese, %1.MovCommissioni,"
                        " TabCausali.Descrizione, TabCausali.Tipo, TabCausali.Segno FROM %1 INNER JOIN TabCausali"
                        " ON %1.MovCausale = TabCausali.Codice WHERE %1.MovMandato = ? AND %1.MovData BETWEEN ? AND ?"
                        " ORDER BY %1.MovData, %1.MovCodice")
                                      .arg(m));
                    q.bind(0, t.mandato).bind(1, o.dataInizio).bind(2, o.dataFine).exec();
                    while (q.next())
                        v.push_back({q.value(0), q.value(1), q.value(2), q.value(3), q.value(4), q.value(5),
                                     q.value(6), q.value(7)});
                }
                // Numbering restarts at 1 for each marked row, so two holders of one mandate both
                // get its full list of movements.
                int n = 0;
                for (const QVariantList& x : movimenti.value(t.mandato)) {
                    const double spese = x[3].toDouble(), commissioni = x[4].toDouble();
                    const QString tipo = x[6].toString().trimmed().toUpper();
                    const QString segno = x[7].toString().trimmed();
                    const double importo = o.lordo ? x[2].toDouble() : x[2].toDouble() - (spese + commissioni);
                    // A sign other than "+" prints as "-", and signed type "X" causals print "P".
                    // The amount still follows the sign: a "-" movement of type "X" for 200 prints
                    // "P" with -200.
                    QString s = segno == QLatin1String("+") ? QStringLiteral("+") : QStringLiteral("-");
                    if (tipo == QLatin1String("X") && (segno == QLatin1String("+") || segno == QLatin1String("-")))
                        s = QStringLiteral("P");
                    esegui(QStringLiteral(
                               "INSERT INTO PrtCorpo (CNumero1, CNumero2, CCampo1, CCampo2, CCampo3, CNumero3, CCampo4,"
                               " CCampo5, CCampo6, CNumero4, CNumero5, CNumero6) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)"),
                           {++n, t.cliente, t.ragsoc, x[1], s, segno == QLatin1String("+") ? importo : -importo,
                            t.mandato, dateFromDayNumber(x[0].toDouble()).toString(QStringLiteral("dd/MM/yy")), x[5],
                            spese, commissioni, spese + commissioni});
                }
            }
        } else {
            esegui(QStringLiteral("DELETE FROM SWMovXprod"));
            // SELECT * relies on both tables having the same columns in the same order.
            esegui(QStringLiteral("INSERT INTO SWMovXprod SELECT * FROM WMovXprod WHERE QSel = 'S'") + o.ordine);
        }
        esegui(QStringLiteral("INSERT INTO PrtTesta (TCampo1, TCampo2, TCampo3, TCampo4) VALUES (?, ?, ?, ?)"),
               {o.prodotto, o.descrizione, data(o.dataInizio), data(o.dataFine)});
    });
    return r;
}

} // namespace vestra
