// Window geometry: where windows reopen, how they are kept on the screen,
// minimum sizes and the placing of the client-list pop-up.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <cstdlib>

#include "core/ui/Geometria.h"
#include "core/Globals.h"
#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/StatoCore.h"
#include "core/ui/StatoFinestre.h"
#include "core/Versione.h"
#include "platform/ini/Ini.h"
#include "vestra/BuildInfo.h"
#include "support/Cornice.h"

using namespace vestra;

namespace {

// A screen of 15000 x 10000 twips with no panel, unless a test says so.
class GeometryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetGlobals();
        ASSERT_TRUE(dir.isValid());
        percorsi().gsFileIni = dir.filePath(QStringLiteral("prova.ini"));
        modificaImpostazioni().giLarghezzaArea = 15120;
        modificaImpostazioni().giAltezzaArea = 10120;
        impostaSchermoDiProva(Schermo{15000, 10000, QRect()});
        frame.setObjectName(QStringLiteral("Startup"));
        MuoviTwips(&frame, 1500, 1200, 9000, 6000);
        impostaFinestraPrincipale(&frame);
    }
    void TearDown() override
    {
        impostaSchermoDiProva(std::nullopt);
        impostaFinestraPrincipale(nullptr);
        resetGlobals();
    }
    QString ini(const QString& section, const QString& key) const { return LeggiIni(percorsi().gsFileIni, section, key); }
    void setIni(const QString& section, const QString& key, const QString& v) { ScriviIni(percorsi().gsFileIni, section, key, v); }
    // A window's stored place and size (twips), in its normal state; without
    // `dimx` its stored width is left unwritten.
    void luogoSalvato(const QString& nome, const QString& posx, const QString& posy, const QString& dimy,
                      const char* dimx = "6000")
    {
        setIni(nome, QStringLiteral("WSTATE"), QStringLiteral("0"));
        setIni(nome, QStringLiteral("POSX"), posx);
        setIni(nome, QStringLiteral("POSY"), posy);
        if (dimx)
            setIni(nome, QStringLiteral("DIMX"), QString::fromLatin1(dimx));
        setIni(nome, QStringLiteral("DIMY"), dimy);
    }

    QTemporaryDir dir;
    QMainWindow frame;
};

QWidget* nuovaFinestra(const QString& nome, bool fissa, QWidget* owner)
{
    auto* w = new QWidget(owner, Qt::Window);
    w->setObjectName(nome);
    if (fissa)
        w->setFixedSize(400, 300);
    else
        w->resize(400, 300);
    return w;
}

} // namespace

TEST_F(GeometryTest, TwipsSurviveThePixelGrid)
{
    QWidget w;
    MuoviTwips(&w, 0, 0, 12230, 9120);
    EXPECT_EQ(WidthTwips(&w), 12230);
    EXPECT_EQ(HeightTwips(&w), 9120);
    // Once the size changes in pixels, the pixels count.
    w.resize(100, 100);
    EXPECT_EQ(WidthTwips(&w), 1500);
}

