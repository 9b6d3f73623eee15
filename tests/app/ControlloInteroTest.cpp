// The check maximised inside the main frame, the frame maximised as the
// program starts: the limits window opened over it, the client's limits
// confirmed and the window closed, the check comes back drawn whole, its
// entry strip and its grids reaching as far as they did before. The limits
// window itself opens with its mandates' columns whole, on each road to it
// and each screen size users have. Walked by keys and clicks from the main
// frame, offscreen and under a window manager. Whatever window covered it
// for a while, the check shows every heading, band, panel and grid it
// showed before.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QScopeGuard>
#include <QScreen>
#include <QStyle>
#include <QScrollBar>
#include <QStyleOption>
#include <QTableView>
#include <QTest>
#include <QWindow>
#include <optional>
#include <utility>

#include "app/CalendarioControllo.h"
#include "app/ClienteDigitato.h"
#include "app/Modali.h"
#include "app/ProgrammaProva.h"
#include "app/StampaControllo.h"
#include "core/Sessione.h"
#include "personalisation/ui/CkPersCl.h"
#include "personalisation/ui/ModelliControllo.h"
#include "personalisation/ui/PersPort.h"
#include "platform/db/Database.h"
#include "situation/ui/SitCliente.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "support/Cornice.h"
#include "support/Liste.h"
#include "support/Messaggi.h"
#include "support/TestiTagliati.h"

namespace vestra::test {
namespace {

// How far right the check draws, in its own pixels: the entry strip, and
// the farthest of the grids on show, each as far as the panels it lies on
// let it be seen.
struct Portata {
    int striscia = 0;
    int griglie = 0;
    bool operator==(const Portata&) const = default;
};

std::ostream& operator<<(std::ostream& o, const Portata& p)
{
    return o << "strip to " << p.striscia << " px, grids to " << p.griglie << " px";
}

int finoA(CkPersCl* ck, QWidget* w)
{
    if (!w || !w->isVisible())
        return 0;
    const QRect vista = w->visibleRegion().boundingRect();
    return vista.isEmpty() ? 0 : w->mapTo(ck, vista.topRight()).x() + 1;
}

Portata portata(CkPersCl* ck)
{
    Portata p;
    p.striscia = finoA(ck, ck->findChild<QWidget*>(QStringLiteral("pctBase")));
    for (int i = 0; i < 3; ++i)
        p.griglie = std::max(p.griglie, finoA(ck, ck->TDBGrid1(i)));
    return p;
}

// Clicks the button `bottone` of the controls a maximised window inside
// the frame puts in the frame's menu bar, as the user clicks it.
void clicControlliCornice(QMenuBar* barra, QStyle::SubControl bottone)
{
    QWidget* controlli = barra->cornerWidget(Qt::TopRightCorner);
    ASSERT_TRUE(controlli && controlli->isVisible()) << "no window controls in the frame's menu bar";
    QStyleOptionComplex o;
    o.initFrom(controlli);
    o.subControls = QStyle::SC_MdiMinButton | QStyle::SC_MdiNormalButton | QStyle::SC_MdiCloseButton;
    const QRect r = controlli->style()->subControlRect(QStyle::CC_MdiControls, &o, bottone, controlli);
    QTest::mouseMove(controlli, r.center());
    clic(controlli, r.center());
}

// A double click on the title bar of a window inside the frame, where its
// title is: maximised, it is restored; restored, maximised.
void doppioClicBarraTitolo(QMdiSubWindow* sub)
{
    QStyleOptionTitleBar o;
    o.initFrom(sub);
    o.subControls = QStyle::SC_All;
    o.titleBarFlags = sub->windowFlags();
    o.titleBarState = int(sub->windowState());
    o.rect = QRect(0, 0, sub->width(), sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &o, sub));
    doppioClic(sub, sub->style()->subControlRect(QStyle::CC_TitleBar, &o, QStyle::SC_TitleBarLabel, sub).center());
}

class ControlloIntero : public ProgrammaProva {
protected:
    void SetUp() override
    {
        ProgrammaProva::SetUp();
        if (HasFatalFailure())
            return;
        avviaCornice(true);
    }

    // The program started again with its main frame as the user left it:
    // left maximised, it starts maximised; else at its normal size.
    void avviaCornice(bool massimizzata)
    {
        frame().setWindowState(massimizzata ? frame().windowState() | Qt::WindowMaximized
                                            : frame().windowState() & ~Qt::WindowMaximized);
        ASSERT_TRUE(prova::finche([&] { return frame().isMaximized() == massimizzata; }));
        riavvia();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(prova::finche([&] {
            return frame().isMaximized() == massimizzata
                && (!massimizzata || frame().frameGeometry().size() == frame().screen()->availableGeometry().size());
        }));
    }

    // "Funzioni" > "Controllo": the check, maximised in the frame, as the
    // window in use.
    CkPersCl* apriControllo()
    {
        menu(&frame(), {QStringLiteral("Funzioni"), QStringLiteral("Controllo")});
        auto* ck = qobject_cast<CkPersCl*>(frame().finestraFunzione(0));
        if (!ck) {
            ADD_FAILURE() << "no check";
            return nullptr;
        }
        prova::finche([ck] { return ck->isVisible() && ck->parentWidget()->isMaximized(); });
        return ck;
    }

    // "Funzioni" > "Imposta Cliente", client kCliente typed in its code box.
    PersPort* limitiDalMenu()
    {
        PersPort* limiti = limitiDaFunzioni();
        if (!limiti)
            return nullptr;
        clienteNeiLimiti(limiti, kCliente);
        return limiti;
    }

    // F12 in the check: the limits window of its client, beside it.
    static PersPort* limitiDalControllo(CkPersCl* ck)
    {
        prova::tasto(ck->Txt(1), Qt::Key_F12);
        PersPort* limiti = nullptr;
        prova::finche([&limiti] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* p = qobject_cast<PersPort*>(w); p && p->isVisible())
                    limiti = p;
            return limiti != nullptr;
        });
        if (!limiti)
            ADD_FAILURE() << "no limits window from F12";
        return limiti;
    }

    // "&USCITA" of the limits window, waited for until it has gone.
    static void uscitaDaiLimiti(PersPort* limiti)
    {
        const QPointer<PersPort> aperta(limiti);
        premi(limiti, QStringLiteral("&USCITA"));
        ASSERT_TRUE(prova::finche([&] { return !aperta || !aperta->isVisible(); }))
            << "the limits window did not close " << messaggi().toStdString();
    }

    // The check's parameters' panel ("Utilità..." > "Parameti", F5), where
    // its options and lists lie.
    static void parametriDelControllo(CkPersCl* ck)
    {
        menu(ck, {QStringLiteral("Utilità..."), QStringLiteral("Parameti")});
        ASSERT_TRUE(prova::finche([ck] { return ck->pctParam()->isVisible(); }));
    }

    // Another client with movements and limits of his own: confirmed, they
    // ask the check to check its client again.
    static void altroConLimiti(int* altro)
    {
        *altro = db().scalar(QStringLiteral("SELECT MIN(CoCliente) FROM Cointestatari WHERE CoCliente <> ?"
                                            " AND CoIntestato < 1"),
                             {kCliente})
                     .toInt();
        ASSERT_GT(*altro, 0);
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO PersPortafoglio (PpCliente, PpMandato, PpPercPrfMin,"
                                             " PpPercPrfMax, PpPercRendim, PpPercVarian, PpData, PpOut)"
                                             " VALUES (?, '   z', -3, 6, 4, 6, 0, ' ')"),
                              {*altro}));
    }

    // Each case's check, on client kCliente with its parameters' panel
    // shown: the program started again after the first case (`primo`, the
    // loop's own flag), maximised, "Funzioni" > "Controllo", the client
    // typed, "Utilità..." > "Parameti".
    void controlloDelCaso(bool& primo, CkPersCl** ck)
    {
        *ck = nullptr;
        ASSERT_NO_FATAL_FAILURE(riavviataDopoIlPrimo(primo, true));
        CkPersCl* aperto = apriControllo();
        ASSERT_NE(aperto, nullptr);
        clienteNelControllo(aperto, kCliente);
        ASSERT_NO_FATAL_FAILURE(parametriDelControllo(aperto));
        *ck = aperto;
    }

    // The name of client kCliente, as stored.
    static void nomeDelCliente(QString* nome)
    {
        *nome = db().scalar(QStringLiteral("SELECT CliRagsoc FROM Clienti WHERE CliCodice = ?"), {kCliente})
                    .toString()
                    .trimmed();
        ASSERT_FALSE(nome->isEmpty());
    }
};

