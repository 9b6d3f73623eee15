#pragma once
// What the check screen shows, read from the work tables: the check rows of
// the client on screen (mandates, groups, the portfolio total) and the list
// of personalised clients with the outcome of their last check; and the
// screen's own settings, read once when it opens.
#include <QString>
#include <QVariant>
#include <QVector>
#include <array>

namespace vestra {

// ---- Check rows -----------------------------------------------------------------------

// One row of the check table. Numbers that were never written stay null, so
// the grids show an empty cell rather than a 0.
struct RigaControllo {
    QString mandato;       // mandate code, "   " + group code, or "   z"
    QString gruppo;
    QString prodotto;
    QString descrizione;
    QVariant invEff, saldo, differenza, diffPerc;
    QVariant percPrfMin, adeguaMin, percPrfMax, adeguaMax;
    QVariant pesoInvEff, pesoSaldo, percAlcMin, percAlcMax;
    QString colore;        // colour number; "N" in front: inside its limits
    QVariant sfondo;       // background of a recent mandate (mandate rows)
};

enum class VistaRighe { Mandati, Gruppi, Totale };

// The rows of one grid, in the grid's order (group, then product). Rows
// whose colour is not a number (marked inside their limits) are left out of
// the mandate and group views; the total row is always there. Throws
// ErroreDati when the table cannot be read.
QVector<RigaControllo> LeggiRigheControllo(VistaRighe vista,
                                           const QString& tabella = QStringLiteral("WWkPersCli"));

// ---- Personalised clients --------------------------------------------------------------

struct ClienteControllo {
    int codice = 0;
    QString ragsoc, indirizzo, cap, localita, provincia;
    std::array<QString, 5> esiti;   // CliOut0..CliOut4: the letter, or " "
    QString controllato;            // CliCheck: "C" once checked
    QVariant investito, saldo, differenza, diffPerc, percPrfMin, percPrfMax;
};

// The whole list in the order of the client codes (the order the navigation
// walks). Throws ErroreDati when the table cannot be read.
QVector<ClienteControllo> LeggiClientiControllo();

// ---- Settings of the screen ------------------------------------------------------------

struct ImpostazioniControllo {
    int giorniRecenti = 30;              // GGGIOVANE
    bool cointestazioni = false;         // sXcMarry
    bool vediAdeguamento = false;        // VediAdeg
    bool vediValori = false;             // VediValori
    bool vediCedole = false;             // VediCedole
    int larghezzaColonna2 = 2600;        // sXcLenCol2, twips
    QString coloreRecentiSfondo = QStringLiteral("16777215");   // CHKCOLORBACK
    QString coloreRecentiTesto = QStringLiteral("0");           // CHKCOLORFORE
    QString coloreMinSfondo = QStringLiteral("16777215");       // CHKCOLORMINBK
    QString coloreMaxSfondo = QStringLiteral("16777215");       // CHKCOLORMAXBK
    QString coloreMinTesto = QStringLiteral("255");             // CHKCOLORMINFR
    QString coloreMaxTesto = QStringLiteral("255");             // CHKCOLORMAXFR
    int tuttiMandati = 1;                // CHKTUTTI: 0 only beyond the limits, 1 all
    std::array<QString, 3> controlli{QStringLiteral("S"), QStringLiteral("S"), QStringLiteral("S")};  // CHKPERS0..2
    QString percAss = QStringLiteral("I");         // PercAssC (shared file): "I" or "V"
    QString nettoLordo = QStringLiteral("N");      // NettoLordo
    double varMin = 0, varMax = 0;                 // varmin, varmax
    QString dataRendim;                            // datarendim
    double sldMin = 0, sldMax = 0;                 // sldmin, sldmax
    QString gestAlloc = QStringLiteral("N");       // GestAlloc
    int larghezzaElenco = 0;                       // PpEleCLiW (shared file), 0: not set
    QString vediValoriElenco = QStringLiteral("S");  // ChVediVal (shared file)
    int rendMedReal = 0;                           // RendMedReal: 0 average, 1 real
};

// Reads section PARAMETRI of the two settings files; blank or wrong values
// take the defaults above (the description column is 3600 wide on a work
// area wider than 13000 twips).
ImpostazioniControllo LeggiImpostazioniControllo(const QString& fileLocale, const QString& fileCondiviso,
                                                 int larghezzaArea);

} // namespace vestra
