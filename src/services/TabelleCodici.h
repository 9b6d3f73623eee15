#pragma once
// The small code tables searched by GesTabX: product groups ("GRUP"),
// kinds of intervention ("AZIO") and appointment states ("STAP"). The table
// is named by the caller; its first column is the code and its second the
// description, and their declared sizes give the widths of the list.
#include <QString>
#include <QVector>

namespace vestra {

struct TabellaX {
    QString tipo;               // "GRUP", "AZIO", "STAP" ("" when unknown)
    QString campoCodice;
    QString campoDescrizione;
    int lungCodice = 0;
    int lungDescrizione = 0;
};

// The kind's fields and default widths (kind trimmed and upper-cased).
TabellaX DefinizioneTabellaX(const QString& tipo);
// The window caption of the kind; the group suffix follows in parentheses
// when it is not empty.
QString DidascaliaTabellaX(const QString& tipo, const QString& qualeGruppo);
// Takes the widths from the declared sizes of the table's first two
// columns when it exists (defaults otherwise); a description wider than 40
// becomes 40.
void LeggiLunghezzeCampi(TabellaX& t, const QString& tabella);

struct RigaTabellaX {
    QString codice;             // padded or cut to lungCodice
    QString chiave;             // the code as stored, blanks included
    QString descrizione;        // padded or cut to lungDescrizione
    QString testo;              // the list line of the search mode
};

struct EsitoTabellaX {
    bool ok = true;
    QString errore;
    QVector<RigaTabellaX> righe;   // in the order read
    bool altre = false;            // rows beyond the limit were left out
};

// The rows whose code (modo 0) or description (modo 1) begins with chiave;
// the key is matched literally, and a code stored with blanks before it
// begins where its text does. limite > 0 reads at most that many rows
// (altre tells whether more were there); 0 reads them all.
EsitoTabellaX CercaElementiTabellaX(const TabellaX& t, const QString& tabella, const QString& chiave, int modo,
                                    int limite);

} // namespace vestra
