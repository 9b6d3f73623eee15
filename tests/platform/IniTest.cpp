#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QStringEncoder>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>

#include <chrono>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "platform/ini/Ini.h"

using namespace vestra;

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

void writeAll(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

} // namespace

TEST(Ini, ValueRules)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("a.ini");
    const QByteArray longValue(200, 'x');
    writeAll(file, "[Path]\r\n"
                   "File=C:\\dati\\ ;base folder\r\n"
                   "Semi=ABC;DEF\r\n"
                   "Tab=S\tcomment\r\n"
                   "Long=" + longValue + "\r\n"
                   "Empty=\r\n"
                   "Spaced =   value with blanks   \r\n"
                   "Quoted=\"q v\"\r\n"
                   "TabAfterLimit=" + QByteArray(148, 'y') + "z\tw\r\n"
                   "CommentAfterLimit=" + QByteArray(149, 'y') + " ;c\r\n"
                   "[OTHER]\r\n"
                   "File=other\r\n");
    struct Case { const char* section; const char* key; QString expected; };
    const Case cases[] = {
        {"Path", "File", "C:\\dati\\"},
        {"PATH", "file", "C:\\dati\\"},          // case-insensitive names
        {"path", "Semi", "ABC;DEF"},             // ";" without a blank stays
        {"Path", "Tab", "S"},
        {"Path", "Long", QString(149, u'x')},
        {"Path", "Empty", ""},
        {"Path", "Missing", ""},
        {"Nowhere", "File", ""},
        {"Path", "Spaced", "value with blanks"},
        {"Path", "Quoted", "q v"},
        {"Path", "TabAfterLimit", QString(148, u'y') + "z"},
        {"Path", "CommentAfterLimit", QString(149, u'y')}, // cut to 149 before the comment rule
        {"other", "FILE", "other"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LeggiIni(file, c.section, c.key), c.expected) << c.section << "/" << c.key;
    EXPECT_EQ(LeggiIni(dir.filePath("missing.ini"), "Path", "File"), "");
    EXPECT_EQ(LeggiIni(QString(), "Path", "File"), "");
}

TEST(Ini, WriteKeepsOtherLinesByteForByte)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("b.ini");
    const QByteArray before = "; heading comment\r\n"
                              "[Base]\r\n"
                              "Operatore=ABC   ; who\r\n"
                              "odd line without equals\r\n"
                              "\r\n"
                              "[Parametri]\n"           // a lone LF line stays LF
                              "Finanziaria=TLM\r\n"
                              "\r\n"
                              "[Last]\r\n"
                              "x=1";                     // no final line end
    writeAll(file, before);

    ScriviIni(file, "BASE", "operatore", "XYZ");        // replace, names in other case
    ScriviIni(file, "Parametri", "SOC_ACTIV", "");     // new key, empty value
    ScriviIni(file, "Nuova", "Chiave", "v");             // new section at the end
    ScriviIni(file, "Last", "y", "2");                   // new key in a section without final CRLF

    const QByteArray expected = "; heading comment\r\n"
                                "[Base]\r\n"
                                "Operatore=XYZ\r\n"
                                "odd line without equals\r\n"
                                "\r\n"
                                "[Parametri]\n"
                                "Finanziaria=TLM\r\n"
                                "SOC_ACTIV=\r\n"
                                "\r\n"
                                "[Last]\r\n"
                                "x=1\r\n"
                                "y=2\r\n"
                                "[Nuova]\r\n"
                                "Chiave=v\r\n";
    EXPECT_EQ(readAll(file), expected);
    EXPECT_EQ(LeggiIni(file, "base", "OPERATORE"), "XYZ");
    EXPECT_EQ(LeggiIni(file, "Parametri", "SOC_ACTIV"), "");
    EXPECT_EQ(LeggiIni(file, "Nuova", "Chiave"), "v");
    EXPECT_EQ(LeggiIni(file, "Last", "y"), "2");
    EXPECT_EQ(LeggiIni(file, "Last", "x"), "1");
}

