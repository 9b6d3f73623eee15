// The client editor's pairing and team windows, and its panels: the map
// summary, the network edition's pop-up lists, the phone grid's order and
// the card print.
#include "Fissaggio.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include "clients/Abbinamenti.h"
#include "clients/ui/Abbinamenti.h"
#include "clients/ui/GesCli.h"
#include "clients/ui/ModelloContatti.h"
#include "core/Sessione.h"
#include "core/ui/ClientiAvvisi.h"
#include "platform/ui/Twips.h"
#include "support/Attese.h"

using namespace vestra;

namespace {

// Fixture for two windows that work on the session's current client: the client editor (`w`) and
// the pairing or team window (`finestra`). A test writes its clients, opens a window with `apri`
// or `apriFinestra`, acts on it as a user would, then checks the tables, the session's copy of the
// client and what the window shows. Questions are answered by script, so an answer is pushed
// before the call that asks.
class AbbinamentiTest : public test::FissaggioClienti {
protected:
    // Both windows are destroyed before the base class tears down, so their destructors run while
    // the fixture they were opened on is still there.
    void TearDown() override
    {
        w.reset();
        finestra.reset();
        FissaggioClienti::TearDown();
    }
    // The editor takes its client from the session, so the code is set before the window is built
    // and loaded. The focus and key events sent later need an active window, hence the wait.
    void apri(EdizioneCliente ed, int codice)
    {
        sessione().glCliCodice = codice;
        w = std::make_unique<GesCli>(ed);
        w->Carica();
        w->show();
        ASSERT_TRUE(prova::attivata(w.get()));
        QCoreApplication::processEvents();
        // Forgets whatever was said while loading: a later check on the messages then sees only
        // those the test's own presses caused.
        msgbox_script::clear();
    }
    // Opens the window without an editor behind it, so the client's record is read into the
    // session here. The window is loaded but not shown: the tests call its methods directly.
    void apriFinestra(Raggruppamento r, int corrente)
    {
        sessione().glCliCodice = corrente;
        LeggiCliente(corrente);
        finestra = std::make_unique<Abbinamenti>(r);
        finestra->Carica();
    }
    // The client of that code in the selector.
    void scegli(Abbinamenti* a, int codice)
    {
        // The code is in the entry's user data, so the caption's format does not matter. A code
        // not in the list leaves the choice as it was, with no failure here.
        for (int i = 0; i < a->Combo1()->count(); ++i)
            if (a->Combo1()->itemData(i, Qt::UserRole).toInt() == codice)
                a->Combo1()->setCurrentIndex(i);
    }
    // Makes the member of that code the current row, which `DisabbinaCliente` needs before it is
    // called.
    void membro(Abbinamenti* a, int codice)
    {
        for (int i = 0; i < a->List1()->count(); ++i)
            if (a->List1()->item(i)->data(Qt::UserRole).toInt() == codice)
                a->List1()->setCurrentRow(i);
    }
    static QVariant colonna(int codice, const char* nome)
    {
        // A column name cannot be a bound parameter, so it is put into the text of the query; only
        // the code is bound.
        return db().scalar(QStringLiteral("SELECT %1 FROM Clienti WHERE CliCodice = ?").arg(QLatin1String(nome)), {codice});
    }
    // A team is held twice: as rows of Squadre and as its number, in text, in each member's
    // CliRagsocEstesa. Both are written so the test starts from a consistent book. The clients
    // must exist already, or the UPDATE finds no row to mark.
    static void squadra(int numero, std::initializer_list<int> clienti)
    {
        for (int c : clienti) {
            ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Squadre (Squadra, Cliente) VALUES (?, ?)"), {numero, c}));
            ASSERT_TRUE(db().exec(QStringLiteral("UPDATE Clienti SET CliRagsocEstesa = ? WHERE CliCodice = ?"),
                                  {QString::number(numero), c}));
        }
    }

