#pragma once
// The agenda's day and week views without their window: one row per
// half-hour slot from 08:00 to 22:30, the appointments of the day or week on
// the rows of their times and durations, each row carrying the stored key
// of its appointment (client, ApData, ApAzione) so that actions never
// rebuild the key from the slot text. One statement per rebuild: the names
// come with the appointments.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>

#include "core/lookups/ErroreDati.h"

namespace vestra {

// The slot 30 minutes after "hh:mm" ("23:30" -> "24:00", "" or "00:00" ->
// "08:00").
QString ProssimaOra(const QString& ora);

// Day view columns.
enum ColonnaGiorno {
    GgOra, GgAllarme, GgNominativo, GgInterv, GgNote, GgStato, GgMotivo, GgCodice, GgColore, GgPrg, GgDocumento,
    NumeroColonneGiorno
};

struct RigaGiorno {
    QString ora;              // slot "hh:mm"
    QString allarme = QStringLiteral(" ");   // "!! " + lead time, "" none, " " empty slot
    QString nominativo = QStringLiteral(" ");
    QString azione = QStringLiteral(" ");
    QString note = QStringLiteral(" ");
    QString stato = QStringLiteral(" ");
    QString causa = QStringLiteral(" ");
    int cliente = 0;
    int colore = 0;           // the state's colour
    int prg = 0;
    QString documento = QStringLiteral(" ");   // "=hh:mm" on a continuation row
    double apData = 0;        // the appointment's stored key; 0 on an empty slot
    bool vuota() const { return cliente == 0; }
};

struct CellaSettimana {
    int cliente = 0;          // 0: free
    QString azione;
    QString stato;
    int colore = 0;
    QString note;
    QString documento;
    QString testo = QStringLiteral(" ");   // what the cell shows: name, or a memo's note
    double apData = 0;
};

struct RigaSettimana {
    QString ora;
    std::array<CellaSettimana, 7> giorni;
    int prg = 0;
};

// The rows of day `giorno` (whole day number); *istruzioni, when given,
// receives the number of statements run.
QVector<RigaGiorno> CaricaGiorno(int giorno, int* istruzioni = nullptr);
// The rows of the week starting on `primoGiorno` (a Monday).
QVector<RigaSettimana> CaricaSettimana(int primoGiorno, int* istruzioni = nullptr);

// The Monday of the week of a day.
int PrimoGiornoSettimana(int giorno);
// The day columns' width: w / 5, or w / 7 rounded with the week end.
int LarghezzaGiornoSettimana(int w, bool fineSettimana);
// The heading of day i (0 Monday) of the week starting on primoGiorno:
// "MARTEDÌ  12.03".
QString TitoloGiornoSettimana(int primoGiorno, int i);
// The slot the today button picks: hh:00 before the quarter, else hh:30.
QString OraCorrente(const QTime& adesso);

// Stores an in-place correction of note (first 100 characters) and reason
// (first 50) on the appointment of the key. False when no live row has it.
bool CorreggiAppuntamentoAgenda(int cliente, double apData, const QString& azione, const QString& note,
                                const QString& causa);

} // namespace vestra
