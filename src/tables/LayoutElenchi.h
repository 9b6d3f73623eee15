#pragma once
// The named column layouts of the lists (table Layout, one row per list key
// and name): the chosen columns as consecutive two-digit codes and the number
// of fixed leading columns. The window tables/ui/GesColon edits them through
// here; each list applies its layout itself when it is drawn.
//
// List key and name are bound values: any name touches only its own row.
#include <QString>
#include <QStringList>
#include <optional>

#include "core/CatalogoColonne.h"
#include "core/lookups/ErroreDati.h"

namespace vestra {

// The layout names of a list, in name order. A failed read raises ErroreDati.
QStringList NomiLayout(const QString& chiave);

struct LayoutSalvato {
    QString campi;         // the codes as stored
    int colonneFisse = 0;  // 0 when not set
};
// The stored layout (list key, name); none when missing. A failed read raises
// ErroreDati.
std::optional<LayoutSalvato> LeggiLayout(const QString& chiave, const QString& nome);

// The column names a code string stands for, in order: a pair that is not a
// number ends the list, a code without name in the catalogue is left out.
QStringList ColonneDaCodici(const QString& codici, const CatalogoColonne& catalogo);
// The code string of the columns, in order: each name becomes the first code
// (two digits) that carries it; a name the catalogue lacks is left out.
QString CodiciDaColonne(const QStringList& colonne, const CatalogoColonne& catalogo);

// Stores the layout (list key, name), new or replacing the stored one, in one
// transaction. A blank name stores nothing and succeeds.
Esito SalvaLayout(const QString& chiave, const QString& nome, const QString& campi, int colonneFisse);
// Deletes the layout (list key, name) when stored.
Esito EliminaLayout(const QString& chiave, const QString& nome);

} // namespace vestra
