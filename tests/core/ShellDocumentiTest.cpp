// Opening documents and programs for a window, with the failures explained.
#include "core/Globals.h"
#include "core/ui/Documenti.h"
#include "platform/shell/Processi.h"
#include "platform/ui/MsgBox.h"
#include "support/ProgrammaProva.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vestra;

namespace {

// Compared character by character, so the bare \r line ends and the blanks in front of them belong
// to the expected text.
const QString kSenzaAssociazione = QString::fromUtf8(
    "Il sistema in uso non presenta alcuna associazione per questo tipo di file. \r\r"
    "Installare un'applicazione appropriata oppure creare un'associazione. \r"
    "Per creare un'associazione, selezionare il file sottoindicato. Tenendo \r"
    "premuto il tasto Shift, cliccare col pulsante destro del mouse sul file. \r"
    "Selezionare la voce \"Apri con...\" e spuntare la casella \"Utilizza \r"
    "sempre...\". Selezionare l'applicazione appropriata e scegliere [Ok]. ");

// Replaces the desktop opener with one that records each URL and answers esitoApertura, so no real
// application starts. Messages are read from msgbox_script, which SetUp empties.
class ShellDocumenti : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        resetGlobals();
        msgbox_script::clear();
        shell::impostaApritore([this](const QUrl& u) {
            aperti << u;
            return esitoApertura;
        });
        QFile f(dir.filePath("nota.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x\n");
    }
    // The opener holds the fixture's this pointer, so it must go before the fixture does.
    void TearDown() override { shell::impostaApritore({}); }

    QTemporaryDir dir;
    QList<QUrl> aperti;
    // Read when the opener is called, not when it is installed, so a test can change the answer
    // between two requests.
    bool esitoApertura = true;
};

TEST_F(ShellDocumenti, FailuresShowTheExplanationWithPathFolderAndParameters)
{
    const QString manca = dir.filePath("manca.pdf");
    struct Caso {
        QString file, parametri, cartella;
        bool desktopRiesce;
        int codice;
        QString atteso;
    };
    // Code 2 is a missing file in an existing folder, 3 a missing folder, 31 a file that exists
    // but that the desktop refuses. The second row is padded with blanks to show that path, folder
    // and parameters are trimmed. The folder and parameter lines appear just when they have a
    // value, and the text ends in \r when they are absent.
    const Caso casi[] = {
        {manca, "", "", true, 2, "Impossibile trovare il file. \r\rPercorso: '" + manca + "'\r"},
        {"  " + manca + "  ", " -p ", " /tmp ", true, 2,
         "Impossibile trovare il file. \r\rPercorso: '" + manca + "'\rCartella: '/tmp'\rParametri: '-p'"},
        {dir.filePath("no/x.pdf"), "", "", true, 3,
         "Impossibile trovare la cartella. \r\rPercorso: '" + dir.filePath("no/x.pdf") + "'\r"},
        {dir.filePath("nota.txt"), "", "", false, 31,
         kSenzaAssociazione + "\r\rPercorso: '" + dir.filePath("nota.txt") + "'\r"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.file.toStdString());
        msgbox_script::clear();
        // The first three rows leave the opener willing to succeed, so their failure has to come
        // from the check of the path itself.
        esitoApertura = c.desktopRiesce;
        EXPECT_EQ(ApriDocumento(nullptr, c.file, c.parametri, c.cartella), c.codice);
        // An assertion, because front() on an empty list is undefined.
        ASSERT_EQ(msgbox_script::shown().size(), 1u);
        EXPECT_EQ(msgbox_script::shown().front().text, c.atteso);
        EXPECT_EQ(msgbox_script::shown().front().title, "RunFile: Errore di esecuzione");
        EXPECT_EQ(msgbox_script::shown().front().buttons, vbCritical);
    }
}

