// Opening the database files of a run: messages, Retry/Cancel, the pension
// file, one connection for joins and transactions.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>

#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/StatoCore.h"
#include "core/db/Archivi.h"
#include "core/db/Clienti.h"
#include "core/db/Connessioni.h"
#include "core/ui/Riprova.h"
#include "platform/db/Transaction.h"
#include "platform/ui/MsgBox.h"
#include "support/Figlio.h"
#include "support/TestEnv.h"

using namespace vestra;
namespace ms = vestra::msgbox_script;

TEST(DbConnessioni, StartOpensEveryFileAndTheUnitValueTable)
{
    test::TestEnv env;
    ASSERT_TRUE(env.start());
    Database& d = Database::current();
    EXPECT_TRUE(statoCore().gfDbDatiAperto);
    EXPECT_TRUE(statoCore().gfIndiciAperto);
    EXPECT_EQ(grsIndici().index(), "primaria");
    EXPECT_EQ(d.pathOf(Database::kMain), percorsi().gsPathDbDati);
    EXPECT_EQ(d.pathOf(Database::kWork), percorsi().gsPathDbLavoro);
    EXPECT_EQ(d.pathOf(Database::kVisits), percorsi().gsPathDbVisite);
    EXPECT_EQ(d.pathOf(Database::kUnitValues), percorsi().gsCartellaBase + percorsi().gsNomeDbIndici);
    EXPECT_FALSE(d.isAttached(Database::kPensions));   // network "TLM"
    // The interventions' work list stays in the visits file.
    EXPECT_EQ(d.aliasOfTable("WkAzioni"), Database::kVisits);
    EXPECT_TRUE(ms::shown().empty());
}

TEST(DbConnessioni, MissingMainFileOffersRetryAndCancelClosesEverything)
{
    test::TestEnv env;
    ASSERT_TRUE(env.start());
    ChiudiDataBase();
    ASSERT_TRUE(QFile::remove(percorsi().gsPathDbDati));
    ms::clear();
    ms::pushAnswer(vbRetry);
    ms::pushAnswer(vbCancel);
    ApriDataBase(nullptr);
    ASSERT_EQ(ms::shown().size(), 2u);
    const ShownMessage& m = ms::shown()[0];
    EXPECT_EQ(m.text, "DATABASE " + percorsi().gsPathDbDati + " INESISTENTE");
    EXPECT_EQ(m.buttons, vbRetryCancel + vbCritical);
    EXPECT_TRUE(m.title.endsWith(" -ERRORE"));
    EXPECT_FALSE(statoCore().gfDbDatiAperto);
    EXPECT_FALSE(Database::current().isOpen());
    EXPECT_FALSE(QFile::exists(percorsi().gsPathDbDati));   // never created at a start
}

