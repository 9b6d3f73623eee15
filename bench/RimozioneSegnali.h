#pragma once
// Folders of a benchmark that must not outlive it even when it is stopped
// with Ctrl-C or killed (SIGINT, SIGTERM, SIGHUP): a generated book takes
// hundreds of megabytes. The normal end removes them as before; a signal
// removes every registered folder, then ends the process by the same
// signal (a second one ends it at once).
//
// The handler uses system calls only (no allocation, no locks): the signal
// may arrive while the interrupted code holds the allocator's lock.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace vestra::bench {

namespace rimozione {

constexpr int kCartelle = 8;
constexpr int kLunghezza = 4096;

struct Posto {
    std::atomic<bool> usato{false};
    char percorso[kLunghezza] = {};
};

inline Posto g_posti[kCartelle];

// One directory entry as the kernel returns it (getdents64).
struct Voce {
    unsigned long long ino;
    long long off;
    unsigned short lunghezza;
    unsigned char tipo;
    char nome[1];
};

inline bool puntoOPunti(const char* n)
{
    return n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0));
}

// Empties the open folder `fd` (subfolders first, a few levels deep).
inline void svuota(int fd, int profondita)
{
    alignas(8) char buf[4096];
    // Entries removed while reading can make the reader skip others: read
    // again from the start until a pass removes nothing.
    for (bool tolto = true; tolto;) {
        tolto = false;
        if (lseek(fd, 0, SEEK_SET) != 0)
            return;
        for (;;) {
            const long n = syscall(SYS_getdents64, fd, buf, sizeof buf);
            if (n <= 0)
                break;
            for (long pos = 0; pos < n;) {
                const auto* v = reinterpret_cast<const Voce*>(buf + pos);
                pos += v->lunghezza;
                if (puntoOPunti(v->nome))
                    continue;
                if (unlinkat(fd, v->nome, 0) == 0) {
                    tolto = true;
                    continue;
                }
                if (profondita <= 0)
                    continue;
                const int sotto = openat(fd, v->nome, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                if (sotto < 0)
                    continue;
                svuota(sotto, profondita - 1);
                close(sotto);
                if (unlinkat(fd, v->nome, AT_REMOVEDIR) == 0)
                    tolto = true;
            }
        }
    }
}

extern "C" inline void alSegnale(int segnale)
{
    const int errnoPrima = errno;
    for (Posto& p : g_posti) {
        if (!p.usato.load())
            continue;
        const int fd = open(p.percorso, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0) {
            svuota(fd, 6);
            close(fd);
            rmdir(p.percorso);
        }
    }
    errno = errnoPrima;
    // The handler was reset on entry (SA_RESETHAND): the same signal now
    // ends the process as it would have without us.
    raise(segnale);
}

inline void installa()
{
    static const bool fatto = [] {
        struct sigaction sa;
        std::memset(&sa, 0, sizeof sa);
        sa.sa_handler = alSegnale;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESETHAND;
        for (int s : {SIGINT, SIGTERM, SIGHUP})
            sigaction(s, &sa, nullptr);
        return true;
    }();
    (void)fatto;
}

} // namespace rimozione

// Registers a folder to remove on those signals (until forgotten).
inline void rimuoviAncheAlSegnale(const QString& cartella)
{
    const QByteArray p = QFile::encodeName(cartella);
    if (p.isEmpty() || p.size() >= rimozione::kLunghezza)
        return;
    rimozione::installa();
    for (rimozione::Posto& posto : rimozione::g_posti) {
        if (posto.usato.load())
            continue;
        std::memcpy(posto.percorso, p.constData(), size_t(p.size()) + 1);
        posto.usato.store(true);
        return;
    }
}

// The folder is gone (or kept on purpose): a signal leaves it alone.
inline void dimenticaAlSegnale(const QString& cartella)
{
    const QByteArray p = QFile::encodeName(cartella);
    for (rimozione::Posto& posto : rimozione::g_posti)
        if (posto.usato.load() && p == posto.percorso)
            posto.usato.store(false);
}

} // namespace vestra::bench
