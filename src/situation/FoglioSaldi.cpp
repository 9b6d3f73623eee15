/*
 * Turns the placement of products on sheet rows into a flat list of cells to write.
 * RigheFoglioSaldi joins each placed product to the client's figures, and CelleFoglioSaldi then
 * gives every filled entry a row and columns. Both rely on position: entry k of the rows stands
 * for sheet row k + 1, so blank entries must stay in the list.
 */
#include "situation/FoglioSaldi.h"

namespace vestra {

std::vector<RigaFoglioSaldi> RigheFoglioSaldi(const QVector<QString>& prodottiPerRiga, const SaldiProdotti& saldi,
                                              const std::function<QString(const QString&)>& descrizione)
{
    // Sized in full at once, blanks included: placements of size 4 give 3 rows, and an empty or
    // one-entry placement gives none.
    std::vector<RigaFoglioSaldi> righe(size_t(std::max<qsizetype>(prodottiPerRiga.size() - 1, 0)));
    for (qsizetype i = 1; i < prodottiPerRiga.size(); ++i) {
        const QString& p = prodottiPerRiga[i];
        if (p.trimmed().isEmpty())
            continue;
        RigaFoglioSaldi& r = righe[size_t(i - 1)];
        r.prodotto = p;
        r.descrizione = descrizione ? descrizione(p) : QString();
        for (const SaldoProdotto& s : saldi.prodotti)
            if (s.codice == p) {
                r.valorizzato = true;
                r.saldo = s.saldo;
                r.iniziale = s.saldoIniziale;
                r.investito = s.investito;
                break;
            }
    }
    return righe;
}

std::vector<CellaXlsx> CelleFoglioSaldi(const QString& colonne, const QString& nomeCliente,
                                        const std::vector<RigaFoglioSaldi>& righe)
{
    const QString t = colonne.left(8).leftJustified(8, QLatin1Char(' '));
    // Reads two characters from position i: "05101520" gives 5, 10, 15 and 20. Blanks from the
    // padding fail to convert and give 0, which switches that column off.
    auto n = [&t](int i) {
        bool ok = false;
        const int v = t.mid(i, 2).trimmed().toInt(&ok);
        return ok ? v : 0;
    };
    const int descrizione = n(0), saldo = n(2), iniziale = n(4), investito = n(6);

    std::vector<CellaXlsx> celle;
    CellaXlsx nome;
    nome.riga = 1;
    nome.colonna = saldo > 0 ? saldo : 26;
    nome.testo = true;
    nome.stringa = nomeCliente;
    // Pushed before the product cells, so a figure of the product on row 1 at the same column
    // replaces the name.
    celle.push_back(nome);
    for (size_t i = 0; i < righe.size(); ++i) {
        const RigaFoglioSaldi& r = righe[i];
        if (r.prodotto.trimmed().isEmpty())
            continue;
        const int riga = int(i) + 1;
        if (descrizione > 0) {
            CellaXlsx c;
            c.riga = riga;
            c.colonna = descrizione;
            c.testo = true;
            c.stringa = r.descrizione;
            celle.push_back(c);
        }
        const double valori[] = {r.saldo, r.iniziale, r.investito};
        const int colonneValori[] = {saldo, iniziale, investito};
        for (int k = 0; k < 3; ++k)
            if (colonneValori[k] > 0) {
                CellaXlsx c;
                c.riga = riga;
                c.colonna = colonneValori[k];
                c.numero = r.valorizzato ? valori[k] : 0.0;
                celle.push_back(c);
            }
    }
    return celle;
}

int SceltaFoglioSaldi(const QStringList& nomi, const QString& cercato)
{
    const QString c = cercato.trimmed();
    if (c.isEmpty())
        return nomi.isEmpty() ? -1 : 0;
    for (qsizetype i = 0; i < nomi.size(); ++i)
        if (nomi[i].compare(c, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

} // namespace vestra
