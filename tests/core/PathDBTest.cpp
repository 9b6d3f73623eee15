// The data-folder settings window: the list of folder sets, a new set in
// the first gap behind the access code, the working folders (never inside
// the data folder), the operator-subfolder ticks, and leaving without
// confirming, which puts every folder of the run back.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/Globals.h"
#include "core/Percorsi.h"
#include "core/ui/FrmPathDB.h"
#include "platform/ini/Ini.h"
#include "platform/ui/MsgBox.h"
#include "support/TestEnv.h"

using namespace vestra;

namespace {

// Drives the FrmPathDB window without a user: the access code and folder dialogs are replaced by
// functions that take their answers from queues filled by each test. SetUp writes the folder sets
// to the ini file before the environment starts, and the tests then call the window's methods
// directly. Results are checked in two places, the folders in use through percorsi() and the
// stored settings through leggi, because a choice changes the first at once while confirming
// writes the second. Message boxes are recorded by msgbox_script, which is cleared before a test
// counts them.
class PathDBTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(env.root() + QStringLiteral("altro")));
        ASSERT_TRUE(QDir().mkpath(env.root() + QStringLiteral("nuovo/Dati")));
        // The folder of PATH2 exists while that of PATH5 is not created, so the list has one
        // usable set and one marked as missing.
        env.setIni(QStringLiteral("PATH2"), QStringLiteral("FILE"), env.root() + QStringLiteral("altro/"));
        env.setIni(QStringLiteral("PATH5"), QStringLiteral("FILE"), env.root() + QStringLiteral("manca/"));
        // The final % stands for the operator's subfolder: with operator OP01 this becomes
        // tmpx/OP01/.
        env.setIni(QStringLiteral("PATH"), QStringLiteral("TEMP"), env.root() + QStringLiteral("tmpx/%"));
        ASSERT_TRUE(env.start());
        msgbox_script::clear();
        codici.clear();
        cartelle.clear();
        titoli.clear();
        FrmPathDB::impostaInputCodice([this](QWidget*, const QString& prompt, const QString& titolo) {
            EXPECT_EQ(prompt, QStringLiteral("DIGITARE LA PASSWORD"));
            EXPECT_EQ(titolo, QStringLiteral("POSIZIONE DATABASE"));
            // An empty queue answers with an empty text, which ends the request for the code.
            return codici.isEmpty() ? QString() : codici.takeFirst();
        });
        FrmPathDB::impostaSceltaCartella([this](QWidget*, const QString&, const QString& titolo) {
            // The title is noted before answering, so a test can tell that the dialog was reached
            // even when it is cancelled.
            titoli << titolo;
            return cartelle.isEmpty() ? QString() : cartelle.takeFirst();
        });
    }
    void TearDown() override
    {
        // The replacements hold a pointer to this fixture and are set on the class, not on a
        // window, so they must go before the fixture is destroyed.
        FrmPathDB::impostaInputCodice({});
        FrmPathDB::impostaSceltaCartella({});
    }
    // Reads the settings file itself, so it shows what was stored and not what the run has in
    // memory.
    QString leggi(const QString& sez, const QString& chiave) { return LeggiIni(env.localIni(), sez, chiave); }

    test::TestEnv env{QStringLiteral("OP01")};
    QStringList codici;
    QStringList cartelle;
    QStringList titoli;
};

