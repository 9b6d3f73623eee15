#include "platform/ini/Ini.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QSysInfo>
#include <QThread>

#include <algorithm>
#include <memory>
#include <mutex>

#include "platform/shell/Processi.h"
#include "platform/util/Format.h"

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <QTimeZone>
#endif

namespace vestra {

namespace {

// The value buffer the program always used holds 150 characters: 149 and
// the terminating Chr(0).
constexpr int kMaxValue = 149;

// A write holds the lock file for a few milliseconds: one older than this
// belongs to a writer that hung or to another computer's dead program.
constexpr int kBloccoVecchioMs = 10000;
// How long a write waits for another program's write to finish, and how
// often it looks again meanwhile.
constexpr int kAttesaBloccoMs = 15000;
constexpr int kPausaBloccoMs = 20;
// A writer fills its lock file right after making it: one still empty after
// this long was left by a writer that died in between.
constexpr int kBloccoVuotoMs = 500;

// Windows-1252 in 0x80-0x9F; 0 marks the five unassigned bytes, which map
// to the C1 control of the same number as Windows itself does.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// A parsed file: section -> key -> raw value (trimmed, as the system hands
// it over before the 149-character cut). Names are folded for look-up; the
// first occurrence of a section or key wins, as with the Windows reader.
struct Parsed {
    QHash<QString, QHash<QString, QString>> sections;
};

// What tells a changed file: modification time (ns), size and inode.
struct Stamp {
    qint64 mtimeNs = -1;
    qint64 size = -1;
    quint64 inode = 0;
    bool operator==(const Stamp&) const = default;
};

struct CacheEntry {
    Stamp stamp;
    std::shared_ptr<const Parsed> parsed;
};

std::mutex g_cacheMutex;
QHash<QString, CacheEntry> g_cache;

// How a settings file is encoded, told from its first bytes and, without a
// byte-order mark, from its content: a file that is valid UTF-8 and holds
// more than plain ASCII is UTF-8 (what Linux editors save), any other file
// Windows-1252, the program's own encoding. A write keeps the encoding and
// the mark the file was read with; a new or plain-ASCII file is written as
// Windows-1252 and never gets a mark.
enum class Codifica { Windows1252, Utf8, Utf16LE, Utf16BE };

struct FormaFile {
    Codifica codifica = Codifica::Windows1252;
    qsizetype marca = 0;   // bytes of the byte-order mark at the start
};

constexpr char kMarcaUtf8[] = "\xEF\xBB\xBF";
constexpr char kMarcaUtf16LE[] = "\xFF\xFE";
constexpr char kMarcaUtf16BE[] = "\xFE\xFF";

bool utf8Valido(QByteArrayView bytes)
{
    QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString ignorato = dec.decode(bytes);
    Q_UNUSED(ignorato);
    return !dec.hasError();
}

FormaFile formaDi(const QByteArray& data)
{
    if (data.startsWith(QByteArrayView(kMarcaUtf8, 3)))
        return {Codifica::Utf8, 3};
    if (data.startsWith(QByteArrayView(kMarcaUtf16LE, 2)))
        return {Codifica::Utf16LE, 2};
    if (data.startsWith(QByteArrayView(kMarcaUtf16BE, 2)))
        return {Codifica::Utf16BE, 2};
    const bool soloAscii = std::all_of(data.cbegin(), data.cend(), [](char c) { return (c & 0x80) == 0; });
    if (!soloAscii && utf8Valido(data))
        return {Codifica::Utf8, 0};
    return {};
}

int byteUnita(Codifica c)
{
    return c == Codifica::Utf16LE || c == Codifica::Utf16BE ? 2 : 1;
}

// One line's bytes as text. A line of a UTF-8 file that is not valid UTF-8
// (a Windows-1252 file joined to it) is read as Windows-1252.
QString decodifica(const QByteArray& bytes, Codifica c)
{
    switch (c) {
    case Codifica::Utf8:
        return utf8Valido(bytes) ? QString::fromUtf8(bytes) : fromWindows1252(bytes);
    case Codifica::Utf16LE:
    case Codifica::Utf16BE: {
        QStringDecoder dec(c == Codifica::Utf16LE ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        return dec.decode(bytes);
    }
    case Codifica::Windows1252:
        break;
    }
    return fromWindows1252(bytes);
}

QByteArray codifica(const QString& text, Codifica c)
{
    switch (c) {
    case Codifica::Utf8:
        return text.toUtf8();
    case Codifica::Utf16LE:
    case Codifica::Utf16BE: {
        QStringEncoder enc(c == Codifica::Utf16LE ? QStringEncoder::Utf16LE : QStringEncoder::Utf16BE,
                           QStringEncoder::Flag::Stateless);
        return enc.encode(text);
    }
    case Codifica::Windows1252:
        break;
    }
    return toWindows1252(text);
}

// Two files joined into one leave the second one's byte-order mark at the
// start of a line: it is no part of the line (read in a Windows-1252 file
// it shows as the three characters of the UTF-8 mark).
QString senzaMarca(QString line)
{
    static const QString kMarcaLetta1252 = QStringLiteral("\u00EF\u00BB\u00BF");
    for (;;) {
        if (line.startsWith(QChar(0xFEFF)))
            line.remove(0, 1);
        else if (line.startsWith(kMarcaLetta1252))
            line.remove(0, kMarcaLetta1252.size());
        else
            return line;
    }
}

QString fold(const QString& name)
{
    return name.trimmed().toCaseFolded();
}

// The text of a line without its end (LF, CRLF or a lone CR at the end).
QString chopEol(QString line)
{
    while (line.endsWith(u'\n') || line.endsWith(u'\r'))
        line.chop(1);
    return line;
}

// Splits the bytes after the mark into lines that keep their own end-of-line
// bytes, so a rewrite can put every untouched line back exactly as it was. A
// line ends at LF, at CR LF or at a CR alone (files saved by older editors);
// in a UTF-16 file these are two-byte units.
QList<QByteArray> splitKeepingEnds(const QByteArray& data, Codifica c)
{
    const qsizetype passo = byteUnita(c);
    auto unita = [&](qsizetype i) -> char16_t {
        const auto b0 = static_cast<unsigned char>(data[i]);
        if (passo == 1)
            return b0;
        const auto b1 = static_cast<unsigned char>(data[i + 1]);
        return c == Codifica::Utf16LE ? char16_t(b0 | (b1 << 8)) : char16_t((b0 << 8) | b1);
    };
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i + passo <= data.size(); i += passo) {
        const char16_t u = unita(i);
        const bool fine = u == u'\n'
            || (u == u'\r' && (i + 2 * passo > data.size() || unita(i + passo) != u'\n'));
        if (fine) {
            lines.append(data.mid(start, i + passo - start));
            start = i + passo;
        }
    }
    if (start < data.size())
        lines.append(data.mid(start));
    return lines;
}

// "[name]" -> name (trimmed), else a null string.
QString sectionName(const QString& line)
{
    const QString t = line.trimmed();
    if (!t.startsWith(u'['))
        return QString();
    const qsizetype close = t.indexOf(u']');
    if (close < 0)
        return QString();
    return t.mid(1, close - 1).trimmed();
}

// Value as the Windows reader returns it: blanks around it removed and one
// pair of enclosing quotes dropped.
QString systemValue(const QString& raw)
{
    QString v = raw.trimmed();
    if (v.size() >= 2) {
        const QChar q = v.front();
        if ((q == u'"' || q == u'\'') && v.back() == q)
            v = v.mid(1, v.size() - 2);
    }
    return v;
}

std::shared_ptr<const Parsed> parse(const QByteArray& data)
{
    auto p = std::make_shared<Parsed>();
    QHash<QString, QString>* current = nullptr;
    const FormaFile forma = formaDi(data);
    for (const QByteArray& rawLine : splitKeepingEnds(data.mid(forma.marca), forma.codifica)) {
        const QString line = senzaMarca(chopEol(decodifica(rawLine, forma.codifica)));
        const QString sec = sectionName(line);
        if (!sec.isNull()) {
            const QString f = fold(sec);
            current = &p->sections[f]; // a repeated section adds to the first one
            continue;
        }
        if (!current)
            continue;
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0)
            continue;
        const QString key = fold(line.left(eq));
        if (key.isEmpty() || current->contains(key))
            continue;
        current->insert(key, systemValue(line.mid(eq + 1)));
    }
    return p;
}

// False when the path is no regular file.
bool stampOf(const QString& file, Stamp& st)
{
#ifdef Q_OS_UNIX
    struct stat sb;
    if (::stat(QFile::encodeName(file).constData(), &sb) != 0 || !S_ISREG(sb.st_mode))
        return false;
    st.mtimeNs = static_cast<qint64>(sb.st_mtim.tv_sec) * 1000000000LL + sb.st_mtim.tv_nsec;
    st.size = sb.st_size;
    st.inode = sb.st_ino;
    return true;
#else
    QFileInfo fi(file);
    fi.setCaching(false);
    if (!fi.exists() || !fi.isFile())
        return false;
    st.mtimeNs = fi.lastModified(QTimeZone::UTC).toMSecsSinceEpoch() * 1000000LL;
    st.size = fi.size();
    return true;
#endif
}

std::shared_ptr<const Parsed> load(const QString& file)
{
    Stamp stamp;
    if (!stampOf(file, stamp))
        return nullptr;
    {
        std::lock_guard<std::mutex> lock(g_cacheMutex);
        auto it = g_cache.constFind(file);
        if (it != g_cache.constEnd() && it->stamp == stamp)
            return it->parsed;
    }
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return nullptr;
    const QByteArray data = f.readAll();
    f.close();
    auto parsed = parse(data);
    std::lock_guard<std::mutex> lock(g_cacheMutex);
    g_cache.insert(file, CacheEntry{stamp, parsed});
    return parsed;
}

// What a read hands over of a value as the file holds it (after
// systemValue): at most 149 characters, cut at the first tab, then at the
// first " ;", trimmed.
QString valoreLetto(const QString& grezzo)
{
    // The system fills at most 149 characters; the cuts come afterwards.
    QString v = TroncaAlNull(grezzo.left(kMaxValue));
    const qsizetype tab = v.indexOf(u'\t');
    if (tab >= 0)
        v.truncate(tab);
    const qsizetype comment = v.indexOf(QLatin1String(" ;"));
    if (comment >= 0)
        v.truncate(comment);
    return v.trimmed();
}

// A line break inside a name or value would end the line early and let the
// rest of the text become settings of its own: it is written as a blank.
QString oneLine(QString text)
{
    for (QChar& c : text)
        if (c == u'\r' || c == u'\n')
            c = u' ';
    return text;
}

void forget(const QString& file)
{
    std::lock_guard<std::mutex> lock(g_cacheMutex);
    g_cache.remove(file);
}

} // namespace

