#pragma once
// The appointment list's writes: the edit panel's confirmation, the state
// change and the soft delete of a listed row. Every row is found by the key
// it was listed with (its stored ApData, RigaElencoAppuntamento::DataOra),
// whatever the list shows of its time.
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <optional>

#include "agenda/CatalogoAzioni.h"
#include "core/lookups/ErroreDati.h"
#include "platform/db/ColonneScritte.h"

namespace vestra {

// The panel's confirmation: the appointment typed, and the listed row it
// comes from (none for a new appointment).
struct RichiestaAppuntamento {
    int cliente = 0;
    double data = 0;          // day number with the time
    QString azione;           // "" is stored as "."
    QString note;
    QString stato;            // first character; "" is stored as "A"
    QString causa;
    int annoDigitato = 0;     // the year box, for the year mark
    // The listed row: origin "S" an appointment, " " a periodic visit (its
    // template), "A" a paired client; empty for a new appointment.
    QString origine;
    int clienteRiga = 0;
    double dataOraRiga = 0;
    QString azioneRiga;
    // Of the listed appointment rewritten under its own key, the columns
    // whose boxes the user changed (ApAzione, ApNote, ApStato, ApCausa):
    // the others stay as stored, blanks included.
    ColonneScritte colonne = ColonneScritte::tutte();
};

enum class EsitoAppuntamento { Scritto, Occupato, Fallito };

// Writes the appointment and, in the same transaction, marks the listed
// template or appointment with the year (ApAnno, two digits) or, when an
// appointment moved to another key, removes its old row. When the new key
// is held by another live appointment the write is refused (Occupato)
// unless sostituisci: that appointment is then overwritten. A deleted row
// under the key comes back to life. Fallito carries the message in *errore.
EsitoAppuntamento ScriviAppuntamentoElenco(const RichiestaAppuntamento& r, bool sostituisci, QString* errore = nullptr);

// The listed row's appointment (its stored key): state, soft delete.
// False when no row has that key.
bool ImpostaStatoAppuntamento(int cliente, double dataOra, const QString& azione, const QString& stato);
bool CancellaAppuntamentoElenco(int cliente, double dataOra, const QString& azione);
// The cause stored with the listed appointment ("" when none).
QString CausaAppuntamento(int cliente, double dataOra, const QString& azione);

// An appointment's stored key (client, date-time within rounding, trimmed
// intervention): the WHERE clause and its four values.
const QString& CondizioneChiaveAppuntamento();
QVariantList ValoriChiaveAppuntamento(int cliente, double data, const QString& azione);
// The rowid of the key's row, live rows first (or only); invalid when none.
// Throws the database error as the writers here do.
QVariant RigaAppuntamento(int cliente, double data, const QString& azione, bool soloVive = false);

// The catalogue row an intervention code names, by the code rule every
// look-up reads a code by (ChiaveIntervento); none for a blank code or one
// the catalogue does not hold.
std::optional<RigaAzione> LeggiAzione(const QString& codice);

// The intervention an appointment's panel stores: the code it loaded, as
// stored, while its box still holds it so; else the stored key of the
// catalogue row the box names (a twin picked with blanks is itself), the
// text trimmed when no row is that code; "" for a blank box.
QString AzioneIndicata(const QString& casella, const QString& caricata);

} // namespace vestra
