#pragma once
// The agenda's edit panel without its window: the write of the appointment
// being edited (its stored row stays in the table while the panel is open,
// so leaving the panel loses nothing) and the reminder's lead time.
#include <QDateTime>
#include <QString>

#include "agenda/GestioneAppuntamento.h"
#include "platform/db/ColonneScritte.h"

namespace vestra {

struct AppuntamentoAgenda {
    int cliente = 0;
    double data = 0;          // day number with the time
    QString azione;           // "" stored as " "
    QString note;
    QString stato;            // first character; "" stored as "A"
    QString causa;
    double allarme = 0;       // lead time, minutes
    QString documento;
    int durata = 0;           // half-hour slots - 1
    int anno = 0;             // ApAnno
    // The stored key the panel was opened on; cliente 0 for a new one.
    int clienteOriginale = 0;
    double dataOriginale = 0;
    QString azioneOriginale;
    // Of the row the panel was opened on, the columns whose boxes the user
    // changed (ApAzione, ApNote, ApStato, ApCausa, ApAllarm, ApDocumento,
    // ApDurata): the others stay as stored, blanks and Null included. A row
    // written under another key takes every column.
    ColonneScritte colonne = ColonneScritte::tutte();
};

// Writes the appointment in one transaction; when its client or
// intervention changed the row of the original key goes. A key held by
// another live appointment is refused (Occupato) unless sostituisci. The
// row the panel was opened on, under its own key, gets only a.colonne.
EsitoAppuntamento ScriviAppuntamentoAgenda(const AppuntamentoAgenda& a, bool sostituisci, QString* errore = nullptr);

// The reminder: the lead time in minutes of an amount in a unit (0
// minutes, 1 hours, 2 days), and back (90 -> 1,5 hours; 2880 -> 2 days).
double MinutiAvviso(double quantita, int unita);
struct Avviso {
    double quantita = 0;
    int unita = 0;
};
Avviso AvvisoDaMinuti(double minuti);
// "LUNEDÌ" + LF + "11/03/24  10:00": when the reminder falls.
QString TestoSveglia(double data, double minuti);

} // namespace vestra
