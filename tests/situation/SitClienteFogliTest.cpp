// The situation window's files as the user starts them: the grid export and
// the spreadsheet it opens, the memo panel, the client workbook question.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QUrl>

#include "SituazioneFixture.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "core/startup/Avvio.h"
#include "platform/shell/Processi.h"
#include "platform/ui/MsgBox.h"
#include "platform/xlsx/CelleXlsx.h"
#include "situation/ui/ModelliSituazione.h"
#include "situation/ui/PannelloMemo.h"
#include "situation/ui/SitCliente.h"

using namespace vestra;

namespace {

// Runs the file commands of the situation window against a temporary folder tree and checks the
// files written and the paths handed to the opener. The window is created empty, then its two
// grids are filled by hand, so the expected text depends on no valuation. Opening a file only adds
// its path to a list, and message boxes are answered from a script. Paths, the opener and the
// current folder belong to the whole process, so SetUp redirects them; TearDown puts back the
// opener, the program folder and the current folder.
class Fogli : public vestra::test::Situazione
{
public:
    void SetUp() override
    {
        Situazione::SetUp();
        ASSERT_TRUE(dir.isValid());
        prima = QDir::currentPath();
        msgbox_script::clear();
        msgbox_script::enable();
        // Only these folders exist; a test that needs a write to fail points to one that is not
        // here.
        for (const char* c : {"temp", "lavoro", "fogli", "programma"})
            QDir(dir.path()).mkpath(QString::fromLatin1(c));
        percorsi().gsFileIni = dir.filePath("Vestra11PP.ini");
        percorsi().gsCartellaTemp = dir.filePath("temp") + "/";
        percorsi().gsCartellaLavoro = dir.filePath("lavoro") + "/";
        percorsi().gsCartellaFogli = dir.filePath("fogli") + "/";
        ImpostaCartellaProgramma(dir.filePath("programma"));
        QDir::setCurrent(dir.filePath("programma"));
        // Returning true reports the file as opened, so the window goes on as if a spreadsheet had
        // started.
        shell::impostaApritore([this](const QUrl& u) {
            aperti << u.toLocalFile();
            return true;
        });
        sessione().glCliCodice = 0;   // an empty window: nothing is valued
        w = std::make_unique<SitCliente>();
        // Set only once the window exists, so that the code enters the file names without a
        // valuation: expsxc1234.csv, or padded to six digits as in XK001234.xlsx.
        sessione().glCliCodice = 1234;
        LayoutGriglia l;
        l.colonneFisse = 1;
        for (const char* t : {"N.", "Mandato", "Prodotto", "Saldo"})
            l.colonne.push_back({0, QString::fromLatin1(t), 900, Allineamento::Destra});
        std::vector<RigaSituazione> righe(2);
        // The semicolon inside the product name is there to force quoting in the export; the
        // second row has an empty cell and a negative amount.
        righe[0].celle = QStringList{"1", "M1", "AZIONI; ITALIA", "1.000,00"};
        righe[1].celle = QStringList{"2", "M2", "", "-5,00"};
        w->modello()->imposta(l, righe);
        w->modelloXlsSint()->imposta({{"TITOLO"}, {"Prodotto", "Saldo"}, {"AZIONI", "1.000,00"}});
    }
    void TearDown() override
    {
        w.reset();
        // The recorder captures this fixture, so it must be removed before the fixture is
        // destroyed.
        shell::impostaApritore({});
        ImpostaCartellaProgramma({});
        // Leaves the temporary folder before its owner deletes it, as some systems refuse to
        // remove a current folder.
        QDir::setCurrent(prima);
        msgbox_script::clear();
    }
    static QByteArray leggi(const QString& p)
    {
        QFile f(p);
        // The marker tells a file that cannot be opened from one that is empty.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<manca>");
    }
    QTemporaryDir dir;
    QString prima;
    QStringList aperti;
    std::unique_ptr<SitCliente> w;
};

} // namespace

TEST_F(Fogli, GridExportWritesBothGridsAndOpensTheFile)
{
    const QString f = dir.filePath("temp/expsxc1234.csv");
    w->voce(QStringLiteral("Msc_ExpExl_0"))->trigger();
    EXPECT_EQ(leggi(f), QByteArray("N.;Mandato;Prodotto;Saldo;\r\n"
                                   "1;M1;\"AZIONI; ITALIA\";1.000,00;\r\n"
                                   "2;M2;;-5,00;\r\n"));
    EXPECT_EQ(aperti, QStringList{f});
    w->voce(QStringLiteral("Msc_ExpExl_1"))->trigger();
    // The title row of the second grid is left out, so the export begins with the column headings.
    EXPECT_EQ(leggi(f), QByteArray("Prodotto;Saldo;\r\nAZIONI;1.000,00;\r\n"));
    EXPECT_EQ(aperti.size(), 2);
    EXPECT_TRUE(msgbox_script::shown().empty());
}

