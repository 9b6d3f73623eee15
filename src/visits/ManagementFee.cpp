/*
 * Works out management fees and expenses per mandate over a period and leaves the printable list
 * in the work table PrtCorpo. EstraiManagementFee reads the mandates, sums their movements into
 * units, amounts and commissions, values them at the end date and writes rows per mandate, client
 * or product, all in one transaction. NormalizzaPercentualiProdotti replaces Null percentages in
 * the products, but the extraction also copes with those still Null. LeggiRigheFee and
 * PreparaStampaFee work on whatever the last extraction left in PrtCorpo, so they come after it.
 */
#include "visits/ManagementFee.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QVector>
#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/db/Database.h"
#include "platform/db/LetturaVeloce.h"
#include "platform/db/Transaction.h"
#include "platform/util/Convert.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Format.h"

namespace vestra {

namespace {

const QString kImporto = QStringLiteral("#,###,###,##0.00");
// The per-mandate list stores numbers read back from text in these formats, so changing the
// decimals here changes the stored values too, not just their look.
const QString kPercentuale = QStringLiteral("#,###,##0.0000");
const QString kErroreFee = QStringLiteral("ERRORE NELLA GENERAZIONE DEL TRANSITORIO: PrtCorpo");

// One mandate as seen by one holder: a mandate with two holders gives two of these, differing in
// client and name. Percentages are in percent units, so 1.5 means 1.5%.
struct MandatoFee {
    QString mandato, prodotto, descrizione, nome, moneta;
    int cliente = 0;
    double perc1 = 0, perc2 = 0, perc3 = 0, perc4 = 0, percSpese = 0;
};

// One mandate's results. Balance, fees and percentages stay 0 when the mandate has no units left
// and closed ones are not wanted, while the expenses are still filled in.
struct Calcolo {
    double saldo = 0, fee1 = 0, fee2 = 0, spese = 0, pct1 = 0, pct2 = 0;
};

// Running sums of a group. Percentages are left out because they cannot be added: the group's own
// are derived from the summed fees and balance when it is closed.
struct Gruppo {
    double saldo = 0, fee1 = 0, fee2 = 0, spese = 0;
    void aggiungi(const Calcolo& c)
    {
        saldo += c.saldo;
        fee1 += c.fee1;
        fee2 += c.fee2;
        spese += c.spese;
    }
};

QString data(int giorno)
{
    return formatDate(dateFromDayNumber(giorno), QStringLiteral("dd/mm/yyyy"));
}

} // namespace

Esito NormalizzaPercentualiProdotti(double percCommissioni)
{
    Database& d = db();
    // Nothing is written when no percentage is Null, nor where the products
    // cannot be written (a book opened for consultation): the statement
    // reads a Null percentage as this step would have stored it.
    bool letto = false;
    const QVariant nulle = d.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM TabProdotti WHERE Perc1 IS NULL"
                                                   " OR Perc2 IS NULL OR Perc3 IS NULL OR Perc4 IS NULL"
                                                   " OR PercSpese IS NULL)"),
                                    {}, &letto);
    if (!letto || !nulle.isValid())
        return Esito::fallito(QStringLiteral("ERRORE IN AGGIORNAMENTO PRODOTTI"), d.lastError());
    if (nulle.toInt() == 0 || d.isTableReadOnly(QStringLiteral("TabProdotti")))
        return Esito::riuscito();
    Transaction tr(d);
    // The chain stops at the first statement that fails and commits only if all five succeeded, so
    // the products never keep a partial replacement.
    const bool ok = tr.active() && d.exec(QStringLiteral("UPDATE TabProdotti SET Perc1 = 0 WHERE Perc1 IS NULL"))
                    && d.exec(QStringLiteral("UPDATE TabProdotti SET Perc2 = 0 WHERE Perc2 IS NULL"))
                    && d.exec(QStringLiteral("UPDATE TabProdotti SET Perc3 = 0 WHERE Perc3 IS NULL"))
                    && d.exec(QStringLiteral("UPDATE TabProdotti SET Perc4 = 0 WHERE Perc4 IS NULL"))
                    && d.exec(QStringLiteral("UPDATE TabProdotti SET PercSpese = ? WHERE PercSpese IS NULL"),
                              {PercentualeSpeseNulla(percCommissioni)})
                    && tr.commit();
    return ok ? Esito::riuscito() : Esito::fallito(QStringLiteral("ERRORE IN AGGIORNAMENTO PRODOTTI"), d.lastError());
}

