// The linked persons: the search ChkCliC, and the editor GesCliC with its
// new codes, Confirm, Delete, the copy of a client and the contacts grid.
#include "Fissaggio.h"
#include "support/Tasti.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QHeaderView>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QSqlQuery>

#include <functional>
#include <memory>

#include "clients/Collegati.h"
#include "clients/ui/ChkCli.h"
#include "clients/ui/GesCliC.h"
#include "clients/ui/ModelloContatti.h"
#include "platform/ui/Griglia.h"
#include "core/Sessione.h"
#include "support/RigheEsatte.h"
#include "platform/util/DayNumber.h"

using namespace vestra;

namespace {

// Owns the search and the editor separately, since a test opens one or the other. No client or
// person is seeded here: each test inserts its own, and a base of 0 stands for a person without a
// base client.
class CollegatiTest : public test::FissaggioClienti {
protected:
    void TearDown() override
    {
        // The windows go before the base fixture is taken down. The linked search and the client
        // search each have their own resident window, and both are unloaded.
        editor.reset();
        ricerca.reset();
        ChkCli::ScaricaResidente(RicercaDi::Collegati);
        ChkCli::ScaricaResidente();
        FissaggioClienti::TearDown();
    }
    // Inserts straight into the table, without the editor's checks, so a test can store a kind of
    // link that the list does not hold. Columns not named here take the table's defaults.
    static void persona(int codice, int base, const QString& nome, const QString& tipo = QStringLiteral("FIGLIO"))
    {
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO CliCollegati (CliCodice, CliBase, CliRagsoc, CliTipoCollegamento)"
                                             " VALUES (?, ?, ?, ?)"),
                              {codice, base, nome, tipo}))
            << qPrintable(db().lastError());
    }
    // SQL cannot bind table and column names, so they are put into the text; the code is bound as
    // a value.
    static int righe(const char* tabella, const char* colonna, int codice)
    {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(QLatin1String(tabella), QLatin1String(colonna)),
                           {codice}).toInt();
    }
    static QVariant colonna(int codice, const char* nome)
    {
        return db().scalar(QStringLiteral("SELECT %1 FROM CliCollegati WHERE CliCodice = ?").arg(QLatin1String(nome)), {codice});
    }
    QList<int> trovati() const
    {
        QList<int> l;
        for (const CollegatoTrovato& t : ricerca->modelloCollegati()->righe())
            l << t.codice;
        return l;
    }
    // Opens the editor on a person, or on an empty form when persona is 0. Carica takes its
    // starting point from the session, so both codes are set first. Messages shown while opening
    // are dropped at the end, so a test counts just its own; answers are therefore queued after
    // this call.
    void apriEditor(int base, int persona)
    {
        sessione().glCliCodice = base;
        sessione().gClienteCollegato.CliCodice = persona;
        editor = std::make_unique<GesCliC>();
        editor->Carica();
        editor->show();
        ASSERT_TRUE(prova::attivata(editor.get()));
        QCoreApplication::processEvents();
        msgbox_script::clear();
    }
    QLineEdit* casella(int i) const { return qobject_cast<QLineEdit*>(editor->Txt(i)); }
    // Leaving the code box is what makes the editor act on it: an empty box gets a proposed code,
    // a stored code loads its person, and an unknown one raises a question. An answer to that
    // question must be queued before this call.
    void lasciaCodice()
    {
        editor->Txt(3)->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
    }
    // Runs `azione` on the modal window that the next step opens.
    static void sulModale(std::function<void(QWidget*)> azione)
    {
        // The function is held by a shared pointer so that it can queue itself again. It tries
        // every 10 ms until a visible client search is the modal window, and the class name keeps
        // `azione` away from any other modal window.
        auto prova = std::make_shared<std::function<void()>>();
        *prova = [azione, prova] {
            if (QWidget* w = QApplication::activeModalWidget(); w && w->isVisible()
                                                                && QString::fromLatin1(w->metaObject()->className()) == QLatin1String("vestra::ChkCli"))
                azione(w);
            else
                QTimer::singleShot(10, *prova);
        };
        // The call that opens the search blocks, so sulModale has to come before it; the timer
        // then fires inside the search's event loop.
        QTimer::singleShot(0, *prova);
    }

    std::unique_ptr<ChkCli> ricerca;
    std::unique_ptr<GesCliC> editor;
};

