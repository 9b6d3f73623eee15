/*
 * Turns column widths and window sizes into the positions and widths of the check screen, in
 * twips, with plain functions that keep no state. MisuraColonne sums the columns by group, and
 * LarghezzaFinestra picks from those sums the width the view needs. LarghezzaCornice and
 * DisponiGriglie take such a width as input, to size the frame and stack the grids.
 */
#include "personalisation/ui/DisposizioneControllo.h"

namespace vestra {

MisureColonne MisuraColonne(const QVector<ColonnaMisurata>& colonne)
{
    MisureColonne m;
    for (int i = 0; i < colonne.size(); ++i) {
        const int w = colonne[i].larghezza;
        // Recorded before the visibility test, so a hidden column 2 still reports its width.
        if (i == 2)
            m.larghezzaColonna2 = w;
        if (!colonne[i].visibile)
            continue;
        m.larghezzaGriglia += w + 3;
        if (i < kPrimaPerformance)
            m.inizioPerformance += w + 3;
        else if (i < kPrimaAllocation)
            m.larghezzaPerformance += w + 3;
        // With columns 0 to 10 visible at 100 each, larghezzaBase is 11 * 103 = 1133 and
        // inizioAllocation 1100.
        if (i < kPrimaAllocation) {
            m.larghezzaBase += w + 3;
            m.inizioAllocation += w;
        } else if (i <= kUltimaAllocation) {
            m.larghezzaAllocation += w + 3;
        }
    }
    return m;
}

int LarghezzaTotale(const QVector<ColonnaMisurata>& colonne)
{
    int somma = 0;
    for (const ColonnaMisurata& c : colonne)
        if (c.visibile)
            somma += c.larghezza + 3;
    return somma - 10;
}

int LarghezzaFinestra(const MisureColonne& m, bool esponiAllocation)
{
    return (esponiAllocation ? m.larghezzaGriglia : m.larghezzaBase) + 20;
}

int LarghezzaCornice(int larghezzaFinestra, int larghezzaArea)
{
    return larghezzaFinestra < larghezzaArea ? larghezzaFinestra + 480 : 0;
}

DisposizioneGriglie DisponiGriglie(const IngressiGriglie& in)
{
    DisposizioneGriglie d;
    int g = 0;
    if (in.larghezza < in.larghezzaFinestra) {
        // A horizontal scroll bar will show: one more row, less 20 twips.
        d.altezzaGruppi = in.altezzaRiga * (in.righeGruppi + 2) - 20;
        g = in.larghezza - 50;
    } else {
        d.altezzaGruppi = in.altezzaRiga * (in.righeGruppi + 1);
        g = in.larghezzaFinestra + 300;
    }
    d.larghezzaPannelli = in.larghezza;
    const int a = in.altezza - in.topPannello;
    // Too low a window returns here, with the remaining fields at their defaults, so callers must
    // test completa first.
    if (in.topMandati + 300 > a)
        return d;
    d.completa = true;
    d.altezzaPannello = a;
    d.larghezzaGriglie = g;
    // Groups at 300 and 1200 high put the title at 1500; a title of 255 puts the mandates at 1745,
    // and they fill the rest of the panel.
    d.topTitoloMandati = in.topGruppi + d.altezzaGruppi;
    d.topMandati = d.topTitoloMandati + in.altezzaTitolo - 10;
    d.altezzaMandati = a - d.topMandati;
    d.gruppiVisibili = in.gruppi;
    d.titoloMandatiVisibile = true;
    d.allocationMandatiVisibile = in.esponiAllocation;
    d.allocationGruppiVisibile = in.allocationGruppiVisibile;
    if (!in.gruppi) {
        d.titoloMandatiVisibile = false;
        d.allocationMandatiVisibile = false;
        d.allocationGruppiVisibile = false;
        d.topMandati = in.topGruppi;
        d.altezzaMandati = a - in.topGruppi;
    }
    d.mandatiVisibili = in.mandati;
    if (in.mandati) {
        d.titoloMandatiVisibile = true;
        d.allocationMandatiVisibile = in.esponiAllocation;
    } else {
        d.titoloMandatiVisibile = false;
        d.allocationMandatiVisibile = false;
    }
    d.totaleVisibile = in.saldo;
    d.topLinea = in.saldo ? 30 : in.topGruppi;
    if (!in.mandati && !in.gruppi)
        d.allocationGruppiVisibile = false;
    else if (in.esponiAllocation)
        d.allocationGruppiVisibile = true;
    // The mandates end at the panel's bottom in both layouts, so this equals a - topLinea.
    d.altezzaLinea = d.topMandati + d.altezzaMandati - d.topLinea;
    return d;
}

} // namespace vestra
