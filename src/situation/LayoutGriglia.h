#pragma once
// The column layouts of the situation grid: the catalogue of the 26 column
// codes, the layout in use (the default, or the one chosen in the settings
// file and stored in table Layout), the opening-balance column that follows
// the period, and the look-ups other handlers make on the layout.
#include <QString>
#include <vector>

#include "core/CatalogoColonne.h"
#include "services/LayoutGriglie.h"

namespace vestra {

enum class Allineamento { Sinistra, Centro, Destra };

// What the catalogue says of a code (widths in twips; -1: not set).
struct ColonnaCatalogo {
    int codice = -1;
    QString nomeDialogo;
    QString didascalia;
    int larghezza = -1;
    Allineamento allineamento = Allineamento::Destra;
};

// The settings the catalogue's variable entries depend on.
struct ParametriCatalogo {
    int raggruppamento = 0;      // 0: by Gruppo, else by Gruppo2
    int cifreMandato2 = 9;       // longest mandate code
    int decimali = 2;            // decimals of amounts
    int larghezzaProdotto = 33;  // product column in characters (CrtXprodotto)
};

inline const QString kChiaveLayoutSituazione = QStringLiteral("Sitxcli");
constexpr int kColonnaAssente = 99;
// Width the grid gives a column the catalogue sets none for (twips).
constexpr int kLarghezzaPredefinita = 960;

// The catalogue entry of a code 0..25; codes 24, 25 and any other give a
// column without caption or width.
ColonnaCatalogo colonnaCatalogo(int codice, const ParametriCatalogo& p);
// The 60-character caption of the product column, with "M" (or "inizio  M")
// above the last character of the joint-holder mark.
QString didascaliaProdotto(int larghezzaProdotto);

struct ColonnaGriglia {
    int codice = -1;             // -1: a pair that is not a number, left untouched
    QString didascalia;
    int larghezza = -1;          // -1: the grid's own width
    Allineamento allineamento = Allineamento::Destra;
};

struct LayoutGriglia {
    QString layout;              // the codes in use, after the opening-balance rule
    QString nome;                // name of the chosen layout ("" default)
    int colonneFisse = 3;
    bool ripiego = false;        // a stored layout could not be applied: the default is used
    bool saldoIniziale = false;  // the period has an opening balance (cmdSaldiIniOggi shown)
    QString titoloSaldoIniziale;
    std::vector<ColonnaGriglia> colonne;
    int colProgressivo = kColonnaAssente, colMandato = kColonnaAssente, colProdotto = kColonnaAssente;
    int colCategoria = kColonnaAssente, colCategAssog = kColonnaAssente;
    int xMandatoDa = 0, xMandatoA = 0, xProdottoDa = 0, xProdottoA = 0;
};

struct ParametriLayout {
    ParametriCatalogo catalogo;
    QString nomeLayout;          // the LAYOUT key of the local settings ("" default)
    int primoMovimento = 0;      // the client's first movement (day number)
    int dataDa = 0, dataA = 0;
    int dataSaldoIniziale = 0;   // first day of the copied movements
};

// True when the period has an opening balance: the client's first movement
// before the start, and both dates set (above 2).
bool esisteSaldoIniziale(int primoMovimento, int dataDa, int dataA);

// The layout the grid takes. A stored layout that cannot be applied (empty
// codes, fixed columns not below the column count) gives the default with
// ripiego set. A failed read of table Layout raises ErroreDati.
LayoutGriglia ImpostaLayoutGriglia(const ParametriLayout& p);

// The layout name chosen for the situation grid in the local settings.
inline QString nomeLayoutScelto() { return nomeLayoutScelto(kChiaveLayoutSituazione); }

// Description of a product group under the grouping (TabGruppi or
// TabGruppi2); "" when not found or unreadable.
QString DescrizioneGruppo(const QString& codice, int raggruppamento);

} // namespace vestra