// The roads to the limits window: "Funzioni" > "Imposta Cliente" in the
// frame, or the check's F12, which opens it as a window of its own.
enum class Strada { Menu, F12 };

// Each road to the limits window over the check, with and without a client
// in the check: the limits of client kCliente confirmed, the window closed.
TEST_F(ControlloIntero, TheCheckComesBackWholeAfterTheClientsLimitsAreConfirmed)
{
    struct Caso {
        const char* nome;
        Strada strada;
        bool conCliente;
    };
    const Caso casi[] = {
        {"\"Imposta Cliente\" with the client in the check", Strada::Menu, true},
        {"\"Imposta Cliente\" with no client in the check", Strada::Menu, false},
        {"the check's F12", Strada::F12, true},
    };

    // What the check draws on the client, opened on him from the frame
    // (the first case opens it so), is the measure of a check drawn whole.
    std::optional<Portata> intera;
    bool primo = true;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // The check's end is the program's: each case on a program started
        // again, maximised as it was left.
        ASSERT_NO_FATAL_FAILURE(riavviataDopoIlPrimo(primo, true));
        CkPersCl* ck = apriControllo();
        ASSERT_NE(ck, nullptr);
        // With no client the limits' recompute shows the client the list
        // stands on: its first in name order.
        int atteso = kCliente;
        if (c.conCliente) {
            clienteNelControllo(ck, kCliente);
            if (!intera) {
                intera = portata(ck);
                ASSERT_GT(intera->griglie, 400) << *intera;
                ASSERT_GT(intera->striscia, 400) << *intera;
            }
            EXPECT_EQ(portata(ck), *intera);
        } else {
            ASSERT_FALSE(ck->modelloClienti()->righe().isEmpty());
            atteso = ck->modelloClienti()->righe().front().codice;
        }
        ASSERT_TRUE(intera) << "the first case opens the check on a client";

        PersPort* limiti = c.strada == Strada::Menu ? limitiDalMenu() : limitiDalControllo(ck);
        ASSERT_NE(limiti, nullptr);
        prova::finche([limiti] { return limiti->clienteRighe() == kCliente && pulsante(limiti, QStringLiteral("CONFERMA")); });
        QPointer<PersPort> aperta(limiti);
        premi(limiti, QStringLiteral("&CONFERMA"));
        // From the menu the window stays, without a client, until "&USCITA";
        // for one client the confirm closes it.
        if (aperta && aperta->isVisible())
            premi(aperta, QStringLiteral("&USCITA"));
        prova::finche([&] { return !aperta || !aperta->isVisible(); });
        ASSERT_TRUE(!aperta || !aperta->isVisible()) << "the limits window did not close " << messaggi().toStdString();

        prova::finche([&] { return ck->clienteCorrente() == atteso && portata(ck) == *intera; });
        EXPECT_EQ(ck->Txt(1)->text().trimmed(), QString::number(atteso));
        EXPECT_TRUE(ck->parentWidget()->isMaximized());
        EXPECT_EQ(portata(ck), *intera) << "the check is not drawn whole";
    }
}

// Shown straight into maximised, the check has a normal size all the same:
// the frame's restore button gives it the area the frame has at its normal
// size, drawn in that room; maximised again by a double click on its title
// bar, it is whole again.
TEST_F(ControlloIntero, RestoredByTheFramesButtonItFillsTheFramesNormalAreaAndMaximisedAgainItIsWhole)
{
    CkPersCl* ck = apriControllo();
    ASSERT_NE(ck, nullptr);
    clienteNelControllo(ck, kCliente);
    const Portata intera = portata(ck);
    auto* sub = qobject_cast<QMdiSubWindow*>(ck->parentWidget());
    ASSERT_NE(sub, nullptr);

    clicControlliCornice(frame().menuBar(), QStyle::SC_MdiNormalButton);
    ASSERT_TRUE(prova::finche([sub] { return !sub->isMaximized(); }));
    const QSize normale = frame().normalGeometry().size() - (frame().size() - frame().areaLavoro()->size());
    EXPECT_EQ(sub->size(), normale);
    // Narrower than the grids' columns: the strip and the grids reach the
    // window's edge, and scroll.
    const Portata ristretta = portata(ck);
    EXPECT_EQ(ristretta.striscia, ck->width()) << ristretta;
    EXPECT_EQ(ristretta.griglie, std::min(ck->width(), intera.griglie)) << ristretta;

    doppioClicBarraTitolo(sub);
    prova::finche([&] { return sub->isMaximized() && portata(ck) == intera; });
    EXPECT_TRUE(sub->isMaximized());
    EXPECT_EQ(portata(ck), intera);
}

// What the check shows: its named labels, bands, panels and grids on show,
// each with the text it shows when it has one; `dove`: each where it lies
// in the check as well.
QStringList mostrati(CkPersCl* ck, bool dove = false)
{
    QStringList v;
    for (QFrame* w : ck->findChildren<QFrame*>()) {
        if (w->objectName().isEmpty() || !w->isVisible() || w->width() <= 0 || w->height() <= 0)
            continue;
        QString t = w->objectName();
        if (const auto* l = qobject_cast<QLabel*>(w); l && !l->text().isEmpty())
            t += QStringLiteral(" \"") + l->text() + QLatin1Char('"');
        if (dove) {
            const QPoint p = w->mapTo(ck, QPoint(0, 0));
            t += QStringLiteral(" at %1,%2 %3x%4").arg(p.x()).arg(p.y()).arg(w->width()).arg(w->height());
        }
        v << t;
    }
    v.sort();
    return v;
}

