/*
 * Tells which boxes differ from what they showed when a record was loaded, so that a save can
 * choose its columns. carica takes the states, cambiata compares them with the present ones, and
 * segna turns a difference into a column. States are keyed by widget pointer, and a box without
 * one counts as changed.
 */
#include "platform/ui/CaselleCaricate.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace vestra {

QVariant StatoCasella(const QWidget* casella)
{
    if (const auto* e = qobject_cast<const QLineEdit*>(casella))
        return e->text();
    // Both are kept because an editable list can change its text without changing its row.
    if (const auto* c = qobject_cast<const QComboBox*>(casella))
        return QVariantList{c->currentIndex(), c->currentText()};
    if (const auto* b = qobject_cast<const QAbstractButton*>(casella))
        return b->isChecked();
    if (const auto* p = qobject_cast<const QPlainTextEdit*>(casella))
        return p->toPlainText();
    if (const auto* t = qobject_cast<const QTextEdit*>(casella))
        return t->toPlainText();
    return {};
}

QVariant StatoRiletto(const QWidget* lista, const QVariant& stato)
{
    const auto* c = qobject_cast<const QComboBox*>(lista);
    const QVariantList l = stato.toList();
    // Row -1 means that no row was chosen, so there is none to find again.
    if (!c || l.size() != 2 || l.at(0).toInt() < 0)
        return stato;
    const int riga = c->findText(l.at(1).toString(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    // If "B" was at row 2 and is now at row 0, {2, "B"} becomes {0, "B"} and the box does not seem
    // changed.
    return riga < 0 ? stato : QVariant(QVariantList{riga, l.at(1)});
}

void CaselleCaricate::listaRiempita(const QWidget* lista)
{
    const auto it = m_stati.find(lista);
    if (it != m_stati.end())
        *it = StatoRiletto(lista, *it);
}

void CaselleCaricate::nuovo()
{
    m_caricato = false;
    m_stati.clear();
}

void CaselleCaricate::carica(const QList<const QWidget*>& caselle)
{
    m_caricato = true;
    m_stati.clear();
    for (const QWidget* w : caselle)
        if (w)
            m_stati.insert(w, StatoCasella(w));
}

bool CaselleCaricate::cambiata(const QWidget* casella) const
{
    if (!m_caricato)
        return true;
    const auto it = m_stati.constFind(casella);
    return it == m_stati.cend() || *it != StatoCasella(casella);
}

bool CaselleCaricate::cambiata(std::initializer_list<const QWidget*> caselle) const
{
    for (const QWidget* w : caselle)
        if (cambiata(w))
            return true;
    return false;
}

// Take this set before calling segna, which only adds to it.
ColonneScritte CaselleCaricate::colonne() const
{
    return m_caricato ? ColonneScritte::nessuna() : ColonneScritte::tutte();
}

void CaselleCaricate::segna(ColonneScritte& c, const QString& colonna, std::initializer_list<const QWidget*> caselle) const
{
    if (cambiata(caselle))
        c.aggiungi(colonna);
}

} // namespace vestra
