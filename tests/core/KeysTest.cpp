// The program-wide keys, installed once for every window, and the active
// firm window they open.
#include "core/FineProgramma.h"
#include "core/Globals.h"
#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/ui/StatoFinestre.h"
#include "core/ui/TastiFunzione.h"
#include "core/ui/EspMovDt.h"
#include "platform/ini/Ini.h"
#include "platform/shell/Processi.h"
#include "platform/ui/MsgBox.h"
#include "support/ProgrammaProva.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QDir>
#include <QStorageInfo>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/types.h>

using namespace vestra;

namespace {

// A window as every screen has them: a field and an exit button.
struct Finestra {
    Finestra()
    {
        dlg.setObjectName("GesProva");
        dlg.setWindowTitle("GESTIONE PROVA");
        auto* l = new QVBoxLayout(&dlg);
        campo = new QLineEdit(&dlg);
        nascosto = new QPushButton("&UNO", &dlg);    // access key U, but hidden
        uscita = new QPushButton("&USCITA", &dlg);
        l->addWidget(campo);
        l->addWidget(nascosto);
        l->addWidget(uscita);
        nascosto->hide();
        QObject::connect(uscita, &QPushButton::clicked, [this] { ++uscite; });
        QObject::connect(nascosto, &QPushButton::clicked, [this] { ++nascosti; });
        dlg.setGeometry(300, 200, 600, 400);
        dlg.show();
        campo->setFocus();
    }
    QDialog dlg;
    QLineEdit* campo;
    QPushButton* nascosto;
    QPushButton* uscita;
    int uscite = 0;
    int nascosti = 0;
};

class Keys : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        resetGlobals();
        msgbox_script::clear();
        percorsi().gsFileIni = dir.filePath("Vestra11PP.ini");
        shell::impostaApritore([this](const QUrl& u) {
            aperti << u;
            return true;
        });
        // The keys are the program's own: the test main installs the
        // application filters as the program's main does, and nothing here
        // installs them again.
    }
    void TearDown() override { shell::impostaApritore({}); }

    QTemporaryDir dir;
    QList<QUrl> aperti;
};

TEST_F(Keys, F2PressesTheExitButtonUnlessCtrlAndAltAreBothHeld)
{
    struct Caso {
        Qt::KeyboardModifiers mod;
        int risposta;        // to "FINE DI VESTRA?", 0 = not asked
        int uscite;
    };
    const Caso casi[] = {
        {Qt::NoModifier, 0, 1},
        {Qt::ControlModifier, 0, 1},
        {Qt::ShiftModifier, 0, 1},
        {Qt::AltModifier, 0, 1},
        {Qt::ControlModifier | Qt::AltModifier, vbNo, 0},
        {Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier, vbNo, 0},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(int(c.mod));
        Finestra f;
        msgbox_script::clear();
        if (c.risposta)
            msgbox_script::pushAnswer(c.risposta);
        QList<int> fine;
        impostaUscitaProcesso([&](int codice) { fine << codice; });
        QTest::keyClick(f.campo, Qt::Key_F2, c.mod);
        impostaUscitaProcesso({});
        EXPECT_TRUE(fine.isEmpty());   // answered No (or not asked): the program goes on
        EXPECT_EQ(f.uscite, c.uscite);
        EXPECT_EQ(f.nascosti, 0);
        if (c.risposta) {
            ASSERT_EQ(msgbox_script::shown().size(), 1u);
            EXPECT_EQ(msgbox_script::shown().front().text, "FINE DI VESTRA?");
            EXPECT_EQ(msgbox_script::shown().front().title, "USCITA FORZATA");
            EXPECT_EQ(msgbox_script::shown().front().buttons, vbYesNo | vbExclamation | vbDefaultButton2);
        } else {
            EXPECT_TRUE(msgbox_script::shown().empty());
        }
    }
}

TEST_F(Keys, ForcedExitAnsweredYesEndsTheProgram)
{
    QList<int> uscite;
    impostaUscitaProcesso([&](int codice) { uscite << codice; });
    Finestra f;
    msgbox_script::pushAnswer(vbYes);
    QTest::keyClick(f.campo, Qt::Key_F2, Qt::ControlModifier | Qt::AltModifier);
    impostaUscitaProcesso({});
    EXPECT_EQ(uscite, QList<int>{0});
    EXPECT_EQ(f.uscite, 0);
}

