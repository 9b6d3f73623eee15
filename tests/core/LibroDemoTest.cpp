// The demo written by its command (`vestra_mkdemo`): it holds every causal
// code the program writes into movements of its own, movements whose
// amount matches its currency code and units as the movement editors work
// them out; a demo written by an older generator is mended (the missing
// codes, the amounts) when the command runs again.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

#include <QRegularExpression>

#include <xlsxwriter.h>

#include "core/db/CausaliStandard.h"
#include "platform/db/Database.h"
#include "platform/xlsx/ArchivioZip.h"
#include "support/QuoteLibro.h"

using namespace vestra;

namespace {

#if defined(VESTRA_MKDEMO)

// One demo for the group, written by the command as the user runs it; each
// case makes it older in its own way and runs the command again.
class LibroDemo : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        ASSERT_TRUE(s_dir->isValid());
        ASSERT_TRUE(QDir().mkpath(programma()));
        s_scritto = scriviDemo();
        s_pulito = righeDelDemo();
        s_filePuliti = fileDelDemo();
    }
    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
    }
    void SetUp() override { ASSERT_EQ(s_scritto, QString()); }

    // The group's demo and program folders, or those of another demo
    // under its own name.
    static QString demo(const QString& altro = QString())
    {
        return s_dir->filePath(altro.isEmpty() ? QStringLiteral("demo") : altro + QStringLiteral("/demo"));
    }
    static QString programma(const QString& altro = QString())
    {
        return s_dir->filePath(altro.isEmpty() ? QStringLiteral("programma") : altro + QStringLiteral("/programma"));
    }
    // What the writer ends with when a test stops it inside a step.
    static constexpr int kUscitaFermata = 3;
    // Starts the command on the demo folder (the group's or another); with
    // `fermata` ("<step>:<k>") the writer stops inside that step as a kill
    // stops it; with `spazio` (bytes) no file it writes may grow past that
    // size, as on a disk with only that much room left.
    static void avvia(QProcess& p, const QString& altro = QString(), const QString& fermata = QString(),
                      rlim_t spazio = 0)
    {
        p.setProcessChannelMode(QProcess::MergedChannels);
        QProcessEnvironment pe = QProcessEnvironment::systemEnvironment();
        pe.remove(QStringLiteral("VESTRA_MKDEMO_FERMA"));
        if (!fermata.isEmpty())
            pe.insert(QStringLiteral("VESTRA_MKDEMO_FERMA"), fermata);
        p.setProcessEnvironment(pe);
        if (spazio > 0)
            p.setChildProcessModifier([spazio] {
                // A write past the size fails (instead of the signal ending
                // the writer), as a write to a full disk does.
                const rlimit limite{spazio, spazio};
                ::setrlimit(RLIMIT_FSIZE, &limite);
                std::signal(SIGXFSZ, SIG_IGN);
            });
        p.start(QStringLiteral(VESTRA_MKDEMO), {demo(altro), programma(altro)});
    }
    // How it ended: "" when it ended well, "stopped" when it stopped where
    // it was asked to, "failed" when it ended 1 (telling why).
    static QString esito(QProcess& p, bool fermata = false)
    {
        if (!p.waitForFinished(240000))
            return QStringLiteral("did not end");
        if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == (fermata ? kUscitaFermata : 0))
            return fermata ? QStringLiteral("stopped") : QString();
        return QStringLiteral("exit %1: ").arg(p.exitCode()) + QString::fromLocal8Bit(p.readAll());
    }
    static QString scriviDemo(const QString& altro = QString(), const QString& fermata = QString())
    {
        QProcess p;
        avvia(p, altro, fermata);
        return esito(p, !fermata.isEmpty());
    }

    // What the demo holds besides its rows, by file (the folders of the
    // demo and of the program, their own paths aside): the text of the
    // settings file and of the stored situation, the balances workbook as
    // a whole package (its parts, and the directory that ends it).
    static QMap<QString, QString> fileDelDemo(const QString& altro = QString())
    {
        QMap<QString, QString> file;
        for (const QString& cartella : {demo(altro), programma(altro)}) {
            QDirIterator it(cartella, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString percorso = it.next();
                if (percorso.endsWith(QLatin1String(".mdb")) || percorso.endsWith(QLatin1String("-journal")))
                    continue;
                QFile f(percorso);
                if (!f.open(QIODevice::ReadOnly))
                    continue;
                const QByteArray dati = f.readAll();
                const QString nome = QDir(cartella).relativeFilePath(percorso);
                if (percorso.endsWith(QLatin1String(".xlsx"))) {
                    // Its size changes with the time it holds (compressed):
                    // whole is its parts' count in a directory that ends it.
                    const QByteArray fine = dati.right(22);
                    const auto numero = [&](int da, int byte) {
                        quint32 n = 0;
                        for (int i = byte - 1; i >= 0; --i)
                            n = n << 8 | quint8(fine.at(da + i));
                        return n;
                    };
                    const bool intero = fine.size() == 22 && fine.startsWith(QByteArray("PK\x05\x06"))
                                        && numero(12, 4) + numero(16, 4) + 22 == quint32(dati.size());
                    file[nome] = intero ? QStringLiteral("%1 parts, whole").arg(numero(10, 2))
                                        : QStringLiteral("%1 bytes, cut short").arg(dati.size());
                } else {
                    file[nome] = QString::fromLatin1(dati)
                                     .replace(demo(altro), QStringLiteral("<demo>"))
                                     .replace(programma(altro), QStringLiteral("<programma>"));
                }
            }
        }
        return file;
    }
    static QString fileDiversi(const QMap<QString, QString>& prima, const QMap<QString, QString>& dopo)
    {
        QString testo;
        QStringList nomi = prima.keys() + dopo.keys();
        nomi.removeDuplicates();
        for (const QString& n : nomi)
            if (prima.value(n, QStringLiteral("(none)")) != dopo.value(n, QStringLiteral("(none)")))
                testo += QStringLiteral("%1: %2\n  then %3\n")
                             .arg(n, prima.value(n, QStringLiteral("(none)")).left(300),
                                  dopo.value(n, QStringLiteral("(none)")).left(300));
        return testo;
    }
    // A query's first value, or a statement run ("" when it ran), on the
    // main file or another.
    static QString sulDemo(const QString& sql, const char* file = Database::kSchemaMain, const QString& altro = QString())
    {
        Database d(QStringLiteral("prova-demo"));
        // The unit values are shared by the operators: beside their folders.
        const bool indici = QLatin1String(file) == QLatin1String(Database::kSchemaUnitValues);
        if (!d.open(demo(altro) + (indici ? QStringLiteral("/%1.mdb") : QStringLiteral("/DEMO/%1.mdb")).arg(QLatin1String(file)),
                    file))
            return d.lastError();
        const QString v = sql.startsWith(QLatin1String("SELECT")) ? d.scalar(sql).toString()
                          : d.exec(sql)                             ? QString()
                                                                    : d.lastError();
        d.close();
        return v;
    }

    // Every row of every table of every data file of the demo, by file and
    // table, in an order of their own (rowids and insertion order aside).
    static QMap<QString, QStringList> righeDelDemo(const QString& altro = QString())
    {
        QMap<QString, QStringList> righe;
        QDirIterator file(demo(altro), {QStringLiteral("*.mdb")}, QDir::Files, QDirIterator::Subdirectories);
        while (file.hasNext()) {
            const QString percorso = file.next();
            const QString nome = QDir(demo(altro)).relativeFilePath(percorso);
            {
                QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("righe-demo"));
                d.setDatabaseName(percorso);
                d.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
                if (!d.open()) {
                    righe[nome] << d.lastError().text();
                    continue;
                }
                QSqlQuery tabelle(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"), d);
                QStringList nomi;
                while (tabelle.next())
                    nomi << tabelle.value(0).toString();
                for (const QString& t : nomi) {
                    QStringList& elenco = righe[nome + QLatin1Char('/') + t];
                    QSqlQuery q(QStringLiteral("SELECT * FROM \"%1\"").arg(t), d);
                    while (q.next()) {
                        QStringList campi;
                        for (int i = 0; i < q.record().count(); ++i)
                            campi << (q.isNull(i) ? QStringLiteral("NULL") : q.value(i).toString());
                        elenco << campi.join(QLatin1Char('|'));
                    }
                    elenco.sort();
                }
            }
            QSqlDatabase::removeDatabase(QStringLiteral("righe-demo"));
        }
        return righe;
    }
    // The tables of `dopo` whose rows differ from `prima`'s, each with the
    // rows only one of them holds (a few).
    static QString differenze(const QMap<QString, QStringList>& prima, const QMap<QString, QStringList>& dopo)
    {
        QString testo;
        QStringList tabelle = prima.keys() + dopo.keys();
        tabelle.removeDuplicates();
        for (const QString& t : tabelle) {
            const QStringList a = prima.value(t), b = dopo.value(t);
            if (a == b)
                continue;
            QStringList via, nuove;
            for (const QString& r : a)
                if (!b.contains(r) && via.size() < 3)
                    via << r;
            for (const QString& r : b)
                if (!a.contains(r) && nuove.size() < 3)
                    nuove << r;
            testo += QStringLiteral("%1: %2 rows, then %3; gone %4; new %5\n")
                         .arg(t)
                         .arg(a.size())
                         .arg(b.size())
                         .arg(via.join(QStringLiteral(" / ")), nuove.join(QStringLiteral(" / ")));
        }
        return testo;
    }

    static inline QTemporaryDir* s_dir = nullptr;
    static inline QString s_scritto;
    // Every row of the demo as the command first wrote it.
    static inline QMap<QString, QStringList> s_pulito;
    // Its other files as the command first wrote them.
    static inline QMap<QString, QString> s_filePuliti;
};