TEST_F(ShellDocumenti, DocumentsAndAddressesGoToTheDesktopAndProgramsGetOneArgument)
{
    // A result above 32 means success, as with ShellExecute; the failures above return 2, 3 and
    // 31.
    EXPECT_GT(ApriDocumento(nullptr, dir.filePath("nota.txt"), "", ""), 32);
    // The query part must reach the desktop unchanged, so the address may not be treated as a file
    // path.
    EXPECT_GT(ApriDocumento(nullptr, "https://www.example.org/scheda?isin=IT0001", "", ""), 32);
    ASSERT_EQ(aperti.size(), 2);
    EXPECT_EQ(aperti.at(0), QUrl::fromLocalFile(dir.filePath("nota.txt")));
    EXPECT_EQ(aperti.at(1).toString(), "https://www.example.org/scheda?isin=IT0001");

    const QString uscita = dir.filePath("argomenti");
    // The blank in the file name shows that the program path is not split into words.
    const QString prog = test::creaProgrammaProva(dir.filePath("agg iorna.sh"), uscita);
    EXPECT_GT(ApriDocumento(nullptr, prog, "VESTRA11PP \"x\"", ""), 32);
    // ApriDocumento hands the parameter text over as a single argument with its inner quotes kept,
    // unlike EseguiProgramma in the next test, which splits it.
    EXPECT_EQ(test::argomentiRicevuti(uscita), QStringList{"VESTRA11PP \"x\""});
    EXPECT_TRUE(msgbox_script::shown().empty());
}

TEST_F(ShellDocumenti, ProgramRunWithVerbSplitsParametersAndReportsInCapitals)
{
    const QString uscita = dir.filePath("argomenti");
    const QString prog = test::creaProgrammaProva(dir.filePath("p r.sh"), uscita);
    // The quotes around the program path are removed before the start. In the parameters, quotes
    // group words: "primo file.txt" -x becomes two arguments, the first without its quotes.
    EseguiProgramma("\"" + prog + "\"", "\"primo file.txt\" -x", "", "Open", "", vbNormalFocus);
    EXPECT_EQ(test::argomentiRicevuti(uscita), (QStringList{"primo file.txt", "-x"}));
    EXPECT_TRUE(msgbox_script::shown().empty());

    const QString manca = dir.filePath("manca.doc");
    EseguiProgramma(manca, "", "", "Open", "", vbNormalFocus);
    ASSERT_EQ(msgbox_script::shown().size(), 1u);
    EXPECT_EQ(msgbox_script::shown().front().text, "ERRORE DI ESECUZIONE DEL PROGRAMMA  '" + manca + "' ");
    EXPECT_EQ(msgbox_script::shown().front().title, "ERRORE IN ESECUZIONE DI '" + manca + "'");
    EXPECT_EQ(msgbox_script::shown().front().buttons, vbCritical);
}

// AvviaDocumento and AvviaProgramma produce the same code, text and title that the window versions
// show, but leave the showing to the caller; the last check proves that no box appeared in any of
// the three calls.
TEST_F(ShellDocumenti, EngineReturnsTheMessageWithoutShowingIt)
{
    const QString manca = dir.filePath("manca.doc");
    const EsitoShell documento = AvviaDocumento(manca, "", "");
    EXPECT_EQ(documento.codice, 2);
    EXPECT_EQ(documento.messaggio, "Impossibile trovare il file. \r\rPercorso: '" + manca + "'\r");
    EXPECT_EQ(documento.titolo, "RunFile: Errore di esecuzione");
    const EsitoShell programma = AvviaProgramma(manca, "");
    EXPECT_EQ(programma.messaggio, "ERRORE DI ESECUZIONE DEL PROGRAMMA  '" + manca + "' ");
    EXPECT_EQ(programma.titolo, "ERRORE IN ESECUZIONE DI '" + manca + "'");
    // On success the message is empty, so a caller can tell from the text alone whether there is
    // something to show.
    const EsitoShell riuscito = AvviaDocumento(dir.filePath("nota.txt"), "", "");
    EXPECT_GT(riuscito.codice, 32);
    EXPECT_TRUE(riuscito.messaggio.isEmpty());
    EXPECT_TRUE(msgbox_script::shown().empty());
}

} // namespace
