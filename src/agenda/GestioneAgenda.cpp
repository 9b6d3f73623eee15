/*
 * Saves the appointment edited in the agenda panel and converts its reminder between an amount
 * with a unit, minutes and display text. The save works in one transaction on two rowids: the row
 * of the key the panel was opened on and the row that already holds the typed key. Comparing them
 * decides between a partial update, a full overwrite and an insert. After a change of key the
 * original row is deleted before the commit. Database errors thrown on the way come back as
 * Fallito.
 */
#include "agenda/GestioneAgenda.h"

#include <QStringList>
#include <utility>

#include "agenda/Appuntamenti.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Format.h"

namespace vestra {

namespace {

// Looks a row up by client, time within kTolleranzaData on either side, and trimmed intervention.
// Sorting on ApDelete puts a live row ahead of one marked 'S', and the lowest rowid settles
// duplicates. An invalid result means no such row; a failed query throws instead.
QVariant riga(Database& d, int cliente, double data, const QString& azione, bool soloVive)
{
    const QString c = azione.trimmed();
    bool ok = false;
    const QVariant v = d.scalar(QStringLiteral("SELECT rowid FROM Appuntamenti WHERE ApCliente = ? AND ApData BETWEEN ? AND ?"
                                               " AND TRIM(ApAzione) = ?")
                                    + (soloVive ? QStringLiteral(" AND ApDelete < 'S'") : QString())
                                    + QStringLiteral(" ORDER BY ApDelete, rowid LIMIT 1"),
                                {cliente, data - kTolleranzaData, data + kTolleranzaData, c.isNull() ? QStringLiteral("") : c},
                                &ok);
    richiedi(ok, d.lastError());
    return v;
}

} // namespace

EsitoAppuntamento ScriviAppuntamentoAgenda(const AppuntamentoAgenda& a, bool sostituisci, QString* errore)
{
    Database& d = db();
    try {
        Transaction t(d);
        richiedi(t.active(), d.lastError());
        // A new appointment leaves this invalid, which also rules out the delete at the end.
        const QVariant originale = a.clienteOriginale != 0
                                       ? riga(d, a.clienteOriginale, a.dataOriginale, a.azioneOriginale, false)
                                       : QVariant();
        const QVariant esistente = riga(d, a.cliente, a.data, a.azione, false);
        // Both must be valid: two invalid variants compare equal, and a new appointment on a free
        // key would pass for an edit of its own row.
        const bool stessa = originale.isValid() && esistente.isValid() && originale == esistente;
        // The second look-up skips deleted rows, so a key held just by a deleted row is not
        // refused and that row is reused. Nothing has been written yet at this return.
        if (esistente.isValid() && !stessa && !sostituisci && riga(d, a.cliente, a.data, a.azione, true).isValid())
            return EsitoAppuntamento::Occupato;
        QString stato = a.stato.trimmed().left(1);
        if (stato.isEmpty())
            stato = QStringLiteral("A");
        // The catalogue key handed, blanks included: a twin stored with
        // blanks is a row of its own.
        const QString azione = a.azione.trimmed().isEmpty() ? QStringLiteral(" ") : a.azione;
        const QVariantList valori{a.note.trimmed(), stato, a.causa.trimmed(), a.allarme, a.documento.trimmed(), a.durata};
        bool ok;
        if (stessa && !a.colonne.ogni()) {
            // The row the panel was opened on: what the user left alone
            // stays as stored.
            QStringList assegna;
            QVariantList b;
            const std::pair<const char*, QVariant> colonne[] = {
                {"ApAzione", azione},         {"ApNote", valori.at(0)},      {"ApStato", valori.at(1)},
                {"ApCausa", valori.at(2)},    {"ApAllarm", valori.at(3)},    {"ApDocumento", valori.at(4)},
                {"ApDurata", valori.at(5)}};
            // Each assignment and its value are added together, so placeholders and values stay in
            // step; the rowid is bound last.
            for (const auto& [nome, valore] : colonne)
                if (a.colonne.scrive(nome)) {
                    assegna << QLatin1String(nome) + QStringLiteral(" = ?");
                    b << valore;
                }
            // With no changed column the row is left untouched, deletion mark included, and the
            // call still reports Scritto.
            if (assegna.isEmpty())
                return EsitoAppuntamento::Scritto;
            // A live mark stays as stored; 'S' or Null becomes 'N', since a comparison with Null
            // falls to ELSE.
            assegna << QStringLiteral("ApDelete = CASE WHEN ApDelete < 'S' THEN ApDelete ELSE 'N' END");
            b << esistente;
            ok = d.exec(QStringLiteral("UPDATE Appuntamenti SET ") + assegna.join(QStringLiteral(", "))
                            + QStringLiteral(" WHERE rowid = ?"),
                        b);
        } else if (esistente.isValid()) {
            QVariantList b = valori;
            b << esistente;
            // The key read ignores blanks: the intervention handed is the
            // row the appointment names from now on.
            b.prepend(azione);
            ok = d.exec(QStringLiteral("UPDATE Appuntamenti SET ApAzione = ?, ApNote = ?, ApStato = ?, ApCausa = ?,"
                                       " ApAllarm = ?, ApDocumento = ?, ApDurata = ?, ApDelete = 'N' WHERE rowid = ?"),
                        b);
        } else {
            // ApAnno is set on insert alone; both updates above keep the stored year.
            QVariantList b{a.cliente, a.data, azione, a.anno};
            b << valori;
            ok = d.exec(QStringLiteral("INSERT INTO Appuntamenti (ApCliente, ApData, ApAzione, ApAnno, ApNote, ApStato,"
                                       " ApCausa, ApAllarm, ApDocumento, ApDurata, ApDelete)"
                                       " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'N')"),
                        b);
        }
        richiedi(ok, d.lastError());
        // Another client or intervention: the old key's row goes.
        if (originale.isValid() && !stessa)
            richiedi(d.exec(QStringLiteral("DELETE FROM Appuntamenti WHERE rowid = ?"), {originale}), d);
        richiedi(t.commit(), d);
        return EsitoAppuntamento::Scritto;
    } catch (const ErroreDati& e) {
        if (errore)
            *errore = e.testo();
        return EsitoAppuntamento::Fallito;
    }
}

// 2 with unit 1 gives 120, 1.5 with unit 2 gives 2160; another unit counts as minutes.
double MinutiAvviso(double quantita, int unita)
{
    return quantita * (unita == 1 ? 60 : unita == 2 ? 1440 : 1);
}

// Picks the largest unit that gives at least 1: 59 stays in minutes, 1440 is 24 hours and so
// becomes 1 day, 2160 becomes 1.5 days. Fractions are kept, so MinutiAvviso restores the minutes
// up to rounding.
Avviso AvvisoDaMinuti(double minuti)
{
    if (minuti < 60)
        return {minuti, 0};
    const double ore = minuti / 60;
    if (ore < 24)
        return {ore, 1};
    return {ore / 24, 2};
}

// A day number counts days, hence the division by 1440: 90 minutes are 0.0625, so an appointment
// at .5 (12:00) rings at .4375 (10:30).
QString TestoSveglia(double data, double minuti)
{
    const QDateTime t = dateTimeFromDayNumber(data - minuti / 1440);
    return formatDate(t.date(), QStringLiteral("dddd")).toUpper() + QLatin1Char('\n')
           + t.toString(QStringLiteral("dd/MM/yy  hh:mm"));
}

} // namespace vestra