// A demo written again holds the rows it held: a run changes nothing a
// fresh demo wrote, and what it mends in an older one it writes as a fresh
// demo does. The pension funds' category of older demos: blank (left out of
// every total) after one run, the summary's defaults (class 1 against its
// class-8 products) after two.
TEST_F(LibroDemo, WrittenTwiceHoldsWhatItHeldOnceAndARunMendsThePensionCategory)
{
    const QMap<QString, QStringList> unaVolta = righeDelDemo();
    ASSERT_GT(unaVolta.value(QStringLiteral("DEMO/DatiDV.mdb/Movimenti")).size(), 1000);
    const QString categoria = QStringLiteral("SELECT Codice || '|' || Colore || '|' || Totale || '|' || BuoniCattivi"
                                             " FROM TabCategorie WHERE Codice = 'PREV'");
    EXPECT_EQ(sulDemo(categoria), QStringLiteral("PREV|8421504|3|8"));
    EXPECT_EQ(sulDemo(QStringLiteral("SELECT COUNT(*) FROM TabProdotti WHERE Categoria = 'PREV'"
                                     " AND substr(BuoniCattivi, 1, 1) <> '8'")),
              QStringLiteral("0"));

    ASSERT_EQ(scriviDemo(), QString());
    EXPECT_EQ(differenze(unaVolta, righeDelDemo()).toStdString(), "");

    const char* vecchie[] = {"UPDATE TabCategorie SET Colore = NULL, Totale = NULL, BuoniCattivi = NULL",
                             "UPDATE TabCategorie SET Colore = 8421504, Totale = '3', BuoniCattivi = '1'"};
    for (const char* vecchia : vecchie) {
        SCOPED_TRACE(vecchia);
        ASSERT_EQ(sulDemo(QString::fromLatin1(vecchia) + QStringLiteral(" WHERE Codice = 'PREV'")), QString());
        ASSERT_EQ(scriviDemo(), QString());
        EXPECT_EQ(differenze(unaVolta, righeDelDemo()).toStdString(), "");
    }
}