TEST_F(Keys, EveryKeyRecordsTheModifiers)
{
    Finestra f;
    struct Caso {
        Qt::Key tasto;
        Qt::KeyboardModifiers mod;
        bool shift, ctrl, alt;
    };
    const Caso casi[] = {
        {Qt::Key_A, Qt::ShiftModifier, true, false, false},
        {Qt::Key_R, Qt::ControlModifier, false, true, false},
        {Qt::Key_Down, Qt::AltModifier, false, false, true},
        {Qt::Key_X, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier, true, true, true},
        {Qt::Key_B, Qt::NoModifier, false, false, false},
    };
    for (const Caso& c : casi) {
        QTest::keyClick(f.campo, c.tasto, c.mod);
        EXPECT_EQ(statoFinestre().gfTastoShift, c.shift) << c.tasto;
        EXPECT_EQ(statoFinestre().gfTastoCtrl, c.ctrl) << c.tasto;
        EXPECT_EQ(statoFinestre().gfTastoAlt, c.alt) << c.tasto;
    }
    EXPECT_TRUE(f.campo->text().endsWith("b")) << f.campo->text().toStdString();   // the field still gets its keys
}

TEST_F(Keys, CtrlF8MarksTheTitleAndPutsItBack)
{
    Finestra a, b;
    QTest::keyClick(a.campo, Qt::Key_F8, Qt::ControlModifier);
    EXPECT_EQ(a.dlg.windowTitle(), "GesProva !");
    EXPECT_EQ(statoFinestre().gsTitoloSalvato, "GESTIONE PROVA");
    QTest::keyClick(a.campo, Qt::Key_F8, Qt::ControlModifier);
    EXPECT_EQ(a.dlg.windowTitle(), "GESTIONE PROVA");

    // One saved title for the whole program.
    QTest::keyClick(a.campo, Qt::Key_F8, Qt::ControlModifier);
    b.dlg.setWindowTitle("ALTRA");
    QTest::keyClick(b.campo, Qt::Key_F8, Qt::ControlModifier);
    QTest::keyClick(a.campo, Qt::Key_F8, Qt::ControlModifier);
    EXPECT_EQ(a.dlg.windowTitle(), "ALTRA");

    // A window without a border is left alone; plain F8 does nothing.
    Finestra c;
    c.dlg.setWindowFlag(Qt::FramelessWindowHint);
    c.dlg.show();
    QTest::keyClick(c.campo, Qt::Key_F8, Qt::ControlModifier);
    QTest::keyClick(a.campo, Qt::Key_F8);
    EXPECT_EQ(c.dlg.windowTitle(), "GESTIONE PROVA");
    EXPECT_EQ(a.dlg.windowTitle(), "ALTRA");
}

TEST_F(Keys, F1OpensTheFirmWindowOnlyForCrvCentredOverTheCaller)
{
    Finestra f;
    modificaImpostazioni().gsCodiceRete = "TLM";
    QTest::keyClick(f.campo, Qt::Key_F1);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    modificaImpostazioni().gsCodiceRete = "CRV";
    bool vista = false;
    QPoint posizione;
    bool cambioVisibile = true;
    QTimer t;
    t.setInterval(10);
    QObject::connect(&t, &QTimer::timeout, [&] {
        auto* d = qobject_cast<EspMovDt*>(QApplication::activeModalWidget());
        if (!d)
            return;
        vista = true;
        posizione = d->pos();
        cambioVisibile = d->findChild<QPushButton*>("Command1(1)")->isVisible();
        // F2 inside it presses its "&USCITA" (through the shared keys too).
        QTest::keyClick(d, Qt::Key_F2);
    });
    t.start();
    QTest::keyClick(f.campo, Qt::Key_F1);
    t.stop();
    ASSERT_TRUE(vista);   // it was shown, and closed by F2
    const QRect r = f.dlg.frameGeometry();
    const int x = int((r.width() * 15.0f - 2565.0f) / 2.0f + r.x() * 15.0f) / 15;
    const int y = int(r.y() * 15.0f + 500.0f) / 15;
    EXPECT_EQ(posizione, QPoint(x, y));
    EXPECT_FALSE(cambioVisibile);
    EXPECT_EQ(percorsi().gsSuffissoRete, "");
    EXPECT_EQ(f.uscite, 0);   // the caller's exit button was not pressed
}

TEST_F(Keys, CtrlOnePutsTheActiveWindowOnTheClipboardAndOpensTheSupportMail)
{
    ScriviIni(percorsi().gsFileIni, "PARAMETRI", "MAIL_ASSISTENZA", "assistenza@example.org");
    Finestra f;
    QApplication::clipboard()->clear();
    QTest::keyClick(f.campo, Qt::Key_1, Qt::ControlModifier);
    const QImage foto = QApplication::clipboard()->image();
    ASSERT_FALSE(foto.isNull());
    EXPECT_EQ(foto.size(), f.dlg.grab().toImage().size());
    ASSERT_EQ(aperti.size(), 1);
    EXPECT_EQ(aperti.front().toString(), "mailto:assistenza@example.org");
    EXPECT_EQ(f.campo->text(), "");   // the digit was not typed
}

