#pragma once
// What the balances export of the situation needs besides the valuation:
// the sheet rows of the products and of the categories (tables TabProdExpo
// and TabCategExpo), the export settings, and the client's recent movements
// per product row, gathered while the valuation reads the work copy.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <vector>

#include "services/valuation/ValutazioneLavoro.h"

namespace vestra {

struct ImpostazioniEspSaldi {
    bool attiva = false;          // EspSaldi of the local settings begins with "S"
    QString causali0;             // Causali0 of the shared settings: first list of causal codes
    QString causali1;             // Causali1: second list
    int giorni = 40;              // EspSaldiG: the window of recent days
    static ImpostazioniEspSaldi daIni();
};

struct TabelleEspSaldi {
    // Product code by sheet row (index 0 and rows without a product empty).
    QVector<QString> prodotti = QVector<QString>(1);
    // Category codes in row order, from index 1.
    QVector<QString> categorie = QVector<QString>(1);
    int rigaCategorie = 0;        // sheet row of the category block
    QStringList errori;           // failed reads and writes (also logged)
    int limite() const { return int(prodotti.size()) - 1; }
};

// Sheet rows of the products that a new placement starts with.
struct RigaProdottoExpo {
    int riga;
    const char* codice;
};
extern const std::vector<RigaProdottoExpo> kProdottiExpoPredefiniti;
inline constexpr int kColonnaExpoPredefinita = 26;
inline constexpr int kRigaCategorieExpo = 400;

// Reads both placements. A missing TabProdExpo is created with the default
// rows; an empty TabCategExpo is filled from the categories of a class
// above "0", at rows 401, 402, ...
TabelleEspSaldi CaricaTabelleEspSaldi();

// The recent movements of the client per product row: amounts of the first
// and second causal lists dated within the window before the period end,
// and the periodic transfers (action 21) counted from the third of a
// series of equal amounts, each less than the window after the one before.
// Each mandate starts from nothing; what a kept mandate gathered is added
// to the totals when the valuation keeps it.
class SaldiRecenti
{
public:
    // Zeroes the totals for a valuation at dataA over the rows of prodotti.
    void inizia(const ImpostazioniEspSaldi& imp, const QVector<QString>& prodotti, int dataA);
    void movimento(const MovimentoLavoro& m);
    void mandatoTenuto();

    // Totals per sheet row (index 0 unused): the first list; the second list
    // with the periodic series of causal "002"; the other periodic series.
    const std::vector<double>& causali0() const { return totali_[0]; }
    const std::vector<double>& causali1() const { return totali_[1]; }
    const std::vector<double>& periodici() const { return totali_[2]; }

private:
    struct Serie {
        double importo = 0;
        int data = 0;
        int conteggio = 0;
    };
    void nuovoMandato(const QString& mandato);

    ImpostazioniEspSaldi imp_;
    QHash<QString, int> righe_;
    int inizioFinestra_ = 0;
    QString mandato_;
    bool inMandato_ = false;
    std::vector<Serie> serie_;
    std::vector<double> recenti_[3];
    std::vector<double> totali_[3];
};

} // namespace vestra
