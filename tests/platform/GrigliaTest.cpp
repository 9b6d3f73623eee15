#include <gtest/gtest.h>

#include "platform/ui/Griglia.h"
#include "platform/ui/MsgBox.h"
#include "support/Attese.h"

#include <QAbstractButton>
#include <QApplication>
#include <QProxyStyle>
#include <QStyle>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

using namespace vestra;

TEST(GrigliaHeading, MarginsInTwips)
{
    // A column from 1000 to 2500 twips.
    struct Case { bool intestazione; double x; bool atteso; };
    const Case semplice[] = {
        {true, 1039, false}, {true, 1040, true},   // 39 / 40 twips from the left border
        {true, 2451, false}, {true, 2450, true},   // 49 / 50 twips from the right border
        {true, 1800, true}, {false, 1800, false},  // a data row never counts
    };
    for (const auto& c : semplice)
        EXPECT_EQ(ClickIntestazioneSemplice(c.intestazione, c.x, 1000, 1500), c.atteso) << c.x;

    struct CaseDati { bool rigaDati; bool ridim; double x; bool atteso; };
    const CaseDati dati[] = {
        {false, true, 1100, true}, {false, true, 2400, true},    // exactly 100 inside
        {false, true, 1099, false}, {false, true, 2401, false},  // 99 inside
        {false, false, 1010, true},                              // fixed width: anywhere
        {true, false, 1800, false},
    };
    for (const auto& c : dati)
        EXPECT_EQ(ClickIntestazioneDati(c.rigaDati, c.ridim, c.x, 1000, 1500), c.atteso) << c.x;
}

namespace {

struct Lista {
    QStandardItemModel model{0, 3};
    Griglia g;
    Lista()
    {
        for (const char* r : {"B", "C", "A"}) {
            QList<QStandardItem*> riga;
            riga << new QStandardItem(QString::fromLatin1(r)) << new QStandardItem("x") << new QStandardItem("y");
            model.appendRow(riga);
        }
        g.setModel(&model);
        g.resize(600, 300);
        for (int c = 0; c < 3; ++c)
            g.setColumnWidth(c, 100);
        g.show();
        EXPECT_TRUE(prova::esposta(&g));
    }
    QWidget* intestazione() { return g.horizontalHeader()->viewport(); }
    QString prima() { return model.item(0, 0)->text(); }
};

} // namespace

TEST(GrigliaHeading, ClickSortsAwayFromBordersAndRecordsTheCell)
{
    Lista l;
    QSignalSpy clic(&l.g, &Griglia::intestazioneCliccata);
    const int y = l.g.horizontalHeader()->height() / 2;
    const int sx = l.g.horizontalHeader()->sectionViewportPosition(0);

    QTest::mouseClick(l.intestazione(), Qt::LeftButton, {}, QPoint(sx + 1, y));  // 15 twips: a border
    EXPECT_EQ(clic.count(), 0);
    EXPECT_EQ(l.g.ultimaCella().colonna, 0);
    EXPECT_EQ(l.g.ultimaCella().riga, -1);
    EXPECT_EQ(l.prima(), "B");

    QTest::mouseClick(l.intestazione(), Qt::LeftButton, {}, QPoint(sx + 50, y));
    ASSERT_EQ(clic.count(), 1);
    EXPECT_EQ(clic.at(0).at(0).toInt(), 0);
    EXPECT_EQ(l.prima(), "A");
    QTest::mouseClick(l.intestazione(), Qt::LeftButton, {}, QPoint(sx + 50, y));
    EXPECT_EQ(l.prima(), "C");   // second click on the same heading: descending

    // A press on a cell records its row and column and is no heading click.
    const QRect r = l.g.visualRect(l.model.index(1, 2));
    QTest::mouseClick(l.g.viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(clic.count(), 2);
    EXPECT_EQ(l.g.ultimaCella().colonna, 2);
    EXPECT_EQ(l.g.ultimaCella().riga, 1);
}

TEST(GrigliaHeading, CornerDoubleClickAndWidthsInTwips)
{
    Lista l;
    QSignalSpy angolo(&l.g, &Griglia::angoloDoppioClick);
    QAbstractButton* b = l.g.pulsanteAngolo();
    ASSERT_NE(b, nullptr);
    QTest::mouseDClick(b, Qt::LeftButton);
    EXPECT_EQ(angolo.count(), 1);
    EXPECT_EQ(l.g.ultimaCella().colonna, -1);
    EXPECT_EQ(l.g.ultimaCella().riga, -1);

    l.g.setLarghezzaTwips(1, 1500);
    EXPECT_EQ(l.g.columnWidth(1), 100);
    EXPECT_EQ(l.g.larghezzaTwips(1), 1500);
    l.g.setColumnHidden(2, true);
    EXPECT_EQ(l.g.larghezzaTwips(2), 0);
}

TEST(GrigliaTips, DelayOnTheViewportOnly)
{
    Lista l;
    const int predefinito = l.g.style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay);
    l.g.setRitardoSuggerimenti(predefinito + 123);
    EXPECT_EQ(l.g.viewport()->style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), predefinito + 123);
    // The grid itself (and so its painting) keeps the application's style.
    EXPECT_EQ(l.g.style(), QApplication::style());
    EXPECT_EQ(l.g.style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), predefinito);
    auto* proxy = qobject_cast<QProxyStyle*>(l.g.viewport()->style());
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->baseStyle()->name(), QApplication::style()->name());
}

