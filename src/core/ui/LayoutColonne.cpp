/*
 * Moves column widths, in twips, between a grid and the record stored under a key. Loading and
 * saving both start with LeggiLarghezzeSalvate: an empty result ends the call, and its ultimoCampo
 * caps the columns handled. The Colonne pair turns grid position i into a field through the order
 * string, so a width follows its field when columns are rearranged; the Griglia pair uses the
 * position itself as the field. RipristinaColonne asks for confirmation and changes no width.
 */
#include "core/ui/LayoutColonne.h"

#include "core/ui/StatoFinestre.h"
#include "platform/ui/Griglia.h"
#include "platform/ui/MsgBox.h"

#include <algorithm>
#include <cmath>

namespace vestra {

namespace {

constexpr int kLarghezzaMinima = 80;

int colonneDaTrattare(const Griglia* g, int conteggio, int f)
{
    // Both limits are last indexes, not counts: with conteggio 0, a grid of 12 columns gives 11,
    // and f = 8 lowers it to 8.
    const int n = conteggio > 0 ? conteggio : g->numeroColonne() - 1;
    return std::min(n, f);
}

} // namespace

void LeggiLayoutColonne(Griglia* g, const QString& chiave, QString& ordine, int& conteggio)
{
    if (!g)
        return;
    const std::optional<LarghezzeSalvate> salvate = LeggiLarghezzeSalvate(chiave);
    if (!salvate)
        return;
    // The trimmed length decides the count: 12 characters give 12 / 2 - 1 = 5, so columns 0 to 5
    // are handled.
    const QString t = ordine.trimmed();
    if (t.isEmpty())
        ordine += OrdineColonneNaturale();
    else
        conteggio = int(std::nearbyint(double(t.size()) / 2.0 - 1.0));   // halves to even
    // With nothing stored the widths stay, but the caller already has its order and count.
    if (!salvate->trovata)
        return;
    const int n = colonneDaTrattare(g, conteggio, salvate->ultimoCampo);
    for (int i = 0; i <= n; ++i) {
        const int k = CampoDaOrdine(ordine, i);
        if (k < 0)
            break;
        const auto w = salvate->larghezze.constFind(k);
        // A field without a stored width leaves its column as it is.
        if (w == salvate->larghezze.cend())
            continue;
        g->setLarghezzaTwips(i, std::max(*w, kLarghezzaMinima));
    }
}

void SalvaLayoutColonne(Griglia* g, const QString& chiave, QString& ordine, int& conteggio)
{
    if (!g)
        return;
    const std::optional<LarghezzeSalvate> salvate = LeggiLarghezzeSalvate(chiave);
    if (!salvate)
        return;
    if (ordine.trimmed().isEmpty())
        ordine += OrdineColonneNaturale();
    QMap<int, int> larghezze;
    const int n = colonneDaTrattare(g, conteggio, salvate->ultimoCampo);
    for (int i = 0; i <= n; ++i) {
        const int k = CampoDaOrdine(ordine, i);
        if (k < 0)
            break;
        // A position beyond the grid's last column counts as width 0, so it is skipped like a
        // hidden one.
        const int w = i < g->numeroColonne() ? g->larghezzaTwips(i) : 0;
        if (w > 0)
            larghezze.insert(k, std::max(w, kLarghezzaMinima));
    }
    ScriviLarghezzeSalvate(chiave, larghezze);
}

bool RipristinaColonne(Griglia* g)
{
    if (!g)
        return false;
    // The corner is the heading row (-1) of the row-heading column (-1).
    if (statoFinestre().glGrigliaA != -1 || statoFinestre().glGrigliaB != -1)
        return false;
    return MsgBox(QStringLiteral("CONFERMI L'IMPOSTAZIONE ORIGINALE DELLE COLONNE"), vbYesNo + vbQuestion,
                  QStringLiteral("Dimensione originaria delle colonne"))
        == vbYes;
}

void LeggiLayoutGriglia(Griglia* g, const QString& chiave)
{
    if (!g)
        return;
    const std::optional<LarghezzeSalvate> salvate = LeggiLarghezzeSalvate(chiave);
    if (!salvate || !salvate->trovata)
        return;
    const int n = std::min(g->numeroColonne() - 1, salvate->ultimoCampo);
    for (int i = 0; i <= n; ++i) {
        const int w = salvate->larghezze.value(i, 0);
        if (g->colonnaRidimensionabile(i) && w > 0)
            g->setLarghezzaTwips(i, w);
    }
}

void SalvaLayoutGriglia(Griglia* g, const QString& chiave)
{
    if (!g)
        return;
    const std::optional<LarghezzeSalvate> salvate = LeggiLarghezzeSalvate(chiave);
    if (!salvate)
        return;
    QMap<int, int> larghezze;
    const int n = std::min(g->numeroColonne() - 1, salvate->ultimoCampo);
    // Zero widths are stored too; LeggiLayoutGriglia skips them when loading.
    for (int i = 0; i <= n; ++i)
        larghezze.insert(i, g->larghezzaTwips(i));
    ScriviLarghezzeSalvate(chiave, larghezze);
}

} // namespace vestra
