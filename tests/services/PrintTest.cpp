// The print request, the report runner and the report look-up.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "core/Globals.h"
#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "core/ui/ModuliStampa.h"
#include "platform/db/Database.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/MsgBox.h"
#include "services/ui/Gstampe.h"
#include "services/ui/StampaReport.h"
#include "vestra/BuildInfo.h"

using namespace vestra;

namespace {

// The %1 in the title is filled by writeLayout, so two layouts with one file name can be told
// apart in the printed text. The fields name columns of the work tables filled in SetUp, and the
// format turns 1234.5 into 1.234,50.
const char* kLayout = R"({"title":"%1","header":{"table":"PrtTesta","lines":[[{"field":"TCampo1"}]]},
 "body":{"table":"PrtCorpo","columns":[{"caption":"Riga","field":"CCampo1","width":30}]},
 "totals":{"table":"PrtPiede","lines":[[{"field":"PNumero66","format":"#,##0.00"}]]}})";

// Report folders (general and operator's) and the program's databases, with
// a few rows in the print work tables.
class PrintEnv : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Globals, message boxes and the print script outlive a single test, so they are emptied
        // before anything is set; the counts of boxes and jobs checked later start from zero.
        resetGlobals();
        msgbox_script::clear();
        report::print_script::clear();
        report::print_script::setCartella(tmp.path());
        // Two printers, with "Ufficio" as the default, let a test choose the other one and check
        // that the default has not moved.
        report::print_script::setStampanti({QStringLiteral("Ufficio"), QStringLiteral("Sportello")},
                                           QStringLiteral("Ufficio"));
        QDir d(tmp.path());
        d.mkpath(QStringLiteral("reports/OP"));
        // Both paths end with a slash because the tests append file names to them directly.
        percorsi().gsCartellaReport = tmp.path() + QStringLiteral("/reports/");
        percorsi().gsCartellaReportOperatore = tmp.path() + QStringLiteral("/reports/OP/");
        // The temporary folder is new for each test, so neither database file exists yet and both
        // have to be created.
        Database::Options opt;
        opt.createIfMissing = true;
        ASSERT_TRUE(db().open(d.filePath(QStringLiteral("DatiDV.mdb")), QLatin1String(Database::kSchemaMain), opt))
            << db().lastError().toStdString();
        // The work database joins the connection opened just above, so this must come second. The
        // statements that follow can then name its tables without a prefix.
        ASSERT_TRUE(db().attach(QLatin1String(Database::kWork), d.filePath(QStringLiteral("WorkDV.mdb")),
                                QLatin1String(Database::kSchemaWork), opt))
            << db().lastError().toStdString();
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO PrtTesta (TCampo1) VALUES ('Rossi Anna')")));
        // Row 2 carries "N" in CCampo2 and the others "S", which gives the runner's filter exactly
        // one row to drop.
        for (int i = 1; i <= 3; ++i)
            ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO PrtCorpo (CCampo1, CCampo2) VALUES (?, ?)"),
                                  {QStringLiteral("riga %1").arg(i), i == 2 ? "N" : "S"}));
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO PrtPiede (PNumero66) VALUES (1234.5)")));
    }
    void TearDown() override
    {
        // The database is closed here, while its files still exist; the temporary folder goes
        // later, when the fixture is destroyed.
        db().close();
        resetGlobals();
    }
    // A failed ASSERT leaves only this helper, not the test that called it: the failure is
    // recorded and the test goes on without the layout.
    void writeLayout(const QString& folder, const QString& name, const QString& title)
    {
        QFile f(QDir(folder).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QString::fromLatin1(kLayout).arg(title).toUtf8());
    }
    // Needs the pdftotext program; "-" sends the text to standard output. If it cannot run, the
    // result is empty and the checks for expected words fail.
    QString pdfText(const QString& pdf)
    {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    QTemporaryDir tmp;
};

} // namespace

