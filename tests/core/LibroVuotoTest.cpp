// The empty book of one's own (`vestra_mkdemo --empty`): what a run makes,
// what a run again on the same book keeps, completes and makes anew, and
// the command itself killed at random moments and run again.
#include <gtest/gtest.h>

#include <algorithm>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include "core/Percorsi.h"
#include "core/db/CausaliStandard.h"
#include "core/db/Connessioni.h"
#include "core/startup/LibroVuoto.h"
#include "platform/db/Database.h"
#include "platform/ini/Ini.h"
#include "support/TestEnv.h"
#include "vestra/BuildInfo.h"

using namespace vestra;

namespace {

// The data files from the base folder: the operator's own, the shared unit values.
const QStringList kFileDati{QStringLiteral("STUDIO/DatiDV.mdb"), QStringLiteral("STUDIO/VisiteDV.mdb"),
                            QStringLiteral("STUDIO/DatiPR.mdb"), QStringLiteral("IndiciDV.mdb")};

struct LibroVuotoFixture : ::testing::Test {
    test::TestEnv env;
    LibroVuoto libro;

    void SetUp() override
    {
        ASSERT_TRUE(env.valid());
        env.removeIni();
        libro.cartella = env.root() + QStringLiteral("libro/");
        libro.cartellaProgramma = env.programDir();
        libro.cartellaModuli = QStringLiteral(VESTRA_SOURCE_DIR "/reports/");
    }
    void TearDown() override { ChiudiDataBase(); }

