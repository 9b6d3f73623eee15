#pragma once
// The arithmetic of the check screen's layout, in twips, apart from the
// widgets: where the PERFORMANCE and ALLOCATION titles go over the columns
// of the mandate grid, how wide the single-client view must be, and how the
// three grids stack under the ticked checks.
#include <QVector>

namespace vestra {

struct ColonnaMisurata {
    int larghezza = 0;   // twips
    bool visibile = true;
};

// First column of each group of the check grids.
inline constexpr int kPrimaPerformance = 6;
inline constexpr int kPrimaAllocation = 11;
inline constexpr int kUltimaAllocation = 15;

struct MisureColonne {
    int inizioPerformance = 0;     // left edge of the performance title
    int larghezzaPerformance = 0;
    int inizioAllocation = 0;      // left edge of the allocation title (no 3-twip allowance)
    int larghezzaAllocation = 0;
    int larghezzaGriglia = 0;      // every visible column
    int larghezzaBase = 0;         // visible columns up to the last performance one
    int larghezzaColonna2 = 0;     // the description column, visible or not
};

// Each visible column counts its width plus 3 twips (the grid line).
MisureColonne MisuraColonne(const QVector<ColonnaMisurata>& colonne);
// Width of the portfolio grid: its visible columns (+3 each) less 10.
int LarghezzaTotale(const QVector<ColonnaMisurata>& colonne);
// Width the single-client view needs.
int LarghezzaFinestra(const MisureColonne& m, bool esponiAllocation);
// New width of a normal main frame for that view, or 0 to leave it alone (a
// view at least as wide as the work area).
int LarghezzaCornice(int larghezzaFinestra, int larghezzaArea);

// The stacking of the grids (all in twips, inside the grids' panel).
struct IngressiGriglie {
    int larghezza = 0;             // inner width of the window
    int altezza = 0;               // inner height of the window
    int topPannello = 0;           // top of the grids' panel
    int larghezzaFinestra = 0;
    int altezzaRiga = 0;           // row height of the group grid (heading alike)
    int righeGruppi = 0;
    int topGruppi = 0;             // group grid as designed
    int topMandati = 0;            // mandate grid now
    int altezzaTitolo = 0;         // LbTitolo(0)
    bool mandati = true, gruppi = true, saldo = true;   // the ticked checks
    bool esponiAllocation = false;
    bool allocationGruppiVisibile = false;   // LbTitAll(1) as it is now
};

struct DisposizioneGriglie {
    int larghezzaPannelli = 0;     // pctBase and Picture1
    int altezzaGruppi = 0;
    bool completa = false;         // false: the window is too low, only the two values above apply
    int altezzaPannello = 0;
    int larghezzaGriglie = 0;      // mandate and group grids
    int topTitoloMandati = 0;      // LbTitolo(0) and LbTitAll(0)
    int topMandati = 0, altezzaMandati = 0;
    bool gruppiVisibili = true, titoloMandatiVisibile = true;
    bool allocationMandatiVisibile = false, allocationGruppiVisibile = false;
    bool mandatiVisibili = true;
    bool totaleVisibile = true;
    int topLinea = 30, altezzaLinea = 0;
};

DisposizioneGriglie DisponiGriglie(const IngressiGriglie& in);

} // namespace vestra
