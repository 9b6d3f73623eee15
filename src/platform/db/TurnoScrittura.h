#pragma once
// Turns among programs waiting to write the same data files.
//
// SQLite's own wait for a file's write lock looks again at growing
// intervals. A program that writes in a loop frees the lock and takes it
// back a moment later, so another program waiting all the while can find
// it taken at every look until its time-out runs out. A program that has to
// wait therefore makes itself known: it holds a turn file beside the data
// file ("<file>-turno", a lock on it, on this machine and on a network share
// that supports locks) until it has the write lock, then removes it. A
// program about to write first waits for any such file to be freed, so the
// one that waited goes first. The files exist only while a program waits;
// where one cannot be made (a folder that cannot be written) the wait is
// SQLite's own, as before. Only what comes first changes: the write lock
// itself still guards the data.
#include <QDeadlineTimer>
#include <QString>
#include <QStringList>
#include <vector>

namespace vestra {

class TurnoScrittura {
public:
    TurnoScrittura() = default;
    ~TurnoScrittura() { lascia(); }
    TurnoScrittura(const TurnoScrittura&) = delete;
    TurnoScrittura& operator=(const TurnoScrittura&) = delete;

    // Takes the turn of each file (in the order given; callers sort them, so
    // two programs never hold one each and wait for the other's). Without
    // `annuncia` only turns another program announced are waited for and
    // taken; with it a missing turn file is made. Waits until the deadline
    // at most; false when it passed first (the turns taken are kept).
    bool prendi(const QStringList& files, bool annuncia, QDeadlineTimer scadenza);
    // True when some turn is held.
    bool tiene() const { return !m_presi.empty(); }
    // Removes the turn files held and frees them.
    void lascia();

    static QString fileTurno(const QString& file);

private:
    struct Preso {
        QString percorso;
        int fd = -1;
    };
    std::vector<Preso> m_presi;
};

} // namespace vestra
