#pragma once
// What the mandate and product writers share: the stored form of a text, the
// failure text handed back to the window, and the row of a key opened for
// writing (edited when it exists, added with its key when it does not).
#include <QString>
#include <QVariant>

namespace vestra {

class Recordset;

// A text as stored: an empty one is a single blank.
QVariant testoSalvato(const QString& t);
// Leaves "testo: motivo" (or testo alone) in *errore and returns false.
bool fallito(QString* errore, const QString& testo, const QString& motivo);
// Seeks `codice` on the recordset's "primaria" index and starts the edit of
// its row, or adds a row with campoChiave = codice. False, with the text in
// *errore, when the table cannot be read or the row cannot be opened.
// *trovato tells whether the row was there.
bool ApriRigaPerChiave(Recordset& rs, const QString& campoChiave, const QString& codice, const QString& testo,
                       QString* errore, bool* trovato = nullptr);

} // namespace vestra
