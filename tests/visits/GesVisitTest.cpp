// The visits of a client: the store of the work copy (one transaction, the
// pairing group's moves), the relative view and the edit panel driven as the
// user does.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "support/Tasti.h"
#include "core/Impostazioni.h"
#include "core/LookupFixture.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "core/ui/MenuHooks.h"
#include "platform/ini/Ini.h"
#include "platform/util/Orologio.h"
#include "visits/VisiteCliente.h"
#include "visits/ui/GesVisit.h"

namespace vestra::test {
namespace {

using prova::altC;

// Drives the visits dialog GesVisit, its grids and the functions behind the relative view against
// a test database, then reads back the stored rows, the messages shown, the focus and the session
// values. The fixture fixes today's date, adds a lone client 7 and the paired clients 21 and 22,
// and selects client 7 in the session; a test about the pair sets glCliCodice to 21 before it
// builds the dialog. Tests either call the dialog's handlers directly or send mouse and key events
// to the shown window. The helpers insert visits, fill the panel's numbered boxes and take
// snapshots of rows, so that a test can compare the tables before and after a confirm.
class Visite : public LookupDb
{
public:
    // LookupDb::SetUp comes first because the clients and the pairing are inserted into its
    // database and the ini path is built from its directory. The message list and the menu hooks
    // are emptied, since tests count the messages exactly and install hooks of their own.
    void SetUp() override
    {
        LookupDb::SetUp();
        msgbox_script::enable();
        msgbox_script::clear();
        menuHooks() = MenuHooks{};
        percorsi().gsFileIni = dir.filePath("Vestra11PP.ini");
        // Today is set to 20/03/2005, which the tests rely on: a new visit proposes day 20, and
        // the period of the newest visit ends on that day.
        fissaOggi(QDate(2005, 3, 20));
        cliente({7, QStringLiteral("ROSSI MARIO")});
        // The last value, 5, is the pairing number the two clients share, and the AbbVisite rows
        // below use the same number. Client 7 has none, so its tests work on one client alone.
        cliente({21, QStringLiteral("BIANCHI A"), {}, {}, {}, {}, {}, 5});
        cliente({22, QStringLiteral("BIANCHI B"), {}, {}, {}, {}, {}, 5});
        run(QStringLiteral("INSERT INTO AbbVisite (Abbinamento, AbbCliente) VALUES (5, 21), (5, 22)"));
        sessione().glCliCodice = 7;
    }
    // The hooks are emptied because a test may have stored a lambda that captures its own local
    // variables by reference; left in place it would refer to variables that no longer exist.
    void TearDown() override
    {
        menuHooks() = MenuHooks{};
        fissaOggi(QDate());
        LookupDb::TearDown();
    }
    // Inserts one visit with nothing withdrawn, no positive transfer, and the balance dated on the
    // visit day itself. The bound values follow the column order, so trasfN goes before saldo
    // although it is the last parameter.
    static void visita(int cliente, int giorno, double versato, double saldo, double trasfN = 0)
    {
        run(QStringLiteral("INSERT INTO VisiteN (VsCliente, VsData, VsVersato, VsPrelevato, VsTrasferitoP,"
                           " VsTrasferitoN, VsSaldo, VsDataSaldo, VsPercAss, VsPercTir, VsTipoElenco)"
                           " VALUES (?, ?, ?, 0, 0, ?, ?, ?, 1.5, 2.5, 'TUTTO')"),
            {cliente, giorno, versato, trasfN, saldo, giorno});
    }
    // Lists the client's visit days in ascending order. This is the reverse of the dialog's
    // absolute grid, where row 0 is the newest visit, so indexes must not be carried from one to
    // the other.
    static QList<int> giorni(int cliente)
    {
        QList<int> l;
        QSqlQuery q = db().query(QStringLiteral("SELECT VsData FROM VisiteN WHERE VsCliente = ? ORDER BY VsData"),
                                 {cliente});
        while (q.next())
            l << q.value(0).toInt();
        return l;
    }
    // Here count() returns the value of the selected column, a day number, not a number of rows.
    static int ultimaVisita(int cliente)
    {
        return count(QStringLiteral("SELECT CliUltimaVisita FROM Clienti WHERE CliCodice = ?"), {cliente});
    }
    // Text i goes into box i + 1. A list shorter than 13 leaves the later boxes as they are, so
    // three texts change just the visit date. The boxes are 1-3 visit date, 4 paid in, 5 and 6
    // transfers, 7 withdrawn, 8 balance, 9-11 balance date, 12 and 13 percentages.
    static void scrivi(GesVisit& w, const QStringList& testi)
    {
        for (int i = 0; i < testi.size(); ++i)
            w.Txt(i + 1)->setText(testi.at(i));
    }
};

// Runs button 4 (new visit) and button 2 (confirm) twice for the same day. The first pass checks
// what is stored from typed text, the second that the day acts as a key: storing it again replaces
// the row.
TEST_F(Visite, ANewVisitIsStoredRoundedWithTheLastVisitDateAndReplacesTheSameDay)
{
    GesVisit w;
    w.cmdCli_Click(4);
    ASSERT_TRUE(w.pctModifica()->isVisibleTo(&w));
    // Both dates of a new visit are proposed as today: box 1 belongs to the visit date and box 11
    // to the balance date.
    EXPECT_EQ(w.Txt(1)->text(), "20");
    EXPECT_EQ(w.Txt(11)->text(), "2005");
    // The decimal comma is read as such, 3,456 is stored as 3.46, and the empty box 7 is stored as
    // 0. 10/03/2005 is day number 38421, the value expected below.
    scrivi(w, {"10", "03", "2005", "1234,5", "", "", "", "", "10", "03", "2005", "3,456", ""});
    w.cmdCli_Click(2);
    EXPECT_TRUE(msgbox_script::shownTexts().isEmpty()) << msgbox_script::shownTexts().join('|').toStdString();
    EXPECT_FALSE(w.pctModifica()->isVisibleTo(&w));
    QSqlQuery q = db().query(QStringLiteral("SELECT VsCliente, VsData, VsVersato, VsPrelevato, VsPercAss,"
                                            " COALESCE(VsTipoElenco, '') FROM VisiteN"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 7);
    EXPECT_EQ(q.value(1).toInt(), 38421);
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 1234.5);
    EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 0);
    EXPECT_DOUBLE_EQ(q.value(4).toDouble(), 3.46);
    EXPECT_EQ(q.value(5).toString(), "");
    // One row was read without running to the end, so the SELECT is still active in SQLite;
    // finishing it releases its read lock before the dialog writes to the same table.
    q.finish();
    EXPECT_EQ(ultimaVisita(7), 38421);
    // The client record held in the session must follow the table, or code that reads gCliente
    // would still see the earlier last visit.
    EXPECT_EQ(sessione().gCliente.CliUltimaVisita, 38421);

