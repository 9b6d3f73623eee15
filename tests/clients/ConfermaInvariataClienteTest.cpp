// The client editor, both editions: a stored client confirmed with nothing
// touched, by a click or by Alt+C, keeps every column of his row to the bit
// (Null texts, blank-padded and long texts, a birth day with a fraction, a
// flag of the other edition); a new client stores, in each list and check
// box left untouched, what the box shows.
#include "Fissaggio.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

#include "clients/ui/GesCli.h"
#include "core/Sessione.h"
#include "core/ui/MenuHooks.h"
#include "support/RigheEsatte.h"
#include "support/Tasti.h"

using namespace vestra;
using prova::righeEsatte;
using prova::testoRighe;

namespace {

// Holds the single editor a test works on. Each pass opens it with apri, confirms, and releases it
// with w.reset(), so that no edition or client carries over into the next pass.
class ConfermaInvariataCliente : public test::FissaggioClienti {
protected:
    void TearDown() override
    {
        // The editor must go while the base fixture still stands. Left to the member's own
        // destructor, it would outlive TearDown.
        w.reset();
        FissaggioClienti::TearDown();
    }
    // The editor of the edition, opened without a client; the code typed in
    // its code box and left with Tab (0: the next free code).
    void apri(EdizioneCliente ed, int codice)
    {
        // The client has to come in through the code box alone, so a code left in the session by
        // an earlier pass is wiped before the editor loads.
        sessione().glCliCodice = 0;
        // The assignment builds the new editor before it destroys an old one, so callers reset w
        // first to keep two editors from being alive together.
        w = std::make_unique<GesCli>(ed);
        w->Carica();
        w->show();
        ASSERT_TRUE(prova::attivata(w.get()));
        QCoreApplication::processEvents();
        auto* box = qobject_cast<QLineEdit*>(w->Txt(0));
        // Selecting everything makes typed digits replace the text in the box. 12 sends "12" and a
        // Tab, while 0 sends the Tab alone and leaves the box's text to the editor.
        box->selectAll();
        prova::tastiIn(box, (codice > 0 ? QString::number(codice) : QString()) + QLatin1Char('\t'));
        // A disabled code box is taken as the sign that the code was accepted. This ASSERT leaves
        // only apri, not the test that called it.
        ASSERT_FALSE(box->isEnabled());
    }
    // Reads the row from the table and not through the editor, so a change the editor's boxes
    // would hide, such as NULL turned into a blank, still shows in the comparison.
    static QStringList riga(int codice)
    {
        return righeEsatte(QStringLiteral("Clienti"), QStringLiteral("CliCodice = ?"), {codice});
    }
    std::unique_ptr<GesCli> w;
};

// Label for the failure traces; any value other than Standard reads as "network".
const char* nome(EdizioneCliente ed)
{
    return ed == EdizioneCliente::Standard ? "standard" : "network";
}

} // namespace

// The row is stored once and then goes through four passes, two editions by two ways of
// confirming. Each pass is compared with its own snapshot, so a failure names the pass that
// changed the row.
TEST_F(ConfermaInvariataCliente, AStoredClientConfirmedUntouchedKeepsHisRow)
{
    // 205 characters in all. The closing word sits at the very end, so a note cut short anywhere
    // loses it.
    const QString lungo = QString(200, QLatin1Char('N')) + QStringLiteral(" FINE");
    // These are values that a box would not give back by itself: a date box holds whole days and
    // would drop the .5 of 12345.5, and an empty list or box cannot tell NULL from blank.
    // CliAgevolazione is "A" because the test for new clients ties that column to a box in the
    // network edition only.
    anagrafica(12, QStringLiteral("ROSSI MARIO"), QString(),
               {{QStringLiteral("CliIndirizzo"), QStringLiteral("  VIA ROMA 1  ")},
                {QStringLiteral("CliCap"), QVariant()},
                {QStringLiteral("CliCategoria"), QVariant()},
                {QStringLiteral("CliNatoIl"), 12345.5},
                {QStringLiteral("CliNote"), lungo},
                {QStringLiteral("CliAgevolazione"), QStringLiteral("A")},
                {QStringLiteral("CliEta"), QVariant()},
                {QStringLiteral("CliSesso"), QVariant()},
                {QStringLiteral("CliCorrispondenza"), QVariant()},
                {QStringLiteral("CliVisite"), QStringLiteral("S  S")},
                {QStringLiteral("CliUltimaVisita"), QVariant()},
                {QStringLiteral("CliRischioData"), -1},
                {QStringLiteral("CliTelefono"), QStringLiteral("0511234")},
                {QStringLiteral("CliOraVisita"), QString()}});
    for (EdizioneCliente ed : {EdizioneCliente::Standard, EdizioneCliente::Rete}) {
        for (bool conAltC : {false, true}) {
            SCOPED_TRACE(std::string(nome(ed)) + (conAltC ? " Alt+C" : " click"));
            msgbox_script::clear();
            // Taken before the editor opens, so anything the opening itself writes also counts as
            // a difference.
            const QStringList prima = riga(12);
            apri(ed, 12);
            QPushButton* conferma = w->CmdI(0);
            ASSERT_TRUE(conferma->isVisible());
            // The ampersand makes C the button's Alt shortcut, which the Alt+C passes rely on.
            ASSERT_EQ(conferma->text(), QStringLiteral("&CONFERMA"));
            if (conAltC) {
                // Focus goes to a text box first, so the shortcut is tried from where a user would
                // be typing and not from the button itself.
                w->Txt(3)->setFocus(Qt::OtherFocusReason);
                QApplication::processEvents();
                prova::altC(w->Txt(3), conferma);
            } else {
                QTest::mouseClick(conferma, Qt::LeftButton);
            }
            QApplication::processEvents();
            // Proves that the confirm went through. One stopped by a message would also leave the
            // row unchanged, and the comparison below would then pass without testing anything.
            // The messages shown are printed on failure.
            EXPECT_EQ(w->myModo() == 0 || !w->isVisible(), true) << msgbox_script::shownTexts().join('|').toStdString();
            EXPECT_EQ(testoRighe(riga(12)), testoRighe(prima));
            w.reset();
        }
    }
}

