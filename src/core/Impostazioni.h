#pragma once
// The settings read at start-up from the command line and the two settings
// files. They are read-only for the rest of the run: everything reads them
// through impostazioni(); only the start-up and the windows that save a
// setting (printer, statement dates) write through modificaImpostazioni().
//
// Defaults: each member starts with the value a fresh run has before the
// settings are read. The settings with a fixed default (currency codes,
// lire factor, decimals, percentage ceiling, mandate code lengths, causal
// codes, statement types) start at that default, so code and tests that
// never ran the start-up still see sound values.
#include "platform/util/Orologio.h"
#include <QString>
#include <array>

namespace vestra {

struct Impostazioni {
    // ---- Command line and start-up ----
    int giModoTraccia = 0;             // 0 off, -1 trace mode
    int glClienteAvvio = 0;            // client of single-client mode, 0 none
    QString gsConnessione = QStringLiteral("Access 2000;");
    QString gsCodiceRete = QStringLiteral("TLM");   // network code
    int giLarghezzaArea = 0;           // screen width in twips + 120
    int giAltezzaArea = 0;             // screen height in twips + 120
    QString gsUtenteWindows;           // first five characters of the user name

    // ---- Settings ----
    bool gfCmMovPos = false;
    QString gsPercAss = QStringLiteral("I");        // "I" or "V"
    float gsgPercMax = 95.0f;                       // percentage ceiling
    int gyVersTrasf = 0;                            // byte
    QString gsStampante;                            // printer name
    QString gsTipoStampa = QStringLiteral("V");     // "V", "D" or "P"
    int gyPreview = 0;                              // byte
    int gyZoom = 0;                                 // byte
    QString gsCodLire = QStringLiteral("LIT");
    QString gsCodEuro = QStringLiteral("EUR");
    double gdLireEuro = 1936.27;                    // lire per euro
    int glColoreEvidenza = 255 + 256 * 255 + 65536 * 192; // focus background
    int giDecimali = 2;
    QString gsFormatoImporti = QStringLiteral("#,###,###,##0.00");
    int gyCifreMandato1 = 9;                        // shortest mandate code
    int gyCifreMandato2 = 9;                        // longest mandate code
    QString gsCauSaldoIniPiu = QStringLiteral("SI+");
    QString gsCauSaldoIniMeno = QStringLiteral("SI-");
    QString gsCauPlus = QStringLiteral("PM+");
    QString gsCauMinus = QStringLiteral("PM-");
    QString gsCauRateo = QStringLiteral("RTT");
    QString gsDataRendim = QStringLiteral(" ");
    int giAnnoSolare = oggi().year() - 1;
    QString gsBancaRete;                            // product codes separated by "|"
    QString gsVitaRiv;                              // product codes separated by "|"
    bool gfPlusMinusUnica = false;
    QString gsImmagineSfondo;
    int gyTipoPersonalizzazione = 0;                // 0 Performance, else Rendimenti
    int gyMandatiChiusi = 0;                        // not 0: include closed mandates
    std::array<QString, 16> gasTipoEC = tipiECPredefiniti();

    static std::array<QString, 16> tipiECPredefiniti()
    {
        std::array<QString, 16> a;
        a.fill(QStringLiteral("TUTTO"));
        return a;
    }
};

const Impostazioni& impostazioni();
Impostazioni& modificaImpostazioni();

} // namespace vestra
