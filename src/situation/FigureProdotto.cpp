#include "situation/FigureProdotto.h"

#include <QSqlError>
#include <QSqlQuery>

#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/lookups/MovimentiCliente.h"
#include "platform/db/Database.h"
#include "platform/util/Convert.h"
#include "platform/util/Format.h"
#include "services/valuation/ValutazioneLavoro.h"

namespace vestra {

namespace {

QString figureTabella(const OpzioniFigure& o)
{
    if (!nomeTabellaValido(o.tabMovimenti))
        throw ErroreDati(QStringLiteral("Nome di tabella non valido: ") + o.tabMovimenti);
    return o.tabMovimenti;
}

QSqlQuery figureQuery(const QString& sql, const QVariantList& binds)
{
    QSqlQuery q(db().sql());
    q.setForwardOnly(true);
    richiedi(q.prepare(sql), q);
    for (const QVariant& b : binds)
        q.addBindValue(b);
    richiedi(q.exec(), q);
    return q;
}

// The mandates' movements with their causals.
QString figureFromProdotto(const QString& t)
{
    return QStringLiteral(" FROM (Mandati INNER JOIN %1 ON Mandati.ManMandato = %1.MovMandato)"
                          " INNER JOIN TabCausali ON %1.MovCausale = TabCausali.Codice")
        .arg(t);
}

// The mandates whose movements count, as a condition on the movement table
// `t` and its values: the team's copy by its rule, else those of the holder
// rows that `righe` (a condition on Cointestatari binding `valori`) chooses.
// A subquery, not a join: a mandate counts once however many holder rows
// name the client.
MandatiSquadra figureTitolari(const QString& t, const OpzioniFigure& o, const QString& righe,
                              const QVariantList& valori)
{
    const QString colonna = t + QStringLiteral(".MovMandato");
    if (o.squadra > 0)
        return mandatiSquadra(colonna, o.cliente, o.squadra, o.cointestati);
    return {QStringLiteral("%1 IN (SELECT CoMandato FROM Cointestatari WHERE %2)").arg(colonna, righe), valori};
}

} // namespace

QString CostoMedioMandato(const QString& mandato, const OpzioniFigure& o)
{
    const QString t = figureTabella(o);
    // No DISTINCT: two equal instalments (common at unit value 1) are two
    // movements and both count.
    QSqlQuery q = figureQuery(
        QStringLiteral("SELECT TabCausali.Segno, TabCausali.Tipo, %1.MovImporto, %1.MovQuote, %1.MovSpese,"
                       " %1.MovCommissioni FROM TabCausali INNER JOIN %1 ON TabCausali.Codice = %1.MovCausale"
                       " WHERE %1.MovMandato = ? AND %1.MovData < ?")
            .arg(t),
        {mandato.trimmed(), o.dataA});
    double quote = 0, comprate = 0, entrNetto = 0, entrLordo = 0, uscLordo = 0, uscNetto = 0;
    while (q.next()) {
        const QString segno = q.value(0).toString();
        const QString tipo = q.value(1).toString().toUpper();
        const double importo = ValoreNumerico(q.value(2));
        const double mq = ValoreNumerico(q.value(3));
        const double netto = importo - ValoreNumerico(q.value(4)) - ValoreNumerico(q.value(5));
        if (segno == QLatin1String("+")) {
            if (tipo == QLatin1String("V") || tipo == QLatin1String("T") || tipo == QLatin1String("S")) {
                entrNetto += netto;
                entrLordo += importo;
            }
            quote += mq;
            comprate += mq;
        } else {
            if (tipo == QLatin1String("S") || tipo == QLatin1String("P") || tipo == QLatin1String("T")) {
                uscLordo += importo;
                uscNetto += netto;
            }
            if (segno == QLatin1String("-"))
                quote -= mq;
        }
    }
    const double investito = o.lordo ? entrLordo - uscNetto : entrNetto - uscLordo;
    double costo = 0;
    if (roundByFormat(quote, 3) != 0) {
        if (o.cmMovPos)
            costo = comprate > 0 ? (o.lordo ? entrLordo : entrNetto) / comprate : 0;
        else
            costo = investito / quote;
    }
    return formatNumber(costo, QStringLiteral("#0.000"));
}

QString InvestitoProdotto(const QString& prodotto, const OpzioniFigure& o)
{
    const QString t = figureTabella(o);
    // Every row of the client, whatever its real holder.
    const MandatiSquadra titolari = figureTitolari(t, o, QStringLiteral("CoCliente = ?"), {o.cliente});
    QSqlQuery q = figureQuery(QStringLiteral("SELECT %1.MovImporto, %1.MovSpese, %1.MovCommissioni, TabCausali.Tipo,"
                                             " TabCausali.Segno")
                                      .arg(t)
                                  + figureFromProdotto(t)
                                  + QStringLiteral(" WHERE Mandati.ManProdotto = ? AND %1.MovData < ? AND ").arg(t)
                                  + titolari.sql,
                              QVariantList{prodotto.trimmed(), o.dataA} + titolari.valori);
    // Summed as the situation sums a mandate's effective investment: in the
    // net view transfers out count net and withdrawals gross, in the gross
    // view the other way round.
    ImportiMandato importi;
    while (q.next()) {
        const double importo = ValoreNumerico(q.value(0));
        const double netto = importo - ValoreNumerico(q.value(1)) - ValoreNumerico(q.value(2));
        const QString tipo = q.value(3).toString().toUpper();
        const QString segno = q.value(4).toString();
        if (segno.size() == 1 && tipo.size() == 1)
            SommaImporti(importi, segno.front().toLatin1(), tipo.front().toLatin1(), importo, netto);
    }
    return formatNumber(InvestitoEffettivo(importi, !o.lordo), QStringLiteral("#0.00"));
}

double ValoreInizialeProdotto(const QString& prodotto, const OpzioniFigure& o)
{
    const QString t = figureTabella(o);
    const int f = o.dataPrimoMovimento;
    const MandatiSquadra titolari =
        o.cointestati
            ? figureTitolari(t, o, QStringLiteral("CoCliente = ? OR CoIntestato = ?"), {o.cliente, o.cliente})
            : figureTitolari(t, o, QStringLiteral("CoCliente = ? AND IFNULL(CoIntestato, 0) < 1"), {o.cliente});
    QSqlQuery q = figureQuery(QStringLiteral("SELECT %1.MovQuote, TabCausali.Segno, %1.MovImporto, %1.MovSpese,"
                                             " %1.MovCommissioni, TabCausali.Tipo").arg(t)
                                  + figureFromProdotto(t)
                                  + QStringLiteral(" WHERE %1.MovData = ? AND Mandati.ManProdotto = ? AND ").arg(t)
                                  + titolari.sql,
                              QVariantList{f, prodotto} + titolari.valori);
    double quote = 0;
    ImportiMandato importi;   // what was put in that day: the worth of a fund valued by amount
    while (q.next()) {
        const QString segno = q.value(1).toString();
        if (segno == QLatin1String("+"))
            quote += ValoreNumerico(q.value(0));
        else if (segno == QLatin1String("-"))
            quote -= ValoreNumerico(q.value(0));
        const double importo = ValoreNumerico(q.value(2));
        const QString tipo = q.value(5).toString().toUpper();
        if (segno.size() == 1 && tipo.size() == 1)
            SommaImporti(importi, segno.front().toLatin1(), tipo.front().toLatin1(), importo,
                         importo - ValoreNumerico(q.value(3)) - ValoreNumerico(q.value(4)));
    }
    const ValoreIndice u = ValoreIndiceProdotto(prodotto, f, o.indici);
    const bool euro = u.moneta.isEmpty() || u.moneta.compare(o.indici.codEuro, Qt::CaseInsensitive) == 0;
    // Valued as the situation values a mandate: a euro fund valued by
    // amount is worth what was put in it, whatever its units.
    double valore = ValoreQuote(roundByFormat(quote, 3), u.valore, InvestitoEffettivo(importi, !o.lordo), euro);
    // The unit value is in the product's currency: to euro as the balance is.
    if (!euro) {
        const Cambio r = CambioAllaData(u.moneta, f, o.indici);
        if (r.valore > 0)
            valore /= r.valore;
    }
    return roundByFormat(valore, 2);
}

} // namespace vestra
