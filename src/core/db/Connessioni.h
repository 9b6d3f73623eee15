#pragma once
// The database files of a run. One connection: the main file is opened, the
// work, visits and unit-value files (and, for the networks "QMV" and "DWK",
// the pension file) are attached to it at every start, at the paths of the
// current settings. There are no stored links: a moved data folder or
// another operator's file can never be read by mistake, and one statement
// can still join tables of every file, one transaction still covers them all.
//
// The handles of the original all name this one connection.
#include "core/StatoCore.h"
#include "core/lookups/ErroreDati.h"
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/db/Database.h"

namespace vestra {

inline Database& gdbDati() { return Database::current(); }
inline Database& gdbLavoro() { return Database::current(); }
inline Database& gdbVisite() { return Database::current(); }
inline Database& gdbIndici() { return Database::current(); }
inline Database& gdbPrevidenza() { return Database::current(); }
inline Database& gwsOperativo() { return Database::current(); }
inline Database& gwsLavoro() { return Database::current(); }

// Receives the progress texts of a start ("Apertura DataBase operativo", ...).
using Avanzamento = std::function<void(const QString&)>;

// The steps of a start, one attempt each; the window runs them in order and
// asks Retry/Cancel on a failure (core/ui/Riprova.h):
// AperturaFileDati, ApriIndici, VerificaTabelleBase, then, when
// AperturaPrevidenzaRichiesta, AperturaFilePrevidenza and
// VerificaTabellePrevidenza.

// Closes everything, then opens the main file and attaches the work, visits
// and unit-value files. On failure every file is closed,
// statoCore().gfDbDatiAperto is false and the result holds
// "DATABASE <path> INESISTENTE" (with the engine's reason for a file that
// exists but cannot be used). Nothing is created here: a file that has lost
// its tables opens as it is, and ApriIndici and VerificaTabelleBase then
// name what it lacks.
Esito AperturaFileDati(const Avanzamento& avanzamento = {});
// True when the network code asks for the pension file too ("DWK", "QMV").
bool AperturaPrevidenzaRichiesta();
// Attaches the pension file.
Esito AperturaFilePrevidenza(const Avanzamento& avanzamento = {});
// Verify that every table the work file's statements join is reachable:
// the message of the first one that is not, empty when all are.
QString VerificaTabelleBase(const Avanzamento& avanzamento = {});
QString VerificaTabellePrevidenza();
// Closes every shared recordset and every file.
void ChiudiDataBase();

// The operator's work tables are written in his own work file when it can be
// written there. Where it cannot (a book opened for consultation, whose
// folders cannot be written), AperturaFileDati attaches instead a new work
// file of the program's own, made in a temporary folder and gone when the
// files are closed: the screens fill their work tables there, nothing is
// written to the book, and no other program shares them.
bool LavoroNelLibro(const QString& pathDbLavoro);
// Why that work file could not be made at the last opening ("" when it was,
// or none was needed): the operator's was then attached as it is, and its
// work tables cannot be written.
QString MotivoSenzaLavoroProprio();

// The tables reached from the work file's statements, in the order the
// program lists them (blank slots left out): main-file tables, then the
// visits tables, then "Indici".
const QStringList& TabelleBase();
const QStringList& TabelleVisite();
const QStringList& TabellePrevidenza();

// Creates the database files named by the current settings that are missing
// or empty (a file of 0 bytes is no archive: the start refuses it), from the
// schema (demo environment, empty book and tests only). Each is made whole
// in a temporary file beside it ("<file>.nuovo") and then renamed into
// place, so that a run stopped midway leaves each file whole or absent.
// `completa`, when given, adds to each new file what the caller wants in it
// before the rename (false, with the reason, stops everything).
using CompletaFile = std::function<bool(Database& file, const QString& schema, QString* errore)>;
bool CreaDatabaseMancanti(QString* errore = nullptr, const CompletaFile& completa = {});

} // namespace vestra
