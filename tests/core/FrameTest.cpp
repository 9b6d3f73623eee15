// The main frame: start levels, menus, personalisation type, background,
// minimum size, the function windows and their closing.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSettings>
#include <memory>

#include "core/FineProgramma.h"
#include "core/FrameFixture.h"
#include "core/ui/Geometria.h"
#include "core/Globals.h"
#include "core/Impostazioni.h"
#include "core/Sessione.h"
#include "core/db/Connessioni.h"
#include "core/startup/BloccoLavoro.h"
#include "core/ui/MenuHooks.h"
#include "core/ui/Startup.h"
#include "core/ui/AvvioAvvisi.h"
#include "personalisation/ui/CkPersCl.h"
#include "personalisation/ui/FinestrePersonalizzazione.h"
#include "platform/ini/Ini.h"
#include "platform/ui/MsgBox.h"
#include "support/TestEnv.h"

using namespace vestra;

namespace {

// Runs the main frame through whole starts, each made from a command line of fields parted by
// bars, and checks what the load, the first activation and the closing of a window leave behind.
// The load sets size, place, menus and background, and a later activation opens the function
// window of the level. Tests therefore call avvia first and attiva second, and write settings
// before either. Results are read from the frame, from the settings file, from the scripted
// message boxes and from the exit codes the fixture records.
class FrameTest : public test::FrameFixture {
protected:
    void SetUp() override
    {
        // A fatal failure in the base set-up returns only from that function; this wrapper stops
        // the derived set-up as well.
        ASSERT_NO_FATAL_FAILURE(FrameFixture::SetUp());
        // Set after the base set-up and before any frame exists; the base tear-down puts empty
        // hooks back, so the next test has to set it again.
        menuHooks().creaFinestraFunzione = creaFinestraPersonalizzazione;
    }

    // Start-up with a command line, then the frame's load.
    Startup* avvia(const QString& riga = QString())
    {
        // The old frame goes first, then the databases are closed, and only then does the new
        // start run, so two starts in one test never overlap. Pointers taken from the earlier
        // frame are dead from here on.
        frame.reset();
        ChiudiDataBase();
        // Non-fatal checks, because the fatal ones need a function that returns void.
        EXPECT_TRUE(env.start(riga));
        EXPECT_TRUE(CreaDatabaseMancanti());
        frame = std::make_unique<Startup>(env.avvio);
        EXPECT_TRUE(frame->Carica());
        return frame.get();
    }
    void attiva()
    {
        // Sent directly, so the frame handles it before the call returns, without being shown or
        // given the focus by a window manager.
        QEvent e(QEvent::WindowActivate);
        QCoreApplication::sendEvent(frame.get(), &e);
    }
    bool menuVisibili() const
    {
        // A menu's own isVisible tells whether it is popped up; whether it is offered in the bar
        // is a property of its action.
        return frame->Mu_end()->isVisible() && frame->Mu_Base()->menuAction()->isVisible()
            && frame->Mu_tipo()->menuAction()->isVisible();
    }
    bool menuNascosti() const
    {
        // Not the opposite of menuVisibili: with one menu shown and two hidden both functions
        // return false, so a half-done switch is caught.
        return !frame->Mu_end()->isVisible() && !frame->Mu_Base()->menuAction()->isVisible()
            && !frame->Mu_tipo()->menuAction()->isVisible();
    }
    int finestreAperte() const { return static_cast<int>(frame->areaLavoro()->subWindowList().size()); }
    // Reads the file itself, so it proves what was written and not just what the program holds in
    // memory.
    QString ini(const QString& s, const QString& k) const { return LeggiIni(env.localIni(), s, k); }
};

} // namespace