    // The same day again: one row, the new figures.
    w.cmdCli_Click(4);
    scrivi(w, {"10", "03", "2005", "99", "", "", "", "", "10", "03", "2005", "", ""});
    w.cmdCli_Click(2);
    EXPECT_EQ(giorni(7), QList<int>{38421});
    // The query needs no WHERE because the check before it has shown that a single visit is left.
    EXPECT_DOUBLE_EQ(db().scalar("SELECT VsVersato FROM VisiteN").toDouble(), 99);
    EXPECT_TRUE(w.cambiato());
}

// Calls the relative view's functions on hand-made visits, without dialog or database. The vector
// runs from newest to oldest, as the functions expect: index 0 is day 200 and index 1 is day 100.
TEST_F(Visite, RelativeViewDiffPercentByTheSettings)
{
    QVector<Visita> v(2);
    v[1].data = 100;
    v[1].versato = 1000;
    v[1].saldo = 1000;
    v[0].data = 200;
    v[0].versato = 1500;
    v[0].trasferitoP = 300;
    v[0].trasferitoN = -100;
    v[0].prelevato = 200;
    v[0].saldo = 1800;
    const struct {
        QString percAss;
        // The same two visits give three results, so each setting is seen to matter: percAss
        // changes 20,00 to 17,65, and versTrasf then changes 17,65 to 16,67. The texts are padded
        // to eight characters and the padding is part of the comparison.
        int versTrasf;
        QString atteso;
    } casi[] = {{"I", 0, "   20,00"}, {"V", 0, "   17,65"}, {"V", 1, "   16,67"}};
    for (const auto& c : casi) {
        OpzioniDiffPerc o;
        o.percAss = c.percAss;
        o.versTrasf = c.versTrasf;
        const QVector<VisitaRelativa> r = VisiteRelative(v, o);
        ASSERT_EQ(r.size(), 2);
        EXPECT_EQ(r[0].diffPerc, c.atteso) << c.percAss.toStdString() << c.versTrasf;
        // The paid-in figure becomes the difference from the older visit, 1500 - 1000 = 500, while
        // the balance stays the absolute 1800.
        EXPECT_DOUBLE_EQ(r[0].versato, 500);
        EXPECT_DOUBLE_EQ(r[0].saldo, 1800);
        EXPECT_EQ(r[1].diffPerc, "");   // the oldest has none
    }
    // A base of 0: one blank.
    QVector<Visita> zero(2);
    zero[0].data = 200;
    zero[1].data = 100;
    zero[0].saldo = 50;
    // The single blank is distinct from the empty text of the oldest visit: here an older visit
    // exists, but its figures are 0 and give nothing to divide by.
    EXPECT_EQ(VisiteRelative(zero, OpzioniDiffPerc{})[0].diffPerc, " ");
    // The period of the movements: to the next newer visit, today for the newest.
    const QVector<VisitaRelativa> r = VisiteRelative(v, OpzioniDiffPerc{});
    // Row 1 is the older visit, so its period runs from its own day 100 to day 200 of row 0. The
    // 999 passed as today must not appear.
    EXPECT_EQ(PeriodoTraVisite(r, 1, 999), (QPair<int, int>(100, 200)));
    EXPECT_EQ(PeriodoTraVisite(r, 0, 999), (QPair<int, int>(200, 999)));
}

// A visit the situation stored with more decimals than the panel shows,
// opened with a double click and confirmed with "&CONFERMA": the figures of
// the boxes left alone are stored again to their last digit; a figure typed
// is stored as typed (to the cent).
TEST_F(Visite, AnUnchangedBoxKeepsTheVisitsStoredFigure)
{
    const QStringList colonne{"VsVersato", "VsPrelevato", "VsTrasferitoP", "VsTrasferitoN",
                              "VsSaldo",   "VsPercAss",   "VsPercTir"};
    // Reads the seven figures as doubles. The snapshot taken after the confirm is compared with
    // EXPECT_EQ and not EXPECT_DOUBLE_EQ, because a difference in the last bit already means that
    // a figure was rebuilt from its text.
    auto figure = [&] {
        QMap<QString, double> f;
        for (const QString& c : colonne)
            f[c] = db().scalar(QStringLiteral("SELECT %1 FROM VisiteN WHERE VsCliente = 7").arg(c)).toDouble();
        return f;
    };
    struct Caso {
        int casella;   // 0: none
        const char* testo;
        const char* colonna;
        double atteso;
    };
    const Caso casi[] = {{0, "", "", 0}, {4, "99,5", "VsVersato", 99.5}, {13, "1,5", "VsPercTir", 1.5}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.casella);
        run(QStringLiteral("DELETE FROM VisiteN"));
        // Most figures have more than two decimals, and 2/3 has no exact decimal form. Any of them
        // read back from a two-decimal box would differ: 1234.5678 would return as 1234.57.
        run(QStringLiteral("INSERT INTO VisiteN (VsCliente, VsData, VsVersato, VsPrelevato, VsTrasferitoP,"
                           " VsTrasferitoN, VsSaldo, VsDataSaldo, VsPercAss, VsPercTir, VsTipoElenco)"
                           " VALUES (7, ?, 1234.5678, 10.125, 2.3456, 0.005, 98765.4321, ?, 1.23456, ?, 'TUTTO')"),
            {d(1, 2, 2005), d(1, 2, 2005), 2.0 / 3});
        // The expectation is taken from the row as the database holds it, then one column is
        // replaced for the typed box. The six other columns must still match their stored figures
        // even when one is edited.
        QMap<QString, double> attese = figure();
        if (c.casella)
            attese[QString::fromLatin1(c.colonna)] = c.atteso;
        GesVisit w;
        w.show();
        QApplication::setActiveWindow(&w);
        // Focus and key events depend on the window being active, so the run stops here if it is
        // not.
        ASSERT_TRUE(prova::attivata(&w));
        QTableView* g = w.TDBGrid1();
        ASSERT_TRUE(g->isVisible());
        const QPoint riga = g->visualRect(w.modelloAssoluto()->index(0, ModelloVisite::Data)).center();
        // A press and a release come before the double click, so the grid receives the events of a
        // real one, in which the first click has already reached the row.
        QTest::mousePress(g->viewport(), Qt::LeftButton, {}, riga);
        QTest::mouseRelease(g->viewport(), Qt::LeftButton, {}, riga);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, riga);
        ASSERT_TRUE(w.pctModifica()->isVisible()) << "the visit is not in the panel";
        if (c.casella) {
            QLineEdit* box = w.Txt(c.casella);
            QTest::mouseClick(box, Qt::LeftButton);
            // The selection is made after the click, since a click places the cursor and would
            // drop it. The typed text then replaces the old figure instead of being inserted into
            // it.
            box->selectAll();
            QTest::keyClicks(box, QString::fromLatin1(c.testo));
        }
        msgbox_script::clear();
        QTest::mouseClick(w.cmdCli(2), Qt::LeftButton);
        EXPECT_TRUE(msgbox_script::shownTexts().isEmpty()) << msgbox_script::shownTexts().join('|').toStdString();
        EXPECT_FALSE(w.pctModifica()->isVisible());
        const QMap<QString, double> scritte = figure();
        for (const QString& col : colonne)
            EXPECT_EQ(scritte.value(col), attese.value(col)) << col.toStdString();
        w.reject();
    }
}