    std::unique_ptr<GesCli> w;
    std::unique_ptr<Abbinamenti> finestra;
};

TEST_F(AbbinamentiTest, PairingFromTheEditorTakesItsUnsavedPlan)
{
    // The stored plan is 13 characters long, with only the last one marked. The months pressed
    // below differ from it, which tells the stored plan from the one on screen.
    anagrafica(21, QStringLiteral("VENTUNO"), QStringLiteral(" "),
               {{QStringLiteral("CliVisite"), QString(12, QLatin1Char(' ')) + QLatin1Char('S')}});
    anagrafica(22, QStringLiteral("VENTIDUE"));
    apri(EdizioneCliente::Standard, 21);
    QTest::mouseClick(w->Txt(40), Qt::LeftButton);   // FEB
    QTest::mouseClick(w->Txt(47), Qt::LeftButton);   // SET
    w->impostaTesto(26, QStringLiteral("10:00"));
    EXPECT_TRUE(w->cmdAbbin()->isEnabled());
    // Stays at -1 if the pairing window never comes up, so the check below fails instead of
    // passing by chance.
    int numeroVisto = -1;
    // Queued before the click because the pairing window is modal: the click does not return until
    // that window closes, and the timer fires inside its loop.
    QTimer::singleShot(0, [&numeroVisto, this] {
        auto* a = qobject_cast<Abbinamenti*>(QApplication::activeModalWidget());
        if (!a)
            return;
        numeroVisto = a->numero();
        scegli(a, 22);
        a->AbbinaCliente();
        a->CmdI(0)->click();
    });
    w->cmdAbbin()->click();
    EXPECT_EQ(numeroVisto, 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM AbbVisite WHERE Abbinamento = 1")).toInt(), 2);
    EXPECT_EQ(colonna(22, "CliAbbinamento").toInt(), 1);
    // 13 characters again: the S in place 2 is February and the one in place 9 is September, as
    // pressed. The mark in place 13 of the stored plan is not carried over.
    EXPECT_EQ(colonna(22, "CliVisite").toString(), QStringLiteral(" S      S    "));
    EXPECT_EQ(colonna(22, "CliOraVisita").toString(), QStringLiteral("10:00"));
    EXPECT_EQ(colonna(21, "CliAbbinamento").toInt(), 1);
    // Pairing writes the number in client 21's row but not the plan on screen: that waits for the
    // editor's own save.
    EXPECT_EQ(colonna(21, "CliVisite").toString(), QString(12, QLatin1Char(' ')) + QLatin1Char('S'));
    EXPECT_EQ(w->LabAbb()->text(), QStringLiteral("1"));
    EXPECT_TRUE(w->CmdI(2)->isVisible());
}

TEST_F(AbbinamentiTest, PairingNumbersAndAClientAlreadyPaired)
{
    anagrafica(21, QStringLiteral("VENTUNO"));
    anagrafica(30, QStringLiteral("TRENTA"));
    // The new number is one more than the highest in ordinary use: 4 gives 5. The row with
    // 999999999 is there to show that it does not count, or the result would be 1000000000.
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO AbbVisite (Abbinamento, AbbCliente) VALUES (999999999, 5), (4, 30)")));
    apriFinestra(Raggruppamento::Visite, 21);
    EXPECT_EQ(finestra->numero(), 5);
    EXPECT_EQ(finestra->List1()->count(), 0);
    scegli(finestra.get(), 30);
    msgbox_script::pushAnswer(vbNo);
    finestra->AbbinaCliente();
    EXPECT_EQ(msgbox_script::shownTexts(), QStringList{QStringLiteral("CLIENTE GIA' ABBINATO (4)\nCONFERMI IL NUOVO ABBINAMENTO?")});
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Abbinamento FROM AbbVisite WHERE AbbCliente = 30")).toInt(), 4);
    // Answering No leaves both sides alone: client 30 stays in pairing 4 and client 21 gets no
    // row.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM AbbVisite WHERE AbbCliente = 21")).toInt(), 0);
    // Removing the current client from its pairing leaves it at 0.
    msgbox_script::pushAnswer(vbYes);
    // The selector still holds client 30, so the same request is repeated, this time with Yes. The
    // list then shows both clients, 21 and 30.
    finestra->AbbinaCliente();
    ASSERT_EQ(finestra->List1()->count(), 2);
    EXPECT_EQ(finestra->List1()->item(0)->text().size(), 81);
    membro(finestra.get(), 21);
    msgbox_script::pushAnswer(vbYes);
    finestra->DisabbinaCliente();
    // The number is cleared in the session's copy as well as in the table, so an open editor does
    // not go on with the old one.
    EXPECT_EQ(sessione().gCliente.CliAbbinamento, 0);
    EXPECT_EQ(colonna(21, "CliAbbinamento").toInt(), 0);
    EXPECT_EQ(finestra->numero(), 5);
}

TEST_F(AbbinamentiTest, TeamsAreDissolvedWhenOneMemberIsLeft)
{
    for (int c : {1, 2, 3, 4, 5})
        anagrafica(c, QStringLiteral("CLIENTE %1").arg(c));
    // Two teams on either side of the limit: taking one client from team 7 leaves one member,
    // taking one from team 8 leaves two.
    squadra(7, {1, 2});
    squadra(8, {3, 4, 5});
    apriFinestra(Raggruppamento::Squadre, 1);
    EXPECT_EQ(finestra->numero(), 7);
    membro(finestra.get(), 2);
    msgbox_script::pushAnswer(vbYes);
    finestra->DisabbinaCliente();
    EXPECT_EQ(finestra->List1()->count(), 0);
    // A cleared team number is a single space, not an empty text, and client 1 loses it too
    // although only client 2 was removed.
    EXPECT_EQ(colonna(1, "CliRagsocEstesa").toString(), QStringLiteral(" "));
    EXPECT_EQ(colonna(2, "CliRagsocEstesa").toString(), QStringLiteral(" "));
    EXPECT_TRUE(sessione().gCliente.CliRagsocEstesa.trimmed().isEmpty());
    // The first window goes before the session moves to client 3, so it never sees another client
    // as the current one.
    finestra.reset();

    apriFinestra(Raggruppamento::Squadre, 3);
    membro(finestra.get(), 5);
    msgbox_script::pushAnswer(vbYes);
    finestra->DisabbinaCliente();
    // Clients 3 and 4 are still a team, so it keeps its number.
    EXPECT_EQ(finestra->List1()->count(), 2);
    EXPECT_EQ(colonna(3, "CliRagsocEstesa").toString(), QStringLiteral("8"));
}

// Client 2 already belongs to team 7, so associating it with client 1 means moving it. The trigger
// refuses only client 1's row, which makes the work fail partway; all that was done before must be
// undone with it.
TEST_F(AbbinamentiTest, AFailedAssociationStoresNothing)
{
    for (int c : {1, 2, 3})
        anagrafica(c, QStringLiteral("CLIENTE %1").arg(c));
    squadra(7, {2, 3});
    ASSERT_TRUE(db().exec(QStringLiteral("CREATE TEMP TRIGGER guasto BEFORE INSERT ON Squadre WHEN NEW.Cliente = 1"
                                         " BEGIN SELECT RAISE(ABORT, 'disco pieno'); END")));
    apriFinestra(Raggruppamento::Squadre, 1);
    // Read before the attempt, to check at the end that the session did not keep the number of a
    // team that was never stored.
    const int numero = finestra->numero();
    scegli(finestra.get(), 2);
    msgbox_script::pushAnswer(vbYes);
    finestra->AbbinaCliente();
    // Two messages are due: the question about the team client 2 is already in, then the
    // database's error. The count is asserted because the next line reads the second.
    ASSERT_EQ(msgbox_script::shownTexts().size(), 2);
    EXPECT_TRUE(msgbox_script::shownTexts().at(1).contains(QStringLiteral("disco pieno")));
    // Without the undo, client 2 could have left team 7, and client 3, left alone, could have lost
    // its number as in the test above.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Squadra FROM Squadre WHERE Cliente = 2")).toInt(), 7);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Squadre")).toInt(), 2);
    EXPECT_EQ(colonna(2, "CliRagsocEstesa").toString(), QStringLiteral("7"));
    EXPECT_EQ(colonna(3, "CliRagsocEstesa").toString(), QStringLiteral("7"));
    EXPECT_NE(sessione().gCliente.CliRagsocEstesa.trimmed(), QString::number(numero));
}

TEST_F(AbbinamentiTest, Panels)
{
    anagrafica(12, QStringLiteral("DODICI"), QStringLiteral(" "),
               {{QStringLiteral("CliRelazione"), QStringLiteral("REL")}, {QStringLiteral("CliAttivita"), QStringLiteral("ATT")},
                {QStringLiteral("CliNazione"), QStringLiteral("D")}});
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO TabTelefoni (TelCliente, TelTipo, TelNumero) VALUES"
                                         " (12, 'TEL', '1'), (12, 'FAX', '3'), (12, 'CELL', '2')")));
    apri(EdizioneCliente::Standard, 12);
    EXPECT_EQ(w->lbPMappa()->text(), QStringLiteral("REL---ATT"));
    // Right button released on "Numero/Valore": by number, descending.
    QHeaderView* h = w->TDBGrid1()->horizontalHeader();
    // A point 5 pixels inside the heading, in the coordinates of the header's viewport, which is
    // the widget that gets the mouse events.
    const QPoint p(h->sectionViewportPosition(ModelloContatti::Numero) + 5, 5);
    QTest::mouseRelease(h->viewport(), Qt::RightButton, {}, p);
    QStringList numeri;
    for (const Contatto& c : w->telefoni()->contatti())
        numeri << c.numero;
    // The rows were stored as 1, 3, 2, so 3, 2, 1 is neither that order nor its reverse: only a
    // real sort gives it.
    EXPECT_EQ(numeri, (QStringList{QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("1")}));

    // The card holds the stored row, not what was typed since.
    w->impostaTesto(3, QStringLiteral("NON SALVATO"));
    w->Stampa();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT CliRagsoc FROM PrtClienti")).toString().trimmed(), QStringLiteral("DODICI"));
    // The typed name goes with the window, unsaved, and the other edition opens on the stored row.
    w.reset();

    // The nation list of the network edition selects "DK" for "D".
    apri(EdizioneCliente::Rete, 12);
    w->Txt(10)->setFocus();
    QCoreApplication::processEvents();
    QTest::keyClick(w->Txt(10), Qt::Key_F4);
    QCoreApplication::processEvents();
    ASSERT_TRUE(w->Lista(1)->isVisible());
    EXPECT_TRUE(w->mfListaAttiva());
    ASSERT_NE(w->Lista(1)->currentItem(), nullptr);
    EXPECT_EQ(w->Lista(1)->currentItem()->text(), QStringLiteral("DK =Danimarca"));
    QTest::keyClick(w->Lista(1), Qt::Key_Return);
    QCoreApplication::processEvents();
    // Only the code goes into the box: "DK" out of "DK =Danimarca". Choosing also closes the list
    // and lowers its flag.
    EXPECT_EQ(qobject_cast<QLineEdit*>(w->Txt(10))->text(), QStringLiteral("DK"));
    EXPECT_FALSE(w->Lista(1)->isVisible());
    EXPECT_FALSE(w->mfListaAttiva());
}

