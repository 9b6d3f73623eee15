/*
 * Computes the figures of one client's balance export and lays them out as semicolon-separated
 * text. The database functions return finished fragments (strings, lists of lines, rows by sheet
 * position), which the caller gathers in a DatiSaldiCsv; ComponiSaldiCsv places them at fixed line
 * numbers and ScriviFileSaldiCsv saves the bytes. The period totals, the weekly series and the
 * fund-house series each refill a work table of their own (MovCliSaldo, MovWeek, MovQuinse) before
 * reading it, so two runs on the same database must not overlap. Mandates are valued through the
 * shared valuation helpers, with non-euro values converted at the day's exchange rate.
 */
#include "situation/EsportaSaldiCsv.h"

#include <QHash>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>

#include "core/lookups/MovimentiCliente.h"
#include "core/lookups/TipoCategoria.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "platform/util/Convert.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Format.h"
#include "core/Formati.h"
#include "services/Csv.h"
#include "services/SaldiIniziali.h"
#include "services/valuation/ValutazioneLavoro.h"

namespace vestra {

namespace {

const QString kFormatoA = QStringLiteral("#,###,###,##0.00");
constexpr int kGiorno1900 = 2;   // 01/01/1900: the whole history

QString csvA(double v) { return formatNumber(v, kFormatoA); }
QString csvSemplice(double v) { return ValoreTesto(QVariant(v)); }

// The rate counts units of the currency per euro, so the value is divided by it: 110 at a rate of
// 1.10 gives 100. An empty currency or the euro code passes through, and so does a value whose
// rate for the day is not positive, which avoids a division by zero.
double csvEuro(double valore, const QString& moneta, int data, const OpzioniIndici& o)
{
    if (moneta.isEmpty() || moneta.compare(o.codEuro, Qt::CaseInsensitive) == 0)
        return valore;
    const Cambio c = CambioAllaData(moneta, data, o);
    return c.valore > 0 ? valore / c.valore : valore;
}

} // namespace

// Rebuilds MovCliSaldo for the period, then reads it once in mandate order, accumulating one
// mandate at a time and adding it to the totals when the next one begins. If the copy or the
// opening balances fail, the result comes back early with the failure in esito and no text.
TotaliSaldi TotaliSaldiAllaData(int data, const OpzioniTotaliSaldi& o)
{
    TotaliSaldi r;
    {
        // The options are copied so that pointing tabLavoro at the work table does not touch the
        // caller's own settings. The copy must come before the opening balances, which are created
        // with the same options.
        OpzioniSaldiIniziali saldi = o.saldi;
        saldi.tabLavoro = QStringLiteral("MovCliSaldo");
        r.esito = copiaMovimentiCliente(
            opzioniCopiaPeriodo(saldi, saldi.cliente, saldi.tabLavoro, true, o.cointestati, data, o.dataA));
        if (!r.esito.ok)
            return r;
        // A period starting at day 2 already takes in the whole history, so there is nothing
        // earlier to sum up in opening balances.
        if (data > kGiorno1900) {
            const EsitoSaldiIniziali s = creaSaldiIniziali(saldi, o.cointestati, data, o.dataA, 99, false);
            if (!s.ok()) {
                r.esito = Esito::fallito(s.messaggio);
                return r;
            }
        }
    }
    QSqlQuery q(db().sql());
    q.setForwardOnly(true);
    // The order by mandate is required: the loop below closes a mandate as soon as the code
    // changes, so scattered rows would split it into several partial ones. The inner joins drop a
    // movement whose causal, mandate or product is not found.
    richiedi(q.exec(QStringLiteral(
                 "SELECT MovCliSaldo.MovMandato, MovCliSaldo.MovImporto, MovCliSaldo.MovQuote, MovCliSaldo.MovSpese,"
                 " MovCliSaldo.MovCommissioni, TabCausali.Segno, TabCausali.Tipo, TabProdotti.Codice,"
                 " TabProdotti.Moneta"
                 " FROM TabProdotti INNER JOIN (TabCausali INNER JOIN (Mandati INNER JOIN MovCliSaldo"
                 " ON Mandati.ManMandato = MovCliSaldo.MovMandato) ON TabCausali.Codice = MovCliSaldo.MovCausale)"
                 " ON TabProdotti.Codice = Mandati.ManProdotto"
                 " WHERE TabProdotti.BuoniCattivi > '0' ORDER BY MovCliSaldo.MovMandato, MovCliSaldo.MovData")),
             q);
    double s = 0, v = 0, p = 0, tp = 0, tn = 0;
    // Running state of the mandate being read. A null codice means that none is open yet, which is
    // how chiudi recognises its first call.
    struct Mandato {
        QString codice, prodotto;
        double quote = 0;
        ImportiMandato importi;
    } m;
    // Held and valued as the situation holds and values a mandate: a euro
    // fund valued by amount is worth what was put in it, whatever its units.
    const auto chiudi = [&] {
        if (m.codice.isNull())
            return;
        const ValoreIndice u = ValoreIndiceProdotto(m.prodotto, o.dataA, o.indici);
        const bool euro = u.moneta.isEmpty() || u.moneta.compare(o.indici.codEuro, Qt::CaseInsensitive) == 0;
        // InvestitoEffettivo takes a flag for net amounts, hence the negated lordo. The sums added
        // below follow the same choice, so balance and flows stay on one basis.
        const double investito = InvestitoEffettivo(m.importi, !o.lordo);
        if (o.mostraChiusi || MandatoDetenuto(m.quote, u.valore, investito, euro)) {
            // Units are rounded to 3 decimals before pricing and the value to 2 afterwards, still
            // in the product's own currency. The conversion to euro comes last and is not rounded
            // again here.
            const double valore = roundByFormat(ValoreQuote(roundByFormat(m.quote, 3), u.valore, investito, euro), 2);
            s += csvEuro(valore, u.moneta, o.dataA, o.indici);
            const ImportiMandato& i = m.importi;
            v += o.lordo ? i.versatoLordo : i.versatoNetto;
            p += o.lordo ? i.prelevatoLordo : i.prelevatoNetto;
            tp += o.lordo ? i.trasferitoPLordo : i.trasferitoPNetto;
            tn += o.lordo ? i.trasferitoNLordo : i.trasferitoNNetto;
        }
        // Starts the next mandate from zero; without the reset its units and amounts would carry
        // over.
        m = Mandato();
    };
    while (q.next()) {
        const QString codice = q.value(0).toString();
        if (codice != m.codice) {
            chiudi();
            m.codice = codice;
            m.prodotto = q.value(7).toString();
        }
        const double importo = ValoreNumerico(q.value(1));
        // Net is the amount less expenses and commissions: 1000 with 10 and 5 gives 985. Both
        // figures go to SommaImporti, and the choice between them is made only when the mandate is
        // closed.
        const double netto = importo - ValoreNumerico(q.value(3)) - ValoreNumerico(q.value(4));
        const QString segno = q.value(5).toString();
        const QString tipo = q.value(6).toString().toUpper();
        if (segno == QLatin1String("+"))
            m.quote += ValoreNumerico(q.value(2));
        else if (segno == QLatin1String("-"))
            m.quote -= ValoreNumerico(q.value(2));
        // SommaImporti takes sign and type as single characters, so a row with an empty or longer
        // one is left out of the amounts, though a plus or minus sign has already moved its units.
        if (segno.size() == 1 && tipo.size() == 1)
            SommaImporti(m.importi, segno.front().toLatin1(), tipo.front().toLatin1(), importo, netto);
    }
    // The last mandate has no following row to close it, so it is added here. With no rows at all
    // codice is still null and the call does nothing.
    chiudi();
    // A balance supplied by the caller replaces only the total balance; the paid-in, withdrawn and
    // transferred sums remain those read from the movements.
    if (o.saldoSituazione)
        s = *o.saldoSituazione;
    r.testo = QStringLiteral("Saldo Totale;;") + csvA(s) + QStringLiteral(";Versato;") + csvA(v)
        + QStringLiteral(";Prelev.;") + csvA(p) + QStringLiteral(";Trasf. +;") + csvA(tp)
        + QStringLiteral(";Trasf. -;") + csvA(tn) + QStringLiteral(";Trasf. Tot.;") + csvA(tp + tn);
    return r;
}

// Percentage gain of a category over a period: closing value, less opening value and net
// investment of the period, over a chosen divisor. With an opening of 1000, 500 paid in and a
// closing value of 1650, the difference is 150 and the base 1500, giving 10 percent. A period
// ending before the first movement, a category without rows or a zero divisor gives a plain 0.
QString PercentualeCategoria(const QString& categoria, int dataDa, int dataA, const OpzioniCategoria& o)
{
    const QString zero = QStringLiteral("0");
    if (dataA < o.primoMovimento)
        return zero;
    // Moving the start up to the first movement matters for the opening value, which is priced on
    // the day before dataDa.
    dataDa = std::max(dataDa, o.primoMovimento);
    if (o.limite > 0 && dataA > o.limite)
        dataA = o.limite;
    // A table name cannot be bound as a parameter and goes into the SQL text itself, so it is
    // checked before any statement is built.
    if (!nomeTabellaValido(o.tabMovimenti))
        throw ErroreDati(QStringLiteral("Nome di tabella non valido: ") + o.tabMovimenti);
    const QString t = o.tabMovimenti;
    // The category's mandates: the team's copy by its rule, else the
    // client's holder rows; each movement once, however many of them name
    // him (a mandate he holds whose co-holder's row names him as its real
    // holder is not counted twice). The client's mandates are read first:
    // they are few beside the category's over the whole book.
    QString da = QStringLiteral(" FROM (TabCausali INNER JOIN (Mandati INNER JOIN %1 ON Mandati.ManMandato = %1.MovMandato)"
                                " ON TabCausali.Codice = %1.MovCausale) INNER JOIN TabProdotti"
                                " ON Mandati.ManProdotto = TabProdotti.Codice")
                     .arg(t);
    QString condizione;
    QVariantList valori;
    if (o.squadra > 0) {
        const MandatiSquadra squadra =
            mandatiSquadra(t + QStringLiteral(".MovMandato"), o.cliente, o.squadra, o.cointestazioni);
        condizione = QStringLiteral(" AND ") + squadra.sql;
        // Bound values are positional. The team's condition stands at the end of the WHERE clause,
        // so its values follow the day and the category.
        valori = QVariantList{dataA, categoria} + squadra.valori;
    } else {
        // In SQLite a CROSS JOIN keeps the left table as the outer loop, which forces the client's
        // mandates to be read first. The mid(6) cuts the leading " FROM " from the join text so
        // that it can be nested in brackets; changing the start of that text means changing the 6.
        da = QStringLiteral(" FROM (SELECT DISTINCT CoMandato FROM Cointestatari WHERE %1) AS Titolari CROSS JOIN (")
                 .arg(o.cointestazioni ? QStringLiteral("CoCliente = ? OR CoIntestato = ?")
                                       : QStringLiteral("(CoCliente = ? AND IFNULL(CoIntestato, 0) < 1)"
                                                        " OR CoIntestato = ?"))
            + da.mid(6) + QStringLiteral(")");
        condizione = QStringLiteral(" AND %1.MovMandato = Titolari.CoMandato").arg(t);
        // Here the two client placeholders sit in the FROM clause, ahead of the day and the
        // category, so they are bound first.
        valori = QVariantList{o.cliente, o.cliente, dataA, categoria};
    }
    QSqlQuery q(db().sql());
    q.setForwardOnly(true);
    richiedi(q.prepare(QStringLiteral("SELECT %1.MovMandato, %1.MovData, %1.MovImporto, %1.MovQuote, %1.MovSpese,"
                                      " %1.MovCommissioni, TabCausali.Segno, TabCausali.Tipo, Mandati.ManProdotto")
                               .arg(t)
                           + da
                           + QStringLiteral(" WHERE %1.MovData <= ? AND TabProdotti.BuoniCattivi > '0'"
                                            " AND TabProdotti.Categoria = ?%2 ORDER BY %1.MovMandato, %1.MovData")
                                 .arg(t, condizione)),
             q);
    for (const QVariant& b : valori)
        q.addBindValue(b);
    richiedi(q.exec(), q);
    double valore = 0, riferimento = 0, base = 0, trasferitoCat = 0;
    bool righe = false;
    // quote runs over all the rows read, while quotePrima keeps its value as it stood just before
    // the period; the amounts are split between prima and periodo in the same way.
    struct Mandato {
        QString codice, prodotto;
        double quote = 0, quotePrima = 0;
        ImportiMandato prima, periodo;   // what was put in before the start and in the period
    } m;
    // The units' value in euro at the day, as the situation values them (a
    // euro fund valued by amount: what was put in it).
    const auto valoreEuro = [&](int giorno, double quote, double investito, bool* detenuto = nullptr) {
        const ValoreIndice u = ValoreIndiceProdotto(m.prodotto, giorno, o.indici);
        const bool euro = u.moneta.isEmpty() || u.moneta.compare(o.indici.codEuro, Qt::CaseInsensitive) == 0;
        if (detenuto)
            *detenuto = MandatoDetenuto(quote, u.valore, investito, euro);
        return csvEuro(ValoreQuote(quote, u.valore, investito, euro), u.moneta, giorno, o.indici);
    };
    // Values the mandate at both ends of the period and adds it to the category. The opening value
    // stands in for what was invested earlier, so gains made before dataDa do not enter the
    // difference.
    const auto chiudi = [&] {
        if (m.codice.isNull())
            return;
        const double investitoPrima = InvestitoEffettivo(m.prima, o.netto);
        const double quotePrima = roundByFormat(m.quotePrima, 3);
        bool primaDetenuto = false;
        double apertura = 0;
        if (quotePrima != 0 || investitoPrima != 0) {   // else nothing before the start: no look-up
            apertura = roundByFormat(valoreEuro(dataDa - 1, quotePrima, investitoPrima, &primaDetenuto), 2);
            // A mandate not held on the eve of the period brings no opening value, even if the
            // valuation returned a small remainder.
            if (!primaDetenuto)
                apertura = 0;
        }
        const double investito = InvestitoEffettivo(m.periodo, o.netto);
        bool detenuto = false;
        // The closing value needs the whole investment, before and during the period, because a
        // euro fund valued by amount is worth what was put in it since the beginning.
        const double saldo =
            roundByFormat(valoreEuro(dataA, roundByFormat(m.quote, 3), investitoPrima + investito, &detenuto), 2);
        if (detenuto || o.mandatiChiusi) {
            const ImportiMandato& i = m.periodo;
            const double versato = o.netto ? i.versatoNetto : i.versatoLordo;
            const double saldoTrasf = o.netto ? i.trasferitoPNetto + i.trasferitoNNetto
                                              : i.trasferitoPLordo + i.trasferitoNLordo;
            valore += saldo;
            riferimento += investito + apertura;
            // The base counts money put to work: payments in, the opening value and net transfers
            // only when positive. With 500 paid in, transfers of -200 and an opening of 1000 it is
            // 1500, not 1300; withdrawals do not lower it either.
            base += versato + std::max(saldoTrasf, 0.0) + apertura;
            trasferitoCat += o.netto ? i.trasferitoPNetto : i.trasferitoPLordo;
        }
        m = Mandato();
    };
    while (q.next()) {
        righe = true;
        const QString codice = q.value(0).toString();
        if (codice != m.codice) {
            chiudi();
            m.codice = codice;
            m.prodotto = q.value(8).toString();
        }
        const int giorno = int(ValoreNumerico(q.value(1)));
        const double importo = ValoreNumerico(q.value(2));
        const double netto = importo - ValoreNumerico(q.value(4)) - ValoreNumerico(q.value(5));
        const QString segno = q.value(6).toString();
        const QString tipo = q.value(7).toString().toUpper();
        if (segno == QLatin1String("+"))
            m.quote += ValoreNumerico(q.value(3));
        else if (segno == QLatin1String("-"))
            m.quote -= ValoreNumerico(q.value(3));
        // A movement dated exactly dataDa belongs to the period, which agrees with the opening
        // being priced on the day before.
        if (segno.size() == 1 && tipo.size() == 1)
            SommaImporti(giorno >= dataDa ? m.periodo : m.prima, segno.front().toLatin1(), tipo.front().toLatin1(),
                         importo, netto);
        // Overwritten at each earlier row, so it ends as the units held before the start. This
        // relies on the rows being sorted by date within the mandate: +5 on day 10 and +3 on day
        // 20, with a start on day 15, leave quotePrima at 5 and quote at 8.
        if (giorno < dataDa)
            m.quotePrima = m.quote;
    }
    chiudi();
    if (!righe)
        return zero;
    const double differenza = valore - riferimento;
    double divisore = 0;
    // With percAssInvestito set, and when PercentualeSottoMassimo accepts the result, the gain is
    // measured on opening value plus net investment. Otherwise the base is used, with incoming
    // transfers added when versTrasf asks for them.
    if (o.percAssInvestito && PercentualeSottoMassimo(differenza, riferimento))
        divisore = riferimento;
    else
        divisore = o.versTrasf ? base + trasferitoCat : base;
    if (divisore == 0)
        return zero;
    // The absolute value keeps the sign of the gain when the divisor is negative: 50 over -200
    // gives 25, not -25.
    return csvA(differenza * 100 / std::abs(divisore));
}

// Reads a list of dates, each closed by a bar. An entry that is not a valid dd/MM/yyyy date is
// skipped without an error, so "31/12/2019|xx|" gives one date. An empty text is also fine: split
// returns one empty part, which removeLast takes away.
std::vector<DataEspSaldi> DateEspSaldi(const QString& impostazione)
{
    std::vector<DataEspSaldi> r;
    QStringList parti = impostazione.split(QLatin1Char('|'));
    parti.removeLast();   // what follows the last "|" (or the whole text without one)
    for (const QString& p : std::as_const(parti)) {
        const QString testo = p.trimmed();
        const QDate giorno = QDate::fromString(testo, QStringLiteral("dd/MM/yyyy"));
        if (giorno.isValid())
            r.push_back({testo, int(dayNumber(giorno))});
    }
    return r;
}

// Fills MovWeek once with the client's movements, then produces one line per week with its day,
// balance and net movement. SaldoSettimana and MovimentatoSettimana read that table, so they give
// meaningful figures only after this refill.
QStringList SerieSettimanale(const OpzioniSettimane& o)
{
    if (!nomeTabellaValido(o.tabMovimenti))
        throw ErroreDati(QStringLiteral("Nome di tabella non valido: ") + o.tabMovimenti);
    const QString t = o.tabMovimenti;
    // A work table that cannot be rebuilt is told as such, with the reason below.
    const auto transitorio = [] {
        throw ErroreDati(QStringLiteral("ERRORE NELLA GENERAZIONE DEL TRANSITORIO: MOVWEEK\n") + db().lastError());
    };
    Transaction tr;
    if (!db().exec(QStringLiteral("DELETE FROM MovWeek")))
        transitorio();
    // One statement, holders ORed: a mandate held both ways is copied once.
    // A team's copy takes its mandates by its rule.
    const MandatiSquadra titolari = o.squadra > 0
        ? mandatiSquadra(t + QStringLiteral(".MovMandato"), o.cliente, o.squadra, o.cointestati)
        : MandatiSquadra{QStringLiteral("%1.MovMandato IN (SELECT CoMandato FROM Cointestatari WHERE %2"
                                        " OR CoIntestato = ?)")
                             .arg(t, o.cointestati ? QStringLiteral("CoCliente = ?")
                                                   : QStringLiteral("(CoCliente = ? AND IFNULL(CoIntestato, 0) < 1)")),
                         {o.cliente, o.cliente}};
    // Movements dated on the situation day itself are left out by the strict comparison. The day's
    // placeholder comes before the holders' condition, and the bound values must keep that order.
    if (!db().exec(QStringLiteral(
                           "INSERT INTO MovWeek (MovData, MovImporto, MovQuote, MovSpese, MovCommissioni, ProdCodice,"
                           " CauTipo, CauSegno) SELECT %1.MovData, %1.MovImporto, %1.MovQuote, %1.MovSpese,"
                           " %1.MovCommissioni, TabProdotti.Codice, TabCausali.Tipo, TabCausali.Segno"
                           " FROM ((%1 INNER JOIN Mandati ON %1.MovMandato = Mandati.ManMandato)"
                           " INNER JOIN TabProdotti ON Mandati.ManProdotto = TabProdotti.Codice)"
                           " INNER JOIN TabCausali ON %1.MovCausale = TabCausali.Codice"
                           " INNER JOIN TabCategorie ON TabProdotti.Categoria = TabCategorie.Codice"
                           " WHERE %3 = 'N' AND %1.MovData < ? AND %2")
                           .arg(t, titolari.sql, sqlTipoCategoria()),
                       QVariantList{o.dataSituazione} + titolari.valori))
        transitorio();
    if (!tr.commit())
        transitorio();
    QStringList r;
    // Steps of seven days from the start, including the situation day only if a step lands on it:
    // from 100 to 115 the lines are for 100, 107 and 114. A start after the situation day gives an
    // empty list.
    for (int g = o.dataInizio; g <= o.dataSituazione; g += 7)
        r << formatNumber(g, QStringLiteral("dd/mm/yyyy")) + QLatin1Char(';') + csvSemplice(SaldoSettimana(g, o))
                + QLatin1Char(';') + csvSemplice(MovimentatoSettimana(g, o.lordo)) + QLatin1Char(';');
    return r;
}

namespace {

// What was put in and taken out of a product's mandates before the day, by
// kind of causal: the worth of a euro fund valued by amount.
ImportiMandato importiSettimana(const QString& prodotto, int data)
{
    // IFNULL is needed in the net sum: a null expense or commission would make the whole
    // difference null, and Sum would skip that movement.
    QSqlQuery q = db().query(
        QStringLiteral("SELECT CauSegno, upper(CauTipo), Sum(MovImporto),"
                       " Sum(MovImporto - IFNULL(MovSpese, 0) - IFNULL(MovCommissioni, 0)) FROM MovWeek"
                       " WHERE MovData < ? AND ProdCodice = ? GROUP BY CauSegno, upper(CauTipo)"),
        {data, prodotto});
    richiedi(q.isActive(), db().lastError());
    ImportiMandato importi;
    while (q.next()) {
        const QString segno = q.value(0).toString();
        const QString tipo = q.value(1).toString();
        if (segno.size() == 1 && tipo.size() == 1)
            SommaImporti(importi, segno.front().toLatin1(), tipo.front().toLatin1(), ValoreNumerico(q.value(2)),
                         ValoreNumerico(q.value(3)));
    }
    return importi;
}

} // namespace

// Balance of the movements dated before the given day, summed by product rather than by mandate,
// so units of several mandates in one product are added together before rounding and pricing. It
// reads MovWeek, which must already be filled.
double SaldoSettimana(int data, const OpzioniSettimane& o)
{
    QSqlQuery q = db().query(QStringLiteral("SELECT ProdCodice, Sum(CASE CauSegno WHEN '+' THEN MovQuote"
                                            " WHEN '-' THEN -MovQuote ELSE 0 END) FROM MovWeek WHERE MovData < ?"
                                            " GROUP BY ProdCodice ORDER BY ProdCodice"),
                             {data});
    richiedi(q.isActive(), db().lastError());
    // The price is that of the day before, matching the strict date limit of the query; a
    // saldoIniOggi of 1 moves it to the day itself.
    const int giorno = data - 1 + o.saldoIniOggi;
    double totale = 0;
    while (q.next()) {
        const QString prodotto = q.value(0).toString();
        const double quote = roundByFormat(ValoreNumerico(q.value(1)), 3);
        const ValoreIndice u = ValoreIndiceProdotto(prodotto, giorno, o.indici);
        // Valued as the situation values a mandate: a euro fund valued by
        // amount is worth what was put in it (read only for such a fund).
        const bool euro = u.moneta.trimmed().isEmpty() || u.moneta.trimmed() == o.indici.codEuro;
        const double investito =
            ValutatoPerImporto(u.valore, euro) ? InvestitoEffettivo(importiSettimana(prodotto, data), !o.lordo) : 0;
        // Here the rounding to 2 decimals comes after the conversion, so the total is a sum of
        // whole euro cents.
        totale += roundByFormat(csvEuro(ValoreQuote(quote, u.valore, investito, euro), u.moneta, giorno, o.indici), 2);
    }
    return totale;
}

// Net movement of the seven days from data to data + 6, both included, so consecutive weeks
// neither overlap nor leave a gap. Only causals of type V or P count, with the sign giving the
// direction: 500 with a plus and 200 with a minus give 300.
double MovimentatoSettimana(int data, bool lordo)
{
    QSqlQuery q = db().query(QStringLiteral("SELECT MovImporto, MovSpese, MovCommissioni, CauSegno FROM MovWeek"
                                            " WHERE MovData BETWEEN ? AND ? AND upper(CauTipo) IN ('V', 'P')"),
                             {data, data + 6});
    richiedi(q.isActive(), db().lastError());
    double r = 0;
    while (q.next()) {
        const double importo = ValoreNumerico(q.value(0));
        const double valore = lordo ? importo : importo - ValoreNumerico(q.value(1)) - ValoreNumerico(q.value(2));
        const QString segno = q.value(3).toString();
        if (segno == QLatin1String("+"))
            r += valore;
        else if (segno == QLatin1String("-"))
            r -= valore;
    }
    return r;
}

// Refills MovQuinse from the client's movements in the listed products, then sets four daily
// series side by side. Each cell holds three fields (day, amount, reference unit value), so a line
// has twelve columns, and there are as many lines as the longest series has rows.
QStringList SerieCasaFondi(const OpzioniCasaFondi& o)
{
    if (!nomeTabellaValido(o.tabMovimenti))
        throw ErroreDati(QStringLiteral("Nome di tabella non valido: ") + o.tabMovimenti);
    const QString t = o.tabMovimenti;
    {
        // The inner block ends the transaction before the reading queries start, so these work on
        // the committed table.
        Transaction tr;
        if (!db().exec(QStringLiteral("DELETE FROM MovQuinse")))
            throw ErroreDati(QStringLiteral("ERRORE NELLA PULIZIA DEL TRANSITORIO\n") + db().lastError());
        // Each movement once: a mandate the client holds in two ways, or a
        // product listed twice, does not double it. Every mandate he holds
        // a row of, whatever its real holder; a team's copy by its rule.
        const MandatiSquadra titolari = o.squadra > 0
            ? mandatiSquadra(t + QStringLiteral(".MovMandato"), o.cliente, o.squadra, o.cointestati)
            : MandatiSquadra{
                  QStringLiteral("%1.MovMandato IN (SELECT CoMandato FROM Cointestatari WHERE CoCliente = ?)").arg(t),
                  {o.cliente}};
        richiedi(db().exec(QStringLiteral("INSERT INTO MovQuinse (MovData, MovImporto, MovCausale)"
                                          " SELECT %1.MovData, %1.MovImporto, %1.MovCausale"
                                          " FROM %1 INNER JOIN Mandati ON %1.MovMandato = Mandati.ManMandato"
                                          " WHERE %1.MovData >= ?"
                                          " AND Mandati.ManProdotto IN (SELECT Codice FROM TabPellaro) AND %2")
                               .arg(t, titolari.sql),
                           QVariantList{o.primoGiorno} + titolari.valori),
                 db());
        richiedi(tr.commit(), db());
    }
    // Inflows, outflows, then both per causal code without the listed codes
    // (a Null in the list must not empty the sets, as NOT IN would).
    const QString senzaElencate =
        QStringLiteral(" AND TabCausali.Codice NOT IN (SELECT Codice FROM TabPellaroC WHERE Codice IS NOT NULL)");
    // The order of these entries is the order of the column groups in the output.
    const struct {
        const char* segno;
        bool perCausale;
    } insiemi[] = {{"+", false}, {"-", false}, {"+", true}, {"-", true}};
    // The four series largely share their days, so a value looked up for one is reused by the
    // others. It is stored already formatted.
    QHash<int, QString> indici;   // the reference product's unit value by day
    std::vector<QStringList> celle;
    qsizetype righe = 0;
    for (const auto& i : insiemi) {
        QSqlQuery q = db().query(
            QStringLiteral("SELECT MovQuinse.MovData, Sum(MovQuinse.MovImporto)"
                           " FROM MovQuinse INNER JOIN TabCausali ON MovQuinse.MovCausale = TabCausali.Codice"
                           " WHERE TabCausali.Segno = ?%1 GROUP BY MovQuinse.MovData%2 ORDER BY MovQuinse.MovData%2")
                .arg(i.perCausale ? senzaElencate : QString(),
                     i.perCausale ? QStringLiteral(", TabCausali.Codice") : QString()),
            {QString::fromLatin1(i.segno)});
        richiedi(q.isActive(), db().lastError());
        QStringList insieme;
        while (q.next()) {
            const int giorno = int(ValoreNumerico(q.value(0)));
            auto u = indici.constFind(giorno);
            if (u == indici.constEnd())
                u = indici.insert(giorno, csvSemplice(ValoreIndiceProdotto(o.riferimento, giorno, o.indici).valore));
            insieme << formatNumber(giorno, QStringLiteral("dd/mm/yyyy")) + QLatin1Char(';')
                    + csvSemplice(ValoreNumerico(q.value(1))) + QLatin1Char(';') + *u;
        }
        righe = std::max(righe, insieme.size());
        celle.push_back(insieme);
    }
    // A set that ran out repeats its last cell; one without rows has day 0
    // (a bare midnight), 0 and 0.
    const QString vuota = QStringLiteral("00:00:00;0;0");
    QStringList r;
    for (qsizetype n = 0; n < righe; ++n) {
        QStringList l;
        for (const QStringList& insieme : celle)
            l << (insieme.isEmpty() ? vuota : insieme[std::min(n, insieme.size() - 1)]);
        r << l.join(QLatin1Char(';'));
    }
    return r;
}

// Three outcomes: an empty setting gives 0, a valid date gives the day number before it, and
// unreadable text gives nullopt, so the caller can tell a missing date from a wrong one.
std::optional<int> PrimoGiornoCasaFondi(const QString& impostazione)
{
    const QString testo = impostazione.trimmed();
    if (testo.isEmpty())
        return 0;
    // The second pattern accepts days and months written with a single digit, such as 5/3/2020.
    for (const QString& formato : {QStringLiteral("dd/MM/yyyy"), QStringLiteral("d/M/yyyy")}) {
        const QDate giorno = QDate::fromString(testo, formato);
        if (giorno.isValid())
            return int(dayNumber(giorno)) - 1;
    }
    return std::nullopt;
}

// Copies the instalment figures of each sheet row into the matching entry. Those arrays are
// indexed by sheet row, so index 0 is not used. An entry is left as it was when its code is empty,
// when the row lies past the arrays or when the product recorded there differs.
void AggiungiRateCsv(std::vector<RigaPosizioneCsv>& righe, const QVector<QString>& prodotti,
                     const SaldiRecenti& recenti)
{
    for (size_t i = 0; i < righe.size(); ++i) {
        const size_t riga = i + 1;   // entry i is sheet row i + 1
        if (righe[i].codice.isEmpty() || riga >= size_t(prodotti.size()) || prodotti[qsizetype(riga)] != righe[i].codice
            || riga >= recenti.causali0().size())
            continue;
        // Only the length of causali0 has been checked; causali1 and periodici must be at least as
        // long.
        righe[i].pac = recenti.causali0()[riga];
        righe[i].rid = recenti.causali1()[riga];
        righe[i].trasferimento = recenti.periodici()[riga];
    }
}

// Each value is preceded by its separator and nothing closes the last one, so the text can be
// appended directly to an unfinished line. A unit value of exactly 1 leaves its field blank.
QString IndiciInizioFine(const QString& prodotto, int dataInizio, int dataSituazione, const OpzioniIndici& o,
                         const QString& formatoImporti)
{
    QString r;
    for (int data : {dataInizio, dataSituazione}) {
        const double u = ValoreIndiceProdotto(prodotto, data, o).valore;
        r += QLatin1Char(';');
        if (u != 1)
            r += formatNumber(u, formatoImporti);
    }
    return r;
}

// Up to three mandates of the product in code order, seven fields each. Missing blocks are padded,
// so the columns that follow keep their place however many mandates there are.
QString BlocchiMandatiProdotto(const QString& prodotto, int dataSituazione, bool mostraChiusi,
                               const OpzioniFigure& figure)
{
    // Closes the field left open by the text placed before the blocks, such as the one from
    // IndiciInizioFine.
    QString r = QStringLiteral(";");
    QSqlQuery q(db().sql());
    q.setForwardOnly(true);
    richiedi(q.prepare(QStringLiteral("SELECT MovCliente.MovMandato, Min(MovCliente.MovData),"
                                      " (SELECT FinRlordo FROM MovimentiFinti WHERE FinMandato = MovCliente.MovMandato)"
                                      " FROM MovCliente INNER JOIN Mandati ON MovCliente.MovMandato = Mandati.ManMandato"
                                      " WHERE Mandati.ManProdotto = ?"
                                      " GROUP BY MovCliente.MovMandato ORDER BY MovCliente.MovMandato")),
             q);
    q.addBindValue(prodotto);
    richiedi(q.exec(), q);
    int blocchi = 0;
    while (q.next() && blocchi < 3) {
        const double rendimento = ValoreNumerico(q.value(2));
        // A return that rounds to zero marks a mandate to skip unless closed ones are shown. The
        // skip comes before the counter, so it does not use up one of the three blocks.
        if (roundByFormat(rendimento, 2) == 0 && !mostraChiusi)
            continue;
        ++blocchi;
        const QString mandato = q.value(0).toString();
        const int primo = int(ValoreNumerico(q.value(1)));
        // Both ends count: a mandate opened on the situation day has been held 1 day.
        r += QString::number(dataSituazione - primo + 1) + QLatin1Char(';');
        r += formatNumber(rendimento, QStringLiteral("#0.00")) + QLatin1Char(';');
        r += CostoMedioMandato(mandato, figure) + QLatin1Char(';');
        // This figure belongs to the product and not to the mandate, so it appears in the first
        // block only; the later blocks keep the field empty.
        r += (blocchi == 1 ? InvestitoProdotto(prodotto, figure) : QString()) + QLatin1Char(';');
        r += CampoCsv(mandato) + QLatin1Char(';');
        r += formatNumber(primo, QStringLiteral("dd/mm/yy")) + QLatin1Char(';');
        r += csvSemplice(ValoreIndiceProdotto(prodotto, primo, figure.indici).valore) + QLatin1Char(';');
    }
    for (int b = blocchi + 1; b <= 3; ++b)
        r += QStringLiteral(";;;;;;;");
    return r;
}

// Names of the other people on the mandates the client holds, once each even when they share
// several with him. The text is not escaped here; ComponiSaldiCsv passes it through CampoCsv.
QString CointestatariCsv(int cliente)
{
    QSqlQuery q = db().query(QStringLiteral("SELECT DISTINCT Cointestatari.CoCliente, Clienti.CliRagsoc"
                                            " FROM Cointestatari INNER JOIN Clienti"
                                            " ON Cointestatari.CoCliente = Clienti.CliCodice"
                                            " WHERE Cointestatari.CoMandato IN (SELECT CoMandato FROM Cointestatari"
                                            " WHERE CoCliente = ?) ORDER BY Cointestatari.CoCliente"),
                             {cliente});
    richiedi(q.isActive(), db().lastError());
    // One field of the line: the names are kept apart by a comma, never by
    // the field separator (the interventions follow in their own columns).
    QStringList nomi;
    while (q.next())
        if (q.value(0).toInt() != cliente)
            nomi << q.value(1).toString().trimmed();
    return nomi.join(QStringLiteral(", "));
}

// Descriptions of the client's interventions, each already escaped and closed by a separator, so
// ComponiSaldiCsv appends the result as it is.
QString InterventiCsv(int cliente)
{
    // The attachment test must come first: naming the visite schema when it is not attached would
    // make the query fail. A missing database or table gives an empty text, not an error.
    if (!db().isAttached(QString::fromLatin1(Database::kVisits))
        || db().scalar(QStringLiteral("SELECT count(*) FROM visite.sqlite_master WHERE type = 'table'"
                                      " AND name = 'Azioni'")).toInt() == 0)
        return QString();
    QSqlQuery q = db().query(QStringLiteral("SELECT TabAzioni.TbaDescrizione FROM Azioni INNER JOIN TabAzioni"
                                            " ON Azioni.AzCodice = TabAzioni.TbaCodice"
                                            " WHERE Azioni.AzCliente = ? AND Azioni.AzDelete = ' '"),
                             {cliente});
    richiedi(q.isActive(), db().lastError());
    QString r;
    while (q.next())
        r += CampoCsv(q.value(0).toString()) + QLatin1Char(';');
    return r;
}

// Returns the sheet layout with row n at index n - 1. Unused rows become entries with an empty
// code: products on rows 5 and 7 give seven entries, with only indices 4 and 6 filled. If a row is
// listed twice, the one read last wins.
std::vector<RigaPosizioneCsv> RighePosizioneCsv()
{
    QSqlQuery q = db().query(QStringLiteral("SELECT Riga, Codice FROM TabProdExpo WHERE Riga > 0 ORDER BY Riga"));
    richiedi(q.isActive(), db().lastError());
    std::vector<RigaPosizioneCsv> r;
    while (q.next()) {
        const int riga = q.value(0).toInt();
        // Stopping, rather than skipping, is right because the rows arrive in ascending order. It
        // also bounds the size of the vector.
        if (riga > 10000)
            break;   // a placement past any sheet: nothing to write there
        if (int(r.size()) < riga)
            r.resize(size_t(riga));
        r[size_t(riga - 1)].codice = q.value(1).toString();
    }
    return r;
}

// The codes in row order, with the lowest row as the start of the category block. Without the
// table, or with no rows in it, the default result is returned.
CategorieEspCsv LeggiCategorieEspCsv()
{
    CategorieEspCsv r;
    if (db().scalar(QStringLiteral("SELECT count(*) FROM main.sqlite_master WHERE type = 'table'"
                                   " AND name = 'TabCategExpo'")).toInt() == 0)
        return r;
    QSqlQuery q = db().query(QStringLiteral("SELECT Riga, Codice FROM TabCategExpo ORDER BY Riga"));
    richiedi(q.isActive(), db().lastError());
    bool primo = true;
    while (q.next()) {
        if (primo)
            r.rigaInizio = q.value(0).toInt();
        primo = false;
        r.codici << q.value(1).toString();
    }
    return r;
}

// Assembles the lines in an order that readers can address by number: four heading lines, products
// at their sheet rows, remaining products, categories, then the fund-house and weekly blocks.
// Padding only adds lines; a block that has grown past its limit pushes the following ones down.
QByteArray ComponiSaldiCsv(const DatiSaldiCsv& d)
{
    QStringList righe;
    righe << QStringLiteral("Cliente;") + QString::number(d.cliente) + QLatin1Char(';') + CampoCsv(d.nome.trimmed())
                 + QLatin1Char(';') + CampoCsv(d.cointestatari) + QLatin1Char(';') + d.interventi;
    righe << d.totali;
    righe << QStringLiteral("dal;") + formatNumber(d.dataInizio, QStringLiteral("dd/mm/yyyy")) + QStringLiteral(";al;")
                 + formatNumber(d.dataSituazione, QStringLiteral("dd/mm/yyyy"));
    righe << QStringLiteral("Prodotto;Peso;Saldo;Saldo iniz.;Inv. eff.;  PAC;  RID;Trasf.per.;Indice iniz.;Indice fine;"
                            "GG giac.1;% annua 1;C.Medio 1;Inv.Eff.In.;Mandato 1;Apert.1;Indice In.1;"
                            "GG giac.2;% annua 2;C.Medio 2;;Mandato 2;Apert.2;Indice In.2;"
                            "GG giac.3;% annua 3;C.Medio 3;;Mandato 3;Apert.3;Indice In.3;;Versato;Peso Iniz.");

    // Marks the balances already written, so each product appears once, either at its sheet row or
    // in the list after the layout.
    std::vector<bool> scritto(d.saldi.prodotti.size(), false);
    // Share in percent to 2 decimals, with 0 for a zero total: 250 of 1000 gives 25.
    const auto peso = [](double parte, double totale) {
        return totale == 0 ? 0.0 : roundByFormat(parte / totale * 100, 2);
    };
    // A null riga is a product outside the layout: its three instalment fields stay empty but
    // their separators remain, keeping the later columns aligned.
    const auto lineaProdotto = [&](size_t k, const QString& descrizione, const RigaPosizioneCsv* riga) {
        const SaldoProdotto& p = d.saldi.prodotti[k];
        QString l = CampoCsv(descrizione) + QLatin1Char(';') + csvSemplice(peso(p.saldo, d.totaleSaldo))
            + QLatin1Char(';') + csvA(p.saldo) + QLatin1Char(';') + csvA(p.saldoIniziale) + QLatin1Char(';')
            + csvA(p.investito) + QLatin1Char(';');
        l += riga ? csvA(riga->pac) + QLatin1Char(';') + csvA(riga->rid) + QLatin1Char(';') + csvA(riga->trasferimento)
                  : QStringLiteral(";;");
        l += d.indici(p.codice) + d.blocchi(p.codice) + QLatin1Char(';') + csvA(p.versato) + QLatin1Char(';')
            + csvA(peso(p.saldoIniziale, d.saldi.totaleSaldoIniziale));
        return l;
    };
    for (size_t i = 4; i < d.righe.size(); ++i) {
        const RigaPosizioneCsv& riga = d.righe[i];
        const QString c = riga.codice.trimmed();
        // An empty line holds the place of an unused row; dropping it would shift the products
        // below.
        if (c.isEmpty()) {
            righe << QString();
            continue;
        }
        // Looks for the first balance of this code not yet written. A code placed on two rows
        // takes a second balance if there is one, otherwise the line with zeros below.
        size_t k = 0;
        while (k < d.saldi.prodotti.size() && (scritto[k] || d.saldi.prodotti[k].codice != riga.codice))
            ++k;
        if (k < d.saldi.prodotti.size()) {
            scritto[k] = true;
            righe << lineaProdotto(k, d.descrizione(riga.codice), &riga);
        } else {
            // Seven zeros fill the fields from Peso to Trasf.per., then come the two index values;
            // the mandate blocks are omitted.
            righe << CampoCsv(d.descrizione(riga.codice)) + QStringLiteral(";0;0;0;0;0;0;0") + d.indici(riga.codice);
        }
    }
    righe << QStringLiteral(" ");
    // The descriptions come from aggregato at the same index, so it must keep the order of
    // saldi.prodotti; past its end the name is left empty.
    for (size_t k = 0; k < d.saldi.prodotti.size(); ++k)
        if (!scritto[k])
            righe << lineaProdotto(k, k < d.aggregato.size() ? d.aggregato[k].descrizione : QString(), nullptr);
    while (righe.size() < d.rigaInizioCategorie - 2)
        righe << QStringLiteral(" ");
    QString anni = QStringLiteral("Categorie;");
    for (int a = 1990; a <= d.annoCorrente; ++a)
        anni += QString::number(a) + QLatin1Char(';');
    righe << anni;
    for (const CategoriaCsv& c : d.categorie) {
        QString l = CampoCsv(c.codice) + QLatin1Char(';');
        for (int a = 1990; a <= d.annoCorrente; ++a) {
            const int i = a - 1990;
            // Index 0 is the year 1990, as in the heading. Years past the end of the list, and all
            // the years of a category not shown, are written as 0; the latter also gets NC after
            // its last year.
            l += (c.mostrata && i < c.anni.size() ? c.anni[i] : QStringLiteral("0")) + QLatin1Char(';');
        }
        if (!c.mostrata)
            l += QStringLiteral("NC");
        righe << l;
    }
    if (d.casaFondi) {
        while (righe.size() < 500)
            righe << QStringLiteral(" ");
        righe << d.righeCasaFondi;
    }
    while (righe.size() < 599)
        righe << QStringLiteral(" ");
    righe << QStringLiteral("DATA;SALDO;MOVIMENTATO");
    righe << d.settimane;
    QByteArray out;
    for (const QString& l : std::as_const(righe))
        out += l.toUtf8() + "\r\n";
    return out;
}

// QSaveFile writes to a temporary file and replaces the target only at commit, so a failure part
// way leaves the previous export intact. Failing to open, a short write and a failed commit are
// all reported with the same message, and the system's error text goes in the detail.
Esito ScriviFileSaldiCsv(const QString& file, const QByteArray& dati)
{
    QSaveFile f(file);
    const auto inUso = [&] {
        return Esito::fallito(QStringLiteral("Il file ") + file + QStringLiteral(" è in uso"),
                              QStringLiteral("70: ") + f.errorString());
    };
    if (!f.open(QIODevice::WriteOnly))
        return inUso();
    if (f.write(dati) != dati.size() || !f.commit())
        return inUso();
    return Esito::riuscito();
}

} // namespace vestra