// Every column of a client's visits as stored (its SQL type and value: a
// NULL, an empty text and a number read as different things), then the
// rowid.
static QStringList righeVisite(int cliente)
{
    // The order counts: other tests address a cell by its position here, such as 1 for the visit
    // day, 2 for the paid-in figure and 7 for the balance day.
    static const char* const colonne[] = {"VsCliente",     "VsData",        "VsVersato", "VsPrelevato",
                                          "VsTrasferitoP", "VsTrasferitoN", "VsSaldo",   "VsDataSaldo",
                                          "VsPercAss",     "VsPercTir",     "VsTipoElenco"};
    QString sql = QStringLiteral("SELECT ");
    for (const char* c : colonne)
        sql += QStringLiteral("typeof(%1), %1, ").arg(QLatin1String(c));
    sql += QStringLiteral("rowid FROM VisiteN WHERE VsCliente = ? ORDER BY VsData");
    QSqlQuery q = db().query(sql, {cliente});
    QStringList righe;
    while (q.next()) {
        QString r;
        // Eleven columns give 22 result cells, type at even and value at odd positions, which
        // leaves the rowid at 22. A column added to the list moves these numbers and the 11 used
        // by libroAbbinamento.
        for (int i = 0; i < 22; i += 2) {
            const QString tipo = q.value(i).toString();
            // Seventeen significant digits are enough to tell any two doubles apart, so equal
            // texts mean equal stored figures. A whole day number still prints without decimals,
            // as in "real:38421".
            r += tipo + QLatin1Char(':')
                 + (tipo == QLatin1String("real") ? QString::number(q.value(i + 1).toDouble(), 'g', 17)
                                                  : q.value(i + 1).toString())
                 + QLatin1Char('|');
        }
        righe << r + q.value(22).toString();
    }
    return righe;
}

// A visit opened with a double click and confirmed as it stands, by a click
// on "&CONFERMA" or by Alt+C: every column of the client's visits is stored
// again as it was, the list type the panel does not show included (a text,
// or never written), and the figures to their last digit.
TEST_F(Visite, AnUnchangedConfirmKeepsEveryColumnOfTheVisits)
{
    struct Caso {
        const char* nome;
        bool conAltC;
        const char* tipoElenco;   // nullptr: never written
    };
    const Caso casi[] = {{"click, list type", false, "TUTTO"},
                         {"Alt+C, list type", true, "TUTTO"},
                         {"click, no list type", false, nullptr},
                         {"Alt+C, no list type", true, nullptr}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        run(QStringLiteral("DELETE FROM VisiteN"));
        // A null QVariant that carries the string type is bound as SQL NULL, which lets one INSERT
        // serve the cases with and without a list type.
        const QVariant tipo = c.tipoElenco ? QVariant(QString::fromLatin1(c.tipoElenco))
                                           : QVariant(QMetaType::fromType<QString>());
        // The second, older visit is not opened. It is there to show that confirming the first
        // leaves the client's other rows alone, including a list type that is NULL.
        run(QStringLiteral("INSERT INTO VisiteN (VsCliente, VsData, VsVersato, VsPrelevato, VsTrasferitoP,"
                           " VsTrasferitoN, VsSaldo, VsDataSaldo, VsPercAss, VsPercTir, VsTipoElenco)"
                           " VALUES (7, ?, 1234.5678, 10.125, 2.3456, -0.005, 98765.4321, ?, 1.23456, ?, ?),"
                           " (7, ?, 1000, 0, 0, 0, 1010.1, ?, 1.01, 0.7, NULL)"),
            {d(1, 2, 2005), d(31, 1, 2005), 2.0 / 3, tipo, d(1, 6, 2004), d(31, 5, 2004)});
        const QStringList prima = righeVisite(7);
        ASSERT_EQ(prima.size(), 2);
        GesVisit w;
        w.show();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(prova::attivata(&w));
        QTableView* g = w.TDBGrid1();
        ASSERT_TRUE(g->isVisible());
        const QPoint riga = g->visualRect(w.modelloAssoluto()->index(0, ModelloVisite::Data)).center();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, riga);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, riga);
        ASSERT_TRUE(w.pctModifica()->isVisible()) << "the visit is not in the panel";
        msgbox_script::clear();
        if (c.conAltC) {
            // The keys are sent to the widget that has the focus, as a keyboard would do, so there
            // must be one.
            ASSERT_NE(QApplication::focusWidget(), nullptr);
            altC(QApplication::focusWidget(), w.cmdCli(2));
        } else {
            QTest::mouseClick(w.cmdCli(2), Qt::LeftButton);
        }
        EXPECT_TRUE(msgbox_script::shownTexts().isEmpty()) << msgbox_script::shownTexts().join('|').toStdString();
        EXPECT_FALSE(w.pctModifica()->isVisible()) << "not confirmed";
        // The flag is set although no column differs: it records that a visit was confirmed, not
        // that a value changed.
        EXPECT_TRUE(w.cambiato());
        const QStringList dopo = righeVisite(7);
        ASSERT_EQ(dopo.size(), 2);
        // Not written again: the rowid (the last cell) is the same too.
        EXPECT_EQ(dopo, prima);
        w.reject();
    }
}

