#pragma once
// What the user is working on: the current client and linked person, the
// team, the date and period chosen in the date picker, the display currency,
// the valuation options and the report about to be printed.
#include "core/RecCliente.h"
#include <QString>

namespace vestra {

struct Sessione {
    int glCliCodice = 0;
    RecCliente gCliente;
    RecClienteCollegato gClienteCollegato;
    int glSquadraCodice = 0;
    double gdtData = 0;                  // day number (-1 when the picker was left with F2)
    int giPeriodo = 0;
    bool gfPeriodoCambiato = false;
    int giAnno = 0;
    int glDataA = 0;
    bool gfCointestazioni = false;
    QString gsNettoLordo;                // "N" net, else gross
    int gySaldoIniOggi = 0;
    QString gsValutaBase = QStringLiteral("EUR");   // display currency
    QString gsTabMovLavoro;
    QString gsModuloStampa;
    QString gsFormulaSelezione;
    int gyChiamante = 0;
    // A window changed what the check screen shows: 1 check the current
    // client again, 2 rebuild the personalised-client list; served and reset
    // by the check screen at its next activation.
    int gyRicalcola = 0;
};

Sessione& sessione();

} // namespace vestra