TEST(StampaReportCopie, ZeroBlankAndTextGiveOneOutOfRangeFails)
{
    // Halves go to the even number, so 2.5 gives 2 and 3.5 gives 4. The value 255 is accepted,
    // while 300 and -1 are refused.
    const struct { QVariant v; bool ok; int copies; } cases[] = {
        {0, true, 1}, {QString(), true, 1}, {QStringLiteral("x"), true, 1}, {3, true, 3},
        {QStringLiteral("2"), true, 2}, {2.5, true, 2}, {3.5, true, 4}, {255, true, 255},
        {300, false, 7}, {-1, false, 7},
    };
    for (const auto& c : cases) {
        StampaReport r;
        // Starting from 7, a value no row asks for, shows that a refused number leaves the earlier
        // one in place, while zero, blank and text really set 1.
        ASSERT_TRUE(r.setStCopie(7));
        EXPECT_EQ(r.setStCopie(c.v), c.ok) << c.v.toString().toStdString();
        EXPECT_EQ(r.copie(), c.copies) << c.v.toString().toStdString();
    }
}

TEST_F(PrintEnv, ReportFolders)
{
    const QString op = percorsi().gsCartellaReportOperatore, gen = percorsi().gsCartellaReport;
    writeLayout(gen, QStringLiteral("Both.vrpt"), QStringLiteral("generale"));
    writeLayout(op, QStringLiteral("Both.vrpt"), QStringLiteral("operatore"));
    writeLayout(gen, QStringLiteral("OnlyGen.vrpt"), QStringLiteral("generale"));
    QDir(tmp.path()).mkpath(QStringLiteral("outside"));
    writeLayout(tmp.path() + QStringLiteral("/outside"), QStringLiteral("Evil.vrpt"), QStringLiteral("fuori"));
    // The link has an acceptable name and sits in the general folder, but its target is outside;
    // the search must judge where it leads.
    QFile::link(tmp.path() + QStringLiteral("/outside/Evil.vrpt"), gen + QStringLiteral("Link.vrpt"));

    using R = StampaReport::Ricerca;
    // The ".rpt" ending, in either case or absent, becomes ".vrpt". The operator's folder is tried
    // before the general one, and a report found in neither gives back the general path, which the
    // message to the user needs. Names that climb out, use backslashes, are absolute, carry a
    // drive letter or are empty count as refused, not as missing.
    const struct { const char* name; R result; QString path; } cases[] = {
        {"Both.rpt", R::Trovato, op + "Both.vrpt"},
        {"OnlyGen.RPT", R::Trovato, gen + "OnlyGen.vrpt"},
        {"OnlyGen", R::Trovato, gen + "OnlyGen.vrpt"},
        {"Nowhere.rpt", R::Mancante, gen + "Nowhere.vrpt"},
        {"../outside/Evil.rpt", R::Rifiutato, {}},
        {"..\\outside\\Evil.rpt", R::Rifiutato, {}},
        {"/etc/passwd", R::Rifiutato, {}},
        {"C:Evil.rpt", R::Rifiutato, {}},
        {"Link.rpt", R::Rifiutato, {}},
        {"", R::Rifiutato, {}},
    };
    for (const auto& c : cases) {
        QString path;
        EXPECT_EQ(StampaReport::cercaModulo(QString::fromUtf8(c.name), op, gen, &path), c.result) << c.name;
        // Refused rows carry no path, so only their result is compared.
        if (!c.path.isEmpty()) {
            EXPECT_EQ(QDir::cleanPath(path), QDir::cleanPath(c.path)) << c.name;
        }
    }
    // Without an operator only the general folder counts.
    QString path;
    EXPECT_EQ(StampaReport::cercaModulo(QStringLiteral("Both.rpt"), QString(), gen, &path), R::Trovato);
    EXPECT_EQ(QDir::cleanPath(path), QDir::cleanPath(gen + "Both.vrpt"));
}

