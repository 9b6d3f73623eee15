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
#include <QObject>
#include <QString>
#include <QStringList>

#include "platform/db/Database.h"

namespace vestra {

inline Database& gdbDati() { return Database::current(); }
inline Database& gdbLavoro() { return Database::current(); }
inline Database& gdbVisite() { return Database::current(); }
inline Database& gdbIndici() { return Database::current(); }
inline Database& gdbPrevidenza() { return Database::current(); }
inline Database& gwsOperativo() { return Database::current(); }
inline Database& gwsLavoro() { return Database::current(); }

// Opens the main file and attaches the others; on a failure shows the step's
// message with Retry and Cancel. After Cancel every file is closed and
// statoCore().gfDbDatiAperto is false: the caller ends the program. `aspetta` (may
// be null) receives the progress texts in its "text" property.
void ApriDataBase(QObject* aspetta);
// Verifies that every table the work file's statements join is reachable.
// True when one is not (the failure was shown), false otherwise.
bool ConnettiTabelleBase(QObject* aspetta);
// The pension file: attached, then its tables verified. Cancel closes every
// file and clears statoCore().gfDbDatiAperto.
void ApriDataBasePrevidenza(QObject* aspetta);
bool ConnettiTabellePrevidenza();
// Closes every shared recordset and every file.
void ChiudiDataBase();

// The tables reached from the work file's statements, in the order the
// program lists them (blank slots left out): main-file tables, then the
// visits tables, then "Indici".
const QStringList& TabelleBase();
const QStringList& TabelleVisite();
const QStringList& TabellePrevidenza();

// Creates the database files named by the current settings that do not
// exist yet, from the schema (demo environment and tests only).
bool CreaDatabaseMancanti(QString* errore = nullptr);

} // namespace vestra
