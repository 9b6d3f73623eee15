// Handing files to the configured programs, the client's sheet and card,
// and the choice of the client master-data window.
#include "core/Globals.h"
#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "core/startup/Avvio.h"
#include "platform/ini/Ini.h"
#include "platform/shell/Processi.h"
#include "platform/ui/MsgBox.h"
#include "platform/xlsx/CelleXlsx.h"
#include "services/ui/Applicativi.h"
#include "support/ProgrammaProva.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vestra;

namespace {

// Hands files to external programs for real: a small test program records the arguments it
// receives, and the tests read that record back. The other two ways out are intercepted, with
// desktop openings collected as URLs and message boxes answered from a script that is filled
// beforehand. A test usually writes the program's path under APPLICATIVI in a temporary INI file,
// calls a service, and then compares the record, the messages and the files created. The checks on
// names, quoting and the choice of master-data window need no folders and stand outside the
// fixture.
class External : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The current folder belongs to the whole process and the services under test change it,
        // so it is kept here and put back in TearDown.
        prima = QDir::currentPath();
        resetGlobals();
        msgbox_script::clear();
        percorsi().gsFileIni = dir.filePath("Vestra11PP.ini");
        QDir(dir.path()).mkpath("programma");
        QDir(dir.path()).mkpath("fogli");
        QDir(dir.path()).mkpath("testi");
        ImpostaCartellaProgramma(dir.filePath("programma"));
        percorsi().gsCartellaFogli = dir.filePath("fogli") + "/";
        percorsi().gsCartellaTesti = dir.filePath("testi") + "/";
        // The lambda holds this fixture, so TearDown must replace it before the object goes away.
        // Its result says whether the desktop found an application for the file.
        shell::impostaApritore([this](const QUrl& u) {
            aperti << u;
            return desktopApre;
        });
        uscita = dir.filePath("argomenti");
        // Blanks and both kinds of quotes in the program's own path test that it is started as one
        // exact path.
        QDir(dir.path()).mkpath("Program \"Files\"");
        prog = test::creaProgrammaProva(dir.filePath("Program \"Files\"/foglio di 'calcolo'.sh"), uscita);
    }
    void TearDown() override
    {
        shell::impostaApritore({});
        ImpostaCartellaProgramma({});
        QDir::setCurrent(prima);
    }
    void imposta(const QString& chiave, const QString& valore)
    {
        ScriviIni(percorsi().gsFileIni, "APPLICATIVI", chiave, valore);
    }
    // A missing file gives "<manca>", so it cannot be mistaken for an empty one.
    QByteArray contenuto(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<manca>");
    }

    QTemporaryDir dir;
    QString prima;
    QList<QUrl> aperti;
    // Read at each opening, so a test can change it halfway.
    bool desktopApre = true;
    // The file where the test program writes its arguments. If it does not exist, the program has
    // not run.
    QString uscita;
    QString prog;
};

TEST_F(External, ProgramAndFileWithBlanksAndQuotesArriveAsExactArguments)
{
    // To a shell this name would be several words and a second command after the semicolon. It has
    // to arrive as a single argument.
    const QString file = dir.filePath("export \"saldi\" 'uno';rm x.csv");
    struct Caso {
        const char* tipo;
        const char* chiave;
        const char* altro;
        QStringList dopoIlFile;
    };
    // Kinds and keys are matched whatever their case. In the extra text the quoted part stays one
    // argument and loses its quotes, so "secondo file.xls" and /r arrive as two.
    const Caso casi[] = {
        {"Excel", "EXCEL", "", {}},
        {"excel", "EXCEL", "\"secondo file.xls\" /r", {"secondo file.xls", "/r"}},
        {"EDITOR", "Editor", "", {}},
        {"Schede", "editor", "", {}},          // SCHEDE blank: the editor's key
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.tipo);
        // Without this, the record of the previous case could satisfy the check.
        QFile::remove(uscita);
        // Both keys are blanked first, so only the key of this case can lead to the program. For
        // "Schede" this proves the fall back to the editor.
        ScriviIni(percorsi().gsFileIni, "APPLICATIVI", "EXCEL", "");
        ScriviIni(percorsi().gsFileIni, "APPLICATIVI", "EDITOR", "");
        imposta(c.chiave, prog);
        ApriConApplicativo(c.tipo, file, QString::fromUtf8(c.altro));
        bool ok = false;
        EXPECT_EQ(test::argomentiRicevuti(uscita, &ok), QStringList{file} + c.dopoIlFile);
        EXPECT_TRUE(ok);
        EXPECT_TRUE(msgbox_script::shown().empty());
    }

    // Any other kind is itself the program; a file given in quotes loses them.
    QFile::remove(uscita);
    // Extra arguments given as a list are not split again: "a b" stays one argument, where the
    // same words in a text would be two.
    ApriConApplicativo(prog, "\"" + file + "\"", QStringList{"a b"});
    EXPECT_EQ(test::argomentiRicevuti(uscita), (QStringList{file, "a b"}));
}

