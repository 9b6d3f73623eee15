#pragma once
// One-value look-ups on the product master (TabProdotti).
#include <QString>
#include <optional>

namespace vestra {

// The product's description / currency; the empty text when there is no
// such product. The code is compared as given (not trimmed). ok, when given,
// is false when the statement failed.
QString DescrizioneProdotto(const QString& codice, bool* ok = nullptr);
QString MonetaProdotto(const QString& codice, bool* ok = nullptr);
// The description of the product with this exact code; nothing when the code
// is blank, there is no such product, or the master cannot be read.
std::optional<QString> DescrizioneProdottoSeEsiste(const QString& codice);

} // namespace vestra
