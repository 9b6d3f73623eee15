// A button that leaves what the user is doing runs no check of the box in
// hand: the client editor on a new client ("INSERIMENTO ANAGRAFICHE"), its
// "Cod. Fiscale" holding a code its check refuses, is left by "&ANNULLA"
// (clicked or by Alt+A) and closed by "&USCITA", with no word about the
// code and no list of the clients holding it; nothing is stored. The codes
// refused: one too short, and a whole one another client holds (its leave
// shows that client's list, then the message); and a whole code with a
// wrong check letter, which the box takes.
#include <QAbstractButton>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "app/Modali.h"
#include "app/ProgrammaProva.h"
#include "core/Impostazioni.h"
#include "clients/ui/EleCli.h"
#include "clients/ui/GesCli.h"
#include "clients/ui/GesCliC.h"
#include "personalisation/ui/CkPersCl.h"
#include "platform/db/Database.h"
#include "platform/ui/MsgBox.h"
#include "support/Tasti.h"

namespace vestra::test {
namespace {

class UscitaSenzaControllo : public ProgrammaProva {};

// While it lives and is not paused, closes at once any list of the clients
// holding a code and counts it: a list that should not come fails the test
// instead of hanging it. A list the walk awaits is left by quandoApre.
class ElenchiContati {
public:
    ElenchiContati()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* m = QApplication::activeModalWidget();
            if (m_pausa || !m || m->objectName() != QLatin1String("EleCli") || m == m_ultimo)
                return;
            m_ultimo = m;
            ++m_aperti;
            if (auto* d = qobject_cast<QDialog*>(m)) {
                if (QWidget* sotto = d->parentWidget())
                    QObject::connect(d, &QDialog::finished, d, [sotto] { riattiva(sotto->window()); });
                d->reject();
            }
        });
        m_timer.start();
    }
    void pausa(bool ferma) { m_pausa = ferma; }
    int aperti() const { return m_aperti; }

private:
    QTimer m_timer;
    QPointer<QWidget> m_ultimo;
    int m_aperti = 0;
    bool m_pausa = false;
};

