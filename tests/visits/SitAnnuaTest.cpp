// The year-by-year situation: the years valued, what carries from one year
// to the next, the options of the print fields, the summary export and the
// window's options put back on closing.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>

#include "core/Formati.h"
#include "core/Impostazioni.h"
#include "core/LookupFixture.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "core/ui/MenuHooks.h"
#include "platform/ini/Ini.h"
#include "platform/util/Orologio.h"
#include "situation/TestoPdf.h"
#include "visits/SituazioneAnnua.h"
#include "visits/ui/SitAnnua.h"

namespace vestra::test {
namespace {

// Gives client 5 one mandate on product P1, with a price each 2 January of 10, 11, 12 and 13 from
// 2021 to 2024, and deposits in 2021 and 2023 only, so that 2022 and 2024 show what a year without
// movements does. The calculation tests pass CalcolaSitAnnua's result to ScriviSitAnnua, which
// fills PrtTesta and PrtCorpo; the print and the summary export then read those tables. The window
// tests let SitAnnua do the same from the session's client. Today is fixed at 15 June 2024, which
// makes 2024 the last year.
class SitAnnuaFix : public LookupDb
{
public:
    void SetUp() override
    {
        LookupDb::SetUp();
        msgbox_script::enable();
        msgbox_script::clear();
        menuHooks() = MenuHooks{};
        percorsi().gsFileIni = dir.filePath("Vestra11PP.ini");
        percorsi().gsCartellaTemp = dir.path() + "/";
        percorsi().gsTabMovimenti = QStringLiteral("Movimenti");
        fissaOggi(QDate(2024, 6, 15));
        run("INSERT INTO TabCausali (Codice, Descrizione, Segno, Tipo) VALUES ('VER', 'VERSAMENTO', '+', 'V'),"
            " ('PRE', 'PRELIEVO', '-', 'P')");
        cliente({5, QStringLiteral("ROSSI")});
        prodotto("P1");
        for (int anno = 2021; anno <= 2024; ++anno)
            indice("P1", d(2, 1, anno), 10 + (anno - 2021));
        mandato("M1", "P1", {{5, 0}});
        movimento("M1", "VER", d(10, 3, 2021), 1000, 100);
        movimento("M1", "VER", d(10, 3, 2023), 1200, 100);
        sessione().glCliCodice = 5;
    }
    // The hooks and the fixed day belong to the process and not to the fixture, so they are
    // cleared before the base class closes down.
    void TearDown() override
    {
        menuHooks() = MenuHooks{};
        fissaOggi(QDate());
        LookupDb::TearDown();
    }
    // The period runs from the first deposit to the fixed today, the same day SetUp gives the
    // clock.
    static OpzioniSitAnnua opzioni()
    {
        OpzioniSitAnnua o;
        o.valutazione.cliente = 5;
        o.valutazione.oggi = d(15, 6, 2024);
        o.dataInizio = d(10, 3, 2021);
        o.dataFine = d(15, 6, 2024);
        return o;
    }
};

TEST_F(SitAnnuaFix, EveryYearFromTheFirstMovementCarriesItsBalance)
{
    const EsitoSitAnnua e = CalcolaSitAnnua(opzioni());
    ASSERT_TRUE(e.ok) << e.errore.toStdString();
    // Four rows for two deposits: 2022 and 2024 have no movement of their own and are listed all
    // the same.
    ASSERT_EQ(e.righe.size(), 4);
    EXPECT_EQ(e.righe[0].anno, 2021);
    EXPECT_EQ(e.righe[3].anno, 2024);
    // The link between the years: one year opens with exactly what the year before closed with.
    EXPECT_DOUBLE_EQ(e.righe[1].saldoIniziale, e.righe[0].saldoFinale);
    EXPECT_DOUBLE_EQ(e.righe[1].versato, 0);
    EXPECT_DOUBLE_EQ(e.righe[2].versato, 1200);
    // In the first year the cumulative return covers the same span as the yearly one, so the two
    // must be equal.
    EXPECT_DOUBLE_EQ(e.righe[0].tirCumulato, e.righe[0].tir);
    EXPECT_DOUBLE_EQ(e.versato, 2200);

    TestataSitAnnua t;
    // One character for each of the nine options, with the boxes beside it: the first place is the
    // deposits, the second the transfers and the last "Totali".
    t.totali = "110000001";
    t.caselle = {true, true, false, false, false, false, false, false, true};
    ASSERT_TRUE(ScriviSitAnnua(e, t).ok);
    QSqlQuery q = db().query("SELECT CCampo3, CNumero3, CNumero2, CNumero5, CNumero6 FROM PrtCorpo WHERE CCampo1 = '2023'");
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 1200);
    // With the deposits option on, the printed amount is the number in CNumero2 plus the 1200 paid
    // in during 2023.
    EXPECT_EQ(q.value(0).toString().trimmed(), FormattaImporto(q.value(2).toDouble() + 1200, 0).trimmed());
    EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 0);
    EXPECT_DOUBLE_EQ(q.value(4).toDouble(), 0);
    // Releases the open SELECT on PrtCorpo before ScriviSitAnnua writes that table again.
    q.finish();
    EXPECT_DOUBLE_EQ(db().scalar("SELECT TNumero1 FROM PrtTesta").toDouble(), 2200);
    EXPECT_EQ(db().scalar("SELECT TCampo19 FROM PrtTesta").toString(), "1");
    // Without option 1 the deposits are 0; without "Totali" the header totals too.
    t.totali = "010000000";
    // The first box stays ticked while the first character of the string is now 0, so the deposits
    // of 0 expected below follow the string and not the box.
    t.caselle[8] = false;
    ASSERT_TRUE(ScriviSitAnnua(e, t).ok);
    EXPECT_DOUBLE_EQ(db().scalar("SELECT CNumero3 FROM PrtCorpo WHERE CCampo1 = '2023'").toDouble(), 0);
    EXPECT_DOUBLE_EQ(db().scalar("SELECT TNumero1 FROM PrtTesta").toDouble(), 0);
    EXPECT_DOUBLE_EQ(db().scalar("SELECT TNumero2 FROM PrtTesta").toDouble(), 0);
}

