/*
 * Pastes, deletes and closes agenda appointments, each action inside one transaction that is
 * committed as its last database step. Rows are first found by key and then changed by rowid.
 * Paste turns a database error into the result Fallito with a text, while delete and close let
 * ErroreDati reach the caller. Year marks tie an appointment to its template: paste writes the
 * mark on the template and delete sets it back to 0.
 */
#include "agenda/AppuntiAgenda.h"

#include <sqlite3.h>

#include "platform/db/Database.h"
#include "platform/db/ScritturaVeloce.h"
#include "platform/db/Transaction.h"
#include "platform/util/DayNumber.h"

namespace vestra {

namespace {

// Raises ErroreDati on a failed statement, so the callers can run their steps in sequence without
// testing each one.
void esegui(Database& d, const QString& sql, const QVariantList& valori)
{
    richiedi(d.exec(sql, valori), d);
}

} // namespace

EsitoAppuntamento IncollaAppuntamento(const RecAppuntamento& tenuto, ModoAppunti modo, double destinazione,
                                   bool sostituisci, QString* errore)
{
    Database& d = db();
    try {
        Transaction t(d);
        richiedi(t.active(), d.lastError());
        // Both rows are looked up before anything is written, because the move below deletes the
        // source and the later choices still depend on where it was.
        const QVariant origine = RigaAppuntamento(tenuto.ApCliente, tenuto.ApData, tenuto.ApAzione);
        const QVariant esistente = RigaAppuntamento(tenuto.ApCliente, destinazione, tenuto.ApAzione);
        // Pasting a move or a copy back onto its own row overwrites nothing
        // of anybody else's.
        const bool stessa = esistente.isValid() && origine.isValid() && esistente == origine;
        // The second look-up, limited to live rows, lets a deleted row at the destination be
        // reused without asking. Occupato is returned before the first write.
        if (esistente.isValid() && !stessa && !sostituisci
            && RigaAppuntamento(tenuto.ApCliente, destinazione, tenuto.ApAzione, true).isValid())
            return EsitoAppuntamento::Occupato;
        // A move removes the source row for good instead of marking it "S"; the appointment is
        // then written at the destination.
        if (modo == ModoAppunti::Sposta && origine.isValid())
            esegui(d, QStringLiteral("DELETE FROM Appuntamenti WHERE rowid = ?"), {origine});
        // A template picked for a generation leaves the periodic list for
        // the year of the new appointment.
        if (tenuto.ApAnno != 0 && DataModello(tenuto.ApData) && origine.isValid())
            esegui(d, QStringLiteral("UPDATE Appuntamenti SET ApAnno = ? WHERE rowid = ?"), {tenuto.ApAnno, origine});
        // Trimming comes before the cut, so " C" gives "C"; a blank state becomes "A".
        QString stato = tenuto.ApStato.trimmed().left(1);
        if (stato.isEmpty())
            stato = QStringLiteral("A");
        const QVariantList valori{tenuto.ApNote, stato, tenuto.ApCausa, tenuto.ApAnno, tenuto.ApAllarm,
                                  tenuto.ApDocumento, tenuto.ApDurata};
        // A move onto its own place has just deleted the row that esistente names, so an UPDATE
        // would change nothing; clearing the target sends it to the INSERT. A copy onto itself
        // still has its row and updates it.
        const QVariant bersaglio = modo == ModoAppunti::Sposta && stessa ? QVariant() : esistente;
        if (bersaglio.isValid()) {
            QVariantList b = valori;
            b << bersaglio;
            esegui(d,
                   QStringLiteral("UPDATE Appuntamenti SET ApNote = ?, ApStato = ?, ApCausa = ?, ApDelete = 'N',"
                                  " ApAnno = ?, ApAllarm = ?, ApDocumento = ?, ApDurata = ? WHERE rowid = ?"),
                   b);
        } else {
            // The intervention as the held appointment stores it: a twin
            // stored with blanks stays itself.
            const QString azione =
                tenuto.chiaveAzione.trimmed().isEmpty() ? tenuto.ApAzione.trimmed() : tenuto.chiaveAzione;
            QVariantList b{tenuto.ApCliente, destinazione, azione.trimmed().isEmpty() ? QStringLiteral(" ") : azione};
            b << valori;
            esegui(d,
                   QStringLiteral("INSERT INTO Appuntamenti (ApCliente, ApData, ApAzione, ApNote, ApStato, ApCausa,"
                                  " ApAnno, ApAllarm, ApDocumento, ApDurata, ApDelete)"
                                  " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'N')"),
                   b);
        }
        richiedi(t.commit(), d);
        return EsitoAppuntamento::Scritto;
    } catch (const ErroreDati& e) {
        if (errore)
            *errore = e.testo();
        return EsitoAppuntamento::Fallito;
    }
}

EsitoCancellazione CancellaAppuntamentoAgenda(int cliente, double data, const QString& azione)
{
    Database& d = db();
    Transaction t(d);
    richiedi(t.active(), d.lastError());
    const QVariant id = RigaAppuntamento(cliente, data, azione);
    if (!id.isValid())
        return EsitoCancellazione::NonTrovato;
    bool ok = false;
    // The ok flag tells a failed read from a year of 0, which means that no template has to be
    // released.
    const int anno = d.scalar(QStringLiteral("SELECT ApAnno FROM Appuntamenti WHERE rowid = ?"), {id}, &ok).toInt();
    richiedi(ok, d.lastError());
    esegui(d, QStringLiteral("UPDATE Appuntamenti SET ApDelete = 'S' WHERE rowid = ?"), {id});
    EsitoCancellazione esito = EsitoCancellazione::Cancellato;
    if (anno != 0) {
        // The template is looked for under the same client and code, in the month of the
        // appointment: one in September leads to GiornoModello(9), day 245.
        const QVariant modello = RigaAppuntamento(cliente, GiornoModello(dateFromDayNumber(data).month()), azione);
        if (modello.isValid()) {
            esegui(d, QStringLiteral("UPDATE Appuntamenti SET ApAnno = 0 WHERE rowid = ?"), {modello});
            esito = EsitoCancellazione::ModelloLiberato;
        }
    }
    richiedi(t.commit(), d);
    return esito;
}

int ChiudiAppuntamenti(const QVector<ChiaveAppuntamento>& chiavi)
{
    // With no keys there is no need to open a transaction or prepare the statement.
    if (chiavi.isEmpty())
        return 0;
    Database& d = db();
    Transaction t(d);
    richiedi(t.active(), d.lastError());
    // One statement prepared once for the whole list: finding the row and
    // closing it is a single step per key.
    ScritturaVeloce chiudi(d, QStringLiteral("UPDATE Appuntamenti SET ApStato = 'C' WHERE rowid = (SELECT rowid FROM"
                                             " Appuntamenti")
                                  + CondizioneChiaveAppuntamento() + QStringLiteral(" ORDER BY ApDelete, rowid LIMIT 1)"));
    richiedi(chiudi.ok(), chiudi.error());
    int chiuse = 0;
    for (const ChiaveAppuntamento& c : chiavi) {
        const QString azione = c.azione.trimmed();
        // The positions count from 0 and follow the placeholders of the key condition: client,
        // lower bound, upper bound, code.
        chiudi.bind(0, c.cliente);
        chiudi.bind(1, c.data - kTolleranzaData);
        chiudi.bind(2, c.data + kTolleranzaData);
        chiudi.bind(3, QByteArrayView(azione.toUtf8()));
        richiedi(chiudi.run(), chiudi);
        // A key without a row makes the inner SELECT yield NULL, which equals no rowid, so 0 is
        // added. Three keys with one gone return 2, and a key listed twice counts twice.
        chiuse += sqlite3_changes(d.handle());
    }
    richiedi(t.commit(), d);
    return chiuse;
}

} // namespace vestra
