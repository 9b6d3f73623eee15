#pragma once
// What the appointment list keeps and hands out besides its rows: the saved
// layouts (TabEspApp), the CSV export of the list and the copy of the list
// into the print tables, with the choice of the report file.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <optional>

#include "core/lookups/ErroreDati.h"

namespace vestra {

// ---- Layouts -------------------------------------------------------------------------
struct LayoutAppuntamenti {
    QString Codice;
    QString Colonne;   // grid columns 0-16, "1" shown
    QString Quali;     // kind boxes 0-3: "0", "1", "2" greyed
};
// The saved names in key order. ErroreDati on a database failure.
QStringList NomiLayoutAppuntamenti();
std::optional<LayoutAppuntamenti> LeggiLayoutAppuntamenti(const QString& nome);
// Adds or rewrites the layout (flags cut or padded with "0" to 17 and 4
// characters), in one transaction.
Esito SalvaLayoutAppuntamenti(const LayoutAppuntamenti& l);
Esito CancellaLayoutAppuntamenti(const QString& nome);

// ---- Export -------------------------------------------------------------------------
// gsCartellaTemp-style folder + "EXA" + layout + ".csv": the layout name
// loses path separators, ".." and what a file name cannot hold ("_"), so
// the file always lands in the folder.
QString FileEsportazioneAppuntamenti(const QString& cartella, const QString& layout);
// The list in screen order (sort column and direction): "&Tutti i dati"
// writes the twenty fields of WprtAppunt (headings PRG;CODICE;...), else the
// given grid columns under their headings. Every row, closed ones too.
// Empty when the list has no row. ErroreDati on a database failure.
QByteArray ContenutoEsportazioneAppuntamenti(int colonnaOrdine, int verso, bool tutti,
                                             const QVector<int>& colonne);

// ---- Print --------------------------------------------------------------------------
// Fills PrtTesta (TCampo1-4) and PrtAppunt (every row of the list in screen
// order) in one transaction. A failure rolls both back and carries the
// step's message ("ERRORE 1: PULIZIA TEMPORANEI DI STAMPA" ...).
Esito PreparaStampaAppuntamenti(const QStringList& testa, int colonnaOrdine, int verso);
// The report file: one client "AppuntCo.rpt" (with the time) or
// "AppuntC.rpt"; every client the file of key "Appuntam" (read through
// moduloAppuntamenti only then), with "T" + the telephone count before
// ".rpt" when the count is 1-3.
QString ModuloStampaAppuntamenti(bool unCliente, bool orario, int telefoni,
                                 const std::function<QString()>& moduloAppuntamenti);

} // namespace vestra