QString fromWindows1252(const QByteArray& bytes)
{
    QString out;
    out.resize(bytes.size());
    QChar* d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b >= 0x80 && b <= 0x9F && kCp1252High[b - 0x80] != 0)
            d[i] = QChar(kCp1252High[b - 0x80]);
        else
            d[i] = QChar(static_cast<char16_t>(b));
    }
    return out;
}

QByteArray toWindows1252(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out.append(static_cast<char>(u));
            continue;
        }
        char b = '?';
        for (int i = 0; i < 32; ++i) {
            if (kCp1252High[i] == u || (kCp1252High[i] == 0 && u == 0x80 + i)) {
                b = static_cast<char>(0x80 + i);
                break;
            }
        }
        out.append(b);
    }
    return out;
}

QString TroncaAlNull(const QString& s)
{
    const qsizetype n = s.indexOf(QChar(0));
    return n < 0 ? s : s.left(n);
}

QString LeggiIni(const QString& file, const QString& section, const QString& key)
{
    if (file.isEmpty())
        return QString();
    const auto parsed = load(file);
    if (!parsed)
        return QString();
    const auto sec = parsed->sections.constFind(fold(section));
    if (sec == parsed->sections.constEnd())
        return QString();
    const auto val = sec->constFind(fold(key));
    if (val == sec->constEnd() || val->isEmpty())
        return QString();
    return valoreLetto(*val);
}

