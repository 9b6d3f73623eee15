#pragma once
// One-value look-ups on the product master (TabProdotti).
#include <QString>
#include <optional>

namespace vestra {

// The description / currency of the product the code names, as every
// look-up reads it (TrovaCodice: a stored key is its own row beside its
// twins, "12" is product 0012); the empty text when no product is that
// code. ok, when given, is false when the master could not be read.
QString DescrizioneProdotto(const QString& codice, bool* ok = nullptr);
QString MonetaProdotto(const QString& codice, bool* ok = nullptr);
// The description of the product the code names, as above; nothing when the
// code is blank, no product is that code, or the master cannot be read.
std::optional<QString> DescrizioneProdottoSeEsiste(const QString& codice);

} // namespace vestra
