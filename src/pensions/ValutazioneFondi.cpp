/*
 * Values the client's pension funds from the copied movements, writing a row per fund to
 * MovimentiFinti and the same funds to the result. CalcolaSituazioneFondi makes one ordered pass:
 * the rows of a mandate arrive together, add up in one FondoValutato and are closed by chiudi when
 * the mandate changes, and once more after the last row. The balance comes from units and index,
 * not from a sum of amounts. The emptying and the new rows share one transaction; when it fails it
 * is ended and the table emptied again, and riuscita is set only once the rows are committed.
 */
#include "pensions/ValutazioneFondi.h"

#include <optional>

#include "core/Impostazioni.h"
#include "core/lookups/ErroreDati.h"
#include "core/lookups/MovimentiCliente.h"
#include "core/startup/Avvio.h"
#include "platform/db/Database.h"
#include "platform/db/LetturaVeloce.h"
#include "platform/db/ScritturaVeloce.h"
#include "platform/db/Transaction.h"
#include "platform/util/Convert.h"
#include "platform/util/Format.h"
#include "services/valuation/MovimentiFinti.h"

namespace vestra {

namespace {

QString titoloErrore()
{
    return kNomeProdotto.toUpper() + QStringLiteral(" -ERRORE");
}

// One ordered read: every movement of the copy whose mandate, causal and
// product are known, pension products only, by group, category, mandate
// and day. The copy holds every mandate of the client and few are pension
// funds: the walk starts from the copy's mandates (read off its mandate
// index alone), keeps the pension ones and only then reads their
// movements, instead of joining every movement of the copy to its mandate
// and product. CROSS JOIN keeps that order.
QString sqlFondi(const QString& t)
{
    // The loop of CalcolaSituazioneFondi reads these columns by position, 0 to 15, so a new one
    // belongs at the end. The ORDER BY keeps the rows of a mandate adjacent; without it a fund
    // would be closed and started again, giving several partial rows.
    return QStringLiteral(
        "SELECT %1.MovMandato, %1.MovData, %1.MovImporto, %1.MovQuote, %1.MovSpese, %1.MovCommissioni,"
        " TabCausali.Codice, TabCausali.Azione, TabCausali.Segno, TabCausali.Tipo, TabProdotti.Codice,"
        " TabProdotti.Descrizione, TabProdotti.BuoniCattivi, TabProdotti.Categoria, TabProdotti.Gruppo, %1.MovCodice"
        " FROM (SELECT DISTINCT MovMandato FROM %1) AS Copiati"
        " CROSS JOIN Mandati ON Mandati.ManMandato = Copiati.MovMandato"
        " CROSS JOIN TabProdotti ON TabProdotti.Codice = Mandati.ManProdotto"
        " CROSS JOIN %1 ON Mandati.ManMandato = %1.MovMandato"
        " CROSS JOIN TabCausali ON TabCausali.Codice = %1.MovCausale"
        " WHERE TabProdotti.BuoniCattivi = '8'"
        " ORDER BY TabProdotti.Gruppo, TabProdotti.Categoria, %1.MovMandato, %1.MovData, %1.MovCodice").arg(t);
}

// Empties the valuation rows with a statement kept prepared (it runs at
// every valuation).
bool svuotaFinti()
{
    ScritturaVeloce q(db(), QStringLiteral("DELETE FROM MovimentiFinti"), ScritturaVeloce::Conservata::Si);
    return q.run();
}

RigaMovimentiFinti rigaFondo(const FondoValutato& f, const QString& codEuro)
{
    RigaMovimentiFinti r;
    // rLordo and rNetto do not hold a gross and a net figure here but the balance and the
    // plus/minus.
    r.rLordo = f.saldo;
    r.rNetto = f.plusMinus;
    r.mandato = f.mandato;
    r.prodotto = f.prodotto;
    r.descrizione = f.descrizione;
    r.classe = f.classe;
    r.vLordo = f.primoLordo;
    r.vNetto = f.primoNetto;
    r.pLordo = f.prelevatoLordo;
    r.pNetto = f.prelevatoNetto;
    // tLordP and tLordN take the subsequent deposits, gross and net; tNettP and tNettN the
    // additional ones, gross and net. StampaRigheFondi picks its amounts by this layout.
    r.tLordP = f.successivoLordo;
    r.tNettP = f.aggiuntivoLordo;
    r.tLordN = f.successivoNetto;
    r.tNettN = f.aggiuntivoNetto;
    r.saldoIniziale = f.saldoIniziale;
    r.effettivo = f.effettivo;
    r.indice = 0;
    r.quote = f.quote;
    r.categoria = f.categoria;
    r.gruppo = f.gruppo;
    r.moneta = codEuro;
    return r;
}

} // namespace

RisultatoFondi CalcolaSituazioneFondi(const OpzioniFondi& o, CacheIndici* cache)
{
    RisultatoFondi r;
    r.dataPrima = o.dataPrima;
    if (o.cliente == 0)
        return r;
    const QString& t = o.tabMovimenti;
    if (!nomeTabellaValido(t)) {
        r.avvisi.push_back({QStringLiteral("ERRORE IN AGGIORNAMENTO ARCHIVIO TEMPORANEO\nErrore: ")
                                + QStringLiteral("NOME TABELLA MOVIMENTI NON VALIDO: ") + t,
                            titoloErrore()});
        return r;
    }
    // The emptying and the rows are one transaction (one commit); after a
    // rollback the table is emptied again, so that no earlier valuation is
    // left for the grid or a print to read. Only the work file is written:
    // its commit writes that file alone.
    std::optional<Transaction> tr;
    tr.emplace(db(), Transaction::Mode::WorkFile);
    if (!tr->active() || !svuotaFinti()) {
        // The transaction has to end before the DELETE, which would otherwise be rolled back with
        // it; the optional allows that ahead of the end of the scope.
        tr.reset();
        db().exec(QStringLiteral("DELETE FROM MovimentiFinti"));
        r.avvisi.push_back({QStringLiteral("ERRORE NELLA PULIZIA DEL TRANSITORIO"), titoloErrore()});
        return r;
    }
    std::optional<CacheIndici> propria;
    if (!cache)
        cache = &propria.emplace(o.indici);

    auto fallisce = [&r, &tr](const QString& motivo) {
        tr.reset();
        db().exec(QStringLiteral("DELETE FROM MovimentiFinti"));
        // The table rows of these funds are gone, so the result must not list them either.
        r.fondi.clear();
        r.avvisi.push_back({QStringLiteral("ERRORE IN AGGIORNAMENTO ARCHIVIO TEMPORANEO\nErrore: ") + motivo,
                            titoloErrore()});
        return r;
    };

    try {
        LetturaVeloce q(db(), sqlFondi(t), LetturaVeloce::Conservata::Si);
        if (!q.ok())
            return fallisce(q.error());
        bool prima = q.next();
        // next() is false both at the end and on an error. Only ok() tells a failed read from a
        // copy without pension movements, which commits the emptying and returns with no warning.
        if (!q.ok())
            return fallisce(q.error());
        if (!prima) {
            if (!tr->commit())
                return fallisce(db().lastError());
            return r;
        }

        ScrittoreMovimentiFinti w;
        if (!w.ok()) {
            tr.reset();
            db().exec(QStringLiteral("DELETE FROM MovimentiFinti"));
            r.avvisi.push_back({w.motivo(), QStringLiteral("ERRORE IN APERTURA ARCHIVIO TEMPORANEO")});
            return r;
        }
        r.calcolata = true;

        auto numero = [&q](int c) { return q.isNumber(c) ? q.real(c) : ValoreNumerico(q.value(c)); };
        auto r2 = [](double x) { return roundByFormat(x, 2); };
        auto r3 = [](double x) { return roundByFormat(x, 3); };

        FondoValutato f;
        bool inCorso = false;
        int codice = 0;
        QString motivo;

        // The break of a mandate: its row when it holds units (or the closed
        // ones are asked for).
        auto chiudi = [&]() -> bool {
            if (!inCorso)
                return true;
            // Rounded before the test on the units, so a remainder of 0.0004 at an index of 10
            // becomes 0 and the fund counts as closed. At an index of exactly 1 the units keep two
            // decimals, otherwise three.
            f.quote = f.indice == 1 ? r2(f.quote) : r3(f.quote);
            const double versatoL = f.primoLordo + f.successivoLordo + f.aggiuntivoLordo;
            const double versatoN = f.primoNetto + f.successivoNetto + f.aggiuntivoNetto;
            f.effettivo = o.lordo ? versatoL - f.prelevatoNetto : versatoN - f.prelevatoLordo;
            if (!(f.quote > 0 || o.chiusi))
                return true;
            // 12.3456 units at an index of 10.5 have become 12.346 above and give 129.633, so a
            // balance of 129.63. At an index of 1, 1500.456 units have become 1500.46, and that is
            // the balance too.
            f.saldo = f.indice == 1 ? r3(f.quote) : r2(f.quote * f.indice);
            r.totaleSaldo += f.saldo;
            r.totaleSaldoIniziale += f.saldoIniziale;
            // A zero index only warns: the row is still written, with a balance of 0.
            if (f.indice == 0)
                r.avvisi.push_back({QStringLiteral("IL FONDO  ") + f.mandato
                                        + QStringLiteral("\nHA L'INDICE UGUALE A ZERO"),
                                    QStringLiteral("ATTENZIONE")});
            // Rows are numbered from 1 to 32767; one more fails the whole valuation with
            // "Overflow" as the reason.
            if (codice >= 32767) {
                motivo = QStringLiteral("Overflow");
                return false;
            }
            if (!w.scrivi(rigaFondo(f, o.indici.codEuro), ++codice)) {
                motivo = w.motivo();
                return false;
            }
            r.fondi.push_back(f);
            return true;
        };

        QByteArray corrente;
        for (bool c = prima; c; c = q.next()) {
            ++r.righe;
            const QByteArrayView mandato = q.bytes(0);
            if (!inCorso || mandato != QByteArrayView(corrente)) {
                if (!chiudi())
                    break;
                // A copy of the bytes, since the view belongs to the row being read and the
                // comparison needs the previous mandate.
                corrente = mandato.toByteArray();
                f = FondoValutato();
                f.mandato = QString::fromUtf8(corrente);
                f.prodotto = q.text(10);
                f.descrizione = q.text(11);
                f.classe = q.isNull(12) ? QStringLiteral("0") : q.text(12);
                f.categoria = q.text(13);
                const QString gruppo = q.text(14);
                f.gruppo = gruppo.isEmpty() ? QStringLiteral(" ") : gruppo.left(1);
                f.indice = cache->valore(f.prodotto, o.dataFine).valore;
                inCorso = true;
            }
            const int data = int(numero(1));
            // With a start of 40000, a movement on day 39950 brings dataPrima to 39950, even if
            // its fund is then left out as closed.
            if (data < r.dataPrima)
                r.dataPrima = data;
            const double importo = numero(2);
            const double quote = numero(3);
            const double netto = importo - numero(4) - numero(5);
            const QString causale = q.text(6);
            // Only the low byte counts: 257 is taken as 1.
            const int azione = int(numero(7)) & 0xFF;
            const char segno = q.firstChar(8);
            const QByteArrayView tipo = q.bytes(9);

            // A negative opening position is written under the minus
            // causal with its units already signed: they count as stored.
            if (causale == o.cauSaldoIniMeno && q.int64(15) > kBaseLavoro)
                f.quote += quote;
            else if (segno == '+')
                f.quote += quote;
            else if (segno == '-')
                f.quote -= quote;
            // Set and not summed: with several opening rows, the last by day and code stays.
            if (causale == o.cauSaldoIniPiu || causale == o.cauSaldoIniMeno)
                f.saldoIniziale = importo;
            // From here the amounts are sorted by kind; the units have already been counted above.
            // A row of kind X feeds plusMinus alone, gross or net by the view asked for, and stays
            // out of f.saldo: the print adds the two.
            if (tipo == "X") {
                const double v = o.lordo ? importo : netto;
                if (segno == '+')
                    f.plusMinus += v;
                else if (segno == '-')
                    f.plusMinus -= v;
            } else if (tipo == "V" && segno == '+') {
                // An action other than 0, 1 or 2 adds to none of the three deposit figures, though
                // its units have counted.
                if (azione == 0) {
                    f.primoLordo += importo;
                    f.primoNetto += netto;
                } else if (azione == 1) {
                    f.successivoLordo += importo;
                    f.successivoNetto += netto;
                } else if (azione == 2) {
                    f.aggiuntivoLordo += importo;
                    f.aggiuntivoNetto += netto;
                }
            } else if (tipo == "P" && segno == '-') {
                f.prelevatoLordo += importo;
                f.prelevatoNetto += netto;
            }
        }
        // Tested before the last close, so that a read broken halfway does not write a fund with
        // only part of its movements.
        if (motivo.isNull() && !q.ok())
            motivo = q.error();
        // No further mandate follows to close the last fund, so it is closed here; "?" is the
        // reason when the writer gives none.
        if (motivo.isNull() && !chiudi() && motivo.isNull())
            motivo = QStringLiteral("?");
        if (motivo.isNull() && !tr->commit())
            motivo = db().lastError();
        if (!motivo.isNull())
            return fallisce(motivo);
        r.riuscita = true;
        return r;
    } catch (const ErroreDati& e) {
        // An ErroreDati thrown during the pass ends like the other failures: rollback, emptied
        // table, no funds and a warning.
        return fallisce(e.testo());
    }
}

} // namespace vestra
