#pragma once
// What the book keeps per mandate besides its movements and holders: the
// plan rows (MandatiPac), the coupons (Cedole) and the pension figures
// (FondiPensione). Every road that deletes a mandate takes them with it, or
// a new mandate given the same code later would open on the old ones.
#include <QString>
#include <QVariantList>

namespace vestra {

class Database;

// Deletes those rows for the mandates `mandati` names: a condition on the
// mandate code written after the column, "= ?" or "IN (SELECT ...)", with
// the values of its placeholders in `binds` (no outside text goes into the
// statement). A table an older file does not hold yet is skipped. It runs
// inside the caller's transaction; false, with the engine's reason in
// `errore`, at the first failure.
bool CancellaRigheMandati(Database& d, const QString& mandati, const QVariantList& binds, QString* errore = nullptr);

} // namespace vestra