// Every column of the pairing group's visits and client rows, each row
// named by its client and rowid.
static QMap<QString, QStringList> libroAbbinamento()
{
    QMap<QString, QStringList> righe;
    for (const int cliente : {21, 22}) {
        for (const QString& r : righeVisite(cliente)) {
            // The split relies on no stored text containing the separator: a list type with a "|"
            // in it would move the cells after it, the rowid at index 11 included.
            const QStringList celle = r.split(QLatin1Char('|'));
            righe.insert(QStringLiteral("VisiteN %1 %2").arg(cliente).arg(celle.at(11)), celle.mid(0, 11));
        }
    }
    QStringList colonne;
    // The column names of Clienti are read from the database, so a column added to the table is
    // compared too without a change here.
    QSqlQuery info = db().query(QStringLiteral("PRAGMA table_info(Clienti)"));
    while (info.next())
        colonne << info.value(1).toString();
    info.finish();
    QString sql = QStringLiteral("SELECT ");
    // quote() gives each value as an SQL literal, which together with typeof() makes cells such as
    // "CliUltimaVisita=integer:38421". Tests find a cell by the name before the "=".
    for (const QString& c : std::as_const(colonne))
        sql += QStringLiteral("typeof(%1) || ':' || COALESCE(quote(%1), ''), ").arg(c);
    sql += QStringLiteral("CliCodice FROM Clienti WHERE CliCodice IN (21, 22)");
    QSqlQuery q = db().query(sql);
    while (q.next()) {
        QStringList celle;
        for (int i = 0; i < colonne.size(); ++i)
            celle << colonne.at(i) + QLatin1Char('=') + q.value(i).toString();
        righe.insert(QStringLiteral("Clienti %1").arg(q.value(colonne.size()).toInt()), celle);
    }
    return righe;
}

