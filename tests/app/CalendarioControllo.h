#pragma once
// The check's own date picker (its ">" button by the start), walked as a
// user walks it: a day by the arrow keys, then a period option.
#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QDate>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <algorithm>

#include "app/Modali.h"
#include "personalisation/ui/CkPersCl.h"
#include "services/PeriodDates.h"
#include "services/ui/Datario.h"

namespace vestra::test {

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