// A file that is still ours but has lost its tables is never filled with a
// new, empty schema at a start: the start names what it lacks and the file
// stays as it was. The files the program creates are made by its creator
// alone (CreaDatabaseMancanti).
TEST(DbConnessioni, DataFileThatLostItsTablesIsReportedNeverRefilled)
{
    enum class Quale { Dati, Visite, Indici };
    for (const Quale quale : {Quale::Dati, Quale::Visite, Quale::Indici}) {
        SCOPED_TRACE(int(quale));
        test::TestEnv env;
        ASSERT_TRUE(env.start());
        ChiudiDataBase();
        const QString indici = percorsi().gsCartellaBase + percorsi().gsNomeDbIndici;
        const QString file = quale == Quale::Dati     ? percorsi().gsPathDbDati
                             : quale == Quale::Visite ? percorsi().gsPathDbVisite
                                                      : indici;
        auto tabelle = [&file] {
            Database raw;
            EXPECT_TRUE(raw.open(file, QString())) << raw.lastError().toStdString();
            QStringList nomi;
            QSqlQuery q = raw.query("SELECT name FROM sqlite_master WHERE type = 'table'");
            while (q.next())
                nomi << q.value(0).toString();
            return nomi;
        };
        {
            Database raw;
            ASSERT_TRUE(raw.open(file, QString()));
            for (const QString& t : tabelle())
                ASSERT_TRUE(raw.exec("DROP TABLE \"" + t + "\"")) << raw.lastError().toStdString();
            EXPECT_EQ(raw.scalar("PRAGMA application_id").toInt(), Database::kApplicationId);
        }

        ms::clear();
        if (quale == Quale::Indici) {
            // Enter would retry for ever: the user cancels both questions.
            ms::pushAnswer(vbCancel);
            ms::pushAnswer(vbCancel);
        }
        ApriDataBase(nullptr);
        QStringList attesi;
        switch (quale) {
        case Quale::Dati:
            attesi << "ERRORE IN CONNESSIONE TABELLA BASE AbbVisite";
            break;
        case Quale::Visite:
            attesi << "ERRORE IN CONNESSIONE TABELLA VisiteN";
            break;
        case Quale::Indici:
            // The table's own Retry/Cancel, then the start's (Cancel both).
            attesi << "ERRORE IN APERTURA ARCHIVIO 'INDICI'"
                   << "ERRORE IN APERTURA INDICI\nDataBase: " + indici;
            break;
        }
        const QStringList visti = ms::shownTexts();
        ASSERT_EQ(visti.size(), attesi.size()) << visti.join(" | ").toStdString();
        for (int i = 0; i < attesi.size(); ++i)
            EXPECT_TRUE(visti[i].startsWith(attesi[i])) << visti[i].toStdString();
        EXPECT_EQ(statoCore().gfDbDatiAperto, quale != Quale::Indici);
        ChiudiDataBase();
        EXPECT_EQ(tabelle(), QStringList());
    }
}

TEST(DbConnessioni, JetFileIsRefusedWithItsRealReasonAndLeftUntouched)
{
    test::TestEnv env;
    ASSERT_TRUE(env.start());
    ChiudiDataBase();
    QByteArray jet("\0\1\0\0Standard Jet DB\0", 20);
    jet += QByteArray(4096, '\0');
    {
        QFile f(percorsi().gsPathDbDati);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(jet);
    }
    ms::clear();
    ms::pushAnswer(vbCancel);
    ApriDataBase(nullptr);
    ASSERT_EQ(ms::shown().size(), 1u);
    // The file exists: only the real reason, never "INESISTENTE".
    const QString text = ms::shown()[0].text;
    EXPECT_TRUE(text.startsWith("Il file ")) << text.toStdString();
    EXPECT_TRUE(text.contains("non è un archivio"));
    EXPECT_FALSE(text.contains("INESISTENTE"));
    EXPECT_FALSE(statoCore().gfDbDatiAperto);
    QFile f(percorsi().gsPathDbDati);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), jet);
}

// A file cut short (its header and first page kept, as a copy broken off
// leaves it) is damaged: whichever of the four it is, the start names it, so
// that the user knows which copy to restore.
TEST(DbConnessioni, AFileCutShortIsNamedAtTheStart)
{
    enum class Quale { Dati, Lavoro, Visite, Indici };
    for (const Quale quale : {Quale::Dati, Quale::Lavoro, Quale::Visite, Quale::Indici}) {
        SCOPED_TRACE(int(quale));
        test::TestEnv env;
        ASSERT_TRUE(env.start());
        ChiudiDataBase();
        const QString file = quale == Quale::Dati     ? percorsi().gsPathDbDati
                             : quale == Quale::Lavoro ? percorsi().gsPathDbLavoro
                             : quale == Quale::Visite ? percorsi().gsPathDbVisite
                                                      : percorsi().gsCartellaBase + percorsi().gsNomeDbIndici;
        QFile f(file);
        ASSERT_GT(f.size(), 4096) << file.toStdString();
        ASSERT_TRUE(f.resize(4096));

        ms::clear();
        for (int i = 0; i < 4; ++i)
            ms::pushAnswer(vbCancel);
        ApriDataBase(nullptr);
        ASSERT_FALSE(ms::shown().empty());
        const QString testo = ms::shown()[0].text;
        EXPECT_TRUE(testo.contains(QDir::toNativeSeparators(file))) << testo.toStdString();
        EXPECT_FALSE(testo.contains("INESISTENTE")) << testo.toStdString();
        EXPECT_FALSE(statoCore().gfDbDatiAperto);
        ChiudiDataBase();
    }
}