// Client 21's visit of a day shared with partner 22, opened with a double
// click and confirmed by a click or by Alt+C, the stored figures awkward (more
// decimals than shown, NULL, 0, negative, 1e-9, a long list type). Left as it
// stands, no row of either client changes in any column; a box the user
// changed writes that column only, and reaches the partner only as a new day
// (moved) or a new balance day, the partner's figures and list type kept.
TEST_F(Visite, TheConfirmWritesOnlyWhatTheUserChangedThePartnerIncluded)
{
    const int giorno = d(10, 3, 2005);
    // The 29 characters repeated twelve times make 348 and end in a blank, so a list type that was
    // cut short or trimmed on its way through the dialog would show.
    const QString lungo = QString(QStringLiteral("VISITA CON TESTO MOLTO LUNGO ")).repeated(12);
    struct Modifica {
        int cliente;        // whose visit of `giorno`
        int colonna;        // index in righeVisite's cells
        QString valore;     // "type:value"
    };
    struct Caso {
        const char* nome;
        bool conAltC;
        int casella;        // 0: nothing typed
        const char* testo;
        QVector<Modifica> modifiche;
        bool ultimaVisita;  // Clienti.CliUltimaVisita of 21 brought up to date
    };
    const QString versato = QStringLiteral("real:99.5");
    // Only the day box of the balance date is typed: "01" over 28/02/2005 gives 01/02/2005. Client
    // 22 had 15/01/2005 and must end with the whole date of client 21, not with its own month and
    // a new day.
    const QString saldo21 = QStringLiteral("real:%1").arg(d(1, 2, 2005));
    // Typing "12" in the first box turns 10/03/2005 into 12/03/2005, and the partner's visit of
    // the 10th must move to the same day.
    const QString spostata = QStringLiteral("real:%1").arg(d(12, 3, 2005));
    const Caso casi[] = {
        {"unchanged, click", false, 0, "", {}, false},
        {"unchanged, Alt+C", true, 0, "", {}, false},
        {"Vers. typed, click", false, 4, "99,5", {{21, 2, versato}}, true},
        {"Vers. typed, Alt+C", true, 4, "99,5", {{21, 2, versato}}, true},
        {"balance day typed, Alt+C", true, 9, "01", {{21, 7, saldo21}, {22, 7, saldo21}}, true},
        {"visit day typed, click", false, 1, "12", {{21, 1, spostata}, {22, 1, spostata}}, true},
    };
    sessione().glCliCodice = 21;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        run(QStringLiteral("DELETE FROM VisiteN"));
        // The last visit starts as NULL for both, so it shows whether a confirm wrote it. It must
        // stay NULL after an unchanged confirm, and for client 22 in every case.
        run(QStringLiteral("UPDATE Clienti SET CliUltimaVisita = NULL WHERE CliCodice IN (21, 22)"));
        const QString colonne = QStringLiteral(
            "INSERT INTO VisiteN (VsCliente, VsData, VsVersato, VsPrelevato, VsTrasferitoP, VsTrasferitoN, VsSaldo,"
            " VsDataSaldo, VsPercAss, VsPercTir, VsTipoElenco)");
        run(colonne + QStringLiteral(" VALUES (21, ?, 1234.5678, NULL, NULL, -0.005, 1e-9, ?, 0, ?, ?),"
                                     " (21, ?, 1000, 0, 0, 0, 1010.1, ?, 1.01, 0.7, NULL)"),
            {giorno, d(28, 2, 2005), 2.0 / 3, lungo, d(1, 6, 2004), d(31, 5, 2004)});
        run(colonne + QStringLiteral(" VALUES (22, ?, 98765.4321, NULL, NULL, -30, 2000, ?, 1.23456, -0.5, 'SOLO'),"
                                     " (22, ?, 5, 0, 0, 0, 5, ?, 0, 0, 'TUTTO')"),
            {giorno, d(15, 1, 2005), d(1, 6, 2004), d(31, 5, 2004)});
        const QMap<QString, QStringList> prima = libroAbbinamento();
        // Two visits for each client plus the two client rows.
        ASSERT_EQ(prima.size(), 6);
        QMap<QString, QStringList> attese = prima;
        // A change is applied to the row of its client whose day cell still reads the shared day.
        // A case that changes cell 1 must therefore list it last for that client, because the row
        // is no longer matched afterwards.
        for (const Modifica& m : c.modifiche) {
            for (auto it = attese.begin(); it != attese.end(); ++it) {
                if (it.key().startsWith(QStringLiteral("VisiteN %1 ").arg(m.cliente))
                    && it.value().at(1) == QStringLiteral("real:%1").arg(giorno))
                    (*it)[m.colonna] = m.valore;
            }
        }
        if (c.ultimaVisita) {
            // The last visit follows the moved visit to 12/03/2005 when box 1 was typed; otherwise
            // it is the unmoved shared day.
            const int ultima = c.casella == 1 ? d(12, 3, 2005) : giorno;
            for (QString& cella : attese[QStringLiteral("Clienti 21")])
                if (cella.startsWith(QLatin1String("CliUltimaVisita=")))
                    cella = QStringLiteral("CliUltimaVisita=integer:%1").arg(ultima);
        }

        GesVisit w;
        w.show();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(prova::attivata(&w));
        QTableView* g = w.TDBGrid1();
        // Row 0 is the newest visit, and the tests click it by position, so this makes sure that
        // the shared day and not the older visit of June 2004 is opened.
        ASSERT_EQ(w.modelloAssoluto()->righe().at(0).data, giorno);
        const QPoint riga = g->visualRect(w.modelloAssoluto()->index(0, ModelloVisite::Data)).center();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, riga);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, riga);
        ASSERT_TRUE(w.pctModifica()->isVisible()) << "the visit is not in the panel";
        if (c.casella) {
            // Into the box from the one beside it: Tab (Shift+Tab for the
            // first) selects its text, the first key replaces it.
            QLineEdit* box = w.Txt(c.casella);
            // Passing through the neighbour is part of the check. For box 9 it is the balance box,
            // whose stored 1e-9 is finer than the panel can show: entering and leaving it without
            // typing must not rewrite that figure.
            QLineEdit* accanto = w.Txt(c.casella == 1 ? 2 : c.casella - 1);
            QTest::mouseClick(accanto, Qt::LeftButton);
            prova::finche([accanto] { return accanto->hasFocus(); });
            QTest::keyClick(accanto, Qt::Key_Tab, c.casella == 1 ? Qt::ShiftModifier : Qt::NoModifier);
            prova::finche([box] { return box->hasFocus(); });
            ASSERT_TRUE(box->hasFocus());
            prova::tastiIn(box, QString::fromLatin1(c.testo));
        }
        msgbox_script::clear();
        if (c.conAltC) {
            ASSERT_NE(QApplication::focusWidget(), nullptr);
            altC(QApplication::focusWidget(), w.cmdCli(2));
        } else {
            QTest::mouseClick(w.cmdCli(2), Qt::LeftButton);
        }
        EXPECT_TRUE(msgbox_script::shownTexts().isEmpty()) << msgbox_script::shownTexts().join('|').toStdString();
        EXPECT_FALSE(w.pctModifica()->isVisible()) << "not confirmed";
        const QMap<QString, QStringList> dopo = libroAbbinamento();
        // Equal keys mean that no row was added, lost or given another rowid, so the loop below
        // can compare row by row.
        EXPECT_EQ(dopo.keys(), attese.keys());
        for (auto it = attese.cbegin(); it != attese.cend(); ++it)
            EXPECT_EQ(dopo.value(it.key()).join(QLatin1Char('|')).toStdString(), it.value().join(QLatin1Char('|')).toStdString())
                << it.key().toStdString();
        w.reject();
    }
}

