#pragma once
// A category's "Svincolata dagli Indici / Titolo" (TabCategorie.Tipo): "N"
// its funds have unit values, "S" they are released from them, "T" a
// security. An older version stored NULL or a blank for the box left
// untouched, which the category window shows as "N": every reader takes it
// so, in a statement through sqlTipoCategoria, in code through
// tipoCategoriaLetto. Any other stored value is read as it stands.
#include <QString>
#include <QVariant>

namespace vestra {

// The type of the category column named (e.g. "TabCategorie.Tipo", "c.Tipo")
// as an SQL expression, NULL or blank read as "N".
inline QString sqlTipoCategoria(const QString& colonna = QStringLiteral("TabCategorie.Tipo"))
{
    return QStringLiteral("(CASE WHEN TRIM(IFNULL(%1, '')) = '' THEN 'N' ELSE %1 END)").arg(colonna);
}

// The same for a value read.
inline QString tipoCategoriaLetto(const QVariant& tipo)
{
    const QString t = tipo.isNull() ? QString() : tipo.toString();
    return t.trimmed().isEmpty() ? QStringLiteral("N") : t;
}

} // namespace vestra