TEST_F(CollegatiTest, TheSearchOpensOnTheCurrentClientsPersons)
{
    anagrafica(25, QStringLiteral("VENTICINQUE"));
    // Inserted out of order to show that the list is sorted. Person 2 belongs to base 26 and must
    // stay out while field 6 holds 25.
    persona(3, 25, QStringLiteral("CALFA"));
    persona(1, 25, QStringLiteral("ALFA"));
    persona(2, 26, QStringLiteral("ALFIO"));
    sessione().glCliCodice = 25;
    ricerca = std::make_unique<ChkCli>(nullptr, RicercaDi::Collegati);
    ricerca->show();
    ASSERT_TRUE(prova::attivata(ricerca.get()));
    QCoreApplication::processEvents();
    EXPECT_EQ(ricerca->objectName(), QStringLiteral("ChkCliC"));
    EXPECT_TRUE(ricerca->windowTitle().contains(QStringLiteral(") RICERCA ANAGRAFICHE COLLEGATE         ")));
    EXPECT_EQ(ricerca->Btxt(6)->text(), QStringLiteral("25"));
    EXPECT_EQ(trovati(), (QList<int>{1, 3}));
    // Unlike the client search, which sets the code to 0 at load, this one keeps the current
    // client.
    EXPECT_EQ(sessione().glCliCodice, 25);

    struct Caso {
        const char* nome;
        const char* base;
        // ALF finds ALFA and ALFIO but not CALFA, so a match inside a word does not count. Without
        // a base the persons of both clients appear, and a base that is no number, such as XY, is
        // ignored instead of finding nobody.
        QList<int> codici;
    } casi[] = {{"ALF", "", {1, 2}}, {"", "", {1, 2, 3}}, {"", "XY", {1, 2, 3}}};
    for (const Caso& c : casi) {
        ricerca->Btxt(3)->setText(QString::fromLatin1(c.nome));
        ricerca->Btxt(6)->setText(QString::fromLatin1(c.base));
        ricerca->EseguiRicerca();
        EXPECT_EQ(trovati(), c.codici) << c.nome << "/" << c.base;
    }
    // Picking a person reads it into gClienteCollegato.
    ricerca->GridRic()->setCurrentIndex(ricerca->modelloCollegati()->index(1, 0));
    ricerca->Scegli();
    EXPECT_EQ(sessione().gClienteCollegato.CliCodice, 2);
    EXPECT_EQ(sessione().gClienteCollegato.CliRagsoc.trimmed(), QStringLiteral("ALFIO"));
}

TEST_F(CollegatiTest, ThePrintKeepsOneRowPerNameAndAddress)
{
    persona(1, 25, QStringLiteral("ALFA BETA 1"));
    persona(2, 25, QStringLiteral("ALFA BETA 2"));
    persona(3, 25, QStringLiteral("GAMMA"));
    // With one address for the three persons, the name alone decides which rows are merged.
    ASSERT_TRUE(db().exec(QStringLiteral("UPDATE CliCollegati SET CliIndirizzo = 'VIA UNO'")));
    CriteriRicercaCollegati c;
    c.base = QStringLiteral("25");
    // The sixth heading text is the base code, and it has to arrive in TCampo6 of PrtTesta.
    std::array<QString, 6> testata{QString(), QString(), QString(), QString(), QString(), QStringLiteral("25")};
    ASSERT_TRUE(riempiStampaCollegati(sqlRicercaCollegati(c), testata).ok);
    QStringList nomi;
    QSqlQuery q = db().query(QStringLiteral("SELECT CliRagsoc FROM PrtCollegati ORDER BY rowid"));
    while (q.next())
        nomi << q.value(0).toString();
    // The closing number is dropped from the name before comparing, so ALFA BETA 1 and ALFA BETA 2
    // become one row. GAMMA stays, because sharing the address is not enough.
    EXPECT_EQ(nomi, (QStringList{QStringLiteral("ALFA BETA"), QStringLiteral("GAMMA")}));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT TCampo6 FROM PrtTesta")).toString(), QStringLiteral("25"));
}