// A window over the check, or the frame changed under it, on each road that
// covers it for a while: the frame maximised and at its normal size, the
// check on its client alone, with its client list or its parameters shown.
// Once it has gone the check shows every label, band, panel and grid it
// showed before, where it showed it: the heading over the portfolio's
// totals too.
TEST_F(ControlloIntero, WhatTheCheckShowedBeforeAWindowCoveredItItShowsAfter)
{
    enum class Strada {
        LimitiSenzaCliente,
        LimitiConCliente,
        LimitiConfermati,
        RipristinoEMassimo,
        CorniceNormaleEMassima
    };
    enum class Pannello { Nessuno, Elenco, Parametri };
    struct Caso {
        const char* nome;
        bool corniceMassimizzata;
        Strada strada;
        Pannello pannello = Pannello::Nessuno;
    };
    const Caso casi[] = {
        {"\"Imposta Cliente\", \"&USCITA\", frame maximised", true, Strada::LimitiSenzaCliente},
        {"\"Imposta Cliente\", a client, \"&USCITA\", frame maximised", true, Strada::LimitiConCliente},
        {"\"Imposta Cliente\", a client confirmed, \"&USCITA\", frame maximised", true, Strada::LimitiConfermati},
        {"\"Imposta Cliente\", \"&USCITA\", frame at its normal size", false, Strada::LimitiSenzaCliente},
        {"\"Imposta Cliente\", a client, \"&USCITA\", frame at its normal size", false, Strada::LimitiConCliente},
        {"\"Imposta Cliente\", a client confirmed, \"&USCITA\", frame at its normal size", false,
         Strada::LimitiConfermati},
        {"the restore button in the frame's menu bar, maximised again, frame maximised", true,
         Strada::RipristinoEMassimo},
        {"the restore button in the frame's menu bar, maximised again, frame at its normal size", false,
         Strada::RipristinoEMassimo},
        {"the frame at its normal size, then maximised again", true, Strada::CorniceNormaleEMassima},
        {"the client list, \"Imposta Cliente\", a client confirmed, \"&USCITA\", frame maximised", true,
         Strada::LimitiConfermati, Pannello::Elenco},
        {"the client list, \"Imposta Cliente\", a client confirmed, \"&USCITA\", frame at its normal size", false,
         Strada::LimitiConfermati, Pannello::Elenco},
        {"the parameters, \"Imposta Cliente\", a client confirmed, \"&USCITA\", frame maximised", true,
         Strada::LimitiConfermati, Pannello::Parametri},
        {"the parameters, \"Imposta Cliente\", a client confirmed, \"&USCITA\", frame at its normal size", false,
         Strada::LimitiConfermati, Pannello::Parametri},
    };
    // A second client with limits of his own: the check lists its clients.
    eseguiNelLibro({"INSERT INTO PersPortafoglio (PpCliente, PpMandato, PpPercPrfMin, PpPercPrfMax, PpPercRendim,"
                    " PpPercVarian, PpData, PpOut) SELECT MIN(CoCliente), '   z', -3, 6, 4, 6, 0, ' '"
                    " FROM Cointestatari WHERE CoCliente <> 1"});
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        avviaCornice(c.corniceMassimizzata);
        ASSERT_FALSE(HasFatalFailure());
        CkPersCl* ck = apriControllo();
        ASSERT_NE(ck, nullptr);
        clienteNelControllo(ck, kCliente);
        prova::calma();
        if (c.pannello == Pannello::Nessuno) {
            ASSERT_TRUE(mostrati(ck).contains(QStringLiteral("LbTitolo(2) \"PERFORMANCE ASSOLUTA\"")))
                << mostrati(ck).join(QLatin1Char('|')).toStdString();
        }
        if (c.pannello == Pannello::Elenco) {
            menu(ck, {QStringLiteral("Elenco")});
            ASSERT_TRUE(prova::finche([ck] { return ck->PctGrdCli()->isVisible(); }));
        }
        if (c.pannello == Pannello::Parametri) {
            menu(ck, {QStringLiteral("Utilità..."), QStringLiteral("Parameti")});
            ASSERT_TRUE(prova::finche([ck] { return ck->pctParam()->isVisible(); }));
        }
        prova::calma();
        const QStringList prima = mostrati(ck), primaDove = mostrati(ck, true);
        const QSize dimensioni = ck->size();
        auto* sub = qobject_cast<QMdiSubWindow*>(ck->parentWidget());
        ASSERT_NE(sub, nullptr);

        switch (c.strada) {
        case Strada::LimitiSenzaCliente:
        case Strada::LimitiConCliente:
        case Strada::LimitiConfermati: {
            PersPort* limiti = c.strada == Strada::LimitiSenzaCliente ? limitiDaFunzioni() : limitiDalMenu();
            ASSERT_NE(limiti, nullptr);
            QPointer<PersPort> aperta(limiti);
            if (c.strada != Strada::LimitiSenzaCliente) {
                ASSERT_TRUE(prova::finche([limiti] { return limiti->clienteRighe() == kCliente; }));
            }
            if (c.strada == Strada::LimitiConfermati) {
                ASSERT_TRUE(prova::finche(
                    [limiti] { return pulsante(limiti, QStringLiteral("CONFERMA")) != nullptr; }));
                premi(limiti, QStringLiteral("&CONFERMA"));
                prova::calma();
            }
            if (aperta && aperta->isVisible())
                premi(aperta, QStringLiteral("&USCITA"));
            ASSERT_TRUE(prova::finche([&] { return !aperta || !aperta->isVisible(); }))
                << "the limits window did not close " << messaggi().toStdString();
            break;
        }
        case Strada::RipristinoEMassimo:
            clicControlliCornice(frame().menuBar(), QStyle::SC_MdiNormalButton);
            ASSERT_TRUE(prova::finche([sub] { return !sub->isMaximized(); }));
            doppioClicBarraTitolo(sub);
            ASSERT_TRUE(prova::finche([sub] { return sub->isMaximized(); }));
            break;
        case Strada::CorniceNormaleEMassima:
            frame().setWindowState(frame().windowState() & ~Qt::WindowMaximized);
            ASSERT_TRUE(prova::finche([this] { return !frame().isMaximized(); }));
            frame().setWindowState(frame().windowState() | Qt::WindowMaximized);
            ASSERT_TRUE(prova::finche([this] { return frame().isMaximized(); }));
            break;
        }
        prova::finche([&] { return ck->isVisible() && mostrati(ck) == prima; });
        EXPECT_EQ(ck->Txt(1)->text().trimmed(), QString::number(kCliente));
        EXPECT_EQ(mostrati(ck).join(QLatin1Char('\n')).toStdString(), prima.join(QLatin1Char('\n')).toStdString());
        // Where each lies: as before when the window over it has left the
        // check its size; in any case the client list covers the check's
        // body, the parameters lie at its foot.
        if (c.strada != Strada::RipristinoEMassimo && c.strada != Strada::CorniceNormaleEMassima
            && ck->size() == dimensioni) {
            const auto senzaElenco = [](QStringList l) {
                l.removeIf([](const QString& t) {
                    return t.startsWith(QStringLiteral("PctGrdCli ")) || t.startsWith(QStringLiteral("TDBGridCli "));
                });
                return l.join(QLatin1Char('\n')).toStdString();
            };
            EXPECT_EQ(senzaElenco(mostrati(ck, true)), senzaElenco(primaDove));
        }
        const QWidget* corpo = ck->findChild<QWidget*>(QStringLiteral("corpo"));
        ASSERT_NE(corpo, nullptr);
        if (c.pannello == Pannello::Elenco) {
            EXPECT_TRUE(ck->PctGrdCli()->geometry().contains(corpo->rect()));
        }
        if (c.pannello == Pannello::Parametri) {
            EXPECT_EQ(ck->pctParam()->geometry().bottom(), corpo->rect().bottom());
        }
    }
}

