#pragma once
// The export of stored unit values (the unit-value window's "ESPORTAZIONE
// INDICI") and the start of the outside statistics program on a product.
//
// The export file: Windows-1252, lines ended by CR LF, the heading
// "Codice;Descrizione;Data;Indice;Mon;Valore", then one line per stored
// value of the period in order of product and day: dates dd/mm/yyyy,
// numbers with "," and every decimal they have, Null as an empty field. A
// field holding ";", a double quote or a line break is enclosed in double
// quotes (quotes doubled) so that it cannot shift the columns; every other
// field is written as stored.
#include <QString>

#include "core/lookups/ErroreDati.h"

namespace vestra {

// Folder (no trailing separator) and name (no ".csv") of the export file.
struct FileEsportazioneIndici {
    QString cartella;
    QString nome;
    QString percorso() const;   // cartella + "/" + nome + ".csv"
};

// From the settings EXPINDICIPATH / EXPINDICIFILE: blank folder is the
// base data folder, blank name "ExpIndici"; a folder loses one trailing
// separator.
FileEsportazioneIndici FileEsportazioneDaImpostazioni(const QString& cartella, const QString& nome,
                                                      const QString& cartellaBase);
// From a path chosen in the file dialog: the folder before the file name
// and the file name less its extension.
FileEsportazioneIndici FileEsportazioneDaPercorso(const QString& percorso);

struct RichiestaEsportaIndici {
    int dal = 0;          // first day (day number)
    int al = 0;           // last day
    QString prodotto;     // trimmed code; empty: every product
    QString file;         // the full path
};

struct EsitoEsportaIndici {
    Esito esito;
    int righe = 0;        // 0 (with esito ok): nothing to export, no file written
};

EsitoEsportaIndici EsportaIndici(const RichiestaEsportaIndici& r);

// Starts TESKARON.exe of the folder given (the program's own) with the one
// argument "OP|0|left|top|code|", without a shell and without waiting.
// False when the code is blank (nothing started) or the program could not
// be started.
inline const QString kProgrammaStatistiche = QStringLiteral("TESKARON.exe");
bool AvviaStatistiche(const QString& cartellaProgramma, const QString& operatore, int left, int top,
                      const QString& codice);
// The folder the windows look for the program in: the program's own, or
// the one set (tests; empty restores the default).
QString CartellaStatistiche();
void ImpostaCartellaStatistiche(const QString& cartella);
QString ArgomentoStatistiche(const QString& operatore, int left, int top, const QString& codice);

} // namespace vestra