TEST(GrigliaLongList, AsksOnceAndKeepsTheAnswer)
{
    msgbox_script::clear();
    int risposta = 0;
    EXPECT_TRUE(ElencoLungoContinua(300, risposta));
    EXPECT_TRUE(msgbox_script::shown().empty());
    msgbox_script::pushAnswer(vbNo);
    EXPECT_FALSE(ElencoLungoContinua(301, risposta));
    ASSERT_EQ(msgbox_script::shown().size(), 1u);
    EXPECT_EQ(msgbox_script::shown()[0].text, "OLTRE 300 ELEMENTI: ESTRAGGO TUTTO?");
    EXPECT_EQ(msgbox_script::shown()[0].title, "ELENCO LUNGO");
    EXPECT_EQ(msgbox_script::shown()[0].buttons, vbYesNo + vbQuestion);
    EXPECT_FALSE(ElencoLungoContinua(301, risposta));   // kept: no second question
    EXPECT_EQ(msgbox_script::shown().size(), 1u);

    risposta = 0;
    msgbox_script::pushAnswer(vbYes);
    EXPECT_TRUE(ElencoLungoContinua(301, risposta));
    EXPECT_TRUE(ElencoLungoContinua(5000, risposta));
    EXPECT_EQ(msgbox_script::shown().size(), 2u);
    msgbox_script::clear();
}

// Frozen columns: scrolled to the far right, the first two columns are still
// drawn where they were, at the grid's widths, the rows follow the grid's
// vertical scroll, a hidden frozen column stays hidden, and a double click
// on a frozen cell is the grid's double click on that cell.
TEST(GrigliaCongelata, FirstColumnsStayWhileTheOthersScroll)
{
    QStandardItemModel model(40, 12);
    for (int r = 0; r < 40; ++r)
        for (int c = 0; c < 12; ++c)
            model.setItem(r, c, new QStandardItem(QStringLiteral("%1/%2").arg(r).arg(c)));
    Griglia g;
    g.setModel(&model);
    g.resize(500, 250);
    for (int c = 0; c < 12; ++c)
        g.setColumnWidth(c, 90);
    g.setColumnWidth(1, 70);
    g.setColonneCongelate(2);
    g.show();
    ASSERT_TRUE(prova::esposta(&g));
    QTableView* v = g.vistaCongelata();
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(v->isVisible());

    const QPoint cellaPrima = v->viewport()->mapTo(&g, v->visualRect(model.index(3, 1)).topLeft());
    const QPoint cellaGriglia = g.viewport()->mapTo(&g, g.visualRect(model.index(3, 1)).topLeft());
    EXPECT_EQ(cellaPrima, cellaGriglia);
    EXPECT_EQ(v->width(), 160);
    EXPECT_EQ(v->columnWidth(1), 70);
    for (int c = 2; c < 12; ++c)
        EXPECT_TRUE(v->isColumnHidden(c)) << c;

    g.horizontalScrollBar()->setValue(g.horizontalScrollBar()->maximum());
    g.verticalScrollBar()->setValue(10);
    QCoreApplication::processEvents();
    EXPECT_LT(g.columnViewportPosition(1), 0);   // the grid's own copy has scrolled away
    EXPECT_EQ(v->viewport()->mapTo(&g, v->visualRect(model.index(10, 1)).topLeft()).x(), cellaPrima.x());
    EXPECT_EQ(v->verticalScrollBar()->value(), 10);
    EXPECT_EQ(v->rowAt(0), g.rowAt(0));

    // Widths follow the grid; a hidden frozen column is hidden there too.
    g.setColumnWidth(0, 120);
    EXPECT_EQ(v->columnWidth(0), 120);
    EXPECT_EQ(v->width(), 190);
    g.setColumnHidden(0, true);
    QCoreApplication::processEvents();
    EXPECT_TRUE(v->isColumnHidden(0));
    EXPECT_EQ(v->width(), 70);
    g.setColumnHidden(0, false);
    QCoreApplication::processEvents();
    EXPECT_FALSE(v->isColumnHidden(0));
    EXPECT_EQ(v->columnWidth(0), 120);
    model.appendRow(new QStandardItem(QStringLiteral("nuova")));
    g.setRowHeight(40, 33);
    EXPECT_EQ(v->rowHeight(40), 33);

    // Moving left from the first scrolled column brings it out from under the frozen ones.
    g.setCurrentIndex(model.index(10, 2));
    EXPECT_EQ(g.visualRect(model.index(10, 2)).left(), 190);

    QSignalSpy doppio(&g, &QAbstractItemView::doubleClicked);

    const QRect r = v->visualRect(model.index(g.rowAt(0) + 1, 1));
    QTest::mousePress(v->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, r.center());
    ASSERT_EQ(doppio.count(), 1);
    const QModelIndex i = doppio.at(0).at(0).value<QModelIndex>();
    EXPECT_EQ(i.column(), 1);
    EXPECT_EQ(i.row(), g.rowAt(0) + 1);
    EXPECT_EQ(g.ultimaCella().colonna, 1);
    EXPECT_EQ(g.currentIndex().column(), 1);

    g.setColonneCongelate(0);
    EXPECT_FALSE(v->isVisible());
}

