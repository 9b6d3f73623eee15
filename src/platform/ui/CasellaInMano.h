#pragma once
// A confirm given with a box in hand (a click on a button that takes no
// focus, or the button's Alt key) first leaves the box exactly as Tab
// leaves it: its check runs and what is worked out from it is worked out.
// When that leave changes what another box of the window shows (a figure
// worked out, a proposal), the confirm stops there, so the user sees what
// would be stored; the next confirm, with nothing changed since, stores.
//
//     if (!LasciaCasellaInMano(this))
//         return;                       // refused, or new figures shown
//
// A window whose buttons take the focus on a click has the box left by the
// click itself: it runs that leave between a VistaCaselle taken before and
// asked after.
#include <QHash>
#include <QList>
#include <QPointer>
#include <QVariant>

#include <functional>

class QWidget;

namespace vestra {

// True for a box: a line edit, a list, a check or option box, a note.
bool EUnaCasella(const QWidget* w);

// What the visible boxes of a window show, but for one (the box being
// left, whose own text a leave may put in its form) and the read-only
// descriptions.
class VistaCaselle {
public:
    VistaCaselle(const QWidget* finestra, const QWidget* esclusa);
    // True when one of them shows other than when taken.
    bool cambiata() const;

private:
    QList<QPair<QPointer<const QWidget>, QVariant>> m_stati;
};

// The box in hand left as Tab leaves it: the FocusOut a real leave sends
// it, then, the focus still being there, the FocusIn of coming back (the
// user is still in it, and a change is told from what it shows now).
void LasciaComeTab(QWidget* casella);

// Leaves the box in hand of `finestra`, if any, with `lascia` (LasciaComeTab
// when not given: it returns false when the leave was refused, the window
// having said why) and tells whether the confirm goes on: not after a
// refusal, nor when the leave changed what another box shows (a window
// whose leave fills a blank box itself tells that in `lascia`).
bool LasciaCasellaInMano(QWidget* finestra, const std::function<bool(QWidget*)>& lascia = {});

} // namespace vestra
