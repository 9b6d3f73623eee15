#pragma once
// The check's own date picker (its ">" button by the start), walked as a
// user walks it: a day by the arrow keys, then a period option.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QDate>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <functional>

#include "app/Modali.h"
#include "core/ui/Startup.h"
#include "personalisation/ui/CkPersCl.h"
#include "personalisation/ui/PersPort.h"
#include "platform/ui/MsgBox.h"
#include "services/PeriodDates.h"
#include "services/ui/Datario.h"
#include "situation/ui/SitCliente.h"

namespace vestra::test {

// The fixture's walk through a window's menu bar (ProgrammaProva::menu).
using MenuDellaFinestra = void (*)(QWidget*, const QStringList&);

// The check from the main frame ("Funzioni" > "Controllo"), the client's
// code typed and left by Tab (none typed for client 0); null when no check
// opens.
inline CkPersCl* controlloSu(Startup& frame, MenuDellaFinestra menu, int cliente)
{
    menu(&frame, {QStringLiteral("Funzioni"), QStringLiteral("Controllo")});
    auto* ck = qobject_cast<CkPersCl*>(frame.finestraFunzione(0));
    if (!ck || cliente == 0)
        return ck;
    prova::scrivi(ck->Txt(1), QString::number(cliente));
    prova::tab(ck->Txt(1));
    prova::finche([ck, cliente] { return ck->clienteCorrente() == cliente; });
    return ck;
}

// controlloSu, the check required, then the events settled; given back in
// *ck.
inline void controlloDelCliente(Startup& frame, MenuDellaFinestra menu, int cliente, CkPersCl** ck)
{
    *ck = controlloSu(frame, menu, cliente);
    ASSERT_NE(*ck, nullptr) << "no check";
    prova::calma();
}

// The per-client limits window from the check's "Varie..." > "Imposta
// pers. Cliente" (it opens beside the check), made the active window;
// given back in *limiti.
inline void limitiDalControllo(CkPersCl* ck, MenuDellaFinestra menu, PersPort** limiti)
{
    menu(ck, {QStringLiteral("Varie..."), QStringLiteral("Imposta pers. Cliente")});
    *limiti = nullptr;
    prova::finche([limiti] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<PersPort*>(w); p && p->isVisible())
                *limiti = p;
        return *limiti != nullptr;
    });
    ASSERT_NE(*limiti, nullptr) << "no limits window";
    QApplication::setActiveWindow(*limiti);
    prova::calma();
}

// The situation from F11 in the check (the box in hand gets the key);
// `passo` in it, then its "Uscita" while it is still open.
inline void situazioneDaF11(CkPersCl* ck, MenuDellaFinestra menu, const std::function<void(SitCliente*)>& passo)
{
    bool aperta = false;
    quandoApre<SitCliente>(
        [&](SitCliente* sit) {
            passo(sit);
            if (sit->isVisible())
                menu(sit, {QStringLiteral("Uscita")});
        },
        &aperta);
    QWidget* dentro = QApplication::focusWidget() ? QApplication::focusWidget() : ck;
    prova::tasto(dentro, Qt::Key_F11);
    attivazioniDate();
    ASSERT_TRUE(aperta) << "no situation from F11; "
                        << msgbox_script::shownTexts().join(QLatin1Char('|')).toStdString();
}

// In the calendar: the arrow keys from the day it shows to `d`.
inline void alGiorno(QCalendarWidget* c, const QDate& d)
{
    QWidget* vista = c->findChild<QAbstractItemView*>();
    ASSERT_NE(vista, nullptr);
    for (int i = 0; i < 400 && c->selectedDate() != d; ++i) {
        const qint64 giorni = c->selectedDate().daysTo(d);
        QTest::keyClick(vista, giorni >= 7 ? Qt::Key_Down : giorni <= -7 ? Qt::Key_Up : giorni > 0 ? Qt::Key_Right
                                                                                                 : Qt::Key_Left);
    }
    ASSERT_EQ(c->selectedDate(), d);
}

// The start's calendar of the check: the day `giorno` when valid (else the
// day it opens on), then the period option `scelta` (the year's list stays
// open for "Anno": its confirm).
inline void calendarioInizio(CkPersCl* ck, const QDate& giorno, int scelta)
{
    bool datario = false;
    quandoApre<Datario>(
        [&](Datario* d) {
            if (giorno.isValid())
                alGiorno(d->findChild<QCalendarWidget*>(QStringLiteral("Calendar1")), giorno);
            // On its caption, where a user clicks ("Anno " is short).
            auto* o = d->findChild<QRadioButton*>(QStringLiteral("Option1_%1").arg(scelta));
            ASSERT_NE(o, nullptr);
            clic(o, QPoint(std::min(o->width() / 2, 20), o->height() / 2));
            if (d->isVisible())
                premi(d, QStringLiteral("CONFERMA"));
        },
        &datario, ck);
    clic(ck->findChild<QPushButton*>(QStringLiteral("cmdData(0)")));
    ASSERT_TRUE(datario) << "no calendar";
    attivazioniDate();
    prova::calma();
}

} // namespace vestra::test
