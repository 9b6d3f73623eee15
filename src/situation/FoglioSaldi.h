#pragma once
// The balances sheet of the two workbooks of the balances export (the
// export workbook and the average-yield workbook): which cells receive the
// client's name and, on the sheet row of each placed product, its
// description, balance, opening balance and effective investment.
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <vector>

#include "platform/xlsx/CelleXlsx.h"
#include "situation/EsportaSaldi.h"

namespace vestra {

// One row of the balances sheet: the product placed on it (blank: the row is
// left alone), its description, and its figures when the client holds it.
struct RigaFoglioSaldi {
    QString prodotto;
    QString descrizione;
    bool valorizzato = false;
    double saldo = 0, iniziale = 0, investito = 0;
};

// The rows from the placement (entry i is the product of sheet row i; entry
// 0 unused) and the client's product lists: the first entry whose code equals
// the placed product exactly gives the figures. Index 0 of the result is
// sheet row 1. descrizione is asked only for placed products.
std::vector<RigaFoglioSaldi> RigheFoglioSaldi(const QVector<QString>& prodottiPerRiga, const SaldiProdotti& saldi,
                                              const std::function<QString(const QString&)>& descrizione);

// The cells, in writing order (a later one at the same place wins): the
// name in row 1 at the balance column (26 when it is 0), then per placed
// row the description and the three figures at their columns of colonne
// (four two-digit numbers; text that is no number, or 0, is not written);
// an unvalued product gets 0 in each.
std::vector<CellaXlsx> CelleFoglioSaldi(const QString& colonne, const QString& nomeCliente,
                                        const std::vector<RigaFoglioSaldi>& righe);

// The index of the sheet named cercato, whatever the case (blank: the first
// sheet); -1 when none.
int SceltaFoglioSaldi(const QStringList& nomi, const QString& cercato);

} // namespace vestra
