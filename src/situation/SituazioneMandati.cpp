/*
 * Values the mandates of a client's work copy and refills MovimentiFinti with one row each, inside
 * a single transaction. The coupon movements are generated first, because the valuation reads the
 * same work copy and has to find them there. The table is then emptied, the mandates are valued,
 * and their rows are written and committed. The coupon state passed in by the caller is changed
 * along the way, so the failure paths after that point put back the copy taken at the start.
 * Totals and mandates reach the result only after the commit.
 */
#include "situation/SituazioneMandati.h"

#include <QSqlQuery>
#include <optional>

#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/startup/Avvio.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "platform/ini/Ini.h"
#include "platform/util/Convert.h"
#include "services/valuation/MovimentiFinti.h"
#include "situation/DatiMandato.h"

namespace vestra {

namespace {

QString titoloErrore()
{
    return kNomeProdotto.toUpper() + QStringLiteral(" -ERRORE");
}

AvvisoSituazione erroreAggiornamento(const QString& descrizione)
{
    return {QStringLiteral("ERRORE IN AGGIORNAMENTO ARCHIVIO TEMPORANEO\nErrore: ") + descrizione, titoloErrore(),
            true};
}

// The coupon mandates of the work copy with their product.
std::vector<std::pair<QString, QString>> mandatiCedola(const QString& tabella)
{
    // The whole list is read before the caller starts changing the movement table it comes from.
    // DISTINCT gives a mandate once however many movements it has.
    std::vector<std::pair<QString, QString>> r;
    QSqlQuery q = db().query(QStringLiteral(
        "SELECT DISTINCT Mandati.ManMandato, Mandati.ManProdotto FROM %1"
        " INNER JOIN Mandati ON %1.MovMandato = Mandati.ManMandato WHERE Mandati.ManTipo = '1'").arg(tabella));
    while (q.isActive() && q.next())
        r.emplace_back(q.value(0).toString(), q.value(1).toString());
    return r;
}

} // namespace

RisultatoSituazione CalcolaSituazioneMandati(const ContestoSituazione& c, StatoRatei& ratei,
                                             const GanciValutazione* ganci)
{
    RisultatoSituazione r;
    r.dataInizioCoperta = c.dataInizioCoperta;
    // Without a client the database is not touched, and the result carries only the covered start
    // date received.
    if (c.cliente == 0)
        return r;
    const QString tabella = c.valutazione.tabMovimenti;
    // The name is placed in the SQL text, where a table name cannot be a bound parameter, so it is
    // checked before any statement is built with it.
    if (!nomeTabellaValido(tabella)) {
        r.errore = true;
        r.avvisi.push_back(erroreAggiornamento(QStringLiteral("NOME TABELLA MOVIMENTI NON VALIDO: ") + tabella));
        return r;
    }

    // The coupon rows, the emptying and the refill are one transaction; a
    // failure rolls it all back (the automatic rows' codes too) and then
    // empties the table, so that no print reads an earlier valuation.
    const StatoRatei rateiPrima = ratei;
    auto fallisce = [&r, &ratei, &rateiPrima](std::optional<Transaction>& tr, const AvvisoSituazione& a) {
        // The transaction has to end before the DELETE: run inside it, the emptying would be
        // undone by the same rollback.
        tr.reset();
        ratei = rateiPrima;
        db().exec(QStringLiteral("DELETE FROM MovimentiFinti"));
        r.errore = true;
        r.avvisi.push_back(a);
    };
    std::optional<Transaction> tr;
    tr.emplace(db());
    if (!tr->active()) {
        tr.reset();
        r.errore = true;
        r.avvisi.push_back({QStringLiteral("ERRORE NELLA PULIZIA DEL TRANSITORIO"), titoloErrore(), true});
        return r;
    }

    // Coupons: the notice of a coupon falling due on the end, and the
    // automatic movement of every coupon mandate. A mandate whose coupon
    // cannot be read or written is valued without it.
    ParametriRateo pr;
    pr.tabella = tabella;
    pr.dataDa = c.dataDa;
    pr.dataA = c.dataA;
    pr.cauRateo = c.cauRateo;
    pr.indici = c.valutazione.indici;
    for (const auto& [mandato, prodotto] : mandatiCedola(tabella)) {
        try {
            // Only a coupon dated exactly on the period end gives the notice; one a day earlier or
            // later gives none.
            if (ProssimaCedola(mandato, c.dataA).data == c.dataA)
                r.avvisi.push_back({QStringLiteral("MANDATO  '") + mandato.trimmed()
                                        + QStringLiteral("'  CON CEDOLA IN SCADENZA"),
                                    QString(), false});
        } catch (const ErroreDati&) {
        }
        GeneraMovimentiCedola(mandato.trimmed(), prodotto, pr, ratei);
    }

    if (!db().exec(QStringLiteral("DELETE FROM MovimentiFinti"))) {
        tr.reset();
        ratei = rateiPrima;
        r.errore = true;
        r.avvisi.push_back({QStringLiteral("ERRORE NELLA PULIZIA DEL TRANSITORIO"), titoloErrore(), true});
        return r;
    }
    EsitoMandatiLavoro e = valutaMandatiLavoro(c.dataDa, c.dataA, c.dataInizioCoperta, c.valutazione, ganci, c.cache);
    r.dataInizioCoperta = e.dataInizioCoperta;
    if (!e.ok) {
        fallisce(tr, erroreAggiornamento(e.errore));
        return r;
    }
    r.righe = e.righe;
    // Row codes start at 1 and rise by one per mandate, so the count is also the highest code:
    // 32767 mandates pass, 32768 are refused before any row is written.
    if (e.mandati.size() > 32767) {
        fallisce(tr, erroreAggiornamento(QStringLiteral("Overflow")));
        return r;
    }
    // Left null when all the rows are written, which is what the test after the block relies on.
    // The block also destroys the writer before the transaction is committed or rolled back.
    QString motivo;
    {
        ScrittoreMovimentiFinti w;
        int codice = 0;
        // A writer that could not be prepared skips the loop, and the first row that fails ends
        // it, so the reason read afterwards is that of the first failure.
        bool scritto = w.ok();
        for (size_t i = 0; scritto && i < e.mandati.size(); ++i)
            scritto = w.scrivi(rigaSituazione(e.mandati[i]), ++codice);
        if (!scritto)
            motivo = w.motivo();
    }
    if (!motivo.isNull()) {
        fallisce(tr, erroreAggiornamento(motivo));
        return r;
    }
    if (!tr->commit()) {
        fallisce(tr, erroreAggiornamento(db().lastError()));
        return r;
    }
    // Reached only after the commit, so these warnings follow the coupon notices and go with a
    // valuation that was stored.
    for (const AvvisoMandato& a : e.avvisi) {
        if (a.tipo == AvvisoMandato::Tipo::IndiceZero)
            r.avvisi.push_back({QStringLiteral("IL MANDATO  ") + a.mandato + QStringLiteral("\nHA L'INDICE UGUALE A ZERO"),
                                QStringLiteral("ATTENZIONE"), true});
        else
            r.avvisi.push_back({QStringLiteral("MANDATO ") + a.mandato + QStringLiteral(": OLTRE IL 100%"),
                                titoloErrore(), true});
    }
    r.calcolata = e.righe > 0;   // an empty copy leaves the grid hidden
    // The mandates are moved, not copied, so e.mandati must not be read after this; the rows were
    // already written from it above.
    r.mandati = std::move(e.mandati);
    r.saldoClassi = e.saldoClassi;
    r.saldoInizialeClassi = e.saldoInizialeClassi;
    r.cedoleTotali = e.cedoleTotali;
    r.switchLordo = e.switchLordo;
    r.switchNetto = e.switchNetto;
    return r;
}

} // namespace vestra
