/*
 * Keeps the registered product windows and opens them as pickers. Each opening first goes through
 * apriPicker, which resets the shared choice and records the calling window.
 */
#include "core/ui/RicercaProdotti.h"

#include "core/StatoCore.h"
#include "core/ui/StatoFinestre.h"

namespace vestra {

namespace {

FinestraRicProd& ricProd()
{
    static FinestraRicProd f;
    return f;
}

FinestraGesProd& gesProd()
{
    static FinestraGesProd f;
    return f;
}

void apriPicker(QWidget* finestra)
{
    // Cleared before the window opens, so a choice left by an earlier picker is not taken for a
    // new one.
    statoCore().gsCodiceScelto.clear();
    statoCore().gsDescrizioneScelta.clear();
    statoFinestre().gfrmRiferimento = finestra;
}

} // namespace

void ImpostaFinestraRicProd(FinestraRicProd f) { ricProd() = std::move(f); }
void ImpostaFinestraGesProd(FinestraGesProd f) { gesProd() = std::move(f); }

void RicercaProdotto(QWidget* finestra, const QString& condizione, int modo, int ancheChiusi)
{
    apriPicker(finestra);
    if (ricProd())
        ricProd()(modo, condizione, ancheChiusi);
}

int ApriGestioneProdotti(QWidget* finestra, const QString& codice)
{
    apriPicker(finestra);
    // Without a registered editor the result is 0, though the earlier choice is already cleared.
    return gesProd() ? gesProd()(QStringLiteral("9"), codice) : 0;
}

} // namespace vestra