namespace {

// True when the lock file's writer is gone: it names a process of this
// computer that ended (killed while writing, or ended and not yet collected
// by its parent), or it names nobody (its writer was killed between making
// it and writing in it) and is older than a writer takes to fill it.
bool titolareFinito(const QLockFile& blocco, const QString& percorso)
{
    qint64 pid = 0;
    QString host, programma;
    if (!blocco.getLockInfo(&pid, &host, &programma)) {
        const QFileInfo fi(percorso);
        return fi.exists() && fi.size() == 0
               && fi.lastModified().msecsTo(QDateTime::currentDateTime()) > kBloccoVuotoMs;
    }
    if (pid <= 0 || (!host.isEmpty() && host != QSysInfo::machineHostName()))
        return false;
    return shell::processoFinito(pid);
}

// Takes the lock, waiting up to kAttesaBloccoMs for a live writer and
// looking again every kPausaBloccoMs. A lock whose writer is gone is taken
// over at once, not once it is stale by age: the lock file's own wait
// doubles its pauses up to seconds, and held up the next write by more than
// the stale time after a writer killed while making its lock.
bool prendiBlocco(QLockFile& blocco, const QString& percorso)
{
    QElapsedTimer attesa;
    attesa.start();
    for (;;) {
        if (blocco.tryLock(0))
            return true;
        if (blocco.error() != QLockFile::LockFailedError)
            return false;
        // Removed only when no process holds it (the file's own lock is
        // free): a writer that took it meanwhile keeps it.
        if (titolareFinito(blocco, percorso) && blocco.removeStaleLockFile())
            continue;
        if (attesa.hasExpired(kAttesaBloccoMs))
            return false;
        QThread::msleep(kPausaBloccoMs);
    }
}

} // namespace

