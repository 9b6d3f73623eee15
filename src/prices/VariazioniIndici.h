#pragma once
// The unit-value variation between two dates: the products of a list type
// that have unit values, each valued at a start and an end day, with the
// change in percent, kept in the work table WVarIndici for the variation
// window (and its export) to read in any order.
//
// Day numbers count from 30/12/1899. Failures come back as an Esito; the
// table then holds what the last successful computation left.
#include <QString>
#include <QVector>
#include <optional>

#include "core/lookups/ErroreDati.h"
#include "core/lookups/Indici.h"

namespace vestra {

struct RichiestaVariazioni {
    // The list type (element 10 of gasTipoEC): blank or "TUTT?" is every
    // category of type "N", anything else the categories TabTipoEC lists
    // under that code.
    QString tipoElenco;
    bool chiusi = false;      // closed products (NoIndici 2) instead of the active ones (0)
    bool valuta = false;      // only products in a currency other than the euro
    int inizio = 2;           // start day (2, 01/01/1900, when the typed date is not valid)
    // End day; none when the typed date is not valid: the rows are listed
    // with zero values and nothing is looked up.
    std::optional<int> fine;
    OpzioniIndici opzioni;
};

struct EsitoVariazioni {
    Esito esito;
    int righe = 0;
    int lunghezzaCodice = 2;  // of the longest trimmed code listed (at least 2)
};

// Empties and refills WVarIndici, then values every row (one transaction).
EsitoVariazioni CalcolaVariazioni(const RichiestaVariazioni& r);

// One row of WVarIndici.
struct RigaVariazione {
    QString codice;           // VCodice
    QString descrizione;      // VDescrizione
    QString categoria;        // VCategoria
    QString moneta;           // VMoneta
    double vecchio = 0;       // VOldVal
    double nuovo = 0;         // VNewVal
    double percento = 0;      // VPercento
    int dataVecchio = 0;      // VOldData
    int dataNuovo = 0;        // VNewData
    int noIndici = 0;         // VNoIndici
    bool vecchioAltraData = false;   // VNoOldData "#"
    bool nuovoAltraData = false;     // VNoNewData "#"
};

// The field names of WVarIndici a heading may sort by, in column order.
const QStringList& CampiVariazioni();
// The rows of WVarIndici ordered by one of CampiVariazioni() (another name
// sorts by VPercento). Raises ErroreDati.
QVector<RigaVariazione> OrdinaVariazioni(const QString& campo, bool ascendente);

// The latest day holding a unit value on or before oggi; oggi itself when
// there is none (ordering rows and hand-typed values do not count).
int UltimoGiornoConIndici(int oggi);

} // namespace vestra