TEST_F(FrameTest, LevelsDecideSizeMenusAndWhatActivationOpens)
{
    // The test screen is 1024 x 768 pixels (15360 x 11520 twips): base size
    // 12230 x 9120, work area 15480 x 11640 twips; the frame is never taller
    // than the screen.
    struct Caso {
        // The level is the second field; the empty line is an ordinary start, and level 9 behaves
        // the same way.
        const char* riga;
        int larghezzaCarico, altezzaCarico;   // after the load
        bool menu;                            // the three main menus shown
        const char* finestra;                 // opened at activation ("" none)
        int larghezza, altezza;               // after the first activation
    } casi[] = {
        {"ABC|0", 12230, 9120, false, "CkPersCl", 12230, 9120},
        {"ABC|1", 12230, 9120, false, "CkPersCl", 12230, 9120},
        {"ABC|2", 10500, 11520, false, "GesPerformance", 10500, 11520},
        {"ABC|3", 7600, 5200, false, "PersClAu", 7600, 5200},
        {"ABC|4", 12230, 9120, false, "PersPort", 13620, 9120},
        {"", 12230, 9120, true, "", 12230, 9120},
        {"ABC|9", 12230, 9120, true, "", 12230, 9120},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.riga);
        avvia(QString::fromLatin1(c.riga));
        EXPECT_EQ(WidthTwips(frame.get()), c.larghezzaCarico);
        EXPECT_EQ(HeightTwips(frame.get()), c.altezzaCarico);
        EXPECT_EQ(menuVisibili(), c.menu);
        // A false from menuVisibili would also fit a mix of shown and hidden menus, so all three
        // are checked as hidden.
        if (!c.menu) {
            EXPECT_TRUE(menuNascosti());
        }
        EXPECT_EQ(frame->windowTitle(), QStringLiteral("(TEST)"));

        attiva();
        // Checked on every row, including those where activation opens no window.
        EXPECT_EQ(sessione().gyChiamante, 70);
        const QString atteso = QString::fromLatin1(c.finestra);
        if (atteso.isEmpty()) {
            EXPECT_EQ(finestreAperte(), 0);
        } else {
            // Fatal, because the next line takes the first element of the list.
            ASSERT_EQ(finestreAperte(), 1);
            EXPECT_EQ(frame->areaLavoro()->subWindowList().first()->widget()->objectName(), atteso);
        }
        // Activation may resize the frame: level 4 loads 12230 wide and grows to 13620 once its
        // window opens, while the other rows keep their loaded size.
        EXPECT_EQ(WidthTwips(frame.get()), c.larghezza);
        EXPECT_EQ(HeightTwips(frame.get()), c.altezza);

        // Every later activation while no client is current shows the same
        // window again, never a second one.
        attiva();
        EXPECT_EQ(finestreAperte(), atteso.isEmpty() ? 0 : 1);
        // The list is not emptied between rows, so an exit in one row fails the later ones too.
        EXPECT_TRUE(uscite.empty());
    }
}

TEST_F(FrameTest, CheckWindowModeFollowsTheEntry)
{
    avvia(QStringLiteral("ABC|1"));
    attiva();
    // The cast gives null both for a missing window and for one of another class, hence the fatal
    // check before it is used.
    auto* ck = qobject_cast<CkPersCl*>(frame->finestraFunzione(1));
    ASSERT_NE(ck, nullptr);
    EXPECT_FALSE(ck->elencoClienti());
    EXPECT_TRUE(ck->windowTitle().startsWith(QStringLiteral("CONTROLLO PERSONALIZZAZIONE DEL PORTAFOGLIO   | Tipo: ")));

    // The fields after the level are left, top and client code.
    avvia(QStringLiteral("ABC|0|100|200|123"));
    attiva();
    ck = qobject_cast<CkPersCl*>(frame->finestraFunzione(0));
    ASSERT_NE(ck, nullptr);
    EXPECT_TRUE(ck->elencoClienti());
    // Client 123 has no limits: the check window ends the program at once.
    EXPECT_EQ(uscite, std::vector<int>{0});
    // Neither 100 nor 200 twips is a whole number of 15-twip pixels, so the place must be kept in
    // twips and not worked back from pixels.
    EXPECT_EQ(LeftTwips(frame.get()), 100);
    EXPECT_EQ(TopTwips(frame.get()), 200);
}

TEST_F(FrameTest, UnknownLevelEndsAtFirstActivationAndACurrentClientOpensNothing)
{
    avvia(QStringLiteral("ABC|7"));
    // The load accepts the unknown level; only the activation records exit code 0.
    EXPECT_TRUE(uscite.empty());
    attiva();
    EXPECT_EQ(uscite, std::vector<int>{0});

    uscite.clear();
    avvia(QStringLiteral("ABC|0"));
    // Set between load and activation, because the activation is what looks at it: with no client
    // current, this same command line opens the check window.
    sessione().glCliCodice = 42;
    attiva();
    EXPECT_EQ(finestreAperte(), 0);
}

