#pragma once
// The active interventions of a client, with the description and colour of
// their type, as the situation window lists them; and the height of that
// list. Headless; database failures raise ErroreDati.
#include <QString>
#include <QVector>

namespace vestra {

struct InterventoCliente {
    QString codice;        // TbaCodice
    QString descrizione;   // TbaDescrizione
    int colore = 0;        // TbaColore: red + 256 * green + 65536 * blue
};

// The client's interventions not flagged deleted, by type code; a type
// assigned twice is listed twice.
QVector<InterventoCliente> InterventiCliente(int cliente);

// Height in twips of the list for n rows of rowTwips each: 0 (hidden) for
// none, one row + 20 for one, (row + 10) for each row shown, at most four.
int AltezzaInterventi(int n, int rowTwips);

} // namespace vestra