TEST_F(CollegatiTest, CtrlRAfterARefusedTextGivesBackWhatTheBoxHeldBefore)
{
    struct Caso {
        int casella;
        const char* prima; // typed and accepted first
        const char* rifiutato;
        Qt::Key uscita;
    };
    // 12 and 13 are the day and month of birth, so 32 and 13 are out of range. Box 3 refuses a tax
    // identifier of 15 characters, one short of the full 16, and had nothing before it. Tab and
    // Return are both tried as ways of leaving the box.
    const Caso casi[] = {{12, "5", "32", Qt::Key_Tab},
                         {12, "5", "32", Qt::Key_Return},
                         {13, "4", "13", Qt::Key_Tab},
                         {3, "", "RSSMRA70A01H501", Qt::Key_Return}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(QStringLiteral("box %1 key %2").arg(c.casella).arg(int(c.uscita)).toStdString());
        // A new window for each case, so that no earlier text or refusal counts as what the box
        // held before.
        apriEditor(0, 0);
        lasciaCodice();
        const prova::CtrlRDopoRifiuto r = prova::ctrlRDopoRifiuto(casella(c.casella), c.prima, c.rifiutato, c.uscita);
        // Checks first that the accepted text really was in the box; otherwise the comparison
        // after Ctrl+R would prove little. Both sides are trimmed because blanks around the text
        // do not matter here.
        EXPECT_EQ(r.prima.trimmed(), QString::fromLatin1(c.prima));
        EXPECT_EQ(r.dopo.trimmed(), r.prima.trimmed());
        editor.reset();
    }
}

TEST_F(CollegatiTest, NewCodes)
{
    apriEditor(0, 0);
    lasciaCodice();
    // With no person stored the first proposed code is 1.
    EXPECT_EQ(casella(0)->text(), QStringLiteral("1"));
    editor.reset();

    for (int c = 1; c <= 7; ++c)
        persona(c, 0, QStringLiteral("P%1").arg(c));
    // This high code must not count for the proposal: after 1 to 7 the next code is 8, not
    // 1000000000.
    persona(999999999, 0, QStringLiteral("RISERVATO"));
    apriEditor(0, 0);
    lasciaCodice();
    EXPECT_EQ(casella(0)->text(), QStringLiteral("8"));
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("INSERIMENTO ANAGRAFICHE COLLEGATE"));
    EXPECT_EQ(editor->CmdI(0)->text(), QStringLiteral("&INSERISCI"));
    editor.reset();

    // A typed code no person has, accepted: Confirm adds exactly that code.
    apriEditor(0, 0);
    casella(0)->setText(QStringLiteral("12"));
    // The question about the unknown code comes while the box is being left, so its answer is
    // queued beforehand.
    msgbox_script::pushAnswer(vbYes);
    lasciaCodice();
    // After the typed code is accepted the title speaks of a change while the button still
    // inserts; what Confirm does follows the button.
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("VARIAZIONE ANAGRAFICHE COLLEGATE"));
    EXPECT_EQ(editor->CmdI(0)->text(), QStringLiteral("&INSERISCI"));
    editor->impostaTesto(5, QStringLiteral("DODICI"));
    // Without a kind of link Confirm asks before storing, which is what the second Yes answers.
    editor->cmbTipColl()->setCurrentIndex(-1);
    msgbox_script::clear();
    msgbox_script::pushAnswer(vbYes);
    editor->Conferma();
    EXPECT_EQ(righe("CliCollegati", "CliCodice", 12), 1);
    // Fields left empty are stored as values and not as Null: one blank for the sex, 0 for the
    // birth date and 0 for the missing base client.
    EXPECT_EQ(colonna(12, "CliSesso").toString(), QStringLiteral(" "));
    EXPECT_EQ(colonna(12, "CliNatoIl").toDouble(), 0);
    EXPECT_EQ(colonna(12, "CliBase").toInt(), 0);
}