TEST_F(Keys, CtrlFSearchesFromTheRootAndOptionalProgramsStartOnCtrlShift)
{
    Finestra f;
    QTest::keyClick(f.campo, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    ASSERT_EQ(aperti.size(), 1);
    EXPECT_TRUE(aperti.front().isLocalFile());
    // The root of the disk that holds the current folder: "/" on a one-disk
    // machine, the mount point where the project lives on another disk, "/"
    // when no disk is known for it.
    const QString radice = QStorageInfo(QDir::currentPath()).rootPath();
    EXPECT_EQ(aperti.front().toLocalFile(), radice.isEmpty() ? QDir::rootPath() : radice);
    QTest::keyClick(f.campo, Qt::Key_F);
    EXPECT_EQ(aperti.size(), 1);
    EXPECT_EQ(f.campo->text(), "f");

    const QString uscita = dir.filePath("argomenti");
    const QString prog = test::creaProgrammaProva(dir.filePath("calc.sh"), uscita, true);
    ScriviIni(percorsi().gsFileIni, "APPLICATIVI", "Calcolat", prog);
    // Ctrl+C alone is the field's copy, not the calculator.
    f.campo->selectAll();
    QTest::keyClick(f.campo, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "f");
    EXPECT_FALSE(QFile::exists(uscita));
    QTest::keyClick(f.campo, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    const QList<qint64> pid = test::avviiRegistrati(uscita, 1);
    EXPECT_EQ(pid.size(), 1);
    for (qint64 p : pid)
        ::kill(pid_t(p), SIGKILL);
}

TEST_F(Keys, AWindowThatHandlesItsOwnKeysIsLeftAlone)
{
    Finestra f;
    escludiTastiFunzione(&f.dlg);
    QTest::keyClick(f.campo, Qt::Key_F2);
    EXPECT_EQ(f.uscite, 0);
    EXPECT_TRUE(GestioneTastiFunzione(vbKeyF2, 0, &f.dlg));
    EXPECT_EQ(f.uscite, 1);
    EXPECT_FALSE(GestioneTastiFunzione(vbKeyC, vbCtrlMask, &f.dlg));
}

// Installed a second time (after the program's own installation), the keys
// stay as they were: one F2, one exit, and a filter put on the program after
// the keys still sees each key before them (a second installation would
// stand in front of it and take F2 first).
TEST_F(Keys, InstalledAgainTheKeysRunOnce)
{
    struct Spia : QObject {
        int f2 = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F2)
                ++f2;
            return false;
        }
    } spia;
    qApp->installEventFilter(&spia);
    const auto togli = qScopeGuard([&spia] { qApp->removeEventFilter(&spia); });
    Finestra f;
    QTest::keyClick(f.campo, Qt::Key_F2);
    ASSERT_EQ(f.uscite, 1) << "no program-wide keys";
    ASSERT_EQ(spia.f2, 1);
    installaTastiFunzione();
    QTest::keyClick(f.campo, Qt::Key_F2);
    EXPECT_EQ(f.uscite, 2);
    EXPECT_EQ(spia.f2, 2) << "the keys were installed again, in front of the filter put after them";
}