TEST_F(FrameTest, LevelsUpToFourPullTheFrameInsideTheScreen)
{
    // 5000 + 12230 runs past the screen (15360): the left comes back, at
    // every level.
    avvia(QStringLiteral("ABC|0|5000|0"));
    // 15360 - 12230 = 3130, the furthest left at which the whole width still fits.
    EXPECT_EQ(LeftTwips(frame.get()), 15360 - 12230);
    avvia(QStringLiteral("ABC|9|5000|0"));
    EXPECT_EQ(LeftTwips(frame.get()), 15360 - 12230);
    avvia(QStringLiteral("ABC|9|1000|0"));
    // 1000 + 12230 = 13230 stays within 15360, so the place asked for is kept.
    EXPECT_EQ(LeftTwips(frame.get()), 1000);
    // An ordinary start with no place asked for opens in the middle.
    avvia(QStringLiteral("ABC|9"));
    // That is 1565 from the left and 1200 from the top.
    EXPECT_EQ(LeftTwips(frame.get()), (15360 - 12230) / 2);
    EXPECT_EQ(TopTwips(frame.get()), (11520 - 9120) / 2);
}

TEST_F(FrameTest, CheckWindowHeightComesFromTheSharedSettings)
{
    struct Caso {
        const char* valore;
        int altezza;
    } casi[] = {{"", 9120}, {"7000", 7000}, {"99999", 11520}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.valore);
        // Written before the start, so that the start and the activation after it both find the
        // value in place.
        env.setIni(QStringLiteral("PARAMETRI"), QStringLiteral("PpEleCLiH"), QString::fromLatin1(c.valore));
        avvia(QStringLiteral("ABC|0"));
        attiva();
        EXPECT_EQ(HeightTwips(frame.get()), c.altezza);
    }
}

TEST_F(FrameTest, PersonalisationTypeIsWrittenAndSurvivesARestart)
{
    avvia();
    EXPECT_EQ(frame->Mu_PersPort(2)->text(), QStringLiteral("Imposta &Performance"));
    // With nothing stored the type is Performance, and the third entry of the menu is worded to
    // match.
    EXPECT_TRUE(frame->Mu_Perf()->isChecked());
    EXPECT_FALSE(frame->Mu_Rend()->isChecked());

    // One trigger must reach the file, the settings in memory and the menu text together; the
    // following lines check each of them.
    frame->Mu_Rend()->trigger();
    EXPECT_EQ(ini(QStringLiteral("PARAMETRI"), QStringLiteral("personalizzazione")), QStringLiteral("1"));
    EXPECT_EQ(impostazioni().gyTipoPersonalizzazione, 1);
    EXPECT_EQ(frame->Mu_PersPort(2)->text(), QStringLiteral("Imposta &Rendimenti"));

    // A new frame on the same environment has to come up with the type written above, ticks and
    // wording included.
    avvia();
    EXPECT_EQ(impostazioni().gyTipoPersonalizzazione, 1);
    EXPECT_EQ(frame->Mu_PersPort(2)->text(), QStringLiteral("Imposta &Rendimenti"));
    EXPECT_TRUE(frame->Mu_Rend()->isChecked());
    EXPECT_FALSE(frame->Mu_Perf()->isChecked());

    frame->Mu_Perf()->trigger();
    EXPECT_EQ(ini(QStringLiteral("PARAMETRI"), QStringLiteral("personalizzazione")), QStringLiteral("0"));
    EXPECT_EQ(frame->Mu_PersPort(2)->text(), QStringLiteral("Imposta &Performance"));

    // The per-client limits window is wider only for the Performance type.
    frame->Mu_Rend()->trigger();
    // Stays at the base 12230, where a start at level 4 with the default type grows to 13620.
    frame->Mu_PersPort(4)->trigger();
    EXPECT_EQ(WidthTwips(frame.get()), 12230);
}

