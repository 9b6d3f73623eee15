#pragma once
// The active interventions of a client, with the description and colour of
// their type, as the situation and pension windows list them; and the
// height of that list. Headless; database failures raise ErroreDati.
#include <QString>
#include <QVector>
#include <optional>

namespace vestra {

struct InterventoCliente {
    QString codice;        // TbaCodice
    QString descrizione;   // TbaDescrizione
    int colore = 0;        // TbaColore: red + 256 * green + 65536 * blue
};

// The catalogue row (TabAzioni) a client's stored intervention code names,
// by the rule every look-up reads a code by (core/CodiciTabelle): the row
// stored exactly so first, then another shape of the code. Its stored key;
// none for a blank code or one the catalogue does not hold.
std::optional<QString> ChiaveIntervento(const QString& codice);

// The client's interventions not flagged deleted, each with the catalogue
// row its code names (codice is that row's stored key), by that key; a type
// assigned twice is listed twice, a code the catalogue does not hold not at
// all.
QVector<InterventoCliente> InterventiCliente(int cliente);

// Height in twips of the list for n rows of rowTwips each: 0 (hidden) for
// none, one row + margineUno for one, (row + margineRiga) for each row
// shown, at most four (the situation: 20 and 10; the pension window: 10, 5).
int AltezzaInterventi(int n, int rowTwips, int margineUno = 20, int margineRiga = 10);

} // namespace vestra