Esito SvuotaElencoFee()
{
    Database& d = db();
    return d.exec(QStringLiteral("DELETE FROM PrtCorpo")) ? Esito::riuscito() : Esito::fallito(kErroreFee, d.lastError());
}

// Combines a percentage with a share of it, where the share is itself a percentage: 2 with a share
// of 50 gives 50 * 2 / 100 = 1.0000. If only one of the two is positive it is used alone, so a
// missing share does not bring the fee down to zero.
double PercentualeEffettiva(double perc, double quota)
{
    if (perc > 0 && quota > 0)
        return roundByFormat(quota * perc / 100, 4);
    if (perc > 0)
        return perc;
    if (quota > 0)
        return quota;
    return perc;
}

// Same combination for a single movement, but the combined percentage is not rounded, only the
// resulting amount: 1000 with 2 and 50 gives p = 1 and 10.00. With neither percentage positive the
// result is 0.
double QuotaCommissioneMovimento(double importo, double perc1, double perc2)
{
    double p = perc1;
    if (perc1 > 0 && perc2 > 0)
        p = perc1 * perc2 / 100;
    else if (perc2 > 0)
        p = perc2;
    return p > 0 ? roundByFormat(importo / 100 * p, 2) : 0;
}

Esito EstraiManagementFee(const OpzioniFee& opzioni, TotaliFee& totali)
{
    totali = TotaliFee{};
    OpzioniFee o = opzioni;
    // The queries and the period test rely on dataDa being the earlier day, so dates given the
    // wrong way round are swapped in the local copy.
    if (o.dataDa > o.dataA)
        std::swap(o.dataDa, o.dataA);
    // A table name cannot be bound as a parameter and goes into the SQL text as it is, so it is
    // checked before any statement is built.
    richiedi(nomeTabellaValido(o.tabMovimenti), QStringLiteral("Tabella movimenti non valida: ") + o.tabMovimenti);
    Database& d = db();
    Transaction tr(d);
    // Common way out once the transaction is active. The rollback brings back the previous list,
    // which would then pass for the result of this request, so PrtCorpo is emptied again outside
    // the transaction and the totals return to zero.
    auto fallita = [&](const QString& errore) {
        tr.rollback();
        d.exec(QStringLiteral("DELETE FROM PrtCorpo"));
        totali = TotaliFee{};
        return Esito::fallito(kErroreFee, errore);
    };
    if (!tr.active())
        return Esito::fallito(kErroreFee, d.lastError());
    if (!d.exec(QStringLiteral("DELETE FROM PrtCorpo")) || !d.exec(QStringLiteral("DELETE FROM PrtPiede")))
        return fallita(d.lastError());

    // The mandates, once for every holder row.
    const QString tipo = o.tipoElenco.trimmed();
    const bool tutte = tipoECTutti(tipo);
    // A Null expense percentage counts as the default the window's opening
    // stores in its place (a Null fee percentage as 0): where the products
    // cannot be written it is still Null.
    QString sql = QStringLiteral(
        "SELECT m.ManMandato, c.CliCodice, c.CliRagsoc, p.Codice, p.Descrizione, p.Perc1, p.Perc2, p.Perc3, p.Perc4,"
        " COALESCE(p.PercSpese, ?), p.Moneta FROM Clienti c INNER JOIN Cointestatari co ON c.CliCodice = co.CoCliente"
        " INNER JOIN Mandati m ON co.CoMandato = m.ManMandato INNER JOIN TabProdotti p ON m.ManProdotto = p.Codice");
    // Values must be added in the order of the question marks in the text: first the one in
    // COALESCE, then the statement type, then the client. A new condition has to keep its text and
    // its value in step.
    QVariantList valori{PercentualeSpeseNulla(o.percCommissioni)};
    QStringList dove;
    if (!tutte) {
        sql += QStringLiteral(" INNER JOIN TabCategorie cat ON p.Categoria = cat.Codice");
        dove << QStringLiteral("cat.Codice IN (SELECT Categoria FROM TabTipoEC WHERE Codice = ?)");
        valori << tipo;
    }
    if (o.cliente > 0) {
        dove << QStringLiteral("c.CliCodice = ?");
        valori << o.cliente;
    }
    if (!dove.isEmpty())
        sql += QStringLiteral(" WHERE ") + dove.join(QStringLiteral(" AND "));
    // The grouping further down closes a group when the key changes from one row to the next, so
    // rows of the same product or client must arrive next to each other.
    sql += o.perProdotto ? QStringLiteral(" ORDER BY p.Codice, m.ManMandato") : QStringLiteral(" ORDER BY c.CliCodice, m.ManMandato");
    LetturaVeloce sel(d, sql);
    for (int i = 0; i < valori.size(); ++i)
        sel.bindValue(i, valori.at(i));
    QVector<MandatoFee> mandati;
    while (sel.next()) {
        MandatoFee m;
        m.mandato = sel.text(0);
        m.cliente = int(ValoreNumerico(sel.value(1)));
        m.nome = sel.text(2);
        m.prodotto = sel.text(3);
        m.descrizione = sel.text(4);
        m.perc1 = roundByFormat(ValoreNumerico(sel.value(5)), 6);
        m.perc2 = roundByFormat(ValoreNumerico(sel.value(6)), 6);
        m.perc3 = roundByFormat(ValoreNumerico(sel.value(7)), 6);
        m.perc4 = roundByFormat(ValoreNumerico(sel.value(8)), 6);
        m.percSpese = roundByFormat(ValoreNumerico(sel.value(9)), 6);
        m.moneta = sel.text(10).trimmed();
        // An empty currency is taken as the euro, which makes the later comparison skip the
        // exchange rate.
        if (m.moneta.isEmpty())
            m.moneta = o.indici.codEuro;
        mandati.push_back(m);
    }
    // The loop ends in the same way on the last row and on a read error, so this test is what
    // keeps a partial list of mandates from being used.
    if (!sel.ok())
        return fallita(sel.error());

    CacheIndici cache(o.indici);
    // The causals' kind and sign, read once and looked up by the row's own
    // bytes (no copy per movement); the last one found is tried first, as a
    // mandate's movements often come in runs of one causal.
    struct CausaleFee {
        QByteArray codice;
        char tipo = ' ', segno = ' ';
    };
    std::vector<CausaleFee> causali;
    {
        LetturaVeloce c(d, QStringLiteral("SELECT Codice, Tipo, Segno FROM TabCausali"));
        while (c.next()) {
            const QByteArray t = c.bytes(1).toByteArray().trimmed().toUpper();
            const QByteArray g = c.bytes(2).toByteArray().trimmed();
            const QByteArray codice = c.bytes(0).toByteArray();
            // The first of two equal codes wins.
            if (std::none_of(causali.begin(), causali.end(), [&](const CausaleFee& x) { return x.codice == codice; }))
                causali.push_back({codice, t.isEmpty() ? ' ' : t.at(0), g.isEmpty() ? ' ' : g.at(0)});
        }
        if (!c.ok())
            return fallita(d.lastError());
    }
    LetturaVeloce mov(d, QStringLiteral("SELECT MovData, MovImporto, MovQuote, MovCommissioni, MovPerc1, MovPerc2,"
                                        " MovCausale FROM %1 WHERE MovMandato = ? AND MovData < ?")
                             .arg(o.tabMovimenti),
                      LetturaVeloce::Conservata::Si);
    // The keys are views into the codes held by causali and the values point at its elements, so
    // causali must not grow or change from here on.
    std::unordered_map<std::string_view, const CausaleFee*> perCodice;
    for (const CausaleFee& x : causali)
        perCodice.emplace(std::string_view(x.codice.constData(), size_t(x.codice.size())), &x);
    const CausaleFee* ultima = nullptr;
    auto trovaCausale = [&](QByteArrayView codice) -> const CausaleFee* {
        const std::string_view v(codice.data() ? codice.data() : "", size_t(codice.size()));
        if (ultima && std::string_view(ultima->codice.constData(), size_t(ultima->codice.size())) == v)
            return ultima;
        const auto it = perCodice.find(v);
        if (it == perCodice.end())
            return nullptr;
        // Only a hit replaces the remembered causal; an unknown code leaves it as it was, ready
        // for the next row.
        ultima = it->second;
        return ultima;
    };
    // A mandate's movement sums, read once: a mandate with a second holder
    // comes back for each holder with the same movements and the same end.
    struct Somme {
        double quote = 0, importi = 0, quotaComm = 0, commissioni = 0;
    };
    QHash<QString, Somme> lette;
    // One movement row (its columns from c0 on: date, amount, units,
    // commissions, the two percentages, causal) into a mandate's sums.
    auto somma = [&](Somme& x, const LetturaVeloce& q, int c0) {
        // c0 is 0 for the read of a single mandate and 1 for the read of the whole book, whose
        // first column is the mandate code. Both SELECTs must therefore keep the other seven
        // columns in the same order. A movement whose causal is not in the table adds nothing, not
        // even its commissions.
        const CausaleFee* causale = trovaCausale(q.colonna(c0 + 6).bytes());
        if (!causale)
            return;
        const char t = causale->tipo;
        const char segno = causale->segno;
        if (o.soloVP && t != 'V' && t != 'P')
            return;
        const double importo = q.colonna(c0 + 1).real();
        // A causal with neither sign gives 0: the movement leaves units and amounts unchanged, but
        // its commissions can still count below.
        const int verso = segno == '+' ? 1 : (segno == '-' ? -1 : 0);
        // Kind X moves money and goes into the amounts; Y and R touch neither sum; the other kinds
        // move units, which are valued later at the product's price.
        if (t == 'X')
            x.importi += verso * importo;
        else if (t != 'Y' && t != 'R')
            x.quote += verso * q.colonna(c0 + 2).real();
        // Units and amounts need the whole history, commissions just the period. With dataDa 100
        // and dataA 130, a movement of day 90 changes the units only, one of day 100 counts for
        // both, and one of day 130 is already left out by the query.
        if (q.colonna(c0).real() >= o.dataDa) {
            x.commissioni += q.colonna(c0 + 3).real();
            x.quotaComm += QuotaCommissioneMovimento(importo, q.colonna(c0 + 4).real(), q.colonna(c0 + 5).real());
        }
    };
    // Every client's statement: the movements of the whole book in one
    // ordered read, each mandate's rows (as its own look-up matches them:
    // the trimmed code, under NOCASE) summed in the same order.
    std::unordered_map<std::string, Somme> dalLibro;
    const bool unaLettura = o.cliente <= 0 && !mandati.isEmpty();
    if (unaLettura) {
        // An entry is made in advance for each listed mandate, so rows of other mandates find none
        // and are skipped. A mandate repeated for a second holder keeps its single entry.
        for (const MandatoFee& m : std::as_const(mandati))
            dalLibro.emplace(chiaveNoCase(QByteArrayView(m.mandato.trimmed().toUtf8())), Somme{});
        LetturaVeloce libro(d, QStringLiteral("SELECT MovMandato, MovData, MovImporto, MovQuote, MovCommissioni,"
                                              " MovPerc1, MovPerc2, MovCausale FROM %1 WHERE MovData < ?"
                                              " ORDER BY MovMandato, MovData")
                                   .arg(o.tabMovimenti));
        libro.bind(0, o.dataA);
        CodiceInLettura codice;
        Somme* x = nullptr;
        while (libro.next()) {
            if (!libro.isText(0))
                continue;
            // The map is searched only when the code changes; until then x keeps pointing at the
            // current mandate's sums, or is null if that mandate is not listed. Nothing is
            // inserted during the loop, so the pointer stays valid.
            if (codice.nuovo(libro.bytes(0))) {
                const auto it = dalLibro.find(codice.chiave());
                x = it != dalLibro.end() ? &it->second : nullptr;
            }
            if (x)
                somma(*x, libro, 1);
        }
        if (!libro.ok())
            return fallita(libro.error());
    }
    // Gives a mandate's sums from the first source that has them: those already worked out, the
    // read of the whole book, or a query for this mandate alone. It returns false only when that
    // query fails.
    auto leggiSomme = [&](const MandatoFee& m, Somme& x) -> bool {
        const auto it = lette.constFind(m.mandato);
        if (it != lette.constEnd()) {
            x = *it;
            return true;
        }
        x = Somme{};
        const QByteArray codice = m.mandato.trimmed().toUtf8();
        if (unaLettura) {
            // The key is built exactly as when the entries were made from this same list, so at()
            // finds it. Change one and the other must follow.
            x = dalLibro.at(chiaveNoCase(QByteArrayView(codice)));
        } else {
            // The same prepared statement serves one mandate after another, so it is reset before
            // the new values are bound.
            mov.reset();
            mov.bindSenzaCopia(0, QByteArrayView(codice));
            mov.bind(1, o.dataA);
            while (mov.next())
                somma(x, mov, 0);
            if (!mov.ok())
                return false;
        }
        // Rounding comes before the test for positive units, because sums of decimals leave
        // residues: 0.1 + 0.2 - 0.3 gives about 0.00000000000000006, which would make an emptied
        // mandate look open.
        x.quote = roundByFormat(x.quote, 3);
        lette.insert(m.mandato, x);
        return true;
    };
    // One mandate's balance, fees and expenses, added to the list totals.
    auto CalcolaFeeMandato = [&](const MandatoFee& m, Calcolo& c) -> bool {
        c = Calcolo{};
        Somme x;
        if (!leggiSomme(m, x))
            return false;
        if (o.chiusi || x.quote > 0) {
            // Price at the end date times units, plus the signed amounts: 100 units at 12.5 with
            // amounts of -50 make 1200. The rate is in currency per euro, hence the division: at
            // 1.2 the balance becomes 1000.
            double saldo = cache.valore(m.prodotto, o.dataA).valore * x.quote + x.importi;
            if (m.moneta != o.indici.codEuro) {
                const double r = cache.cambio(m.moneta, o.dataA).valore;
                if (r > 0)
                    saldo /= r;
            }
            c.saldo = roundByFormat(saldo, 2);
            c.pct1 = PercentualeEffettiva(m.perc1, m.perc2);
            // The fee is taken on the rounded balance and is not rounded itself: 1000.00 at 1%
            // gives 10. Groups add up these unrounded fees, and rounding is left to the totals and
            // to the formatted text.
            c.fee1 = c.saldo / 100 * c.pct1;
            c.pct2 = PercentualeEffettiva(m.perc3, m.perc4);
            c.fee2 = c.saldo / 100 * c.pct2;
            totali.fee1 += c.fee1;
            totali.fee2 += c.fee2;
            totali.saldo += c.saldo;
        }
        totali.fee1 = roundByFormat(totali.fee1, 2);
        totali.fee2 = roundByFormat(totali.fee2, 2);
        // Expenses are a percentage of the period's commissions plus the shares computed movement
        // by movement: commissions of 200 at 25% and shares of 10 give 60.00. This stands outside
        // the balance test, so a mandate emptied during the period still shows its expenses.
        c.spese = roundByFormat(x.commissioni / 100 * m.percSpese + x.quotaComm, 2);
        totali.spese += c.spese;
        return true;
    };
    const QString ins = QStringLiteral(
        "INSERT INTO PrtCorpo (CCampo1, CCampo2, CCampo3, CCampo4, CCampo5, CCampo6, CCampo7, CCampo8, CCampo9,"
        " CCampo10, CNumero1, CNumero2, CNumero3, CNumero4, CNumero5, CNumero6, CNumero7, CNumero8)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?)");
    // Writes one row, with each figure both as formatted text and as a number that can be sorted.
    // With arrotondati the number is read back from the text, so a percentage of 1.23456 is stored
    // as 1.2346; without it the full value is kept. The 17 values must follow the placeholders, as
    // CNumero2 is a fixed 0 and takes none.
    auto scrivi = [&](const QString& c1, const QString& c2, int cliente, double saldo, double pct1, double fee1,
                      double spese, double pct2, double fee2, bool arrotondati) {
        const QString t[6] = {formatNumber(saldo, kImporto), formatNumber(pct1, kPercentuale), formatNumber(fee1, kImporto),
                              formatNumber(spese, kImporto), formatNumber(pct2, kPercentuale), formatNumber(fee2, kImporto)};
        QVariantList v{c1, c2, t[0], t[1], t[2], t[3], t[4], t[5], data(o.dataDa), data(o.dataA), cliente};
        if (arrotondati) {
            for (const QString& x : t)
                v << ValoreNumerico(x);
        } else {
            v << saldo << pct1 << fee1 << spese << pct2 << fee2;
        }
        QSqlQuery& q = d.cached(ins);
        for (const QVariant& x : std::as_const(v))
            q.addBindValue(x);
        const bool ok = q.exec();
        q.finish();
        if (!ok)
            return false;
        ++totali.righe;
        return true;
    };
    // Unless closed mandates are wanted, a row needs a positive balance or positive expenses:
    // balance 0 with expenses 12.50 is listed, 0 with 0 is not.
    auto qualifica = [&](double saldo, double spese) { return o.chiusi || saldo > 0 || spese > 0; };

    // One row per mandate, by client.
    auto ScriviFeePerMandato = [&]() -> bool {
        for (const MandatoFee& m : std::as_const(mandati)) {
            Calcolo c;
            if (!CalcolaFeeMandato(m, c))
                return false;
            if (qualifica(c.saldo, c.spese)
                && !scrivi(m.nome, m.mandato.trimmed(), m.cliente, c.saldo, c.pct1, c.fee1, c.spese, c.pct2, c.fee2, true))
                return false;
        }
        return true;
    };
    // One row per group: by client code, or by product (and mandate when
    // shown).
    auto scriviPerGruppi = [&](bool perProdotto) -> bool {
        // Adds up consecutive mandates and writes the group when its key changes. ultimo points
        // into mandati, which is not modified meanwhile, and supplies the names for the row
        // because by then the current mandate already belongs to the next group.
        Gruppo g;
        const MandatoFee* ultimo = nullptr;
        auto chiudi = [&]() -> bool {
            if (!ultimo)
                return true;
            bool ok = true;
            if (qualifica(g.saldo, g.spese)) {
                // The group's percentage is the average weighted by balance: 1000 at 1% and 3000
                // at 2% give fees of 10 + 60, and 70 * 100 / 4000 = 1.75. Without a positive
                // balance it is 0, which also avoids dividing by zero.
                const double p1 = g.saldo > 0 ? g.fee1 * 100 / g.saldo : 0;
                const double p2 = g.saldo > 0 ? g.fee2 * 100 / g.saldo : 0;
                ok = perProdotto
                         ? scrivi(ultimo->prodotto + QLatin1Char('-') + ultimo->descrizione, ultimo->mandato.trimmed(), 0,
                                  g.saldo, p1, g.fee1, g.spese, p2, g.fee2, false)
                         : scrivi(ultimo->nome, QStringLiteral(" "), ultimo->cliente, g.saldo, p1, g.fee1, g.spese, p2,
                                  g.fee2, false);
            }
            g = Gruppo{};
            return ok;
        };
        for (const MandatoFee& x : std::as_const(mandati)) {
            MandatoFee m = x;
            if (ultimo) {
                const bool cambia = perProdotto
                                        ? (m.prodotto != ultimo->prodotto || (o.mandati && m.mandato != ultimo->mandato))
                                        : m.cliente != ultimo->cliente;
                if (cambia && !chiudi())
                    return false;
            }
            // Only the product list replaces an expense percentage of 0 with the general one, and
            // does so on the copy m. The sums kept per mandate are not affected, since they hold
            // commissions before any percentage is applied.
            if (perProdotto && m.percSpese == 0)
                m.percSpese = o.percCommissioni;
            Calcolo c;
            if (!CalcolaFeeMandato(m, c))
                return false;
            if (qualifica(c.saldo, c.spese))
                g.aggiungi(c);
            ultimo = &x;
        }
        // No key change follows the last group, so it is written here. With no mandates at all
        // ultimo is still null and nothing is written.
        return chiudi();
    };
    auto ScriviFeePerCliente = [&] { return scriviPerGruppi(false); };
    auto ScriviFeePerProdotto = [&] { return scriviPerGruppi(true); };

    // The product grouping takes precedence; there the mandates option only splits each product by
    // mandate, while otherwise it chooses between a row per mandate and one per client.
    const bool scritte = o.perProdotto ? ScriviFeePerProdotto() : (o.mandati ? ScriviFeePerMandato() : ScriviFeePerCliente());
    if (!scritte)
        return fallita(d.lastError());
    if (!tr.commit())
        return fallita(d.lastError());
    return Esito::riuscito();
}