TEST_F(Fogli, UnwritableGridExportOpensNothing)
{
    percorsi().gsCartellaTemp = dir.filePath("manca") + "/";
    // The answer is queued first because the box is met inside the call. Cancel ends the attempt
    // after that one message.
    msgbox_script::pushAnswer(vbCancel);
    w->Msc_ExpExl_Click(0);
    ASSERT_EQ(msgbox_script::shown().size(), 1u);
    EXPECT_EQ(msgbox_script::shown().front().title, "EXCEL IN ESECUZIONE");
    EXPECT_TRUE(aperti.isEmpty());
}

TEST_F(Fogli, MemoPanelStoresAndCloses)
{
    // The panel is built on first use; the pointer taken below serves again when it is reopened.
    EXPECT_EQ(w->pannelloMemo(), nullptr);
    w->voce(QStringLiteral("Msc_Memo"))->trigger();
    PannelloMemo* p = w->pannelloMemo();
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->isHidden());
    EXPECT_EQ(p->Text1->text(), " ");
    EXPECT_FALSE(w->griglia()->isEnabled());
    // The typed text becomes the end of the file name, after "SxC" and the client code padded to
    // six digits.
    p->Text1->setText(QStringLiteral("A"));
    p->cmdMemo[0]->click();
    EXPECT_TRUE(p->isHidden());
    EXPECT_TRUE(w->griglia()->isEnabled());
    const QStringList memo = QDir(dir.filePath("lavoro")).entryList(QDir::Files);
    ASSERT_EQ(memo.size(), 1);
    EXPECT_TRUE(memo.front().startsWith("SxC001234") && memo.front().endsWith("A.csv")) << memo.front().toStdString();
    EXPECT_TRUE(leggi(dir.filePath("lavoro/" + memo.front())).endsWith("2;M2;;-5,00;\r\n"));

    // Only the heading and one row: the message, no file.
    std::vector<RigaSituazione> una(1);
    una[0].celle = QStringList{"1", "M1", "X", "1"};
    // Replaces the rows and keeps the columns set up earlier.
    w->modello()->impostaRighe(una);
    // With the first memo gone, an empty folder at the end proves that the refused one wrote
    // nothing.
    QFile::remove(dir.filePath("lavoro/" + memo.front()));
    w->voce(QStringLiteral("Msc_Memo"))->trigger();
    p->cmdMemo[0]->click();
    ASSERT_EQ(msgbox_script::shown().size(), 1u);
    EXPECT_EQ(msgbox_script::shown().front().text, "NESSUN MANDATO DA MEMORIZZARE");
    EXPECT_TRUE(QDir(dir.filePath("lavoro")).entryList(QDir::Files).isEmpty());
}

TEST_F(Fogli, ClientWorkbookAskedThenCreated)
{
    const QString f = dir.filePath("fogli/XK001234.xlsx");
    const QString cartella = QDir::currentPath();
    msgbox_script::pushAnswer(vbNo);
    w->voce(QStringLiteral("MuSchXls"))->trigger();
    ASSERT_EQ(msgbox_script::shown().size(), 1u);
    EXPECT_EQ(msgbox_script::shown().front().text, "FOGLIO 'EXCEL' INESISTENTE\nLO VUOI CREARE?");
    EXPECT_TRUE(msgbox_script::shown().front().title.endsWith(" -FOGLIO CLIENTE"));
    EXPECT_FALSE(QFile::exists(f));
    // Declining must also leave the current folder where it was, since relative paths depend on
    // it.
    EXPECT_EQ(QDir::currentPath(), cartella);
    EXPECT_TRUE(aperti.isEmpty());

    msgbox_script::pushAnswer(vbYes);
    w->MuSchXls_Click();
    // After a yes the workbook is created with its single sheet and then opened, with no second
    // click.
    EXPECT_EQ(LeggiFogliXlsx(f).nomi, QStringList{"Foglio1"});   // an empty workbook
    EXPECT_EQ(aperti, QStringList{f});
}
