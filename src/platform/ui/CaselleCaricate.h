#pragma once
// What a record editor's boxes showed when it loaded a stored row. The save
// asks which boxes the user changed since then and writes only the columns
// that depend on them: an untouched box never writes back its rounded text,
// a value it shows for a Null or blank column, or a proposal. A new record
// (nothing loaded) writes every column, with what its boxes show.
//
//     m_caricate.carica({Txt(6), cmbIndici});      // once the row is shown
//     ColonneScritte c = m_caricate.colonne();
//     m_caricate.segna(c, "EmissioneImp", {Txt(6)});
//
// A box is a line edit (its text), a list (its chosen row and text), a check
// box or button (its state) or a note box (its text).
#include <QHash>
#include <QList>
#include <QPointer>
#include <QVariant>
#include <initializer_list>

#include "platform/db/ColonneScritte.h"

class QWidget;

namespace vestra {

// The state a box shows: what tells a change (invalid for a widget of no kind
// above).
QVariant StatoCasella(const QWidget* casella);
// A state StatoCasella took of a list whose rows were filled again since (a
// table of codes edited meanwhile): the same text at the row it has now, so
// a row is told by its code and not by its place. Any other state, or a text
// no row has any more, as it was.
QVariant StatoRiletto(const QWidget* lista, const QVariant& stato);

class CaselleCaricate {
public:
    // A new record: every column will be written.
    void nuovo();
    // A stored record: the boxes as they show it now.
    void carica(const QList<const QWidget*>& caselle);
    bool caricato() const { return m_caricato; }
    // The box shows a proposal over what was loaded: it counts as changed,
    // so what it shows is stored.
    void proposta(const QWidget* casella) { m_stati.remove(casella); }
    // The list's rows were filled again: what it showed at loading is told
    // by its text from now on (StatoRiletto).
    void listaRiempita(const QWidget* lista);
    // True for a new record, or when the box shows other than at loading (a
    // box not given to carica counts as changed).
    bool cambiata(const QWidget* casella) const;
    bool cambiata(std::initializer_list<const QWidget*> caselle) const;
    // Every column for a new record, none for a stored one.
    ColonneScritte colonne() const;
    // Adds the column when any of its boxes changed.
    void segna(ColonneScritte& c, const QString& colonna, std::initializer_list<const QWidget*> caselle) const;

private:
    bool m_caricato = false;
    QHash<const QWidget*, QVariant> m_stati;
};

} // namespace vestra