// Every figure the check shows: its three grids (mandates, groups, the
// portfolio), row by row, each cell as shown; none when it shows none.
std::optional<QStringList> figureDelControllo(CkPersCl* ck)
{
    if (!ck->Picture1()->isVisible() || ck->modelloRighe(2)->rowCount() == 0)
        return std::nullopt;
    QStringList v;
    for (int g = 0; g < 3; ++g) {
        const ModelloRigheControllo* m = ck->modelloRighe(g);
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList riga;
            for (int c = ModelloRigheControllo::Categoria; c <= ModelloRigheControllo::PercAlcMax; ++c)
                riga << m->testo(r, c).trimmed();
            v << QString::number(g) + QStringLiteral(": ") + riga.join(QLatin1Char('|'));
        }
    }
    return v;
}

std::string testoFigure(const std::optional<QStringList>& f)
{
    return f ? f->join(QLatin1Char('\n')).toStdString() : std::string("no figures");
}

// The check's view picked in its list by the mouse (the arrow keys move
// between the check's boxes).
void vistaScelta(CkPersCl* ck, const char* voce)
{
    auto* c = ck->findChild<QComboBox*>(QStringLiteral("Combo1"));
    ASSERT_NE(c, nullptr);
    prova::portaA(c, c->findText(QString::fromLatin1(voce)), prova::ViaLista::Clic);
}

// The check's figures as it stands, on its net view (`nette`), then with
// its gross view picked, on which it is left (`lorde`): the two differ.
void netteELorde(CkPersCl* ck, std::optional<QStringList>* nette, std::optional<QStringList>* lorde)
{
    *nette = figureDelControllo(ck);
    ASSERT_TRUE(nette->has_value());
    vistaScelta(ck, "Lordo");
    ASSERT_TRUE(prova::finche([&] { return figureDelControllo(ck) && figureDelControllo(ck) != *nette; }))
        << "net and gross give the same figures: the road would show nothing";
    *lorde = figureDelControllo(ck);
    ASSERT_TRUE(lorde->has_value()) << "net and gross give the same figures: the road would show nothing";
}

// The check's closed mandates shown, or hidden again, by a click on their
// tick.
void chiusiMostrati(CkPersCl* ck)
{
    auto* c = ck->findChild<QCheckBox*>(QStringLiteral("CheckClose"));
    ASSERT_NE(c, nullptr);
    clic(c, segno(c));
}

// The check's gross view picked: its client kCliente's gross figures
// `lorde`, his code and his name `nome` in its boxes, and a print of them
// naming him (`menu`: the fixture's walk through a menu bar). The print, as
// it read.
StampaControllo lordeDelCliente(CkPersCl* ck, MenuDellaFinestra menu, const std::optional<QStringList>& lorde,
                                const QString& nome)
{
    vistaScelta(ck, "Lordo");
    prova::finche([&] { return figureDelControllo(ck) == lorde; });
    EXPECT_EQ(testoFigure(figureDelControllo(ck)), testoFigure(lorde));
    EXPECT_EQ(ck->Txt(1)->text().trimmed(), QString::number(ProgrammaProva::kCliente));
    EXPECT_EQ(ck->Txt(2)->text().trimmed(), nome);
    const StampaControllo s = stampaDelControllo(ck, menu);
    EXPECT_TRUE(s.stampata) << "no print of the figures shown";
    EXPECT_EQ(s.cliente.toStdString(),
              (QString::number(ProgrammaProva::kCliente) + QLatin1Char(' ') + nome).toStdString());
    return s;
}

// The client's situation from the check's F11: its client's code and name
// and its TOTALI row, as shown.
void situazioneDalControllo(CkPersCl* ck, MenuDellaFinestra menu, QString* vista)
{
    vista->clear();
    ASSERT_NO_FATAL_FAILURE(situazioneDaF11(ck, menu, [vista](SitCliente* sit) {
        *vista = sit->campo(1)->text().trimmed() + QLatin1Char(' ') + sit->campo(2)->text().trimmed();
        for (int r = 0; r < sit->modello()->rowCount(); ++r)
            if (sit->modello()->riga(r).tipo == RigaSituazione::Tipo::Totale)
                *vista += QStringLiteral(": ") + sit->modello()->riga(r).celle.join(QLatin1Char('|'));
    }));
}

