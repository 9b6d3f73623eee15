#pragma once
// The agenda's actions on one picked appointment without their window:
// paste of a held appointment (copied, cut for a move, or generated from a
// periodic-visit template), delete with the template handed back, and the
// close-all of the listed open appointments. Each runs in one transaction:
// a failure writes nothing and says why (ErroreDati, or Fallito with the
// text).
#include <QString>
#include <QVector>

#include "agenda/Appuntamenti.h"
#include "agenda/GestioneAppuntamento.h"

namespace vestra {

// What the window holds for pasting: nothing, an appointment cut for a
// move, or a copy (also a template picked for a generation).
enum class ModoAppunti { Nessuno = 0, Sposta = 1, Copia = 2 };

// A stored appointment's key.
struct ChiaveAppuntamento {
    int cliente = 0;
    double data = 0;
    QString azione;
};

// Writes the held appointment at `destinazione` (day number with the
// time): a move removes the row it was cut from, a generation (the held
// key is a template's) marks the template with the held year. A key held
// by another live appointment is refused (Occupato) unless sostituisci;
// the moved appointment itself, or a deleted row, is simply overwritten.
EsitoAppuntamento IncollaAppuntamento(const RecAppuntamento& tenuto, ModoAppunti modo, double destinazione,
                                   bool sostituisci, QString* errore = nullptr);

enum class EsitoCancellazione { NonTrovato, Cancellato, ModelloLiberato };
// Soft-deletes the appointment of the key; one generated from a template
// (ApAnno not 0) gives its template's ApAnno back to 0, so the template is
// offered again. ErroreDati on a database failure (nothing written).
EsitoCancellazione CancellaAppuntamentoAgenda(int cliente, double data, const QString& azione);

// Gives every key's appointment the state "C"; keys no longer stored are
// skipped. All or nothing: ErroreDati on a failure. Returns the rows closed.
int ChiudiAppuntamenti(const QVector<ChiaveAppuntamento>& chiavi);

} // namespace vestra
