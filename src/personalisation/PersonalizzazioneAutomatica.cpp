/*
 * Gives each client whose holdings are worth more than a minimum his rows of limits in
 * PersPortafoglio, taken from the product defaults, then rebuilds the list of personalised
 * clients. Mandates, products and defaults are read into maps first; one pass over the movements
 * then adds up the units, and the holders are walked client by client to value, total and write.
 * The order matters, because values are worked out from finished units and a client's holder rows
 * must be adjacent. Errors end up in the returned result, and the list is rebuilt in that case
 * too.
 */
#include "personalisation/PersonalizzazioneAutomatica.h"

#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QVector>
#include <array>

#include "core/lookups/ErroreDati.h"
#include "platform/db/Database.h"
#include "platform/db/LetturaVeloce.h"
#include "platform/db/Transaction.h"
#include "platform/util/Format.h"

namespace vestra {

namespace {

// Codes are matched without regard to case, as the tables compare them.
QString chiave(const QString& codice)
{
    // Every map here is filled and searched through this key. The code as the table writes it
    // stays in Mandato and is the one bound into the statements.
    return codice.toUpper();
}

// conMovimenti is wider than valutabile: a mandate whose movements all have unknown causals gets
// its row of limits but adds nothing to the client's total. valutato and valore keep the value
// once worked out.
struct Mandato {
    QString codice;          // as the mandate table writes it
    QString prodotto;        // " " when the mandate names none
    bool conMovimenti = false;   // at least one movement, whatever its causal
    bool valutabile = false;     // at least one movement with a known causal
    double quote = 0;
    bool valutato = false;
    double valore = 0;
};

// conCategoria is false when the product's category isn't in TabCategorie; such a product is left
// out of the totals.
struct Prodotto {
    QString moneta;
    bool conCategoria = false;
};

using Limiti = std::array<QVariant, 8>;

// Called after each reading loop, to tell a read that failed from one that reached its end;
// otherwise a partial map would be used as if complete.
void leggiTutto(LetturaVeloce& r)
{
    if (!r.ok())
        throw ErroreDati(r.error());
}

// A statement the connection keeps prepared; the caller binds by position.
QSqlQuery& preparata(const QString& sql)
{
    // The reference is to a statement shared through the connection, so each use must end with
    // finish() before the same SQL is run again.
    return db().cached(sql);
}

// The error text is taken before finish(), which can reset it, and finish() runs on success and
// failure alike so the statement is free for its next use.
void eseguiPreparata(QSqlQuery& q)
{
    const bool ok = q.exec();
    const QString errore = testoErrore(q.lastError());
    q.finish();
    if (!ok)
        throw ErroreDati(errore);
}

} // namespace

QString EsitoPersAutomatica::messaggio() const
{
    if (clienti == 0)
        return QStringLiteral("Personalizzato nessun Cliente");
    QString m = QStringLiteral("Elaborati ") + QString::number(clienti) + QStringLiteral(" Clienti") + QChar(10)
        + QStringLiteral("Nuovi Mandati personalizzati = ") + QString::number(nuoviMandati);
    // The last line appears only when existing rows were updated: 3 clients, 5 new mandates and 0
    // updates give two lines.
    if (mandatiAggiornati > 0)
        m += QChar(10) + QStringLiteral("Mandati  esistenti  aggiornati = ") + QString::number(mandatiAggiornati);
    return m;
}

void RicreaClientiPersonalizzati()
{
    Transaction tr;
    if (!tr.active())
        throw ErroreDati(db().lastError());
    // The steps stop at the first failure, so a failed DELETE runs neither the INSERT nor the
    // commit. IN lists a client once however many mandates he has. The CliOut fields and CliCheck
    // restart as blanks, so marks left by an earlier check are lost.
    if (!db().exec(QStringLiteral("DELETE FROM CliCkPersCli"))
        || !db().exec(QStringLiteral(
               "INSERT INTO CliCkPersCli (CliCodice, CliRagsoc, CliIndirizzo, CliCap, CliLocalita, CliProvincia,"
               " CliOut2, CliOut1, CliOut0, CliOut3, CliOut4, CliCheck)"
               " SELECT CliCodice, CliRagsoc, CliIndirizzo, CliCap, CliLocalita, CliProvincia,"
               " ' ', ' ', ' ', ' ', ' ', ' ' FROM Clienti"
               " WHERE CliCodice IN (SELECT PpCliente FROM PersPortafoglio)"))
        || !tr.commit())
        throw ErroreDati(db().lastError());
}

EsitoPersAutomatica PersonalizzaTutti(const OpzioniPersAutomatica& o)
{
    EsitoPersAutomatica esito;
    try {
        // A table name can't be bound as a parameter and is joined into the SQL below, so it is
        // checked before anything is read.
        if (!nomeTabellaValido(o.tabMovimenti))
            throw ErroreDati(QStringLiteral("tabella dei movimenti non valida: ") + o.tabMovimenti);
        Database& d = db();

        // Mandates, products (with whether their category exists) and the
        // default limits, each read once.
        QHash<QString, Mandato> mandati;
        {
            LetturaVeloce r(d, QStringLiteral("SELECT ManMandato, ManProdotto FROM Mandati"));
            while (r.next()) {
                Mandato m;
                m.codice = r.text(0);
                m.prodotto = r.isNull(1) || r.text(1).isEmpty() ? QStringLiteral(" ") : r.text(1);
                mandati.insert(chiave(m.codice), m);
            }
            leggiTutto(r);
        }
        QHash<QString, Prodotto> prodotti;
        {
            // The left join keeps products whose category is missing; the third column is then 0.
            LetturaVeloce r(d, QStringLiteral("SELECT p.Codice, p.Moneta, c.Codice IS NOT NULL FROM TabProdotti p"
                                              " LEFT JOIN TabCategorie c ON c.Codice = p.Categoria"));
            while (r.next())
                prodotti.insert(chiave(r.text(0)), Prodotto{r.text(1), r.integer(2) != 0});
            leggiTutto(r);
        }
        QHash<QString, Limiti> predefiniti;
        {
            LetturaVeloce r(d, QStringLiteral("SELECT PfCodice, PfPrfMin, PfPrfMax, PfAlcMin, PfAlcMax, PfRendim,"
                                              " PfVarian, PfVarInf, PfVarSup FROM Performance"));
            while (r.next()) {
                Limiti l;
                // Positions 0 to 3 hold the performance and allocation limits, 4 to 7 the yield
                // and variance ones. The UPDATE further down relies on this split.
                for (int i = 0; i < 8; ++i)
                    l[size_t(i)] = r.value(i + 1);
                predefiniti.insert(chiave(r.text(0)), l);
            }
            leggiTutto(r);
        }

        // Units of every mandate: one pass over the movements in mandate
        // and date order. Reinvestments and plus/minus amounts move no
        // units; a movement of an unknown causal counts for nothing.
        bool qualcheMovimento = false;
        {
            // The left join also returns movements of an unknown causal, since they still count
            // towards conMovimenti.
            LetturaVeloce r(d, QStringLiteral("SELECT m.MovMandato, m.MovQuote, c.Segno, c.Tipo, c.Codice IS NOT NULL"
                                              " FROM ")
                                   + o.tabMovimenti
                                   + QStringLiteral(" m LEFT JOIN TabCausali c ON c.Codice = m.MovCausale"
                                                    " ORDER BY m.MovMandato, m.MovData"));
            QString corrente;
            Mandato* m = nullptr;
            while (r.next()) {
                const QString codice = r.text(0);
                // The rows come in mandate order, so the map is searched once per mandate and m is
                // reused for the rows that follow. An unknown mandate leaves m null, which forces
                // a new search on the next row.
                if (!m || codice.compare(corrente, Qt::CaseInsensitive) != 0) {
                    corrente = codice;
                    auto it = mandati.find(chiave(codice));
                    // The pointer stays good because nothing is inserted into mandati once it has
                    // been loaded; the pointers gathered per client further down depend on this
                    // too.
                    m = it == mandati.end() ? nullptr : &it.value();
                    if (!m) {
                        corrente = QString();
                        continue;
                    }
                }
                // Set before the causal is looked at, so that any movement at all earns the
                // mandate a row of limits.
                m->conMovimenti = true;
                if (r.integer(4) == 0)
                    continue;   // no such causal
                m->valutabile = true;
                qualcheMovimento = true;
                const char tipo = r.firstChar(3);
                // A causal without a type is passed over like types R and X, and so is a movement
                // without units. The mandate stays valutabile in these cases.
                if (r.isNull(3) || tipo == 'R' || tipo == 'X' || tipo == 'r' || tipo == 'x' || r.isNull(1))
                    continue;
                const char segno = r.firstChar(2);
                // Movements of +100, +50 and -30 leave 120 units; a sign other than these two
                // changes nothing.
                if (segno == '+')
                    m->quote += r.real(1);
                else if (segno == '-')
                    m->quote -= r.real(1);
            }
            leggiTutto(r);
        }

        // The holders, client by client; a holder listed twice for one
        // mandate counts it once.
        struct Titolare {
            int cliente;
            QString mandato;
        };
        QVector<Titolare> titolari;
        {
            // The order by client is required: the main loop takes adjacent rows as one client.
            // The mandate is stored already as a key, ready for the map.
            LetturaVeloce r(d, QStringLiteral("SELECT DISTINCT CoCliente, CoMandato FROM Cointestatari"
                                              " ORDER BY CoCliente, CoMandato"));
            while (r.next())
                titolari.push_back({r.integer(0), chiave(r.text(1))});
            leggiTutto(r);
        }

        CacheIndici cache(o.indici);
        // The result is kept in the mandate, so one with several holders is valued once for the
        // whole run.
        auto valore = [&](Mandato& m) {
            if (m.valutato)
                return m.valore;
            m.valutato = true;
            m.valore = 0;
            // Sums of decimals can leave a tiny remainder: 0.0004 units round to 0.000, and the
            // mandate is worth 0 without its price being looked up.
            if (roundByFormat(m.quote, 3) == 0)
                return m.valore;
            double v = cache.valore(m.prodotto, o.giorno).valore * m.quote;
            const QString moneta = prodotti.value(chiave(m.prodotto)).moneta;
            // The rate divides: 100 units at 12.5 make 1250, and a rate of 1.25 turns them into
            // 1000.00. The test for a positive rate rules out a division by zero.
            if (!moneta.isEmpty() && moneta.compare(o.indici.codEuro, Qt::CaseInsensitive) != 0) {
                const double cambio = cache.cambio(moneta, o.giorno).valore;
                if (cambio > 0)
                    v /= cambio;
            }
            m.valore = roundByFormat(v, 2);
            return m.valore;
        };
        // A mandate is valued only when the full valuation statement would
        // see it: a known causal, its product and the product's category.
        auto inValutazione = [&](const Mandato& m) {
            if (!m.valutabile)
                return false;
            auto p = prodotti.constFind(chiave(m.prodotto));
            return p != prodotti.constEnd() && p->conCategoria;
        };

        // Without a movement of a known mandate and causal there is nothing to value. The list is
        // still rebuilt from the rows PersPortafoglio already has.
        if (!qualcheMovimento) {
            esito.nessunMovimento = true;
            RicreaClientiPersonalizzati();
            return esito;
        }

        const QString sqlEsiste =
            QStringLiteral("SELECT COUNT(*) FROM PersPortafoglio WHERE PpCliente = ? AND PpMandato = ?");
        const QString sqlNuova = QStringLiteral(
            "INSERT INTO PersPortafoglio (PpCliente, PpMandato, PpPercPrfMin, PpPercPrfMax, PpPercAlcMin,"
            " PpPercAlcMax, PpPercRendim, PpPercVarian, PpPercVarInf, PpPercVarSup, PpData, PpOut)"
            " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ' ')");
        // Only the last four limits are replaced; performance and allocation limits, PpData and
        // PpOut of an existing row stay as they are.
        const QString sqlAggiorna = QStringLiteral(
            "UPDATE PersPortafoglio SET PpPercRendim = ?, PpPercVarian = ?, PpPercVarInf = ?, PpPercVarSup = ?"
            " WHERE PpCliente = ? AND PpMandato = ?");

        // Writes the rows of one client. The counts are kept in local variables and added to the
        // result after the commit, so a client that fails partway isn't counted.
        auto personalizza = [&](int cliente, const QVector<Mandato*>& suoi) {
            if (o.avanzamento)
                o.avanzamento(cliente);
            Transaction tr;
            if (!tr.active())
                throw ErroreDati(d.lastError());
            qint64 nuovi = 0, aggiornati = 0;
            for (Mandato* m : suoi) {
                QSqlQuery& esiste = preparata(sqlEsiste);
                esiste.bindValue(0, cliente);
                esiste.bindValue(1, m->codice);
                // COUNT returns one row even when nothing matches, so a missing row here is an
                // error. The statement is released before the throw.
                if (!esiste.exec() || !esiste.next()) {
                    const QString errore = testoErrore(esiste.lastError());
                    esiste.finish();
                    throw ErroreDati(errore);
                }
                const bool presente = esiste.value(0).toInt() > 0;
                esiste.finish();
                const auto def = predefiniti.constFind(chiave(m->prodotto));
                auto limite = [&](int i) {
                    // A product without a row in Performance gets limits of 0, while a null limit
                    // in an existing row is passed on as null.
                    return def == predefiniti.constEnd() ? QVariant(0.0) : (*def)[size_t(i)];
                };
                if (!presente) {
                    QSqlQuery& q = preparata(sqlNuova);
                    q.bindValue(0, cliente);
                    q.bindValue(1, m->codice);
                    // Parameters 2 to 9 are the eight limits in the order of the INSERT's field
                    // list; the day follows at 10.
                    for (int i = 0; i < 8; ++i)
                        q.bindValue(2 + i, limite(i));
                    q.bindValue(10, o.giorno);
                    eseguiPreparata(q);
                    ++nuovi;
                } else if (o.aggiornaEsistenti) {
                    QSqlQuery& q = preparata(sqlAggiorna);
                    // Limits 4 to 7 go to parameters 0 to 3, ahead of the two keys of the WHERE.
                    for (int i = 4; i < 8; ++i)
                        q.bindValue(i - 4, limite(i));
                    q.bindValue(4, cliente);
                    q.bindValue(5, m->codice);
                    eseguiPreparata(q);
                    ++aggiornati;
                }
            }
            if (!tr.commit())
                throw ErroreDati(d.lastError());
            // A client counts as processed even when his mandates all had rows already and no
            // update was asked for.
            ++esito.clienti;
            esito.nuoviMandati += nuovi;
            esito.mandatiAggiornati += aggiornati;
        };

        // Client by client: the total of the mandates in the valuation; the
        // rows go to every mandate of the client that has a movement. Each
        // client's rows are one savepoint of the run's transaction: a
        // failing client leaves nothing behind, the clients before it are
        // committed, and the run pays one commit instead of one per client.
        Transaction esterna;
        if (!esterna.active())
            throw ErroreDati(d.lastError());
        QString fallito;
        // The error is held back in fallito so that the commit below still keeps the clients
        // finished before it.
        try {
            // The index is advanced by the inner loop, which always takes at least the row that
            // set cliente, so the outer loop can't stall.
            for (qsizetype i = 0; i < titolari.size();) {
                const int cliente = titolari[i].cliente;
                double totale = 0;
                QVector<Mandato*> suoi;
                QSet<QString> visti;
                for (; i < titolari.size() && titolari[i].cliente == cliente; ++i) {
                    // The key is in capitals, so codes that differ only by letter case, which the
                    // query may return as two rows, count as one mandate.
                    if (visti.contains(titolari[i].mandato))
                        continue;
                    visti.insert(titolari[i].mandato);
                    auto it = mandati.find(titolari[i].mandato);
                    if (it == mandati.end() || !it->conMovimenti)
                        continue;
                    // Added before the valuation test: a mandate that can't be valued still gets
                    // its row if the client's total passes.
                    suoi.push_back(&it.value());
                    if (!inValutazione(*it))
                        continue;
                    const double v = valore(*it);
                    // Negative values count only with mandatiChiusi: values of 500 and -20 give
                    // 500 without it and 480 with it.
                    if (v > 0 || o.mandatiChiusi)
                        totale += v;
                }
                // The comparison is strict: a total equal to saldoMinimo gets no rows, and with a
                // minimum of 0 neither does a client worth 0.
                if (totale > o.saldoMinimo)
                    personalizza(cliente, suoi);
            }
        } catch (const ErroreDati& e) {
            fallito = e.testo();
        }
        // When the outer commit fails none of the clients' rows are kept, so the counts go back to
        // 0 before the error is reported.
        if (!esterna.commit()) {
            esito.clienti = esito.nuoviMandati = esito.mandatiAggiornati = 0;
            throw ErroreDati(d.lastError());
        }
        // Thrown only after the commit, so the outer handler reports the failure while the counts
        // still describe the clients that were kept.
        if (!fallito.isEmpty())
            throw ErroreDati(fallito);
        RicreaClientiPersonalizzati();
    } catch (const ErroreDati& e) {
        esito.ok = false;
        esito.errore = e.testo();
        // What was written is in the list all the same.
        try {
            // A second failure here is dropped, so errore keeps the reason that stopped the run.
            RicreaClientiPersonalizzati();
        } catch (const ErroreDati&) {
        }
    }
    return esito;
}

} // namespace vestra