// Files saved with LF, CR LF or CR alone (and a mix of them) read alike; a
// write changes only the line it replaces and keeps that line's own end.
TEST(Ini, EveryLineEndReadsAndWritesAlike)
{
    QTemporaryDir dir;
    struct Case {
        const char* name;
        QByteArray text;
        QByteArray afterWrite;   // W1_1 set to 9
    };
    for (const Case& c : {Case{"lf", "[S]\nW1_1=1\nW1_2=2\n", "[S]\nW1_1=9\nW1_2=2\n"},
                          Case{"crlf", "[S]\r\nW1_1=1\r\nW1_2=2\r\n", "[S]\r\nW1_1=9\r\nW1_2=2\r\n"},
                          Case{"cr", "[S]\rW1_1=1\rW1_2=2\r", "[S]\rW1_1=9\rW1_2=2\r"},
                          Case{"cr-no-final", "[S]\rW1_1=1\rW1_2=2", "[S]\rW1_1=9\rW1_2=2"},
                          Case{"mixed", "[S]\rW1_1=1\r\nW1_2=2\n", "[S]\rW1_1=9\r\nW1_2=2\n"}}) {
        SCOPED_TRACE(c.name);
        const QString file = dir.filePath(QString::fromLatin1(c.name) + ".ini");
        writeAll(file, c.text);
        EXPECT_EQ(LeggiIni(file, "S", "W1_1"), "1");
        EXPECT_EQ(LeggiIni(file, "S", "W1_2"), "2");
        ScriviIni(file, "S", "W1_1", "9");
        EXPECT_EQ(readAll(file), c.afterWrite);
        ScriviIni(file, "S", "W1_3", "3");   // a new key after a line ended by CR alone
        EXPECT_EQ(LeggiIni(file, "S", "W1_2"), "2");
        EXPECT_EQ(LeggiIni(file, "S", "W1_3"), "3");
    }
}

TEST(Ini, WriteCreatesFileAndIsStandardIni)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("new.ini");
    ScriviIni(file, "PATH", "FILE", "/srv/dati/");
    ScriviIni(file, "PATH", "WORK", "/tmp/");
    ScriviIni(file, "EURO", "LIRE", "1936.27");
    EXPECT_EQ(readAll(file), "[PATH]\r\nFILE=/srv/dati/\r\nWORK=/tmp/\r\n[EURO]\r\nLIRE=1936.27\r\n");

    QSettings s(file, QSettings::IniFormat);
    EXPECT_EQ(s.value("PATH/FILE").toString(), "/srv/dati/");
    EXPECT_EQ(s.value("EURO/LIRE").toString(), "1936.27");

    // Writing into a missing folder is silently lost.
    ScriviIni(dir.filePath("no/such/dir.ini"), "A", "B", "C");
    EXPECT_FALSE(QFile::exists(dir.filePath("no/such/dir.ini")));
}

TEST(Ini, ValueWithLineBreaksCannotAddSettings)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("e.ini");
    ScriviIni(file, "BASE", "Nota", "testo\r\nOPERATORE=ROOT");
    ScriviIni(file, "BASE", "Nota", "riga1\nOPERATORE=ROOT"); // also when replacing
    EXPECT_EQ(LeggiIni(file, "BASE", "OPERATORE"), "");
    EXPECT_EQ(LeggiIni(file, "BASE", "Nota"), "riga1 OPERATORE=ROOT");
    EXPECT_EQ(readAll(file), "[BASE]\r\nNota=riga1 OPERATORE=ROOT\r\n");
}

TEST(Ini, Windows1252RoundTrip)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("c.ini");
    const QString text = QString::fromUtf8("€ perché ‘x’ Œ");
    ScriviIni(file, "Testi", "Frase", text);
    const QByteArray bytes = readAll(file);
    EXPECT_TRUE(bytes.contains(QByteArray("Frase=\x80 perch\xE9 \x91x\x92 \x8C\r\n")));
    EXPECT_EQ(LeggiIni(file, "testi", "frase"), text);

    // Characters outside the code page become "?"; unassigned bytes survive.
    EXPECT_EQ(toWindows1252(QString::fromUtf8("a€\u4E00")), QByteArray("a\x80?"));
    EXPECT_EQ(toWindows1252(fromWindows1252("\x81\x8D\x8F\x90\x9D")), QByteArray("\x81\x8D\x8F\x90\x9D"));
}