// The phone grid's own keys, the linked-person list's order, the hidden
// "Finto" box and the correspondence frame's arithmetic of the standard
// edition.
TEST_F(AbbinamentiTest, StandardEditionGridsAndFrames)
{
    anagrafica(12, QStringLiteral("DODICI"), QStringLiteral(" "), {{QStringLiteral("CliSesso"), QStringLiteral("X")}});
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO TipiTelefono (Codice) VALUES ('CELL'), ('TEL')")));
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO TabTelefoni (TelCliente, TelTipo, TelNumero) VALUES"
                                         " (12, 'CELL', '1'), (12, 'TEL', '2')")));
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO CliCollegati (CliCodice, CliBase, CliRagsoc, CliTipoCollegamento) VALUES"
                                         " (5, 12, 'BETA', 'A'), (6, 12, 'ALFA', 'B'), (7, 12, 'GAMMA', 'C'), (8, 13, 'ALTRO', 'A')")));
    apri(EdizioneCliente::Standard, 12);

    // "Finto" follows CliSesso into a box never shown; the save takes the
    // sex from its list.
    EXPECT_TRUE(w->chkFinto()->isChecked());
    EXPECT_FALSE(w->Txt(6)->isVisible());
    EXPECT_EQ(w->testo(6), QStringLiteral("X"));
    w->chkFinto()->setChecked(false);
    // Unticking writes a single space, not an empty text.
    EXPECT_EQ(w->testo(6), QStringLiteral(" "));

    // Enter on a cell being typed stores it and moves down a row.
    QTableView* g = w->TDBGrid1();
    ModelloContatti* m = w->telefoni();
    ASSERT_EQ(m->rowCount(), 3);   // two stored and the new one
    const QModelIndex numero = m->index(0, ModelloContatti::Numero);
    g->setCurrentIndex(numero);
    g->edit(numero);
    QCoreApplication::processEvents();
    auto* cella = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(cella, nullptr);
    // The cell opens with the stored number "1": selecting it makes the typing replace it rather
    // than add to it.
    cella->selectAll();
    QTest::keyClicks(cella, QStringLiteral("0511234"));
    QTest::keyClick(cella, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TabTelefoni WHERE TelCliente = 12 AND TelNumero = '0511234'")).toInt(), 1);
    EXPECT_EQ(g->currentIndex().row(), 1);
    EXPECT_EQ(g->currentIndex().column(), int(ModelloContatti::Numero));
    // Not typing, Enter is Down too, and never reaches the window.
    QTest::keyClick(g, Qt::Key_Return);
    EXPECT_EQ(g->currentIndex().row(), 2);
    EXPECT_TRUE(w->isVisible());
    // The type's list too: Enter stores a new row and moves on to the next.
    const QModelIndex tipo = m->index(2, ModelloContatti::Tipo);
    g->setCurrentIndex(tipo);
    g->edit(tipo);
    QCoreApplication::processEvents();
    QWidget* lista = QApplication::focusWidget();
    ASSERT_NE(lista, nullptr);
    QTest::keyClicks(lista, QStringLiteral("TEL"));
    QTest::keyClick(lista, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TabTelefoni WHERE TelCliente = 12 AND TelTipo = 'TEL'")).toInt(), 2);
    ASSERT_EQ(m->rowCount(), 4);
    EXPECT_EQ(g->currentIndex().row(), 3);

    // Delete: only on a row picked by its record selector, unasked.
    g->setCurrentIndex(m->index(1, ModelloContatti::Numero));
    QTest::keyClick(g, Qt::Key_Delete);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TabTelefoni WHERE TelCliente = 12")).toInt(), 3);
    QHeaderView* selettore = g->verticalHeader();
    ASSERT_TRUE(selettore->isVisible());
    QTest::mouseClick(selettore->viewport(), Qt::LeftButton, {},
                      QPoint(selettore->width() / 2, selettore->sectionViewportPosition(1) + selettore->sectionSize(1) / 2));
    QTest::keyClick(g, Qt::Key_Delete);
    EXPECT_TRUE(msgbox_script::shownTexts().isEmpty());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TabTelefoni WHERE TelCliente = 12 AND TelNumero = '2'")).toInt(), 0);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TabTelefoni WHERE TelCliente = 12")).toInt(), 2);
    EXPECT_EQ(m->rowCount(), 3);

    // The linked persons, by kind of link, then by the heading released.
    QTableView* l = w->TDBGrid2();
    // Reads the names from the view's own model, row by row, so the list comes in the order shown.
    const auto nomi = [l] {
        QStringList n;
        for (int r = 0; r < l->model()->rowCount(); ++r)
            n << l->model()->index(r, 2).data().toString();
        return n;
    };
    // Kinds A, B, C in turn. ALTRO is missing because it is linked to client 13, not to 12.
    EXPECT_EQ(nomi(), (QStringList{QStringLiteral("BETA"), QStringLiteral("ALFA"), QStringLiteral("GAMMA")}));
    QHeaderView* h = l->horizontalHeader();
    // The sort follows the button's release on a heading: the left one sorts ascending, the right
    // one descending.
    const auto rilascia = [h](int colonna, Qt::MouseButton b) {
        QTest::mouseRelease(h->viewport(), b, {}, QPoint(h->sectionViewportPosition(colonna) + 5, 5));
    };
    rilascia(2, Qt::LeftButton);
    EXPECT_EQ(nomi(), (QStringList{QStringLiteral("ALFA"), QStringLiteral("BETA"), QStringLiteral("GAMMA")}));
    rilascia(0, Qt::RightButton);
    EXPECT_EQ(nomi(), (QStringList{QStringLiteral("GAMMA"), QStringLiteral("ALFA"), QStringLiteral("BETA")}));
    EXPECT_EQ(h->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Nascita"));

    // The correspondence frame: the window reaches the frame's top, or its
    // bottom when open, plus 40 twips.
    w->chkPosta()->setChecked(true);
    QCoreApplication::processEvents();
    ASSERT_TRUE(w->frmPosta()->isVisible());
    const int aperta = w->height();
    // QRect's bottom() is the last row inside the rectangle, hence the + 1. A twip is 1/1440 of an
    // inch, so 40 of them are about 2.7 pixels at 96 dpi; the tolerance of 1 takes up the
    // rounding.
    EXPECT_NEAR(aperta, w->frmPosta()->geometry().bottom() + 1 + twipsToPx(40), 1);
    w->chkPosta()->setChecked(false);
    QCoreApplication::processEvents();
    EXPECT_FALSE(w->frmPosta()->isVisible());
    // Open, the window ends below the frame's bottom; closed, below its top, with the same margin.
    // The difference is therefore the frame's height.
    EXPECT_NEAR(aperta - w->height(), w->frmPosta()->sizeHint().height(), 1);
    EXPECT_EQ(sessione().gCliente.CliCorrispondenza, 0);
}

} // namespace
