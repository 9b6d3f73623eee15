// The client editor's field checks: the tax identifiers against the other
// clients (with the list of clients holding the same code), the birth
// date, namesakes, and the month boxes that delete a month's periodic
// visits.
#include "Fissaggio.h"
#include "support/Tasti.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

#include "clients/ui/GesCli.h"
#include "core/Sessione.h"
#include "platform/util/DayNumber.h"
#include "services/RicercaPartitaIva.h"
#include "services/ui/RicercaCodice.h"

using namespace vestra;

namespace {

// Opens the editor straight on a stored client, through the session's code, and reads the outcome
// of each check from the recorded messages, the focus and the box texts.
class ControlliClienteTest : public test::FissaggioClienti {
protected:
    void TearDown() override
    {
        w.reset();
        // Takes out the list handler a test may have registered. It holds a reference to a local
        // of that test, which no longer exists once the test body has ended.
        registraElencoCodici({});
        FissaggioClienti::TearDown();
    }
    void apri(int codice)
    {
        sessione().glCliCodice = codice;
        w = std::make_unique<GesCli>(EdizioneCliente::Standard);
        w->Carica();
        w->show();
        ASSERT_TRUE(prova::attivata(w.get()));
        QCoreApplication::processEvents();
        // Drops whatever the opening showed, so the tests can count only the messages they cause.
        msgbox_script::clear();
    }
    // Gives null when box i is not a line edit, so i must be a text box.
    QLineEdit* casella(int i) const { return qobject_cast<QLineEdit*>(w->Txt(i)); }
    // Types into box i and leaves it for box `poi`.
    void scrivi(int i, const QString& testo, int poi)
    {
        // The focus enters first and its events run while the old text is still in place; then the
        // text changes and the focus leaves. The checks run on leaving, so a caller finds their
        // messages as soon as this returns.
        w->Txt(i)->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        casella(i)->setText(testo);
        w->Txt(poi)->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
    }