// A figure no reading of numbers fits, typed key by key in a figure box of
// the panel: refused with the box's message whether the box is left or the
// visit confirmed (by a click or by Alt+C); the focus stays in the box and
// nothing is stored, for a new visit as for one opened from the list.
TEST_F(Visite, AnUnreadableFigureIsRefusedWithItsBoxsMessage)
{
    struct Caso {
        int casella;
        const char* testo;
        const char* messaggio;
    };
    const Caso casi[] = {{4, "1,2,3", "VERSATO ERRATO"},
                         {5, "12.34.5", "TRASFERITO + ERRATO"},
                         {6, "-1,2,3", "TRASFERITO - ERRATO"},
                         {7, "1,2,3", "PRELEVATO ERRATO"},
                         {8, "12.34.5", "SALDO ERRATO"},
                         {12, "1,2,3", "PERCENTUALE ASSOLUTA ERRATA"},
                         {13, "12.34.5", "PERCENTUALE TIR ERRATA"}};
    enum Modo { Lascia, Clic, AltC };
    for (const bool aperta : {false, true}) {
        for (const Caso& c : casi) {
            for (const Modo modo : {Lascia, Clic, AltC}) {
                SCOPED_TRACE(QStringLiteral("%1 box %2 %3")
                                 .arg(aperta ? "opened visit" : "new visit")
                                 .arg(c.casella)
                                 .arg(modo == Lascia ? "left" : modo == Clic ? "click" : "Alt+C")
                                 .toStdString());
                run(QStringLiteral("DELETE FROM VisiteN"));
                if (aperta)
                    visita(7, d(1, 2, 2005), 1000, 1000);
                // For a new visit this snapshot is empty, so the comparison at the end also shows
                // that no row was created.
                const QStringList prima = righeVisite(7);
                GesVisit w;
                w.show();
                QApplication::setActiveWindow(&w);
                ASSERT_TRUE(prova::attivata(&w));
                if (aperta) {
                    QTableView* g = w.TDBGrid1();
                    const QPoint riga = g->visualRect(w.modelloAssoluto()->index(0, ModelloVisite::Data)).center();
                    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, riga);
                    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, riga);
                } else {
                    QTest::mouseClick(w.cmdCli(4), Qt::LeftButton);
                }
                ASSERT_TRUE(w.pctModifica()->isVisible());
                // Into the box from the one before it: Tab selects its text,
                // the first key replaces it.
                QLineEdit* box = w.Txt(c.casella);
                QTest::mouseClick(w.Txt(c.casella - 1), Qt::LeftButton);
                prova::finche([&] { return w.Txt(c.casella - 1)->hasFocus(); });
                QTest::keyClick(w.Txt(c.casella - 1), Qt::Key_Tab);
                prova::finche([box] { return box->hasFocus(); });
                ASSERT_TRUE(box->hasFocus());
                prova::tastiIn(box, QString::fromLatin1(c.testo));
                // The text is trimmed because a figure box can hold a blank. The check makes sure
                // that the characters reached the box, so that the later message is about this
                // text.
                ASSERT_EQ(box->text().trimmed(), QString::fromLatin1(c.testo));
                msgbox_script::clear();
                if (modo == Lascia)
                    QTest::keyClick(box, Qt::Key_Tab);
                else if (modo == Clic)
                    QTest::mouseClick(w.cmdCli(2), Qt::LeftButton);
                else
                    altC(box, w.cmdCli(2));
                // Handles the events still queued, so that the message count and the focus are
                // read once the dialog has settled.
                QCoreApplication::processEvents();
                // Clicking the button takes the focus from the box and also asks for the confirm.
                // Both steps meet the same bad figure, yet it must be reported once.
                ASSERT_EQ(msgbox_script::shown().size(), 1u) << msgbox_script::shownTexts().join('|').toStdString();
                EXPECT_EQ(msgbox_script::shown()[0].text, QString::fromLatin1(c.messaggio));
                EXPECT_TRUE(msgbox_script::shown()[0].title.endsWith(" -ERRORE N. " + QString::number(c.casella)));
                EXPECT_EQ(QApplication::focusWidget(), box);
                EXPECT_TRUE(w.pctModifica()->isVisible());
                EXPECT_EQ(righeVisite(7), prima);
                EXPECT_FALSE(w.cambiato());
                w.reject();
            }
        }
    }
}

// Checks the relative view from the setting that selects it to the period it hands to the
// movements window through the session.
TEST_F(Visite, RelativeGridHoverAndDoubleClickOpenTheMovementsBetweenVisits)
{
    visita(7, d(1, 2, 2005), 1000, 1000);
    visita(7, d(10, 3, 2005), 1500, 1800);
    // Written before the dialog is built, because the constructor is what reads it and checks the
    // relative option.
    ScriviIni(percorsi().gsFileIni, "PARAMETRI", "VISASSREL", "1");
    int aperture = 0;
    // The hook stands in for the movements window. It checks the session at the moment of the
    // call, when the client and both dates must already be set.
    menuHooks().apriNewMovim = [&](QWidget*) {
        ++aperture;
        EXPECT_EQ(sessione().glCliCodice, 7);
        EXPECT_EQ(sessione().glDataDa, d(1, 2, 2005));
        EXPECT_EQ(sessione().glDataA, d(10, 3, 2005));
    };
    GesVisit w;
    EXPECT_TRUE(w.Option1(1)->isChecked());
    ASSERT_EQ(w.modelloRelativo()->rowCount(), 2);
    EXPECT_EQ(w.modelloRelativo()->testo(0, 0), "10/03/05");
    EXPECT_EQ(w.modelloRelativo()->testo(0, 1), "500,00");
    // Row 0 has no newer visit, so its period runs from 10/03/2005 to today, the 20th.
    w.SopraRigaRelativa(0);
    EXPECT_EQ(sessione().glDataA, d(20, 3, 2005));
    EXPECT_TRUE(w.LbMsg()->text().endsWith("dal  10/03/2005  al  20/03/2005"));
    // Row 1 covers 01/02 to 10/03. The end date left by the hover on row 0 was the 20th, so
    // opening must set the period again for its own row.
    w.ApriMovimenti(1);
    EXPECT_EQ(aperture, 1);
    w.Option1(0)->click();
    // The choice is read back after the dialog has closed, when the absolute view must be stored
    // as "0".
    w.reject();
    EXPECT_EQ(LeggiIni(percorsi().gsFileIni, "PARAMETRI", "VISASSREL"), "0");
}

