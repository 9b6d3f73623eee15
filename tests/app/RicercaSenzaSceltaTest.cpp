// A client code box whose look-up (F4: the client search) is left by Esc,
// nothing picked, in the windows that open one on a client code typed: the
// box keeps its text, and
// a client code typed there afterwards is checked when the box is left by
// Tab, as without the look-up: the same client's name beside it. The
// look-up's "field handled" flag, shared by every window, is down again.
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <functional>

#include "app/Modali.h"
#include "app/ProgrammaProva.h"
#include "clients/ui/ChkCli.h"
#include "core/Sessione.h"
#include "core/ui/StatoFinestre.h"
#include "movements/ui/CopiaMov.h"
#include "pensions/ui/Pensioni.h"
#include "personalisation/ui/PersCliente.h"
#include "personalisation/ui/PersPort.h"
#include "platform/db/Database.h"
#include "situation/ui/SitCliente.h"
#include "support/Tasti.h"
#include "visits/ui/SitAnnua.h"

namespace vestra::test {
namespace {

class RicercaSenzaScelta : public ProgrammaProva {};

TEST_F(RicercaSenzaScelta, AClientCodeTypedAfterTheSearchLeftByEscIsChecked)
{
    // Each window opened from a function with no client in hand: its client
    // code box open to typing.
    const auto senzaCliente = [this](auto crea) {
        return [this, crea]() -> QWidget* {
            sessione().glCliCodice = 0;
            sessione().gyChiamante = 0;
            QWidget* w = crea(&frame());
            w->show();
            QApplication::setActiveWindow(w);
            prova::calma();
            return w;
        };
    };
    struct Caso {
        const char* finestra;
        std::function<QWidget*()> apri;
        const char* codice;   // the client code box
        const char* nome;     // the name box its check fills
    };
    const Caso casi[] = {
        {"SitCliente", senzaCliente([](QWidget* p) { return new SitCliente(p); }), "Txt_1", "Txt_2"},
        {"Pensioni", senzaCliente([](QWidget* p) { return new Pensioni(p); }), "Txt(1)", "Txt(2)"},
        {"SitAnnua", senzaCliente([](QWidget* p) { return new SitAnnua(0, p); }), "Txt(1)", "Txt(2)"},
        {"CopiaMov", senzaCliente([](QWidget* p) { return new CopiaMov(p); }), "Txt(1)", "Txt(2)"},
        {"PersPort", senzaCliente([](QWidget*) { return new PersPort; }), "Txt(1)", "Txt(2)"},
        {"PersCliente", senzaCliente([](QWidget*) { return new PersCliente; }), "Txt(1)", "Txt(2)"},
    };
    // Another client of the book, with a name.
    const QString altro = db().scalar(QStringLiteral("SELECT MIN(CliCodice) FROM Clienti WHERE CliCodice <> ?"
                                                     " AND trim(CliRagsoc) <> ''"),
                                      {kCliente})
                              .toString();
    ASSERT_FALSE(altro.isEmpty());
    for (const Caso& c : casi) {
        // The name the check shows, with or without the look-up first.
        const auto nomeMostrato = [&](bool ricerca) -> QString {
            SCOPED_TRACE(std::string(c.finestra) + (ricerca ? " after the search" : " typed alone"));
            QPointer<QWidget> w = c.apri();
            if (!w) {
                ADD_FAILURE() << "the window did not open";
                return QString();
            }
            auto* box = w->findChild<QLineEdit*>(QString::fromLatin1(c.codice));
            auto* nome = w->findChild<QLineEdit*>(QString::fromLatin1(c.nome));
            if (!box || !nome || !prova::raggiungibile(box)) {
                ADD_FAILURE() << "no client code box";
                delete w.data();
                return QString();
            }
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
            prova::finche([&] { return box->hasFocus(); });
            const QString nomePrima = nome->text();
            if (ricerca) {
                const QString prima = box->text();
                bool aperta = false;
                quandoApre<ChkCli>([](ChkCli* r) { QTest::keyClick(r, Qt::Key_Escape); }, &aperta, w->window());
                QTest::keyClick(box, Qt::Key_F4);
                // The search runs modally inside the key: it is over here.
                prova::finche([&] { return box->hasFocus(); });
                EXPECT_TRUE(aperta) << "F4 opened no client search";
                EXPECT_EQ(box->text(), prima) << "the search left by Esc changed the box";
                // The flag the look-up raised over the program's boxes is
                // down again: no box of this window or the next is spared
                // its check.
                EXPECT_FALSE(statoFinestre().gfCampoGestito) << "the look-up left the field-handled flag up";
            }
            box->selectAll();
            prova::tastiIn(box, altro);
            QTest::keyClick(box, Qt::Key_Tab);
            prova::finche([&] { return nome->text() != nomePrima; });
            const QString mostrato = nome->text().trimmed();
            delete w.data();
            prova::calma();
            return mostrato;
        };
        const QString senza = nomeMostrato(false);
        EXPECT_FALSE(senza.isEmpty()) << c.finestra;
        EXPECT_EQ(nomeMostrato(true).toStdString(), senza.toStdString()) << c.finestra;
    }
}

} // namespace
} // namespace vestra::test
