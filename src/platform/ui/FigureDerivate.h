#pragma once
// Figures a window works out from other boxes (a coupon from price and rate,
// units from amount and unit value, the sign a causal type implies). Each
// figure names the boxes it comes from, and is worked out anew only when one
// of them was changed: its state differs from what it showed when it was
// entered. A box entered and left as it was (by Tab, a click, Enter) works
// nothing out again, so a stored figure the program would not have worked out
// itself stays as stored.
//
// A figure that names the boxes it fills shows again what a stored record
// held once every box it comes from is back at what it showed when the
// record was loaded, whatever moved them (keys, the wheel, a click): a list
// moved one row and back gives back the stored sign, not the one its type
// would propose.
//
//     m_figure.figura({Txt(13), Txt(14)}, {Txt(19)}, [this] { impostaTesto(19, ...); });
//     ... once a stored record is shown:  m_figure.carica();
//     ... on entry:  m_figure.entrata(casella);
//     ... on leave:  m_figure.uscita(casella);   // works out what depends on it
//
// A box is what StatoCasella knows: a line edit, a list, a check box, a note.
#include <QHash>
#include <QList>
#include <QVariant>

#include <functional>
#include <initializer_list>
#include <optional>

class QWidget;

namespace vestra {

class FigureDerivate {
public:
    using Calcolo = std::function<void()>;

    // A figure worked out by `calcola` from the boxes `fonti`.
    void figura(std::initializer_list<const QWidget*> fonti, Calcolo calcola);
    void figura(const QList<const QWidget*>& fonti, Calcolo calcola);
    // A figure worked out by `calcola` from `fonti` into the boxes `esiti`:
    // with every source back at what it showed at loading, the boxes get
    // back what they showed then instead, and `ripristinato` (when given)
    // follows, for what the window keeps beside them.
    void figura(const QList<const QWidget*>& fonti, const QList<QWidget*>& esiti, Calcolo calcola,
                Calcolo ripristinato = {});

    // The box was entered: what it shows is kept to tell a change at leave.
    void entrata(const QWidget* casella);
    // Forgets every entry and what was loaded (a record loaded anew, a new
    // record, a window reopened).
    void azzera();
    // A stored record is shown: what the sources and the boxes filled show
    // now is what a figure goes back to.
    void carica();

    // The list's rows were filled again (a table of codes edited meanwhile):
    // the row it showed when entered and when loaded is told by its text
    // from now on, at the place it has now, and the rows it shows now are
    // the ones a figure gives back.
    void listaRiempita(const QWidget* lista);

    // True when the box shows other than when it was entered; a box whose
    // entry was not seen counts as unchanged (nothing to compare with).
    bool cambiata(const QWidget* casella) const;

    // The box was left: when it changed, works out anew, once each and in
    // the order they were named, the figures that come from it (or shows
    // again what was loaded, see above), and takes what it shows now as its
    // state (a second leave without an entry works nothing out again).
    // Returns whether it changed.
    bool uscita(const QWidget* casella);

private:
    struct Figura {
        QList<const QWidget*> fonti;
        QList<QWidget*> esiti;
        Calcolo calcola;
        Calcolo ripristinato;
    };
    // What a box showed at loading, enough to show it again: a list's rows
    // too (they may follow another box), a figure box's figure behind its
    // text.
    struct Mostrato {
        QVariant stato;
        QList<QPair<QString, QVariant>> righe;
        std::optional<double> cifra;
    };
    static Mostrato mostrato(const QWidget* casella);
    static void mostra(QWidget* casella, const Mostrato& m);
    bool comeCaricata(const Figura& f) const;

    QList<Figura> m_figure;
    QHash<const QWidget*, QVariant> m_entrate;
    QHash<const QWidget*, Mostrato> m_caricate;
};

} // namespace vestra
