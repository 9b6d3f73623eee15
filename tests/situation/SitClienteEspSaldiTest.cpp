// The balances export panel of the situation window: opening and closing,
// the file choice, the formats it refuses, an empty valuation, the lists it
// prepares and the average-yield step with its messages.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include "EspSaldiFixture.h"
#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "platform/ini/Ini.h"
#include "platform/shell/Processi.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/Orologio.h"
#include "situation/EsportaSaldiCsv.h"
#include "situation/ui/PannelloEsportaSaldi.h"
#include "situation/ui/SitCliente.h"
#include "support/ProgrammaProva.h"

using namespace vestra;
using vestra::test::d;

namespace {

// Drives the balances export of the situation window as a user would, by menu entry, panel buttons
// and a typed client code, and checks the messages, the exported file and what gets opened.
// Settings go through the ini file, so each test writes them just before the click that reads
// them. The mandate, its movement and the second client are stored before apri(), because the
// window reads its data as it opens. Messages pile up in msgbox_script, so a test clears them
// between steps to see only those of the last click.
class EspSaldiFinestra : public vestra::test::EspSaldiFixture
{
public:
    void SetUp() override
    {
        EspSaldiFixture::SetUp();
        mandato("M2", "PAZI", {{2, 0}});
        movimento("M2", "VER", d(2, 2), 500, 50);
        cliente({2, QStringLiteral("BIANCHI LUCA")});
        apri();
    }
};

TEST_F(EspSaldiFinestra, PanelOpensOverADisabledWindowAndTheFileChoiceIsStored)
{
    w->voce(QStringLiteral("MuEspSaldi"))->trigger();
    PannelloEsportaSaldi* p = w->pannelloEspSaldi();
    ASSERT_TRUE(p->isVisible());
    EXPECT_FALSE(w->griglia()->isEnabled());
    EXPECT_EQ(p->lbFilxls->text(), dir.path() + QStringLiteral("/Saldi.csv"));
    EXPECT_TRUE(p->optTipo[1]->isChecked());

    // The name is cut at its last dot only: "conto.2007.xlsx" is stored as FILE "conto.2007" and
    // EXT "xlsx", and PATH is kept without the closing slash.
    w->sceltaFileEspSaldi(dir.path() + QStringLiteral("/sub/conto.2007.xlsx"));
    EXPECT_EQ(p->lbFilxls->text(), dir.path() + QStringLiteral("/sub/conto.2007.xlsx"));
    EXPECT_EQ(LeggiIni(ini, "ESPSALDI", "PATH"), dir.path() + QStringLiteral("/sub"));
    EXPECT_EQ(LeggiIni(ini, "ESPSALDI", "FILE"), QStringLiteral("conto.2007"));
    EXPECT_EQ(LeggiIni(ini, "ESPSALDI", "EXT"), QStringLiteral("xlsx"));
    // An empty name must leave both the label and the stored choice as they were, so the two
    // checks repeat the earlier values.
    w->sceltaFileEspSaldi(QString());   // cancelled
    EXPECT_EQ(p->lbFilxls->text(), dir.path() + QStringLiteral("/sub/conto.2007.xlsx"));
    EXPECT_EQ(LeggiIni(ini, "ESPSALDI", "FILE"), QStringLiteral("conto.2007"));

    p->optTipo[1]->click();             // the text option writes its extension back
    EXPECT_EQ(LeggiIni(ini, "ESPSALDI", "EXT"), QStringLiteral("csv"));
    // Only the extension changes here. The folder and the stem "conto.2007" survive, dot included.
    EXPECT_EQ(p->lbFilxls->text(), dir.path() + QStringLiteral("/sub/conto.2007.csv"));

    // Button 0 leaves the panel without exporting. It must also give the grid back, which opening
    // the panel had disabled.
    p->cmdExcel[0]->click();
    EXPECT_FALSE(p->isVisible());
    EXPECT_TRUE(w->griglia()->isEnabled());
    EXPECT_TRUE(msgbox_script::shownTexts().isEmpty());
}

TEST_F(EspSaldiFinestra, RefusedFormatsAndAnEmptyValuationAreToldAndNothingIsExported)
{
    w->MuEspSaldi_Click();
    // The extension "tx" is refused before anything is prepared: the product lists stay empty and
    // the panel stays open for another choice.
    w->sceltaFileEspSaldi(dir.path() + QStringLiteral("/note.tx"));
    w->cmdExcel_Click(1);
    ASSERT_EQ(msgbox_script::shownTexts().size(), 1);
    EXPECT_TRUE(msgbox_script::shownTexts()[0].contains(QStringLiteral("note.tx")));
    EXPECT_TRUE(w->pannelloEspSaldi()->isVisible());
    EXPECT_TRUE(w->saldiProdotti().prodotti.empty());

    msgbox_script::clear();
    w->sceltaFileEspSaldi(dir.path() + QStringLiteral("/vecchio.xls"));
    w->cmdExcel_Click(1);
    EXPECT_EQ(msgbox_script::shownTexts(), QStringList{QString::fromUtf8("Il file %1/vecchio.xls\nè in formato .xls: salvarlo in "
                                                       "formato .xlsx")
                                          .arg(dir.path())});

    msgbox_script::clear();
    // A format the export accepts, so that the missing movements are the only reason left for it
    // to stop.
    w->sceltaFileEspSaldi(dir.path() + QStringLiteral("/Saldi.csv"));
    // The movements go after the window has already valued the client. The export can notice this
    // only by reading the table again, not by relying on what the grid shows.
    run("DELETE FROM MovimentiFinti");
    w->cmdExcel_Click(1);
    EXPECT_EQ(msgbox_script::shownTexts(), QStringList{QStringLiteral("NESSUN SALDO DA ESPORTARE")});
    // Unlike a refused format, an empty valuation closes the panel and enables the grid again.
    EXPECT_FALSE(w->pannelloEspSaldi()->isVisible());
    EXPECT_TRUE(w->griglia()->isEnabled());
}

TEST_F(EspSaldiFinestra, BasePanelButtonPreparesTheProductListsWithoutThePanel)
{
    // 300 is refused with a message naming the setting, while 12 is accepted below. The refusal
    // comes before the lists are built, hence the empty product list.
    ScriviIni(ini, "PARAMETRI", "EspSaldiG", "300");
    w->cmdEspSaldi_Click();
    ASSERT_EQ(msgbox_script::shownTexts().size(), 1);
    EXPECT_TRUE(msgbox_script::shownTexts()[0].contains(QStringLiteral("EspSaldiG")));
    EXPECT_TRUE(w->saldiProdotti().prodotti.empty());

    msgbox_script::clear();
    ScriviIni(ini, "PARAMETRI", "EspSaldiG", "12");
    w->cmdEspSaldi_Click();
    EXPECT_TRUE(msgbox_script::shownTexts().isEmpty());
    EXPECT_FALSE(w->pannelloEspSaldi()->isVisible());
    // One entry for the product, not one for each mandate: M2 brings 50 units and the other 50
    // come from the base data, together 100 units at 10.
    ASSERT_EQ(w->saldiProdotti().prodotti.size(), 1u);
    EXPECT_EQ(w->saldiProdotti().prodotti[0].codice, QStringLiteral("PAZI"));
    EXPECT_DOUBLE_EQ(w->saldiProdotti().prodotti[0].saldo, 1000);   // 100 units at 10
    // This test names no EXCEL program, and the file is passed as a URL to the opener the fixture
    // records.
    EXPECT_EQ(aperti, QList<QUrl>{QUrl::fromLocalFile(dir.path() + QStringLiteral("/Saldi.csv"))});
}

TEST_F(EspSaldiFinestra, AverageYieldStepChecksItsSettingsAndRunsOncePerTypedClient)
{
    // A click with no workbook set is told; after a new client's valuation it is silent.
    w->cmdExcel_Click(3);
    EXPECT_EQ(msgbox_script::shownTexts(), QStringList{QStringLiteral("Indicare il file Excel con il calcolo del Rendimento Medio")});
    msgbox_script::clear();
    // Typing another client and valuing it runs the yield step by itself. With no workbook set it
    // says nothing, whereas the explicit click above reports the missing setting.
    w->campo(1)->setText(QStringLiteral("2"));
    w->Calcola();
    EXPECT_TRUE(msgbox_script::shownTexts().isEmpty());

    const QString manca = dir.filePath(QStringLiteral("manca.xlsx"));
    ScriviIni(ini, "PARAMETRI", "EspSaldRmP", manca);
    w->Calcola();                       // the same client again: the step is not repeated
    EXPECT_TRUE(msgbox_script::shownTexts().isEmpty());
    // Client 2 has already had its automatic run, so the missing workbook comes to light only when
    // a different code is typed.
    w->campo(1)->setText(QStringLiteral("1"));
    w->Calcola();                       // another client typed in
    EXPECT_EQ(msgbox_script::shownTexts(), QStringList{QStringLiteral("Il file Excel con il calcolo del Rendimento Medio\n") + manca
                                      + QStringLiteral("\nnon eiste")});

    const QString c = dir.filePath(QStringLiteral("rend.xlsx"));
    // An empty file is enough: the row and column settings are checked before the content of the
    // workbook matters.
    QFile f(c);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    ScriviIni(ini, "PARAMETRI", "EspSaldRmP", c);
    // One pair of row and column settings with the single message it must give.
    struct Caso {
        QString riga, colonna, messaggio;
    };
    // Each case has one wrong value beside a good one, so the message can come from that value
    // alone. An empty row and a column of 0 both count as not given, while "abc" and "2,5" are
    // given but are not whole numbers and get the range message.
    const Caso casi[] = {
        {"", "3", "Indicare la riga del foglio Excel con il calcolo del Rendimento Medio"},
        {"4", "0", "Indicare la colonna del foglio Excel con il calcolo del Rendimento Medio"},
        {"abc", "3", "Il parametro EspSaldRmY deve essere un numero intero da 1 a 32767"},
        {"4", "2,5", "Il parametro EspSaldRmX deve essere un numero intero da 1 a 32767"},
    };
    for (const Caso& k : casi) {
        msgbox_script::clear();
        ScriviIni(ini, "PARAMETRI", "EspSaldRmY", k.riga);
        ScriviIni(ini, "PARAMETRI", "EspSaldRmX", k.colonna);
        w->cmdExcel_Click(3);
        EXPECT_EQ(msgbox_script::shownTexts(), QStringList{k.messaggio}) << k.riga.toStdString();
    }
}

TEST_F(EspSaldiFinestra, TextExportIsWrittenThenOpenedWithTheSettingsFiles)
{
    // Row 5 of the sheet is righe[4] below, since the split lines count from zero.
    run("INSERT INTO TabProdExpo (Codice, Riga) VALUES ('PAZI', 5)");
    const QString uscita = dir.filePath(QStringLiteral("argomenti"));
    const QString prog = test::creaProgrammaProva(dir.filePath(QStringLiteral("foglio.sh")), uscita);
    ScriviIni(ini, "APPLICATIVI", "EXCEL", prog);
    // The outer blanks are trimmed but the inner one stays, and the path must still arrive as a
    // single argument.
    ScriviIni(ini, "PARAMETRI", "EspSaldXls", QStringLiteral(" /dati/modello saldi.xlsx "));
    // Of the three entries only the first yields a block in the heading line. "abc" is no date,
    // and 31/12/2024 falls after the period, which ends on 30/06/2024.
    ScriviIni(ini, "PARAMETRI", "EspSaldiDate", QStringLiteral("31/01/2024|abc|31/12/2024"));

    // A file that cannot be replaced: told, nothing started.
    const QString occupato = dir.filePath(QStringLiteral("Occupato"));
    // A folder bearing the export's name blocks the replacement whatever rights the test runs
    // with, which a read-only file would not.
    ASSERT_TRUE(QDir().mkdir(occupato + QStringLiteral(".csv")));
    ScriviIni(ini, "ESPSALDI", "FILE", QStringLiteral("Occupato"));
    w->cmdEspSaldi_Click();
    ASSERT_EQ(msgbox_script::shownTexts().size(), 1);
    EXPECT_TRUE(msgbox_script::shownTexts()[0].startsWith(QStringLiteral("Il file ") + occupato + QString::fromUtf8(".csv è in uso\n70: ")))
        << msgbox_script::shownTexts()[0].toStdString();
    EXPECT_FALSE(QFile::exists(uscita));

    msgbox_script::clear();
    // Back to a free name with the other settings unchanged: the failed attempt must not hinder
    // the next one.
    ScriviIni(ini, "ESPSALDI", "FILE", QStringLiteral("Saldi"));
    w->cmdEspSaldi_Click();
    EXPECT_TRUE(msgbox_script::shownTexts().isEmpty()) << msgbox_script::shownTexts().join("|").toStdString();
    const QString file = dir.path() + QStringLiteral("/Saldi.csv");
    bool ok = false;
    EXPECT_EQ(test::argomentiRicevuti(uscita, &ok), (QStringList{file, QStringLiteral("/dati/modello saldi.xlsx")}));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> righe = f.readAll().split('\n');
    // Seven-day steps from 02/02/2024 reach 28/06/2024 at the 22nd, the last date within the
    // period. The final piece is empty because the file ends with a line end.
    ASSERT_EQ(righe.size(), 623);   // 599 lines, the weekly heading, 22 weeks, the last line end
    // Lines end in CR LF and the split takes only the LF, so the expected texts keep their "\r".
    EXPECT_EQ(righe[0], "Cliente;1;ROSSI MARIO;;\r");
    EXPECT_TRUE(righe[1].startsWith("Saldo Totale;;1.000,00;Versato;1.000,00;"));
    EXPECT_EQ(righe[1].count("; ;31/01/2024: Saldo Totale;;"), 1);
    EXPECT_FALSE(righe[1].contains("31/12/2024"));
    EXPECT_EQ(righe[2], "dal;02/02/2024;al;30/06/2024\r");
    EXPECT_TRUE(righe[4].contains(";100;1.000,00;")) << righe[4].toStdString();
    EXPECT_TRUE(righe[398].startsWith("Categorie;1990;"));
    EXPECT_EQ(righe[599], "DATA;SALDO;MOVIMENTATO\r");
    // The deposits bear this same date, yet the first weekly line still shows a zero balance.
    EXPECT_EQ(righe[600], "02/02/2024;0;0;\r");
}

TEST_F(EspSaldiFinestra, FundHouseBlockAndInstalmentsReachTheFileAndTheSpreadsheetGetsThreeFiles)
{
    // The placement, the recent deposit and the causal list are read when
    // the window opens and values the client: set before it does.
    w.reset();
    const QString server = dir.filePath(QStringLiteral("Server.ini"));
    percorsi().gsFileIniServer = server;
    // The causal of the deposits, needed for the 250,00 expected in the product line below.
    ScriviIni(server, "PARAMETRI", "Causali0", QStringLiteral("VER"));
    run("INSERT INTO TabProdExpo (Codice, Riga) VALUES ('PAZI', 5)");
    run("INSERT INTO TabPellaro (Codice) VALUES ('PAZI')");
    movimento("M1", "VER", d(20, 6), 250, 25);       // within the 40 days before the period end
    ScriviIni(ini, "PARAMETRI", "PELLARO", QStringLiteral(" PAZI "));
    const QString casa = dir.filePath(QStringLiteral("casa fondi.xlsx"));
    ScriviIni(ini, "PARAMETRI", "PELLAROFILE", casa);
    const QString uscita = dir.filePath(QStringLiteral("argomenti"));
    ScriviIni(ini, "APPLICATIVI", "EXCEL", test::creaProgrammaProva(dir.filePath(QStringLiteral("foglio.sh")), uscita));
    ScriviIni(ini, "PARAMETRI", "EspSaldXls", QStringLiteral("/dati/modello.xlsx"));
    w = std::make_unique<SitCliente>();
    w->resize(1200, 800);
    w->show();
    // The current year closes the list of years in the categories line, so the day is fixed before
    // the export.
    fissaOggi(QDate(2026, 3, 1));
    msgbox_script::clear();

    w->cmdEspSaldi_Click();
    EXPECT_TRUE(msgbox_script::shownTexts().isEmpty()) << msgbox_script::shownTexts().join("|").toStdString();
    const QString file = dir.path() + QStringLiteral("/Saldi.csv");
    bool ok = false;
    // The order matters to the program started: the export first, then the template, then the fund
    // house workbook.
    EXPECT_EQ(test::argomentiRicevuti(uscita, &ok), (QStringList{file, QStringLiteral("/dati/modello.xlsx"), casa}));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> righe = f.readAll().split('\n');
    ASSERT_GT(righe.size(), 601);
    const QList<QByteArray> pac = righe[4].split(';');
    ASSERT_GT(pac.size(), 8);
    // Forty days before 30/06/2024 is 21/05/2024. The deposit of 20/06 falls inside and those of
    // 02/02 do not, so the field shows 250 and not 1250.
    EXPECT_EQ(pac.mid(5, 3), (QList<QByteArray>{"250,00", "0,00", "0,00"})) << righe[4].toStdString();
    QByteArray anni = "Categorie;";
    for (int a = 1990; a <= 2026; ++a)
        anni += QByteArray::number(a) + ';';
    EXPECT_EQ(righe[398], anni + '\r');
    EXPECT_EQ(righe[499], " \r");
    // The deposits of one day are joined in a single line: 1000 for 100 units gives the price 10,
    // as 250 for 25 units does on the next line.
    EXPECT_EQ(righe[500], "02/02/2024;1000;10;00:00:00;0;0;02/02/2024;1000;10;00:00:00;0;0\r");
    EXPECT_EQ(righe[501], "20/06/2024;250;10;00:00:00;0;0;20/06/2024;250;10;00:00:00;0;0\r");
    EXPECT_EQ(righe[502], " \r");
    // The weekly heading keeps its place with the instalment block filled in, so the block uses
    // reserved lines and does not push the rest down.
    EXPECT_EQ(righe[599], "DATA;SALDO;MOVIMENTATO\r");
}

TEST_F(EspSaldiFinestra, AFailingSeriesIsToldAndLeavesTheOldFileWithNoSpreadsheet)
{
    const QString file = dir.path() + QStringLiteral("/Saldi.csv");
    // An earlier export with known bytes, to show later that a failure does not touch it.
    ASSERT_TRUE(ScriviFileSaldiCsv(file, "vecchio\r\n").ok);
    const QString uscita = dir.filePath(QStringLiteral("argomenti"));
    ScriviIni(ini, "APPLICATIVI", "EXCEL", test::creaProgrammaProva(dir.filePath(QStringLiteral("foglio.sh")), uscita));
    run("INSERT INTO TabPellaro (Codice) VALUES ('PAZI')");
    struct Caso {
        const char* pellaro;
        const char* pellarod;
        const char* tolta;         // a work table made to fail
        QString messaggio;         // what the message begins with
    };
    // The cases run in this order on one database, and a dropped table stays dropped. The last
    // case therefore empties PELLARO: the fund house step, whose table MovQuinse is gone by then,
    // is passed over and the weekly series is reached.
    const Caso casi[] = {
        {"PAZI", "abc", "", QStringLiteral("Il parametro PELLAROD (abc) deve essere una data gg/mm/aaaa")},
        {"PAZI", "", "MovQuinse", QStringLiteral("ERRORE NELLA PULIZIA DEL TRANSITORIO\n")},
        {"", "", "MovWeek", QStringLiteral("ERRORE NELLA GENERAZIONE DEL TRANSITORIO: MOVWEEK\n")},
    };
    for (const Caso& c : casi) {
        msgbox_script::clear();
        ScriviIni(ini, "PARAMETRI", "PELLARO", QString::fromLatin1(c.pellaro));
        ScriviIni(ini, "PARAMETRI", "PELLAROD", QString::fromLatin1(c.pellarod));
        if (*c.tolta)
            run(QStringLiteral("DROP TABLE %1").arg(QString::fromLatin1(c.tolta)));
        w->cmdEspSaldi_Click();
        ASSERT_EQ(msgbox_script::shownTexts().size(), 1) << c.tolta;
        EXPECT_TRUE(msgbox_script::shownTexts()[0].startsWith(c.messaggio)) << msgbox_script::shownTexts()[0].toStdString();
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The series are worked out before the file is replaced, so a failure in any of them
        // leaves the old bytes whole.
        EXPECT_EQ(f.readAll(), "vecchio\r\n") << c.tolta;
        EXPECT_FALSE(QFile::exists(uscita)) << c.tolta;
    }
}

} // namespace