// The check on client kCliente, a window of the main frame opened over it
// and closed again, on each road: "Imposta Cliente" left alone, on the
// check's client or on another, his limits confirmed or not, and
// "Funzioni" > "Controllo" again. The check goes on with its own client: an
// option changed in it then gives his figures for that option, as the check
// gave them before any window covered it, whatever client the window over
// it moved to and whatever copy of movements it made; its boxes and its
// print name him.
TEST_F(ControlloIntero, TheCheckKeepsItsClientWhenAWindowOfTheFrameClosesOverIt)
{
    enum class Strada { Limiti, F12, ControlloDiNuovo };
    struct Caso {
        const char* nome;
        Strada strada;
        bool altroCliente = false;   // the limits window on another client (else on the check's)
        bool digitato = false;       // a client typed in the limits window
        bool confermato = false;     // his limits confirmed there
        bool situazione = false;     // then the check's situation first
    };
    const Caso casi[] = {
        {"\"Imposta Cliente\", \"&USCITA\"", Strada::Limiti},
        {"\"Imposta Cliente\", the check's client, \"&USCITA\"", Strada::Limiti, false, true},
        {"\"Imposta Cliente\", the check's client confirmed, \"&USCITA\"", Strada::Limiti, false, true, true},
        {"\"Imposta Cliente\", another client, \"&USCITA\"", Strada::Limiti, true, true},
        {"\"Imposta Cliente\", another client confirmed, \"&USCITA\"", Strada::Limiti, true, true, true},
        {"\"Imposta Cliente\", another client, \"&USCITA\", the situation", Strada::Limiti, true, true, false, true},
        {"the check's F12, \"&USCITA\"", Strada::F12},
        {"\"Funzioni\" > \"Controllo\" again", Strada::ControlloDiNuovo},
    };
    int altro = 0;
    ASSERT_NO_FATAL_FAILURE(altroConLimiti(&altro));
    QString nome;
    ASSERT_NO_FATAL_FAILURE(nomeDelCliente(&nome));

    // What the check gives for each view with nothing over it, and the
    // situation it opens, read once.
    std::optional<QStringList> nette, lorde, lordeChiusi;
    QString situazioneNetta;
    bool primo = true;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // The options lie on the parameters' panel (F5).
        CkPersCl* ck = nullptr;
        ASSERT_NO_FATAL_FAILURE(controlloDelCaso(primo, &ck));
        if (!nette) {
            ASSERT_NO_FATAL_FAILURE(netteELorde(ck, &nette, &lorde));
            chiusiMostrati(ck);
            prova::calma();
            lordeChiusi = figureDelControllo(ck);
            ASSERT_TRUE(lordeChiusi.has_value());
            chiusiMostrati(ck);
            vistaScelta(ck, "Netto");
            ASSERT_TRUE(prova::finche([&] { return figureDelControllo(ck) == nette; }));
            ASSERT_NO_FATAL_FAILURE(situazioneDalControllo(ck, &ProgrammaProva::menu, &situazioneNetta));
            ASSERT_TRUE(situazioneNetta.contains(QStringLiteral(": "))) << situazioneNetta.toStdString();
            ASSERT_TRUE(prova::finche([ck] { return ck->pctParam()->isVisible(); }));
        }
        ASSERT_EQ(testoFigure(figureDelControllo(ck)), testoFigure(nette));

        if (c.strada == Strada::ControlloDiNuovo) {
            menu(&frame(), {QStringLiteral("Funzioni"), QStringLiteral("Controllo")});
            ASSERT_EQ(frame().finestraFunzione(0), ck);
        } else {
            PersPort* limiti = c.strada == Strada::F12 ? limitiDalControllo(ck) : limitiDaFunzioni();
            ASSERT_NE(limiti, nullptr);
            QPointer<PersPort> aperta(limiti);
            // From F12 it opens on the check's client, his rows shown.
            if (c.strada == Strada::F12) {
                ASSERT_TRUE(prova::finche([limiti] { return limiti->clienteRighe() == kCliente; }));
            }
            if (c.digitato) {
                const int cliente = c.altroCliente ? altro : kCliente;
                clienteNeiLimiti(limiti, cliente);
                ASSERT_TRUE(prova::finche([&] {
                    return limiti->clienteRighe() == cliente && pulsante(limiti, QStringLiteral("CONFERMA"));
                }));
            }
            if (c.confermato) {
                premi(limiti, QStringLiteral("&CONFERMA"));
                // From the menu the window stays, without a client.
                ASSERT_TRUE(prova::finche([&] { return aperta && limiti->clienteRighe() == 0; }))
                    << messaggi().toStdString();
            }
            ASSERT_NO_FATAL_FAILURE(uscitaDaiLimiti(limiti));
        }
        ASSERT_TRUE(prova::finche([ck] { return ck->isVisible() && ck->pctParam()->isVisible(); }));
        prova::calma();
        EXPECT_EQ(ck->Txt(1)->text().trimmed(), QString::number(kCliente));
        EXPECT_EQ(ck->Txt(2)->text().trimmed(), nome);
        EXPECT_EQ(testoFigure(figureDelControllo(ck)), testoFigure(nette));
        // His situation values his movements, as it did before.
        if (c.situazione) {
            QString mostrata;
            ASSERT_NO_FATAL_FAILURE(situazioneDalControllo(ck, &ProgrammaProva::menu, &mostrata));
            EXPECT_EQ(mostrata.toStdString(), situazioneNetta.toStdString());
        }

        // Gross: his gross figures, named and printed as his.
        const StampaControllo s = lordeDelCliente(ck, &ProgrammaProva::menu, lorde, nome);
        const ModelloRigheControllo* totale = ck->modelloRighe(2);
        if (s.cifre && totale->rowCount() > 0) {
            EXPECT_EQ(s.cifre->join(QLatin1Char('|')).toStdString(),
                      (QString::number(totale->righe()[0].invEff.toDouble(), 'f', 2) + QLatin1Char('|')
                       + QString::number(totale->righe()[0].saldo.toDouble(), 'f', 2))
                          .toStdString());
        }
        // Closed mandates shown, checked again from the start: still his.
        chiusiMostrati(ck);
        prova::finche([&] { return figureDelControllo(ck) == lordeChiusi && ck->Txt(2)->text().trimmed() == nome; });
        EXPECT_EQ(testoFigure(figureDelControllo(ck)), testoFigure(lordeChiusi));
        EXPECT_EQ(ck->Txt(1)->text().trimmed(), QString::number(kCliente));
        EXPECT_EQ(ck->Txt(2)->text().trimmed(), nome);
        chiusiMostrati(ck);
        vistaScelta(ck, "Netto");
        prova::finche([&] { return figureDelControllo(ck) == nette; });
        EXPECT_EQ(testoFigure(figureDelControllo(ck)), testoFigure(nette));
    }
}

// A client's first limits confirmed in "Imposta Cliente" over the check:
// the check rebuilds its list and has no client in hand, its code and name
// boxes empty. It shows none of the figures of the client it showed before
// and offers no print of them, until a client is checked: the same client
// typed again gives his figures back. The check taken in hand again by the
// frame's menu with the limits window still open, or as that window closes.
TEST_F(ControlloIntero, AfterAClientsFirstLimitsTheCheckShowsNoFiguresUntilAClientIsChecked)
{
    enum class Ritorno { MenuDellaCornice, Uscita };
    struct Caso {
        const char* nome;
        Ritorno ritorno;
    };
    const Caso casi[] = {
        {"the check taken back by \"Funzioni\" > \"Controllo\"", Ritorno::MenuDellaCornice},
        {"the limits window's \"&USCITA\"", Ritorno::Uscita},
    };
    // A client with movements and no limits yet.
    const int nuovo =
        db().scalar(QStringLiteral("SELECT MIN(CoCliente) FROM Cointestatari WHERE CoCliente <> ? AND CoIntestato < 1"
                                   " AND CoCliente NOT IN (SELECT PpCliente FROM PersPortafoglio)"),
                    {kCliente})
            .toInt();
    ASSERT_GT(nuovo, 0);
    std::optional<QStringList> sue;
    bool primo = true;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        if (!primo) {
            ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM PersPortafoglio WHERE PpCliente = ?"), {nuovo}));
        }
        ASSERT_NO_FATAL_FAILURE(riavviataDopoIlPrimo(primo, true));
        CkPersCl* ck = apriControllo();
        ASSERT_NE(ck, nullptr);
        clienteNelControllo(ck, kCliente);
        prova::calma();
        if (!sue)
            sue = figureDelControllo(ck);
        ASSERT_TRUE(sue.has_value());
        ASSERT_EQ(testoFigure(figureDelControllo(ck)), testoFigure(sue));

        PersPort* limiti = limitiDaFunzioni();
        ASSERT_NE(limiti, nullptr);
        QPointer<PersPort> aperta(limiti);
        clienteNeiLimiti(limiti, nuovo);
        ASSERT_TRUE(prova::finche(
            [&] { return limiti->clienteRighe() == nuovo && pulsante(limiti, QStringLiteral("CONFERMA")); }));
        premi(limiti, QStringLiteral("&CONFERMA"));
        ASSERT_TRUE(prova::finche([&] { return aperta && limiti->clienteRighe() == 0; })) << messaggi().toStdString();
        ASSERT_GT(db().scalar(QStringLiteral("SELECT COUNT(*) FROM PersPortafoglio WHERE PpCliente = ?"), {nuovo})
                      .toInt(),
                  0)
            << "his first limits were not stored";
        if (c.ritorno == Ritorno::Uscita) {
            ASSERT_NO_FATAL_FAILURE(uscitaDaiLimiti(limiti));
        } else {
            menu(&frame(), {QStringLiteral("Funzioni"), QStringLiteral("Controllo")});
            ASSERT_EQ(frame().finestraFunzione(0), ck);
        }
        // The list rebuilt, no client in hand.
        ASSERT_TRUE(prova::finche([ck] {
            return ck->isVisible() && ck->Txt(1)->text().trimmed().isEmpty() && ck->clienteCorrente() == 0;
        }));
        prova::calma();
        EXPECT_TRUE(ck->Txt(2)->text().trimmed().isEmpty());
        EXPECT_EQ(testoFigure(figureDelControllo(ck)), "no figures");
        for (int g = 0; g < 3; ++g)
            EXPECT_EQ(ck->modelloRighe(g)->rowCount(), 0) << "grid " << g;
        EXPECT_FALSE(stampaDelControllo(ck, &ProgrammaProva::menu).stampata) << "a print of no client's figures";

        // The same client typed again: checked, his figures and their print.
        clienteNelControllo(ck, kCliente);
        prova::finche([&] { return figureDelControllo(ck) == sue; });
        EXPECT_EQ(testoFigure(figureDelControllo(ck)), testoFigure(sue));
        EXPECT_TRUE(stampaDelControllo(ck, &ProgrammaProva::menu).stampata);
    }
}