// Another program holds the main file locked for itself at the start: the
// user is told that the file is busy and which one, with Retry and Cancel,
// never that it is of another kind.
TEST(DbConnessioni, MainFileHeldBusyAtTheStartIsToldBusyByName)
{
    test::TestEnv env;
    ASSERT_TRUE(env.start());
    ChiudiDataBase();
    sqlite3* altro = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(percorsi().gsPathDbDati).constData(), &altro), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(altro, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    ms::clear();
    ms::pushAnswer(vbCancel);
    ApriDataBase(nullptr);
    sqlite3_exec(altro, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(altro);
    ASSERT_EQ(ms::shown().size(), 1u);
    const ShownMessage& m = ms::shown()[0];
    EXPECT_TRUE(m.text.startsWith("Il file " + QDir::toNativeSeparators(percorsi().gsPathDbDati)
                                  + " è occupato da un altro programma"))
        << m.text.toStdString();
    EXPECT_FALSE(m.text.contains("non è un archivio"));
    EXPECT_EQ(m.buttons, vbRetryCancel + vbCritical);
    EXPECT_FALSE(statoCore().gfDbDatiAperto);
}

TEST(DbConnessioni, PensionFileOnlyForItsNetworks)
{
    struct Case {
        const char* rete;
        bool attached;
    };
    for (const Case& c : {Case{"QMV", true}, Case{"DWK", true}, Case{"TLM", false}, Case{"qmv", false}}) {
        SCOPED_TRACE(c.rete);
        test::TestEnv env;
        ASSERT_TRUE(env.start());
        ChiudiDataBase();
        modificaImpostazioni().gsCodiceRete = c.rete;
        percorsi().gsPathDbPrevidenza = env.baseDir() + "DatiPR.mdb";
        ASSERT_TRUE(CreaDatabaseMancanti());
        ApriDataBase(nullptr);
        EXPECT_TRUE(statoCore().gfDbDatiAperto);
        EXPECT_EQ(Database::current().isAttached(Database::kPensions), c.attached);
    }
}

TEST(DbConnessioni, MissingPensionFileCancelClosesEveryFile)
{
    test::TestEnv env;
    ASSERT_TRUE(env.start());
    ChiudiDataBase();
    modificaImpostazioni().gsCodiceRete = "DWK";
    percorsi().gsPathDbPrevidenza = env.baseDir() + "NonCe.mdb";
    ms::clear();
    ms::pushAnswer(vbCancel);
    ApriDataBase(nullptr);
    ASSERT_EQ(ms::shown().size(), 1u);
    EXPECT_EQ(ms::shown()[0].text, "DATABASE " + percorsi().gsPathDbPrevidenza + " INESISTENTE");
    EXPECT_FALSE(statoCore().gfDbDatiAperto);
    EXPECT_FALSE(Database::current().isOpen());
    EXPECT_FALSE(statoCore().gfIndiciAperto);
}

TEST(DbConnessioni, OneStatementJoinsFilesAndOneTransactionCoversThem)
{
    test::TestEnv env;
    ASSERT_TRUE(env.start());
    Database& d = gdbLavoro();
    ASSERT_TRUE(d.exec("INSERT INTO Mandati (ManMandato, ManProdotto) VALUES ('M1', 'P1')"));
    ASSERT_TRUE(d.exec("INSERT INTO Indici (IndProdotto, IndData, IndValore) VALUES ('P1', 45000, 2.5)"));
    ASSERT_TRUE(d.exec("INSERT INTO MovCliente (MovCodice, MovMandato, MovData, MovQuote) VALUES (9000001, 'M1', 45000, 4)"));
    const QVariant v = d.scalar("SELECT SUM(m.MovQuote * i.IndValore) FROM MovCliente m "
                                "JOIN Mandati a ON a.ManMandato = m.MovMandato "
                                "JOIN Indici i ON i.IndProdotto = a.ManProdotto AND i.IndData = m.MovData");
    EXPECT_DOUBLE_EQ(v.toDouble(), 10.0);

    {
        Transaction t(gwsOperativo());
        ASSERT_TRUE(d.exec("UPDATE Mandati SET ManProdotto = 'P2'"));
        ASSERT_TRUE(d.exec("DELETE FROM MovCliente"));
        ASSERT_FALSE(d.exec("INSERT INTO Nessuna VALUES (1)"));   // the failing step
    }
    EXPECT_EQ(d.scalar("SELECT ManProdotto FROM Mandati").toString(), "P1");
    EXPECT_EQ(d.scalar("SELECT COUNT(*) FROM MovCliente").toInt(), 1);
}

// A book whose folder cannot be written: the start opens it for reading and
// says so once, naming the folder; the clients are there; the first save
// fails with the same reason. Checked in a child process that gives up root
// (support/Figlio.h), so that the folder's permission bits stop it.
namespace {
const char* const kAvvioSolaLettura = "VESTRA_TEST_AVVIO_SOLA_LETTURA";
} // namespace

// Child mode only: does nothing unless started by the test below.
TEST(DbConnessioniFiglio, DISABLED_LibroInSolaLettura)
{
    if (qEnvironmentVariable(kAvvioSolaLettura).isEmpty())
        GTEST_SKIP() << "child mode of DbConnessioni.ReadOnlyBookOpensSaysSoOnceAndRefusesSaves";
    test::TestEnv env;
    ASSERT_TRUE(env.start());
    ASSERT_TRUE(Database::current().exec("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (7, 'Rossi')"));
    ChiudiDataBase();
    // Anyone may write everything but the operator's data folder.
    ::chmod(QFile::encodeName(env.root()).constData(), 0777);
    QDirIterator it(env.root(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo fi(it.next());
        ::chmod(QFile::encodeName(fi.filePath()).constData(), fi.isDir() ? 0777 : 0666);
    }
    const QString cartella = QFileInfo(percorsi().gsPathDbDati).absolutePath();
    ::chmod(QFile::encodeName(cartella).constData(), 0555);
    ASSERT_TRUE(test::senzaPrivilegi());

    ms::clear();
    ApriDataBase(nullptr);
    EXPECT_TRUE(statoCore().gfDbDatiAperto);
    ASSERT_EQ(ms::shown().size(), 1u);
    const QString avviso = ms::shown()[0].text;
    EXPECT_TRUE(avviso.startsWith("Gli archivi sono aperti in sola lettura: nella cartella " + cartella
                                  + " non si può scrivere.\n"))
        << avviso.toStdString();
    EXPECT_EQ(avviso.count(cartella), 1);   // the data and visits files share it: named once
    EXPECT_EQ(Database::current().scalar("SELECT CliRagsoc FROM Clienti WHERE CliCodice = 7").toString(), "Rossi");

    const ClienteScritto scritto = ScriviClientePotenziale("Nuovo");
    EXPECT_EQ(scritto.codice, 0);
    EXPECT_TRUE(scritto.esito.testo().contains("sola lettura (nella cartella " + cartella + " non si può scrivere)"))
        << scritto.esito.testo().toStdString();
    EXPECT_EQ(ms::shown().size(), 1u);
    ChiudiDataBase();
    ::chmod(QFile::encodeName(cartella).constData(), 0777);   // only when not started as root
}

TEST(DbConnessioni, ReadOnlyBookOpensSaysSoOnceAndRefusesSaves)
{
    QTemporaryDir tmp;
    ::chmod(QFile::encodeName(tmp.path()).constData(), 0777);
    QString uscita;
    EXPECT_EQ(test::eseguiFiglio("DbConnessioniFiglio.DISABLED_LibroInSolaLettura", {{kAvvioSolaLettura, "1"}},
                                 tmp.path(), &uscita),
              0)
        << uscita.toStdString();
    EXPECT_TRUE(uscita.contains("[  PASSED  ] 1 test")) << uscita.toStdString();
}

// A book whose data and work folders cannot be written: the work tables go
// to a work file of the program's own, in the temporary folder, where every
// screen fills them (the visits file's work list too); the book's work file
// is not touched, and the program's own goes when the files are closed.
// Where the temporary folder cannot be written either, the start says that
// the book cannot be consulted.
namespace {
const char* const kLavoroSolaLettura = "VESTRA_TEST_LAVORO_SOLA_LETTURA";
} // namespace

// Child mode only: does nothing unless started by the test below.
TEST(DbConnessioniFiglio, DISABLED_LavoroInSolaLettura)
{
    const QString caso = qEnvironmentVariable(kLavoroSolaLettura);
    if (caso.isEmpty())
        GTEST_SKIP() << "child mode of DbConnessioni.AWorkFileThatCannotBeWrittenGivesWayToOneOfTheProgramsOwn";
    test::TestEnv env;
    ASSERT_TRUE(env.start());
    ChiudiDataBase();
    ::chmod(QFile::encodeName(env.root()).constData(), 0777);
    QDirIterator it(env.root(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo fi(it.next());
        ::chmod(QFile::encodeName(fi.filePath()).constData(), fi.isDir() ? 0777 : 0666);
    }
    const QString lavoro = percorsi().gsPathDbLavoro;
    for (const QString& cartella : {QFileInfo(percorsi().gsPathDbDati).absolutePath(), QFileInfo(lavoro).absolutePath()})
        ::chmod(QFile::encodeName(cartella).constData(), 0555);
    if (caso == "senza temporanei")
        ::chmod(QFile::encodeName(QDir::tempPath()).constData(), 0555);
    QFile f(lavoro);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray prima = f.readAll();
    f.close();
    ASSERT_TRUE(test::senzaPrivilegi());

    ms::clear();
    ApriDataBase(nullptr);
    EXPECT_TRUE(statoCore().gfDbDatiAperto);
    const QStringList visti = ms::shownTexts();
    ASSERT_EQ(visti.size(), 1) << visti.join(" | ").toStdString();
    Database& d = Database::current();
    if (caso == "senza temporanei") {
        EXPECT_TRUE(visti[0].contains("Non si possono consultare")) << visti[0].toStdString();
        EXPECT_TRUE(visti[0].contains(QDir::tempPath())) << visti[0].toStdString();
        EXPECT_TRUE(d.isReadOnly(Database::kWork));
        return;
    }
    EXPECT_TRUE(visti[0].contains("Si possono consultare")) << visti[0].toStdString();
    EXPECT_FALSE(d.isReadOnly(Database::kWork));
    const QString proprio = d.pathOf(Database::kWork);
    EXPECT_TRUE(proprio.startsWith(QDir::tempPath() + "/")) << proprio.toStdString();
    // The visits file's work list goes there too.
    EXPECT_EQ(d.aliasOfTable("WkAzioni"), Database::kWork);
    {
        Transaction t(d);
        EXPECT_TRUE(d.exec("DELETE FROM MovCliente"));
        EXPECT_TRUE(d.exec("INSERT INTO MovCliente (MovCodice, MovMandato) VALUES (1, 'M1')"));
        EXPECT_TRUE(d.exec("INSERT INTO WkAzioni (TbaCodice) VALUES ('VIS')")) << d.lastError().toStdString();
        EXPECT_TRUE(t.commit()) << d.lastError().toStdString();
    }
    EXPECT_EQ(d.scalar("SELECT COUNT(*) FROM MovCliente").toInt(), 1);
    EXPECT_EQ(d.scalar("SELECT COUNT(*) FROM lavoro.WkAzioni").toInt(), 1);
    ChiudiDataBase();
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(proprio).absolutePath()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), prima);
}

TEST(DbConnessioni, AWorkFileThatCannotBeWrittenGivesWayToOneOfTheProgramsOwn)
{
    for (const char* caso : {"con temporanei", "senza temporanei"}) {
        SCOPED_TRACE(caso);
        QTemporaryDir tmp;
        ::chmod(QFile::encodeName(tmp.path()).constData(), 0777);
        QString uscita;
        EXPECT_EQ(test::eseguiFiglio("DbConnessioniFiglio.DISABLED_LavoroInSolaLettura", {{kLavoroSolaLettura, caso}},
                                     tmp.path(), &uscita),
                  0)
            << uscita.toStdString();
        EXPECT_TRUE(uscita.contains("[  PASSED  ] 1 test")) << uscita.toStdString();
        ::chmod(QFile::encodeName(tmp.path()).constData(), 0777);
    }
}