TEST_F(GeometryTest, SaveWritesStateSizeAndPositionByBorderAndState)
{
    struct Caso {
        const char* nome;
        bool fissa;
        int stato;
        const char* wstate;
        const char* dimx;
        const char* posx;
    } casi[] = {
        {"Normale", false, 0, "0", "6000", "750"},
        {"Fissa", true, 0, "0", "", "750"},
        // Closed maximised or minimised: the place it goes back to.
        {"Massima", false, 2, "2", "6000", "750"},
        {"Minima", false, 1, "2", "6000", "750"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        QWidget* w = nuovaFinestra(QString::fromLatin1(c.nome), c.fissa, &frame);
        if (c.fissa)
            w->setFixedSize(400, 300);
        MuoviTwips(w, 750, 900, c.fissa ? 6000 : 6000, 4500);
        ImpostaStatoFinestra(w, c.stato);
        SalvaFinestra(w, QStringLiteral("AF"));
        const QString sez = QString::fromLatin1(c.nome) + QStringLiteral("AF");
        EXPECT_EQ(ini(sez, QStringLiteral("WSTATE")), QString::fromLatin1(c.wstate));
        EXPECT_EQ(ini(sez, QStringLiteral("DIMX")), QString::fromLatin1(c.dimx));
        EXPECT_EQ(ini(sez, QStringLiteral("POSX")), QString::fromLatin1(c.posx));
        delete w;
    }
}

TEST_F(GeometryTest, ClosedMaximisedOrMinimisedReopensMaximisedAndKeepsTheReference)
{
    for (int stato : {1, 2}) {
        SCOPED_TRACE(stato);
        QWidget* w = nuovaFinestra(QStringLiteral("Fin%1").arg(stato), false, &frame);
        ImpostaStatoFinestra(w, stato);
        SalvaFinestra(w);
        delete w;

        QWidget opener;
        statoFinestre().gfrmRiferimento = &opener;
        QWidget* again = nuovaFinestra(QStringLiteral("Fin%1").arg(stato), false, &frame);
        RipristinaFinestra(again);
        EXPECT_EQ(StatoFinestra(again), 2);
        EXPECT_EQ(statoFinestre().gfrmRiferimento.data(), &opener);
        delete again;
        statoFinestre().gfrmRiferimento.clear();
    }
}

// A window closed maximised opens maximised over the place and size it goes
// back to: kept to the twip through a close, brought onto the screen when
// stored off it, as a normal window's.
TEST_F(GeometryTest, ClosedMaximisedReopensMaximisedOverItsNormalPlaceOnTheScreen)
{
    struct Caso {
        const char* nome;
        const char* posx;
        const char* posy;
        const char* dimy;
        QRect atteso;          // twips, as stored again at the close
    } casi[] = {
        {"sullo schermo", "1000", "1230", "4520", QRect(1000, 1230, 6000, 4520)},
        {"fuori in alto a destra", "20000", "-5000", "4500", QRect(9000, 2750, 6000, 4500)},
        {"fuori in basso", "1000", "9000", "4500", QRect(1000, 5500, 6000, 4500)},
        {"piu' alta dello schermo", "1000", "500", "12000", QRect(1000, 0, 6000, 10000)},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const QString nome = QStringLiteral("Max") + QString::fromLatin1(c.nome).remove(QLatin1Char(' '));
        luogoSalvato(nome, QString::fromLatin1(c.posx), QString::fromLatin1(c.posy), QString::fromLatin1(c.dimy));
        setIni(nome, QStringLiteral("WSTATE"), QStringLiteral("2"));
        QWidget* w = nuovaFinestra(nome, false, &frame);
        RipristinaFinestra(w, true);
        EXPECT_EQ(StatoFinestra(w), 2);
        SalvaFinestra(w);
        EXPECT_EQ(ini(nome, QStringLiteral("WSTATE")), QStringLiteral("2"));
        EXPECT_EQ(QRect(ini(nome, QStringLiteral("POSX")).toInt(), ini(nome, QStringLiteral("POSY")).toInt(),
                        ini(nome, QStringLiteral("DIMX")).toInt(), ini(nome, QStringLiteral("DIMY")).toInt()),
                  c.atteso);
        delete w;
    }
}

TEST_F(GeometryTest, RestorePlacesByStoredValuesOrByTheOpener)
{
    QMainWindow opener;
    opener.setCentralWidget(new QWidget);
    MuoviTwips(&opener, 3000, 2000, 6000, 4500);
    opener.show();   // lays out its client area
    // The top left of the opener's client area, 90 twips higher.
    const QPoint cliente(LeftTwips(&opener) + std::abs(WidthTwips(&opener) - InnerWidthTwips(&opener)) / 2,
                         TopTwips(&opener) + std::abs(HeightTwips(&opener) - InnerHeightTwips(&opener)) - 90);

    struct Caso {
        const char* nome;
        bool flag;
        const char* posx;
        const char* posy;
        int xEsplicita;
        QPoint atteso;       // left, top in twips
    } casi[] = {
        {"vuoto, flag falso", false, "", "", 0, cliente},
        {"vuoto, flag vero", true, "", "", 0, cliente},
        {"valori, flag falso", false, "4500", "3000", 0, cliente},
        {"valori, flag vero", true, "4500", "3000", 0, QPoint(4500, 3000)},
        {"esplicito", true, "4500", "3000", 6000, QPoint(6000, 3000)},
        // -1 centres the window on the screen: (15000 - 6000) / 2.
        {"POSX -1", true, "-1", "3000", 0, QPoint(4500, 3000)},
    };
    int n = 0;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const QString nome = QStringLiteral("Dlg%1").arg(n++);
        luogoSalvato(nome, QString::fromLatin1(c.posx), QString::fromLatin1(c.posy), QStringLiteral("4500"));
        QWidget* w = nuovaFinestra(nome, false, &frame);
        statoFinestre().gfrmRiferimento = &opener;
        RipristinaFinestra(w, c.flag, c.xEsplicita, 0);
        EXPECT_EQ(QPoint(LeftTwips(w), TopTwips(w)), c.atteso);
        EXPECT_EQ(WidthTwips(w), 6000);
        EXPECT_TRUE(statoFinestre().gfrmRiferimento.isNull());
        delete w;
    }
}