namespace {

// Ties a box, found by its object name, to the column it is stored in and to a function that works
// out the expected column text from what the box shows.
struct CasellaNuova {
    const char* casella;
    const char* colonna;
    std::function<QString(const QWidget*)> atteso;
};

// The cast is unchecked, so w must be a QCheckBox.
QString spunta(const QWidget* w, const char* si, const char* no)
{
    return QString::fromLatin1(static_cast<const QCheckBox*>(w)->isChecked() ? si : no);
}

} // namespace

// A new client, only his name typed: each list and check box stores what it
// showed (a new client shows and stores "Chiuso" until his first movement).
TEST_F(ConfermaInvariataCliente, ANewClientStoresWhatHisUntouchedBoxesShow)
{
    // The column takes the first letter of the shown text. An empty or blank choice is expected as
    // one blank, not as an empty text.
    const auto sesso = [](const QWidget* b) {
        const QString t = static_cast<const QComboBox*>(b)->currentText().left(1);
        return t.trimmed().isEmpty() ? QStringLiteral(" ") : t;
    };
    const auto chiuso = [](const QWidget* b) { return spunta(b, "ZZZZZ", " "); };
    struct Caso {
        EdizioneCliente ed;
        std::vector<CasellaNuova> caselle;
    };
    // Each edition lists only its own boxes. CliSesso comes from a list in one and from a check
    // box in the other, with different texts. CliEta is expected as the list's position plus 49:
    // the first line gives "49", the fourth "52".
    const std::vector<Caso> casi = {
        {EdizioneCliente::Standard,
         {{"chkChiuso", "CliCategoria", chiuso},
          {"chkPosta", "CliCorrispondenza", [](const QWidget* b) { return spunta(b, "1", "0"); }},
          {"cmbSesso", "CliSesso", sesso}}},
        {EdizioneCliente::Rete,
         {{"chkChiuso", "CliCategoria", chiuso},
          {"chkFinto", "CliSesso", [](const QWidget* b) { return spunta(b, "X", " "); }},
          {"chkCorvel", "CliAgevolazione", [](const QWidget* b) { return spunta(b, "A", " "); }},
          {"cmbEta", "CliEta",
           [](const QWidget* b) { return QString::number(static_cast<const QComboBox*>(b)->currentIndex() + 49); }}}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(nome(c.ed));
        msgbox_script::clear();
        apri(c.ed, 0);
        // Read before the confirm, because the row is looked up by this code afterwards. toInt
        // gives 0 for a text that is no number, so the check below also catches an empty box.
        const int codice = qobject_cast<QLineEdit*>(w->Txt(0))->text().toInt();
        ASSERT_GT(codice, 0);
        // The name is the one thing that must be typed, since the editor refuses a blank one.
        prova::tastiIn(w->Txt(3), QStringLiteral("NUOVO CLIENTE"));
        // The expected texts are gathered before the click, because after a confirm the boxes may
        // no longer show this client.
        QStringList attesi;
        for (const CasellaNuova& k : c.caselle) {
            const QWidget* b = w->findChild<QWidget*>(QString::fromLatin1(k.casella));
            ASSERT_NE(b, nullptr) << k.casella;
            attesi << k.atteso(b);
        }
        QTest::mouseClick(w->CmdI(0), Qt::LeftButton);
        QApplication::processEvents();
        for (int i = 0; i < int(c.caselle.size()); ++i) {
            // A placeholder can stand for a value but not for a column, so the column name from
            // the table above is put into the statement and only the code is bound.
            const QVariant v = db().scalar(QStringLiteral("SELECT %1 FROM Clienti WHERE CliCodice = ?")
                                               .arg(QLatin1String(c.caselle[size_t(i)].colonna)),
                                           {codice});
            // toString turns NULL into an empty text, so NULL is checked apart to tell the two in
            // a failure.
            EXPECT_FALSE(v.isNull()) << c.caselle[size_t(i)].casella;
            EXPECT_EQ(v.toString().toStdString(), attesi.at(i).toStdString()) << c.caselle[size_t(i)].casella;
        }
        // The loop only compares the column with the box and would also accept an unticked
        // chkChiuso stored as a blank. This pins the value itself.
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT CliCategoria FROM Clienti WHERE CliCodice = ?"), {codice}).toString(),
                  QStringLiteral("ZZZZZ"));
        w.reset();
    }
}

