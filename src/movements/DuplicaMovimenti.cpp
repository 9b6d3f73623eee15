/*
 * Lists the movements of a client or of one mandate and copies them to another client, onto a
 * given mandate or onto new ones made for each source mandate. The list and the copy build their
 * query with the same selezione, so equal criteria give the same filter and order. The copy reads
 * all its rows into memory first and then writes them one by one, each in a nested transaction
 * inside an outer one. A failed movement ends the run but keeps the copies before it. The last
 * functions build the closing messages and the name of a new client.
 */
#include "movements/DuplicaMovimenti.h"

#include <QSqlQuery>

#include "core/Percorsi.h"
#include "core/db/Archivi.h"
#include "core/lookups/MovimentiCliente.h"
#include "movements/DuplicaMandati.h"
#include "movements/ScritturaMovimenti.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "platform/util/Convert.h"

namespace vestra {

namespace {

// The table name comes from the settings and is put into SQL text, so it must pass the check
// before each use; a bad name raises ErroreDati.
QString tabella()
{
    const QString t = percorsi().gsTabMovimenti;
    if (!TabellaMovimentiValida(t))
        throw ErroreDati(QStringLiteral("TABELLA MOVIMENTI NON VALIDA: %1").arg(t));
    return t;
}

// FROM, WHERE and ORDER BY of the selection, with its binds. A mandate
// joins its holders only to be listed at all, never once per holder.
QString selezione(const SelezioneCopiaMov& s, QVariantList& binds)
{
    const QString t = tabella();
    QString sql = QStringLiteral(" FROM %1 AS m INNER JOIN Mandati ON Mandati.ManMandato = m.MovMandato"
                                 " INNER JOIN TabProdotti ON TabProdotti.Codice = Mandati.ManProdotto")
                      .arg(t);
    // Without a mandate the client selects, and only mandates where its holder row has CoIntestato
    // below 1 are taken. With a mandate the client number is not used at all; the mandate just
    // needs some holder.
    if (s.mandato.trimmed().isEmpty()) {
        sql += QStringLiteral(" WHERE EXISTS (SELECT 1 FROM Cointestatari WHERE CoMandato = Mandati.ManMandato"
                              " AND CoCliente = ? AND CoIntestato < 1)");
        binds << s.cliente;
    } else {
        sql += QStringLiteral(" WHERE m.MovMandato = ?"
                              " AND EXISTS (SELECT 1 FROM Cointestatari WHERE CoMandato = Mandati.ManMandato)");
        binds << s.mandato.trimmed();
    }
    // Both end days are included. Ordering by mandate keeps its movements together, which
    // DuplicaMovimenti needs to make one new mandate per source; MovCodice fixes the order within
    // a day. The binds must follow the placeholders: client or mandate, then the two days.
    sql += QStringLiteral(" AND m.MovData BETWEEN ? AND ?"
                          " ORDER BY TabProdotti.Gruppo, m.MovMandato, m.MovData, m.MovCodice");
    binds << s.dal << s.al;
    return sql;
}

// A statement that fails leaves the query inactive; raising here keeps it from looking like an
// empty selection.
QSqlQuery leggi(const QString& sql, const QVariantList& binds)
{
    QSqlQuery q = db().query(sql, binds);
    if (!q.isActive())
        throw ErroreDati(db().lastError());
    return q;
}

} // namespace

QVector<RigaCopiaMov> CaricaMovimentiCopia(const SelezioneCopiaMov& s)
{
    QVector<RigaCopiaMov> v;
    // With neither a client nor a mandate there is nothing to select, and the list is empty
    // without a query.
    if (s.cliente == 0 && s.mandato.trimmed().isEmpty())
        return v;
    QVariantList binds;
    const QString resto = selezione(s, binds);
    QSqlQuery q = leggi(QStringLiteral("SELECT m.MovCodice, m.MovMandato, m.MovImporto, m.MovIndice, m.MovQuote,"
                                       " TabProdotti.Codice, TabProdotti.Descrizione, TabProdotti.Gruppo")
                            + resto,
                        binds);
    while (q.next()) {
        RigaCopiaMov r;
        r.codice = q.value(0).toInt();
        r.mandato = q.value(1).toString();
        r.importo = ValoreNumerico(q.value(2));
        r.indice = ValoreNumerico(q.value(3));
        r.quote = ValoreNumerico(q.value(4));
        r.prodotto = q.value(5).toString();
        r.descrizione = q.value(6).toString();
        r.gruppo = q.value(7).toString();
        v.push_back(std::move(r));
    }
    return v;
}

// Works in two phases, reading and then writing. For example, 3 movements of M1 and 2 of M2
// without a destination mandate go to M1A and M2A if those codes are free: 5 copied, two new
// mandates. With a destination, all 5 go there and no mandate is created.
EsitoCopiaMov DuplicaMovimenti(const RichiestaCopiaMov& r)
{
    EsitoCopiaMov e;
    const QString destinazione = r.mandatoDestinazione.trimmed();
    struct Sorgente {
        QString mandato, prodotto;
        ColonneMovimento c;
    };
    QVector<Sorgente> righe;
    try {
        bool ok = false;
        // The value tells whether the client exists and ok whether the query ran, so a database
        // error is not reported as an unknown client.
        const bool esiste = db().scalar(QStringLiteral("SELECT 1 FROM Clienti WHERE CliCodice = ?"),
                                        {r.clienteDestinazione}, &ok)
                                .isValid();
        if (!ok)
            throw ErroreDati(db().lastError());
        if (!esiste) {
            e.esito = Esito::fallito(kClienteDestinazioneInesistente);
            return e;
        }
        QVariantList binds;
        const QString resto = selezione(r.selezione, binds);
        QSqlQuery q = leggi(
            QStringLiteral("SELECT m.MovMandato, TabProdotti.Codice, m.MovRapporto, m.MovProdotto, m.MovData,"
                           " m.MovCausale, m.MovImporto, m.MovIndice, m.MovQuote, m.MovSpese, m.MovCommissioni,"
                           " m.MovMonetaImp, m.MovImportoMon, m.MovMonetaInd, m.MovIndiceMon, m.MovIndiceCmb,"
                           " m.MovPerc1, m.MovPerc2, m.MovDataBc")
                + resto,
            binds);
        const QString spazio = QStringLiteral(" ");
        // All rows are held in memory before the first write, because the copies go into movements
        // of the same kind and could otherwise turn up in a selection still being read.
        while (q.next()) {
            Sorgente s;
            s.mandato = q.value(0).toString();
            s.prodotto = q.value(1).toString();
            ColonneMovimento& c = s.c;
            // A single blank is handed over as the substitute for the text columns.
            c.rapporto = ValoreTesto(q.value(2), spazio);
            c.prodotto = ValoreTesto(q.value(3), spazio);
            c.data = int(ValoreNumerico(q.value(4)));
            c.causale = ValoreTesto(q.value(5), spazio);
            c.importo = ValoreNumerico(q.value(6));
            c.indice = ValoreNumerico(q.value(7));
            c.quote = ValoreNumerico(q.value(8));
            c.spese = ValoreNumerico(q.value(9));
            c.commissioni = ValoreNumerico(q.value(10));
            c.monetaImp = ValoreTesto(q.value(11), spazio);
            c.importoMon = ValoreNumerico(q.value(12));
            c.monetaInd = ValoreTesto(q.value(13), spazio);
            c.indiceMon = ValoreNumerico(q.value(14));
            c.indiceCmb = ValoreNumerico(q.value(15));
            c.perc1 = ValoreNumerico(q.value(16));
            c.perc2 = ValoreNumerico(q.value(17));
            c.dataBc = ValoreNumerico(q.value(18));
            righe.push_back(std::move(s));
        }
    } catch (const ErroreDati& x) {
        e.esito = Esito::fallito(QStringLiteral("ERRORE IN LETTURA DEI MOVIMENTI DA DUPLICARE"), x.testo());
        return e;
    }

    // One write transaction for the run, one savepoint per movement: a
    // failure rolls back the movement in hand (with the mandate made for
    // it) and keeps the copies before it, as one commit per movement would,
    // without paying a synchronous commit for each of thousands of rows.
    Transaction esterna;
    if (!esterna.active()) {
        e.esito = Esito::fallito(QStringLiteral("ERRORE IN DUPLICAZIONE DEI MOVIMENTI"), db().lastError());
        return e;
    }
    // Closes the outer transaction, after a full run and after a failed movement alike. If this
    // commit fails none of the copies remain, so the count and the new codes are cleared and the
    // error replaces any earlier one.
    auto chiudi = [&esterna, &e] {
        if (!esterna.commit()) {
            e.copiati = 0;
            e.nuoviMandati.clear();
            e.esito = Esito::fallito(QStringLiteral("ERRORE IN DUPLICAZIONE DEI MOVIMENTI"), db().lastError());
        }
    };
    QString precedente;
    bool primo = true;
    QString mandatoCopia;
    bool salta = false;   // the source mandate in hand has no free code
    for (const Sorgente& s : righe) {
        // The first row always starts a new source mandate, even if its code equals the empty
        // initial value of precedente. The flag for a missing code is lifted at each change of
        // mandate.
        const bool nuovoSorgente = primo || s.mandato != precedente;
        primo = false;
        if (nuovoSorgente) {
            precedente = s.mandato;
            salta = false;
        }
        // Passes over the remaining movements of a mandate that got no code, so that it is
        // searched for and reported once, not once per movement.
        if (salta)
            continue;
        try {
            // Covers one movement, together with the mandate created for it when it is the first
            // of its source.
            Transaction tr;
            if (!tr.active())
                throw ErroreDati(db().lastError());
            // Filled only in the pass that creates a mandate and reported only after the commit
            // below, so a mandate rolled back with its movement does not appear in the result.
            QString nuovo;
            if (nuovoSorgente) {
                // mandatoCopia outlives the pass: the later movements of the same source go to the
                // mandate created for the first one.
                mandatoCopia = s.mandato;
                if (destinazione.isEmpty()) {
                    const std::optional<QString> m =
                        CreaMandatoCopia(s.mandato.trimmed(), s.prodotto, r.clienteDestinazione);
                    if (!m) {
                        salta = true;
                        e.senzaCodice << s.mandato.trimmed();
                        continue;   // nothing written: the transaction rolls back empty
                    }
                    nuovo = *m;
                    mandatoCopia = *m;
                }
            }
            ColonneMovimento c = s.c;
            c.mandato = destinazione.isEmpty() ? mandatoCopia : destinazione;
            // The last code is read again for each movement, since the pass before has just added
            // one.
            AggiungiMovimento(UltimoCodiceMovimento(), c, QStringLiteral("I"));
            if (!tr.commit())
                throw ErroreDati(db().lastError());
            ++e.copiati;
            if (!nuovo.isEmpty())
                e.nuoviMandati << nuovo;
        } catch (const ErroreDati& x) {
            // The run stops here; closing the outer transaction keeps the earlier copies, and
            // e.copiati tells how many there are next to the error.
            e.esito = Esito::fallito(QStringLiteral("ERRORE IN DUPLICAZIONE DEI MOVIMENTI"), x.testo());
            chiudi();
            return e;
        }
    }
    chiudi();
    return e;
}

// The source mandate is trimmed for the text, while the destination appears exactly as passed.
QString RiepilogoSuMandato(int cliente, const QString& nomeSorgente, int copiati, const QString& mandatoSorgente,
                           const QString& mandatoDestinazione)
{
    return QStringLiteral("Cliente:  ") + QString::number(cliente) + QStringLiteral("  -  ") + nomeSorgente
           + QLatin1Char('\n') + QStringLiteral("Duplicati  ") + QString::number(copiati)
           + QStringLiteral("  movimenti\n") + QStringLiteral("dal Mandato  '") + mandatoSorgente.trimmed()
           + QStringLiteral("'  al  '") + mandatoDestinazione + QLatin1Char('\'');
}

QString RiepilogoNuovoCliente(int cliente, const QString& nome35, int copiati)
{
    return QStringLiteral("Creato nuovo Cliente\n") + QString::number(cliente) + QStringLiteral("  -  ") + nome35
           + QLatin1Char('\n') + QStringLiteral("Duplicati  ") + QString::number(copiati)
           + QStringLiteral("  movimenti ");
}

// Both labels are 14 characters long, so the two client codes start in the same column in a
// fixed-width font.
QString RiepilogoSuCliente(int copiati, const QString& codiceSorgente, const QString& nomeSorgente,
                           const QString& codiceDestinazione, const QString& nomeDestinazione)
{
    return QStringLiteral("Duplicati  ") + QString::number(copiati) + QStringLiteral("  movimenti\n")
           + QStringLiteral("dal Cliente:  ") + codiceSorgente.trimmed() + QStringLiteral("  -  ") + nomeSorgente
           + QLatin1Char('\n') + QStringLiteral("         su:  ") + codiceDestinazione.trimmed()
           + QStringLiteral("  -  ") + nomeDestinazione + QLatin1Char('\n');
}

// The result is exactly 35 characters, padded or cut: "ALFA" and "BIS" give "ALFA BIS" and 27
// blanks. The cut takes the end, so a source name of 33 characters leaves room for just one letter
// of the addition, and one of 34 or more for none.
QString NomeNuovoCliente(const QString& nomeSorgente, const QString& aggiunta)
{
    return (nomeSorgente.trimmed() + QLatin1Char(' ') + aggiunta.trimmed()).leftJustified(35, QLatin1Char(' '), true);
}

} // namespace vestra