TEST_F(GeometryTest, WithoutOpenerTheMainFramePlacesAndAClosedOpenerIsNoDanger)
{
    auto* opener = new QWidget;
    statoFinestre().gfrmRiferimento = opener;
    delete opener;   // gone before the window opens
    QWidget* w = nuovaFinestra(QStringLiteral("Senza"), false, nullptr);
    RipristinaFinestra(w);
    EXPECT_EQ(QPoint(LeftTwips(w), TopTwips(w)), QPoint(1500, 1200 - 90));
    delete w;
}

TEST_F(GeometryTest, FixedBorderReopensAtItsDesignedSize)
{
    setIni(QStringLiteral("Fissa"), QStringLiteral("DIMX"), QStringLiteral("9999"));
    setIni(QStringLiteral("Fissa"), QStringLiteral("DIMY"), QStringLiteral("9999"));
    QWidget* w = nuovaFinestra(QStringLiteral("Fissa"), true, &frame);
    RipristinaFinestra(w, true);
    EXPECT_EQ(WidthTwips(w), 6000);
    EXPECT_EQ(HeightTwips(w), 4500);
    delete w;
}

TEST_F(GeometryTest, RestoreKeepsTheWindowBesideThePanel)
{
    // Panel of 40 px (600 twips) at each side in turn of a 1000 x 666 px screen.
    struct Caso {
        const char* lato;
        QRect pannello;
        const char* posx;
        const char* posy;
        const char* dimy;
        QPoint atteso;
        int altezza;
    } casi[] = {
        // Bottom edge under a bottom panel: moved up to touch it.
        {"sotto", QRect(0, 626, 1000, 40), "1000", "7000", "4500", QPoint(1000, 10000 - 4500 - 600), 4500},
        // Higher than the screen: shrunk to the screen and put at the top.
        {"troppo alta", QRect(), "1000", "500", "12000", QPoint(1000, 0), 10000},
        // Right edge past a right-hand panel.
        {"destra", QRect(960, 0, 40, 666), "12000", "1000", "4500", QPoint(15000 - 6000 - 600, 1000), 4500},
        // Left panel: a window at left 0 moves right by the panel's width.
        {"sinistra", QRect(0, 0, 40, 666), "0", "1000", "4500", QPoint(600, 1000), 4500},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.lato);
        impostaSchermoDiProva(Schermo{15000, 10000, c.pannello});
        const QString nome = QStringLiteral("Pan") + QString::fromLatin1(c.lato).remove(QLatin1Char(' '));
        luogoSalvato(nome, QString::fromLatin1(c.posx), QString::fromLatin1(c.posy), QString::fromLatin1(c.dimy));
        QWidget* w = nuovaFinestra(nome, false, &frame);
        RipristinaFinestra(w, true);
        EXPECT_EQ(QPoint(LeftTwips(w), TopTwips(w)), c.atteso);
        EXPECT_EQ(HeightTwips(w), c.altezza);
        delete w;
    }
}