// A cell holding a number is edited in a box with the decimal key filter,
// whatever the machine's locale: the box shows the figure in the program's
// form, the model gets the text typed (for the program's reader, not a
// number read by the locale), and nothing from a box left untouched.
TEST(GrigliaCifre, AFigureCellIsTypedAsTheProgramsBoxesAre)
{
    const QLocale prima;
    for (const QLocale& l : {QLocale::c(), QLocale(QLocale::Italian, QLocale::Italy)}) {
        SCOPED_TRACE(l.name().toStdString());
        QLocale::setDefault(l);
        QStandardItemModel m(1, 1);
        const QModelIndex cella = m.index(0, 0);
        m.setData(cella, 2.125, Qt::EditRole);
        Griglia g;
        g.setModel(&m);
        g.setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
        g.show();
        g.activateWindow();
        ASSERT_TRUE(prova::attivata(&g));
        g.setCurrentIndex(cella);

        QTest::keyClick(&g, Qt::Key_F2);
        auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(box, nullptr) << "no box on the cell";
        EXPECT_EQ(box->text(), "2,125");
        QTest::keyClick(box, Qt::Key_Return);
        QApplication::processEvents();   // the view closes the box after the key
        ASSERT_EQ(QApplication::focusWidget(), &g) << "the box did not close";
        EXPECT_EQ(m.data(cella, Qt::EditRole), QVariant(2.125)) << "an untouched box wrote";

        // The digits before, the separator key, the digits after.
        const struct {
            const char* prima;
            Qt::Key tasto;
            Qt::KeyboardModifiers modificatori;
            const char* dopo;
            const char* testo;
        } casi[] = {
            {"100", Qt::Key_Period, {}, "000", "100.000"},
            {"12", Qt::Key_Period, {}, "5", "12.5"},
            {"12", Qt::Key_Period, Qt::KeypadModifier, "5", "12,5"},
        };
        for (const auto& c : casi) {
            m.setData(cella, 2.125, Qt::EditRole);
            const QString primo = QString::fromLatin1(c.prima);
            QTest::keyClicks(&g, primo.left(1));   // the first key opens the box and is typed into it
            box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            ASSERT_NE(box, nullptr) << "no box on the cell";
            QTest::keyClicks(box, primo.mid(1));
            QTest::keyClick(box, c.tasto, c.modificatori);
            QTest::keyClicks(box, QString::fromLatin1(c.dopo));
            QTest::keyClick(box, Qt::Key_Return);
            QApplication::processEvents();
            EXPECT_EQ(m.data(cella, Qt::EditRole), QVariant(QString::fromLatin1(c.testo))) << c.testo;
        }
    }
    QLocale::setDefault(prima);
}
