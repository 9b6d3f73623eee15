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
    QString gsSquadraNome;               // the team's name ("" none)
    double gdtData = 0;                  // day number (-1 when the picker was left with F2)
    int giPeriodo = 0;
    bool gfPeriodoCambiato = false;
    int giAnno = 0;
    int glDataDa = 0;                    // period handed to the window being opened (day numbers)
    int glDataA = 0;
    bool gfCointestazioni = false;
    QString gsNettoLordo;                // "N" net, else gross
    // The net view: "N", or no view chosen yet (the program starts net).
    bool vistaNetta() const
    {
        const QString v = gsNettoLordo.trimmed();
        return v.isEmpty() || v == QLatin1String("N");
    }
    int gySaldoIniOggi = 0;
    QString gsValutaBase = QStringLiteral("EUR");   // display currency
    QString gsTabMovLavoro;
    QString gsModuloStampa;
    QString gsFormulaSelezione;
    int gyChiamante = 0;
    // The mandate and movement handed between the movement windows and their
    // openers: the opener sets them before it shows an editor or the search
    // and reads gyRicalcola (set by a save or a deletion) afterwards.
    QString gsMandato;                   // current mandate ("" none)
    QString gsProdotto;
    long glMovimento = 0;                // 0 = none, or a new movement
    bool gfMovDaMandato = false;         // the editor was opened from the mandate editor
    // A window changed what its opener shows: 1 the movements changed (the
    // situation recomputes, the check screen checks the current client
    // again), 2 the check screen rebuilds its personalised-client list.
    // Served and reset by the opener.
    int gyRicalcola = 0;
    // Amount proposed to the mandate editor as purchase amount when the
    // stored one is 0 (the openers pass 0).
    double gdImportoIniziale = 0;
};

Sessione& sessione();

} // namespace vestra