TEST_F(PathDBTest, ListNewSetInTheFirstGapAndCancelRestores)
{
    // A copy taken before the window opens, to compare with after leaving.
    const Percorsi prima = percorsi();
    FrmPathDB w;
    // Must be set before apri, which fills the list in environment mode.
    w.plModAmbiente = true;
    w.apri();
    // The number shown is the set number plus one: PATH is 1, PATH2 is 3 and PATH5 is 6. The star
    // marks a folder that does not exist.
    EXPECT_EQ(w.vociElenco(), (QStringList{QStringLiteral("1    ") + env.baseDir(),
                                           QStringLiteral("3    ") + env.root() + QStringLiteral("altro/"),
                                           QStringLiteral("6 * ") + env.root() + QStringLiteral("manca/")}));
    EXPECT_EQ(w.percorsoRiga(0), env.baseDir() + QStringLiteral("OP01/DatiDV.mdb"));

    // Both queues must be filled before ambienti, which asks for the code first and then for the
    // folder.
    codici = {QStringLiteral("tarmo")};
    cartelle = {env.root() + QStringLiteral("nuovo")};
    w.ambienti();
    EXPECT_TRUE(msgbox_script::shownTexts().isEmpty());
    const QString x = env.root() + QStringLiteral("nuovo/");
    EXPECT_EQ(leggi(QStringLiteral("PATH1"), QStringLiteral("FILE")), x + QStringLiteral("Dati/"));
    EXPECT_EQ(leggi(QStringLiteral("PATH1"), QStringLiteral("WORK")), x + QStringLiteral("Work/"));
    EXPECT_EQ(leggi(QStringLiteral("PATH1"), QStringLiteral("SAVE")), x + QStringLiteral("Save/"));
    // The modules folder is stored in section REPORT1, not in PATH1 with the others.
    EXPECT_EQ(leggi(QStringLiteral("REPORT1"), QStringLiteral("MODULI")), x + QStringLiteral("Moduli/"));
    EXPECT_EQ(leggi(QStringLiteral("PATH1"), QStringLiteral("TEMP")), x + QStringLiteral("Temp/"));
    EXPECT_EQ(leggi(QStringLiteral("PATH1"), QStringLiteral("IMPEXP")), x + QStringLiteral("Temp/"));
    // The new set is in use at once. It is number 1, the first gap between PATH and PATH2, and so
    // is shown as 2.
    EXPECT_EQ(percorsi().gsIndicePercorso, QStringLiteral("1"));
    EXPECT_EQ(percorsi().gsCartellaBase, x + QStringLiteral("Dati/"));
    EXPECT_EQ(w.vociElenco().value(1), QStringLiteral("2    ") + x + QStringLiteral("Dati/"));

    // Another set chosen, then "&USCITA": every folder of the run comes back.
    w.scegliVoce(2);
    // The new entry has moved the others down, so position 2 is now the set PATH2 and no longer
    // the missing one.
    EXPECT_EQ(percorsi().gsIndicePercorso, QStringLiteral("2"));
    w.reject();
    EXPECT_EQ(percorsi().gsIndicePercorso, prima.gsIndicePercorso);
    EXPECT_EQ(percorsi().gsCartellaBase, prima.gsCartellaBase);
    EXPECT_EQ(percorsi().gsPathDbDati, prima.gsPathDbDati);
    EXPECT_EQ(percorsi().gsCartellaTemp, prima.gsCartellaTemp);
    EXPECT_EQ(percorsi().gsCartellaWork, prima.gsCartellaWork);
    // Leaving must not store a chosen set, although two were in use meanwhile.
    EXPECT_EQ(leggi(QStringLiteral("BASE"), QStringLiteral("POSIZ")), QString());
}

TEST_F(PathDBTest, ChoosingSetsAndConfirming)
{
    FrmPathDB w;
    w.plModAmbiente = true;
    w.apri();
    w.scegliVoce(2);   // "*": a missing folder is ignored
    // The base set has an empty index and not 0, so an ignored choice leaves it empty.
    EXPECT_EQ(percorsi().gsIndicePercorso, QString());
    w.scegliVoce(1);
    EXPECT_EQ(percorsi().gsIndicePercorso, QStringLiteral("2"));
    EXPECT_EQ(percorsi().gsCartellaBase, env.root() + QStringLiteral("altro/"));
    // Puts the folders back while the window stays open, so another set can still be chosen
    // afterwards.
    w.ripristina();
    EXPECT_EQ(percorsi().gsIndicePercorso, QString());
    EXPECT_EQ(percorsi().gsCartellaBase, env.baseDir());
    w.scegliVoce(1);
    w.conferma();
    EXPECT_EQ(leggi(QStringLiteral("BASE"), QStringLiteral("POSIZ")), QStringLiteral("2"));
    EXPECT_EQ(percorsi().gsIndicePercorso, QStringLiteral("2"));

    // Outside environment mode there is no list.
    FrmPathDB w2;
    w2.apri();
    EXPECT_TRUE(w2.vociElenco().isEmpty());
    // The window is not shown here, so isVisible would be false in any case; isVisibleTo tells
    // whether the button itself was hidden.
    EXPECT_FALSE(w2.findChild<QWidget*>(QStringLiteral("cmdAmbienti"))->isVisibleTo(&w2));
}