TEST_F(UscitaSenzaControllo, CancelAndExitLeaveANewClientWithARefusedTaxCode)
{
    const QString kRifiuto = QStringLiteral("CODICE FISCALE ERRATO O ESISTENTE");
    const int clientiPrima = db().scalar(QStringLiteral("SELECT COUNT(*) FROM Clienti")).toInt();
    enum class Via { Clic, AltA };
    const QString rete = impostazioni().gsCodiceRete;
    // A whole code with its right check letter, held by the book's client.
    const QString kAltrui = QStringLiteral("RSSMRA80A01H501U");
    db().exec(QStringLiteral("UPDATE Clienti SET CliCodiceFiscale = '%1' WHERE CliCodice = %2").arg(kAltrui).arg(kCliente));
    struct Codice {
        const char* nome;
        QString testo;
        bool altrui;     // another client holds it: its list comes first
        bool rifiutato;  // else the box takes it and the focus moves on
    };
    const Codice codici[] = {
        {"short code", QStringLiteral("RSSMRA"), false, true},
        {"whole code of another client", kAltrui, true, true},
        // The check letter is not looked at: a whole code no one holds
        // passes, and the cancel leaves it all the same.
        {"whole code with a wrong check letter", QStringLiteral("VRDGPP70B02F205A"), false, false},
    };
    for (const bool standard : {false, true})
    for (const Via via : {Via::Clic, Via::AltA})
    for (const Codice& codice : codici) {
        SCOPED_TRACE(std::string(standard ? "standard edition, " : "network edition, ")
                     + (via == Via::Clic ? "ANNULLA clicked, " : "ANNULLA by Alt+A, ") + codice.nome);
        if (via == Via::AltA) {
            ASSERT_NO_FATAL_FAILURE(riavvia());
        }
        // The edition follows the installation's network code.
        modificaImpostazioni().gsCodiceRete = standard ? QString() : rete;
        menu(&frame(), {QStringLiteral("Funzioni"), QStringLiteral("Gestione Cliente")});
        auto* ck = qobject_cast<CkPersCl*>(frame().finestraFunzione(1));
        ASSERT_NE(ck, nullptr) << "no check screen";
        bool aperta = false, chiusa = false;
        quandoApre<GesCli>(
            [&](GesCli* w) {
                // A step that fails leaves no editor open for the next.
                const auto chiudi = qScopeGuard([w = QPointer<GesCli>(w)] {
                    if (w && w->isVisible())
                        w->reject();
                });
                EXPECT_EQ(w->objectName(), standard ? QStringLiteral("GesCli") : QStringLiteral("GesCliB"));
                // A new client. The code is typed into "Cod. Fiscale": a whole
                // one moves on by itself (and is refused at once), a short one
                // is refused on Tab, else it stays in the box unchecked.
                prova::tab(w->Txt(0));
                ASSERT_TRUE(prova::finche([w] { return w->windowTitle() == QStringLiteral("INSERIMENTO ANAGRAFICHE"); }));
                auto* fiscale = qobject_cast<QLineEdit*>(w->Txt(1));
                ASSERT_NE(fiscale, nullptr);
                ElenchiContati elenchi;
                const auto scrivi = [&](bool tab) {
                    msgbox_script::clear();
                    elenchi.pausa(true);
                    const auto riprendi = qScopeGuard([&elenchi] { elenchi.pausa(false); });
                    bool elenco = false;
                    if (codice.altrui) {
                        quandoApre<EleCli>([](EleCli* e) { premi(e, QStringLiteral("&USCITA")); }, &elenco, w);
                    }
                    prova::riscrivi(fiscale, codice.testo);
                    const bool intero = codice.testo.size() == fiscale->maxLength();
                    if (!intero) {
                        if (tab)
                            QTest::keyClick(fiscale, Qt::Key_Tab);
                        else
                            return;   // still in the box, not checked yet
                    }
                    if (!codice.rifiutato) {
                        prova::finche([&] { return QApplication::focusWidget() == w->Txt(2); });
                        EXPECT_TRUE(msgbox_script::shownTexts().isEmpty())
                            << msgbox_script::shownTexts().join('|').toStdString();
                        return;
                    }
                    prova::finche([&] { return fiscale->hasFocus() && !msgbox_script::shown().empty(); });
                    EXPECT_EQ(msgbox_script::shownTexts(), QStringList{kRifiuto});
                    EXPECT_EQ(elenco, codice.altrui) << "the list of the clients holding the code";
                    EXPECT_TRUE(fiscale->hasFocus());
                };
                scrivi(true);
                // Twice: the first leave must not have armed the check for
                // the second.
                for (int volta = 0; volta < 2; ++volta) {
                    SCOPED_TRACE(volta == 0 ? "first time" : "second time");
                    if (volta == 1) {
                        prova::tab(w->Txt(0));
                        ASSERT_TRUE(prova::finche([w] { return !w->Txt(0)->isEnabled(); }));
                        scrivi(false);
                    }
                    msgbox_script::clear();
                    const int elenchiPrima = elenchi.aperti();
                    QAbstractButton* annulla = pulsante(w, QStringLiteral("&ANNULLA"));
                    ASSERT_NE(annulla, nullptr);
                    if (via == Via::Clic)
                        clic(annulla);
                    else
                        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
                    prova::finche([w] { return w->Txt(0)->isEnabled() && w->Txt(0)->hasFocus(); });
                    EXPECT_TRUE(msgbox_script::shownTexts().isEmpty())
                        << msgbox_script::shownTexts().join('|').toStdString();
                    EXPECT_EQ(elenchi.aperti(), elenchiPrima) << "a list of the clients holding the code";
                    EXPECT_TRUE(w->Txt(0)->isEnabled() && w->Txt(0)->hasFocus()) << "the insert was not left";
                    EXPECT_TRUE(fiscale->text().trimmed().isEmpty());
                }
                // The code again, then "&USCITA": the window closes.
                prova::tab(w->Txt(0));
                ASSERT_TRUE(prova::finche([w] { return !w->Txt(0)->isEnabled(); }));
                scrivi(false);
                msgbox_script::clear();
                const int elenchiPrima = elenchi.aperti();
                premi(w, QStringLiteral("&USCITA"));
                chiusa = prova::finche([w] { return !w->isVisible(); });
                EXPECT_TRUE(msgbox_script::shownTexts().isEmpty())
                    << msgbox_script::shownTexts().join('|').toStdString();
                EXPECT_EQ(elenchi.aperti(), elenchiPrima) << "a list of the clients holding the code";
                if (w->isVisible())
                    w->reject();
            },
            &aperta);
        menu(ck, {QStringLiteral("Varie..."), QStringLiteral("Gestione Anagrafica")});
        prova::calma();
        EXPECT_TRUE(aperta) << "no client editor from the check";
        EXPECT_TRUE(chiusa) << "USCITA did not close the editor";
    }
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Clienti")).toInt(), clientiPrima);
}