// Windows inside a work area, as the main frame holds them: each has the
// keys of its own. F2 presses the exit of the window the focus is in, not
// another's; Ctrl+F8 marks its title; F1 centres the firm window over it;
// a window that handles its own keys is left alone there too.
TEST_F(Keys, AWindowInsideAWorkAreaHasTheKeysOfItsOwn)
{
    QMainWindow cornice;
    cornice.setWindowTitle("CORNICE");
    auto* area = new QMdiArea(&cornice);
    cornice.setCentralWidget(area);
    cornice.setGeometry(100, 80, 900, 700);
    struct Figlia {
        QWidget* w = new QWidget;
        QLineEdit* campo = new QLineEdit(w);
        QPushButton* uscita = new QPushButton("&USCITA", w);
        int uscite = 0;
    };
    Figlia a, b;
    for (Figlia* x : {&a, &b}) {
        x->w->setObjectName(x == &a ? "PrimaFiglia" : "SecondaFiglia");
        x->w->setWindowTitle(x == &a ? "PRIMA" : "SECONDA");
        auto* l = new QVBoxLayout(x->w);
        l->addWidget(x->campo);
        l->addWidget(x->uscita);
        QObject::connect(x->uscita, &QPushButton::clicked, [x] { ++x->uscite; });
        area->addSubWindow(x->w)->setGeometry(x == &a ? 0 : 300, x == &a ? 0 : 150, 280, 200);
    }
    cornice.show();
    QApplication::setActiveWindow(&cornice);
    area->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(b.w->parentWidget()));
    b.campo->setFocus();
    QCoreApplication::processEvents();

    QTest::keyClick(b.campo, Qt::Key_F2);
    EXPECT_EQ(b.uscite, 1);
    EXPECT_EQ(a.uscite, 0) << "F2 pressed the exit of another window in the area";
    // The frame itself in hand: it has no exit button, and those of the
    // windows it holds are theirs.
    QTest::keyClick(&cornice, Qt::Key_F2);
    EXPECT_EQ(a.uscite + b.uscite, 1) << "F2 on the frame pressed the exit of a window it holds";

    QTest::keyClick(b.campo, Qt::Key_F8, Qt::ControlModifier);
    EXPECT_EQ(b.w->windowTitle(), "SecondaFiglia !");
    EXPECT_EQ(cornice.windowTitle(), "CORNICE");
    QTest::keyClick(b.campo, Qt::Key_F8, Qt::ControlModifier);
    EXPECT_EQ(b.w->windowTitle(), "SECONDA");

    modificaImpostazioni().gsCodiceRete = "CRV";
    QPoint posizione;
    QTimer t;
    t.setInterval(10);
    QObject::connect(&t, &QTimer::timeout, [&] {
        if (auto* d = qobject_cast<EspMovDt*>(QApplication::activeModalWidget())) {
            posizione = d->pos();
            d->reject();
        }
    });
    t.start();
    QTest::keyClick(b.campo, Qt::Key_F1);
    t.stop();
    modificaImpostazioni().gsCodiceRete = "TLM";
    const QRect r(b.w->mapToGlobal(QPoint(0, 0)), b.w->size());
    const int x = int((r.width() * 15.0f - 2565.0f) / 2.0f + r.x() * 15.0f) / 15;
    const int y = int(r.y() * 15.0f + 500.0f) / 15;
    EXPECT_EQ(posizione, QPoint(x, y)) << "the firm window is not placed over the window in hand";

    escludiTastiFunzione(b.w);
    QTest::keyClick(b.campo, Qt::Key_F2);
    EXPECT_EQ(b.uscite, 1) << "F2 in a window that handles its own keys";
    EXPECT_EQ(a.uscite, 0);
}

TEST(EspMovDtFirm, NamesAndSwitchBySuffix)
{
    QTemporaryDir dir;
    struct Caso {
        QString suffisso;
        QString attiva, altra;
        QString dopo;
    };
    const Caso casi[] = {
        {"", " ORBELIX BANK", " CORVEL", "_CV"},
        {"_CV", " CORVEL", " ORBELIX BANK", ""},
        {"_XX", "", "", ""},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.suffisso.toStdString());
        resetGlobals();
        percorsi().gsFileIni = dir.filePath("Vestra11PP.ini");
        percorsi().gsSuffissoRete = c.suffisso;
        EspMovDt d;
        d.setPlModif(1);
        d.setPlPosX(1500.7f);
        d.setPlPosY(750.0f);
        d.show();
        EXPECT_EQ(d.pos(), QPoint(100, 50));
        EXPECT_EQ(d.windowTitle(), "            DITTA ATTIVA");
        EXPECT_EQ(d.findChild<QLabel*>("LbDitBase(0)")->text(), c.attiva);
        EXPECT_EQ(d.findChild<QLabel*>("LbDitBase(1)")->text(), c.altra);
        EXPECT_TRUE(d.findChild<QPushButton*>("Command1(1)")->isVisible());
        d.findChild<QPushButton*>("Command1(1)")->click();
        EXPECT_TRUE(d.pgModif());
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(percorsi().gsSuffissoRete, c.dopo);
        EXPECT_EQ(percorsi().gsTabMovimenti, "Movimenti" + c.dopo);
        EXPECT_EQ(LeggiIni(percorsi().gsFileIni, "PARAMETRI", "SOC_ACTIV"), c.dopo);
    }
}

TEST(EspMovDtFirm, WithoutSwitchOnlyTheActiveFirmAndF2ClosesUnchanged)
{
    resetGlobals();
    percorsi().gsSuffissoRete = "_CV";
    EspMovDt d;
    d.setPlModif(0);
    d.show();
    EXPECT_FALSE(d.findChild<QPushButton*>("Command1(1)")->isVisible());
    EXPECT_FALSE(d.findChild<QLabel*>("LbDitBase(1)")->isVisible());
    EXPECT_TRUE(d.findChild<QLabel*>("LbDitBase(0)")->isVisible());
    QTest::keyClick(&d, Qt::Key_F2);
    EXPECT_FALSE(d.isVisible());
    EXPECT_FALSE(d.pgModif());
    EXPECT_EQ(percorsi().gsSuffissoRete, "_CV");
    EXPECT_EQ(percorsi().gsTabMovimenti, "Movimenti");
}

} // namespace