// A file saved with the UTF-8 byte-order mark reads as the same file
// without it, its first section included; a write keeps the one mark, finds
// the first section and writes in the file's own encoding.
TEST(Ini, AByteOrderMarkIsSkippedAndKeptOnce)
{
    QTemporaryDir dir;
    const QString conMarca = dir.filePath("marca.ini");
    const QString senza = dir.filePath("senza.ini");
    const QByteArray marca = "\xEF\xBB\xBF";
    writeAll(conMarca, marca + QString::fromUtf8("[PATH]\r\nFILE=/srv/dati/\r\n[Testi]\r\nFrase=perché\r\n").toUtf8());
    writeAll(senza, toWindows1252(QString::fromUtf8("[PATH]\r\nFILE=/srv/dati/\r\n[Testi]\r\nFrase=perché\r\n")));
    for (const auto& [sezione, chiave] : {std::pair{"PATH", "FILE"}, std::pair{"Testi", "Frase"}}) {
        EXPECT_EQ(LeggiIni(conMarca, sezione, chiave), LeggiIni(senza, sezione, chiave)) << sezione;
        EXPECT_FALSE(LeggiIni(conMarca, sezione, chiave).isEmpty()) << sezione;
    }
    EXPECT_EQ(LeggiIni(conMarca, "Testi", "Frase"), QString::fromUtf8("perché"));

    ScriviIni(conMarca, "path", "FILE", "/altra/");      // a key of the first section
    ScriviIni(conMarca, "PATH", "WORK", "/tmp/");        // a new key there
    ScriviIni(conMarca, "Nuova", "Nota", QString::fromUtf8("città"));
    EXPECT_EQ(readAll(conMarca),
              marca + QString::fromUtf8("[PATH]\r\nFILE=/altra/\r\nWORK=/tmp/\r\n[Testi]\r\nFrase=perché\r\n"
                                        "[Nuova]\r\nNota=città\r\n").toUtf8());
    EXPECT_EQ(LeggiIni(conMarca, "PATH", "FILE"), "/altra/");
    EXPECT_EQ(LeggiIni(conMarca, "Nuova", "Nota"), QString::fromUtf8("città"));

    // A file without the mark never gets one.
    ScriviIni(senza, "PATH", "FILE", "/altra/");
    EXPECT_TRUE(readAll(senza).startsWith("[PATH]\r\nFILE=/altra/\r\n"));
}

namespace {

// A text in the encoding a case names, with its byte-order mark if any.
struct Codifica {
    const char* nome;
    QByteArray marca;
    QByteArray (*codifica)(const QString&);
};

QByteArray comeUtf8(const QString& t) { return t.toUtf8(); }
QByteArray comeUtf16LE(const QString& t) { return QStringEncoder(QStringEncoder::Utf16LE).encode(t); }
QByteArray comeUtf16BE(const QString& t) { return QStringEncoder(QStringEncoder::Utf16BE).encode(t); }

const Codifica kCodifiche[] = {
    {"windows-1252", {}, &toWindows1252},
    {"utf-8", {}, &comeUtf8},
    {"utf-8 with mark", "\xEF\xBB\xBF", &comeUtf8},
    {"utf-16le", "\xFF\xFE", &comeUtf16LE},
    {"utf-16be", "\xFE\xFF", &comeUtf16BE},
};

} // namespace