// The print's totals line holds the totals the user asked for ("Totali" and
// the total's own option) and no other: a total not asked for is written as
// 0 and would read, under years of deposits, as none made.
TEST_F(SitAnnuaFix, ThePrintShowsTheTotalsAskedForAndNoOther)
{
    if (!conPdfToText())
        GTEST_SKIP() << "pdftotext missing";
    const EsitoSitAnnua e = CalcolaSitAnnua(opzioni());
    ASSERT_TRUE(e.ok) << e.errore.toStdString();
    // A total needs both its own option and the last one. The second case has the deposits and
    // transfers options without "Totali" and shows neither; the third has "Totali" without
    // deposits and shows the transfers only.
    const struct {
        const char* totali;
        bool versamenti, trasferimenti;
    } casi[] = {
        {"110000001", true, true},
        {"110000000", false, false},
        {"010000001", false, true},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.totali);
        TestataSitAnnua t;
        t.totali = QString::fromLatin1(c.totali);
        for (int i = 0; i < 9; ++i)
            t.caselle[size_t(i)] = t.totali.at(i) == QLatin1Char('1');
        // The print takes its data from the tables, so they must be written for this case before
        // the PDF is made.
        ASSERT_TRUE(ScriviSitAnnua(e, t).ok);
        const QString testo = testoLayout(QStringLiteral("SitAnnua"), dir.filePath("SitAnnua.pdf"));
        // The totals line is found by its "Cedole" label; the last line with that word wins,
        // should it also appear further up.
        QString riga;
        for (const QString& r : testo.split(QLatin1Char('\n')))
            if (r.contains(QStringLiteral("Cedole")))
                riga = r;
        ASSERT_FALSE(riga.isEmpty()) << testo.toStdString();
        EXPECT_EQ(riga.contains(QStringLiteral("Versamenti")), c.versamenti) << riga.toStdString();
        EXPECT_EQ(riga.contains(QStringLiteral("Trasfer. +")), c.trasferimenti) << riga.toStdString();
        EXPECT_FALSE(riga.contains(QStringLiteral("Prelievi"))) << riga.toStdString();
        // The deposits first when shown, then a transfer of none, the coupons.
        QList<double> attesi;
        if (c.versamenti)
            attesi << 2200;
        if (c.trasferimenti)
            attesi << 0;
        attesi << 0;
        // The first case expects 2200, 0, 0, the second a single 0 and the third 0, 0. An amount
        // printed without its label would make the list too long.
        EXPECT_EQ(importiRiga(testo, QStringLiteral("Cedole")), attesi) << riga.toStdString();
    }
}

