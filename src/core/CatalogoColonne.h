#pragma once
// The column catalogues of the lists whose columns the user chooses (the
// client situation "Sitxcli", the pension funds "Pensioni", the movements by
// product and index "MOVXIND"): 26 slots, codes 0 to 25, each with the name
// the layout editor shows; a blank name means the list has no such column.
// The situation grid and the layout editor read the same names from here.
#include <QString>
#include <array>

namespace vestra {

using CatalogoColonne = std::array<QString, 26>;

// Every code of a catalogue in code order, with 3 fixed columns: the columns
// of a list that has no layout.
inline const QString kLayoutPredefinito = QStringLiteral("0001020304050607080910111213141516171819202122232425");
constexpr int kColonneFissePredefinite = 3;

// The name of a column of the client situation (codes 21 to 23 whatever the
// network); "" for codes without column.
QString nomeColonnaSituazione(int codice);

// The catalogue of a list key, chosen by the key in capitals; the client
// situation has its codes 21 to 23 only on the networks "RKT" and "RKW". An
// unknown key gives every slot blank.
CatalogoColonne catalogoColonne(const QString& chiave, const QString& codiceRete);

// Display options of the client situation's product column, part of the
// session: read from the local settings at start and again each time the
// situation opens; the layout editor changes and stores them.
// gyColonneOpz1: 1 = the product column is not headed with the category and
// the weights are not shown (MettiCatPesi); gyColonneOpz2: characters shown
// for the product, 0 letting the situation choose (CrtXprodotto).
struct OpzioniColonne {
    int gyColonneOpz1 = 0;
    int gyColonneOpz2 = 0;
};
OpzioniColonne& opzioniColonne();

// The title of the layout editor for a list key ("" for an unknown key).
QString titoloCatalogoColonne(const QString& chiave);

} // namespace vestra