TEST_F(CollegatiTest, ConfirmQuestionsAndTheBirthDate)
{
    anagrafica(25, QStringLiteral("VENTICINQUE"));
    persona(40, 25, QStringLiteral("QUARANTA"));
    apriEditor(25, 40);
    EXPECT_EQ(casella(5)->text(), QStringLiteral("QUARANTA"));
    // Box 2 shows the name of the base client, read through the person's base code. Box 1 is
    // locked for such a person.
    EXPECT_EQ(casella(2)->text(), QStringLiteral("VENTICINQUE"));
    EXPECT_FALSE(editor->Txt(1)->isEnabled());

    // The birth date: an impossible date sends the focus to the day.
    for (int i : {12, 13, 14})
        editor->Txt(i)->setFocus();
    // Day and month are each within range; only the whole date, 31 February 1990, is impossible.
    // The check therefore waits until the focus leaves the year.
    casella(12)->setText(QStringLiteral("31"));
    casella(13)->setText(QStringLiteral("02"));
    casella(14)->setText(QStringLiteral("1990"));
    editor->Txt(15)->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    ASSERT_EQ(msgbox_script::shownTexts(), QStringList{QStringLiteral("ANNO DI NASCITA ERRATO")});
    EXPECT_EQ(QApplication::focusWidget(), editor->Txt(12));
    // The date is emptied so that it cannot stop the Confirm steps below with a message of its
    // own.
    for (int i : {12, 13, 14})
        casella(i)->clear();

    // No kind of link: the question; No stores nothing.
    editor->impostaTesto(5, QStringLiteral("NUOVO NOME"));
    // No row of TipiCollegati is added in this test, so the stored FIGLIO has no entry to select
    // and the box stands at no choice.
    editor->cmbTipColl()->setCurrentIndex(-1);
    msgbox_script::clear();
    msgbox_script::pushAnswer(vbNo);
    editor->Conferma();
    EXPECT_EQ(msgbox_script::shownTexts(), QStringList{QStringLiteral("TIPO COLLEGAMENTO NON INDICATO\nCONFERMI COMUNQUE?")});
    EXPECT_EQ(colonna(40, "CliRagsoc").toString(), QStringLiteral("QUARANTA"));
    EXPECT_TRUE(editor->isVisible());

    // Yes: stored, and the window opened for the person closes.
    msgbox_script::pushAnswer(vbYes);
    editor->Conferma();
    EXPECT_EQ(colonna(40, "CliRagsoc").toString(), QStringLiteral("NUOVO NOME"));
    // A kind of link the list does not hold showed no entry: left so, it
    // stays as stored.
    EXPECT_EQ(colonna(40, "CliTipoCollegamento").toString(), QStringLiteral("FIGLIO"));
    EXPECT_FALSE(editor->isVisible());
    // Storing the person asks for a recalculation, and the current client remains the base client.
    EXPECT_EQ(sessione().gyRicalcola, 1);
    EXPECT_EQ(sessione().glCliCodice, 25);
}

// A stored linked person confirmed with nothing touched, by a click or by
// Alt+C, his base client with visits in the visits file (his last visit
// stored in step with them): his row keeps every column to the bit (Null
// texts, blank-padded texts, a birth day with a fraction, a kind of link
// the list holds and one it does not), and the base client and his visits
// stay as they were.
TEST_F(CollegatiTest, AStoredPersonConfirmedUntouchedKeepsHisRow)
{
    // The last visit equals the later of the two visits inserted below. Were they out of step, a
    // recalculation could change the client's row for a reason that has nothing to do with
    // Confirm.
    anagrafica(25, QStringLiteral("VENTICINQUE"), QStringLiteral(" "),
               {{QStringLiteral("CliUltimaVisita"), test::d(5, 3, 2024)}});
    for (const int giorno : {test::d(1, 2, 2024), test::d(5, 3, 2024)})
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO VisiteN (VsCliente, VsData) VALUES (25, ?)"), {giorno}));
    // FIGLIO is now in the list and CUGINO is not, so person 40 shows an entry and person 41 shows
    // none.
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO TipiCollegati (Codice) VALUES ('FIGLIO')")))
        << qPrintable(db().lastError());
    persona(40, 25, QStringLiteral("QUARANTA"));
    persona(41, 25, QStringLiteral("QUARANTUNO"), QStringLiteral("CUGINO"));
    // Applies to both persons. Each value is one that a form easily alters when it writes back:
    // outer blanks trimmed, Null turned into an empty text or the reverse, and 12345.5 cut to a
    // whole day.
    ASSERT_TRUE(db().exec(QStringLiteral("UPDATE CliCollegati SET CliIndirizzo = '  VIA ROMA 1  ', CliCap = NULL,"
                                         " CliSesso = NULL, CliNatoIl = 12345.5, CliNote = NULL, CliNatoA = ''")));
    const auto riga = [](const char* tabella, const char* colonna, int codice) {
        return prova::righeEsatte(QString::fromLatin1(tabella), QStringLiteral("%1 = ?").arg(QLatin1String(colonna)),
                                  {codice});
    };
    for (const int codice : {40, 41}) {
        for (const bool conAltC : {false, true}) {
            SCOPED_TRACE(std::to_string(codice) + (conAltC ? " Alt+C" : " click"));
            // Taken before the editor opens, so a write at opening would show as well as one at
            // Confirm. It is read again on each pass, and the four passes are compared
            // independently.
            const QStringList prima = riga("CliCollegati", "CliCodice", codice);
            const QStringList base = riga("Clienti", "CliCodice", 25);
            const QStringList visite = riga("VisiteN", "VsCliente", 25);
            apriEditor(25, codice);
            ASSERT_EQ(casella(5)->text().trimmed(), colonna(codice, "CliRagsoc").toString());
            msgbox_script::pushAnswer(vbYes);   // a kind of link the list does not hold: confirmed as it is
            QPushButton* conferma = editor->CmdI(0);
            ASSERT_TRUE(prova::raggiungibile(conferma));
            if (conAltC) {
                // The shortcut is sent to a field of the form, as when a user confirms while still
                // in a text box.
                editor->Txt(5)->setFocus(Qt::OtherFocusReason);
                QApplication::processEvents();
                prova::altC(editor->Txt(5), conferma);
            } else {
                QTest::mouseClick(conferma, Qt::LeftButton);
            }
            // The window closing is the sign that Confirm went through; comparing the rows earlier
            // could pass just because nothing had been written yet.
            ASSERT_TRUE(QTest::qWaitFor([&] { return !editor->isVisible(); }, prova::limite()));
            EXPECT_EQ(prova::testoRighe(riga("CliCollegati", "CliCodice", codice)), prova::testoRighe(prima));
            EXPECT_EQ(prova::testoRighe(riga("Clienti", "CliCodice", 25)), prova::testoRighe(base));
            EXPECT_EQ(riga("VisiteN", "VsCliente", 25), visite);
            editor.reset();
        }
    }
}

