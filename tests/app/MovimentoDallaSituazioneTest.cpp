// A movement of the book opened as the user opens it: the situation from the
// check, a double click on a mandate, a double click on a movement of its
// list.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/Modali.h"
#include "app/ProgrammaProva.h"
#include "core/Sessione.h"
#include "core/ui/MenuHooks.h"
#include "movements/ui/EditorMovimento.h"
#include "movements/ui/EleMovCl.h"
#include "personalisation/ui/CkPersCl.h"
#include "platform/db/Database.h"
#include "platform/ui/MsgBox.h"
#include "situation/ui/ModelliSituazione.h"
#include "situation/ui/SitCliente.h"

namespace vestra::test {
namespace {

// Drives real windows through nested callbacks and compares what the movement editor displays with
// what the database holds. Handlers are set from the outside in, each before the click that opens
// its window: situation, movement list, then editor. The innermost copies the editor's boxes into
// locals captured by reference, and the expectations are read from Mandati and TabProdotti on the
// way down. Comparisons wait until the windows have been left, and flags record which handlers
// ran.
class MovimentoDallaSituazione : public ProgrammaProva {
protected:
};

// The list's product and mandate labels open the product and the mandate
// windows; whatever those leave in the session, the movement opened next
// from the list is shown with the list's mandate and product.
TEST_F(MovimentoDallaSituazione, TheEditorOnAListedMovementShowsItsMandateAndProduct)
{
    // The empty string is the plain round: *prima is then the terminator, so no label is clicked
    // before the movement is opened.
    for (const char* prima : {"", "lbMerce", "LMandato"}) {
        SCOPED_TRACE(std::string("after a double click on: ") + prima);
        msgbox_script::clear();
        struct Visto {
            QString mandato, prodotto, descrizione, titolo;
        } visto;
        QString mandatoAtteso, prodottoAtteso, descrizioneAtteso;
        bool situazione = false, elenco = false, finestra = false, editore = false;
        quandoApre<SitCliente>(
            [&](SitCliente* sit) {
                // Stops at the first mandate row: with a mandate at rows 1 and 3, riga becomes 1
                // and the loop ends. The same index later places the double click, so the expected
                // values and the clicked row agree.
                int riga = -1;
                for (int r = 0; r < sit->modello()->rowCount() && riga < 0; ++r)
                    if (sit->modello()->riga(r).tipo == RigaSituazione::Tipo::Mandato)
                        riga = r;
                ASSERT_GE(riga, 0) << "no mandate in the situation";
                mandatoAtteso = sit->modello()->riga(riga).mandato.trimmed();
                prodottoAtteso =
                    db().scalar(QStringLiteral("SELECT ManProdotto FROM Mandati WHERE ManMandato = ?"), {mandatoAtteso})
                        .toString()
                        .trimmed();
                descrizioneAtteso =
                    db().scalar(QStringLiteral("SELECT Descrizione FROM TabProdotti WHERE Codice = ?"), {prodottoAtteso})
                        .toString()
                        .trimmed();
                quandoApre<EleMovCl>(
                    [&](EleMovCl* l) {
                        if (*prima) {
                            // Set before the label is clicked, and for QDialog because the two
                            // labels open different windows.
                            quandoApre<QDialog>([](QDialog* d) { esci(d); }, &finestra, l);
                            QLabel* etichetta = l->etichetta(QString::fromLatin1(prima));
                            ASSERT_TRUE(etichetta && etichetta->isVisible()) << prima;
                            doppioClic(etichetta, etichetta->rect().center());
                            QApplication::setActiveWindow(l);
                            QCoreApplication::processEvents();
                        }
                        quandoApre<AggMovCl>(
                            [&](AggMovCl* e) {
                                // Copied here because the editor is closed at the end of this
                                // handler, before the comparisons run.
                                visto.mandato = e->txt(2)->text().trimmed();
                                visto.prodotto = e->txt(4)->text().trimmed();
                                visto.descrizione = e->findChild<QLineEdit*>(QStringLiteral("MerDes"))->text().trimmed();
                                visto.titolo = e->windowTitle();
                                esci(e);
                            },
                            &editore);
                        ASSERT_FALSE(l->modello()->vuoto()) << "no movement listed";
                        QAbstractItemView* g = l->Grid1();
                        // visualRect gives viewport coordinates, so the click goes to the viewport
                        // rather than to the grid itself.
                        doppioClic(g->viewport(), g->visualRect(l->modello()->index(0, EmMovimento)).center());
                        esci(l);
                    },
                    &elenco);
                const QPoint punto = sit->griglia()
                                         ->visualRect(sit->modello()->index(riga, sit->modello()->layout().colMandato))
                                         .center();
                doppioClic(sit->griglia()->viewport(), punto);
                sit->reject();
            },
            &situazione);
        apriSituazione(kCliente);
        // An ASSERT inside a lambda leaves only that lambda, so the flags reveal a chain cut
        // short: "truetruefalse" means the list opened but the editor did not.
        ASSERT_TRUE(situazione && elenco && editore)
            << situazione << elenco << editore << " " << msgbox_script::shownTexts().join('|').toStdString();
        if (*prima) {
            EXPECT_TRUE(finestra) << "no window from " << prima;
        }
        EXPECT_TRUE(visto.titolo.endsWith(QStringLiteral(" - VARIAZIONE"))) << visto.titolo.toStdString();
        // An empty product would let a blank editor box pass the comparison below.
        ASSERT_FALSE(prodottoAtteso.isEmpty());
        EXPECT_EQ(visto.mandato, mandatoAtteso);
        EXPECT_EQ(visto.prodotto, prodottoAtteso);
        EXPECT_EQ(visto.descrizione, descrizioneAtteso);
    }
}

} // namespace
} // namespace vestra::test