    QString ini() const { return libro.fileIni(); }
    QString parametro(const char* chiave) const
    {
        return LeggiIni(ini(), QStringLiteral("PARAMETRI"), QString::fromLatin1(chiave));
    }
    void scriviParametro(const char* chiave, const QString& valore)
    {
        ScriviIni(ini(), QStringLiteral("PARAMETRI"), QString::fromLatin1(chiave), valore);
    }
    QString dati() const { return libro.base() + QStringLiteral("STUDIO/DatiDV.mdb"); }
    // A statement run on the book's main file by a connection of its own.
    void sulLibro(const QString& sql)
    {
        Database d(QStringLiteral("prova-libro"));
        ASSERT_TRUE(d.open(dati(), Database::kSchemaMain)) << d.lastError().toStdString();
        ASSERT_TRUE(d.exec(sql)) << d.lastError().toStdString();
        d.close();
    }
    QString leggiDalLibro(const QString& sql)
    {
        Database d(QStringLiteral("prova-libro"));
        if (!d.open(dati(), Database::kSchemaMain))
            return d.lastError();
        const QString v = d.scalar(sql).toString();
        d.close();
        return v;
    }
    bool scrivi(QString* errore = nullptr)
    {
        QString e;
        const bool ok = ScriviLibroVuoto(libro, &e);
        if (errore)
            *errore = e;
        return ok;
    }
};

TEST_F(LibroVuotoFixture, AFirstRunMakesABookTheProgramOpensWithEveryStandardRow)
{
    QString errore;
    ASSERT_TRUE(scrivi(&errore)) << errore.toStdString();
    for (const QString& f : kFileDati)
        EXPECT_GT(QFileInfo(libro.base() + f).size(), 0) << f.toStdString();
    EXPECT_GT(QFileInfo(libro.lavoro() + QStringLiteral("STUDIO/WorkDV.mdb")).size(), 0);
    EXPECT_TRUE(QDir(libro.base() + QStringLiteral("STUDIO")).entryList({QStringLiteral("*.nuovo*")}).isEmpty());
    // The causal duplicated mandates open with is there, so that their
    // movements count in valuations.
    EXPECT_EQ(leggiDalLibro(QStringLiteral("SELECT group_concat(Codice, ' ') FROM (SELECT Codice FROM TabCausali"
                                           " ORDER BY Codice)")),
              QStringLiteral("001 PM+ PM- RTT SI+ SI-"));
    // The states the program gives appointments (none chosen, closed by the
    // close-all, cut), so that the diary lists them.
    EXPECT_EQ(leggiDalLibro(QStringLiteral("SELECT group_concat(Codice || Tipo, ' ') FROM (SELECT Codice, Tipo"
                                           " FROM tabStatiApp ORDER BY Codice)")),
              QStringLiteral("#S AA CC"));
    EXPECT_EQ(leggiDalLibro(QStringLiteral("SELECT COUNT(*) FROM Clienti")), QStringLiteral("0"));
    // The situation offers the balances export.
    EXPECT_EQ(parametro("EspSaldi"), QStringLiteral("S"));
    EXPECT_TRUE(VerificaLibro(libro, &errore)) << errore.toStdString();
}

// A run again keeps the user's rows and settings; it makes a data file
// left at 0 bytes anew and puts back a standard causal that went missing.
TEST_F(LibroVuotoFixture, ARunAgainKeepsTheBookAndMendsWhatIsMissing)
{
    ASSERT_TRUE(scrivi());
    sulLibro(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (1, 'ROSSI')"));
    sulLibro(QStringLiteral("DELETE FROM TabCausali WHERE Codice = '001'"));
    sulLibro(QStringLiteral("DELETE FROM tabStatiApp WHERE Codice = 'A'"));
    sulLibro(QStringLiteral("UPDATE tabStatiApp SET Descrizione = 'FATTO' WHERE Codice = 'C'"));
    scriviParametro("EspSaldi", QStringLiteral("N"));
    {
        QFile vuoto(libro.base() + QStringLiteral("STUDIO/VisiteDV.mdb"));
        ASSERT_TRUE(vuoto.open(QIODevice::WriteOnly | QIODevice::Truncate));
    }
    // What a run stopped while it made a file leaves: the half-made file
    // beside its place, and no file there.
    ASSERT_TRUE(QFile::remove(libro.base() + QStringLiteral("IndiciDV.mdb")));
    for (const char* resto : {"IndiciDV.mdb.nuovo", "IndiciDV.mdb.nuovo-journal"}) {
        QFile f(libro.base() + QString::fromLatin1(resto));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("mezzo file");
    }
    QString errore;
    ASSERT_TRUE(scrivi(&errore)) << errore.toStdString();
    EXPECT_EQ(leggiDalLibro(QStringLiteral("SELECT CliRagsoc FROM Clienti WHERE CliCodice = 1")), QStringLiteral("ROSSI"));
    EXPECT_EQ(leggiDalLibro(QStringLiteral("SELECT COUNT(*) FROM TabCausali WHERE Codice = '001'")), QStringLiteral("1"));
    EXPECT_EQ(leggiDalLibro(QStringLiteral("SELECT group_concat(Codice || Descrizione, ' ') FROM (SELECT Codice,"
                                           " Descrizione FROM tabStatiApp ORDER BY Codice)")),
              QStringLiteral("#TAGLIATO ADA FARE CFATTO"));
    EXPECT_GT(QFileInfo(libro.base() + QStringLiteral("STUDIO/VisiteDV.mdb")).size(), 0);
    EXPECT_GT(QFileInfo(libro.base() + QStringLiteral("IndiciDV.mdb")).size(), 0);
    EXPECT_FALSE(QFile::exists(libro.base() + QStringLiteral("IndiciDV.mdb.nuovo")));
    EXPECT_FALSE(QFile::exists(libro.base() + QStringLiteral("IndiciDV.mdb.nuovo-journal")));
    EXPECT_EQ(parametro("EspSaldi"), QStringLiteral("N")) << "the user's choice stays";
}

// Settings that name rows stay while the book holds those rows; the ones a
// settings file written for another book (the demo) brings are emptied.
TEST_F(LibroVuotoFixture, SettingsAreKeptWhenTheyNameRowsOfThisBook)
{
    ASSERT_TRUE(scrivi());
    sulLibro(QStringLiteral("INSERT INTO TabProdotti (Codice, Descrizione) VALUES ('P9', 'FONDO CASA')"));
    sulLibro(QStringLiteral("INSERT INTO TabCausali (Codice, Descrizione, Segno, Tipo, Azione)"
                            " VALUES ('LQX', 'LIQUIDAZIONE', '-', 'P', 11)"));
    struct Caso {
        const char* nome;
        const char* pellaro;
        const char* causali0;
        const char* altroLibro;   // PATH/FILE before the run; null: this book's
        const char* attesi[3];    // PELLARO, Causali0, EspSaldiC after the run
    };
    const Caso casi[] = {
        {"rows of this book", "P9", "LQX", nullptr, {"P9", "LQX", "0102"}},
        {"rows it lacks", "P001", "LQT", nullptr, {"", "", "0102"}},
        {"another book's settings", "P9", "LQT", "/altro/demo/", {"P9", "", ""}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        scriviParametro("PELLARO", QString::fromLatin1(c.pellaro));
        scriviParametro("Causali0", QString::fromLatin1(c.causali0));
        scriviParametro("EspSaldiC", QStringLiteral("0102"));
        if (c.altroLibro)
            ScriviIni(ini(), QStringLiteral("PATH"), QStringLiteral("FILE"), QString::fromLatin1(c.altroLibro));
        QString errore;
        ASSERT_TRUE(scrivi(&errore)) << errore.toStdString();
        EXPECT_EQ(parametro("PELLARO"), QString::fromLatin1(c.attesi[0]));
        EXPECT_EQ(parametro("Causali0"), QString::fromLatin1(c.attesi[1]));
        EXPECT_EQ(parametro("EspSaldiC"), QString::fromLatin1(c.attesi[2]));
    }
}

// A book the program would not open is no success: the reason comes back.
TEST_F(LibroVuotoFixture, ABookTheProgramCannotOpenIsRefused)
{
    ASSERT_TRUE(scrivi());
    {
        QFile f(dati());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray("\0\1\0\0Standard Jet DB\0", 20) + QByteArray(2000, 'x'));
    }
    QString errore;
    EXPECT_FALSE(scrivi(&errore));
    EXPECT_TRUE(errore.contains(QStringLiteral("DatiDV.mdb"))) << errore.toStdString();
    // A main file that lost its tables is not filled anew without a word.
    QFile::remove(dati());
    Database d(QStringLiteral("prova-vuoto"));
    Database::Options crea;
    crea.createIfMissing = true;
    ASSERT_TRUE(d.open(dati(), QString(), crea));
    d.close();
    EXPECT_FALSE(scrivi(&errore));
    EXPECT_FALSE(errore.isEmpty());
    EXPECT_FALSE(VerificaLibro(libro, &errore));
}

// A book that lacks a standard row the program writes (a causal of its
// movements, a state of its appointments) is not a book the program opens
// whole: the check names what is missing, and a run puts it back.
TEST_F(LibroVuotoFixture, ABookWithoutAStandardRowIsRefusedUntilARunPutsItBack)
{
    struct Caso {
        const char* tolta;
        const char* motivo;
    };
    const Caso casi[] = {
        {"DELETE FROM TabCausali WHERE Codice = '001'", "CAUSALI STANDARD MANCANTI: 001"},
        {"DELETE FROM TabCausali WHERE Codice IN ('PM+', 'RTT')", "CAUSALI STANDARD MANCANTI: PM+, RTT"},
        {"DELETE FROM tabStatiApp WHERE Codice = 'A'", "STATI DEGLI APPUNTAMENTI STANDARD MANCANTI: A"},
        {"DELETE FROM tabStatiApp WHERE Codice IN ('#', 'C')", "STATI DEGLI APPUNTAMENTI STANDARD MANCANTI: C, #"},
    };
    ASSERT_TRUE(scrivi());
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.tolta);
        sulLibro(QString::fromLatin1(c.tolta));
        QString errore;
        EXPECT_FALSE(VerificaLibro(libro, &errore));
        EXPECT_EQ(errore.toStdString(), c.motivo);
        ASSERT_TRUE(scrivi(&errore)) << errore.toStdString();
        EXPECT_TRUE(VerificaLibro(libro, &errore)) << errore.toStdString();
    }
}