// Files other programs save: UTF-8 with or without a mark (Linux editors
// write none), UTF-16 with its mark, Windows-1252. Each reads the same
// settings, accented paths included, and a write keeps the file's own
// encoding and mark, every other line as it was.
TEST(Ini, EachEncodingIsReadAndWrittenBackAsItWas)
{
    QTemporaryDir dir;
    const QString prima = QString::fromUtf8("; città\r\n[PATH]\r\nFILE=/srv/Società Rossi/\r\n"
                                            "[Testi]\r\nFrase=perché € ‘x’\r\n");
    const QString dopo = QString::fromUtf8("; città\r\n[PATH]\r\nFILE=/srv/Società Bianchi/\r\nWORK=/tmp/Però/\r\n"
                                           "[Testi]\r\nFrase=perché € ‘x’\r\n[Nuova]\r\nNota=è\r\n");
    for (const Codifica& c : kCodifiche) {
        SCOPED_TRACE(c.nome);
        const QString file = dir.filePath(QString::fromLatin1(c.nome) + ".ini");
        writeAll(file, c.marca + c.codifica(prima));
        EXPECT_EQ(LeggiIni(file, "PATH", "FILE"), QString::fromUtf8("/srv/Società Rossi/"));
        EXPECT_EQ(LeggiIni(file, "testi", "frase"), QString::fromUtf8("perché € ‘x’"));

        ScriviIni(file, "path", "FILE", QString::fromUtf8("/srv/Società Bianchi/"));
        ScriviIni(file, "PATH", "WORK", QString::fromUtf8("/tmp/Però/"));
        ScriviIni(file, "Nuova", "Nota", QString::fromUtf8("è"));
        EXPECT_EQ(readAll(file), c.marca + c.codifica(dopo));
        EXPECT_EQ(LeggiIni(file, "PATH", "FILE"), QString::fromUtf8("/srv/Società Bianchi/"));
        EXPECT_EQ(LeggiIni(file, "PATH", "WORK"), QString::fromUtf8("/tmp/Però/"));
        EXPECT_EQ(LeggiIni(file, "Nuova", "Nota"), QString::fromUtf8("è"));
    }

    // A file of plain ASCII is the program's own: an accented value goes in
    // as Windows-1252 and the file reads it back.
    const QString ascii = dir.filePath("ascii.ini");
    writeAll(ascii, "[PATH]\r\nFILE=/srv/dati/\r\n");
    ScriviIni(ascii, "PATH", "FILE", QString::fromUtf8("/srv/Società/"));
    EXPECT_EQ(readAll(ascii), QByteArray("[PATH]\r\nFILE=/srv/Societ\xE0/\r\n"));
    EXPECT_EQ(LeggiIni(ascii, "PATH", "FILE"), QString::fromUtf8("/srv/Società/"));
}

// A key written back with the value a read gave of it: the line stays as
// the file holds it (its comment after " ;", its quotes, a value longer than
// the 149 characters a read hands over, the blanks around it), in every
// encoding, and the file is not written at all. A value that differs still
// replaces the line's.
TEST(Ini, AValueWrittenBackUnchangedLeavesItsLineAsItStands)
{
    QTemporaryDir dir;
    const QString lungo = QString::fromUtf8("/srv/Società Rossi/") + QString(160, u'c') + QStringLiteral(".xlsx");
    const struct {
        const char* nome;
        QString riga;   // after "KEY="
    } righe[] = {
        {"comment", QString::fromUtf8("FOGLIO SALDI ;il foglio perché")},
        {"quotes", QString::fromUtf8("\"/srv/Società Rossi/Rendimento.xlsx\"")},
        {"longer than 149", lungo},
        {"blanks and tab", QStringLiteral("   3\triga   ")},
    };
    for (const Codifica& c : kCodifiche) {
        for (const auto& r : righe) {
            SCOPED_TRACE(std::string(c.nome) + ", " + r.nome);
            const QString file = dir.filePath(QStringLiteral("%1 %2.ini").arg(QString::fromLatin1(c.nome),
                                                                                QString::fromLatin1(r.nome)));
            const QByteArray bytes = c.marca + c.codifica(QStringLiteral("[PARAMETRI]\r\nKEY=") + r.riga
                                                          + QStringLiteral("\r\nALTRA=1\r\n"));
            writeAll(file, bytes);
            const QDateTime scritto = QFileInfo(file).lastModified();
            QThread::msleep(20);
            const QString letto = LeggiIni(file, "PARAMETRI", "KEY");
            ASSERT_FALSE(letto.isEmpty());
            ScriviIni(file, "parametri", "key", letto);
            EXPECT_EQ(readAll(file), bytes);
            EXPECT_EQ(QFileInfo(file).lastModified(), scritto) << "the file was written again";

            ScriviIni(file, "PARAMETRI", "KEY", QStringLiteral("X"));
            EXPECT_EQ(readAll(file), c.marca + c.codifica(QStringLiteral("[PARAMETRI]\r\nKEY=X\r\nALTRA=1\r\n")));
        }
    }
}

