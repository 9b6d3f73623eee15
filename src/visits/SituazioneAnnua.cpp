/*
 * Turns yearly valuations of one client into a table and passes it on through the print work
 * tables. CalcolaSitAnnua builds the rows and running totals in memory, ScriviSitAnnua stores them
 * in PrtCorpo and PrtTesta, and RigheSitAnnua and ContenutoSitAnnuaSintesi read PrtCorpo back for
 * the grid and the export. The two readers take no result as argument: they show what the last
 * write left, so the write has to come first. Rows go in by ascending year and are read by rowid,
 * which keeps that order.
 */
#include "visits/SituazioneAnnua.h"

#include <QDate>
#include <QSqlQuery>
#include <cmath>

#include "core/Formati.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "platform/util/Convert.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Format.h"
#include "services/Csv.h"

namespace vestra {

namespace {

const QString kPercento = QStringLiteral("#,###,###,##0.00");

int giorno(int anno, int mese, int g)
{
    return int(dayNumber(QDate(anno, mese, g)));
}

// Takes a as a percentage of b without its sign, in single precision, and compares strictly: 50 on
// -200 gives 25, under a limit of 95, while 190 on 200 gives exactly 95 and fails. A zero b counts
// as 0 per cent, so it passes for a limit above 0.
bool sottoMassimo(double a, double b, float massimo)
{
    const float p = b == 0 ? 0.0f : float(std::fabs(a * 100 / b));
    return p < massimo;
}

QString importo(double v)
{
    return FormattaImporto(v, 12);
}

} // namespace

// Options count from 1 and characters from 0, hence the i - 1. With "101" options 1 and 3 are on
// and 2 is off; an option past the end of the string is off, so a short or empty string is
// accepted.
bool OpzioneTotali(const QString& totali, int i)
{
    return i >= 1 && i <= totali.size() && totali.at(i - 1) == QLatin1Char('1');
}

EsitoSitAnnua CalcolaSitAnnua(const OpzioniSitAnnua& o)
{
    EsitoSitAnnua r;
    // No client gives an empty table with ok still true, not an error.
    if (o.valutazione.cliente == 0)
        return r;
    // A start that is no date of the calendar the program keeps (a stray
    // movement date) starts the table in 1900, not in year 0.
    const QDate inizio = dateFromDayNumber(o.dataInizio);
    const int primo = inizio.isValid() && inizio.year() >= 1900 ? inizio.year() : 1900;
    const int ultimo = dateFromDayNumber(o.dataFine).year();
    PassataValutazione passata(o.valutazione.indici);
    passata.apriTransazione();
    double plusMinusCumulato = 0;
    // Years are valued whole, even where the period starts or ends inside one: 15 March 2019 to 30
    // June 2021 gives 2019, 2020 and 2021, the last up to 31 December. An end year before the
    // first leaves the table empty.
    for (int anno = primo; anno <= ultimo; ++anno) {
        const EsitoValutazione a = valutaCliente(giorno(anno, 1, 1), giorno(anno, 12, 31), o.valutazione, &passata);
        if (!a.ok) {
            r.ok = false;
            r.errore = a.errore;
            return r;
        }
        // A year without rows gets no line and adds nothing; the cumulative figures carry on
        // unchanged to the next year shown.
        if (a.righe <= 0)
            continue;
        const TotaliTir& t = a.totali;
        // The running totals take in this year before the row is finished, because the cumulative
        // percentage below divides by them.
        r.versato += t.versato;
        r.prelevato += t.prelevato;
        r.trasferitoP += t.trasferitoP;
        r.trasferitoN += t.trasferitoN;
        RigaSitAnnua x;
        x.anno = anno;
        x.saldoIniziale = t.saldo;
        x.versato = t.versato;
        x.trasferitoP = t.trasferitoP;
        x.trasferitoN = t.trasferitoN;
        x.prelevato = t.prelevato;
        x.riferimento = t.riferimento;
        x.saldoFinale = t.valore;
        x.plusMinus = t.valore - t.riferimento;
        plusMinusCumulato += x.plusMinus;
        x.plusMinusCumulato = plusMinusCumulato;
        x.cedole = t.altro;
        x.tir = a.tir;

        // The year's percentage.
        double base;
        // With "I" and a gain under percMax of the reference, the reference is the divisor: 100 on
        // 1000 is 10 per cent, under 95, so the base is 1000. A gain of 960 on 1000 is over the
        // limit and falls to the valuation's own base, with transfers in added when versTrasf is
        // not 0.
        if (o.percAss == QLatin1String("I") && sottoMassimo(x.plusMinus, t.riferimento, o.percMax))
            base = t.riferimento;
        else
            base = o.versTrasf == 0 ? t.base : t.base + t.trasferitoP;
        // The absolute base keeps the sign of the gain: -50 on a base of -200 gives -25, not 25. A
        // zero base gives 0 instead of a division by zero.
        x.percentuale = base == 0 ? 0 : x.plusMinus * 100 / std::fabs(base);
        // From the first year shown.
        if (o.percAss == QLatin1String("I") && sottoMassimo(plusMinusCumulato, t.riferimento, o.percMax))
            base = t.riferimento;
        else
            base = o.versTrasf == 0 ? r.versato : r.versato + r.trasferitoP;
        // Rounded here because ScriviSitAnnua writes this figure as text without a percentage
        // format, unlike the year's own percentage, which is formatted when written.
        x.percentualeCumulata = base == 0 ? 0 : roundByFormat(plusMinusCumulato * 100 / std::fabs(base), 2);

        // The rate over every movement up to the year's end.
        if (anno == primo) {
            // For the starting year the two rates cover the same use, so the yearly one is taken
            // over; a later year needs a second valuation, from day 0.
            x.tirCumulato = a.tir;
        } else {
            const EsitoValutazione c = valutaCliente(0, giorno(anno, 12, 31), o.valutazione, &passata);
            if (!c.ok) {
                r.ok = false;
                r.errore = c.errore;
                return r;
            }
            x.tirCumulato = c.tir;
        }
        r.cedole += t.altro;
        r.righe.push_back(x);
    }
    passata.chiudiTransazione();
    return r;
}

Esito ScriviSitAnnua(const EsitoSitAnnua& e, const TestataSitAnnua& t)
{
    const QString messaggio = QStringLiteral("ERRORE NELLA GENERAZIONE DEL TRANSITORIO: PrtCorpo");
    Database& d = db();
    Transaction tr(d);
    auto fallita = [&] { return Esito::fallito(messaggio, d.lastError()); };
    if (!tr.active() || !d.exec(QStringLiteral("DELETE FROM PrtCorpo")))
        return fallita();
    // An option switched off writes 0 in the numeric column; the text column of the same figure
    // keeps its value.
    auto se = [&](int i, double v) { return OpzioneTotali(t.totali, i) ? v : 0.0; };
    const QString sql = QStringLiteral(
        "INSERT INTO PrtCorpo (CCampo1, CCampo2, CCampo3, CCampo4, CCampo5, CCampo6, CCampo7, CCampo8, CCampo9,"
        " CCampo11, CCampo12, CCampo13, CCampo14, CCampo15, CCampo16, CNumero2, CNumero3, CNumero4, CNumero5,"
        " CNumero6, CNumero7, CNumero8, CNumero9, CNumero10, CNumero11, CNumero12, CNumero13, CNumero15, CNumero16)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const RigaSitAnnua& x : e.righe) {
        // Values are bound by position and must follow the column list above. CCampo3 is the
        // opening balance plus the deposits (1000 and 250 give 1250), while CNumero3 holds the
        // deposits alone.
        const QVariantList v{QString::number(x.anno),
                             importo(x.saldoIniziale),
                             importo(x.saldoIniziale + x.versato),
                             importo(x.prelevato),
                             importo(x.riferimento),
                             importo(x.saldoFinale),
                             formatNumber(x.percentuale, kPercento),
                             formatNumber(x.tir, kPercento),
                             importo(x.plusMinus),
                             formatNumber(x.tirCumulato, kPercento),
                             ValoreTesto(QVariant(x.percentualeCumulata)),
                             importo(x.trasferitoP),
                             importo(x.trasferitoN),
                             importo(x.cedole),
                             importo(x.plusMinusCumulato),
                             x.saldoIniziale,
                             se(1, x.versato),
                             se(2, x.trasferitoP),
                             se(3, x.trasferitoN),
                             se(4, x.prelevato),
                             x.riferimento,
                             x.saldoFinale,
                             x.plusMinus,
                             se(5, x.percentuale),
                             se(6, x.percentualeCumulata),
                             se(7, x.tir),
                             se(8, x.tirCumulato),
                             x.cedole,
                             x.plusMinusCumulato};
        if (!d.exec(sql, v))
            return fallita();
    }
    // The ninth box governs the header totals: unticked, the four amounts are 0 whatever the
    // option string says. The coupons are written in either case.
    const bool totali = t.caselle[8];
    QVariantList testa{t.nome,
                       t.codice,
                       t.inizio,
                       t.ultimo,
                       t.nettoLordo,
                       totali ? se(1, e.versato) : 0.0,
                       totali ? se(2, e.trasferitoP) : 0.0,
                       totali ? se(3, e.trasferitoN) : 0.0,
                       totali ? se(4, e.prelevato) : 0.0,
                       e.cedole};
    // Nine flags after ten values make the nineteen the insert expects, filling TCampo11 to
    // TCampo19 in box order.
    for (bool c : t.caselle)
        testa << (c ? QStringLiteral("1") : QStringLiteral("0"));
    if (!d.exec(QStringLiteral("DELETE FROM PrtTesta"))
        || !d.exec(QStringLiteral("INSERT INTO PrtTesta (TCampo1, TCampo2, TCampo3, TCampo4, TCampo5, TNumero1,"
                                  " TNumero2, TNumero3, TNumero4, TNumero5, TCampo11, TCampo12, TCampo13, TCampo14,"
                                  " TCampo15, TCampo16, TCampo17, TCampo18, TCampo19)"
                                  " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   testa))
        return fallita();
    if (!tr.commit())
        return fallita();
    return Esito::riuscito();
}

// The SELECT lists the fields in grid order, so the position in each returned list is the grid
// column; the loop bound of 15 has to change with that list.
QVector<QStringList> RigheSitAnnua()
{
    Database& d = db();
    QSqlQuery q = d.query(QStringLiteral("SELECT CCampo1, CCampo2, CCampo3, CCampo13, CCampo14, CCampo4, CCampo5,"
                                         " CCampo6, CCampo9, CCampo16, CCampo15, CCampo7, CCampo12, CCampo8, CCampo11"
                                         " FROM PrtCorpo ORDER BY rowid"));
    richiedi(q.isActive(), d.lastError());
    QVector<QStringList> righe;
    while (q.next()) {
        QStringList r;
        for (int c = 0; c < 15; ++c)
            r << q.value(c).toString();
        righe << r;
    }
    return righe;
}

QByteArray ContenutoSitAnnuaSintesi()
{
    Database& d = db();
    QSqlQuery q = d.query(QStringLiteral("SELECT CCampo1, CCampo2, CCampo5, CCampo6, CCampo9, CCampo16, CCampo15,"
                                         " CCampo7, CCampo12, CCampo8, CCampo11 FROM PrtCorpo ORDER BY rowid"));
    richiedi(q.isActive(), d.lastError());
    QByteArray out;
    while (q.next()) {
        // The header is written on reaching the first row, so an empty table gives empty content,
        // not a lone header.
        if (out.isEmpty())
            out = RigaCsv({QStringLiteral("ANNO"), QStringLiteral("SALDO INIZIALE"), QStringLiteral("INVESTITO EFFETTIVO"),
                           QStringLiteral("SALDO FINALE"), QStringLiteral("PLUS MINUS ANNUA"),
                           QStringLiteral("PLUS MINUS ASSOLUTA"), QStringLiteral("CEDOLE"),
                           QStringLiteral("VARIAZIONE ANNUA"), QStringLiteral("VARIAZIONE  ASSOLUTA"),
                           QStringLiteral("TIR ANNUO"), QStringLiteral("TIR ASSOLUTO")});
        QStringList campi;
        for (int k = 0; k < 11; ++k) {
            QString t = ValoreTesto(q.value(k), QStringLiteral(" ")).trimmed();
            // A line break inside a field would split the CSV row.
            t.remove(QLatin1Char('\n'));
            t.remove(QLatin1Char('\r'));
            // Fields 8 to 11 are the two percentages and the two rates. The sign is added after
            // CampoCsv has done its work, so "12.50" ends as "12.50%".
            campi << CampoCsv(t) + (k >= 7 ? QStringLiteral("%") : QString());
        }
        out += RigaCsv(campi);
    }
    return out;
}

} // namespace vestra
