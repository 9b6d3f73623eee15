#pragma once
// A book of one's own, empty: its folders, the local settings file beside the
// program pointing there, and the database files made by the program's own
// creator with their standard rows only (no client, mandate or movement),
// plus the causal codes the program itself writes into its movements and
// the appointment states it writes into appointments. It
// can be run again on the same book at any time, after a stop midway too:
// what is there is kept, what is missing or empty is made, the standard
// rows are completed. It shows nothing: a failure comes back as its text.
#include <QString>
#include <QStringList>

namespace vestra {

struct LibroVuoto {
    QString cartella;            // the base folder (PATH/FILE)
    QString cartellaProgramma;   // the program's folder: the local settings file goes there
    QString operatore = QStringLiteral("STUDIO");
    QString cartellaModuli;      // the report layouts (REPORT/MODULI)

    // The folders above with a trailing "/".
    QString base() const;
    QString programma() const;
    QString lavoro() const;      // the work folder, "work/" in the base folder
    QString fileIni() const;     // the local settings file
};

// The base folder with the operator's folder, and the work folder with his.
bool CreaCartelleLibro(const LibroVuoto& libro, QString* errore = nullptr);

// The folders, the report layouts and the operator in the local settings
// file; its other keys stay.
void ScriviPercorsiLibro(const LibroVuoto& libro);

// The start-up on the settings written (the program's folder becomes
// libro.cartellaProgramma), then the database files still missing or empty,
// each made whole from the schema before it takes its place
// (CreaDatabaseMancanti).
bool CreaFileLibro(const LibroVuoto& libro, QString* errore = nullptr);

// The book opened as the program opens it at its start (settings, the data
// files, the unit values, every table it reaches, the pension file when the
// network asks for it), and the standard causal codes and appointment
// states looked for; closed again. False with the reason when any of it
// fails. The standard rows are those of core/db/CausaliStandard.h and
// core/db/StatiAppuntamentoStandard.h.
bool VerificaLibro(const LibroVuoto& libro, QString* errore = nullptr);

// The whole empty book: folders, settings, database files and the standard
// causal codes and appointment states, then VerificaLibro: true only for a book the program opens
// with every standard row. The settings offer the balances export (unless
// they say otherwise). Settings that name rows of a book (the fund-house
// product PELLARO, the total-liquidation causals Causali0) are kept when
// this book holds the rows they name and emptied otherwise; the balances
// workbook's columns (EspSaldiC) are kept when the settings were already
// this book's, emptied when they were written for another one.
bool ScriviLibroVuoto(const LibroVuoto& libro, QString* errore = nullptr);

} // namespace vestra