// A client with visits in the visits file, his stored last visit behind
// them or in step: the opening puts it in step (as every reading of a
// client does); the confirm, untouched, by a click or by Alt+C, stores
// nothing new in either edition. His visits stay as they were.
TEST_F(ConfermaInvariataCliente, WithVisitsAnUntouchedConfirmStoresNothingNew)
{
    const int ultima = test::d(5, 3, 2024);
    const QVariantMap colonne{{QStringLiteral("CliCap"), QVariant()},
                              {QStringLiteral("CliEta"), QVariant()},
                              {QStringLiteral("CliNatoIl"), 12345.5},
                              {QStringLiteral("CliNote"), QStringLiteral("  NOTA  ")},
                              {QStringLiteral("CliVisite"), QStringLiteral("S  S")}};
    struct Caso {
        int codice;
        QVariant memorizzata;   // CliUltimaVisita before the opening
    };
    // Stored last visit behind the visits, in step with them, and NULL.
    const Caso casi[] = {{12, test::d(1, 2, 2024)}, {13, ultima}, {14, QVariant()}};
    for (const Caso& c : casi) {
        QVariantMap altro = colonne;
        altro[QStringLiteral("CliUltimaVisita")] = c.memorizzata;
        anagrafica(c.codice, QStringLiteral("CLIENTE %1").arg(c.codice), QString(), altro);
        // Both days go in for every client, so the latest visit is the same for all three,
        // whatever their row says.
        for (const int giorno : {test::d(1, 2, 2024), ultima})
            ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO VisiteN (VsCliente, VsData, VsSaldo) VALUES (?, ?, 1000)"),
                                  {c.codice, giorno}))
                << qPrintable(db().lastError());
    }
    // The condition takes the whole table, so a change to another client's visits is caught too.
    const QStringList visite = righeEsatte(QStringLiteral("VisiteN"), QStringLiteral("1 = 1"));
    for (EdizioneCliente ed : {EdizioneCliente::Standard, EdizioneCliente::Rete}) {
        for (const Caso& c : casi) {
            for (bool conAltC : {false, true}) {
                SCOPED_TRACE(std::string(nome(ed)) + " " + std::to_string(c.codice) + (conAltC ? " Alt+C" : " click"));
                msgbox_script::clear();
                apri(ed, c.codice);
                // Taken after the opening, unlike in the first test: here the opening may itself
                // update CliUltimaVisita, and only what the confirm adds is to be caught.
                const QStringList aperta = riga(c.codice);
                EXPECT_EQ(db().scalar(QStringLiteral("SELECT CliUltimaVisita FROM Clienti WHERE CliCodice = ?"),
                                      {c.codice})
                              .toInt(),
                          ultima);
                QPushButton* conferma = w->CmdI(0);
                ASSERT_TRUE(prova::raggiungibile(conferma));
                if (conAltC) {
                    w->Txt(3)->setFocus(Qt::OtherFocusReason);
                    QApplication::processEvents();
                    prova::altC(w->Txt(3), conferma);
                } else {
                    QTest::mouseClick(conferma, Qt::LeftButton);
                }
                // Waits for the confirm to finish, up to the limit, so that the row is not
                // compared before the editor has had its chance to write it.
                ASSERT_TRUE(QTest::qWaitFor([&] { return w->myModo() == 0 || !w->isVisible(); }, prova::limite()));
                EXPECT_EQ(testoRighe(riga(c.codice)), testoRighe(aperta));
                EXPECT_EQ(righeEsatte(QStringLiteral("VisiteN"), QStringLiteral("1 = 1")), visite);
                w.reset();
            }
        }
    }
}