// Two files joined into one: the second one's mark at the start of a line
// is no part of it, and the section it opens is read and written as any
// other; the mark itself stays where it was.
TEST(Ini, AMarkStartingALineMidFileIsSkipped)
{
    QTemporaryDir dir;
    struct Caso {
        const char* nome;
        QByteArray prima;     // the first file
        QByteArray seconda;   // the second one, with its mark
        QString primo;        // Primo/A as read
        QString atteso;       // Secondo/Chiave as read
        QByteArray (*codifica)(const QString&);   // how a new line is written
    };
    const QByteArray marca8 = "\xEF\xBB\xBF";
    const Caso casi[] = {
        {"utf-8 + utf-8", marca8 + QByteArray("[Primo]\r\nA=1\r\n"),
         marca8 + QString::fromUtf8("[Secondo]\r\nChiave=città\r\n").toUtf8(), "1", QString::fromUtf8("città"),
         &comeUtf8},
        {"windows-1252 + utf-8", QByteArray("[Primo]\r\nA=perch\xE9\r\n"),
         marca8 + QByteArray("[Secondo]\r\nChiave=valore\r\n"), QString::fromUtf8("perché"), "valore", &toWindows1252},
        {"ascii + utf-8", QByteArray("[Primo]\nA=1\n"),
         marca8 + QString::fromUtf8("[Secondo]\nChiave=città\n").toUtf8(), "1", QString::fromUtf8("città"), &comeUtf8},
        {"utf-16le + utf-16le", "\xFF\xFE" + comeUtf16LE("[Primo]\r\nA=1\r\n"),
         "\xFF\xFE" + comeUtf16LE(QString::fromUtf8("[Secondo]\r\nChiave=città\r\n")), "1", QString::fromUtf8("città"),
         &comeUtf16LE},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const QString file = dir.filePath(QString::fromLatin1(c.nome) + ".ini");
        writeAll(file, c.prima + c.seconda);
        EXPECT_EQ(LeggiIni(file, "Primo", "A"), c.primo);
        EXPECT_EQ(LeggiIni(file, "Secondo", "Chiave"), c.atteso);

        ScriviIni(file, "Secondo", "Altra", "2");
        EXPECT_EQ(readAll(file), c.prima + c.seconda + c.codifica("Altra=2\r\n"));
        EXPECT_EQ(LeggiIni(file, "Secondo", "Altra"), "2");
        EXPECT_EQ(LeggiIni(file, "Secondo", "Chiave"), c.atteso);
    }
}

// A full disk while the file is written leaves it as it was, never cut
// short: the new text takes the old one's place only once it is all on
// disk. (The room left is a cap on the size of any file this process
// writes, lifted again before the checks.)
TEST(Ini, AFullDiskLeavesTheFileAsItWas)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("full.ini");
    ScriviIni(file, "PATH", "FILE", QString(120, QLatin1Char('x')));
    ScriviIni(file, "PATH", "WORK", QString(120, QLatin1Char('y')));
    ScriviIni(file, "PARAMETRI", "Uno", "1");
    const QByteArray prima = readAll(file);
    ASSERT_GT(prima.size(), 240);

    rlimit limite{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limite), 0);
    const rlimit stretto{rlim_t(prima.size() + 5), limite.rlim_max};
    const auto segnale = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &stretto), 0);
    ScriviIni(file, "PARAMETRI", "Due", "22222222");
    ::setrlimit(RLIMIT_FSIZE, &limite);
    std::signal(SIGXFSZ, segnale);

    EXPECT_EQ(readAll(file), prima);
    EXPECT_EQ(LeggiIni(file, "PARAMETRI", "Due"), QString());
    ScriviIni(file, "PARAMETRI", "Due", "22222222");
    EXPECT_EQ(LeggiIni(file, "PARAMETRI", "Due"), QStringLiteral("22222222"));
    EXPECT_EQ(LeggiIni(file, "PATH", "WORK"), QString(120, QLatin1Char('y')));
}

