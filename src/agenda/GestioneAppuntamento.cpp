/*
 * Writes what the appointment list changes: a confirmed edit, a new state, a soft delete. The
 * operations on stored appointments find their row through RigaAppuntamento and then act by rowid,
 * so one key rule serves them all. A confirmed edit runs in a transaction that first writes the
 * typed key and then deletes or year-marks the listed row it came from. The state change and the
 * soft delete are single updates that let database errors through to the caller. Intervention
 * codes are resolved against the catalogue through ChiaveIntervento.
 */
#include "agenda/GestioneAppuntamento.h"

#include <QVariant>
#include <utility>

#include "agenda/Appuntamenti.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "platform/util/Convert.h"
#include "services/InterventiCliente.h"

namespace vestra {

namespace {

// The intervention as the appointment stores it: the catalogue key handed,
// blanks included (a twin stored with blanks is a row of its own).
QString codiceMemorizzato(const QString& azione)
{
    // A blank code is stored as "." and must be looked up as "." too, so the writer converts it
    // before it searches for the typed key.
    return azione.trimmed().isEmpty() ? QStringLiteral(".") : azione;
}

} // namespace

// The placeholders stand in the order of ValoriChiaveAppuntamento: client, lower time, upper time,
// intervention. Change the two together. The text ends in a plain condition, so callers can append
// a further AND or an ORDER BY.
const QString& CondizioneChiaveAppuntamento()
{
    static const QString c =
        QStringLiteral(" WHERE ApCliente = ? AND ApData BETWEEN ? AND ? AND TRIM(ApAzione) = ?");
    return c;
}

QVariantList ValoriChiaveAppuntamento(int cliente, double data, const QString& azione)
{
    // A null text would bind as NULL and match nothing.
    const QString c = azione.trimmed();
    return {cliente, data - kTolleranzaData, data + kTolleranzaData, c.isNull() ? QStringLiteral("") : c};
}

// Live rows sort before those marked 'S', and the lowest rowid wins among equals. Without soloVive
// a deleted row is returned when no live one has the key, which is how a write can bring it back.
QVariant RigaAppuntamento(int cliente, double data, const QString& azione, bool soloVive)
{
    Database& d = db();
    bool ok = false;
    const QVariant v = d.scalar(QStringLiteral("SELECT rowid FROM Appuntamenti") + CondizioneChiaveAppuntamento()
                                    + (soloVive ? QStringLiteral(" AND ApDelete < 'S'") : QString())
                                    + QStringLiteral(" ORDER BY ApDelete, rowid LIMIT 1"),
                                ValoriChiaveAppuntamento(cliente, data, azione), &ok);
    richiedi(ok, d.lastError());
    return v;
}

EsitoAppuntamento ScriviAppuntamentoElenco(const RichiestaAppuntamento& r, bool sostituisci, QString* errore)
{
    Database& d = db();
    try {
        Transaction t(d);
        richiedi(t.active(), d.lastError());
        const QString azione = codiceMemorizzato(r.azione);
        QString stato = r.stato.trimmed().left(1);
        if (stato.isEmpty())
            stato = QStringLiteral("A");
        // The listed row this write comes from, when it still exists.
        QVariant origine;
        // If the listed row has gone in the meantime, origine stays invalid: the appointment is
        // still written and the closing step on the listed row is skipped.
        if (!r.origine.isEmpty())
            origine = RigaAppuntamento(r.clienteRiga, r.dataOraRiga, r.azioneRiga);
        const QVariant esistente = RigaAppuntamento(r.cliente, r.data, azione);
        // Validity is tested first because two invalid variants would compare equal.
        const bool stessaRiga = esistente.isValid() && origine.isValid() && esistente == origine;
        // A deleted row under the key does not block the write: it fails the live-only look-up and
        // is overwritten below.
        if (esistente.isValid() && !stessaRiga && !sostituisci
            && RigaAppuntamento(r.cliente, r.data, azione, true).isValid())
            return EsitoAppuntamento::Occupato;
        bool ok;
        if (stessaRiga && !r.colonne.ogni()) {
            // The listed appointment under its own key: what the user left
            // alone stays as stored.
            QString assegna;
            QVariantList b;
            const std::pair<const char*, QVariant> colonne[] = {
                {"ApAzione", azione}, {"ApNote", r.note.trimmed()}, {"ApStato", stato}, {"ApCausa", r.causa.trimmed()}};
            // Each piece ends in a comma because the fixed ApDelete and ApAnno assignments follow.
            // The statement is therefore valid even when no column was changed.
            for (const auto& [nome, valore] : colonne)
                if (r.colonne.scrive(nome)) {
                    assegna += QLatin1String(nome) + QStringLiteral(" = ?, ");
                    b << valore;
                }
            b << esistente;
            // The zero year is provisional: for the same row the ApAnno update further down puts
            // the typed year in its place within this transaction.
            ok = d.exec(QStringLiteral("UPDATE Appuntamenti SET ") + assegna
                            + QStringLiteral("ApDelete = CASE WHEN ApDelete < 'S' THEN ApDelete ELSE 'N' END,"
                                             " ApAnno = 0 WHERE rowid = ?"),
                        b);
        } else if (esistente.isValid())
            // The key read ignores blanks: the intervention handed is the
            // row the appointment names from now on.
            ok = d.exec(QStringLiteral("UPDATE Appuntamenti SET ApAzione = ?, ApNote = ?, ApStato = ?, ApCausa = ?,"
                                       " ApDelete = 'N', ApAnno = 0 WHERE rowid = ?"),
                        {azione, r.note.trimmed(), stato, r.causa.trimmed(), esistente});
        else
            ok = d.exec(QStringLiteral("INSERT INTO Appuntamenti (ApCliente, ApData, ApAzione, ApNote, ApStato, ApCausa,"
                                       " ApDelete, ApAnno, ApAllarm, ApDocumento, ApDurata)"
                                       " VALUES (?, ?, ?, ?, ?, ?, 'N', 0, 0, ' ', 0)"),
                        {r.cliente, r.data, azione, r.note.trimmed(), stato, r.causa.trimmed()});
        richiedi(ok, d.lastError());
        // This must follow the write, which sets ApAnno to 0. Just an appointment ("S") that moved
        // to another key loses its old row; a template or a paired client's row stays and receives
        // the year, as does an appointment that kept its key. 2024 is stored as 24.
        if (origine.isValid()) {
            if (r.origine == QLatin1String("S") && !stessaRiga)
                // The appointment moved to another key: its old row goes.
                ok = d.exec(QStringLiteral("DELETE FROM Appuntamenti WHERE rowid = ?"), {origine});
            else
                ok = d.exec(QStringLiteral("UPDATE Appuntamenti SET ApAnno = ? WHERE rowid = ?"),
                            {r.annoDigitato % 100, origine});
            richiedi(ok, d.lastError());
        }
        richiedi(t.commit(), d);
        return EsitoAppuntamento::Scritto;
    } catch (const ErroreDati& e) {
        if (errore)
            *errore = e.testo();
        return EsitoAppuntamento::Fallito;
    }
}

// The state is cut to one character but neither trimmed nor defaulted to "A", unlike in
// ScriviAppuntamentoElenco, so the caller passes the exact mark.
bool ImpostaStatoAppuntamento(int cliente, double dataOra, const QString& azione, const QString& stato)
{
    const QVariant id = RigaAppuntamento(cliente, dataOra, azione);
    if (!id.isValid())
        return false;
    Database& d = db();
    richiedi(d.exec(QStringLiteral("UPDATE Appuntamenti SET ApStato = ? WHERE rowid = ?"), {stato.left(1), id}),
             d);
    return true;
}

// The row stays in the table with ApDelete 'S'. A later write under the same key finds it, is not
// refused, and sets it back to 'N'.
bool CancellaAppuntamentoElenco(int cliente, double dataOra, const QString& azione)
{
    const QVariant id = RigaAppuntamento(cliente, dataOra, azione);
    if (!id.isValid())
        return false;
    Database& d = db();
    richiedi(d.exec(QStringLiteral("UPDATE Appuntamenti SET ApDelete = 'S' WHERE rowid = ?"), {id}), d);
    return true;
}

// An empty result stands both for a missing row and for a blank cause.
QString CausaAppuntamento(int cliente, double dataOra, const QString& azione)
{
    const QVariant id = RigaAppuntamento(cliente, dataOra, azione);
    if (!id.isValid())
        return QString();
    Database& d = db();
    bool ok = false;
    const QVariant v = d.scalar(QStringLiteral("SELECT ApCausa FROM Appuntamenti WHERE rowid = ?"), {id}, &ok);
    richiedi(ok, d.lastError());
    return ValoreTesto(v).trimmed();
}

// The order of the tests matters. An untouched box returns the loaded code as it is, blanks
// included, before the catalogue could name another row. A database error in the look-up is
// absorbed, and the trimmed text is used as for an unknown code.
QString AzioneIndicata(const QString& casella, const QString& caricata)
{
    if (casella.trimmed().isEmpty())
        return QString();
    if (casella == caricata)
        return casella;
    try {
        if (const std::optional<QString> chiave = ChiaveIntervento(casella))
            return *chiave;
    } catch (const ErroreDati&) {
    }
    return casella.trimmed();
}

// ChiaveIntervento gives the stored key, so the second read compares it untrimmed and keeps twins
// that differ by blanks apart. The result carries the code twice: trimmed first, as stored last.
std::optional<RigaAzione> LeggiAzione(const QString& codice)
{
    // The catalogue row the code names by the code rule, then that row.
    const std::optional<QString> chiave = ChiaveIntervento(codice);
    if (!chiave)
        return std::nullopt;
    Database& d = db();
    QSqlQuery q = d.query(QStringLiteral("SELECT TbaCodice, TbaDescrizione, TbaColore FROM TabAzioni"
                                         " WHERE TbaCodice = ? LIMIT 1"),
                          {*chiave});
    richiedi(q.isActive(), d.lastError());
    if (!q.next())
        return std::nullopt;
    return RigaAzione{ValoreTesto(q.value(0)).trimmed(), ValoreTesto(q.value(1)).trimmed(),
                      int(ValoreNumerico(q.value(2))), ValoreTesto(q.value(0))};
}

} // namespace vestra