TEST_F(FrameTest, BackgroundColourAndPicture)
{
    const QString immagine = env.root() + QStringLiteral("sfondo.png");
    QImage img(20, 10, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(immagine));
    const QString rotta = env.root() + QStringLiteral("rotta.png");
    QFile f(rotta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file exists but cannot be decoded, which sets it apart from the row whose file is
    // missing: that one passes in silence, this one shows a message.
    f.write("not a picture");
    f.close();

    struct Caso {
        const char* nome;
        QString colore;
        QString immagine;
        // A default QColor is invalid and stands for no colour applied, which is also the outcome
        // for text that is not a number.
        QColor coloreAtteso;
        bool conImmagine;
        bool messaggio;
    } casi[] = {
        {"niente", QString(), QString(), QColor(), false, false},
        // red 192 + 256 * green 128 + 65536 * blue 64
        {"colore", QStringLiteral("4227264"), QString(), QColor(192, 128, 64), false, false},
        {"colore non numerico", QStringLiteral("rosso"), QString(), QColor(), false, false},
        {"immagine", QString(), immagine, QColor(), true, false},
        {"immagine mancante", QString(), env.root() + QStringLiteral("manca.png"), QColor(), false, false},
        {"immagine rotta", QString(), rotta, QColor(), false, true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Both keys are written on every row, empty ones too, so no row inherits the colour or
        // picture of the one before.
        env.setIni(QStringLiteral("SFONDO"), QStringLiteral("colore"), c.colore);
        env.setIni(QStringLiteral("SFONDO"), QStringLiteral("image"), c.immagine);
        avvia();
        EXPECT_EQ(frame->areaLavoro()->colore(), c.coloreAtteso);
        EXPECT_EQ(frame->areaLavoro()->haImmagine(), c.conImmagine);
        const auto& mostrati = msgbox_script::shown();
        if (c.messaggio) {
            // The loop itself never empties the list of messages; the one row that expects a
            // message comes last.
            ASSERT_EQ(mostrati.size(), 1u);
            EXPECT_EQ(mostrati[0].title, QStringLiteral("IMMAGINE DI SFONDO NON APPLICABILE"));
            EXPECT_EQ(mostrati[0].text, rotta);
            // Not tried again at the next start.
            EXPECT_EQ(ini(QStringLiteral("SFONDO"), QStringLiteral("image")), QString());
            EXPECT_TRUE(impostazioni().gsImmagineSfondo.isEmpty());
        } else {
            EXPECT_TRUE(mostrati.empty());
        }
    }
}

TEST_F(FrameTest, ReportEngineFailureIsReportedAndStartGoesOn)
{
    bool chiesto = false;
    // Installed before the start, which is when it is called; returning false plays an engine that
    // did not open.
    menuHooks().apriMotoreStampa = [&] {
        chiesto = true;
        return false;
    };
    // avvia itself expects the load to succeed, so this call also proves that the failure does not
    // stop the start.
    avvia();
    EXPECT_TRUE(chiesto);
    EXPECT_EQ(msgbox_script::shownTexts(), QStringList{QStringLiteral("ERRORE NELLA GESTIONE STAMPE")});
}

TEST_F(FrameTest, FrameIsHeldToItsMinimumSize)
{
    avvia();
    // Qt holds back the resize event of a hidden widget until it is shown, so the frame must be
    // visible to react to the sizes set below.
    frame->show();
    QCoreApplication::processEvents();
    ImpostaHeightTwips(frame.get(), 3000);
    QCoreApplication::processEvents();
    EXPECT_GE(HeightTwips(frame.get()), 5000);

    // Each side is tried alone, so a correction of the height cannot pass for one of the width.
    ImpostaWidthTwips(frame.get(), 8000);
    QCoreApplication::processEvents();
    EXPECT_GE(WidthTwips(frame.get()), 9000);
    frame->hide();
}

TEST_F(FrameTest, ClosingTheFunctionWindows)
{
    struct Caso {
        const char* riga;
        int indice;
        // The two flags are separate: every row ends the program, but only levels 2 and 3 bring
        // the menus back.
        bool finisce;
        bool menuDopo;
    } casi[] = {
        {"ABC|0", 0, true, false},
        {"ABC|2", 2, true, true},
        {"ABC|3", 3, true, true},
        {"ABC|4", 4, true, false},           // list mode (no client): the program ends
        {"ABC|4|0|0|123", 4, true, false},   // single client: the program ends
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.riga);
        // Cleared before the start, so the count after the close covers start, activation and
        // close: exactly one exit in all.
        uscite.clear();
        avvia(QString::fromLatin1(c.riga));
        attiva();
        QWidget* w = frame->finestraFunzione(c.indice);
        ASSERT_NE(w, nullptr);
        // Shows that menus found visible after the close were brought back by the close.
        EXPECT_TRUE(menuNascosti());
        w->close();
        EXPECT_EQ(uscite.size(), c.finisce ? 1u : 0u);
        EXPECT_EQ(menuVisibili(), c.menuDopo);
    }
}

TEST_F(FrameTest, CheckWindowRecordsItsSettingsWhenItCloses)
{
    env.setIni(QStringLiteral("PARAMETRI"), QStringLiteral("CkCChiusi"), QStringLiteral("1"));
    avvia(QStringLiteral("ABC|0"));
    attiva();
    // Changed while the window is open, so the 8000 stored below can only come from the frame's
    // height at the close.
    ImpostaHeightTwips(frame.get(), 8000);
    frame->finestraFunzione(0)->close();
    EXPECT_EQ(ini(QStringLiteral("PARAMETRI"), QStringLiteral("PpEleCLiH")), QStringLiteral("8000"));
    EXPECT_EQ(ini(QStringLiteral("PARAMETRI"), QStringLiteral("CkCChiusi")), QStringLiteral("1"));
    // No stored width: 3600 on a work area above 13000 twips.
    EXPECT_EQ(ini(QStringLiteral("PARAMETRI"), QStringLiteral("sXcLenCol2")), QStringLiteral("3600"));
    EXPECT_EQ(uscite, std::vector<int>{0});
}

TEST_F(FrameTest, MissingSettingsFileShowsTheMakerWindowAndEnds)
{
    env.removeIni();
    resetGlobals();
    // A local set of start parameters, because avvia expects a start that succeeds; the fixture's
    // own frame stays empty.
    ParametriAvvio avvio;
    Inizializzazione(avvio, QString());
    ASSERT_TRUE(avvio.AvvioFallito);
    Startup s(avvio);
    // The maker window is modal: close it as soon as it shows.
    QMetaObject::invokeMethod(
        &s,
        [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == QStringLiteral("InfZorvi") && w->isVisible())
                    w->close();
        },
        Qt::QueuedConnection);
    // False tells the caller that the start must not go on.
    EXPECT_FALSE(s.Carica());
}

