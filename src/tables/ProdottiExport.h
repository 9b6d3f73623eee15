#pragma once
// The settings of the client situation's balances export: where each
// product (row, column) and each category (row) goes in the workbook
// (TabProdExpo, TabCategExpo), and the export's keys in the local settings.
#include <QString>
#include <QVector>
#include <array>

#include "core/lookups/ErroreDati.h"

namespace vestra {

// The local settings as the boxes show them.
struct ImpostazioniEsportaSaldi {
    std::array<QString, 4> colonne;   // EspSaldiC in four two-character pieces
    QString foglio;                   // EspSaldiF
    QString giorni;                   // EspSaldiG
    bool perCliente = false;          // [ESPSALDI] NOMEXCLI
    QString fileRendimento;           // EspSaldRmP
    QString foglioRendimento;         // EspSaldRmF
    QString rigaRendimento;           // EspSaldRmY
    QString colonnaRendimento;        // EspSaldRmX
    QString fileGrafici;              // EspSaldXls
};

// Blank EspSaldiC is "00260000"; a NOMEXCLI that is no number is unticked.
ImpostazioniEsportaSaldi LeggiImpostazioniEsportaSaldi(const QString& fileIni);
// The keys whose boxes differ from `mostrate` (what the boxes showed when
// the window filled them): each column piece as two digits ("00" for a
// blank), the other texts trimmed, NOMEXCLI "1" or "0". A key nobody changed
// is not written, so its line keeps its comment, quotes and whole length.
void ScriviImpostazioniEsportaSaldi(const QString& fileIni, const ImpostazioniEsportaSaldi& s,
                                    const ImpostazioniEsportaSaldi& mostrate);

struct RigaProdExpo {
    QString codice;
    QString descrizione;   // of the product (not stored here)
    int riga = 0;
    int colonna = 0;
};
struct RigaCategExpo {
    QString codice;
    int riga = 0;
};

// The rows, ordered by one of their columns (0 code, 1 description, 2 row,
// 3 column for products; 0 code, 1 row for categories). Raise ErroreDati.
QVector<RigaProdExpo> RigheProdExpo(int colonnaOrdine = 0, bool ascendente = true);
QVector<RigaCategExpo> RigheCategExpo(int colonnaOrdine = 1, bool ascendente = true);
// The codes the drop-downs offer: products (code, description) by
// description; categories with a good/bad class above "0".
QVector<RigaProdExpo> ProdottiPerExport();
QStringList CategoriePerExport();

inline const QString kRigaGiaAssegnata = QStringLiteral("RIGA GIA' ASSEGNATA");

// Writes a row (rigaPrima: the row number it had, 0 for a new one) in one
// transaction: another row with the same number is refused with
// kRigaGiaAssegnata and nothing changes.
Esito SalvaRigaProdExpo(int rigaPrima, const RigaProdExpo& r);
Esito EliminaRigaProdExpo(int riga);
Esito SalvaRigaCategExpo(int rigaPrima, const RigaCategExpo& r);
Esito EliminaRigaCategExpo(int riga);

} // namespace vestra
