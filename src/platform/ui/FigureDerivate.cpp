/*
 * Decides, when a box is left, which dependent figures to work out, by comparing what boxes show
 * now with snapshots taken on entry and at loading. Registered figures wait in a list; leaving a
 * changed box walks it, and each figure naming that box either gets its loaded contents back or
 * has its calculation called. Figures must be registered before carica runs, since it takes
 * snapshots only for those already in the list. Boxes are kept as plain pointers and must stay
 * alive while registered.
 */
#include "platform/ui/FigureDerivate.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextEdit>

#include "platform/ui/CaselleCaricate.h"
#include "platform/ui/EditFields.h"

namespace vestra {

void FigureDerivate::figura(std::initializer_list<const QWidget*> fonti, Calcolo calcola)
{
    figura(QList<const QWidget*>(fonti), std::move(calcola));
}

void FigureDerivate::figura(const QList<const QWidget*>& fonti, Calcolo calcola)
{
    m_figure.append(Figura{fonti, {}, std::move(calcola), {}});
}

void FigureDerivate::figura(const QList<const QWidget*>& fonti, const QList<QWidget*>& esiti, Calcolo calcola,
                            Calcolo ripristinato)
{
    m_figure.append(Figura{fonti, esiti, std::move(calcola), std::move(ripristinato)});
}

void FigureDerivate::entrata(const QWidget* casella)
{
    if (casella)
        m_entrate.insert(casella, StatoCasella(casella));
}

void FigureDerivate::azzera()
{
    // Both sets of snapshots go, but the registered figures stay, so a window names them once and
    // not for each record.
    m_entrate.clear();
    m_caricate.clear();
}

void FigureDerivate::carica()
{
    m_caricate.clear();
    for (const Figura& f : std::as_const(m_figure)) {
        // A figure without result boxes can't be shown again, so its sources need no snapshot.
        if (f.esiti.isEmpty())
            continue;
        for (const QWidget* w : f.fonti)
            if (w)
                m_caricate.insert(w, mostrato(w));
        for (const QWidget* w : f.esiti)
            if (w)
                m_caricate.insert(w, mostrato(w));
    }
}

void FigureDerivate::listaRiempita(const QWidget* lista)
{
    const auto entrata = m_entrate.find(lista);
    if (entrata != m_entrate.end())
        *entrata = StatoRiletto(lista, *entrata);
    const auto caricata = m_caricate.find(lista);
    if (caricata != m_caricate.end()) {
        caricata->stato = StatoRiletto(lista, caricata->stato);
        // Without the fresh rows, mostra would find the list different from its snapshot and put
        // the old rows back.
        caricata->righe = mostrato(lista).righe;
    }
}

bool FigureDerivate::cambiata(const QWidget* casella) const
{
    const auto it = m_entrate.constFind(casella);
    return it != m_entrate.cend() && *it != StatoCasella(casella);
}

bool FigureDerivate::comeCaricata(const Figura& f) const
{
    if (f.esiti.isEmpty() || m_caricate.isEmpty())
        return false;
    for (const QWidget* w : f.fonti) {
        // A source with no snapshot, a null one included, counts as changed, so the figure is
        // worked out and not restored.
        const auto it = m_caricate.constFind(w);
        if (it == m_caricate.cend() || it->stato != StatoCasella(w))
            return false;
    }
    return true;
}

bool FigureDerivate::uscita(const QWidget* casella)
{
    if (!cambiata(casella))
        return false;
    // Taken before working out: a figure that moves the focus (a message)
    // must not see the same change twice.
    m_entrate.insert(casella, StatoCasella(casella));
    // Only figures that name this box directly run: a result box filled here does not in turn set
    // off the figures that come from it.
    for (const Figura& f : std::as_const(m_figure)) {
        if (!f.fonti.contains(casella))
            continue;
        if (comeCaricata(f)) {
            for (QWidget* w : f.esiti)
                if (w && m_caricate.contains(w))
                    mostra(w, m_caricate.value(w));
            if (f.ripristinato)
                f.ripristinato();
        } else if (f.calcola) {
            f.calcola();
        }
    }
    return true;
}

FigureDerivate::Mostrato FigureDerivate::mostrato(const QWidget* casella)
{
    Mostrato m;
    m.stato = StatoCasella(casella);
    if (const auto* e = qobject_cast<const QLineEdit*>(casella))
        m.cifra = CifraMostrata(e);
    if (const auto* c = qobject_cast<const QComboBox*>(casella))
        for (int i = 0; i < c->count(); ++i)
            m.righe.append({c->itemText(i), c->itemData(i)});
    return m;
}

void FigureDerivate::mostra(QWidget* casella, const Mostrato& m)
{
    if (auto* e = qobject_cast<QLineEdit*>(casella)) {
        const QString testo = m.stato.toString();
        if (m.cifra) {
            // The figure behind the text is compared too, since two different figures can show the
            // same text.
            if (e->text() != testo || CifraMostrata(e) != m.cifra)
                MostraCifra(e, *m.cifra, testo);
        } else if (e->text() != testo) {
            e->setText(testo);
        }
    } else if (auto* c = qobject_cast<QComboBox*>(casella)) {
        QList<QPair<QString, QVariant>> righe;
        for (int i = 0; i < c->count(); ++i)
            righe.append({c->itemText(i), c->itemData(i)});
        // A list's state holds the row index first and the shown text second; the text matters for
        // an editable list, where it may match no row.
        const QVariantList stato = m.stato.toList();
        const int indice = stato.value(0).toInt();
        if (righe != m.righe) {
            // The rows as they were, then the row: a change of row is told
            // as the list's own.
            const QSignalBlocker blocco(c);
            c->clear();
            for (const auto& r : m.righe)
                c->addItem(r.first, r.second);
            // Adding rows to an empty list can select the first one by itself. Starting from -1
            // makes the call below a real change: going back to row 0 is then signalled, where 0
            // to 0 would be silent.
            c->setCurrentIndex(-1);
        }
        c->setCurrentIndex(indice);
        if (c->isEditable() && c->currentText() != stato.value(1).toString())
            c->setEditText(stato.value(1).toString());
    } else if (auto* b = qobject_cast<QAbstractButton*>(casella)) {
        b->setChecked(m.stato.toBool());
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(casella)) {
        if (p->toPlainText() != m.stato.toString())
            p->setPlainText(m.stato.toString());
    } else if (auto* t = qobject_cast<QTextEdit*>(casella)) {
        if (t->toPlainText() != m.stato.toString())
            t->setPlainText(m.stato.toString());
    }
}

} // namespace vestra