// A run stopped inside a step, as a kill stops it, or by a full disk, then
// run again to its end holds every row of every table of every file, and
// every other file, that a run never stopped holds: a step is written whole
// or not at all, so that the rows by which a run again tells a step done
// never stand without the rest, and a file is made beside its place and
// moved there whole, so that a file cut short is never taken as written.
// One demo is stopped at each point in turn, each run again going on from
// what the stops before left, then run to its end.
TEST_F(LibroDemo, StoppedInsideAnyStepAndRunAgainHoldsEveryRowACleanDemoHolds)
{
    struct Fermata {
        const char* passo;
        int scritte;       // the writes of the step made before the stop; 0: all, before the commit
        qint64 spazio;     // a full disk instead: the room left for each file, in bytes (below 0: that
                           // much less than the settings file will take, less than the stored situation)
        const char* dice;  // what a full disk's run names in its message
        const char* dove;
    };
    const Fermata fermate[] = {
        {nullptr, 0, 1500 * 1024, "disco", "a disk full inside the generated book"},
        {"libro", 1, 0, nullptr, "the generated book, before its limits, modalities and visit pair"},
        {"libro", 8, 0, nullptr, "the visit pair of the first three clients, before the standard causals"},
        {"libro", 0, 0, nullptr, "the whole book and its mends"},
        {"relazioni", 2, 0, nullptr, "the visit pairs, before the clients' pair numbers"},
        {"anagrafiche", 0, 0, nullptr, "the clients' visit months"},
        {"saldi", 0, 0, nullptr, "before the balances workbook"},
        {nullptr, 0, -1, ".ini", "a disk full at the workbook's setting"},
        {nullptr, 0, 4096, "XK000000.xlsx", "a disk full inside the balances workbook"},
        {"tabelle", 1, 0, nullptr, "the modalities, before the causals"},
        {"titoli", 2, 0, nullptr, "the first bond and its values"},
        {"nazioni", 1, 0, nullptr, "the euro area, before the rates' currencies"},
        {"agenda", 1, 0, nullptr, "the standard appointment states, before the suspended one"},
        {"agenda", 4, 0, nullptr, "two appointments of five"},
        {"scheda", 0, 0, nullptr, "the first client's card"},
        {"localita", 1, 0, nullptr, "the provinces, before the towns"},
        {"collegati", 1, 0, nullptr, "the first linked person"},
        {"ripartito", 1, 0, nullptr, "the split fund, before its categories and unit values"},
        {"visite", 5, 0, nullptr, "client 1's visits and last visit, one of client 2's"},
        {"situazione", 0, 0, nullptr, "before the stored situation"},
        {nullptr, 0, -2, "Demo.csv", "a disk full inside the stored situation"},
        {"pensioni", 3, 0, nullptr, "the first pension fund's product"},
        {"pensioni", 90, 0, nullptr, "the first pension fund whole, the second's product and mandate"},
        {"pensioni", 0, 0, nullptr, "both funds, before their options and the category's mend"},
        {"elenchi", 6, 0, nullptr, "six periodic-visit templates of twelve"},
        {"percorsi", 1, 0, nullptr, "the investment paths, before the mandates' own"},
        {"completa", 1, 0, nullptr, "the securities' data, before the mandates'"},
        {"tipi", 2, 0, nullptr, "the type table and the first mend"},
        {"collocati", 3, 0, nullptr, "three of the products still without a row on the balances sheet"},
    };
    ASSERT_FALSE(s_pulito.isEmpty());
    qint64 situazioneSalvata = 0;   // the bytes of the stored situation
    for (auto it = s_filePuliti.cbegin(); it != s_filePuliti.cend(); ++it)
        if (it.key().endsWith(QLatin1String("Demo.csv")))
            situazioneSalvata = it.value().size();
    ASSERT_GT(situazioneSalvata, 100);
    const QString altro = QStringLiteral("fermate");
    ASSERT_TRUE(QDir().mkpath(programma(altro)));
    for (const Fermata& f : fermate) {
        SCOPED_TRACE(f.dove);
        QProcess p;
        if (f.spazio != 0) {
            // Room for the small files the engine writes beside the books
            // (the journals' names), not for the next setting or the whole
            // stored situation.
            const qint64 ini = QFileInfo(programma(altro) + QStringLiteral("/Vestra11PP.ini")).size();
            const qint64 spazio = f.spazio == -1 ? ini + 10 : f.spazio == -2 ? situazioneSalvata - 40 : f.spazio;
            avvia(p, altro, QString(), rlim_t(spazio));
            const QString fine = esito(p);
            EXPECT_TRUE(fine.startsWith(QLatin1String("exit 1: ")) && fine.contains(QLatin1String(f.dice)))
                << fine.toStdString();
        } else {
            avvia(p, altro, QString::fromLatin1(f.passo) + QLatin1Char(':') + QString::number(f.scritte));
            EXPECT_EQ(esito(p, true), QStringLiteral("stopped")) << f.passo << ":" << f.scritte;
        }
    }
    ASSERT_EQ(scriviDemo(altro), QString());
    EXPECT_EQ(differenze(s_pulito, righeDelDemo(altro)).toStdString(), "");
    EXPECT_EQ(fileDiversi(s_filePuliti, fileDelDemo(altro)).toStdString(), "");
}