// The check's lists moved the user's way with a client in hand, after his
// code was typed in its box: the arrow keys with the list in hand and the
// wheel over it move the list, not the focus to the check's boxes; net and
// gross give their figures as the list moves, and the focus stays on the
// list.
TEST_F(ControlloIntero, TheArrowsAndTheWheelOnTheChecksListsMoveTheList)
{
    CkPersCl* ck = apriControllo();
    ASSERT_NE(ck, nullptr);
    clienteNelControllo(ck, kCliente);
    // The lists lie on the parameters' panel (F5).
    ASSERT_NO_FATAL_FAILURE(parametriDelControllo(ck));
    auto* nettoLordo = ck->findChild<QComboBox*>(QStringLiteral("Combo1"));
    auto* base = ck->findChild<QComboBox*>(QStringLiteral("cmbPercAss"));
    ASSERT_TRUE(nettoLordo && base);
    const std::optional<QStringList> nette = figureDelControllo(ck);
    ASSERT_TRUE(nette.has_value());
    std::optional<QStringList> lorde;

    for (const prova::ModoLista& modo : {prova::kModiLista[0], prova::kModiLista[1]}) {
        SCOPED_TRACE(modo.nome);
        // A box had the focus last: the client's code, typed again.
        clienteNelControllo(ck, kCliente);
        ASSERT_TRUE(prova::finche([ck] { return ck->pctParam()->isVisible(); }));
        ASSERT_NO_FATAL_FAILURE(prova::portaA(nettoLordo, nettoLordo->findText(QStringLiteral("Lordo")), modo.via));
        EXPECT_EQ(nettoLordo->currentText(), QStringLiteral("Lordo"));
        EXPECT_EQ(QApplication::focusWidget(), nettoLordo);
        prova::finche([&] { return figureDelControllo(ck) && figureDelControllo(ck) != nette; });
        if (!lorde)
            lorde = figureDelControllo(ck);
        ASSERT_TRUE(lorde && lorde != nette) << "net and gross give the same figures: the road would show nothing";
        EXPECT_EQ(testoFigure(figureDelControllo(ck)), testoFigure(lorde));
        ASSERT_NO_FATAL_FAILURE(prova::portaA(nettoLordo, nettoLordo->findText(QStringLiteral("Netto")), modo.via));
        EXPECT_EQ(QApplication::focusWidget(), nettoLordo);
        prova::finche([&] { return figureDelControllo(ck) == nette; });
        EXPECT_EQ(testoFigure(figureDelControllo(ck)), testoFigure(nette));

        // The percentage base, there and back.
        clienteNelControllo(ck, kCliente);
        ASSERT_TRUE(prova::finche([ck] { return ck->pctParam()->isVisible(); }));
        ASSERT_NO_FATAL_FAILURE(prova::viaERitorno(base, modo.via));
        EXPECT_EQ(QApplication::focusWidget(), base);
    }
}

// The check's F12 lends its period to the limits window's opening, and the
// limits window lends its own to the situation it opens: once they have
// closed the session's period is the one it held before F12, and the
// situation then opened from the check by F11 shows the check's period.
TEST_F(ControlloIntero, TheLimitsWindowFromTheChecksF12GivesTheSessionsPeriodBack)
{
    struct Caso {
        const char* nome;
        bool situazione;   // the limits window's situation opened and closed first
    };
    const Caso casi[] = {
        {"the limits window closed", false},
        {"the limits window's situation, then the window closed", true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        CkPersCl* ck = apriControllo();
        ASSERT_NE(ck, nullptr);
        clienteNelControllo(ck, kCliente);
        prova::calma();
        const std::pair<int, int> prima{sessione().glDataDa, sessione().glDataA};
        ASSERT_NE(prima, std::make_pair(ck->dataDa(), ck->dataA()))
            << "the session holds the check's period already: the road would show nothing";
        PersPort* limiti = limitiDalControllo(ck);
        ASSERT_NE(limiti, nullptr);
        ASSERT_TRUE(prova::finche([limiti] { return limiti->clienteRighe() == kCliente; }));
        if (c.situazione) {
            bool vista = false;
            quandoApre<SitCliente>([](SitCliente* sit) { menu(sit, {QStringLiteral("Uscita")}); }, &vista);
            menu(limiti, {QStringLiteral("Utilità"), QStringLiteral("Situazione Cliente")});
            attivazioniDate();
            ASSERT_TRUE(vista) << "no situation from the limits window";
        }
        ASSERT_NO_FATAL_FAILURE(uscitaDaiLimiti(limiti));
        // The frame in hand again, as a window manager gives it back.
        frame().activateWindow();
        ASSERT_TRUE(prova::finche([this] { return frame().isActiveWindow(); }));
        prova::calma();
        EXPECT_EQ(std::make_pair(sessione().glDataDa, sessione().glDataA), prima);

        // The situation from the check: the check's period.
        QString periodo;
        const QString delControllo = ck->Txt(3)->text() + QLatin1Char('/') + ck->Txt(4)->text() + QLatin1Char('/')
            + ck->Txt(5)->text() + QStringLiteral(" - ") + ck->Txt(6)->text() + QLatin1Char('/')
            + ck->Txt(7)->text() + QLatin1Char('/') + ck->Txt(8)->text();
        ASSERT_NO_FATAL_FAILURE(situazioneDaF11(ck, &ProgrammaProva::menu, [&periodo](SitCliente* sit) {
            periodo = sit->campo(3)->text() + QLatin1Char('/') + sit->campo(4)->text() + QLatin1Char('/')
                + sit->campo(5)->text() + QStringLiteral(" - ") + sit->campo(6)->text() + QLatin1Char('/')
                + sit->campo(7)->text() + QLatin1Char('/') + sit->campo(8)->text();
        }));
        EXPECT_EQ(periodo.toStdString(), delControllo.toStdString());
        EXPECT_EQ(std::make_pair(sessione().glDataDa, sessione().glDataA), prima);
        ASSERT_NO_FATAL_FAILURE(riavviata(true));
    }
}

// The window in hand, as a click on it gives it.
void inMano(QWidget* w)
{
    w->activateWindow();
    ASSERT_TRUE(prova::finche([w] { return w->isActiveWindow(); }));
    prova::calma();
}

// The check on client kCliente and the limits window open on another client
// beside it: the check taken in hand again (the frame's menu, a click on
// it), its view then changed from net to gross, gives his gross
// figures as a fresh check gives them, and its boxes and its print name
// him, whatever client the limits window holds.
TEST_F(ControlloIntero, TheCheckTakenInHandAgainGoesOnWithItsClientWhileTheLimitsWindowHoldsAnother)
{
    enum class Strada { MenuDellaCornice, Clic };
    struct Caso {
        const char* nome;
        Strada strada;
    };
    const Caso casi[] = {
        {"\"Imposta Cliente\" on another client, the check taken back by \"Funzioni\" > \"Controllo\"",
         Strada::MenuDellaCornice},
        {"the check's F12 on another client, the check clicked, moved to its client, the limits window clicked,"
         " the check clicked",
         Strada::Clic},
    };
    int altro = 0;
    ASSERT_NO_FATAL_FAILURE(altroConLimiti(&altro));
    QString nome;
    ASSERT_NO_FATAL_FAILURE(nomeDelCliente(&nome));

    std::optional<QStringList> nette, lorde;
    bool primo = true;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        CkPersCl* ck = nullptr;
        ASSERT_NO_FATAL_FAILURE(controlloDelCaso(primo, &ck));
        if (!nette) {
            // A fresh check's figures, net and gross.
            ASSERT_NO_FATAL_FAILURE(netteELorde(ck, &nette, &lorde));
            vistaScelta(ck, "Netto");
            ASSERT_TRUE(prova::finche([&] { return figureDelControllo(ck) == nette; }));
        }

        PersPort* limiti = nullptr;
        if (c.strada == Strada::Clic) {
            clienteNelControllo(ck, altro);
            limiti = limitiDalControllo(ck);
            ASSERT_NE(limiti, nullptr);
            ASSERT_TRUE(prova::finche([&] { return limiti->clienteRighe() == altro; }));
            ASSERT_NO_FATAL_FAILURE(inMano(&frame()));
            clienteNelControllo(ck, kCliente);
            ASSERT_TRUE(prova::finche([&] { return figureDelControllo(ck) == nette; }));
            // The list in hand (no box is left, and checked, as the check
            // is clicked again).
            vistaScelta(ck, "Netto");
            ASSERT_NO_FATAL_FAILURE(inMano(limiti));
            ASSERT_NO_FATAL_FAILURE(inMano(&frame()));
            clic(ck->TDBGrid1(2)->viewport());
        } else {
            limiti = limitiDaFunzioni();
            ASSERT_NE(limiti, nullptr);
            clienteNeiLimiti(limiti, altro);
            ASSERT_TRUE(prova::finche([&] { return limiti->clienteRighe() == altro; }));
            menu(&frame(), {QStringLiteral("Funzioni"), QStringLiteral("Controllo")});
            ASSERT_TRUE(prova::finche([this, ck] { return frame().areaLavoro()->activeSubWindow() == ck->parentWidget(); }));
        }
        ASSERT_TRUE(prova::finche([ck] { return ck->isVisible() && ck->pctParam()->isVisible(); }));
        prova::calma();
        EXPECT_EQ(ck->clienteCorrente(), kCliente);

        lordeDelCliente(ck, &ProgrammaProva::menu, lorde, nome);
        // The limits window goes on with its own client.
        EXPECT_EQ(limiti->clienteRighe(), altro);
    }
}