TEST_F(PrintEnv, MissingReportIsToldAndNothingRuns)
{
    sessione().gsModuloStampa = QStringLiteral("Assente.rpt");
    EXPECT_EQ(Gstampe(), report::Esito::Errore);
    ASSERT_EQ(msgbox_script::shown().size(), 1u);
    // The message names the general folder even though an operator's folder is set, and shows the
    // path with the system's own separators.
    EXPECT_EQ(msgbox_script::shown()[0].text,
              QStringLiteral("GESTORE REPORT ") + QDir::toNativeSeparators(percorsi().gsCartellaReport + "Assente.vrpt")
                  + QStringLiteral(" INESISTENTE"));
    EXPECT_TRUE(report::print_script::lavori().empty());
}

// The runner: name without ".rpt" afterwards, kind kept, formula emptied,
// title "Modulo:  'name'", the operator's layout used, filter applied.
TEST_F(PrintEnv, RunnerPrintsThroughTheRequest)
{
    // The same file name goes in both folders with different titles; finding "Operatore" in the
    // printed text below shows which one was used.
    writeLayout(percorsi().gsCartellaReport, QStringLiteral("CkScSald.vrpt"), QStringLiteral("Generale"));
    writeLayout(percorsi().gsCartellaReportOperatore, QStringLiteral("CkScSald.vrpt"), QStringLiteral("Operatore"));
    sessione().gsModuloStampa = QStringLiteral("CkScSald.rpt");
    modificaImpostazioni().gsTipoStampa = QStringLiteral("D");
    modificaImpostazioni().gsStampante = QStringLiteral("Sportello");
    // This text only has to be emptied by the run. The rows are chosen by the condition passed to
    // Gstampe, which drops those whose CCampo2 starts with "N".
    sessione().gsFormulaSelezione = QStringLiteral("{WkPersCli.WkColore}[1]<>'N'");
    ASSERT_EQ(Gstampe({{QStringLiteral("CCampo2"), report::Operatore::NonIniziaCon, QStringLiteral("N")}}),
              report::Esito::Eseguito);
    EXPECT_EQ(sessione().gsModuloStampa, QStringLiteral("CkScSald"));
    EXPECT_EQ(impostazioni().gsTipoStampa, QStringLiteral("D"));
    EXPECT_TRUE(sessione().gsFormulaSelezione.isEmpty());
    EXPECT_TRUE(msgbox_script::shown().empty());
    ASSERT_EQ(report::print_script::lavori().size(), 1u);
    // Taken as a copy, since further jobs are added to the list later in this test.
    const auto job = report::print_script::lavori()[0];
    EXPECT_EQ(job.stampante, QStringLiteral("Sportello"));
    EXPECT_EQ(job.copie, 1);
    EXPECT_EQ(job.titolo, QStringLiteral("Modulo:  'CkScSald'"));
    // Printing on "Sportello" must not change the default printer.
    EXPECT_EQ(report::stampantePredefinita(), QStringLiteral("Ufficio"));
    const QString text = pdfText(job.pdf);
    EXPECT_TRUE(text.contains(QLatin1String("Operatore")));
    EXPECT_TRUE(text.contains(QLatin1String("Rossi Anna")));
    EXPECT_TRUE(text.contains(QLatin1String("riga 1")));
    // Its CCampo2 is "N". Rows 1 and 3 must be found as well, otherwise an empty page would pass
    // this check.
    EXPECT_FALSE(text.contains(QLatin1String("riga 2")));
    EXPECT_TRUE(text.contains(QLatin1String("riga 3")));
    EXPECT_TRUE(text.contains(QLatin1String("1.234,50")));

    // A second print without the extension: name unchanged, preview kind.
    modificaImpostazioni().gsTipoStampa = QStringLiteral("V");
    modificaImpostazioni().gyPreview = 5;
    modificaImpostazioni().gyZoom = 3;
    ASSERT_EQ(Gstampe(), report::Esito::Eseguito);
    EXPECT_EQ(sessione().gsModuloStampa, QStringLiteral("CkScSald"));
    // The list of jobs keeps growing within a test, so the new job is the second one, at index 1.
    ASSERT_EQ(report::print_script::lavori().size(), 2u);
    EXPECT_EQ(report::print_script::lavori()[1].tipo, QStringLiteral("V"));
    // The factor expected for a gyPreview of 5 with a gyZoom of 3.
    EXPECT_DOUBLE_EQ(report::print_script::lavori()[1].zoom.fattore, 0.5);

    // "P" cancelled: nothing printed, no message.
    modificaImpostazioni().gsTipoStampa = QStringLiteral("P");
    // The answer is queued before the call because "P" asks the user first; false stands for
    // cancelling. The count of jobs then stays at 2.
    report::print_script::pushRisposta(false);
    EXPECT_EQ(Gstampe(), report::Esito::Annullato);
    EXPECT_EQ(report::print_script::lavori().size(), 2u);
    EXPECT_TRUE(msgbox_script::shown().empty());
}