// The pension funds' category is written whole with the funds, as a fresh
// demo holds it, also where nothing after mends it: here a demo stopped
// before its pension funds, with a fund of the user's own filed under their
// category code in a class of its own (which a run keeps, and with it keeps
// from mending a category its products do not share).
TEST_F(LibroDemo, ThePensionCategoryIsWrittenWholeWithItsFunds)
{
    const QString altro = QStringLiteral("categoria");
    ASSERT_TRUE(QDir().mkpath(programma(altro)));
    ASSERT_EQ(scriviDemo(altro, QStringLiteral("pensioni:0")), QStringLiteral("stopped"));
    ASSERT_EQ(sulDemo(QStringLiteral("SELECT COUNT(*) FROM TabCategorie WHERE Codice = 'PREV'"),
                      Database::kSchemaMain, altro),
              QStringLiteral("0"));
    ASSERT_EQ(sulDemo(QStringLiteral("INSERT INTO TabProdotti (Codice, Descrizione, Moneta, NoIndici, Categoria,"
                                     " BuoniCattivi) VALUES ('PX01', 'FONDO DI CASA', 'EUR', 0, 'PREV', '3')"),
                      Database::kSchemaMain, altro),
              QString());
    ASSERT_EQ(scriviDemo(altro), QString());
    EXPECT_EQ(sulDemo(QStringLiteral("SELECT Codice || '|' || Colore || '|' || Totale || '|' || BuoniCattivi"
                                     " FROM TabCategorie WHERE Codice = 'PREV'"),
                      Database::kSchemaMain, altro)
                  .toStdString(),
              "PREV|8421504|3|8");
    EXPECT_EQ(sulDemo(QStringLiteral("SELECT group_concat(Codice || BuoniCattivi, ' ') FROM (SELECT Codice, BuoniCattivi"
                                     " FROM TabProdotti WHERE Categoria = 'PREV' ORDER BY Codice)"),
                      Database::kSchemaMain, altro)
                  .toStdString(),
              "FP018 FP028 PX013");
    QDir(s_dir->filePath(altro)).removeRecursively();
}