TEST_F(CollegatiTest, DeleteTakesTheContactsAlong)
{
    persona(12, 0, QStringLiteral("DODICI"));
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO TabTelColl (TelCliente, TelTipo, TelNumero) VALUES (12, 'XY', '123')")));
    apriEditor(0, 0);
    casella(0)->setText(QStringLiteral("12"));
    // Code 12 is stored, so leaving the box loads the person without a question. The one answer
    // queued next is for the deletion.
    lasciaCodice();
    msgbox_script::pushAnswer(vbYes);
    editor->Elimina();
    // The code follows the word directly, with no blank between them.
    EXPECT_EQ(msgbox_script::shownTexts().value(0), QStringLiteral("CONFERMI LA CANCELLAZIONE DEL CLIENTE COLLEGATO12"));
    EXPECT_EQ(righe("CliCollegati", "CliCodice", 12), 0);
    // The contacts are a table of their own, tied to the person by TelCliente. Left behind, they
    // would pass to the next person given code 12.
    EXPECT_EQ(righe("TabTelColl", "TelCliente", 12), 0);
    EXPECT_EQ(editor->myModo(), 3);
    EXPECT_EQ(casella(0)->text(), QStringLiteral("0"));

    // A code typed and never stored deletes nothing and clears the window.
    casella(0)->setText(QStringLiteral("77"));
    // Two answers are needed here: the first accepts the unknown code 77 as the box is left, the
    // second confirms the deletion.
    msgbox_script::pushAnswer(vbYes);
    lasciaCodice();
    msgbox_script::pushAnswer(vbYes);
    editor->Elimina();
    EXPECT_EQ(casella(0)->text(), QStringLiteral("0"));
}

