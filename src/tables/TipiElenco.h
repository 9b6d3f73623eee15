#pragma once
// The statement list types (table TabTipoEC): named sets of product
// categories that restrict a list kind (0 to 15) to those categories. The
// window tables/ui/GesTipEC edits them through here.
//
// Type names and categories are typed or stored text: they are bound
// values, so a type named CODICE, or holding quotes, touches only its rows.
#include <QString>
#include <QStringList>
#include <QVector>

#include "core/lookups/ErroreDati.h"

namespace vestra {

// The title of a list kind (the text after "TIPO ELENCO PER: "); "" for
// kinds 14 and 15 and any other number.
QString TitoloTipoElenco(int tipo);

// The stored type names, in order. A failed read raises ErroreDati.
QStringList TipiElenco();
// The categories of a type, as stored. A failed read raises ErroreDati.
QStringList CategorieTipoElenco(const QString& tipo);

// A category the type does not hold yet.
struct CategoriaSelezionabile {
    QString codice;
    QString tipo;
    QString totale;
    QString buoniCattivi;
};
// Sort columns of the selectable categories.
enum ColonnaSelezionabili { SelMarca, SelCodice, SelTipo, SelTotale, SelBuoniCattivi, NumeroColonneSelezionabili };
// The categories of TabCategorie that the type does not hold (for kind 10
// only those of Tipo "N"), sorted by the column (1 to 4, then by code).
// A failed read raises ErroreDati.
QVector<CategoriaSelezionabile> CategorieSelezionabili(const QString& tipo, int tipoElenco, int colonna,
                                                       bool discendente);

// Adds the categories to the type, in the order given, all or none. A blank
// type adds nothing.
Esito AggiungiCategorieTipoElenco(const QString& tipo, const QStringList& categorie);
// Removes one category from the type.
Esito TogliCategoriaTipoElenco(const QString& tipo, const QString& categoria);
// Deletes every row of the type.
Esito EliminaTipoElenco(const QString& tipo);

} // namespace vestra
