#pragma once
// The product windows opened as pickers. They belong to the product
// subsystem and register themselves here; the code chosen travels in
// gsCodiceScelto / gsDescrizioneScelta.
#include <QString>
#include <functional>

class QWidget;

namespace vestra {

// The product search window: shown modally with its mode, the caller's extra
// condition and whether closed products are listed too; it sets
// gsCodiceScelto / gsDescrizioneScelta when the user confirms a product.
using FinestraRicProd = std::function<void(int plModo, const QString& plSqlRic, int plAncheClose)>;
// The product editor: shown modally in mode plGestIns on product plCodProd;
// returns its change flag pgChange.
using FinestraGesProd = std::function<int(const QString& plGestIns, const QString& plCodProd)>;
// Without a registered window the pickers open nothing and choose nothing.
void ImpostaFinestraRicProd(FinestraRicProd f);
void ImpostaFinestraGesProd(FinestraGesProd f);

void RicercaProdotto(QWidget* finestra, const QString& condizione, int modo, int ancheChiusi);
int ApriGestioneProdotti(QWidget* finestra, const QString& codice);

} // namespace vestra
