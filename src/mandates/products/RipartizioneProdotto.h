#pragma once
// The split of a class-"9" product over categories (TabMultiPartner: one row
// per product and category with its percentage). The editor holds the rows
// of the product it shows and writes them with the product's save, in the
// same transaction, so a split edited and abandoned leaves nothing behind.
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

#include "core/CodiciTabelle.h"

namespace vestra {

struct RigaRipartizione {
    QString categoria;
    double percentuale = 0;
    bool operator==(const RigaRipartizione&) const = default;
};

// The stored rows of the product the code names (ChiaveProdotto), in the
// order they were written. Raises ErroreDati when the table cannot be read.
QVector<RigaRipartizione> LeggiRipartizione(const CodiceIndicato& prodotto);

double SommaRipartizione(const QVector<RigaRipartizione>& righe);
// The total as shown under the grid: "#0.00", blank without rows.
QString TotaleRipartizione(const QVector<RigaRipartizione>& righe);
// The total rounded to the two decimals shown.
double TotaleMostrato(const QVector<RigaRipartizione>& righe);

// The check of a row the user adds: the category must be an entry of the
// category list (exactly, capitals and blanks count; a blank one never is);
// the row then takes what is missing to 100 of the rows held, whatever was
// typed. Nothing when the category is not in the list.
std::optional<RigaRipartizione> RigaAggiunta(const QStringList& categorie, const QString& categoria,
                                             const QVector<RigaRipartizione>& righe);

// Replaces the stored rows of the product with `righe`, inside the caller's
// Transaction. False with the reason when the database refused.
bool ScriviRipartizione(const QString& prodotto, const QVector<RigaRipartizione>& righe, QString* errore = nullptr);
// Copies split rows to the product `a` (trimmed code): the row of a category
// `a` already has is updated, the others are added. Inside the caller's
// Transaction.
bool CopiaRipartizione(const QVector<RigaRipartizione>& righe, const QString& a, QString* errore = nullptr);

} // namespace vestra