TEST_F(External, MissingProgramsAreReportedOrLeftToTheDesktop)
{
    const QString manca = dir.filePath("manca/calc");
    ApriConApplicativo(manca, "", "");
    ASSERT_EQ(msgbox_script::shown().size(), 1u);
    // With no key to look up, the message names the path exactly as it was given.
    EXPECT_EQ(msgbox_script::shown().front().text, manca + "  NON TROVATO");
    EXPECT_EQ(msgbox_script::shown().front().buttons, vbOKOnly);

    // A blank key and an existing document: the desktop's application.
    msgbox_script::clear();
    const QString doc = dir.filePath("saldi.csv");
    QFile f(doc);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    ApriConApplicativo("Excel", doc, "");
    ASSERT_EQ(aperti.size(), 1);
    EXPECT_EQ(aperti.front(), QUrl::fromLocalFile(doc));
    EXPECT_TRUE(msgbox_script::shown().empty());

    // A blank key and a missing document: the look-up's error.
    ApriConApplicativo("Excel", dir.filePath("assente.csv"), "");
    // The look-up's error text takes the place that the program's path has in the first message.
    ASSERT_EQ(msgbox_script::shown().size(), 1u);
    EXPECT_EQ(msgbox_script::shown().front().text, "#File non trovato  NON TROVATO");
    // Still one, from the document before: the desktop is not asked to open a file that does not
    // exist.
    EXPECT_EQ(aperti.size(), 1);

    // An existing document nothing on the desktop opens: the user learns
    // that it was written and where, not a code of the look-up.
    msgbox_script::clear();
    desktopApre = false;
    ApriConApplicativo("Excel", doc, "");
    ASSERT_EQ(msgbox_script::shown().size(), 1u);
    const QString testo = msgbox_script::shown().front().text;
    EXPECT_TRUE(testo.startsWith(QStringLiteral("Il file è stato scritto in\n"))) << testo.toStdString();
    EXPECT_TRUE(testo.contains(QDir::toNativeSeparators(doc))) << testo.toStdString();
    EXPECT_FALSE(testo.contains(QStringLiteral("NON TROVATO")));
}

TEST_F(External, ExplorerUsesItsParameters)
{
    imposta("EXPLORER", prog);
    imposta("EXPLORER_PARAM", "--nuova \"/home/cartella condivisa\"");
    // The file name is ignored for this kind, and the arguments come from EXPLORER_PARAM alone,
    // split with respect to its quotes.
    ApriConApplicativo("Explorer", "ignorato.txt", "");
    EXPECT_EQ(test::argomentiRicevuti(uscita), (QStringList{"--nuova", "/home/cartella condivisa"}));
}