TEST_F(PathDBTest, AccessCode)
{
    struct Caso {
        QStringList digitati;
        bool accettato;
        QStringList messaggi;
    };
    // Three tries are allowed, and case does not matter. A blank after the code counts as wrong.
    // Three wrong tries give one message in all, while a blank or empty answer ends the request
    // with none.
    const Caso casi[] = {
        {{QStringLiteral("tarmo")}, true, {}},
        {{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("TaRmO")}, true, {}},
        {{QStringLiteral("TARMO "), QStringLiteral("x"), QStringLiteral("TARM")}, false, {QStringLiteral("PASSWORD ERRATA")}},
        {{QStringLiteral("x"), QStringLiteral("   ")}, false, {}},   // blank ends silently
        {{}, false, {}},
    };
    for (const Caso& c : casi) {
        msgbox_script::clear();
        titoli.clear();
        codici = c.digitati;
        FrmPathDB w;
        w.plModAmbiente = true;
        w.apri();
        w.ambienti();   // the folder dialog answers "cancelled"
        // The base folder dialog opens after an accepted code, so its title among those noted is
        // the proof of acceptance.
        EXPECT_EQ(titoli.contains(QStringLiteral("CARTELLA BASE DI VESTRA")), c.accettato) << c.digitati.join(u',').toStdString();
        EXPECT_EQ(msgbox_script::shownTexts(), c.messaggi);
    }
    // Another code in the settings replaces the built-in one; neither is in clear there.
    ScriviIni(env.localIni(), QStringLiteral("BASE"), QStringLiteral("CODICEAMBIENTI"),
              HashCodiceAccesso(QStringLiteral("nuovo"), QByteArray::fromHex("00112233445566778899aabbccddeeff"), 1000));
    EXPECT_FALSE(CodiceAccessoValido(QStringLiteral("TARMO"), env.localIni()));
    // The stored hash was made from the lower-case word, so case must not matter for a replaced
    // code either.
    EXPECT_TRUE(CodiceAccessoValido(QStringLiteral("Nuovo"), env.localIni()));
    QFile f(env.localIni());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Upper case lets one search find the codes in whatever case they were written. A folder path
    // containing either word would make the checks below fail, so none may be stored in this test.
    const QByteArray testo = f.readAll().toUpper();
    EXPECT_FALSE(testo.contains("TARMO"));
    EXPECT_FALSE(testo.contains("NUOVO"));
}

TEST_F(PathDBTest, WorkingFolderNeverInsideTheDataFolder)
{
    const QString base = env.baseDir();
    // A second way into the data folder, which a comparison of the path texts alone would not
    // notice.
    ASSERT_TRUE(QFile::link(env.baseDir(), env.root() + QStringLiteral("collegamento")));
    struct Caso {
        QString scelta;
        bool rifiutata;
    };
    const Caso casi[] = {
        {base + QStringLiteral("Temp"), true},
        {base, true},
        {base.toUpper() + QStringLiteral("TEMP/"), true},                  // another case
        {env.root() + QStringLiteral("collegamento/sotto/"), true},       // through a symbolic link
        {env.root() + QStringLiteral("base2/"), false},                   // a name that merely begins alike
        {env.root() + QStringLiteral("esterna"), false},
    };
    for (const Caso& c : casi) {
        msgbox_script::clear();
        FrmPathDB w;
        w.apri();
        // Kept to show that a refused folder leaves the row as it was.
        const QString primaRiga = w.percorsoRiga(7);
        cartelle = {c.scelta};
        w.clickRiga(7);
        if (c.rifiutata) {
            EXPECT_EQ(msgbox_script::shownTexts(), QStringList{QStringLiteral("NON SI PUO' UTILIZZARE LA DIRETTRICE DEI DATI")})
                << c.scelta.toStdString();
            EXPECT_EQ(w.percorsoRiga(7), primaRiga);
        } else {
            EXPECT_TRUE(msgbox_script::shownTexts().isEmpty()) << c.scelta.toStdString();
            // A folder chosen without a final slash gets one, so "esterna" is shown as "esterna/".
            const QString atteso = c.scelta.endsWith(u'/') ? c.scelta : c.scelta + u'/';
            EXPECT_EQ(w.percorsoRiga(7), atteso);
            // The folder did not exist before: choosing it also creates it.
            EXPECT_TRUE(QFileInfo(atteso).isDir());
        }
    }
    // A folder that cannot be created.
    msgbox_script::clear();
    FrmPathDB w;
    w.apri();
    // The parent folder "non" is missing too, unlike that of "esterna", so the folder cannot be
    // made.
    cartelle = {env.root() + QStringLiteral("non/esiste/")};
    w.clickRiga(8);
    ASSERT_EQ(msgbox_script::shownTexts().size(), 1);
    // Just the start of the message is compared, as the text after the number is left open.
    EXPECT_TRUE(msgbox_script::shownTexts()[0].startsWith(QStringLiteral("ERRORE nella creazione della Direttrice\n76-")));
}