// The pension mandates hold the site, user and path the demo gives them
// (the first its fund's site and user, both their investment path), not
// the securities' defaults every other mandate gets; a user's own, changed
// on a mandate with its data or on an older demo's without them, stays
// through a run.
TEST_F(LibroDemo, PensionMandatesKeepTheirOwnSiteUserAndPath)
{
    const QString dati = QStringLiteral("SELECT group_concat(ManMandato || '|' || ManSito || '|' || ManUId || '|'"
                                        " || ManPercorso, ' ') FROM (SELECT * FROM Mandati"
                                        " WHERE ManMandato IN ('900000001', '900000002') ORDER BY ManMandato)");
    const QString rowid2 = sulDemo(QStringLiteral("SELECT rowid FROM Mandati WHERE ManMandato = '900000002'"));
    ASSERT_FALSE(rowid2.isEmpty());
    EXPECT_EQ(sulDemo(dati).toStdString(), QStringLiteral("900000001|https://fondo.example.org|ROSSI01|BILANCIATO"
                                                          " 900000002|https://www.esempio.it/900000002|UTENTE%1|GARANTITO")
                                               .arg(rowid2)
                                               .toStdString());

    struct Caso {
        const char* nome;
        const char* senzaDati;   // what an older demo lacked, or null
    };
    const Caso casi[] = {
        {"on mandates with their securities' data", nullptr},
        {"on an older demo's mandates without them", ", ManISIN = NULL"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        ASSERT_EQ(sulDemo(QStringLiteral("UPDATE Mandati SET ManSito = 'https://mio.example.org/' || ManMandato,"
                                         " ManUId = 'BIANCHI' || substr(ManMandato, 9), ManPercorso = 'AZIONARIO'%1"
                                         " WHERE ManMandato IN ('900000001', '900000002')")
                              .arg(QLatin1String(c.senzaDati ? c.senzaDati : ""))),
                  QString());
        ASSERT_EQ(scriviDemo(), QString());
        EXPECT_EQ(sulDemo(dati).toStdString(), "900000001|https://mio.example.org/900000001|BIANCHI1|AZIONARIO"
                                               " 900000002|https://mio.example.org/900000002|BIANCHI2|AZIONARIO");
        EXPECT_EQ(sulDemo(QStringLiteral("SELECT COUNT(*) FROM Mandati WHERE ManISIN IS NULL")), QStringLiteral("0"));
    }
}

TEST_F(LibroDemo, HoldsTheStandardCausalsAndARunAgainGivesThemToAnOlderDemo)
{
    QStringList standard = codiciCausaliStandard();
    standard.sort();
    const QString elenco = QStringLiteral("'") + standard.join(QStringLiteral("', '")) + QStringLiteral("'");
    const QString presenti = QStringLiteral("SELECT group_concat(Codice, ' ') FROM (SELECT Codice FROM TabCausali"
                                            " WHERE Codice IN (%1) ORDER BY Codice)")
                                 .arg(elenco);

    EXPECT_EQ(sulDemo(presenti), standard.join(QLatin1Char(' ')));

    // A demo of an older generator: without the codes it did not write.
    ASSERT_EQ(sulDemo(QStringLiteral("DELETE FROM TabCausali WHERE Codice IN ('001', 'RTT')")), QString());
    ASSERT_EQ(sulDemo(QStringLiteral("SELECT COUNT(*) FROM TabCausali WHERE Codice = '001'")), QStringLiteral("0"));
    ASSERT_EQ(scriviDemo(), QString());
    EXPECT_EQ(sulDemo(presenti), standard.join(QLatin1Char(' ')));
}

// A movement's amount currency and its amount in that currency go together:
// an amount in euros holds the euro figure there too, for funds of another
// currency as well (a confirm of the movement reads that figure back as
// euros). An older demo held the fund's-currency figure there; a run mends
// it and touches nothing else.
TEST_F(LibroDemo, EuroAmountsHoldTheEuroFigureAndARunMendsAnOlderDemo)
{
    const QString storti = QStringLiteral("SELECT COUNT(*) FROM Movimenti"
                                          " WHERE MovMonetaImp = 'EUR' AND MovImportoMon <> MovImporto");
    const QString esteri = QStringLiteral("SELECT COUNT(*) FROM Movimenti INNER JOIN Mandati ON ManMandato = MovMandato"
                                          " INNER JOIN TabProdotti ON Codice = ManProdotto WHERE Moneta <> 'EUR'");
    // Everything a movement holds but the amount in its currency.
    const QString resto = QStringLiteral("SELECT group_concat(r, ';') FROM (SELECT MovCodice || ' ' || MovImporto"
                                         " || ' ' || MovMonetaImp || ' ' || MovQuote || ' ' || MovIndice || ' '"
                                         " || MovMonetaInd || ' ' || MovIndiceMon || ' ' || MovIndiceCmb || ' '"
                                         " || MovSpese || ' ' || MovCausale || ' ' || MovData AS r"
                                         " FROM Movimenti ORDER BY MovCodice)");
    const QString tutto = QStringLiteral("SELECT group_concat(MovCodice || ' ' || MovImportoMon, ';') FROM Movimenti");

    ASSERT_GT(sulDemo(esteri).toInt(), 50) << "the demo has too few movements of funds in another currency";
    EXPECT_EQ(sulDemo(storti), QStringLiteral("0"));
    EXPECT_EQ(sulDemo(QStringLiteral("SELECT COUNT(*) FROM Movimenti WHERE MovMonetaImp IS NULL"
                                     " OR MovImportoMon IS NULL")),
              QStringLiteral("0"));

    // The older demo: the fund's-currency figure beside a euro amount.
    const QString prima = sulDemo(resto), importiPrima = sulDemo(tutto);
    ASSERT_EQ(sulDemo(QStringLiteral("UPDATE Movimenti SET MovImportoMon = round(MovImporto * MovIndiceCmb, 2)"
                                     " WHERE MovMonetaInd <> 'EUR' AND MovIndiceCmb <> 1")),
              QString());
    ASSERT_GT(sulDemo(storti).toInt(), 50);
    ASSERT_EQ(scriviDemo(), QString());
    EXPECT_EQ(sulDemo(storti), QStringLiteral("0"));
    EXPECT_EQ(sulDemo(resto), prima);
    EXPECT_EQ(sulDemo(tutto), importiPrima);
}

// Every movement whose units count holds the units the movement editors
// work out from its stored figures (amount, fees, commissions, currencies,
// unit value and rate): emptying its units box gives them back. Deposits
// with fees (their fees buy no units), funds of another currency among
// them, and mandates emptied by a last withdrawal are all there.
TEST_F(LibroDemo, EveryMovementHoldsTheUnitsTheEditorsWorkOut)
{
    Database d(QStringLiteral("prova-demo-quote"));
    ASSERT_TRUE(d.open(demo() + QStringLiteral("/DEMO/DatiDV.mdb"), Database::kSchemaMain)) << d.lastError().toStdString();
    const test::QuoteDelLibro r = test::QuoteDelLibroAllaRegola(d);
    d.close();
    EXPECT_GT(r.contate, 1000);
    EXPECT_EQ(r.difformi.join(QLatin1Char('\n')), QString());
    EXPECT_GT(r.conSpese, 100) << "deposits whose fees buy no units";
    EXPECT_GT(r.conSpeseEstere, 5) << "the same in funds of another currency";
    EXPECT_EQ(r.sottoZero.join(QLatin1Char(' ')), QString()) << "mandates holding fewer than no units";
    EXPECT_GT(r.vuotati, 3) << "mandates emptied by their last withdrawal";
}

// Every mandate holds its type as the mandate editor stores it: the digit
// in ManTipo, its letter in ManMappa, a pension type on a product of class 8
// and on no other (the pension funds of client 1 among them). An older demo
// held the letter "F" where the digit goes, no letter, and funds and
// policies on class-8 products: a run mends it, to the same types.
TEST_F(LibroDemo, EveryMandateHoldsItsTypeDigitAndLetterAndARunMendsAnOlderDemo)
{
    const QString tipi = QStringLiteral("SELECT group_concat(ManMandato || ':' || ManTipo || ManMappa, ' ')"
                                        " FROM (SELECT * FROM Mandati ORDER BY ManMandato)");
    const QString classe8 = QStringLiteral("(SELECT Codice FROM TabProdotti WHERE substr(BuoniCattivi, 1, 1) = '8')");
    struct Regola {
        const char* nome;
        QString sql;
    };
    const Regola regole[] = {
        {"a digit in ManTipo", QStringLiteral("SELECT COUNT(*) FROM Mandati WHERE ManTipo IS NULL"
                                              " OR ManTipo NOT GLOB '[0-9]'")},
        {"the digit's letter in ManMappa",
         QStringLiteral("SELECT COUNT(*) FROM Mandati WHERE NOT EXISTS (SELECT 1 FROM TabTipiMand"
                        " WHERE Codice = Mandati.ManMappa AND trim(Tipo) = Mandati.ManTipo)")},
        {"a pension type on class 8", QStringLiteral("SELECT COUNT(*) FROM Mandati WHERE ManTipo <> '2'"
                                                     " AND ManProdotto IN %1").arg(classe8)},
        {"class 8 under a pension type", QStringLiteral("SELECT COUNT(*) FROM Mandati WHERE ManTipo = '2'"
                                                        " AND ManProdotto NOT IN %1").arg(classe8)},
    };
    const auto rispettate = [&](const char* passo) {
        SCOPED_TRACE(passo);
        for (const Regola& r : regole)
            EXPECT_EQ(sulDemo(r.sql), QStringLiteral("0")) << r.nome;
        EXPECT_EQ(sulDemo(QStringLiteral("SELECT group_concat(ManTipo || ManMappa, ' ') FROM Mandati"
                                         " WHERE ManMandato IN ('900000001', '900000002')")),
                  QStringLiteral("2P 2P"));
    };
    ASSERT_GT(sulDemo(QStringLiteral("SELECT COUNT(*) FROM Mandati WHERE ManProdotto IN %1").arg(classe8)).toInt(), 2)
        << "the demo has too few mandates on class-8 products";
    rispettate("as written");
    const QString scritti = sulDemo(tipi);

    // The older demo.
    ASSERT_EQ(sulDemo(QStringLiteral("UPDATE Mandati SET ManTipo = 'F', ManMappa = NULL WHERE ManTipo IN ('0', '2')")),
              QString());
    ASSERT_EQ(sulDemo(QStringLiteral("UPDATE Mandati SET ManTipo = '6' WHERE ManMandato = (SELECT MIN(ManMandato)"
                                     " FROM Mandati WHERE ManProdotto IN %1 AND ManMandato < '9')")
                          .arg(classe8)),
              QString());
    ASSERT_EQ(scriviDemo(), QString());
    rispettate("mended");
    EXPECT_EQ(sulDemo(tipi), scritti);
}

// An account (a product of a category of fixed units, Tipo "S") holds what
// the movement editors write for one: units equal to its amount, unit value
// and rate 1, no fees; its product has no unit values (every valuation takes
// it at 1). An older demo held accounts as funds, a unit value a day and the
// units over it: a run mends them, a deposit's fees off its units as the
// editors take them, and touches no other movement.
TEST_F(LibroDemo, AccountsHoldUnitsEqualToTheAmountAndNoUnitValuesAndARunMendsAnOlderDemo)
{
    const QString conti = QStringLiteral("SELECT TabProdotti.Codice FROM TabProdotti INNER JOIN TabCategorie"
                                         " ON TabCategorie.Codice = TabProdotti.Categoria"
                                         " WHERE TabCategorie.Tipo = 'S'");
    const QString deiConti =
        QStringLiteral(" FROM Movimenti WHERE MovMandato IN (SELECT ManMandato FROM Mandati WHERE ManProdotto IN (%1))")
            .arg(conti);
    const QString codici = sulDemo(QStringLiteral("SELECT group_concat(quote(Codice), ',') FROM (%1)").arg(conti));
    ASSERT_FALSE(codici.isEmpty()) << "the demo has no accounts";
    const QString valori =
        QStringLiteral("SELECT COUNT(*) FROM Indici WHERE IndData <> 2 AND IndProdotto IN (%1)").arg(codici);
    const QString difformi = QStringLiteral("SELECT group_concat(MovCodice, ' ')") + deiConti
                             + QStringLiteral(" AND (MovQuote NOT IN (0, MovImportoMon) OR MovIndiceMon <> 1"
                                              " OR MovIndice <> 1 OR MovIndiceCmb <> 1 OR MovSpese <> 0"
                                              " OR MovCommissioni <> 0)");
    const QString tutto = QStringLiteral(
        "SELECT group_concat(r, ';') FROM (SELECT MovCodice || ' ' || MovMandato || ' ' || MovCausale || ' ' || MovData"
        " || ' ' || MovImporto || ' ' || MovMonetaImp || ' ' || MovImportoMon || ' ' || MovQuote || ' ' || MovIndice"
        " || ' ' || MovMonetaInd || ' ' || MovIndiceMon || ' ' || MovIndiceCmb || ' ' || MovSpese || ' '"
        " || MovCommissioni || ' ' || MovTipo AS r FROM Movimenti ORDER BY MovCodice)");

    ASSERT_GT(sulDemo(QStringLiteral("SELECT COUNT(*)") + deiConti + QStringLiteral(" AND MovQuote <> 0")).toInt(), 20)
        << "the demo has too few account movements";
    EXPECT_EQ(sulDemo(difformi), QString());
    EXPECT_EQ(sulDemo(valori, Database::kSchemaUnitValues), QStringLiteral("0"));
    const QString scritto = sulDemo(tutto);

    // The older demo: accounts as funds, a deposit with fees among them.
    const QString versamento = sulDemo(QStringLiteral("SELECT MIN(MovCodice)") + deiConti
                                       + QStringLiteral(" AND MovCausale = 'VER'"));
    ASSERT_FALSE(versamento.isEmpty());
    ASSERT_EQ(sulDemo(QStringLiteral("UPDATE Movimenti SET MovIndiceMon = 39.5722, MovIndice = 39.5722,"
                                     " MovQuote = round(MovQuote / 39.5722, 3)")
                      + deiConti.mid(deiConti.indexOf(QLatin1String(" WHERE")))),
              QString());
    ASSERT_EQ(sulDemo(QStringLiteral("UPDATE Movimenti SET MovSpese = 5 WHERE MovCodice = ") + versamento), QString());
    for (const QString& codice : codici.split(QLatin1Char(',')))
        ASSERT_EQ(sulDemo(QStringLiteral("INSERT INTO Indici (IndProdotto, IndData, IndValoreMon, IndValore, IndMoneta)"
                                         " VALUES (%1, 46000, 39.5722, 39.5722, 'EUR')")
                              .arg(codice),
                          Database::kSchemaUnitValues),
                  QString());
    ASSERT_NE(sulDemo(difformi), QString());
    ASSERT_NE(sulDemo(valori, Database::kSchemaUnitValues), QStringLiteral("0"));
    ASSERT_EQ(scriviDemo(), QString());
    EXPECT_EQ(sulDemo(difformi), versamento) << "only the deposit with fees holds other units than its amount";
    EXPECT_EQ(sulDemo(QStringLiteral("SELECT abs(MovImportoMon - 5 - MovQuote) < 1e-9 FROM Movimenti"
                                     " WHERE MovCodice = ")
                      + versamento),
              QStringLiteral("1"));
    EXPECT_EQ(sulDemo(valori, Database::kSchemaUnitValues), QStringLiteral("0"));
    // Every other figure as written.
    ASSERT_EQ(sulDemo(QStringLiteral("UPDATE Movimenti SET MovSpese = 0, MovQuote = MovImportoMon WHERE MovCodice = ")
                      + versamento),
              QString());
    EXPECT_EQ(sulDemo(tutto), scritto);
}

// The balances export places every product the demo writes, each on a row
// of its own, and the template's total covers every placed row, stored with
// its value (0 for the empty template) for a reader that does not compute.
// An older demo placed only the first 46 generated products and summed rows
// 5 to 60: a run places the rest as a fresh demo does and writes the
// template anew.
TEST_F(LibroDemo, EveryProductIsPlacedOnTheBalancesSheetAndARunPlacesThoseAnOlderDemoLeftOut)
{
    const QString senzaRiga = QStringLiteral("SELECT group_concat(Codice, ' ') FROM TabProdotti WHERE NOT EXISTS"
                                             " (SELECT 1 FROM TabProdExpo WHERE TabProdExpo.Codice = TabProdotti.Codice)");
    const QString collocati = QStringLiteral("SELECT group_concat(Codice || '@' || Riga, ' ') FROM"
                                             " (SELECT Codice, Riga FROM TabProdExpo ORDER BY Riga)");
    const QString modello = demo() + QStringLiteral("/XK000000.xlsx");
    // The total cell of the template's sheet: its formula and its stored value.
    const auto totale = [&modello] {
        QFile f(modello);
        ArchivioZip zip;
        QByteArray xml;
        if (!f.open(QIODevice::ReadOnly) || !zip.leggi(f.readAll(), nullptr)
            || !zip.contenuto(QStringLiteral("xl/worksheets/sheet1.xml"), xml, nullptr))
            return QString();
        const QRegularExpression b2(QStringLiteral("<c r=\"B2\"[^>]*><f>([^<]*)</f><v>([^<]*)</v></c>"));
        const QRegularExpressionMatch m = b2.match(QString::fromUtf8(xml));
        return m.hasMatch() ? m.captured(1) + QLatin1Char('=') + m.captured(2) : QStringLiteral("no total");
    };

    EXPECT_EQ(sulDemo(senzaRiga), QString());
    EXPECT_EQ(sulDemo(QStringLiteral("SELECT COUNT(*) FROM TabProdExpo WHERE Riga < 5 OR Riga > 1000")),
              QStringLiteral("0"));
    EXPECT_EQ(sulDemo(QStringLiteral("SELECT COUNT(*) - COUNT(DISTINCT Codice) FROM TabProdExpo")), QStringLiteral("0"));
    EXPECT_EQ(totale(), QStringLiteral("SUM(B5:B1000)=0"));
    const QString scritti = sulDemo(collocati);

    // The older demo: the rows after the first 46 products empty, the
    // template summing rows 5 to 60.
    ASSERT_EQ(sulDemo(QStringLiteral("DELETE FROM TabProdExpo WHERE Riga BETWEEN 54 AND 200")), QString());
    ASSERT_NE(sulDemo(senzaRiga), QString());
    {
        lxw_workbook* wb = workbook_new(modello.toUtf8().constData());
        lxw_worksheet* ws = workbook_add_worksheet(wb, "Saldi");
        worksheet_write_string(ws, 1, 0, "Totale", nullptr);
        worksheet_write_formula(ws, 1, 1, "=SUM(B5:B60)", nullptr);
        ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
    }
    ASSERT_EQ(totale(), QStringLiteral("SUM(B5:B60)=0"));
    ASSERT_EQ(scriviDemo(), QString());
    EXPECT_EQ(sulDemo(senzaRiga), QString());
    EXPECT_EQ(sulDemo(collocati), scritti);
    EXPECT_EQ(totale(), QStringLiteral("SUM(B5:B1000)=0"));
}

#endif

} // namespace
