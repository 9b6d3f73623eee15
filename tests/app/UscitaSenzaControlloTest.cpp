// A button that leaves what the user is doing runs no check of the box in
// hand: the client editor on a new client ("INSERIMENTO ANAGRAFICHE"), its
// "Cod. Fiscale" holding a code its check refuses, is left by "&ANNULLA"
// (clicked or by Alt+A) and closed by "&USCITA", with no word about the
// code; nothing is stored.
#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "app/Modali.h"
#include "app/ProgrammaProva.h"
#include "core/Impostazioni.h"
#include "clients/ui/GesCli.h"
#include "personalisation/ui/CkPersCl.h"
#include "platform/db/Database.h"
#include "platform/ui/MsgBox.h"
#include "support/Tasti.h"

namespace vestra::test {
namespace {

class UscitaSenzaControllo : public ProgrammaProva {};

TEST_F(UscitaSenzaControllo, CancelAndExitLeaveANewClientWithARefusedTaxCode)
{
    const QString kRifiuto = QStringLiteral("CODICE FISCALE ERRATO O ESISTENTE");
    const int clientiPrima = db().scalar(QStringLiteral("SELECT COUNT(*) FROM Clienti")).toInt();
    enum class Via { Clic, AltA };
    const QString rete = impostazioni().gsCodiceRete;
    for (const bool standard : {false, true})
    for (const Via via : {Via::Clic, Via::AltA}) {
        SCOPED_TRACE(std::string(standard ? "standard edition, " : "network edition, ")
                     + (via == Via::Clic ? "ANNULLA clicked" : "ANNULLA by Alt+A"));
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
                EXPECT_EQ(w->objectName(), standard ? QStringLiteral("GesCli") : QStringLiteral("GesCliB"));
                // A new client, a short tax code refused on Tab.
                prova::tab(w->Txt(0));
                ASSERT_TRUE(prova::finche([w] { return w->windowTitle() == QStringLiteral("INSERIMENTO ANAGRAFICHE"); }));
                auto* fiscale = qobject_cast<QLineEdit*>(w->Txt(1));
                ASSERT_NE(fiscale, nullptr);
                prova::riscrivi(fiscale, QStringLiteral("RSSMRA"));
                msgbox_script::clear();
                QTest::keyClick(fiscale, Qt::Key_Tab);
                prova::finche([&] { return fiscale->hasFocus() && !msgbox_script::shown().empty(); });
                EXPECT_EQ(msgbox_script::shownTexts(), QStringList{kRifiuto});
                ASSERT_TRUE(fiscale->hasFocus());
                // Twice: the first leave must not have armed the check for
                // the second.
                for (int volta = 0; volta < 2; ++volta) {
                    SCOPED_TRACE(volta == 0 ? "first time" : "second time");
                    if (volta == 1) {
                        prova::tab(w->Txt(0));
                        ASSERT_TRUE(prova::finche([w] { return !w->Txt(0)->isEnabled(); }));
                        prova::riscrivi(fiscale, QStringLiteral("RSSMRA"));
                    }
                    msgbox_script::clear();
                    QAbstractButton* annulla = pulsante(w, QStringLiteral("&ANNULLA"));
                    ASSERT_NE(annulla, nullptr);
                    if (via == Via::Clic)
                        clic(annulla);
                    else
                        QTest::keyClick(fiscale, Qt::Key_A, Qt::AltModifier);
                    prova::finche([w] { return w->Txt(0)->isEnabled() && w->Txt(0)->hasFocus(); });
                    EXPECT_TRUE(msgbox_script::shownTexts().isEmpty())
                        << msgbox_script::shownTexts().join('|').toStdString();
                    EXPECT_TRUE(w->Txt(0)->isEnabled() && w->Txt(0)->hasFocus()) << "the insert was not left";
                    EXPECT_TRUE(fiscale->text().trimmed().isEmpty());
                }
                // The refused code again, then "&USCITA": the window closes.
                prova::tab(w->Txt(0));
                ASSERT_TRUE(prova::finche([w] { return !w->Txt(0)->isEnabled(); }));
                prova::riscrivi(fiscale, QStringLiteral("RSSMRA"));
                msgbox_script::clear();
                premi(w, QStringLiteral("&USCITA"));
                chiusa = prova::finche([w] { return !w->isVisible(); });
                EXPECT_TRUE(msgbox_script::shownTexts().isEmpty())
                    << msgbox_script::shownTexts().join('|').toStdString();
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

} // namespace
} // namespace vestra::test