// Without a stored size a window opens at the size it was designed for,
// never past the screen less its panel; a stored place off the screen comes
// back onto it.
TEST_F(GeometryTest, DesignSizeAndPlacesOffTheScreen)
{
    struct Caso {
        const char* nome;
        QRect pannello;        // px, on a 1000 x 666 px screen
        QSize progetto;        // twips; empty: none named
        const char* posx;
        const char* posy;
        const char* dimy;
        QRect atteso;          // twips
    } casi[] = {
        {"progetto", QRect(), QSize(9000, 6000), "1000", "1000", "", QRect(1000, 1000, 9000, 6000)},
        {"senza progetto", QRect(), QSize(), "1000", "1000", "", QRect(1000, 1000, 6000, 4500)},
        {"progetto troppo alto", QRect(0, 626, 1000, 40), QSize(9000, 12000), "1000", "0", "",
         QRect(1000, 0, 9000, 9400)},
        {"salvata troppo alta", QRect(0, 626, 1000, 40), QSize(), "1000", "0", "11000",
         QRect(1000, 0, 6000, 9400)},
        {"fuori a destra", QRect(), QSize(), "20000", "-5000", "", QRect(9000, 2750, 6000, 4500)},
        {"sotto il pannello in alto", QRect(0, 0, 1000, 40), QSize(), "1000", "0", "", QRect(1000, 600, 6000, 4500)},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        impostaSchermoDiProva(Schermo{15000, 10000, c.pannello});
        const QString nome = QStringLiteral("Prog") + QString::fromLatin1(c.nome).remove(QLatin1Char(' '));
        luogoSalvato(nome, QString::fromLatin1(c.posx), QString::fromLatin1(c.posy), QString::fromLatin1(c.dimy), nullptr);
        QWidget* w = nuovaFinestra(nome, false, &frame);
        MuoviTwips(w, 0, 0, 6000, 4500);
        if (!c.progetto.isEmpty())
            ImpostaDimensioniProgetto(w, c.progetto.width(), c.progetto.height());
        RipristinaFinestra(w, true);
        EXPECT_EQ(QRect(LeftTwips(w), TopTwips(w), WidthTwips(w), HeightTwips(w)), c.atteso);
        delete w;
    }
}