namespace {

// Shared by the grid's read and the print copy. Its 17 columns must match, in number and order,
// both the loop in LeggiRigheFee and the TCampo and TNumero list in PreparaStampaFee.
const QString kTestaFee = QStringLiteral("CCampo1, CCampo2, CCampo3, CCampo4, CCampo5, CCampo6, CCampo7, CCampo8, CCampo9,"
                                         " CCampo10, CNumero1, CNumero3, CNumero4, CNumero5, CNumero6, CNumero7, CNumero8");

// The field name goes straight into the SQL, so callers pass only names they have checked. Name
// and second column settle ties in the same direction: CNumero3 descending gives CNumero3 DESC,
// CCampo1 DESC, CCampo2 DESC.
QString ordineFee(const QString& campo, bool ascendente)
{
    const QString dir = ascendente ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
    const QString c = campo.isEmpty() ? QStringLiteral("CCampo1") : campo;
    return QStringLiteral(" ORDER BY ") + c + dir + QStringLiteral(", CCampo1") + dir + QStringLiteral(", CCampo2") + dir;
}

} // namespace

// Columns from 2 on map to the numeric fields and not to their formatted text, which would sort 10
// before 9. Outside 0 to 7 the result is a null string.
QString CampoOrdineFee(int colonna)
{
    static const char* const campi[8] = {"CCampo1", "CCampo2", "CNumero3", "CNumero4",
                                         "CNumero5", "CNumero6", "CNumero7", "CNumero8"};
    return colonna >= 0 && colonna < 8 ? QString::fromLatin1(campi[colonna]) : QString();
}

