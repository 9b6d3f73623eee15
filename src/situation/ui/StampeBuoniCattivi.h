#pragma once
// The windows' side of the good/bad analysis and of the category summary:
// each run's failure shown as the situation shows it, then the reports the
// run asks for, in order, through the one print path.
class QWidget;

namespace vestra {

struct EsitoBuoniCattivi;
struct EsitoMovMovBC;
struct EsitoTotaliPiede;

// The classification: its failure (or that of the classification dates),
// then, in print mode, the pyramid and good/bad layouts. False when the run
// failed and nothing was printed.
bool EseguiStampaBuoniCattivi(const EsitoBuoniCattivi& r, QWidget* parent = nullptr);
// The movements by good/bad class: its failure, or its layout.
bool EseguiStampaMovMovBC(const EsitoMovMovBC& r, QWidget* parent = nullptr);
// The category summary: its failure, or its layout.
bool EseguiStampaTotaliPiede(const EsitoTotaliPiede& r, QWidget* parent = nullptr);

} // namespace vestra