void ScriviIni(const QString& file, const QString& section, const QString& key, const QString& value)
{
    if (file.isEmpty() || section.trimmed().isEmpty() || key.trimmed().isEmpty())
        return;
    // Two programs may change the same file at once: the read, the change
    // and the write happen under a lock file beside it, or one of them would
    // write back a copy without the other's lines. A lock file left by a
    // program that died (its process is gone) is taken over at once.
    const QString fileBlocco = file + QStringLiteral(".lock");
    QLockFile blocco(fileBlocco);
    blocco.setStaleLockTime(kBloccoVecchioMs);
    if (!prendiBlocco(blocco, fileBlocco))
        return;
    QByteArray data;
    {
        // A file that exists but cannot be read is never rewritten from
        // nothing: the write is refused instead.
        QFile in(file);
        if (in.exists()) {
            if (!in.open(QIODevice::ReadOnly))
                return;
            data = in.readAll();
            if (in.error() != QFileDevice::NoError)
                return;
        }
    }
    const FormaFile forma = formaDi(data);
    QList<QByteArray> lines = splitKeepingEnds(data.mid(forma.marca), forma.codifica);
    auto testoDi = [&](qsizetype i) { return decodifica(lines[i], forma.codifica); };
    auto byteDi = [&](const QString& text) { return codifica(text, forma.codifica); };
    const QString wantSection = fold(section);
    const QString wantKey = fold(key);

    // Locate the section, its last setting line and the key.
    qsizetype secLine = -1, lastInSection = -1, keyLine = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = senzaMarca(chopEol(testoDi(i)));
        const QString sec = sectionName(line);
        if (!sec.isNull()) {
            if (secLine >= 0)
                break; // end of our section
            if (fold(sec) == wantSection) {
                secLine = i;
                lastInSection = i;
            }
            continue;
        }
        if (secLine < 0)
            continue;
        if (!line.trimmed().isEmpty())
            lastInSection = i;
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0 && fold(line.left(eq)) == wantKey) {
            keyLine = i;
            break;
        }
    }

    auto eolOf = [](const QString& line) -> QString {
        if (line.endsWith(u"\r\n"))
            return QStringLiteral("\r\n");
        if (line.endsWith(u'\n'))
            return QStringLiteral("\n");
        if (line.endsWith(u'\r'))
            return QStringLiteral("\r");
        return QStringLiteral("\r\n");
    };
    auto ensureEnded = [&](qsizetype i) {
        if (i >= 0) {
            const QString text = testoDi(i);
            if (!text.endsWith(u'\n') && !text.endsWith(u'\r'))
                lines[i].append(byteDi(QStringLiteral("\r\n")));
        }
    };

    if (keyLine >= 0) {
        // Keep the key as it is spelled in the file; only the value changes.
        const QString old = testoDi(keyLine);
        const QString body = chopEol(old);
        const qsizetype eq = body.indexOf(u'=');
        // A line that already reads as the value is left as it stands: its
        // comment, its quotes and a value longer than a read hands over stay.
        const QString riga = senzaMarca(body);
        if (valoreLetto(systemValue(riga.mid(riga.indexOf(u'=') + 1))) == value)
            return;
        lines[keyLine] = byteDi(body.left(eq + 1) + oneLine(value) + eolOf(old));
    } else if (secLine >= 0) {
        ensureEnded(lastInSection);
        lines.insert(lastInSection + 1, byteDi(oneLine(key) + u'=' + oneLine(value) + QStringLiteral("\r\n")));
    } else {
        ensureEnded(lines.size() - 1);
        lines.append(byteDi(u'[' + oneLine(section) + QStringLiteral("]\r\n")));
        lines.append(byteDi(oneLine(key) + u'=' + oneLine(value) + QStringLiteral("\r\n")));
    }

    QSaveFile out(file);
    bool ok = out.open(QIODevice::WriteOnly);
    if (ok && forma.marca > 0)
        ok = out.write(data.left(forma.marca)) == forma.marca;
    if (ok) {
        for (const QByteArray& l : lines)
            if (out.write(l) != l.size()) {
                ok = false;
                break;
            }
    }
    // What is still buffered is written here and checked: a write that
    // fails only when the buffer goes to disk (a full disk) would otherwise
    // let the commit put a file cut short in place of the whole one.
    if (ok)
        ok = out.flush();
    if (ok)
        out.commit();
    else
        out.cancelWriting();
    forget(file);
}