    std::unique_ptr<GesCli> w;
};

TEST_F(ControlliClienteTest, TaxCodeHeldByAnotherClient)
{
    anagrafica(40, QStringLiteral("QUARANTA"), QStringLiteral(" "),
               {{QStringLiteral("CliCodiceFiscale"), QStringLiteral("RSSMRA70A01H501U")}});
    anagrafica(41, QStringLiteral("QUARANTUNO"), QStringLiteral(" "),
               {{QStringLiteral("CliCodiceFiscale"), QStringLiteral("BNCLRA80A41F205X")}});
    int elenchi = 0;
    // Takes the place of the real list window. It counts its calls and does what a pick does,
    // writing the chosen client's code into the session.
    registraElencoCodici([&elenchi](QWidget*, const QVector<RigaRicercaCodice>& righe) {
        ++elenchi;
        // The user picks the other client in the list.
        sessione().glCliCodice = righe.front().codice;
    });
    apri(41);

    // Too short.
    scrivi(1, QStringLiteral("RSSMRA70A01H501"), 2);
    ASSERT_EQ(msgbox_script::shown().size(), 1u);
    EXPECT_EQ(msgbox_script::shown().front().text, QStringLiteral("CODICE FISCALE ERRATO O ESISTENTE"));
    // The number closing the title is that of the refused box, here 1; the birth date boxes follow
    // the same rule.
    EXPECT_TRUE(msgbox_script::shown().front().title.endsWith(QStringLiteral(" -ERRORE N. 1")));
    EXPECT_EQ(QApplication::focusWidget(), w->Txt(1));
    // With 15 characters instead of 16 the code is refused on its length, before other clients are
    // searched.
    EXPECT_EQ(elenchi, 0);

    // Held by 40.
    msgbox_script::clear();
    scrivi(1, QStringLiteral("RSSMRA70A01H501U"), 2);
    EXPECT_EQ(elenchi, 1);
    ASSERT_EQ(msgbox_script::shown().size(), 1u);
    EXPECT_EQ(msgbox_script::shown().front().text, QStringLiteral("CODICE FISCALE ERRATO O ESISTENTE"));
    // The refused code is replaced by the stored one.
    EXPECT_EQ(casella(1)->text(), QStringLiteral("BNCLRA80A41F205X"));
    // The handler has just put 40 into the session. The editor must bring back 41, or the work
    // that follows would be done on the other client.
    EXPECT_EQ(sessione().glCliCodice, 41);
    EXPECT_EQ(QApplication::focusWidget(), w->Txt(1));

    // Held only by the client itself.
    msgbox_script::clear();
    scrivi(1, QStringLiteral("BNCLRA80A41F205X"), 2);
    // The counter is never reset, so 1 means that no further list was opened: the client's own row
    // is not a duplicate.
    EXPECT_EQ(elenchi, 1);
    EXPECT_TRUE(msgbox_script::shown().empty());
    EXPECT_EQ(QApplication::focusWidget(), w->Txt(2));
}

TEST_F(ControlliClienteTest, BirthDate)
{
    anagrafica(12, QStringLiteral("DODICI"));
    apri(12);
    // lasciato is the box whose leaving triggers the check, errore the number expected in the
    // title, with 0 for no message, and fuoco the box that ends up with the focus. In the third
    // case 31 April is refused only on leaving the year, as error 16, and the focus goes back to
    // the day, 14. fuoco is not read when errore is 0.
    struct Caso {
        const char* giorno;
        const char* mese;
        const char* anno;
        int lasciato;
        int errore;
        int fuoco;
    } casi[] = {
        {"32", "", "", 14, 14, 14},
        {"10", "13", "", 15, 15, 15},
        {"31", "4", "1990", 16, 16, 14},
        {"31", "3", "90", 16, 0, 0},
        {"", "", "", 16, 0, 0},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.lasciato);
        msgbox_script::clear();
        // The texts are set before the focus moves, because a refused case leaves the focus on its
        // box. After "32" it rests on 14, and the new "10" must be there before that box is left,
        // or the old error would come up again.
        casella(14)->setText(QString::fromLatin1(c.giorno));
        casella(15)->setText(QString::fromLatin1(c.mese));
        casella(16)->setText(QString::fromLatin1(c.anno));
        w->Txt(c.lasciato)->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        w->Txt(17)->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        if (c.errore == 0) {
            EXPECT_TRUE(msgbox_script::shown().empty());
            continue;
        }
        ASSERT_EQ(msgbox_script::shown().size(), 1u);
        EXPECT_TRUE(msgbox_script::shown().front().title.endsWith(QStringLiteral(" -ERRORE N. ") + QString::number(c.errore)));
        EXPECT_EQ(QApplication::focusWidget(), w->Txt(c.fuoco));
    }
}

// Every case opens a fresh editor, so a text accepted in one cannot become the earlier text of the
// next. The cases leave the box both by Tab and by Return.
TEST_F(ControlliClienteTest, CtrlRAfterARefusedTextGivesBackWhatTheBoxHeldBefore)
{
    anagrafica(41, QStringLiteral("QUARANTUNO"), QStringLiteral(" "),
               {{QStringLiteral("CliCodiceFiscale"), QStringLiteral("BNCLRA80A41F205X")}});
    struct Caso {
        int casella;
        const char* prima; // typed and accepted first; none: the stored text
        const char* rifiutato;
        Qt::Key uscita;
    };
    const Caso casi[] = {{1, nullptr, "RSSMRA70A01H501", Qt::Key_Tab},
                         {1, nullptr, "RSSMRA70A01H501", Qt::Key_Return},
                         {14, "5", "32", Qt::Key_Tab},
                         {15, "4", "13", Qt::Key_Return}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(QStringLiteral("box %1 key %2").arg(c.casella).arg(int(c.uscita)).toStdString());
        apri(41);
        const prova::CtrlRDopoRifiuto r = prova::ctrlRDopoRifiuto(casella(c.casella), c.prima, c.rifiutato, c.uscita);
        EXPECT_EQ(r.dopo, r.prima);
        w.reset();
    }
}

