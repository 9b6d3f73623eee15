/*
 * Keeps the catalogue of interventions (TabAzioni) and the lists built from it for one client. A
 * list is prepared by copying the matching catalogue rows into the work table WkAzioni, edited
 * there one row at a time, and then saved back either to the client's rows in Azioni or to the
 * visit templates of a month in Appuntamenti. Preparing must come before editing and saving, since
 * the save takes whatever WkAzioni holds as the full list. Codes are compared as stored, blanks
 * included, and ChiaveIntervento leads from a code in use to the catalogue key it names.
 */
#include "agenda/CatalogoAzioni.h"

#include <QSet>
#include <QSqlQuery>
#include <algorithm>

#include "agenda/Appuntamenti.h"
#include "core/CodiciTabelle.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "platform/util/Convert.h"
#include "services/InterventiCliente.h"

namespace vestra {

namespace {

// The code is kept twice: trimmed for display, and as stored in the last field, which is the one
// to use for finding the row again. The columns are expected in the order of kSelezione.
RigaAzione leggiRiga(const QSqlQuery& q)
{
    return {ValoreTesto(q.value(0)).trimmed(), ValoreTesto(q.value(1)).trimmed(), int(ValoreNumerico(q.value(2))),
            ValoreTesto(q.value(0))};
}

// An empty result gives nullopt, whereas a failed query raises ErroreDati, so the callers can take
// nullopt as "no such row".
std::optional<RigaAzione> unaRiga(const QString& sql, const QVariantList& binds)
{
    Database& d = db();
    QSqlQuery q = d.query(sql, binds);
    richiedi(q.isActive(), d.lastError());
    if (!q.next())
        return std::nullopt;
    return leggiRiga(q);
}

QVector<RigaAzione> righe(const QString& sql, const QVariantList& binds = {})
{
    Database& d = db();
    QSqlQuery q = d.query(sql, binds);
    richiedi(q.isActive(), d.lastError());
    QVector<RigaAzione> r;
    while (q.next())
        r.push_back(leggiRiga(q));
    return r;
}

// Ends at FROM so that the same columns can be read from TabAzioni or WkAzioni; the caller appends
// the table and its conditions.
const QString kSelezione = QStringLiteral("SELECT TbaCodice, TbaDescrizione, TbaColore FROM ");
const QString kCatalogo = QStringLiteral("TabAzioni");
const QString kColonnaCodice = QStringLiteral("TbaCodice");

// The stored codes of `colonna` in `tabella` that name the catalogue row of
// the code, as an IN list with its values; no values when none does.
std::pair<QString, QVariantList> codiciUsati(const QString& tabella, const QString& colonna, const CodiceIndicato& codice)
{
    return CondizioneCodiciCheNominano(tabella, colonna, colonna, {kCatalogo, kColonnaCodice}, codice);
}

} // namespace

int ContaAzioni()
{
    // Without the flag a failed count would look like an empty catalogue, since an invalid value
    // converts to 0.
    bool ok = false;
    const QVariant v = db().scalar(QStringLiteral("SELECT COUNT(*) FROM TabAzioni"), {}, &ok);
    richiedi(ok, db().lastError());
    return v.toInt();
}

std::optional<RigaAzione> CercaAzione(const QString& prefisso)
{
    // The prefix is first resolved to one stored key, and the full row is then read by that exact
    // key, so blanks in the key do not matter here.
    if (auto riga = TrovaCodiceCheInizia({kCatalogo, kColonnaCodice}, prefisso))
        return unaRiga(kSelezione + QStringLiteral("TabAzioni WHERE TbaCodice = ? LIMIT 1"), {riga->chiave});
    return std::nullopt;
}

std::optional<RigaAzione> AzioneVicina(const CodiceIndicato& codice, bool avanti)
{
    const QString c = codice.inCasella();
    // The strict comparison leaves out the code itself, and the descending order makes the
    // backward step take the nearest lower code instead of the first of the table. With AER, MAN
    // and VIS stored, MAN leads forward to VIS and back to AER; forward from VIS there is nothing.
    return unaRiga(kSelezione
                       + (avanti ? QStringLiteral("TabAzioni WHERE TbaCodice > ? ORDER BY TbaCodice LIMIT 1")
                                 : QStringLiteral("TabAzioni WHERE TbaCodice < ? ORDER BY TbaCodice DESC LIMIT 1")),
                   {c});
}

Esito SalvaAzione(const CodiceIndicato& codice, const QString& descrizione, int colore, bool descrizioneCambiata,
                  bool coloreCambiato)
{
    // An empty code is refused before a transaction is opened.
    const QString c = codice.mostrato();
    if (c.isEmpty())
        return Esito::fallito(QStringLiteral("INDICARE UN INTERVENTO"));
    Database& d = db();
    Transaction t(d);
    if (!t.active())
        return Esito::fallito(QStringLiteral("NON AGGIORNO ") + c, d.lastError());
    // Each of the two columns goes into exactly one list, by its own flag. When only the colour
    // was changed, cambiati holds TbaColore and nuovi holds TbaDescrizione.
    QList<ValoreColonna> cambiati, nuovi;
    (descrizioneCambiata ? cambiati : nuovi) << ValoreColonna{QStringLiteral("TbaDescrizione"), descrizione};
    (coloreCambiato ? cambiati : nuovi) << ValoreColonna{QStringLiteral("TbaColore"), colore};
    const EsitoCodice e = ScriviCodice({kCatalogo, kColonnaCodice}, codice, cambiati, nuovi);
    if (!e)
        return Esito::fallito(QStringLiteral("NON AGGIORNO ") + c, e.errore);
    if (!t.commit())
        return Esito::fallito(QStringLiteral("NON AGGIORNO ") + c, d.lastError());
    return Esito::riuscito();
}

int ControllaClientiAzione(const CodiceIndicato& codice)
{
    const auto [dove, valori] = codiciUsati(QStringLiteral("Azioni"), QStringLiteral("AzCodice"), codice);
    // No values means that no stored code names this row, so the answer is 0 without running a
    // query on an empty list.
    if (valori.isEmpty())
        return 0;
    bool ok = false;
    const QVariant v = db().scalar(QStringLiteral("SELECT COUNT(*) FROM Azioni WHERE ") + dove, valori, &ok);
    richiedi(ok, db().lastError());
    return v.toInt();
}

int ControllaAppuntamentiAzione(const CodiceIndicato& codice)
{
    const auto [dove, valori] = codiciUsati(QStringLiteral("Appuntamenti"), QStringLiteral("ApAzione"), codice);
    if (valori.isEmpty())
        return 0;
    bool ok = false;
    // DISTINCT makes this a count of clients: one client with three appointments for the
    // intervention counts once.
    const QVariant v = db().scalar(QStringLiteral("SELECT COUNT(DISTINCT ApCliente) FROM Appuntamenti WHERE ") + dove,
                                   valori, &ok);
    richiedi(ok, db().lastError());
    return v.toInt();
}

// Only n = 1 has the singular wording; 3 gives "Esistono 3 Clienti con questa Azione". There is no
// special text for 0, so the question makes sense only after a count above it.
QString DomandaClientiAzione(int n)
{
    const QString chi = n == 1 ? QStringLiteral("Esiste un Cliente ")
                               : QStringLiteral("Esistono ") + QString::number(n) + QStringLiteral(" Clienti ");
    return chi + QStringLiteral("con questa Azione\n\nCONFERMI LA CANCELLAZIONE");
}

QString DomandaAppuntamentiAzione(int n)
{
    const QString chi = n == 1 ? QStringLiteral("Esiste un Cliente ")
                               : QStringLiteral("Esistono  ") + QString::number(n) + QStringLiteral("  Clienti ");
    return chi
           + QStringLiteral("con Appuntamenti per questa Azione\nSe cancello l'Azione Cancello anche gli Appuntamenti"
                            "\n\nCONFERMI LA CANCELLAZIONE");
}

// Marks the rows instead of removing them. Having nothing to mark counts as success, and false
// means that the statement failed. It opens no transaction of its own; EliminaAzione runs it
// inside the one that also removes the catalogue row.
bool CancellaAzioniClienti(const QString& codice)
{
    const auto [dove, valori] = codiciUsati(QStringLiteral("Azioni"), QStringLiteral("AzCodice"), codice);
    return valori.isEmpty() || db().exec(QStringLiteral("UPDATE Azioni SET AzDelete = 'S' WHERE ") + dove, valori);
}

// Works as CancellaAzioniClienti does, but on the appointments; templates live in the same table,
// so those that carry the code are marked too.
bool CancellaAppuntamentiAzione(const QString& codice)
{
    const auto [dove, valori] = codiciUsati(QStringLiteral("Appuntamenti"), QStringLiteral("ApAzione"), codice);
    return valori.isEmpty()
           || db().exec(QStringLiteral("UPDATE Appuntamenti SET ApDelete = 'S' WHERE ") + dove, valori);
}

Esito EliminaAzione(const CodiceIndicato& codice)
{
    Database& d = db();
    Transaction t(d);
    bool ok = t.active();
    QString motivo;
    if (ok) {
        // The callback receives the row as stored and passes its key, not the typed code, to both
        // cascades, so they follow the row that is really being deleted.
        const EsitoCodice e = EliminaCodice({kCatalogo, kColonnaCodice}, codice, [&d](const CodiceMemorizzato& r) {
            // The cascades read which codes name the row while it is there.
            richiedi(CancellaAzioniClienti(r.chiave) && CancellaAppuntamentiAzione(r.chiave), d.lastError());
            return QString();
        });
        // The commit is tried only when the deletion succeeded; a failure of either one leads to
        // the rollback below.
        ok = e.ok && t.commit();
        motivo = e.errore;
    }
    if (!ok) {
        // The engine's reason is picked up before the rollback, which could replace the last
        // error.
        if (motivo.isEmpty())
            motivo = d.lastError();
        t.rollback();
        return Esito::fallito(QStringLiteral("NON CANCELLO ") + codice.mostrato(), motivo);
    }
    return Esito::riuscito();
}

QVector<RigaAzione> LeggiCatalogo()
{
    // The code as second sort key gives rows with equal descriptions a fixed order.
    return righe(kSelezione + QStringLiteral("TabAzioni ORDER BY TbaDescrizione, TbaCodice"));
}

QVector<RigaAzione> LeggiElencoLavoro()
{
    return righe(kSelezione + QStringLiteral("WkAzioni ORDER BY TbaDescrizione, TbaCodice"));
}

// Returns false both for a blank code and for one already listed; a database failure raises
// ErroreDati instead.
bool AggiungiElencoLavoro(const RigaAzione& r)
{
    // The catalogue row picked travels by its stored key: a twin stored
    // "VIS " beside "VIS" is an intervention of its own.
    const QString c = r.chiave.trimmed().isEmpty() ? r.TbaCodice.trimmed() : r.chiave;
    if (c.trimmed().isEmpty())
        return false;
    Database& d = db();
    bool ok = false;
    // The comparison is exact, so "VIS " can be added while "VIS" is listed.
    const QVariant v = d.scalar(QStringLiteral("SELECT COUNT(*) FROM WkAzioni WHERE TbaCodice = ?"), {c}, &ok);
    richiedi(ok, d.lastError());
    if (v.toInt() > 0)
        return false;
    richiedi(d.exec(QStringLiteral("INSERT INTO WkAzioni (TbaCodice, TbaDescrizione, TbaColore) VALUES (?, ?, ?)"),
                    {c, r.TbaDescrizione.trimmed(), r.TbaColore}),
             d);
    return true;
}

// Needs the key as stored, not the trimmed code: "VIS" leaves a listed "VIS " in place. A key that
// is not listed is no error.
void TogliElencoLavoro(const QString& chiave)
{
    Database& d = db();
    richiedi(d.exec(QStringLiteral("DELETE FROM WkAzioni WHERE TbaCodice = ?"), {chiave}), d);
}

namespace {

// A row is live when AzDelete is NULL or blank, so the "S" written by CancellaAzioniClienti takes
// it out. The client is the only placeholder, and it must be bound after those of any condition
// placed before this one.
const QString kVivaCliente = QStringLiteral("AzCliente = ? AND TRIM(COALESCE(AzDelete, '')) = ''");

// The codes of the client's live rows, each given once as it is stored.
QStringList codiciCliente(int cliente)
{
    Database& d = db();
    QSqlQuery q = d.query(QStringLiteral("SELECT DISTINCT AzCodice FROM Azioni WHERE ") + kVivaCliente, {cliente});
    richiedi(q.isActive(), d.lastError());
    QStringList codici;
    while (q.next())
        codici << ValoreTesto(q.value(0));
    return codici;
}

// The rows of a list's statement, each as stored.
QVector<QVariantList> righeCome(Database& d, const QString& sql, const QVariantList& binds = {})
{
    QSqlQuery q = d.query(sql, binds);
    richiedi(q.isActive(), d.lastError());
    QVector<QVariantList> r;
    while (q.next())
        r.push_back({q.value(0), q.value(1), q.value(2)});
    // A read that breaks off ends the loop just as the last row does; without this check a partial
    // list would pass for a complete one.
    richiedi(!q.lastError().isValid(), q);
    return r;
}

// The work table of the interventions listed: the catalogue row of each key,
// once, in the order of the keys. A table that holds those very rows already
// (the list opened again as it was left) is not written again.
void elencaInLavoro(Database& d, QStringList chiavi)
{
    // Sorting makes the result independent of the order in which the client's rows were read,
    // which the comparison with the stored table relies on.
    std::sort(chiavi.begin(), chiavi.end());
    QVector<QVariantList> lista;
    for (const QString& k : std::as_const(chiavi))
        lista += righeCome(d, QStringLiteral("SELECT TbaCodice, TbaDescrizione, TbaColore FROM TabAzioni"
                                             " WHERE TbaCodice = ? LIMIT 1"),
                           {k});
    // Rows are compared in order of insertion, so the same rows in another order count as
    // different and are rewritten. An empty list against an empty table is equal and writes
    // nothing.
    if (righeCome(d, QStringLiteral("SELECT TbaCodice, TbaDescrizione, TbaColore FROM WkAzioni ORDER BY rowid")) == lista)
        return;
    // Emptying and refilling share one transaction, so a failure halfway does not commit a
    // shortened list.
    Transaction t(d);
    richiedi(t.active() && d.exec(QStringLiteral("DELETE FROM WkAzioni")), d);
    for (const QVariantList& r : std::as_const(lista))
        richiedi(d.exec(QStringLiteral("INSERT INTO WkAzioni (TbaCodice, TbaDescrizione, TbaColore) VALUES (?, ?, ?)"), r),
                 d);
    richiedi(t.commit(), d);
}

} // namespace

Esito PreparaInterventiCliente(int cliente)
{
    try {
        // Each row is listed with the catalogue row its own code names, so
        // the list carries that row's stored key (a twin "VIS " beside "VIS"
        // is its own intervention).
        QStringList chiavi;
        // A code that names no catalogue row is left out, and two stored codes that name the same
        // row give one entry.
        for (const QString& c : codiciCliente(cliente))
            if (const std::optional<QString> k = ChiaveIntervento(c); k && !chiavi.contains(*k))
                chiavi << *k;
        elencaInLavoro(db(), chiavi);
    } catch (const ErroreDati& e) {
        // The ErroreDati raised by any of the reads or writes above ends here, so the caller has
        // only the Esito to check.
        return Esito::fallito(MessaggioInterventiNonPronti(), e.testo());
    }
    return Esito::riuscito();
}

Esito SalvaInterventiCliente(int cliente)
{
    const QString errore = QStringLiteral("ERRORE IN AGGIORNAMENTO INTERVENTI DEL CLIENTE");
    Database& d = db();
    Transaction t(d);
    if (!t.active())
        return Esito::fallito(errore, d.lastError());
    try {
        // The list as stored keys, each once.
        QStringList lista;
        {
            // The inner block ends the query before the changes below begin. Blank codes are
            // skipped, and the comparison keeps "VIS" and "VIS " as two entries.
            QSqlQuery q = d.query(QStringLiteral("SELECT TbaCodice FROM WkAzioni"));
            richiedi(q.isActive(), d.lastError());
            while (q.next()) {
                const QString k = ValoreTesto(q.value(0));
                if (!k.trimmed().isEmpty() && !lista.contains(k))
                    lista << k;
            }
        }
        // A stored row whose intervention is still listed stays as it is
        // stored; the others go. Only the listed interventions no stored row
        // names are added, each under its catalogue key.
        QStringList tenute;
        // With VIS and OLD stored and VIS and NEW listed, VIS is kept, OLD is deleted and NEW is
        // added by the second loop. A stored code that names no catalogue row is deleted as well,
        // because it cannot match the list.
        for (const QString& c : codiciCliente(cliente)) {
            const std::optional<QString> k = ChiaveIntervento(c);
            if (k && lista.contains(*k)) {
                tenute << *k;
                continue;
            }
            // The row is really removed here, but only if live: rows already marked as deleted
            // stay. The code is bound first because its placeholder comes before the client's.
            if (!d.exec(QStringLiteral("DELETE FROM Azioni WHERE AzCodice = ? AND ") + kVivaCliente, {c, cliente}))
                return Esito::fallito(errore, d.lastError());
        }
        // The blank AzDelete makes the new row live for kVivaCliente.
        for (const QString& k : std::as_const(lista))
            if (!tenute.contains(k)
                && !d.exec(QStringLiteral("INSERT INTO Azioni (AzCliente, AzCodice, AzDelete) VALUES (?, ?, ' ')"),
                           {cliente, k}))
                return Esito::fallito(errore, d.lastError());
    } catch (const ErroreDati& e) {
        return Esito::fallito(errore, e.testo());
    }
    if (!t.commit())
        return Esito::fallito(errore, d.lastError());
    return Esito::riuscito();
}

namespace {

// The appointments of the client in the model month's window, each with the
// catalogue row its action names by the code rule (none when it names none),
// in stored order. Only the live ones when asked.
QList<std::pair<QVariant, std::optional<QString>>> appuntamentiModello(int cliente, double giorno, bool soloVivi)
{
    Database& d = db();
    // The test on ApAzione drops NULL and empty codes, while a single blank passes. The optional
    // test on ApDelete lets "N" and blank through and stops "S".
    QSqlQuery q = d.query(QStringLiteral("SELECT rowid, ApAzione FROM Appuntamenti WHERE ApCliente = ?"
                                         " AND ApData BETWEEN ? AND ? AND ApAzione > ''%1 ORDER BY rowid")
                              .arg(soloVivi ? QStringLiteral(" AND ApDelete < 'S'") : QString()),
                          {cliente, giorno - kTolleranzaData, giorno + kTolleranzaData});
    richiedi(q.isActive(), d.lastError());
    QList<std::pair<QVariant, QString>> letti;
    while (q.next())
        letti.append({q.value(0), ValoreTesto(q.value(1))});
    // The rows are copied out and the query is closed before the catalogue look-ups start, so no
    // read is left open behind them.
    q.finish();
    QList<std::pair<QVariant, std::optional<QString>>> righe;
    // Appointments whose action names nothing stay in the result with an empty key, so a caller
    // must test the key before using it.
    for (const auto& [rowid, azione] : std::as_const(letti))
        righe.append({rowid, ChiaveIntervento(azione)});
    return righe;
}

} // namespace

Esito PreparaMotiviVisita(int cliente, int mese)
{
    // GiornoModello returns 0 for a month outside 1 to 12, and the work table is then left as it
    // was.
    const double giorno = GiornoModello(mese);
    if (giorno <= 0)
        return Esito::fallito(MessaggioInterventiNonPronti());
    try {
        // Each live appointment is listed with the catalogue row its action
        // names, so an action stored in another shape than its catalogue row
        // ("VIS" beside a "VIS " catalogued) is listed, and kept by a
        // confirm that changed nothing.
        QStringList chiavi;
        // Only live templates are listed, so one dropped by an earlier save does not come back;
        // two that name the same row are listed once.
        for (const auto& r : appuntamentiModello(cliente, giorno, true))
            if (r.second && !chiavi.contains(*r.second))
                chiavi << *r.second;
        elencaInLavoro(db(), chiavi);
    } catch (const ErroreDati& e) {
        return Esito::fallito(MessaggioInterventiNonPronti(), e.testo());
    }
    return Esito::riuscito();
}

Esito SalvaMotiviVisita(int cliente, int mese)
{
    const double giorno = GiornoModello(mese);
    if (giorno <= 0)
        return Esito::fallito(QStringLiteral("MESE NON VALIDO"));
    Database& d = db();
    const QString errore = QStringLiteral("ERRORE IN AGGIORNAMENTO VISITE PERIODICHE");
    Transaction t(d);
    if (!t.active())
        return Esito::fallito(errore, d.lastError());
    const QVariant da = giorno - kTolleranzaData, a = giorno + kTolleranzaData;
    // First the whole month is marked as deleted, then the listed rows are brought back. With VIS
    // and AER stored and only VIS listed, both become "S", VIS returns to "N" and AER stays
    // hidden. The order matters, since running this last would hide the rows just restored.
    if (!d.exec(QStringLiteral("UPDATE Appuntamenti SET ApDelete = 'S'"
                               " WHERE ApCliente = ? AND ApData BETWEEN ? AND ? AND ApAzione > ''"),
                {cliente, da, a}))
        return Esito::fallito(errore, d.lastError());
    // The list as catalogue keys, each once.
    QStringList codici;
    {
        QSqlQuery q = d.query(QStringLiteral("SELECT TbaCodice FROM WkAzioni"));
        if (!q.isActive())
            return Esito::fallito(errore, d.lastError());
        while (q.next()) {
            const QString c = ValoreTesto(q.value(0));
            if (!c.trimmed().isEmpty() && !codici.contains(c))
                codici << c;
        }
    }
    // Each listed row takes back the first appointment whose action names
    // it, as stored; only a row no appointment names is added.
    QList<std::pair<QVariant, std::optional<QString>>> appuntamenti;
    try {
        // Deleted rows must be included, because the statement above has just marked them all;
        // asking for live ones would find none and add a second row for each listed key.
        appuntamenti = appuntamentiModello(cliente, giorno, false);
    } catch (const ErroreDati& x) {
        return Esito::fallito(errore, x.testo());
    }
    for (const QString& k : std::as_const(codici)) {
        QVariant rowid;
        // The first match in rowid order wins, and any further appointment that names the same key
        // stays deleted.
        for (auto& r : appuntamenti)
            if (r.second && *r.second == k) {
                rowid = r.first;
                r.second.reset();
                break;
            }
        const QString c = k.trimmed();
        // A restored row starts afresh: note, reason, lead time and year mark are cleared and the
        // state is "A", while its stored code, document and duration are not touched. A new row
        // gets the same start but takes the trimmed code.
        const bool ok = rowid.isValid()
                            ? d.exec(QStringLiteral("UPDATE Appuntamenti SET ApNote = ' ', ApStato = 'A', ApCausa = ' ',"
                                                    " ApDelete = 'N', ApAllarm = 0, ApAnno = 0 WHERE rowid = ?"),
                                     {rowid})
                            : d.exec(QStringLiteral("INSERT INTO Appuntamenti (ApCliente, ApData, ApAzione, ApNote,"
                                                    " ApStato, ApCausa, ApDelete, ApAllarm, ApAnno)"
                                                    " VALUES (?, ?, ?, ' ', 'A', ' ', 'N', 0, 0)"),
                                     {cliente, giorno, c});
        if (!ok)
            return Esito::fallito(errore, d.lastError());
    }
    // The month's changes count only from here; each earlier return leaves without committing.
    if (!t.commit())
        return Esito::fallito(errore, d.lastError());
    return Esito::riuscito();
}

QString MessaggioInterventiNonPronti()
{
    return QStringLiteral("Database non aggiornato per gli INTERVENTI\n"
                          "Contattare l'assistenza del programma");
}

int PosizioneVerticaleInterventi(int plPosY)
{
    // Negative positions are mirrored and shifted, the others pass unchanged: -6000 gives 400,
    // -5600 gives 0, and 300 stays 300.
    return plPosY < 0 ? -plPosY - 5600 : plPosY;
}

int AltezzaElenco(int righe, int altezzaRiga, int massimo)
{
    // Adds the height of one more row and 10 to that of the rows, then caps the sum at massimo.
    // With rows of 20 and a maximum of 200, 5 rows give 130 and 10 rows give 200 instead of 230. A
    // negative count is taken as 0, so an empty list still gets 30.
    return std::min(altezzaRiga * (std::max(righe, 0) + 1) + 10, massimo);
}

} // namespace vestra
