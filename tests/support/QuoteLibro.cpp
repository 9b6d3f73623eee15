/*
 * Reads the movements in one pass, hands the stored figures of those that count to QuoteProposte
 * and compares its answer with the stored units. The same pass adds up the stored units, not the
 * proposed ones, mandate by mandate. Once the rows are read, those balances tell which mandates
 * went below zero and which were emptied by a withdrawal.
 */
#include "QuoteLibro.h"

#include <QSqlQuery>
#include <cmath>
#include <map>

#include "movements/EditorMovimenti.h"
#include "platform/db/Database.h"
#include "platform/util/Format.h"

namespace vestra::test {

QuoteDelLibro QuoteDelLibroAllaRegola(Database& d)
{
    QuoteDelLibro r;
    // The left joins keep a movement whose causal, mandate or product is missing; with no causal
    // the sign reads as empty and the row is skipped below. The date and code order makes the last
    // row seen of a mandate its latest movement.
    QSqlQuery q = d.query(QStringLiteral(
        "SELECT MovCodice, MovMandato, MovImportoMon, MovSpese, MovCommissioni, MovMonetaImp, MovMonetaInd,"
        " MovIndiceCmb, MovIndiceMon, MovQuote, COALESCE(TabCausali.Segno, ''), COALESCE(TabCausali.Tipo, ''),"
        " COALESCE(TabCategorie.Tipo, '') FROM Movimenti"
        " LEFT JOIN TabCausali ON TabCausali.Codice = MovCausale"
        " LEFT JOIN Mandati ON ManMandato = MovMandato"
        " LEFT JOIN TabProdotti ON TabProdotti.Codice = ManProdotto"
        " LEFT JOIN TabCategorie ON TabCategorie.Codice = TabProdotti.Categoria"
        " ORDER BY MovMandato, MovData, MovCodice"));
    // A stored figure as the editors' box holds it when the row is loaded.
    auto cifra = [](const QVariant& v) { return TestoCifra(QString::number(v.toDouble(), 'g', 17), v.toDouble()); };
    std::map<QString, double> tenute;
    std::map<QString, bool> ultimaUscita;
    while (q.next()) {
        const QString codice = q.value(0).toString();
        const QString segno = q.value(10).toString().trimmed();
        const QString tipo = q.value(11).toString().trimmed();
        // A causal that is neither + nor -, a reinvested coupon, a coupon
        // and a plus/minus value: their units count in no figure.
        if ((segno != QLatin1String("+") && segno != QLatin1String("-")) || tipo == QLatin1String("R")
            || tipo == QLatin1String("X") || tipo == QLatin1String("Y"))
            continue;
        ++r.contate;
        DatiQuote dq;
        dq.importo = cifra(q.value(2));
        dq.spese = cifra(q.value(3));
        dq.commissioni = cifra(q.value(4));
        dq.segnoCausale = segno;
        dq.monetaImporto = q.value(5).toString().trimmed();
        dq.monetaIndice = q.value(6).toString().trimmed();
        dq.cambioImporto = 1;
        dq.cambioIndice = q.value(7).toDouble();
        dq.valoreQuota = q.value(8).toDouble();
        dq.quoteFisse = q.value(12).toString().trimmed() == QLatin1String("S");
        // The rate of 1 set above holds for euros alone. A row in another currency is already in
        // contate, but its units stay out of the mandate's balance.
        if (dq.monetaImporto != QLatin1String("EUR")) {
            r.difformi << codice + QStringLiteral(": amount in ") + dq.monetaImporto;
            continue;
        }
        const std::optional<double> attese = QuoteProposte(dq);
        const double quote = q.value(9).toDouble();
        // When the rule proposes nothing, the row is listed with -1 as the worked out figure.
        if (!attese || std::fabs(quote - *attese) > 1e-9)
            r.difformi << QStringLiteral("%1: %2 <> %3").arg(codice).arg(quote, 0, 'f', 6).arg(attese.value_or(-1), 0, 'f', 6);
        // Compares with the units the whole amount would buy: 1000 at rate 1 and unit value 10
        // gives 100.000, so a deposit with fees of 20 and 98 stored units is counted. Fees too
        // small to change the third decimal are not.
        if (segno == QLatin1String("+") && q.value(3).toDouble() + q.value(4).toDouble() > 0
            && std::fabs(quote - roundByFormat(q.value(2).toDouble() * dq.cambioIndice / dq.valoreQuota, 3)) > 1e-9) {
            ++r.conSpese;
            if (dq.monetaIndice != dq.monetaImporto)
                ++r.conSpeseEstere;
        }
        const QString mandato = q.value(1).toString();
        tenute[mandato] += segno == QLatin1String("+") ? quote : -quote;
        ultimaUscita[mandato] = segno == QLatin1String("-");
    }
    // Sums of doubles leave residues (0.1 + 0.2 - 0.3 is not exactly 0), so less than half a
    // thousandth either way counts as empty.
    for (const auto& [mandato, quote] : tenute) {
        if (quote <= -0.0005)
            r.sottoZero << mandato;
        else if (std::fabs(quote) < 0.0005 && ultimaUscita[mandato])
            ++r.vuotati;
    }
    return r;
}

} // namespace vestra::test
