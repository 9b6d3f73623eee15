#include "platform/ui/FigureDerivate.h"

#include "platform/ui/CaselleCaricate.h"

namespace vestra {

void FigureDerivate::figura(std::initializer_list<const QWidget*> fonti, Calcolo calcola)
{
    figura(QList<const QWidget*>(fonti), std::move(calcola));
}

void FigureDerivate::figura(const QList<const QWidget*>& fonti, Calcolo calcola)
{
    m_figure.append(Figura{fonti, std::move(calcola)});
}

void FigureDerivate::entrata(const QWidget* casella)
{
    if (casella)
        m_entrate.insert(casella, StatoCasella(casella));
}

bool FigureDerivate::cambiata(const QWidget* casella) const
{
    const auto it = m_entrate.constFind(casella);
    return it != m_entrate.cend() && *it != StatoCasella(casella);
}

bool FigureDerivate::uscita(const QWidget* casella)
{
    if (!cambiata(casella))
        return false;
    // Taken before working out: a figure that moves the focus (a message)
    // must not see the same change twice.
    m_entrate.insert(casella, StatoCasella(casella));
    for (const Figura& f : std::as_const(m_figure))
        if (f.fonti.contains(casella) && f.calcola)
            f.calcola();
    return true;
}

} // namespace vestra