TEST_F(PrintEnv, ModuliRowPointingOutsideIsRefused)
{
    writeLayout(percorsi().gsCartellaReport, QStringLiteral("Visite.vrpt"), QStringLiteral("Visite"));
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Moduli (MdKey, MdFile) VALUES (?, ?), (?, ?)"),
                          {"Visite", "Visite.rpt", "Cliente1", "../../outside/Evil.rpt"}));
    // The look-up returns the stored text untouched, dots included. Refusing it is left to
    // Gstampe, which therefore has to check whatever name it finds in the session.
    sessione().gsModuloStampa = LeggiModuloStampa(QStringLiteral("Cliente1"));
    EXPECT_EQ(sessione().gsModuloStampa, QStringLiteral("../../outside/Evil.rpt"));
    EXPECT_EQ(Gstampe(), report::Esito::Errore);
    ASSERT_EQ(msgbox_script::shown().size(), 1u);
    // No file was written outside in this test, yet the message is not the one for a missing
    // report: the name is refused for its form.
    EXPECT_TRUE(msgbox_script::shown()[0].text.startsWith(QLatin1String("Modulo di stampa non valido")));
    EXPECT_TRUE(report::print_script::lavori().empty());
}

TEST_F(PrintEnv, LeggiModuloStampa)
{
    // One row with a file name and one with NULL; keys with no row at all are tried below.
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Moduli (MdKey, MdFile) VALUES ('PersCli', 'PersCli2'),"
                                         " ('Nullo', NULL)")));
    // A stored name comes back as it is, without ".rpt" added. A key with no row gives the key
    // plus ".rpt" and no message, while a NULL file gives the same default but does show one.
    EXPECT_EQ(LeggiModuloStampa(QStringLiteral("PersCli")), QStringLiteral("PersCli2"));
    EXPECT_EQ(LeggiModuloStampa(QStringLiteral("Piramide")), QStringLiteral("Piramide.rpt"));
    EXPECT_TRUE(msgbox_script::shown().empty());
    EXPECT_EQ(LeggiModuloStampa(QStringLiteral("Nullo")), QStringLiteral("Nullo.rpt"));
    ASSERT_EQ(msgbox_script::shown().size(), 1u);
    // A key is a value, never SQL.
    EXPECT_EQ(LeggiModuloStampa(QStringLiteral("x' OR '1'='1")), QStringLiteral("x' OR '1'='1.rpt"));
    // With the table gone the look-up still returns the default name, so printing can go on, and
    // tells the user once.
    ASSERT_TRUE(db().exec(QStringLiteral("DROP TABLE Moduli")));
    msgbox_script::clear();
    EXPECT_EQ(LeggiModuloStampa(QStringLiteral("PersCli")), QStringLiteral("PersCli.rpt"));
    ASSERT_EQ(msgbox_script::shown().size(), 1u);
    EXPECT_EQ(msgbox_script::shown()[0].text, QStringLiteral("Tabella dei moduli non aggiornata!"));

    // The table side gives the same result and the text, and shows nothing.
    msgbox_script::clear();
    // CercaModuloStampa carries the error text in its result, so a caller without windows can
    // decide what to do with it.
    const ModuloStampa modulo = CercaModuloStampa(QStringLiteral("PersCli"));
    EXPECT_EQ(modulo.file, QStringLiteral("PersCli.rpt"));
    EXPECT_EQ(modulo.errore, QStringLiteral("Tabella dei moduli non aggiornata!"));
    EXPECT_TRUE(msgbox_script::shown().empty());
}

