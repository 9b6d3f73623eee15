#pragma once
// The pick lists of the product editor: the categories (TabCategorie) and
// the two groupings (TabGruppi, TabGruppi2), each beginning with the blank
// entry " ". A product keeps a category's whole code and only the first
// character of a group entry ("X - AZIONARI" is stored as "X").
#include <QString>
#include <QStringList>

namespace vestra {

// The entries of one list, and when its table could not be read the title
// and the reason to show (the list then holds only " ").
struct VociLista {
    QStringList voci{QStringLiteral(" ")};
    QString titolo;    // "ERRORE IN APERTURA TABELLA ..." when unread
    QString errore;    // the database's reason
    bool letta() const { return titolo.isEmpty(); }
};

// " ", then every category code in code order.
VociLista CaricaCategorie();
// " ", then GrpCodice + " - " + GrpDescrizione of TabGruppi (lista 0) or
// TabGruppi2 (lista 1), in code order.
VociLista CaricaGruppi(int lista);

// Index of the first entry equal to the value exactly (capitals and blanks
// count), -1 when there is none.
int CercaCategoria(const QStringList& voci, const QString& valore);

// The categories the split grid offers: those whose class is not "9", by
// code. Empty when the table cannot be read.
QStringList CategorieRipartibili();

} // namespace vestra
