/*
 * Checks what a start leaves behind: the command line becomes ParametriAvvio, the settings files
 * are searched, and paths, folders and options are derived from them. Tests of the first step call
 * Inizializzazione directly after resetGlobals; the others use TestEnv::start, which also runs the
 * settings step and keeps the result of both. Outcomes are read from global state (percorsi,
 * impostazioni, sessione, opzioniColonne) and from the recorded message boxes. Leftovers of one
 * case could therefore show up in the next, which is why many loops build a new TestEnv for each
 * row.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <functional>

#include "core/Globals.h"
#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/CatalogoColonne.h"
#include "core/Sessione.h"
#include "core/startup/Avvio.h"
#include "core/startup/Impostazioni.h"
#include "core/ui/AvvioAvvisi.h"
#include "platform/ini/Ini.h"
#include "platform/ui/MsgBox.h"
#include "support/TestEnv.h"

using namespace vestra;
using vestra::test::TestEnv;

namespace {
// Creates the file, or empties an existing one, with a bare section in it: enough for a search
// that looks for existing files. A failed assertion returns from this function only, and the
// caller goes on.
void touch(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[PARAMETRI]\r\n");
}
} // namespace

// ---------------------------------------------------------------- command line

struct RigaCaso {
    const char* riga;
    bool mancanoParametri;
    int livello;
    // Expected giModoTraccia: -1 when the level on the command line is -1, otherwise 0.
    int traccia;
    int sinistra;
    int alto;
    // Expected client number, taken from the fifth field of the line.
    int cliente;
    const char* operatore;  // the installation code until the settings replace it
};

// The line is split at bars into operator, level, left, top and client; further fields are
// ignored. Without a bar the text counts for nothing: "ABC" gives level 9 and no operator, while
// "ABC|" gives ABC and level 0. With a bar, an operator that is empty once quotes and blanks are
// removed stops the start.
TEST(Avvio, CommandLineTable)
{
    // The level is read from the leading number and rounded half to even: 2.5 gives 2, 3.5 gives
    // 4, 3xyz gives 3. Above 16 bits it is held at 32767. The value -1 is not a level but switches
    // tracing on and leaves level 9. Unreadable positions count as 0, and a client number too big
    // for 32 bits becomes 0 instead of being held at a maximum.
    const RigaCaso casi[] = {
        {"", false, 9, 0, 0, 0, 0, ""},
        {"ABC", false, 9, 0, 0, 0, 0, ""},
        {"ABC|", false, 0, 0, 0, 0, 0, "ABC"},
        {"\"\"|1", true, 1, 0, 0, 0, 0, ""},
        {"   |1", true, 1, 0, 0, 0, 0, ""},
        {"ABC|2.5", false, 2, 0, 0, 0, 0, "ABC"},
        {"ABC|3.5", false, 4, 0, 0, 0, 0, "ABC"},
        {"ABC|3xyz", false, 3, 0, 0, 0, 0, "ABC"},
        {"ABC|-1", false, 9, -1, 0, 0, 0, "ABC"},
        {"ABC|7", false, 7, 0, 0, 0, 0, "ABC"},
        {"ABC|0|100|200|123", false, 0, 0, 100, 200, 123, "ABC"},
        {"abc|1|x|y|z", false, 1, 0, 0, 0, 0, "ABC"},
        {" \"abc\" |4|||99|extra|more", false, 4, 0, 0, 0, 99, "ABC"},
        {"ABC|1|0|0|99999999999", false, 1, 0, 0, 0, 0, "ABC"},
        {"ABC|99999", false, 32767, 0, 0, 0, 0, "ABC"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.riga);
        TestEnv env;
        resetGlobals();
        msgbox_script::clear();
        ParametriAvvio p;
        // Called directly, without the settings step, because that step would replace the operator
        // code checked below.
        const auto esito = Inizializzazione(p, QString::fromUtf8(c.riga));
        EXPECT_EQ(esito == EsitoInizializzazione::MancanoParametri, c.mancanoParametri);
        if (c.mancanoParametri) {
            ASSERT_EQ(msgbox_script::shown().size(), 1u);
            EXPECT_EQ(msgbox_script::shown()[0].text, "Mancano i parametri");
            // A refused line is judged by its result and message alone; the remaining columns of
            // such a row are not compared.
            continue;
        }
        EXPECT_EQ(p.Livello, c.livello);
        EXPECT_EQ(impostazioni().giModoTraccia, c.traccia);
        EXPECT_EQ(p.PosSinistra, c.sinistra);
        EXPECT_EQ(p.PosAlto, c.alto);
        EXPECT_EQ(impostazioni().glClienteAvvio, c.cliente);
        EXPECT_EQ(percorsi().gsOperatore, QString::fromUtf8(c.operatore));
    }
}

TEST(Avvio, ArgumentsJoinedWithBlanks)
{
    // The first argument is the program's own name and is left out. The others are joined again
    // with single blanks, so an operator text that the shell split is restored before the bars are
    // looked at.
    EXPECT_EQ(RigaComandoDaArgomenti({"Vestra11PP"}), "");
    EXPECT_EQ(RigaComandoDaArgomenti({"Vestra11PP", "ABC", "DEF|1"}), "ABC DEF|1");
}

TEST(Avvio, TraceModeShowsTheSettingsFiles)
{
    TestEnv env;
    // Level -1 turns tracing on, and the start then shows which settings files it uses.
    ASSERT_TRUE(env.start("ABC|-1"));
    const QStringList t = msgbox_script::shownTexts();
    // At least two, since tracing may show more boxes after these.
    ASSERT_GE(t.size(), 2);
    EXPECT_EQ(t[0], "file INI>" + env.localIni() + "< ");
    // With no shared file set, the shared settings are read from the local file, so both boxes
    // name the same path.
    EXPECT_EQ(t[1], "file INIsvr>" + env.localIni() + "< ");
}

// ------------------------------------------------------ settings-file search

TEST(Avvio, LocalSettingsFileCandidatesInOrder)
{
    // The program folder comes before the Windows folder, and within each folder the longer name
    // comes before the shorter. Each row below removes the previous winner, so the next candidate
    // has to be found.
    TestEnv env;
    const QString c1 = env.programDir() + "Vestra11PP.ini";
    const QString c2 = env.programDir() + "Vestra11.ini";
    const QString c3 = env.windowsDir() + "Vestra11PP.ini";
    const QString c4 = env.windowsDir() + "Vestra11.ini";
    struct Caso { QStringList esistono; QString atteso; };
    const Caso casi[] = {
        {{c1, c2, c3, c4}, c1},
        {{c2, c3, c4}, c2},
        {{c3, c4}, c3},
        {{c4}, c4},
    };
    for (const auto& c : casi) {
        // All four are removed first, as the environment and the earlier rows leave files that
        // would win the search.
        for (const QString& f : {c1, c2, c3, c4})
            QFile::remove(f);
        for (const QString& f : c.esistono)
            touch(f);
        resetGlobals();
        msgbox_script::clear();
        ParametriAvvio p;
        ASSERT_EQ(Inizializzazione(p, ""), EsitoInizializzazione::Ok);
        // The other existing candidates must not influence the choice, which is made at the first
        // hit.
        EXPECT_EQ(percorsi().gsFileIni, c.atteso);
        EXPECT_FALSE(p.AvvioFallito);
        EXPECT_TRUE(msgbox_script::shown().empty());
    }
}

TEST(Avvio, NoLocalSettingsFileFailsTheStart)
{
    TestEnv env;
    env.removeIni();
    EXPECT_FALSE(env.start(""));
    // The missing file is not reported through this result, which stays Ok. It is reported through
    // AvvioFallito and through the return value of start, so a caller that looks at the result
    // alone would go on.
    EXPECT_EQ(env.esitoInizializzazione, EsitoInizializzazione::Ok);
    EXPECT_TRUE(env.avvio.AvvioFallito);
    ASSERT_EQ(msgbox_script::shown().size(), 1u);
    EXPECT_EQ(msgbox_script::shown()[0].text, "File di configurazione inesistente");
    EXPECT_EQ(msgbox_script::shown()[0].title, "VESTRA11PP -ERRORE");
    // The button value can carry other flags too, so only the bits of vbCritical are compared.
    EXPECT_EQ(msgbox_script::shown()[0].buttons & vbCritical, vbCritical);
    // The path is left at the last candidate tried although no such file exists, so a filled
    // gsFileIni does not prove that a file was found.
    EXPECT_EQ(percorsi().gsFileIni, env.windowsDir() + "Vestra11.ini");
    EXPECT_EQ(percorsi().gsFileIniServer, percorsi().gsFileIni);
}

TEST(Avvio, SharedFileNamesAndNetwork)
{
    TestEnv env;
    const QString shared = env.root() + "shared.ini";
    touch(shared);
    struct Caso {
        QString fileini, dati, visite, indici, finanziaria;
        QString attServer, attDati, attVisite, attIndici, attRete;
    };
    // An empty or "0" code stands for the DV database name; another code is trimmed and appended,
    // so " 3 " gives Indici3.mdb and "07" keeps its zero. The shared file is used just when it
    // exists: in the last row it is missing and the local one takes its place. An empty
    // Finanziaria falls back to TLM, and a given one keeps its case.
    const Caso casi[] = {
        {"", "", "", "", "", env.localIni(), "DatiDV.mdb", "VisiteDV.mdb", "IndiciDV.mdb", "TLM"},
        {shared, "0", "0", "0", "bqd", shared, "DatiDV.mdb", "VisiteDV.mdb", "IndiciDV.mdb", "bqd"},
        {env.root() + "missing.ini", "07", "A1", " 3 ", "CRV", env.localIni(), "Dati07.mdb", "VisiteA1.mdb",
         "Indici3.mdb", "CRV"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.fileini.toStdString() + " " + c.dati.toStdString());
        // The rows share one environment, so each writes all five keys, empty ones included, to
        // replace the values of the row before.
        env.setIni("PATH", "Fileini", c.fileini);
        env.setIni("TLM", "DATI", c.dati);
        env.setIni("TLM", "VISITE", c.visite);
        env.setIni("TLM", "INDICI", c.indici);
        env.setIni("PARAMETRI", "Finanziaria", c.finanziaria);
        ASSERT_TRUE(env.start(""));
        EXPECT_EQ(percorsi().gsFileIniServer, c.attServer);
        EXPECT_EQ(percorsi().gsNomeDbDati, c.attDati);
        EXPECT_EQ(percorsi().gsNomeDbVisite, c.attVisite);
        EXPECT_EQ(percorsi().gsNomeDbIndici, c.attIndici);
        // The work and pension databases have no code of their own in the settings and keep their
        // names in each row.
        EXPECT_EQ(percorsi().gsNomeDbLavoro, "WorkDV.mdb");
        EXPECT_EQ(percorsi().gsNomeDbPrevidenza, "DatiPR.mdb");
        EXPECT_EQ(impostazioni().gsCodiceRete, c.attRete);
        EXPECT_EQ(percorsi().gsPathDbDati, env.baseDir() + "TEST/" + c.attDati);
    }
}

TEST(Avvio, ScreenMetricsInTwips)
{
    TestEnv env;
    struct Caso { QSize twips; int largBase, altBase, largArea, altArea; };
    // Sizes are in twips, 15 to a pixel here. The area is the screen plus 120, held at 32767: 1920
    // * 15 + 120 = 28920, but 2560 * 15 + 120 = 38520 becomes 32767. The base is the screen itself
    // on the two small screens and 12230 by 9120 on the large ones. It is not simply the smaller
    // of the two, as 13000 by 9750 stays as it is.
    const Caso casi[] = {
        {QSize(1920 * 15, 1080 * 15), 12230, 9120, 28920, 16320},
        {QSize(12000, 9000), 12000, 9000, 12120, 9120},
        {QSize(13000, 9750), 13000, 9750, 13120, 9870},
        {QSize(2560 * 15, 1440 * 15), 12230, 9120, 32767, 21720},  // capped to 16 bits
    };
    for (const auto& c : casi) {
        ImpostaDimensioniSchermo(c.twips);
        // The measures are worked out during Inizializzazione, so the screen size has to be set
        // before the call.
        resetGlobals();
        ParametriAvvio p;
        Inizializzazione(p, "");
        EXPECT_EQ(p.LarghezzaBase, c.largBase);
        EXPECT_EQ(p.AltezzaBase, c.altBase);
        EXPECT_EQ(impostazioni().giLarghezzaArea, c.largArea);
        EXPECT_EQ(impostazioni().giAltezzaArea, c.altArea);
    }
}

// ------------------------------------------------------------------ folders

TEST(Impostazioni, BaseFolderFromFirstExistingPathSection)
{
    TestEnv env;
    const QString b3 = env.root() + "base3/";
    // TEST is the operator code of the environment, and the operator's databases live in a folder
    // of that name below the base.
    QDir().mkpath(b3 + "TEST");
    // A folder that does not exist, so PATH is passed over and the search goes on to the numbered
    // sections.
    env.setIni("PATH", "FILE", env.root() + "missing");
    env.setIni("PATH3", "FILE", env.root() + "base3");
    env.setIni("PATH3", "WORK", env.workDir());
    env.setIni("REPORT3", "MODULI", env.root() + "rep3");
    ASSERT_TRUE(env.start(""));
    // The number of the chosen section becomes the index and also selects the matching report
    // section, here REPORT3.
    EXPECT_EQ(percorsi().gsIndicePercorso, "3");
    EXPECT_EQ(percorsi().gsSezionePercorso, "PATH3");
    EXPECT_EQ(percorsi().gsCartellaBase, b3);
    // The start writes the index back to the settings file, so a start changes the file it reads.
    EXPECT_EQ(LeggiIni(env.localIni(), "BASE", "POSIZ"), "3");
    EXPECT_EQ(percorsi().gsCartellaReport, env.root() + "rep3/");
    EXPECT_EQ(percorsi().gsCartellaReportOperatore, env.root() + "rep3/TEST/");
    // The work folder comes from the same section as the base folder, with the operator's folder
    // added to it.
    EXPECT_EQ(percorsi().gsCartellaLavoro, env.workDir() + "TEST/");
    EXPECT_EQ(percorsi().gsPathDbLavoro, env.workDir() + "TEST/WorkDV.mdb");
    EXPECT_EQ(percorsi().gsPathDbDati, b3 + "TEST/DatiDV.mdb");
    EXPECT_EQ(percorsi().gsPathDbVisite, b3 + "TEST/VisiteDV.mdb");
}

// A settings file saved by another program, its folders named with accents:
// the start finds the base folder whatever the file's encoding, and its own
// write to the file (the path index) keeps that encoding.
TEST(Impostazioni, AccentedFoldersInEachEncodingOfTheSettingsFile)
{
    struct Caso {
        const char* nome;
        // The byte order mark is kept apart from the encoding, because the functions in the table
        // encode the text without one.
        QByteArray marca;
        QByteArray (*codifica)(const QString&);
    };
    // The lambdas capture nothing, so they convert to the plain function pointer. The UTF-16
    // encoder's encode() gives a lazy result that refers to the encoder; the stated return type
    // turns it into bytes while the temporary encoder still exists.
    const Caso casi[] = {
        {"utf-8", {}, [](const QString& t) -> QByteArray { return t.toUtf8(); }},
        {"utf-8 with mark", "\xEF\xBB\xBF", [](const QString& t) -> QByteArray { return t.toUtf8(); }},
        {"windows-1252", {}, &toWindows1252},
        {"utf-16le", "\xFF\xFE", [](const QString& t) -> QByteArray { return QStringEncoder(QStringEncoder::Utf16LE).encode(t); }},
        {"utf-16be", "\xFE\xFF", [](const QString& t) -> QByteArray { return QStringEncoder(QStringEncoder::Utf16BE).encode(t); }},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        TestEnv env;
        const QString base = env.root() + QString::fromUtf8("Società Però/");
        const QString lavoro = env.root() + QString::fromUtf8("Attività/");
        ASSERT_TRUE(QDir().mkpath(base + "TEST"));
        ASSERT_TRUE(QDir().mkpath(lavoro + "TEST"));
        // PATH2 is the only path section in the text, so the index that the start writes back is
        // 2.
        const QString testo = "[PATH2]\r\nFILE=" + base + "\r\nWORK=" + lavoro + "\r\n[REPORT2]\r\nMODULI="
            + env.reportDir() + "\r\n[BASE]\r\nOPERATORE=TEST\r\n[PARAMETRI]\r\nFinanziaria=TLM\r\n";
        env.writeIniText(c.marca + c.codifica(testo));

        ASSERT_TRUE(env.start("")) << (msgbox_script::shown().empty() ? std::string()
                                                                      : msgbox_script::shown()[0].text.toStdString());
        EXPECT_EQ(percorsi().gsCartellaBase, base);
        EXPECT_EQ(percorsi().gsPathDbDati, base + "TEST/DatiDV.mdb");
        EXPECT_EQ(percorsi().gsCartellaLavoro, lavoro + "TEST/");
        // Looks on the disk and not only at the computed path: a wrongly decoded name could look
        // plausible and still lead to another folder.
        EXPECT_TRUE(QFileInfo::exists(base + "TEST/DatiDV.mdb"));

        QFile f(env.localIni());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray dopo = f.readAll();
        // The whole file is compared as bytes. The new POSIZ=2 line must stand at the end of the
        // BASE section, just before [PARAMETRI], in the file's own encoding and with CRLF, while
        // the mark and the other lines stay as they were.
        EXPECT_EQ(dopo, c.marca + c.codifica(testo.left(testo.indexOf("[PARAMETRI]")) + "POSIZ=2\r\n"
                                             + "[PARAMETRI]\r\nFinanziaria=TLM\r\n"));
        // After its own write the file must still be readable, accents included.
        EXPECT_EQ(LeggiIni(env.localIni(), "PATH2", "FILE"), base);
    }
}

TEST(Impostazioni, NoBaseFolderAnywhere)
{
    TestEnv env;
    env.setIni("PATH", "FILE", env.root() + "missing");
    // An empty FILE entry must not be taken for an existing folder.
    env.setIni("PATH5", "FILE", "");
    EXPECT_FALSE(env.start(""));
    EXPECT_EQ(env.esitoImpostazioni, EsitoImpostazioni::CartellaBaseMancante);
    ASSERT_EQ(msgbox_script::shown().size(), 1u);
    EXPECT_EQ(msgbox_script::shown()[0].text, "CARTELLA BASE DI VESTRA INESISTENTE");
    EXPECT_EQ(msgbox_script::shown()[0].title, "VESTRA11PP -ERRORE");
    // After the failure no base folder, database path or index remains, so later code cannot work
    // with half a configuration.
    EXPECT_TRUE(percorsi().gsCartellaBase.isEmpty());
    EXPECT_TRUE(percorsi().gsPathDbDati.isEmpty());
    EXPECT_TRUE(LeggiIni(env.localIni(), "BASE", "POSIZ").isEmpty());
}

TEST(Impostazioni, OperatorCode)
{
    struct Caso { const char* operatore; const char* utente; bool valido; const char* atteso; };
    // A given code is trimmed and put in capitals. Without one the system user name is used, cut
    // to five characters: mariorossi becomes MARIO, and ab stays AB. Dots and both kinds of slash
    // are refused, because the code becomes a folder name and "../X" would lead out of the base
    // folder. The last row shows that a code taken from the user name is checked too.
    const Caso casi[] = {
        {"", "mariorossi", true, "MARIO"},
        {" rossi ", "mariorossi", true, "ROSSI"},
        {"", "ab", true, "AB"},
        {"../X", "x", false, ""},
        {"A.B", "x", false, ""},
        {"A/B", "x", false, ""},
        {"A\\B", "x", false, ""},
        {"", "jo.do", false, ""},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.operatore);
        TestEnv env;
        env.setIni("BASE", "OPERATORE", c.operatore);
        // Set before the start, which reads the user name when OPERATORE is empty.
        ImpostaUtenteSistema(QString::fromUtf8(c.utente));
        EXPECT_EQ(env.start(""), c.valido);
        // A refused code is cleared and not left in percorsi(), so it cannot slip into a path
        // later.
        EXPECT_EQ(percorsi().gsOperatore, QString::fromUtf8(c.atteso));
        if (c.valido) {
            EXPECT_TRUE(msgbox_script::shown().empty());
            EXPECT_EQ(percorsi().gsPathDbDati, env.baseDir() + c.atteso + "/DatiDV.mdb");
        } else {
            EXPECT_EQ(env.esitoImpostazioni, EsitoImpostazioni::OperatoreNonValido);
            ASSERT_EQ(msgbox_script::shown().size(), 1u);
            // Only the beginning is fixed here; what follows it in the message is not checked.
            EXPECT_TRUE(msgbox_script::shown()[0].text.startsWith("CODICE OPERATORE NON VALIDO"));
            EXPECT_TRUE(percorsi().gsPathDbDati.isEmpty());
            EXPECT_TRUE(percorsi().gsCartellaLavoro.isEmpty());
            // Nothing was created outside the base folder.
            EXPECT_FALSE(QFileInfo::exists(env.root() + "X"));
        }
    }
}

TEST(Impostazioni, WorkingFolders)
{
    TestEnv env;
    const QString t = env.root() + "t";
    // The "%" is replaced by the operator code, so t/% becomes t/TEST/, and the start creates the
    // missing folders.
    env.setIni("PATH", "TEMP", t + "/%");
    env.setIni("PATH", "TESTI", env.root() + "testi");
    env.setIni("PATH", "SAVE", env.root() + "sv");
    env.setIni("PATH", "STAMPE", env.root() + "stampe");
    ASSERT_TRUE(env.start(""));
    EXPECT_EQ(percorsi().gsCartellaTemp, t + "/TEST/");
    EXPECT_TRUE(QFileInfo(t + "/TEST").isDir());
    EXPECT_EQ(percorsi().gsCartellaTesti, env.root() + "testi/");
    EXPECT_TRUE(QFileInfo(env.root() + "testi").isDir());
    // With no entry of its own, the sheets folder follows the text folder; in the same way the
    // import and export folder follows the temporary one.
    EXPECT_EQ(percorsi().gsCartellaFogli, percorsi().gsCartellaTesti);
    EXPECT_EQ(percorsi().gsCartellaImpExp, percorsi().gsCartellaTemp);
    // The save folder gets the operator's folder added without needing a "%".
    EXPECT_EQ(percorsi().gsCartellaSave, env.root() + "sv/TEST/");
    EXPECT_TRUE(QFileInfo(env.root() + "sv/TEST").isDir());
    EXPECT_EQ(percorsi().gsCartellaStampe, env.root() + "stampe");  // used as read
    EXPECT_TRUE(msgbox_script::shown().empty());

    // Defaults under the base folder; a folder without "%" only gets its separator.
    env.setIni("PATH", "TEMP", t);
    env.setIni("PATH", "TESTI", "");
    env.setIni("PATH", "SAVE", "");
    env.setIni("PATH", "STAMPE", "");
    env.setIni("PATH", "FOGLI", env.root() + "fogli");
    ASSERT_TRUE(env.start(""));
    EXPECT_EQ(percorsi().gsCartellaTemp, t + "/");
    // Texts and prints fall back to the base folder itself, whereas saves get a "save" folder of
    // their own below it.
    EXPECT_EQ(percorsi().gsCartellaTesti, env.baseDir());
    EXPECT_EQ(percorsi().gsCartellaFogli, env.root() + "fogli/");
    EXPECT_EQ(percorsi().gsCartellaSave, env.baseDir() + "save/TEST/");
    EXPECT_EQ(percorsi().gsCartellaStampe, env.baseDir());
}

TEST(Impostazioni, FolderThatCannotBeCreated)
{
    TestEnv env;
    // The parent folders do not exist and are not created along the way, so both this folder and
    // the save folder below fail.
    env.setIni("PATH", "TEMP", env.root() + "no/such/parent");
    env.setIni("PATH", "SAVE", env.root() + "no/save");
    // The start still succeeds: folders that cannot be created are reported, but do not stop it.
    ASSERT_TRUE(env.start(""));
    // The path is emptied, so code that uses the temporary folder has to expect an empty text
    // here.
    EXPECT_TRUE(percorsi().gsCartellaTemp.isEmpty());
    const QStringList t = msgbox_script::shownTexts();
    // The save folder is tried twice, first itself and then the operator's folder in it, and the
    // second is reported even though the first has already failed. An assertion guards the three
    // accesses below.
    ASSERT_EQ(t.size(), 3);  // save, operator's save, temp
    EXPECT_TRUE(t[0].startsWith("ERRORE SAVE\n" + env.root() + "no/save/\n"));
    EXPECT_TRUE(t[1].startsWith("ERRORE SAVE\n" + env.root() + "no/save/TEST/\n"));
    EXPECT_TRUE(t[2].startsWith("ERRORE TEMP\n" + env.root() + "no/such/parent/\n"));
}

TEST(Impostazioni, PensionDatabaseLocalOrRemote)
{
    TestEnv env;
    ASSERT_TRUE(env.start(""));
    EXPECT_EQ(percorsi().gsPosizionePrevidenza, "LOCALE");
    EXPECT_EQ(percorsi().gsPathDbPrevidenza, env.baseDir() + "TEST/DatiPR.mdb");
    // Without an entry for the remote folder its path stays empty, so an empty path goes together
    // with the position LOCALE.
    EXPECT_TRUE(percorsi().gsCartellaPrevidenzaRemota.isEmpty());

    QDir().mkpath(env.root() + "remote");
    // Contains settings text and no database; for the choice between local and remote its presence
    // is enough here.
    touch(env.root() + "remote/DatiPR.mdb");
    env.setIni("PATH", "PREVIDREMOTO", env.root() + "remote");
    ASSERT_TRUE(env.start(""));
    // The local file from the first start still exists, yet the remote one is preferred once its
    // folder is set.
    EXPECT_EQ(percorsi().gsPosizionePrevidenza, "REMOTO");
    EXPECT_EQ(percorsi().gsPathDbPrevidenza, env.root() + "remote/DatiPR.mdb");
}

// ------------------------------------------------------------------ settings

TEST(Impostazioni, DefaultsWhenNothingIsSet)
{
    TestEnv env;
    ASSERT_TRUE(env.start(""));
    EXPECT_FALSE(impostazioni().gfCmMovPos);
    EXPECT_EQ(impostazioni().gsPercAss, "I");
    // A percentage of 0 or unreadable text also ends at this default, as the rules table below
    // shows.
    EXPECT_FLOAT_EQ(impostazioni().gsgPercMax, 95.0f);
    EXPECT_EQ(impostazioni().gyVersTrasf, 0);
    EXPECT_EQ(impostazioni().gsTipoStampa, "V");
    EXPECT_EQ(impostazioni().gyPreview, 0);
    EXPECT_EQ(impostazioni().gyZoom, 0);
    EXPECT_EQ(impostazioni().gsCodLire, "LIT");
    EXPECT_EQ(impostazioni().gsCodEuro, "EUR");
    EXPECT_DOUBLE_EQ(impostazioni().gdLireEuro, 1936.27);
    EXPECT_EQ(sessione().gsValutaBase, "EUR");
    EXPECT_EQ(impostazioni().giDecimali, 2);
    EXPECT_EQ(impostazioni().gsFormatoImporti, "#,###,###,##0.00");
    EXPECT_EQ(impostazioni().gyCifreMandato1, 9);
    EXPECT_EQ(impostazioni().gyCifreMandato2, 9);
    EXPECT_EQ(impostazioni().gsCauSaldoIniPiu, "SI+");
    EXPECT_EQ(impostazioni().gsCauSaldoIniMeno, "SI-");
    EXPECT_EQ(impostazioni().gsCauPlus, "PM+");
    EXPECT_EQ(impostazioni().gsCauMinus, "PM-");
    EXPECT_EQ(impostazioni().gsCauRateo, "RTT");
    // A single blank, not an empty text, stands for "no date"; a check with isEmpty() would miss
    // it.
    EXPECT_EQ(impostazioni().gsDataRendim, " ");
    // The default is last year, worked out from the current date, so it cannot be written here as
    // a fixed number.
    EXPECT_EQ(impostazioni().giAnnoSolare, QDate::currentDate().year() - 1);
    EXPECT_TRUE(impostazioni().gsBancaRete.isEmpty());
    for (const auto& t : impostazioni().gasTipoEC)
        EXPECT_EQ(t, "TUTTO");
    EXPECT_FALSE(impostazioni().gfPlusMinusUnica);
    EXPECT_TRUE(percorsi().gsSuffissoRete.isEmpty());
    EXPECT_EQ(percorsi().gsTabMovimenti, "Movimenti");
    EXPECT_EQ(impostazioni().gyTipoPersonalizzazione, 0);
    EXPECT_EQ(impostazioni().gyMandatiChiusi, 0);
}

// Each row sets one entry, runs a complete start and checks the settings it governs. Rows with bad
// values matter most: they show that an unreadable or excessive entry falls back to its default
// and does not stop the start.
TEST(Impostazioni, SettingRulesTable)
{
    // Shared-file settings live in the local file here (no shared file set).
    struct Caso {
        const char* section;
        const char* key;
        const char* value;
        // Runs after the start and reads the global settings at that moment, which is why the
        // expectations are stored as functions and not as values.
        std::function<void()> check;
    };
    // MANDATO holds two numbers, and each part falls back to 9 by itself: 0-12 and 300-12 both
    // give 9 and 12, while 12 without a dash gives 9 and 9. DECIMALI also determines the amount
    // format. PercAss and TIPO count by their first letter, so Valore gives V. LIRE accepts a
    // decimal comma. CODEUR also becomes the base currency when CODBASE is empty. SOC_ACTIV is
    // appended to a table name, so a value with characters unfit for one is dropped and the name
    // stays Movimenti.
    const Caso casi[] = {
        {"PARAMETRI", "MANDATO", "6-12", [] { EXPECT_EQ(impostazioni().gyCifreMandato1, 6); EXPECT_EQ(impostazioni().gyCifreMandato2, 12); }},
        {"PARAMETRI", "MANDATO", "0-12", [] { EXPECT_EQ(impostazioni().gyCifreMandato1, 9); EXPECT_EQ(impostazioni().gyCifreMandato2, 12); }},
        {"PARAMETRI", "MANDATO", "12", [] { EXPECT_EQ(impostazioni().gyCifreMandato1, 9); EXPECT_EQ(impostazioni().gyCifreMandato2, 9); }},
        {"PARAMETRI", "MANDATO", "300-12", [] { EXPECT_EQ(impostazioni().gyCifreMandato1, 9); EXPECT_EQ(impostazioni().gyCifreMandato2, 12); }},
        {"PARAMETRI", "DECIMALI", "0", [] { EXPECT_EQ(impostazioni().giDecimali, 0); EXPECT_EQ(impostazioni().gsFormatoImporti, "###,###,##0"); }},
        {"PARAMETRI", "DECIMALI", "3", [] { EXPECT_EQ(impostazioni().giDecimali, 3); EXPECT_EQ(impostazioni().gsFormatoImporti, "#,###,###,##0.000"); }},
        {"PARAMETRI", "DECIMALI", "abc", [] { EXPECT_EQ(impostazioni().giDecimali, 2); EXPECT_EQ(impostazioni().gsFormatoImporti, "#,###,###,##0.00"); }},
        {"PARAMETRI", "PercMax", "0", [] { EXPECT_FLOAT_EQ(impostazioni().gsgPercMax, 95.0f); }},
        {"PARAMETRI", "PercMax", "abc", [] { EXPECT_FLOAT_EQ(impostazioni().gsgPercMax, 95.0f); }},
        {"PARAMETRI", "PercMax", "80", [] { EXPECT_FLOAT_EQ(impostazioni().gsgPercMax, 80.0f); }},
        {"PARAMETRI", "TIPOEC4", "", [] { EXPECT_EQ(impostazioni().gasTipoEC[4], "TUTTO"); }},
        {"PARAMETRI", "TIPOEC15", "AZ", [] { EXPECT_EQ(impostazioni().gasTipoEC[15], "AZ"); EXPECT_EQ(impostazioni().gasTipoEC[14], "TUTTO"); }},
        {"PARAMETRI", "cmmovpos", "s", [] { EXPECT_TRUE(impostazioni().gfCmMovPos); }},
        {"PARAMETRI", "cmmovpos", "N", [] { EXPECT_FALSE(impostazioni().gfCmMovPos); }},
        {"PARAMETRI", "PercAss", "Valore", [] { EXPECT_EQ(impostazioni().gsPercAss, "V"); }},
        {"PARAMETRI", "PercAss", "x", [] { EXPECT_EQ(impostazioni().gsPercAss, "I"); }},
        {"PARAMETRI", "VersTrasf", "3", [] { EXPECT_EQ(impostazioni().gyVersTrasf, 3); }},
        {"PARAMETRI", "VersTrasf", "300", [] { EXPECT_EQ(impostazioni().gyVersTrasf, 0); }},
        {"STAMPA", "TIPO", "Diretta", [] { EXPECT_EQ(impostazioni().gsTipoStampa, "D"); }},
        {"STAMPA", "TIPO", "X", [] { EXPECT_EQ(impostazioni().gsTipoStampa, "V"); }},
        {"STAMPA", "STAMPANTE", " HP 1 ", [] { EXPECT_EQ(impostazioni().gsStampante, "HP 1"); }},
        {"STAMPA", "ZOOM", "2", [] { EXPECT_EQ(impostazioni().gyZoom, 2); }},
        {"EURO", "LIRE", "abc", [] { EXPECT_DOUBLE_EQ(impostazioni().gdLireEuro, 1936.27); }},
        {"EURO", "LIRE", "2000,5", [] { EXPECT_DOUBLE_EQ(impostazioni().gdLireEuro, 2000.5); }},
        {"EURO", "CODBASE", "LIT", [] { EXPECT_EQ(sessione().gsValutaBase, "LIT"); }},
        {"EURO", "CODEUR", "EUX", [] { EXPECT_EQ(impostazioni().gsCodEuro, "EUX"); EXPECT_EQ(sessione().gsValutaBase, "EUX"); }},
        {"PARAMETRI", "AnnoSolare", "2024", [] { EXPECT_EQ(impostazioni().giAnnoSolare, 2024); }},
        {"PARAMETRI", "AnnoSolare", "venti", [] { EXPECT_EQ(impostazioni().giAnnoSolare, QDate::currentDate().year() - 1); }},
        {"PARAMETRI", "datarendim", "31/12/2025", [] { EXPECT_EQ(impostazioni().gsDataRendim, "31/12/2025"); }},
        {"PARAMETRI", "PlusMinusUnica", "1", [] { EXPECT_TRUE(impostazioni().gfPlusMinusUnica); }},
        {"PARAMETRI", "SaldoIni+", "XX+", [] { EXPECT_EQ(impostazioni().gsCauSaldoIniPiu, "XX+"); }},
        {"PARAMETRI", "tlmbank", "A|B", [] { EXPECT_EQ(impostazioni().gsBancaRete, "A|B"); }},
        {"PARAMETRI", "SOC_ACTIV", "_CV", [] { EXPECT_EQ(percorsi().gsTabMovimenti, "Movimenti_CV"); }},
        {"PARAMETRI", "SOC_ACTIV", "x; DROP", [] { EXPECT_EQ(percorsi().gsTabMovimenti, "Movimenti"); }},
        {"PARAMETRI", "personalizzazione", "1", [] { EXPECT_EQ(impostazioni().gyTipoPersonalizzazione, 1); }},
        {"PARAMETRI", "CkCChiusi", "1", [] { EXPECT_EQ(impostazioni().gyMandatiChiusi, 1); }},
        {"PARAMETRI", "MettiCatPesi", "1", [] { EXPECT_EQ(opzioniColonne().gyColonneOpz1, 1); EXPECT_EQ(opzioniColonne().gyColonneOpz2, 0); }},
        {"PARAMETRI", "CrtXprodotto", "45", [] { EXPECT_EQ(opzioniColonne().gyColonneOpz2, 45); EXPECT_EQ(opzioniColonne().gyColonneOpz1, 0); }},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        // A new environment for each row, so an entry set by one row does not decide the outcome
        // of another.
        TestEnv env;
        env.setIni(c.section, c.key, c.value);
        ASSERT_TRUE(env.start(""));
        c.check();
    }
}

TEST(Impostazioni, SharedFileSettingsComeFromTheSharedFile)
{
    TestEnv env;
    const QString shared = env.root() + "shared.ini";
    // Both files hold different values for the same key, so the number that arrives shows which
    // file was read: 70 from the shared one, not 60.
    ScriviIni(shared, "PARAMETRI", "PercMax", "70");
    ScriviIni(shared, "PARAMETRI", "MANDATO", "5-7");
    env.setIni("PARAMETRI", "PercMax", "60");
    env.setIni("PARAMETRI", "DECIMALI", "3");
    // The reverse case: the shared value 0 must lose against the local 3.
    ScriviIni(shared, "PARAMETRI", "DECIMALI", "0");
    // The entry takes effect only because the file exists by now; a missing one would send the
    // start back to the local file.
    env.setIni("PATH", "Fileini", shared);
    ASSERT_TRUE(env.start(""));
    EXPECT_FLOAT_EQ(impostazioni().gsgPercMax, 70.0f);
    EXPECT_EQ(impostazioni().gyCifreMandato1, 5);
    EXPECT_EQ(impostazioni().gyCifreMandato2, 7);
    EXPECT_EQ(impostazioni().giDecimali, 3);  // a local-file setting
}

// A level too big for any number is as unknown as 99999: it must not read as
// level 0, which opens a function of its own.
TEST(Avvio, LevelBeyondAnyNumberIsUnknown)
{
    struct Caso { const char* nome; QString livello; int atteso; };
    // The size of the value decides, not the length of the text: 100000 zeros followed by a 5 are
    // still 5, while a one followed by 100000 zeros is held at 32767. D works as an exponent sign
    // like E. Values too small for a double are truly zero and give level 0. Even a huge negative
    // number counts as unknown.
    const Caso casi[] = {
        {"five digits", QStringLiteral("99999"), 32767},
        {"exponent beyond double", QStringLiteral("1e309"), 32767},
        {"negative exponent beyond double", QStringLiteral("-1e309"), 32767},
        {"exponent with D", QStringLiteral("1D400"), 32767},
        {"100000 digits", QString(100000, u'9'), 32767},
        {"one and 100000 zeros", QStringLiteral("1") + QString(100000, u'0'), 32767},
        {"100000 digits then text", QString(100000, u'7') + QStringLiteral("xyz"), 32767},
        {"tiny fraction is zero", QStringLiteral("0.") + QString(100000, u'0') + QStringLiteral("1"), 0},
        {"underflowing exponent is zero", QStringLiteral("1e-400"), 0},
        {"leading zeros", QString(100000, u'0') + QStringLiteral("5"), 5},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        TestEnv env;
        resetGlobals();
        msgbox_script::clear();
        ParametriAvvio p;
        ASSERT_EQ(Inizializzazione(p, QStringLiteral("ABC|") + c.livello), EsitoInizializzazione::Ok);
        EXPECT_EQ(p.Livello, c.atteso);
        // -1e309 in particular must not be taken for the -1 that switches tracing on.
        EXPECT_EQ(impostazioni().giModoTraccia, 0);
    }
}