TEST_F(PrintEnv, CreaTabProdExpo)
{
    // The schema already creates this table, so it is dropped first to make CreaTabProdExpo do the
    // work itself.
    ASSERT_TRUE(db().exec(QStringLiteral("DROP TABLE TabProdExpo")));
    CreaTabProdExpo();
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO TabProdExpo (Codice, Riga, Colonna) VALUES ('AB', 1, 2)")));
    CreaTabProdExpo(); // a second call keeps the table and its rows
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TabProdExpo")).toInt(), 1);
    // This row and the next are turned down by the rules of the table just created. The failure
    // comes back as the result of exec, and no message box appears.
    EXPECT_FALSE(db().exec(QStringLiteral("INSERT INTO TabProdExpo (Codice, Riga) VALUES ('CD', 1)")));
    EXPECT_FALSE(db().exec(QStringLiteral("INSERT INTO TabProdExpo (Codice, Riga) VALUES ('ABCDE', 2)")));
    EXPECT_TRUE(msgbox_script::shown().empty());
}

// The shipped balance-deviation report, run on the work file's own table.
TEST_F(PrintEnv, ShippedBalanceDeviationReport)
{
    // Only the general folder receives the layout, so the search has to pass over the operator's
    // empty one.
    ASSERT_TRUE(QFile::copy(QStringLiteral(VESTRA_SOURCE_DIR "/reports/CkScSald.vrpt"),
                            percorsi().gsCartellaReport + QStringLiteral("CkScSald.vrpt")));
    // Both rows belong to client 7 and carry the same SaldoTot, 20234.5, which is also the sum of
    // the two balances, 15234.5 + 5000. The client total is expected as 20.234,50.
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO ChkVarSaldi (Cliente, Nome, Mandato, ProdCod, ProdDes, Saldo,"
                                         " SaldoPerc, SaldoTirx, SaldoTot) VALUES"
                                         " (7, 'Neri Paolo', 'N0001', 'AZ1', 'Azionario Europa', 15234.5, -12.5, 3.25, 20234.5),"
                                         " (7, 'Neri Paolo', 'N0002', 'OB2', 'Obbligazionario', 5000, 8, 1, 20234.5)")));
    sessione().gsModuloStampa = QStringLiteral("CkScSald.rpt");
    modificaImpostazioni().gsTipoStampa = QStringLiteral("D");
    modificaImpostazioni().gsStampante = QStringLiteral("Ufficio");
    ASSERT_EQ(Gstampe(), report::Esito::Eseguito);
    ASSERT_EQ(report::print_script::lavori().size(), 1u);
    const QString text = pdfText(report::print_script::lavori()[0].pdf);
    // The numbers are looked for as printed, with a dot for thousands, a comma and two decimals:
    // 5000 becomes 5.000,00 and -12.5 becomes -12,50. The page text also shows that the two rows
    // fit on a single page.
    for (const char* s : {"Scostamento dei saldi", "Neri Paolo", "N0001", "Azionario Europa", "15.234,50", "-12,50",
                          "3,25", "N0002", "5.000,00", "Totale cliente", "20.234,50", "Pagina 1 di 1"})
        EXPECT_TRUE(text.contains(QLatin1String(s))) << s;
}
