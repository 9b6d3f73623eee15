#pragma once
// State of the shared services: whether the client list pop-up is showing,
// and the totals of the last client valuation.
#include <QString>

namespace vestra {

struct StatoServizi {
    bool gfListaCliAttiva = false;
    double gdTirValore = 0;
    double gdTirBase = 0;
    double gdTirRiferimento = 0;
    double gdTirVersato = 0;
    double gdTirPrelevato = 0;
    double gdTirTrasferitoP = 0;
    double gdTirTrasferitoN = 0;
    double gdTirSaldo = 0;
    double gdTirAltro = 0;
    int giTirStato = 0;
    int giTirSegno = 0;
};

StatoServizi& statoServizi();

} // namespace vestra
