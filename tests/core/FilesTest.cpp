// File utilities: the name check and the questions before an open, the
// open kinds, the retry dialogue, delete with wait, association look-up.
#include "core/Globals.h"
#include "core/StatoCore.h"
#include "core/files/SubFile.h"
#include "platform/ui/MsgBox.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vestra;

namespace {

// gtest builds a new fixture object for each test, so each test gets its own temporary folder,
// which QTemporaryDir removes when the object is destroyed. The message script is process-wide
// state, so it has to be emptied here for the message counts in the tests to start from zero.
class Files : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against an
        // invalid folder.
        ASSERT_TRUE(dir.isValid());
        resetGlobals();
        msgbox_script::clear();
    }
    QString percorso(const QString& nome) const { return dir.filePath(nome); }
    // The helper returns void because ASSERT needs it; a failed open ends only this helper, and
    // the calling test goes on. WriteOnly truncates, so earlier content is replaced, and the QFile
    // destructor flushes and closes.
    void scrivi(const QString& nome, const QByteArray& dati)
    {
        QFile f(percorso(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dati);
    }
    QByteArray leggi(const QString& nome)
    {
        QFile f(percorso(nome));
        // The marker keeps a file that cannot be opened apart from an empty one, which reads as
        // "".
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<manca>");
    }

    QTemporaryDir dir;
};

TEST_F(Files, NamesWithReservedCharactersAreRefusedAndNothingOpens)
{
    struct Caso {
        const char* nome;
        bool valido;
    };
    const Caso casi[] = {{"export.csv", true}, {"con spazi e 'apici'.txt", true}, {"a.b-c_d(1).txt", true},
                         {"a;b.txt", false},   {"a<b.txt", false},  {"a=b.txt", false},
                         {"a>b.txt", false},   {"a?b.txt", false},  {"a[b.txt", false},
                         {"a*b.txt", false},   {"a]b.txt", false},  {"", false}};
    for (const Caso& c : casi) {
        msgbox_script::clear();
        // The empty case must stay an empty name: percorso("") would give the folder's own path
        // and test something else. In the other cases the full path is checked, so the valid ones
        // also need a temporary folder whose path has no reserved character.
        const QString nome = QString::fromUtf8(c.nome).isEmpty() ? QString() : percorso(QString::fromUtf8(c.nome));
        QFile f;
        // The number passed in, here 7, comes back on success and 0 on refusal. The false turns
        // the replace and create questions off, so a message shown here can only come from the
        // name check or a failed open.
        const int r = ControllaNomeArchivio(nome, 7, AperturaScrittura, 0, false, f);
        EXPECT_EQ(NomeArchivioValido(nome), c.valido) << c.nome;
        if (c.valido) {
            EXPECT_EQ(r, 7) << c.nome;
            EXPECT_TRUE(f.isOpen()) << c.nome;
            EXPECT_TRUE(msgbox_script::shown().empty()) << c.nome;
        } else {
            EXPECT_EQ(r, 0) << c.nome;
            EXPECT_FALSE(f.isOpen()) << c.nome;
            // This has to be an ASSERT, since front() on an empty list is undefined.
            ASSERT_EQ(msgbox_script::shown().size(), 1u) << c.nome;
            const ShownMessage& m = msgbox_script::shown().front();
            EXPECT_EQ(m.text, "Il nome dell'archivio " + nome + " non e' corretto");
            EXPECT_EQ(m.title, "Nome errato");
            EXPECT_EQ(m.buttons, vbExclamation | vbOKOnly);
            if (!nome.isEmpty()) {
                EXPECT_FALSE(QFile::exists(nome)) << c.nome;
            }
        }
    }
}

