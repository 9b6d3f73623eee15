#pragma once
// Figures a window works out from other boxes (a coupon from price and rate,
// units from amount and unit value, the sign a causal type implies). Each
// figure names the boxes it comes from, and is worked out anew only when one
// of them was changed: its state differs from what it showed when it was
// entered. A box entered and left as it was (by Tab, a click, Enter) works
// nothing out again, so a stored figure the program would not have worked out
// itself stays as stored.
//
//     m_figure.figura({Txt(13), Txt(14)}, [this] { impostaTesto(19, ...); });
//     ... on entry:  m_figure.entrata(casella);
//     ... on leave:  m_figure.uscita(casella);   // works out what depends on it
//
// A box is what StatoCasella knows: a line edit, a list, a check box, a note.
#include <QHash>
#include <QList>
#include <QVariant>

#include <functional>
#include <initializer_list>

class QWidget;

namespace vestra {

class FigureDerivate {
public:
    using Calcolo = std::function<void()>;

    // A figure worked out by `calcola` from the boxes `fonti`.
    void figura(std::initializer_list<const QWidget*> fonti, Calcolo calcola);
    void figura(const QList<const QWidget*>& fonti, Calcolo calcola);

    // The box was entered: what it shows is kept to tell a change at leave.
    void entrata(const QWidget* casella);
    // Forgets every entry (a record loaded anew, a window reopened).
    void azzera() { m_entrate.clear(); }

    // True when the box shows other than when it was entered; a box whose
    // entry was not seen counts as unchanged (nothing to compare with).
    bool cambiata(const QWidget* casella) const;

    // The box was left: when it changed, works out anew, once each and in
    // the order they were named, the figures that come from it, and takes
    // what it shows now as its state (a second leave without an entry works
    // nothing out again). Returns whether it changed.
    bool uscita(const QWidget* casella);

private:
    struct Figura {
        QList<const QWidget*> fonti;
        Calcolo calcola;
    };
    QList<Figura> m_figure;
    QHash<const QWidget*, QVariant> m_entrate;
};

} // namespace vestra