// The columns of the grid its viewport does not show whole as it stands,
// each as "heading (left to right of viewport px)".
QStringList colonneNonIntere(QTableView* g)
{
    QStringList fuori;
    for (int c = 0; c < g->model()->columnCount(); ++c) {
        if (g->isColumnHidden(c) || g->columnWidth(c) <= 0)
            continue;
        const int x = g->columnViewportPosition(c);
        if (x < 0 || x + g->columnWidth(c) > g->viewport()->width())
            fuori << QStringLiteral("%1 (%2 to %3 of %4 px)")
                         .arg(g->model()->headerData(c, Qt::Horizontal).toString())
                         .arg(x)
                         .arg(x + g->columnWidth(c))
                         .arg(g->viewport()->width());
    }
    return fuori;
}

// A rectangle as "x,y wxh".
std::string rettangolo(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

// The roads to the limits window, each with the main frame maximised or at
// its normal size.
struct StradaLimiti {
    const char* nome;
    Strada strada;
    bool corniceMassimizzata;
};
constexpr StradaLimiti kStradeLimiti[] = {
    {"\"Imposta Cliente\" in the maximised frame", Strada::Menu, true},
    {"\"Imposta Cliente\" in the frame at its normal size", Strada::Menu, false},
    {"the check's F12 over the maximised frame", Strada::F12, true},
    {"the check's F12 over the frame at its normal size", Strada::F12, false},
};

// The width a limits window of its own has when the window system first
// shows it (its first exposure); -1 before.
class PrimaEsposizione : public QObject {
public:
    int larghezza = -1;

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::Expose || larghezza >= 0)
            return false;
        auto* finestra = qobject_cast<QWindow*>(o);
        if (!finestra || !finestra->isExposed())
            return false;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->windowHandle() == finestra && qobject_cast<PersPort*>(w))
                larghezza = w->width();
        return false;
    }
};

// Measured on the screen the run has, as the program measures it for the
// user: the room the limits window may take is that screen's.
class LimitiInteri : public ControlloIntero {
protected:
    void SetUp() override
    {
        m_schermoReale = true;
        ControlloIntero::SetUp();
    }

    // The limits window on client kCliente by the road `s`, the program
    // started again with the frame as the road wants it, shown framed with
    // its rows; null (and a failure) when it did not come.
    PersPort* apriLimiti(const StradaLimiti& s)
    {
        avviaCornice(s.corniceMassimizzata);
        if (HasFatalFailure())
            return nullptr;
        PersPort* limiti = nullptr;
        // Its first exposure watched until it is shown framed.
        m_esposta.larghezza = -1;
        QApplication::instance()->installEventFilter(&m_esposta);
        const auto osservata = qScopeGuard([this] { QApplication::instance()->removeEventFilter(&m_esposta); });
        if (s.strada == Strada::Menu) {
            limiti = limitiDalMenu();
        } else if (CkPersCl* ck = apriControllo()) {
            clienteNelControllo(ck, kCliente);
            limiti = limitiDalControllo(ck);
        }
        if (!limiti)
            return nullptr;
        if (!prova::finche([&] { return limiti->clienteRighe() == kCliente && mandati(limiti)->isVisible(); })
            || !prova::incorniciata(limiti->window()))
            return nullptr;
        return limiti;
    }

    // Closed as the user leaves it before the next road: a window of its
    // own would outlive the program the test starts again (the user's
    // program ends with all its windows). A window of its own by its close
    // box (it may lie past the screen's edge, where the user took it), one
    // inside the frame by its "&USCITA".
    static void chiudiLimiti(PersPort* limiti)
    {
        const QPointer<PersPort> aperta(limiti);
        if (limiti->isWindow())
            limiti->close();
        else
            esci(limiti);
        EXPECT_TRUE(prova::finche([&] { return !aperta || !aperta->isVisible(); })) << "the limits window stays";
    }

    // The width the last window of its own opened by apriLimiti had as
    // the window system first showed it.
    PrimaEsposizione m_esposta;

    static QTableView* mandati(PersPort* limiti)
    {
        auto* g = limiti->findChild<QTableView*>(QStringLiteral("TDBGrid1(0)"));
        if (!g)
            ADD_FAILURE() << "no mandates' grid";
        return g;
    }
};