// Goes through one dialog in sequence: abandon, add, move, delete. Each step starts from the rows
// left by the one before, so the steps cannot be reordered. The partner must follow a move and a
// delete, but not an opening or an added visit.
TEST_F(Visite, ThePairingGroupFollowsMovedAndDeletedVisitsOnly)
{
    const int giorno = d(10, 3, 2005), nuovo = d(12, 3, 2005);
    visita(21, giorno, 100, 1000);
    visita(22, giorno, 200, 2000, -30);
    sessione().glCliCodice = 21;
    {
        GesVisit w;
        // Opened, abandoned, then a new visit: the group is untouched.
        w.ApriVisita(0);
        // While a visit from the list is in the panel, button 4 deletes it; with the panel closed
        // the same button starts a new visit.
        EXPECT_EQ(w.cmdCli(4)->text(), "&ELIMINA");
        w.cmdCli_Click(1);
        // Opening takes the visit out of the grid, and abandoning must put it back: the single row
        // is there again.
        EXPECT_EQ(w.modelloAssoluto()->rowCount(), 1);
        w.cmdCli_Click(4);
        scrivi(w, {"15", "03", "2005", "1", "", "", "", "", "15", "03", "2005", "", ""});
        w.cmdCli_Click(2);
        EXPECT_EQ(giorni(22), QList<int>{giorno});
        EXPECT_EQ(giorni(21), (QList<int>{giorno, d(15, 3, 2005)}));

        // Moved with a new balance date: B's visit moves with its figures,
        // its list type and A's new balance date.
        ASSERT_EQ(w.modelloAssoluto()->righe().at(1).data, giorno);
        // The visit of the 10th is now row 1, since the one just added on the 15th is newer and
        // stands at row 0.
        w.ApriVisita(1);
        // A second visit is not taken out while one is in the panel.
        w.ApriVisita(0);
        EXPECT_EQ(w.modelloAssoluto()->rowCount(), 1);
        scrivi(w, {"12", "03", "2005"});
        // Box 11 keeps 2005, so these two boxes make the balance date 28/02/2005, the value
        // expected for the partner below.
        w.Txt(9)->setText("28");
        w.Txt(10)->setText("02");
        w.cmdCli_Click(2);
        EXPECT_EQ(giorni(21), (QList<int>{nuovo, d(15, 3, 2005)}));
        EXPECT_EQ(giorni(22), QList<int>{nuovo});
        QSqlQuery q = db().query("SELECT VsVersato, VsTrasferitoN, VsSaldo, VsDataSaldo, COALESCE(VsTipoElenco, '')"
                                 " FROM VisiteN WHERE VsCliente = 22");
        ASSERT_TRUE(q.next());
        // The partner keeps its own 200, -30 and 2000; were the figures of client 21 copied along
        // with the dates, 100 and 1000 would be found here.
        EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 200);
        EXPECT_DOUBLE_EQ(q.value(1).toDouble(), -30);
        EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 2000);
        EXPECT_EQ(q.value(3).toInt(), d(28, 2, 2005));
        EXPECT_EQ(q.value(4).toString(), "TUTTO");
        q.finish();

        // Deleted: B's visit of that day goes too.
        w.ApriVisita(1);
        ASSERT_EQ(w.cmdCli(4)->text(), "&ELIMINA");
        w.cmdCli_Click(4);
        EXPECT_EQ(giorni(21), QList<int>{d(15, 3, 2005)});
        EXPECT_TRUE(giorni(22).isEmpty());
        // With the moved visit gone, the last visit is the newest one left.
        EXPECT_EQ(ultimaVisita(21), d(15, 3, 2005));
    }
}

// Covers the checks made on leaving a date box and those made on confirming. The number in the
// title and the box that gets the focus are separate expectations, as they can differ.
TEST_F(Visite, PanelDateErrorsNameTheirBoxAndWriteNothing)
{
    GesVisit w;
    w.show();
    QApplication::setActiveWindow(&w);
    w.cmdCli_Click(4);
    const struct {
        QStringList caselle;
        int lascia;
        QString messaggio;
        int errore, fuoco;
    } casi[] = {
        {{"32", "03", "2005"}, 1, "GIORNO VISITA ERRATO", 1, 1},
        {{"31", "04", "2005"}, 3, "DATA VISITA ERRATA", 3, 1},
    };
    for (const auto& c : casi) {
        msgbox_script::clear();
        scrivi(w, c.caselle);
        // The focus is first put in the box being left, so that finding it in box 1 afterwards, in
        // the second case, proves that it was moved.
        w.Txt(c.lascia)->setFocus();
        w.EsciCampo(c.lascia);
        ASSERT_EQ(msgbox_script::shown().size(), 1u);
        EXPECT_EQ(msgbox_script::shown()[0].text, c.messaggio);
        EXPECT_TRUE(msgbox_script::shown()[0].title.endsWith(" -ERRORE N. " + QString::number(c.errore)));
        EXPECT_EQ(QApplication::focusWidget(), w.Txt(c.fuoco));
    }
    // "&CONFERMA" with balance month 13: one message, nothing written.
    msgbox_script::clear();
    scrivi(w, {"10", "03", "2005", "", "", "", "", "", "10", "13", "2005", "", ""});
    w.cmdCli_Click(2);
    ASSERT_EQ(msgbox_script::shownTexts(), QStringList{"MESE SALDO ERRATO"});
    EXPECT_TRUE(w.pctModifica()->isVisible());
    // The confirm button must be usable again after a refusal, or the corrected visit could not be
    // stored.
    EXPECT_TRUE(w.cmdCli(2)->isEnabled());
    EXPECT_EQ(count("SELECT COUNT(*) FROM VisiteN"), 0);
    EXPECT_FALSE(w.cambiato());
}