TEST(ExternalNomi, QuotingAndDocumentNames)
{
    // Quotes are added only around a text with blanks inside it. Empty and all-blank texts come
    // back as they are.
    const std::pair<const char*, const char*> virgolette[] = {
        {"C:\\Programmi\\Excel.exe", "C:\\Programmi\\Excel.exe"},
        {"C:\\Program Files\\Excel.exe", "\"C:\\Program Files\\Excel.exe\""},
        {"", ""},
        {"   ", "   "},
    };
    for (const auto& [testo, atteso] : virgolette)
        EXPECT_EQ(TraVirgolette(QString::fromUtf8(testo)), QString::fromUtf8(atteso)) << testo;

    // The client code is filled with zeros to six digits, so 42 becomes 000042.
    EXPECT_EQ(NomeFoglioCliente(42), "XK000042.xlsx");
    // The extension follows from a search in the whole command, whatever the case. "excel" counts
    // even as an argument, wordpad and Winword both contain WORD, and anything else, including no
    // program, gives a text file.
    const std::pair<const char*, const char*> schede[] = {
        {"C:\\Office\\EXCEL.EXE", "SK000042.xlsx"},
        {"/usr/bin/libreoffice --calc excel", "SK000042.xlsx"},
        {"C:\\Programmi\\Accessori\\wordpad.exe", "SK000042.doc"},
        {"C:\\Office\\Winword.exe", "SK000042.doc"},
        {"/usr/bin/gedit", "SK000042.txt"},
        {"", "SK000042.txt"},
    };
    for (const auto& [programma, atteso] : schede)
        EXPECT_EQ(NomeSchedaCliente(42, QString::fromUtf8(programma)), QString::fromUtf8(atteso)) << programma;
}

// The client's workbook is made, when the user asks for it, as an empty
// workbook of today's format (one sheet), never as an ".xls".
TEST_F(External, ClientSheetIsCreatedOnYesOnly)
{
    const QString foglio = dir.filePath("fogli/XK000042.xlsx");
    imposta("EXCEL", prog);
    sessione().glCliCodice = 42;

    // The answer must be waiting before the call, because the question is asked inside it.
    msgbox_script::pushAnswer(vbNo);
    FoglioExcelCliente();
    ASSERT_EQ(msgbox_script::shown().size(), 1u);
    EXPECT_EQ(msgbox_script::shown().front().text, "FOGLIO EXCEL INESISTENTE\nLO VUOI CREARE?");
    EXPECT_EQ(msgbox_script::shown().front().title, "VESTRA11 -FOGLIO CLIENTE");
    EXPECT_EQ(msgbox_script::shown().front().buttons, vbYesNo | vbQuestion);
    EXPECT_FALSE(QFile::exists(foglio));
    EXPECT_FALSE(QFile::exists(uscita));
    // The current folder is the program's even after a No. The canonical path is compared because
    // the temporary folder may be reached through a link.
    EXPECT_EQ(QDir::currentPath(), QDir(dir.filePath("programma")).canonicalPath());

    msgbox_script::clear();
    msgbox_script::pushAnswer(vbYes);
    FoglioExcelCliente();
    // Read back as a real workbook, so a file that merely has the right name would not pass.
    const FogliXlsx fogli = LeggiFogliXlsx(foglio);
    EXPECT_TRUE(fogli.esito.ok) << fogli.esito.errore.toStdString();
    EXPECT_EQ(fogli.nomi, QStringList{"Foglio1"});
    // The full listing shows that no second file, such as an ".xls", was left beside it.
    EXPECT_EQ(QDir(dir.filePath("fogli")).entryList(QDir::Files), QStringList{"XK000042.xlsx"});
    EXPECT_EQ(test::argomentiRicevuti(uscita), QStringList{foglio});

    // Existing: no question, opened as it is.
    msgbox_script::clear();
    // The record of the first opening is removed, so the next check needs a new start of the
    // program.
    QFile::remove(uscita);
    FoglioExcelCliente();
    EXPECT_TRUE(msgbox_script::shown().empty());
    EXPECT_EQ(test::argomentiRicevuti(uscita), QStringList{foglio});
}