TEST_F(SitAnnuaFix, SummaryExportLeavesZeroEmptyAndMarksThePercentages)
{
    run("DELETE FROM PrtCorpo");
    // An empty table gives no content at all, not even the headings; the window relies on this to
    // say there is nothing to export.
    EXPECT_TRUE(ContenutoSitAnnuaSintesi().isEmpty());
    run("INSERT INTO PrtCorpo (CCampo1, CCampo2, CCampo5, CCampo6, CCampo9, CCampo16, CCampo15, CCampo7, CCampo12,"
        " CCampo8, CCampo11) VALUES ('2021', '            ', '    1.000,00', '    1.100,00', '      100,00',"
        " '      100,00', '            ', '10,00', '10', '9,50', '9,50')");
    // Splitting on the line feed leaves the carriage return at the end of each piece, which is why
    // the expected lines end with it.
    const QList<QByteArray> righe = ContenutoSitAnnuaSintesi().split('\n');
    EXPECT_EQ(righe[0], "ANNO;SALDO INIZIALE;INVESTITO EFFETTIVO;SALDO FINALE;PLUS MINUS ANNUA;PLUS MINUS ASSOLUTA;"
                        "CEDOLE;VARIAZIONE ANNUA;VARIAZIONE  ASSOLUTA;TIR ANNUO;TIR ASSOLUTO;\r");
    // The padding of the print fields is dropped and a field of blanks becomes empty. The percent
    // sign is added to the last four columns only, whatever their decimals: "10" gives "10%".
    EXPECT_EQ(righe[1], "2021;;1.000,00;1.100,00;100,00;100,00;;10,00%;10%;9,50%;9,50%;\r");
}

TEST_F(SitAnnuaFix, SummaryExportSaysNoDataAndRetriesAFileHeldOpen)
{
    const QString file = percorsi().gsCartellaTemp + "EXPSitAnnSint.csv";
    SitAnnua w(0);
    ASSERT_EQ(w.modello()->rowCount(), 4);
    // A folder in the file's place cannot be written, as a file the
    // spreadsheet holds open: asked again on Retry, given up on Cancel.
    ASSERT_TRUE(QDir().mkdir(file));
    msgbox_script::clear();
    // The answers are used in this order: Retry makes a second attempt, which fails in the same
    // way, and Cancel ends it, hence two identical boxes.
    msgbox_script::pushAnswer(vbRetry);
    msgbox_script::pushAnswer(vbCancel);
    w.cmsXlsSint()->click();
    ASSERT_EQ(msgbox_script::shown().size(), 2u);
    for (const ShownMessage& m : msgbox_script::shown()) {
        EXPECT_EQ(m.text, "Il foglio Excel \n" + file + "\nè già aperto");
        EXPECT_EQ(m.title, "EXCEL IN ESECUZIONE");
        EXPECT_EQ(m.buttons, vbRetryCancel + vbCritical);
    }
    // Giving up leaves the window as it was, with its grid still showing.
    EXPECT_TRUE(w.TDBGrid1()->isVisibleTo(&w));
    ASSERT_TRUE(QDir().rmdir(file));
    // An empty table: said, no file.
    run("DELETE FROM PrtCorpo");
    // Clears the two boxes of the first part, which the exact comparison below would otherwise
    // find.
    msgbox_script::clear();
    w.cmsXlsSint()->click();
    EXPECT_EQ(msgbox_script::shownTexts(), QStringList{"NESSUN DATO DA ESPORTARE"});
    EXPECT_FALSE(QFile::exists(file));
    w.reject();
}

TEST_F(SitAnnuaFix, WindowPutsTheOptionsBackAndFollowsOneListSlot)
{
    sessione().gfCointestazioni = false;
    int aperture = 0;
    // Stands in for the list type window: it changes slot 0, the one SitAnnua was opened with, and
    // returns true for a choice made.
    menuHooks().apriTipiElenco = [&](QWidget*, int tipo) {
        ++aperture;
        EXPECT_EQ(tipo, 0);
        modificaImpostazioni().gasTipoEC[0] = "NUOVO";
        return true;
    };
    {
        SitAnnua w(0);
        ASSERT_EQ(w.modello()->rowCount(), 4);
        EXPECT_EQ(w.lbInizio()->text(), "10/03/2021");
        w.Check1()->setChecked(true);
        EXPECT_TRUE(sessione().gfCointestazioni);
        w.Combo1()->setCurrentIndex(1);
        // Qt sends activated() only for a choice made by the user, so setCurrentIndex() alone
        // would not reach the window's handler.
        Q_EMIT w.Combo1()->activated(1);
        EXPECT_EQ(sessione().gsNettoLordo, "L");
        // Rows count from 0, so row 2 is 2023: the start moves to the first of that year, and 2023
        // and 2024 remain.
        w.RipartiDaAnno(2);
        EXPECT_EQ(w.lbInizio()->text(), "01/01/2023");
        EXPECT_EQ(w.modello()->rowCount(), 2);
        w.CmdRp(2)->click();
        EXPECT_EQ(aperture, 1);
        EXPECT_TRUE(w.windowTitle().endsWith("| Tipo: NUOVO"));
        w.CmdRp(0)->click();
    }
    // The joint holders option is back to its value from before the window opened, while the net
    // or gross choice stays as the user left it.
    EXPECT_FALSE(sessione().gfCointestazioni);
    EXPECT_EQ(sessione().gsNettoLordo, "L");
    // The list type is a process-wide setting, which neither the window nor TearDown puts back.
    modificaImpostazioni().gasTipoEC[0] = "TUTTO";
}

} // namespace
} // namespace vestra::test