TEST(Ini, ReadSeesChangesMadeBehindItsBack)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("d.ini");
    writeAll(file, "[A]\r\nk=1\r\n");
    EXPECT_EQ(LeggiIni(file, "A", "k"), "1");
    writeAll(file, "[A]\r\nk=22\r\n"); // size changes
    EXPECT_EQ(LeggiIni(file, "A", "k"), "22");
    QThread::msleep(20);
    writeAll(file, "[A]\r\nk=33\r\n"); // same size, later time
    EXPECT_EQ(LeggiIni(file, "A", "k"), "33");
    QFile::remove(file);
    EXPECT_EQ(LeggiIni(file, "A", "k"), "");
}

TEST(Ini, SystemQueries)
{
    EXPECT_EQ(TroncaAlNull(QString("abc") + QChar(0) + "def"), "abc");
    EXPECT_EQ(TroncaAlNull("abc"), "abc");

    const QByteArray old = qgetenv("VESTRA_WINDIR");
    qputenv("VESTRA_WINDIR", "/tmp/Win/Folder");
    EXPECT_EQ(CartellaWindows(), "/tmp/Win/Folder/"); // case kept, trailing "/"
    qputenv("VESTRA_WINDIR", "/tmp/Win/");
    EXPECT_EQ(CartellaWindows(), "/tmp/Win/");
    qunsetenv("VESTRA_WINDIR");
    EXPECT_TRUE(CartellaWindows().endsWith('/'));
    if (!old.isEmpty())
        qputenv("VESTRA_WINDIR", old);

    const QByteArray oldUser = qgetenv("USER");
    qputenv("USER", "MixedCase");
    EXPECT_EQ(NomeUtenteWindows(), "MixedCase");
    qputenv("USER", oldUser);

    EXPECT_TRUE(VersioneWindows().contains(','));
}

// Two programs writing one settings file at the same time: each writes its
// own keys into a shared section while the other does the same; a line
// neither touches is there from the start. Nothing may be lost. The writers
// are real processes: this test program run again in its child mode.
namespace {
const char* const kFiglioFile = "VESTRA_TEST_INI_FIGLIO_FILE";
const char* const kFiglioPrefisso = "VESTRA_TEST_INI_FIGLIO_PREFISSO";
constexpr int kChiaviPerProcesso = 300;
} // namespace

// Child mode only: does nothing unless started by the test below.
TEST(IniChild, DISABLED_Writer)
{
    const QString file = qEnvironmentVariable(kFiglioFile);
    const QString prefisso = qEnvironmentVariable(kFiglioPrefisso);
    if (file.isEmpty() || prefisso.isEmpty())
        GTEST_SKIP() << "child mode of Ini.TwoProcessesWritingOneFileLoseNothing";
    for (int i = 0; i < kChiaviPerProcesso; ++i)
        ScriviIni(file, "Comune", prefisso + QString::number(i), QString::number(i * 7));
}

TEST(Ini, TwoProcessesWritingOneFileLoseNothing)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("condiviso.ini");
    writeAll(file, "; scritto a mano\r\n[Altro]\r\nChiave=resta\r\n[Comune]\r\nPrima=1\r\n");

    QProcess figli[2];
    const char* prefissi[2] = {"A", "B"};
    for (int k = 0; k < 2; ++k) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kFiglioFile, file);
        env.insert(kFiglioPrefisso, prefissi[k]);
        figli[k].setProcessEnvironment(env);
        figli[k].setProcessChannelMode(QProcess::ForwardedErrorChannel);
        figli[k].start(QCoreApplication::applicationFilePath(),
                       {"--gtest_also_run_disabled_tests", "--gtest_filter=IniChild.DISABLED_Writer"});
    }
    for (auto& f : figli) {
        ASSERT_TRUE(f.waitForFinished(120000));
        EXPECT_EQ(f.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(f.exitCode(), 0) << f.readAllStandardOutput().toStdString();
    }

    const QByteArray testo = readAll(file);
    EXPECT_TRUE(testo.startsWith("; scritto a mano\r\n[Altro]\r\nChiave=resta\r\n[Comune]\r\nPrima=1\r\n"));
    EXPECT_EQ(LeggiIni(file, "Altro", "Chiave"), "resta");
    EXPECT_EQ(LeggiIni(file, "Comune", "Prima"), "1");
    int mancanti = 0;
    for (const char* p : prefissi)
        for (int i = 0; i < kChiaviPerProcesso; ++i)
            if (LeggiIni(file, "Comune", p + QString::number(i)) != QString::number(i * 7))
                ++mancanti;
    EXPECT_EQ(mancanti, 0);
    EXPECT_EQ(testo.count("\n"), 5 + 2 * kChiaviPerProcesso);
    // No lock or temporary file is left beside the settings.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"condiviso.ini"});
}