TEST_F(CollegatiTest, CopyingAClientOfTheRegistry)
{
    anagrafica(25, QStringLiteral("VENTICINQUE"));
    anagrafica(30, QStringLiteral("NERI PIA"), QStringLiteral(" "),
               {{QStringLiteral("CliCodiceFiscale"), QStringLiteral("NRIPIA80A41F205X")}});
    apriEditor(25, 0);
    // The cast needs no check because sulModale has already compared the class name. NERI matches
    // just client 30, so Scegli takes that row without one being selected first.
    auto scegliNeri = [](QWidget* w) {
        auto* c = static_cast<ChkCli*>(w);
        c->Btxt(3)->setText(QStringLiteral("NERI"));
        c->EseguiRicerca();
        c->Scegli();
    };
    sulModale(scegliNeri);
    editor->CopiaClienteInCollegato();
    ASSERT_EQ(righe("CliCollegati", "CliBase", 25), 1);
    // The editor gives the copy a code of its own, so it is read back through the base client and
    // not assumed to be 30.
    const int codice = db().scalar(QStringLiteral("SELECT CliCodice FROM CliCollegati WHERE CliBase = 25")).toInt();
    EXPECT_EQ(colonna(codice, "CliRagsoc").toString(), QStringLiteral("NERI PIA"));
    // The registry has no kind of link to copy, so the person starts with a blank one, to be
    // chosen later.
    EXPECT_EQ(colonna(codice, "CliTipoCollegamento").toString(), QStringLiteral(" "));
    EXPECT_EQ(colonna(codice, "CliCodiceFiscale").toString(), QStringLiteral("NRIPIA80A41F205X"));
    EXPECT_EQ(casella(0)->text(), QString::number(codice));

    // The same name again: refused, nothing written.
    msgbox_script::clear();
    // The helper works once, so it is set up again for the second search.
    sulModale(scegliNeri);
    editor->CopiaClienteInCollegato();
    EXPECT_EQ(righe("CliCollegati", "CliBase", 25), 1);
    ASSERT_FALSE(msgbox_script::shown().empty());
    EXPECT_EQ(msgbox_script::shown().front().title, QStringLiteral("COLLEGATO ESISTENTE"));
    editor->Uscita();
    // Picking NERI PIA in the client search made her the current client. Leaving the editor must
    // bring back both the code and the record of client 25, on which the rest of the program goes
    // on working.
    EXPECT_EQ(sessione().glCliCodice, 25);
    EXPECT_EQ(sessione().gCliente.CliRagsoc.trimmed(), QStringLiteral("VENTICINQUE"));
}

TEST_F(CollegatiTest, ContactTypesMustExist)
{
    persona(12, 0, QStringLiteral("DODICI"));
    // CELL is the one contact type inserted, so XX below is unknown.
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO TipiTelefono (Codice) VALUES ('CELL')")));
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO TabTelColl (TelCliente, TelTipo, TelNumero) VALUES (12, 'CELL', '333')")));
    apriEditor(0, 12);
    ModelloContatti* m = editor->contatti();
    ASSERT_EQ(m->rowCount(), 2);   // the stored contact and the new row
    // A refused type makes setData return false after the message, and the cell keeps CELL.
    EXPECT_FALSE(m->setData(m->index(0, ModelloContatti::Tipo), QStringLiteral("XX")));
    EXPECT_EQ(msgbox_script::shownTexts(), QStringList{QStringLiteral("Tipo Telefono  'XX'  inesistente")});
    EXPECT_EQ(m->index(0, ModelloContatti::Tipo).data().toString(), QStringLiteral("CELL"));
    // A new contact carries the person's code.
    EXPECT_TRUE(m->setData(m->index(1, ModelloContatti::Numero), QStringLiteral("0511234")));
    EXPECT_EQ(righe("TabTelColl", "TelCliente", 12), 2);
    // A row picked by its record selector goes with Delete.
    QTableView* g = editor->TDBGrid1();
    QHeaderView* selettore = g->verticalHeader();
    // The click lands in the middle of the first row's heading, which selects the whole row.
    // Delete then removes that contact from the table, and the one left is the new number.
    QTest::mouseClick(selettore->viewport(), Qt::LeftButton, {},
                      QPoint(selettore->width() / 2, selettore->sectionViewportPosition(0) + selettore->sectionSize(0) / 2));
    QTest::keyClick(g, Qt::Key_Delete);
    EXPECT_EQ(righe("TabTelColl", "TelCliente", 12), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT TelNumero FROM TabTelColl WHERE TelCliente = 12")).toString(), QStringLiteral("0511234"));

    // A proposed code takes no contacts.
    editor.reset();
    apriEditor(0, 0);
    lasciaCodice();
    // The proposed code is not stored yet, so a contact would belong to nobody. The model
    // therefore lacks even the empty new row, and the grid is hidden.
    EXPECT_EQ(editor->contatti()->rowCount(), 0);
    EXPECT_FALSE(editor->TDBGrid1()->isVisible());
}

} // namespace