TEST_F(ControlliClienteTest, Namesakes)
{
    // Stored in small letters and typed in capitals, so the search must ignore case; the
    // apostrophes also have to get through it intact. The "3" comes back in the message as the
    // squadra.
    anagrafica(7, QStringLiteral("l'arte d'oro"), QStringLiteral(" "), {{QStringLiteral("CliRagsocEstesa"), QStringLiteral("3")}});
    anagrafica(9, QStringLiteral("NOVE"));
    apri(9);
    // The answer is queued first because the question comes up inside scrivi, when the name box is
    // left.
    msgbox_script::pushAnswer(vbNo);
    scrivi(3, QStringLiteral("L'ARTE D'ORO"), 4);
    ASSERT_EQ(msgbox_script::shown().size(), 1u);
    EXPECT_EQ(msgbox_script::shown().front().text, QStringLiteral("CLIENTE GIA' ESISTENTE!\ncodice = 7 - squadra = 3"));
    EXPECT_EQ(msgbox_script::shown().front().title, QStringLiteral("Clienti omonimi"));
    // No restores the stored name and keeps the focus on the box.
    EXPECT_EQ(casella(3)->text(), QStringLiteral("NOVE"));
    EXPECT_EQ(QApplication::focusWidget(), w->Txt(3));

    // Yes keeps the name; a blank name is refused.
    msgbox_script::clear();
    msgbox_script::pushAnswer(vbYes);
    scrivi(3, QStringLiteral("L'ARTE D'ORO"), 4);
    EXPECT_EQ(casella(3)->text(), QStringLiteral("L'ARTE D'ORO"));
    EXPECT_EQ(QApplication::focusWidget(), w->Txt(4));
    msgbox_script::clear();
    // Two blanks count as no name.
    scrivi(3, QStringLiteral("  "), 4);
    ASSERT_EQ(msgbox_script::shown().size(), 1u);
    EXPECT_EQ(msgbox_script::shown().front().text, QStringLiteral("INDICARE LA RAGIONE SOCIALE"));
}

TEST_F(ControlliClienteTest, APlannedMonthDeletesOnlyItsTemplates)
{
    // Each position stands for a month: the S in the fourth and sixth places plan April and June.
    anagrafica(12, QStringLiteral("DODICI"), QStringLiteral(" "),
               {{QStringLiteral("CliVisite"), QStringLiteral("   S S       ")}});
    // Two April rows for the same client: the one dated 1900 is the periodic template, the one
    // dated 2023 a real appointment that must survive.
    const double aprile1900 = dayNumber(QDate(1900, 4, 1));
    const double aprile2023 = dayNumber(QDate(2023, 4, 10));
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Appuntamenti (ApCliente, ApData, ApAzione, ApDelete)"
                                         " VALUES (12, ?, 'RIN', ' '), (12, ?, 'VIS', ' ')"),
                          {aprile1900, aprile2023}));
    apri(12);
    ASSERT_TRUE(w->meseProgrammato(4));
    EXPECT_EQ(w->cmdCau(4)->text(), QStringLiteral("RIN"));
    msgbox_script::pushAnswer(vbYes);
    // The month boxes start after 38, so April is 38 + 4 = 42 and June, below, 38 + 6 = 44.
    QTest::mouseClick(w->Txt(42), Qt::LeftButton);
    // At least one message, since front() needs one; others may follow the question.
    ASSERT_GE(msgbox_script::shown().size(), 1u);
    EXPECT_EQ(msgbox_script::shown().front().text,
              QStringLiteral("ESISTONO DELLE VISITE PROGRAMMATE PER APR\nCANCELLO LE VISITE PERIODICHE DEL MESE?"));
    EXPECT_FALSE(w->meseProgrammato(4));
    EXPECT_FALSE(w->cmdCau(4)->isVisibleTo(w.get()));
    // The day is matched exactly, which works because the same double was bound when the row was
    // inserted.
    auto stato = [](double data) {
        return db().scalar(QStringLiteral("SELECT ApDelete FROM Appuntamenti WHERE ApCliente = 12 AND ApData = ?"), {data})
            .toString();
    };
    // Deleting only marks the row with "S"; it stays in the table.
    EXPECT_EQ(stato(aprile1900), QStringLiteral("S"));
    EXPECT_EQ(stato(aprile2023), QStringLiteral(" "));

    // June is planned without an action: it turns grey without a question.
    msgbox_script::clear();
    // No appointment row was stored for June, so there is nothing to ask about.
    ASSERT_TRUE(w->meseProgrammato(6));
    QTest::mouseClick(w->Txt(44), Qt::LeftButton);
    EXPECT_FALSE(w->meseProgrammato(6));
    EXPECT_TRUE(msgbox_script::shown().empty());
}

} // namespace