TEST_F(Files, ReplaceAndCreateQuestions)
{
    const QString esiste = percorso("vecchio.txt");
    const QString manca = percorso("nuovo.txt");
    const QString domandaSostituisci = "L'archivio " + esiste + " esiste gia'.\nLo vuoi sostituire?";
    const QString domandaCrea = "L'archivio " + manca + " non esiste.\nLo vuoi creare?";
    struct Caso {
        int tipo;
        bool esistente;
        // Zero is free to mean "no question" because vbYes and vbNo are both nonzero.
        int risposta;         // 0 = no question expected
        QString domanda;
        QString titolo;
        bool aperto;
        QByteArray contenutoDopo;  // of vecchio.txt
    };
    // Only writing over an existing file asks to replace it; appending and reading go straight on.
    // After a Yes the old text is gone at once: "vecchio" becomes "" although the test writes
    // nothing.
    const Caso casi[] = {
        {AperturaScrittura, true, vbNo, domandaSostituisci, "Archivio esistente", false, "vecchio"},
        {AperturaScrittura, true, vbYes, domandaSostituisci, "Archivio esistente", true, ""},
        {AperturaAggiunta, true, 0, {}, {}, true, "vecchio"},
        {AperturaLettura, true, 0, {}, {}, true, "vecchio"},
        {AperturaScrittura, false, vbNo, domandaCrea, "Archivio inesistente", false, {}},
        {AperturaAggiunta, false, vbYes, domandaCrea, "Archivio inesistente", true, {}},
        {AperturaBinaria, false, vbYes, domandaCrea, "Archivio inesistente", true, {}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(::testing::Message() << "tipo " << c.tipo << " esistente " << c.esistente);
        // Both files are put back to a known state for each row, because an earlier one may have
        // emptied vecchio.txt or created nuovo.txt.
        QFile::remove(esiste);
        QFile::remove(manca);
        scrivi("vecchio.txt", "vecchio");
        msgbox_script::clear();
        if (c.risposta)
            msgbox_script::pushAnswer(c.risposta);
        const QString nome = c.esistente ? esiste : manca;
        QFile f;
        const int r = ControllaNomeArchivio(nome, 3, c.tipo, 0, true, f);
        EXPECT_EQ(r, c.aperto ? 3 : 0);
        EXPECT_EQ(f.isOpen(), c.aperto);
        // Closed before the content is read back below; on a file that was refused this does
        // nothing.
        f.close();
        if (c.risposta) {
            ASSERT_EQ(msgbox_script::shown().size(), 1u);
            EXPECT_EQ(msgbox_script::shown().front().text, c.domanda);
            EXPECT_EQ(msgbox_script::shown().front().title, c.titolo);
            EXPECT_EQ(msgbox_script::shown().front().buttons, vbYesNo | vbExclamation);
        } else {
            EXPECT_TRUE(msgbox_script::shown().empty());
        }
        if (c.esistente) {
            EXPECT_EQ(leggi("vecchio.txt"), c.contenutoDopo);
        } else {
            // After a No the file must not have been created, after a Yes it must be there, so
            // existence follows the open result.
            EXPECT_EQ(QFile::exists(manca), c.aperto);
        }
    }
}

TEST_F(Files, WithoutAskingKindOneReplacesAndUnknownKindsOpenNothing)
{
    scrivi("dati.txt", "vecchio contenuto");
    QFile f;
    EXPECT_EQ(ControllaNomeArchivio(percorso("dati.txt"), 1, AperturaScrittura, 0, false, f), 1);
    // The new text is shorter on purpose: without truncation the 5 bytes would leave "nuovoio
    // contenuto".
    f.write("nuovo");
    f.close();
    EXPECT_EQ(leggi("dati.txt"), "nuovo");

    EXPECT_EQ(ControllaNomeArchivio(percorso("dati.txt"), 1, 6, 0, false, f), 0);
    // Asking is on here and the file exists, yet an unknown kind shows no question either.
    EXPECT_EQ(ControllaNomeArchivio(percorso("dati.txt"), 1, 0, 0, true, f), 0);
    EXPECT_FALSE(f.isOpen());
    EXPECT_TRUE(msgbox_script::shown().empty());
    EXPECT_EQ(leggi("dati.txt"), "nuovo");
}

TEST_F(Files, OpenFailuresGoThroughTheRetryDialogue)
{
    // A missing folder: the dialogue offers a retry; Cancel gives up.
    msgbox_script::pushAnswer(vbCancel);
    QFile f;
    EXPECT_EQ(ControllaNomeArchivio(percorso("manca/dati.txt"), 2, AperturaScrittura, 0, false, f), 0);
    ASSERT_EQ(msgbox_script::shown().size(), 1u);
    EXPECT_EQ(msgbox_script::shown().front().text, QString::fromUtf8("Questo percorso non esiste."));
    // The low three bits hold the button set; the mask leaves the icon out of the comparison.
    EXPECT_EQ(msgbox_script::shown().front().buttons & 7, vbRetryCancel);

    // Retry once, then give up: two messages.
    msgbox_script::clear();
    // Answers are used in the order pushed. The folder is still missing at the second attempt, so
    // the dialogue comes back and takes the Cancel.
    msgbox_script::pushAnswer(vbRetry);
    msgbox_script::pushAnswer(vbCancel);
    EXPECT_EQ(ControllaNomeArchivio(percorso("manca/dati.txt"), 2, AperturaScrittura, 0, false, f), 0);
    EXPECT_EQ(msgbox_script::shown().size(), 2u);

    // Reading a file that is not there is no file-system fault: no message.
    msgbox_script::clear();
    EXPECT_EQ(ControllaNomeArchivio(percorso("assente.txt"), 2, AperturaLettura, 0, false, f), 0);
    EXPECT_TRUE(msgbox_script::shown().empty());
}

TEST_F(Files, DeleteWithWait)
{
    scrivi("via.txt", "x");
    // The variable is passed by reference, and a negative wait is replaced in it.
    int attesa = -3;
    EliminaFile(percorso("via.txt"), attesa);
    EXPECT_EQ(attesa, 0);                // the default wait, also in the caller's variable
    EXPECT_FALSE(QFile::exists(percorso("via.txt")));

    // Gone already, blank path: nothing happens, no wait.
    attesa = 2;
    EliminaFile(percorso("via.txt"), attesa);
    EliminaFile("   ", attesa);
    // Both calls above share the variable, so one check covers the missing file and the blank
    // path.
    EXPECT_EQ(attesa, 2);

    // A folder cannot be deleted as a file: one pass with the default wait.
    QDir(dir.path()).mkdir("cartella");
    EliminaFile(percorso("cartella"));
    EXPECT_TRUE(QFileInfo(percorso("cartella")).isDir());
}

TEST_F(Files, ExistenceAndAssociationLookUpErrors)
{
    scrivi("c.txt", "x");
    EXPECT_TRUE(EsisteFileApi(percorso("c.txt")));
    EXPECT_TRUE(EsisteFileApi(dir.path()));
    EXPECT_FALSE(EsisteFileApi(percorso("*.txt")));   // no wildcards
    EXPECT_FALSE(EsisteFileApi(""));

    // Errors come back as text starting with "#", and a missing file is told apart from a missing
    // folder.
    EXPECT_EQ(CercaEseguibile(percorso("manca.xls")), "#File non trovato");
    EXPECT_EQ(CercaEseguibile(percorso("manca/manca.xls")), "#Percorso non trovato");
    EXPECT_EQ(CercaEseguibile(""), "#File non trovato");
    EXPECT_EQ(CercaEseguibile(dir.path()), "#Nessuna associazione");
}

TEST_F(Files, ChangeFolderKeepsTheCurrentOneOnFailure)
{
    // The current folder belongs to the whole process, so it is saved here and restored at the end
    // for the tests that follow.
    const QString prima = QDir::currentPath();
    CambiaCartella(dir.path());
    // Compared in canonical form, since the temporary path may go through a symbolic link that the
    // system resolves.
    EXPECT_EQ(QDir::currentPath(), QDir(dir.path()).canonicalPath());
    CambiaCartella(percorso("non esiste"));
    EXPECT_EQ(QDir::currentPath(), QDir(dir.path()).canonicalPath());
    QDir::setCurrent(prima);
}

} // namespace