// The same for a new person linked to a client ("INSERIMENTO ANAGRAFICHE
// COLLEGATE", from the client editor of the standard edition): its
// "&ANNULLA", clicked or by Alt+A (which "&Anagrafiche" shares), leaves the
// window with no word about the code in "Cod. Fiscale", as "&USCITA" does.
TEST_F(UscitaSenzaControllo, CancelLeavesANewLinkedPersonWithARefusedTaxCode)
{
    const int collegatiPrima = db().scalar(QStringLiteral("SELECT COUNT(*) FROM CliCollegati")).toInt();
    modificaImpostazioni().gsCodiceRete.clear();
    menu(&frame(), {QStringLiteral("Funzioni"), QStringLiteral("Gestione Cliente")});
    auto* ck = qobject_cast<CkPersCl*>(frame().finestraFunzione(1));
    ASSERT_NE(ck, nullptr) << "no check screen";
    prova::scrivi(ck->Txt(1), QString::number(kCliente));
    prova::tab(ck->Txt(1));
    ASSERT_TRUE(prova::finche([ck] { return ck->clienteCorrente() == kCliente; }));
    enum class Via { Clic, AltA, AltU };
    for (const Via via : {Via::Clic, Via::AltA, Via::AltU}) {
        SCOPED_TRACE(via == Via::Clic ? "ANNULLA clicked" : via == Via::AltA ? "ANNULLA by Alt+A" : "USCITA by Alt+U");
        bool editor = false, collegati = false, chiusa = false;
        quandoApre<GesCli>(
            [&](GesCli* g) {
                EXPECT_EQ(g->objectName(), QStringLiteral("GesCli"));
                quandoApre<GesCliC>(
                    [&](GesCliC* w) {
                        const auto chiudi = qScopeGuard([w = QPointer<GesCliC>(w)] {
                            if (w && w->isVisible())
                                w->reject();
                        });
                        // A new person: the code box left empty.
                        ASSERT_TRUE(prova::finche([w] { return w->Txt(0)->hasFocus(); }));
                        prova::tab(w->Txt(0));
                        ASSERT_TRUE(prova::finche(
                            [w] { return w->windowTitle() == QStringLiteral("INSERIMENTO ANAGRAFICHE COLLEGATE"); }));
                        // A code too short for its check, still in its box.
                        auto* fiscale = qobject_cast<QLineEdit*>(w->Txt(3));
                        ASSERT_NE(fiscale, nullptr);
                        prova::riscrivi(fiscale, QStringLiteral("RSSMRA"));
                        ASSERT_TRUE(fiscale->hasFocus());
                        msgbox_script::clear();
                        if (via == Via::Clic)
                            premi(w, QStringLiteral("&ANNULLA"));
                        else
                            QTest::keyClick(fiscale, via == Via::AltA ? Qt::Key_A : Qt::Key_U, Qt::AltModifier);
                        chiusa = prova::finche([w] { return !w->isVisible(); });
                        EXPECT_TRUE(msgbox_script::shownTexts().isEmpty())
                            << msgbox_script::shownTexts().join('|').toStdString();
                    },
                    &collegati, g);
                premi(g, QStringLiteral("ANAGR. CO&LLEGATE"));
                premi(g, QStringLiteral("&Collegati"));
                attivazioniDate();
                esci(g);
            },
            &editor);
        menu(ck, {QStringLiteral("Varie..."), QStringLiteral("Gestione Anagrafica")});
        attivazioniDate();
        prova::calma();
        EXPECT_TRUE(editor) << "no client editor from the check";
        EXPECT_TRUE(collegati) << "no linked-person editor from the client editor";
        EXPECT_TRUE(chiusa) << "the linked-person editor stayed";
    }
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM CliCollegati")).toInt(), collegatiPrima);
}

} // namespace
} // namespace vestra::test