TEST_F(PathDBTest, OperatorSubfolderTick)
{
    const QString tmp = env.root() + QStringLiteral("tmpx/");
    ASSERT_EQ(percorsi().gsCartellaTemp, tmp + QStringLiteral("OP01/"));
    FrmPathDB w;
    w.apri();
    // Tick 0 belongs to row 6 and tick 1 to row 7.
    auto* chk = w.findChild<QCheckBox*>(QStringLiteral("chkOperatore(0)"));
    EXPECT_TRUE(chk->isChecked());
    EXPECT_EQ(w.percorsoRiga(6), tmp + QStringLiteral("OP01/"));
    w.conferma();
    // The % goes back to the file, not OP01; with the name stored, another operator would be sent
    // to the folder of this one.
    EXPECT_EQ(leggi(QStringLiteral("PATH"), QStringLiteral("TEMP")), tmp + QStringLiteral("%"));

    FrmPathDB w2;
    w2.apri();
    w2.findChild<QCheckBox*>(QStringLiteral("chkOperatore(0)"))->setChecked(false);
    // Taking the tick away removes the operator's part from the row at once, before confirming.
    EXPECT_EQ(w2.percorsoRiga(6), tmp);
    // A new folder chosen while ticked keeps the tick.
    w2.findChild<QCheckBox*>(QStringLiteral("chkOperatore(1)"))->setChecked(true);
    cartelle = {env.root() + QStringLiteral("schede")};
    w2.clickRiga(7);
    // The chosen folder was "schede"; the tick adds OP01/ to what the row shows, and the file gets
    // the % below.
    EXPECT_EQ(w2.percorsoRiga(7), env.root() + QStringLiteral("schede/OP01/"));
    w2.conferma();
    EXPECT_EQ(leggi(QStringLiteral("PATH"), QStringLiteral("TEMP")), tmp);
    EXPECT_EQ(leggi(QStringLiteral("PATH"), QStringLiteral("TESTI")), env.root() + QStringLiteral("schede/%"));
    EXPECT_EQ(percorsi().gsCartellaTemp, tmp);
    EXPECT_EQ(percorsi().gsCartellaTesti, env.root() + QStringLiteral("schede/OP01/"));
}

TEST_F(PathDBTest, WithoutOperatorConfirmKeepsTheFolders)
{
    const QString temp = percorsi().gsCartellaTemp;
    // Cleared after the start, so the folders in use are still those of OP01 while the window can
    // no longer fill in the %.
    percorsi().gsOperatore.clear();
    FrmPathDB w;
    w.apri();
    EXPECT_EQ(w.percorsoRiga(6), QString());
    w.conferma();
    // The row was empty, and confirming must not store that empty text over the setting.
    EXPECT_EQ(leggi(QStringLiteral("PATH"), QStringLiteral("TEMP")), env.root() + QStringLiteral("tmpx/%"));
    EXPECT_EQ(percorsi().gsCartellaTemp, temp);
}

TEST(PathDBSets, NumbersAndGaps)
{
    EXPECT_EQ(NumeroNuovoSet({}), 0);
    // The answer counts from 0 while the entries count from 1: with 1 and 3 taken, entry 2 is
    // free, which is set 1.
    EXPECT_EQ(NumeroNuovoSet({QStringLiteral("1    a"), QStringLiteral("3    b")}), 1);
    EXPECT_EQ(NumeroNuovoSet({QStringLiteral("2    a")}), 0);
    // A missing folder still occupies its number, so the next free set is 2.
    EXPECT_EQ(NumeroNuovoSet({QStringLiteral("1    a"), QStringLiteral("2 * b")}), 2);
    EXPECT_EQ(SetDaVoce(QStringLiteral("10    /x")), 9);
    EXPECT_TRUE(VoceMancante(QStringLiteral("10 * /x")));
    // The star counts only right after the number; one inside the path does not mark the entry as
    // missing.
    EXPECT_FALSE(VoceMancante(QStringLiteral("10    /x*")));
}

} // namespace
