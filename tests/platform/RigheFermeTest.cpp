// A list pressed on its last row in sight, cut by its bottom edge: the rows
// stay under the pointer from the press to the release whatever comes in
// between, the list brings the row in hand into sight again once the
// release has had its effect, and a key typed at once after the click moves
// the row in hand into sight. The drop-down list of a box still scrolls
// under a held button. (The program's lists walked by the user:
// tests/app/RigaTagliataTest.)
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>

#include "platform/ui/Griglia.h"
#include "support/RigaInBasso.h"
#include "support/Tasti.h"

using namespace vestra;

namespace {

// The program's grid in a window that takes the row clicked: a click on a
// row's cell makes the row's first cell the one in hand (as windows that
// read the row on the click do), and a double click opens a window, closed
// at once, then does the same; either scrolls to the row where the list's
// auto scroll is on. The row aimed at is the last in sight, cut; the cell
// clicked is its last one.
struct ListaTagliata {
    QWidget finestra;
    QStandardItemModel modello{30, 3};
    Griglia* vista = new Griglia(&finestra);
    QModelIndex cella;
    bool pronta = false;

    ListaTagliata()
    {
        for (int r = 0; r < modello.rowCount(); ++r)
            for (int c = 0; c < modello.columnCount(); ++c)
                modello.setItem(r, c, new QStandardItem(QStringLiteral("%1/%2").arg(r).arg(c)));
        vista->setModel(&modello);
        auto* l = new QVBoxLayout(&finestra);
        l->addWidget(vista);
        l->addStretch();
        QObject::connect(vista, &QAbstractItemView::clicked, vista,
                         [this](const QModelIndex& i) { vista->setCurrentIndex(i.siblingAtColumn(0)); });
        QObject::connect(vista, &QAbstractItemView::doubleClicked, vista, [this](const QModelIndex& i) {
            QDialog aperta(&finestra);
            QTimer::singleShot(0, &aperta, &QDialog::reject);
            aperta.exec();
            vista->setCurrentIndex(i.siblingAtColumn(0));
        });
        finestra.resize(500, 400);
        finestra.show();
        QApplication::setActiveWindow(&finestra);
        if (!prova::attivata(&finestra))
            return;
        cella = modello.index(5, 2);
        pronta = prova::tagliaInBasso(vista, cella);
    }

    QWidget* viewport() const { return vista->viewport(); }
    QPoint punto() const { return prova::puntoDi(vista, cella); }
    int scorrimento() const { return vista->verticalScrollBar()->value(); }
    bool inVista(const QModelIndex& i) const { return vista->viewport()->rect().contains(vista->visualRect(i)); }
};

// Every event sent as the window system delivers it, one after the other,
// the event loop not running between them unless told (`calma`): the
// program may be busy with the last one when the next comes.
void premi(ListaTagliata& l) { QTest::mousePress(l.viewport(), Qt::LeftButton, {}, l.punto()); }
void rilascia(ListaTagliata& l) { QTest::mouseRelease(l.viewport(), Qt::LeftButton, {}, l.punto()); }
void doppio(ListaTagliata& l) { QTest::mouseDClick(l.viewport(), Qt::LeftButton, {}, l.punto()); }

} // namespace

TEST(RigheFerme, TheRowsStayFromAPressToItsReleaseAndTheRowInHandComesIntoSightAfter)
{
    struct Caso {
        const char* nome;
        std::function<void(ListaTagliata&)> gesti;
        int rigaInMano;   // the row in hand at the end
        bool righeFerme;  // else the list scrolled to the row in hand
    };
    const Caso casi[] = {
        // The window makes the row current on the click: the rows stay.
        {"a click",
         [](ListaTagliata& l) {
             premi(l);
             rilascia(l);
             prova::calma();
         },
         5, true},
        // The first release's give-back of the scroll comes round only
        // after the second press, in the event loop of the window the
        // double click opened: the rows stay under the held button.
        {"a double click the program was late with",
         [](ListaTagliata& l) {
             premi(l);
             rilascia(l);
             premi(l);
             doppio(l);
             rilascia(l);
             prova::calma();
         },
         5, true},
        // The arrow typed before the program came round after the click.
        {"a click and the Down arrow at once",
         [](ListaTagliata& l) {
             premi(l);
             rilascia(l);
             QTest::keyClick(l.vista, Qt::Key_Down);
             prova::calma();
         },
         6, false},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        ListaTagliata l;
        ASSERT_TRUE(l.pronta);
        const int prima = l.scorrimento();
        k.gesti(l);
        EXPECT_EQ(l.vista->currentIndex().row(), k.rigaInMano);
        if (k.righeFerme)
            EXPECT_EQ(l.scorrimento(), prima) << "the rows moved";
        else
            EXPECT_TRUE(l.inVista(l.vista->currentIndex())) << "the row in hand is out of sight";
        // The list follows the row in hand again.
        prova::finche([&l] { return l.vista->hasAutoScroll(); });
        const QModelIndex ultima = l.modello.index(l.modello.rowCount() - 1, 0);
        l.vista->setCurrentIndex(ultima);
        EXPECT_TRUE(l.inVista(ultima)) << "the list no longer follows the row in hand";
    }
}

// A box's drop-down list, pressed and held with the pointer at its bottom
// edge: it scrolls on, as a drop-down does.
TEST(RigheFerme, ADropDownListScrollsUnderTheHeldButtonAtItsEdge)
{
    QWidget finestra;
    auto* box = new QComboBox(&finestra);
    for (int i = 0; i < 40; ++i)
        box->addItem(QStringLiteral("voce %1").arg(i));
    box->setMaxVisibleItems(8);
    box->move(10, 10);
    finestra.resize(300, 200);
    finestra.show();
    QApplication::setActiveWindow(&finestra);
    ASSERT_TRUE(prova::attivata(&finestra));
    QTest::mouseClick(box, Qt::LeftButton);
    QAbstractItemView* righe = box->view();
    ASSERT_TRUE(prova::finche([righe] { return righe->isVisible(); }));
    ASSERT_EQ(righe->verticalScrollBar()->value(), 0);
    QWidget* vp = righe->viewport();
    const QPoint sopra = righe->visualRect(box->model()->index(2, 0)).center();
    QTest::mousePress(vp, Qt::LeftButton, {}, sopra);
    const QPoint bordo(sopra.x(), vp->height() - 2);
    QCursor::setPos(vp->mapToGlobal(bordo));
    QTest::mouseMove(vp, bordo);
    EXPECT_TRUE(prova::finche([righe] { return righe->verticalScrollBar()->value() > 0; }))
        << "the drop-down did not scroll";
    QTest::mouseRelease(vp, Qt::LeftButton, {}, bordo);
    prova::finche([righe] { return !righe->isVisible(); });
}