// The limits window as it opens on client kCliente, on each road to it: its
// mandates' grid shows every column, heading and all, without being
// scrolled; the bands start over the columns they head; the window lies
// whole on the screen's free area. The build runs it at each screen size
// users have, offscreen and under a window manager: on the smaller one the
// columns fit only as the product's description gives up room, whatever
// frame the window gets (over a maximised main frame, which shows none, the
// frame of a window of its own is known only once it is framed).
TEST_F(LimitiInteri, TheMandatesGridShowsEveryColumnWholeAsOpenedOnEachRoad)
{
    for (const StradaLimiti& c : kStradeLimiti) {
        SCOPED_TRACE(c.nome);
        PersPort* limiti = apriLimiti(c);
        ASSERT_NE(limiti, nullptr);
        QTableView* mandati = LimitiInteri::mandati(limiti);
        QWidget* fuori = limiti->window();
        const QRect area = fuori->screen()->availableGeometry();
        prova::finche([&] { return area.contains(fuori->frameGeometry()) && colonneNonIntere(mandati).isEmpty(); });
        EXPECT_TRUE(area.contains(fuori->frameGeometry()))
            << "the window (" << rettangolo(fuori->frameGeometry()) << ") leaves the screen's free area ("
            << rettangolo(area) << ")";
        EXPECT_EQ(colonneNonIntere(mandati).join(QStringLiteral("; ")).toStdString(), "");
        EXPECT_EQ(mandati->horizontalScrollBar()->value(), 0);
        EXPECT_EQ(descrivi(testiTagliati(limiti)).toStdString(), "");
        // The performance band starts where the first performance column
        // does, give or take the rounding of its width.
        auto* banda = limiti->findChild<QLabel*>(QStringLiteral("LbTitolo(0)"));
        ASSERT_NE(banda, nullptr);
        int prima = 6;
        while (mandati->isColumnHidden(prima))
            ++prima;
        const int colonna = mandati->viewport()->mapTo(limiti, QPoint(mandati->columnViewportPosition(prima), 0)).x();
        EXPECT_NEAR(banda->mapTo(limiti, QPoint(0, 0)).x(), colonna, 3)
            << "the band over \"" << mandati->model()->headerData(prima, Qt::Horizontal).toString().toStdString()
            << "\"";
        // A window of its own is shown at the width it opens at, not
        // widened before the user's eyes, where the frame it will get is
        // known beforehand (the main frame shows one; a maximised frame
        // shows none, and the window may then lose the frame's width once
        // framed).
        if (c.strada == Strada::F12 && !c.corniceMassimizzata) {
            EXPECT_EQ(m_esposta.larghezza, fuori->width()) << "shown at one width, it widened after";
        }
        // Widened as it opened, a window of its own is placed all the same:
        // the user's to move from then on, past the screen's edge as well.
        if (fuori == limiti) {
            prova::calma();
            const QPoint spostata(area.right() - fuori->width() / 2, fuori->y());
            fuori->move(spostata);
            prova::finche([&] { return fuori->pos() == spostata; });
            prova::calma();
            EXPECT_EQ(fuori->pos().x(), spostata.x()) << "moved past the edge, it was pulled back";
        }
        chiudiLimiti(limiti);
    }
}

// The window widens to its grids once, as it first opens: a width the user
// gave it afterwards stands when another client is typed in its code box
// (from "Imposta Cliente"; from the check's F12 it shows the check's client
// only), whose rows come in the grids the user's width shows, scrolled
// sideways. The frame at its normal size, which the user sizes.
TEST_F(LimitiInteri, TheUsersWidthStandsWhenAnotherClientIsTyped)
{
    const int altro = Database::current()
                          .scalar(QStringLiteral("SELECT MIN(CoCliente) FROM Cointestatari WHERE CoCliente <> ?"),
                                  {kCliente})
                          .toInt();
    ASSERT_GT(altro, 0) << "no other client with mandates";
    PersPort* limiti = apriLimiti({"", Strada::Menu, false});
    ASSERT_NE(limiti, nullptr);
    QWidget* fuori = limiti->window();
    ASSERT_EQ(fuori, &frame());
    prova::finche([&] { return colonneNonIntere(mandati(limiti)).isEmpty(); });
    prova::calma();
    // Narrower, as the user drags its edge, as far as the window's least
    // size lets it (its bands have fixed widths).
    const int meno = std::min(200, limiti->width() - limiti->minimumSizeHint().width());
    ASSERT_GT(meno, 0) << "the window cannot be made narrower";
    const int stretta = fuori->width() - meno;
    fuori->resize(stretta, fuori->height());
    ASSERT_TRUE(prova::finche([&] { return fuori->width() == stretta && !colonneNonIntere(mandati(limiti)).isEmpty(); }));

    auto* codice = limiti->findChild<QLineEdit*>(QStringLiteral("Txt(1)"));
    ASSERT_NE(codice, nullptr);
    prova::riscrivi(codice, QString::number(altro));
    prova::tasto(codice, Qt::Key_Return);
    ASSERT_TRUE(prova::finche([&] { return limiti->clienteRighe() == altro; })) << messaggi().toStdString();
    prova::calma();
    EXPECT_EQ(fuori->width(), stretta) << "the window widened again on the other client's rows";
}

// On a screen too narrow for every column (the build runs this suite at
// 1024x768 only) the product's description gives up room down to 2600
// twips, the width it has on a small screen, and no further: the columns
// after it keep their widths and the grids scroll sideways to them.
class LimitiStretti : public LimitiInteri {};

TEST_F(LimitiStretti, TheProductColumnGivesUpRoomDownTo2600TwipsAndTheGridsScroll)
{
    for (const StradaLimiti& c : kStradeLimiti) {
        SCOPED_TRACE(c.nome);
        PersPort* limiti = apriLimiti(c);
        ASSERT_NE(limiti, nullptr);
        QTableView* mandati = LimitiInteri::mandati(limiti);
        QWidget* fuori = limiti->window();
        const QRect area = fuori->screen()->availableGeometry();
        ASSERT_TRUE(prova::finche([&] { return area.contains(fuori->frameGeometry()); }))
            << "the window (" << rettangolo(fuori->frameGeometry()) << ") leaves the screen's free area ("
            << rettangolo(area) << ")";
        prova::calma();
        constexpr int kProdotto = 2;
        EXPECT_EQ(mandati->columnWidth(kProdotto), twipsToPx(2600));
        ASSERT_GT(mandati->horizontalScrollBar()->maximum(), 0)
            << "every column fits: the screen is not narrow enough for this suite";
        // What lies past the viewport is reached by scrolling, whole.
        mandati->horizontalScrollBar()->setValue(mandati->horizontalScrollBar()->maximum());
        prova::calma();
        const int ultima = mandati->horizontalHeader()->logicalIndexAt(mandati->viewport()->width() - 1);
        ASSERT_GE(ultima, 0);
        EXPECT_LE(mandati->columnViewportPosition(ultima) + mandati->columnWidth(ultima), mandati->viewport()->width())
            << "the last column cannot be scrolled into sight";
        EXPECT_GE(mandati->columnWidth(ultima), mandati->horizontalHeader()->sectionSizeHint(ultima))
            << "the last heading is cut";
        chiudiLimiti(limiti);
    }
}

} // namespace
} // namespace vestra::test