TEST_F(External, ClientCardIsCreatedOnYesOnly)
{
    imposta("Editor", prog);   // no SCHEDE: the editor, whose path names neither EXCEL nor WORD
    sessione().glCliCodice = 42;
    const QString scheda = dir.filePath("testi/SK000042.txt");

    msgbox_script::pushAnswer(vbNo);
    SchedaCliente();
    ASSERT_EQ(msgbox_script::shown().size(), 1u);
    EXPECT_EQ(msgbox_script::shown().front().text, "SCHEDA SK000042.txt INESISTENTE\nLA VUOI CREARE?");
    EXPECT_EQ(msgbox_script::shown().front().title, "VESTRA11 -SCHEDA CLIENTE");
    EXPECT_FALSE(QFile::exists(scheda));
    EXPECT_EQ(QDir::currentPath(), QDir(dir.filePath("programma")).canonicalPath());

    msgbox_script::clear();
    msgbox_script::pushAnswer(vbYes);
    SchedaCliente();
    // A new text card is not empty: it holds one blank and a line end of CR and LF.
    EXPECT_EQ(contenuto(scheda), " \r\n");
    EXPECT_EQ(test::argomentiRicevuti(uscita), QStringList{scheda});
    EXPECT_EQ(QDir::currentPath(), QDir(dir.filePath("programma")).canonicalPath());
}

// A card kept by a spreadsheet program is a workbook of today's format, as
// the client's sheet is: an empty one, never an ".xls".
TEST_F(External, ASpreadsheetCardIsCreatedAsAWorkbook)
{
    // The folder's name is enough to make this a spreadsheet program, since the whole path is
    // searched and the file itself is only calc.sh.
    ASSERT_TRUE(QDir(dir.path()).mkpath("EXCEL"));
    const QString programma = test::creaProgrammaProva(dir.filePath("EXCEL/calc.sh"), uscita);
    imposta("Schede", programma);
    sessione().glCliCodice = 42;
    const QString scheda = dir.filePath("testi/SK000042.xlsx");

    msgbox_script::pushAnswer(vbYes);
    SchedaCliente();
    ASSERT_EQ(msgbox_script::shownTexts(), QStringList{"SCHEDA SK000042.xlsx INESISTENTE\nLA VUOI CREARE?"});
    const FogliXlsx fogli = LeggiFogliXlsx(scheda);
    EXPECT_TRUE(fogli.esito.ok) << fogli.esito.errore.toStdString();
    EXPECT_EQ(fogli.nomi, QStringList{"Foglio1"});
    EXPECT_EQ(test::argomentiRicevuti(uscita), QStringList{scheda});
}

TEST_F(External, NoCurrentClientDoesNothing)
{
    imposta("EXCEL", prog);
    // Both zero and a negative code mean that no client is current. A program is configured, so it
    // is the code alone that stops the two calls.
    for (int codice : {0, -1}) {
        sessione().glCliCodice = codice;
        FoglioExcelCliente();
        SchedaCliente();
    }
    EXPECT_TRUE(msgbox_script::shown().empty());
    EXPECT_TRUE(QDir(dir.filePath("fogli")).isEmpty());
    EXPECT_TRUE(QDir(dir.filePath("testi")).isEmpty());
}

TEST(ExternalAnagrafica, WindowByNetwork)
{
    // The registered functions write to this local list, so they have to be removed before the
    // test ends.
    QStringList aperte;
    registraAnagraficaClienti("GesCliB", [&] { aperte << "GesCliB"; });
    registraAnagraficaClienti("GesCli", [&] { aperte << "GesCli"; });
    // The first four networks open GesCliB, and the others, the blank one included, open GesCli.
    // RKW and RKT differ only in the last letter and still part ways.
    const std::pair<const char*, const char*> casi[] = {
        {"TLM", "GesCliB"}, {"BQD", "GesCliB"}, {"CRV", "GesCliB"}, {"RKW", "GesCliB"},
        {"QMV", "GesCli"},  {"DWK", "GesCli"},  {"RKT", "GesCli"},  {"", "GesCli"},
    };
    for (const auto& [rete, finestra] : casi) {
        resetGlobals();
        modificaImpostazioni().gsCodiceRete = QString::fromUtf8(rete);
        aperte.clear();
        // The returned name and the window that really opened are checked separately, since one
        // could be right without the other.
        EXPECT_EQ(ApriAnagraficaClienti(), QString::fromUtf8(finestra)) << rete;
        EXPECT_EQ(aperte, QStringList{QString::fromUtf8(finestra)}) << rete;
    }
    // An empty function takes the place of each one registered above, which would otherwise
    // outlive the list it writes to.
    registraAnagraficaClienti("GesCliB", {});
    registraAnagraficaClienti("GesCli", {});
}

} // namespace