#if defined(VESTRA_MKDEMO) && defined(VESTRA_PROGRAMMA)

// The command killed at random moments, each time run again to its end:
// every run again ends with 0 on a book the program opens with its standard
// rows, and the program itself starts on the last one.
TEST_F(LibroVuotoFixture, KilledAtRandomAndRunAgainTheBookOpens)
{
    const quint32 seme = QRandomGenerator::global()->generate();
    SCOPED_TRACE(::testing::Message() << "seed " << seme);
    QRandomGenerator caso(seme);
    auto lancia = [&](const QString& cartella, QProcess& p) {
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral(VESTRA_MKDEMO), {QStringLiteral("--empty"), cartella, libro.cartellaProgramma});
        return p.waitForStarted();
    };
    auto finoAllaFine = [&](const QString& cartella) {
        QProcess p;
        if (!lancia(cartella, p) || !p.waitForFinished(60000))
            return QStringLiteral("did not end");
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0
                   ? QString()
                   : QStringLiteral("exit %1: ").arg(p.exitCode()) + QString::fromLocal8Bit(p.readAll());
    };
    // A whole run, timed, sets the span the kills fall in.
    QElapsedTimer t;
    t.start();
    ASSERT_EQ(finoAllaFine(libro.cartella), QString());
    const int durata = int(std::max<qint64>(t.elapsed(), 50));

    for (int giro = 0; giro < 8; ++giro) {
        SCOPED_TRACE(giro);
        // Mostly new books (the kill falls while files are made), some on
        // the book already there.
        libro.cartella = giro % 4 == 3 ? env.root() + QStringLiteral("libro/")
                                       : env.root() + QStringLiteral("libro%1/").arg(giro);
        QProcess p;
        ASSERT_TRUE(lancia(libro.cartella, p));
        QThread::msleep(caso.bounded(durata + durata / 4));
        p.kill();
        p.waitForFinished(10000);
        ASSERT_EQ(finoAllaFine(libro.cartella), QString());
        for (const QString& f : kFileDati)
            EXPECT_GT(QFileInfo(libro.base() + f).size(), 0) << f.toStdString();
        QString errore;
        EXPECT_TRUE(VerificaLibro(libro, &errore)) << errore.toStdString();
        ChiudiDataBase();
        const QString standard = codiciCausaliStandard().join(QStringLiteral("', '"));
        EXPECT_EQ(leggiDalLibro(QStringLiteral("SELECT COUNT(*) FROM TabCausali WHERE Codice IN ('%1')").arg(standard)),
                  QString::number(codiciCausaliStandard().size()));
    }

    // The program started on the last book as a user starts it: a level
    // without a function goes through the whole start and ends cleanly.
    const QString programma = libro.programma() + QStringLiteral("Vestra11PP");
    ASSERT_TRUE(QFile::copy(QStringLiteral(VESTRA_PROGRAMMA), programma));
    QFile::setPermissions(programma, QFile::permissions(programma) | QFileDevice::ExeOwner);
    QProcess p;
    QProcessEnvironment pe = QProcessEnvironment::systemEnvironment();
    pe.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    pe.insert(QStringLiteral("XDG_CONFIG_HOME"), env.root() + QStringLiteral("config"));
    pe.insert(QStringLiteral("VESTRA_WINDIR"), env.windowsDir());
    p.setProcessEnvironment(pe);
    p.setWorkingDirectory(env.root());
    p.start(programma, {QStringLiteral("ABC|7")});
    ASSERT_TRUE(p.waitForStarted());
    ASSERT_TRUE(p.waitForFinished(120000)) << "the program did not end";
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

#endif

} // namespace