TEST_F(FrameTest, ScreenshotOfTheMainWindow)
{
    // 64 + 256 * 128 + 65536 * 128 = 8421440.
    env.setIni(QStringLiteral("SFONDO"), QStringLiteral("colore"), QStringLiteral("8421440"));   // 64,128,128
    avvia();
    frame->show();
    QCoreApplication::processEvents();
    // The widget paints itself into the pixmap, so what covers it on the screen does not matter.
    // No pixels are compared: the test asks for a picture that can be saved.
    const QPixmap foto = frame->grab();
    ASSERT_FALSE(foto.isNull());
    // Kept beside the test program and not in the environment's folder, and overwritten at each
    // run.
    const QString file = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("main_window.png"));
    EXPECT_TRUE(foto.save(file));
    frame->hide();
}

// The settings' base folder (key FILE) names a folder that holds no book, or
// a file: the start says first that the book's data file is not there
// ("DATABASE … INESISTENTE", Cancel ends it) and writes nothing there. On a
// book, the working folders it lacks are made once the book has opened.
TEST_F(FrameTest, AStartWithoutABookSaysSoFirstAndWritesNothingWhereItLooked)
{
    // A normal start comes first, leaving a complete book under the base folder for the last part
    // of the test.
    ASSERT_TRUE(env.start());
    ChiudiDataBase();
    const auto avviaSu = [&](const QString& base) {
        frame.reset();
        ChiudiDataBase();
        env.setIni("PATH", "FILE", base);
        resetGlobals();
        msgbox_script::clear();
        // One Cancel is queued for the missing-database message; on a good base no message appears
        // and the answer is not used.
        msgbox_script::pushAnswer(vbCancel);
        // The initialisation succeeds even on a base without a book; the missing data file only
        // comes out in the frame's load.
        EXPECT_EQ(Inizializzazione(env.avvio, QString()), EsitoInizializzazione::Ok);
        frame = std::make_unique<Startup>(env.avvio);
        return frame->Carica();
    };
    const QString vuota = env.root() + "vuota";
    const QString file = env.root() + "non-una-cartella.txt";
    ASSERT_TRUE(QDir().mkpath(vuota));
    {
        // The inner block closes the file, so its text is on disk before the start meets it.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("appunti\n");
    }
    for (const QString& base : {vuota, file}) {
        SCOPED_TRACE(base.toStdString());
        EXPECT_FALSE(avviaSu(base));
        // The base is given without a closing slash, so the path in the message must have gained
        // one.
        EXPECT_EQ(msgbox_script::shownTexts(), QStringList{"DATABASE " + base + "/TEST/DatiDV.mdb INESISTENTE"});
    }
    // Hidden entries are listed too, so even a hidden file left behind would fail this.
    EXPECT_TRUE(QDir(vuota).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    EXPECT_TRUE(QFileInfo(file).isFile());

    // Fatal, because the checks that the folders are made again mean nothing if they were never
    // removed.
    ASSERT_TRUE(QDir(env.baseDir() + "save").removeRecursively());
    ASSERT_TRUE(QDir(env.baseDir() + "temp").removeRecursively());
    EXPECT_TRUE(avviaSu(env.baseDir()));
    EXPECT_TRUE(msgbox_script::shownTexts().isEmpty()) << msgbox_script::shownTexts().join(" | ").toStdString();
    EXPECT_TRUE(QFileInfo(env.baseDir() + "save/TEST").isDir());
    EXPECT_TRUE(QFileInfo(env.baseDir() + "temp").isDir());
    EXPECT_EQ(percorsi().gsCartellaTemp, env.baseDir() + "temp/");
    frame.reset();
    SbloccaLavoro();
}