// However a window got its place and size (stored, designed, laid out), it
// is shown wholly on the screen's free area, frame included; a minimum size
// the free area cannot hold gives way.
TEST_F(GeometryTest, AShownWindowLiesWhollyOnTheFreeArea)
{
    struct Caso {
        const char* nome;
        QRect pannello;        // px, on a 1000 x 666 px screen (9990 twips)
        const char* posx;
        const char* posy;
        const char* dimy;      // stored outer height, twips
        int minimaAltezza;     // px
        QRect area;            // px: the free area
        bool creata = false;   // its native window made before it is placed
    } casi[] = {
        {"salvata a filo del fondo", QRect(0, 626, 1000, 40), "1000", "600", "9000", 0, QRect(0, 0, 1000, 626)},
        {"salvata fuori in basso a destra", QRect(), "14000", "9000", "6000", 0, QRect(0, 0, 1000, 666)},
        {"piu' alta del minimo possibile", QRect(0, 0, 1000, 40), "1000", "0", "", 900, QRect(0, 40, 1000, 626)},
        // Its title bar too: a window manager frames the window around the
        // place asked for, so a frame put at the top would start above it.
        {"salvata in cima", QRect(), "1000", "0", "6000", 0, QRect(0, 0, 1000, 666)},
        {"salvata in cima, gia' creata", QRect(), "1000", "0", "6000", 0, QRect(0, 0, 1000, 666), true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        impostaSchermoDiProva(Schermo{15000, 9990, c.pannello});
        const QString nome = QStringLiteral("Mostra") + QString::fromLatin1(c.nome).remove(QLatin1Char(' '));
        luogoSalvato(nome, QString::fromLatin1(c.posx), QString::fromLatin1(c.posy), QString::fromLatin1(c.dimy));
        auto* w = new QDialog(nullptr);
        w->setObjectName(nome);
        w->setMinimumHeight(c.minimaAltezza);
        w->resize(400, std::max(300, c.minimaAltezza));
        if (c.creata)
            w->winId();
        RipristinaFinestra(w, true);
        w->show();
        EXPECT_TRUE(prova::incorniciata(w));   // where the user sees it
        // A window manager places the frame, then the window moves it on
        // the screen: the frame gets there when the window system says so.
        EXPECT_TRUE(QTest::qWaitFor([&] { return c.area.contains(w->frameGeometry()); }, prova::limite()))
            << w->frameGeometry().x() << "," << w->frameGeometry().y() << " " << w->frameGeometry().width() << "x"
            << w->frameGeometry().height();
        delete w;
    }
}

// A window opened at the size it was closed with, whatever frame the window
// system gives it: the frame it gets may not be the main frame's (a main
// frame not shown yet, full screen, or a window without a frame of its own).
// Opened and closed five times, it keeps its outer size to the pixel.
TEST_F(GeometryTest, OpenedAndClosedAgainAWindowKeepsItsSizeWhateverFrameItGets)
{
    struct Caso {
        const char* nome;
        Qt::WindowStates principale;   // how the main frame is shown
        bool mostrata;                 // the main frame shown at all
        bool senzaCornice;             // the window has no frame of its own
    } casi[] = {
        {"principale non mostrata", Qt::WindowNoState, false, false},
        {"principale a tutto schermo", Qt::WindowFullScreen, true, false},
        {"principale normale", Qt::WindowNoState, true, false},
        {"finestra senza cornice", Qt::WindowNoState, true, true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        frame.setWindowState(c.principale);
        frame.setVisible(c.mostrata);
        ASSERT_TRUE(QTest::qWaitFor([&] { return frame.isVisible() == c.mostrata; }, prova::limite()));
        if (c.mostrata) {   // as the user sees it before opening a window
            ASSERT_TRUE(prova::incorniciata(&frame));
        }
        const QString nome = QStringLiteral("Cornice") + QString::fromLatin1(c.nome).remove(QLatin1Char(' '));
        luogoSalvato(nome, QStringLiteral("1500"), QStringLiteral("1500"), QStringLiteral("4500"));
        std::vector<QSize> aperture;
        QStringList salvate;
        for (int i = 0; i < 5; ++i) {
            auto* w = new QDialog(nullptr, c.senzaCornice ? Qt::FramelessWindowHint : Qt::WindowFlags());
            w->setObjectName(nome);
            w->resize(400, 300);
            RipristinaFinestra(w, true);
            w->show();
            // Measured as the user sees it: framed by the window system.
            EXPECT_TRUE(prova::incorniciata(w));
            aperture.push_back(w->frameGeometry().size());
            SalvaFinestra(w);
            salvate << ini(nome, QStringLiteral("DIMX")) + QLatin1Char('x') + ini(nome, QStringLiteral("DIMY"));
            delete w;
        }
        for (int i = 1; i < 5; ++i)
            EXPECT_EQ(aperture[i], aperture[0]) << "opening " << i + 1 << ": " << aperture[i].width() << "x"
                                                << aperture[i].height() << " against " << aperture[0].width() << "x"
                                                << aperture[0].height();
        // The size stored is the one read: 6000 x 4500 twips, 400 x 300 px.
        EXPECT_EQ(aperture[0], QSize(400, 300));
        EXPECT_EQ(salvate.join(QLatin1Char(' ')).toStdString(), QStringList(5, QStringLiteral("6000x4500")).join(QLatin1Char(' ')).toStdString());
    }
    frame.setWindowState(Qt::WindowNoState);
    frame.hide();
}

// A window closed before the window system framed it (never shown, or
// closed as soon as shown, before a window manager framed it) stores the
// size it was given, not its client size without a frame: opened and closed
// so five times, it stores the same size each time. The main frame is shown
// framed, so the frame the window is expected to get is not nothing.
TEST_F(GeometryTest, AWindowClosedBeforeItIsFramedKeepsItsSize)
{
    frame.show();
    ASSERT_TRUE(prova::incorniciata(&frame));
    for (const bool mostrata : {false, true}) {
        SCOPED_TRACE(mostrata ? "chiusa appena mostrata" : "mai mostrata");
        const QString nome = mostrata ? QStringLiteral("Mostrata") : QStringLiteral("MaiMostrata");
        luogoSalvato(nome, QStringLiteral("1500"), QStringLiteral("1500"), QStringLiteral("4500"));
        QStringList salvate;
        for (int i = 0; i < 5; ++i) {
            auto* w = new QDialog;
            w->setObjectName(nome);
            w->resize(400, 300);
            RipristinaFinestra(w, true);
            if (mostrata)
                w->show();
            SalvaFinestra(w);
            salvate << ini(nome, QStringLiteral("DIMX")) + QLatin1Char('x') + ini(nome, QStringLiteral("DIMY"));
            delete w;
        }
        EXPECT_EQ(salvate.join(QLatin1Char(' ')).toStdString(),
                  QStringList(5, QStringLiteral("6000x4500")).join(QLatin1Char(' ')).toStdString());
    }
    frame.hide();
}

TEST_F(GeometryTest, TaskbarSideFollowsItsPlace)
{
    struct Caso {
        QRect pannello;
        int lato;
        int x;   // height, twips
        int y;   // width, twips
    } casi[] = {
        {QRect(0, 626, 1000, 40), 0, 600, 15000},
        {QRect(960, 0, 40, 666), 1, 9990, 600},
        {QRect(0, 0, 1000, 40), 2, 600, 15000},
        {QRect(0, 0, 40, 666), 3, 9990, 600},
    };
    for (const Caso& c : casi) {
        impostaSchermoDiProva(Schermo{15000, 9990, c.pannello});
        AreaTaskbar();
        EXPECT_EQ(statoFinestre().gyTaskbarLato, c.lato);
        EXPECT_EQ(statoFinestre().glTaskbarX, c.x);
        EXPECT_EQ(statoFinestre().glTaskbarY, c.y);
    }
}

TEST_F(GeometryTest, MinimumSizeCorrectsOneSideAtATimeOrLowersTheMinimum)
{
    QWidget w;
    MuoviTwips(&w, 0, 0, 3000, 2000);
    int minW = 9640, minH = 3700;
    ImponiDimensioniMinime(&w, minW, minH);
    EXPECT_EQ(WidthTwips(&w), 9640);
    EXPECT_EQ(HeightTwips(&w), 2000);
    ImponiDimensioniMinime(&w, minW, minH);
    EXPECT_EQ(HeightTwips(&w), 3700);

    // A maximised window keeps the size the window system gives it, though
    // smaller than the minimum: a resize would take it out of that state.
    QWidget massima;
    MuoviTwips(&massima, 0, 0, 3000, 2000);
    ImpostaStatoFinestra(&massima, 2);
    int grandeW = 14000, grandeH = 9500;
    ImponiDimensioniMinime(&massima, grandeW, grandeH);
    EXPECT_EQ(StatoFinestra(&massima), 2);

    // A screen narrower than the minimum: the caller's minimum comes down,
    // the window is left alone.
    impostaSchermoDiProva(Schermo{9000, 10000, QRect()});
    MuoviTwips(&w, 0, 0, 3000, 2000);
    minW = 9640;
    ImponiDimensioniMinime(&w, minW, minH);
    EXPECT_EQ(minW, 9000);
    EXPECT_EQ(WidthTwips(&w), 3000);
}

TEST_F(GeometryTest, CentreUsesTheWorkArea)
{
    QWidget w;
    MuoviTwips(&w, 0, 0, 7600, 5200);
    CentraForm(&w);
    EXPECT_EQ(LeftTwips(&w), (15120 - 7600) / 2);
    EXPECT_EQ(TopTwips(&w), (10120 - 5200) / 2);
}

namespace {
// Stands in for the client list: records where it was asked to open.
class ListaFinta : public QDialog {
public:
    int exec() override
    {
        ++aperture;
        return QDialog::Accepted;
    }
    int aperture = 0;
};
} // namespace

TEST_F(GeometryTest, ClientListOpensUnderTheCallersField)
{
    ListaFinta lista;
    registraListaCli(&lista);
    QWidget chiamante(nullptr, Qt::Window);
    MuoviTwips(&chiamante, 2000, 1000, 9000, 6000);
    auto* campo = new QLineEdit(&chiamante);
    campo->setObjectName(QStringLiteral("Txt(0)"));
    MuoviTwips(campo, 300, 500, 3000, 315);

    MostraListaClienti(&chiamante, 0, 0);
    EXPECT_EQ(lista.aperture, 1);
    EXPECT_EQ(lista.property("plPosY").toInt(), 2165);
    EXPECT_EQ(lista.property("plPosX").toInt(), 2060);

    MostraListaClienti(&chiamante, 3, 100);
    EXPECT_EQ(lista.property("plPosY").toInt(), 1000 + 380 + 100);
    registraListaCli(nullptr);
}

TEST(Versione, CompactTextAndRegistryValues)
{
    struct Caso {
        InfoVersione v;
        const char* testo;
    } casi[] = {
        {{13, 7, 0, 15}, "130715"},
        {{13, 7, 1, 5}, "130715"},
        {{9, 1, 0, 3}, "090103"},
        {{13, 7, 0, 115}, "1307115"},
        {{14, 2, 0, 27}, "140227"},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(TestoVersioneCompatto(c.v), QString::fromLatin1(c.testo));
    EXPECT_EQ(TestoVersioneProgramma(), QStringLiteral(VESTRA_VERSION));

    QTemporaryDir dir;
    const QString testo = dir.filePath(QStringLiteral("leggimi.txt"));
    EXPECT_EQ(LeggiVersioneFile(testo), QString());
#ifndef Q_OS_WIN
    // No system registry here: the system-information program is not found
    // and the caller is told so.
    QString v = QStringLiteral("x");
    EXPECT_FALSE(LeggiValoreRegistro(HKEY_LOCAL_MACHINE_, QStringLiteral("SOFTWARE"), QStringLiteral("PATH"), v));
    EXPECT_TRUE(v.isEmpty());
    EXPECT_FALSE(AvviaInfoSistema());
#endif
}