// A refused figure sends the focus back to its box. If that return counted as a fresh entry, the
// refused text would become the value to restore and Ctrl+R would give back 1,2,3 instead of the
// earlier content.
TEST_F(Visite, CtrlRAfterARefusedFigureGivesBackWhatTheBoxHeldBefore)
{
    struct Caso {
        int casella;
        const char* testo;
        Qt::Key uscita;
    };
    const Caso casi[] = {{4, "1,2,3", Qt::Key_Tab},
                         {4, "1,2,3", Qt::Key_Return},
                         {8, "12.34.5", Qt::Key_Tab},
                         {12, "1,2,3", Qt::Key_Return},
                         {13, "12.34.5", Qt::Key_Tab}};
    for (const bool aperta : {false, true}) {
        for (const Caso& c : casi) {
            SCOPED_TRACE(QStringLiteral("%1 box %2 key %3")
                             .arg(aperta ? "opened visit" : "new visit")
                             .arg(c.casella)
                             .arg(int(c.uscita))
                             .toStdString());
            run(QStringLiteral("DELETE FROM VisiteN"));
            if (aperta)
                visita(7, d(1, 2, 2005), 1000, 1000);
            GesVisit w;
            w.show();
            QApplication::setActiveWindow(&w);
            ASSERT_TRUE(prova::attivata(&w));
            if (aperta) {
                QTableView* g = w.TDBGrid1();
                const QPoint riga = g->visualRect(w.modelloAssoluto()->index(0, ModelloVisite::Data)).center();
                QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, riga);
                QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, riga);
            } else {
                QTest::mouseClick(w.cmdCli(4), Qt::LeftButton);
            }
            ASSERT_TRUE(w.pctModifica()->isVisible());
            QLineEdit* box = w.Txt(c.casella);
            QTest::mouseClick(w.Txt(c.casella - 1), Qt::LeftButton);
            prova::finche([&] { return w.Txt(c.casella - 1)->hasFocus(); });
            QTest::keyClick(w.Txt(c.casella - 1), Qt::Key_Tab);
            prova::finche([box] { return box->hasFocus(); });
            ASSERT_TRUE(box->hasFocus());
            // Read after the focus has arrived and before the first key, this is the content that
            // Ctrl+R has to bring back, whether the visit is new or opened.
            const QString prima = box->text();
            prova::tastiIn(box, QString::fromLatin1(c.testo));
            ASSERT_EQ(box->text().trimmed(), QString::fromLatin1(c.testo));
            msgbox_script::clear();
            QTest::keyClick(box, c.uscita);
            QCoreApplication::processEvents();
            ASSERT_EQ(msgbox_script::shown().size(), 1u) << msgbox_script::shownTexts().join('|').toStdString();
            ASSERT_EQ(QApplication::focusWidget(), box);
            QTest::keyClick(box, Qt::Key_R, Qt::ControlModifier);
            EXPECT_EQ(box->text(), prima);
            w.reject();
        }
    }
}

// Return goes to the next box, Up and Down wrap around between boxes 1 and 13, and Home goes to
// box 1. None of these moves may raise a message on a new visit whose figures are still blank.
TEST_F(Visite, PanelKeysMoveAmongTheBoxesAndCtrlRRestores)
{
    GesVisit w;
    w.show();
    QApplication::setActiveWindow(&w);
    w.cmdCli_Click(4);
    w.Txt(5)->setFocus();
    QTest::keyClick(w.Txt(5), Qt::Key_Return);
    EXPECT_TRUE(w.Txt(6)->hasFocus());
    w.Txt(1)->setFocus();
    QTest::keyClick(w.Txt(1), Qt::Key_Up);
    EXPECT_TRUE(w.Txt(13)->hasFocus());
    QTest::keyClick(w.Txt(13), Qt::Key_Down);
    EXPECT_TRUE(w.Txt(1)->hasFocus());
    // The focus comes before the text, so that the box has noted its content on entry: for a new
    // visit that is one blank, which Ctrl+R restores.
    w.Txt(4)->setFocus();
    w.Txt(4)->setText("123");
    QTest::keyClick(w.Txt(4), Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(w.Txt(4)->text(), " ");
    QTest::keyClick(w.Txt(4), Qt::Key_Home);
    EXPECT_TRUE(w.Txt(1)->hasFocus());
    EXPECT_TRUE(msgbox_script::shownTexts().isEmpty());
}

// Makes the database refuse the new visit and checks that table, client row, work copy and panel
// are all as before the confirm.
TEST_F(Visite, AFailedStoreChangesNothingAndKeepsThePanel)
{
    visita(7, d(1, 2, 2005), 1000, 1000);
    // Gives the last visit a known value, so that an update made before the failed insert and not
    // rolled back would be seen.
    run("UPDATE Clienti SET CliUltimaVisita = ? WHERE CliCodice = 7", {d(1, 2, 2005)});
    // The trigger stops day 38421, the new visit, and lets other days through. In SQLite,
    // RAISE(ABORT) undoes the failing statement but not the earlier ones of an open transaction,
    // so the unchanged tables show that the store rolls back.
    run("CREATE TRIGGER visite.NoVisite BEFORE INSERT ON VisiteN WHEN NEW.VsData = 38421"
        " BEGIN SELECT RAISE(ABORT, 'bloccato'); END");
    GesVisit w;
    w.show();
    w.cmdCli_Click(4);
    scrivi(w, {"10", "03", "2005", "5", "", "", "", "", "10", "03", "2005", "", ""});
    w.cmdCli_Click(2);
    ASSERT_EQ(msgbox_script::shown().size(), 1u);
    // Compared by its beginning only, so the message may go on with further detail after the
    // constant.
    EXPECT_TRUE(msgbox_script::shown()[0].text.startsWith(kErroreMemorizzaVisite));
    EXPECT_TRUE(w.pctModifica()->isVisible());
    EXPECT_EQ(giorni(7), QList<int>{d(1, 2, 2005)});
    EXPECT_EQ(ultimaVisita(7), d(1, 2, 2005));
    // The copy in memory must drop the refused visit as well, or the grid would list one that the
    // table does not hold.
    EXPECT_EQ(w.copia().righe().size(), 1);
    EXPECT_FALSE(w.cambiato());
}

// Opens the dialog as the menu does, through the hook that registraVisite installs; the fixture
// had left the hooks empty. The hook's return value is what tells the opener whether a visit was
// stored.
TEST_F(Visite, TheOpenerLearnsWhetherVisitsWereStored)
{
    registraVisite();
    // Nothing stored: false, whether "&USCITA" or the close box.
    QTimer::singleShot(0, [] {
        auto* w = qobject_cast<GesVisit*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        w->cmdCli_Click(4);
        w->cmdCli_Click(1);
        w->cmdCli_Click(0);
    });
    EXPECT_FALSE(menuHooks().apriGesVisit(nullptr));
    QTimer::singleShot(0, [] {
        auto* w = qobject_cast<GesVisit*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        w->cmdCli_Click(4);
        scrivi(*w, {"10", "03", "2005"});
        w->cmdCli_Click(2);
        // Closing by the window's close box after a confirm must still report true, as the visit
        // has already been stored.
        w->close();
    });
    EXPECT_TRUE(menuHooks().apriGesVisit(nullptr));
    EXPECT_EQ(giorni(7), QList<int>{38421});
}

} // namespace
} // namespace vestra::test
