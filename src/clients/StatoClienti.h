#pragma once
// State that only the client screens share: the resident client search and
// its refresh request, and the number of the editor field whose check
// failed (0: none), which keeps the small client list from reading the
// client it hands back while a check is under way.
#include <QString>

namespace vestra {

struct StatoClienti {
    // While set, the client search hides itself on exit instead of closing,
    // so that the editor that opened it shows it again as it was.
    bool gfRicercaResidente = false;
    // Set after a save or a deletion: the next show of the search runs it
    // again.
    bool gfRicercaDaAggiornare = false;
    int giI = 0;
    // Town, postal code and province handed to and from the town picker
    // and the towns editor.
    QString gsLocalita;
    QString gsCap;
    QString gsProvincia;
};

StatoClienti& statoClienti();

} // namespace vestra