// A writer killed while it held the settings lock leaves its lock file
// behind: with its process number, or empty when it was killed between
// making the file and writing in it. Once that writer is gone (collected by
// its parent, or ended and not yet collected) the next write takes the lock
// over at once, not after the ten seconds that make a lock stale by age.
TEST(Ini, ALockLeftByAWriterThatIsGoneIsTakenOverAtOnce)
{
    enum class Lasciato { Raccolto, NonRaccolto, Vuoto, VuotoAppena };
    const struct {
        Lasciato come;
        const char* nome;
    } casi[] = {{Lasciato::Raccolto, "writer collected"},
                {Lasciato::NonRaccolto, "writer not yet collected"},
                {Lasciato::Vuoto, "empty, left a while ago"},
                {Lasciato::VuotoAppena, "empty, left just now"}};
    for (const auto& k : casi) {
        SCOPED_TRACE(k.nome);
        QTemporaryDir dir;
        const QString file = dir.filePath("a.ini");
        const QString blocco = file + ".lock";
        writeAll(file, "[S]\r\nK=1\r\n");
        const pid_t figlio = fork();
        ASSERT_GE(figlio, 0);
        if (figlio == 0)
            _exit(0);
        // Ended: its state reads Z until it is collected.
        bool finito = false;
        for (int i = 0; i < 500 && !finito; ++i) {
            QFile stat(QStringLiteral("/proc/%1/stat").arg(figlio));
            finito = stat.open(QIODevice::ReadOnly) && stat.readAll().contains(") Z ");
            if (!finito)
                QThread::msleep(10);
        }
        ASSERT_TRUE(finito);
        if (k.come != Lasciato::NonRaccolto) {
            ASSERT_EQ(waitpid(figlio, nullptr, 0), figlio);
        }
        if (k.come == Lasciato::Vuoto || k.come == Lasciato::VuotoAppena) {
            writeAll(blocco, QByteArray());
            if (k.come == Lasciato::Vuoto) {
                QFile f(blocco);
                ASSERT_TRUE(f.open(QIODevice::ReadWrite));
                ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-3), QFileDevice::FileModificationTime));
            }
        } else {
            // As the writer left it: its process, program and computer.
            writeAll(blocco, QByteArray::number(figlio) + '\n' + QCoreApplication::applicationName().toUtf8() + '\n'
                                 + QSysInfo::machineHostName().toUtf8() + '\n');
        }
        QElapsedTimer attesa;
        attesa.start();
        ScriviIni(file, "S", "K", "2");
        const qint64 ms = attesa.elapsed();
        if (k.come == Lasciato::NonRaccolto)
            waitpid(figlio, nullptr, 0);
        EXPECT_EQ(LeggiIni(file, "S", "K"), "2");
        EXPECT_LT(ms, 5000) << "the write waited for the lock to grow stale";
        EXPECT_FALSE(QFile::exists(blocco));
    }
}

// A lock held by a live writer is not taken: the write waits for it, and
// goes on as soon as it is freed.
TEST(Ini, ALiveWritersLockIsWaitedFor)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("a.ini");
    writeAll(file, "[S]\r\nK=1\r\n");
    QLockFile altro(file + ".lock");
    ASSERT_TRUE(altro.tryLock(0));
    QElapsedTimer attesa;
    attesa.start();
    std::thread libera([&altro] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        altro.unlock();
    });
    ScriviIni(file, "S", "K", "2");
    const qint64 ms = attesa.elapsed();
    libera.join();
    EXPECT_EQ(LeggiIni(file, "S", "K"), "2");
    EXPECT_GE(ms, 350) << "the live writer's lock was taken";
    EXPECT_LT(ms, 5000);
}
