#pragma once
// One program at a time on an operator's work database. The work tables are
// filled for what the program shows and prints; a second program on the same
// operator and data folder would overwrite them under the first one. The
// first program holds a lock file beside the work database (WorkDV.mdb.lock)
// for its whole run; a second one is refused. A lock left behind by a program
// that crashed names a process that no longer runs and is taken over; where it
// cannot be (a folder that cannot be written), it blocks nobody.
#include <QString>

namespace vestra {

enum class EsitoBloccoLavoro {
    Ottenuto,   // this program now holds the work database (or already did)
    InUso,      // another running program holds it: this one must end
    NonPossibile // the lock file cannot be written (folder missing or read-only),
                 // a crashed program's left behind there included
};

struct BloccoLavoro {
    EsitoBloccoLavoro esito = EsitoBloccoLavoro::NonPossibile;
    qint64 pidAltro = 0;      // the process that holds it, when InUso and known
    QString fileBlocco;       // the lock file
    QString messaggio;        // Italian text for the user when InUso, else ""
};

// The lock file of a work database: its path + ".lock".
QString FileBloccoLavoro(const QString& pathDbLavoro);

// Takes the lock of the work database at pathDbLavoro for this program until
// SbloccaLavoro or the end of the process. A lock this program holds on
// another work database is released first; the same one is kept.
BloccoLavoro BloccaLavoro(const QString& pathDbLavoro, const QString& operatore);
// Releases the lock this program holds, if any.
void SbloccaLavoro();
// The work database this program holds the lock of, or "".
QString LavoroBloccato();

} // namespace vestra