QString CartellaWindows()
{
    QString dir = qEnvironmentVariable("VESTRA_WINDIR").trimmed();
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (dir.isEmpty())
        return QString();
    dir = QDir::fromNativeSeparators(dir);
    if (!dir.endsWith(u'/'))
        dir += u'/';
    return dir;
}

QString NomeUtenteWindows()
{
    QString name = qEnvironmentVariable("USER");
    if (name.isEmpty())
        name = qEnvironmentVariable("LOGNAME");
    if (name.isEmpty())
        name = qEnvironmentVariable("USERNAME");
#ifdef Q_OS_UNIX
    if (name.isEmpty()) {
        if (const passwd* pw = ::getpwuid(::getuid()))
            name = QString::fromLocal8Bit(pw->pw_name);
    }
#endif
    return TroncaAlNull(name);
}

namespace {
// Major, minor and build of the running system (the kernel on Linux).
void systemVersion(int& major, int& minor, int& build)
{
    major = minor = build = 0;
    const QStringList parts = QSysInfo::kernelVersion().split(u'.');
    auto num = [](const QString& s) {
        int n = 0;
        for (const QChar c : s) {
            if (!c.isDigit())
                break;
            n = n * 10 + c.digitValue();
        }
        return n;
    };
    if (parts.size() > 0)
        major = num(parts[0]);
    if (parts.size() > 1)
        minor = num(parts[1]);
    if (parts.size() > 2)
        build = num(parts[2]);
}
} // namespace

QString VersioneWindows()
{
    int major, minor, build;
    systemVersion(major, minor, build);
    return formatNumber(major + minor / 100.0, QStringLiteral("Fixed"));
}

QString VersioneDos()
{
    int major, minor, build;
    systemVersion(major, minor, build);
    // The build number sat in the upper half of the version word; the
    // original divided that word by -65536, so q is minus the build number.
    const int q = -(build & 0x7FFF);
    const double v = (q % 256) / 100.0 + q / 256;
    return formatNumber(v, QStringLiteral("Fixed"));
}

} // namespace vestra
