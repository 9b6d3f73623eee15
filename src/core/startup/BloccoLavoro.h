#pragma once
// One program at a time on an operator's work database. The work tables are
// filled for what the program shows and prints; a second program on the same
// operator and data folder would overwrite them under the first one. The
// first program holds a lock file beside the work database (WorkDV.mdb.lock)
// for its whole run, and the file's own lock with it; a second one is
// refused. A lock file that no running program holds (one a crashed program
// left, one that names a process now running another program, one that
// cannot even be read) is taken over: removed and made again, or, where it
// cannot be removed from a folder that can be written (another user's, in a
// shared folder), held where it is. A lock written on another machine is
// never judged from here.
#include <QString>

namespace vestra {

enum class EsitoBloccoLavoro {
    Ottenuto,     // this program now holds the work database (or already did)
    InUso,        // another running program holds it (or one of another
                  // machine may): this one must end
    NonPossibile, // the lock file cannot be written (folder missing or
                  // read-only), a crashed program's left behind there included
    Irremovibile  // a lock no running program holds, in a folder that can be
                  // written, can be neither removed nor held by this user:
                  // this one must end (messaggio says which file)
};

struct BloccoLavoro {
    EsitoBloccoLavoro esito = EsitoBloccoLavoro::NonPossibile;
    qint64 pidAltro = 0;      // the process that holds it, when InUso and known
    QString fileBlocco;       // the lock file
    QString messaggio;        // Italian text for the user when the program must end, else ""
    // The program must end: another one works on these work tables, or may.
    bool rifiutato() const { return esito == EsitoBloccoLavoro::InUso || esito == EsitoBloccoLavoro::Irremovibile; }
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