QVector<QVariantList> LeggiRigheFee(const QString& campo, bool ascendente)
{
    // Only a field of the list's own can reach the statement.
    QString c = campo;
    bool noto = false;
    for (int i = 0; i < 8; ++i)
        noto = noto || CampoOrdineFee(i) == c;
    if (!noto)
        c = QStringLiteral("CCampo1");
    Database& d = db();
    QSqlQuery q = d.query(QStringLiteral("SELECT ") + kTestaFee + QStringLiteral(" FROM PrtCorpo") + ordineFee(c, ascendente));
    richiedi(q.isActive(), d.lastError());
    QVector<QVariantList> righe;
    while (q.next()) {
        QVariantList r;
        for (int i = 0; i < 17; ++i)
            r << q.value(i);
        righe << r;
    }
    return righe;
}

// Copies the list into PrtTesta in the requested order, with an unknown field falling back to
// CCampo1. Emptying and refilling share one transaction, so a failed copy is not committed with
// the table left empty.
Esito PreparaStampaFee(const QString& campo, bool ascendente)
{
    QString c = campo;
    bool noto = false;
    for (int i = 0; i < 8; ++i)
        noto = noto || CampoOrdineFee(i) == c;
    if (!noto)
        c = QStringLiteral("CCampo1");
    Database& d = db();
    Transaction tr(d);
    const bool ok = tr.active() && d.exec(QStringLiteral("DELETE FROM PrtTesta"))
                    && d.exec(QStringLiteral("INSERT INTO PrtTesta (TCampo1, TCampo2, TCampo3, TCampo4, TCampo5, TCampo6,"
                                             " TCampo7, TCampo8, TCampo9, TCampo10, TNumero1, TNumero3, TNumero4, TNumero5,"
                                             " TNumero6, TNumero7, TNumero8) SELECT ")
                              + kTestaFee + QStringLiteral(" FROM PrtCorpo") + ordineFee(c, ascendente))
                    && tr.commit();
    return ok ? Esito::riuscito() : Esito::fallito(QStringLiteral("ERRORE 3: AGGIORNAMENTO TEMPORANEI DI STAMPA"), d.lastError());
}

} // namespace vestra
