#pragma once
// The product's place in the balances export (TabProdExpo: a row number, a
// product code, a column). The product editor reads the rows when it opens
// and gives a duplicated product its own row after the highest one known.
#include <QString>
#include <QVector>

namespace vestra {

// TabProdExpo keeps codes of at most this many characters.
inline constexpr int kLunghezzaCodiceEsportazione = 4;
// The first row a duplicate may take is one above this.
inline constexpr int kUltimaRigaRiservata = 200;

// The rows as read when the editor opened, plus the rows it added since:
// element r holds the code of row r ("" where there is none). Row 0 is never
// read.
struct RigheEsportazione {
    bool aperta = false;           // false: the table could not be read
    QVector<QString> righe{QString()};
};

RigheEsportazione CaricaProdExpo();

// True when the code fits the table's code column.
bool CodiceEsportabile(const QString& codice);

// Gives the trimmed code its row, inside the caller's Transaction: nothing
// when the table was not read or the code already has a row; otherwise the
// row max(200, highest known) + 1 with column 0 (nothing is written when a
// row of that number appeared meanwhile). False with the reason when the
// database refused the row.
bool AggiungiProdExpo(RigheEsportazione& r, const QString& codice, QString* errore = nullptr);

} // namespace vestra
