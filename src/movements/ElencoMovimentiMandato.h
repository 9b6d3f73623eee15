#pragma once
// The movement list of one mandate without its window: the rows of the
// client's work copy for the mandate, in the order chosen by a heading, with
// the figures that run along the list (average unit cost after each row,
// value of the row's units, plus/minus and its percentage) and the totals of
// the mandate; the texts of the list's cells and status panels; the holders
// shown above the list; and the print tables of the list as shown.
//
// Everything the fill depends on comes in the request (the window builds it
// from the session); a database failure comes back as an Esito, never raised.
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <functional>

#include "core/lookups/ErroreDati.h"
#include "core/lookups/Indici.h"

namespace vestra {

// The columns of the list, as the grid shows them.
enum ColonnaEleMov : int {
    EmPrg, EmMovimento, EmTipo, EmData, EmCausale, EmSegno, EmImporto, EmCostoMedio, EmIndice, EmQuote,
    EmCambio, EmValore, EmPlusMinus, EmDiff, EmSpese, EmCommissioni, EmImportoValuta, EmNumeroColonne
};

// The headings of the list (blanks included), the default widths in twips
// and whether a column is right-aligned (from "     IMPORTO" on) or centred.
QString IntestazioneEleMov(int colonna, const QString& valutaEstera = QString());
int LarghezzaEleMov(int colonna);
bool CentrataEleMov(int colonna);
bool DestraEleMov(int colonna);

// Whether a press on the heading of that column can order the list
// (the running figures and the causal description cannot).
bool ColonnaOrdinabileEleMov(int colonna);
// The ORDER BY clause of a column and the button that chose it (1 left,
// 2 right, 4 middle); empty for a column without one.
QString OrdineEleMov(int colonna, int verso);

// How amounts are shown: the display currency's factor and decimals, and the
// amount format of the settings (unit values and average costs).
struct FormatiEleMov {
    double fattoreValuta = 1;        // lire per euro when amounts are shown in lire
    bool decimali = true;            // two decimals (euro display)
    QString formatoImporti = QStringLiteral("#,###,###,##0.00");
};

struct RichiestaEleMov {
    QString mandato;                 // trimmed mandate code
    QString tabella;                 // the work copy (MovCliente, MovPersCli, ...)
    int dataValutazione = 0;         // day of the unit value and of the rate
    bool netto = true;               // net view ("N")
    bool cmMovPos = false;           // average cost on the units bought (cmmovpos "S")
    int colonnaOrdine = EmData;
    int verso = 1;                   // 1 left, 2 right, 4 middle
    OpzioniIndici opzioni;           // currency codes and unit-value rules
    // Asked at every 1000th row with the count reached; false stops the
    // list before that row. Unset: every row is listed.
    std::function<bool(int conteggio)> continua;
};

struct RigaEleMov {
    int codice = 0;
    QString tipo, causale, segno;
    int data = 0;
    double importo = 0, spese = 0, commissioni = 0, quote = 0, indiceMon = 0, indiceCmb = 0;
    bool uguale = false;             // MovIndice 1: no running figures shown
    // Figures after this row, in the displayed order.
    double costoMedio = 0, valore = 0, plusMinus = 0, commissionePerc = 0, importoValuta = 0;
};

struct EsitoEleMov {
    Esito esito;                     // a failed read: its message, and no rows
    // The mandate as read (blank when it is not in the table).
    QString prodotto, contraente, assicurato;
    QVector<RigaEleMov> righe;
    // Of the first row read; valid only when righe is not empty.
    QString valutaMandato, descrizioneMerce;
    double indiceAttuale = 0;        // unit value in the product's currency
    double indiceEuro = 0;           // in euro
    bool estero = false;             // a currency other than euro, lire and "HEU"
    double cambio = 0;               // units of the currency per euro (0: not foreign)
    // Totals of the listed rows.
    double totaleSpese = 0, totaleCommissioni = 0, quoteTotali = 0, costoMedio = 0, investitoEffettivo = 0;
    double valoreAttuale = 0;        // in the product's currency, as the situation values it (ValoreQuote)
    double costoValuta = 0;          // cost of the units in the product's currency
    double sommaPlusMinus = 0;
};

// The rows of the mandate in the work copy (rows whose causal, mandate or
// product is missing are not listed), with the running figures. A work copy
// name outside the known ones, or a failed read, gives a failed Esito.
EsitoEleMov CaricaMovimenti(const RichiestaEleMov& r);

// The 17 cell texts of a row at position prg (1 on), as the list shows them.
QStringList TestiRigaEleMov(const RigaEleMov& riga, int prg, bool estero, const FormatiEleMov& f);
// The texts of the five status panels after a fill (valutaMandato as the
// window holds it).
std::array<QString, 5> ValoriStato(const EsitoEleMov& e, const QString& valutaMandato, const QString& codEuro,
                                   const FormatiEleMov& f);
// An amount as the list shows it: empty when 0, else in the display currency.
QString ImportoEleMov(double importo, const FormatiEleMov& f);

// Who holds the mandate, as the header shows it.
struct IntestatariEleMov {
    QString nomeCliente;             // the client's trimmed name ("???" when unknown)
    int clienteMandato = 0;          // the client the movement editor works for
    QString lbCli = QStringLiteral("Cliente");
    QString lbCoin;                  // "" hidden, "Cointest.", "Cliente" or "Marriage"
    QStringList coIntestatari;       // names in the list of other holders (shown when not empty)
    QString marriage;                // the real holder's name ("" hidden)
};
// Reads the client and the holder rows of the mandate (by client code). A
// holder table that cannot be read leaves only the client line.
IntestatariEleMov LeggiIntestatari(const QString& mandato, int clienteChiamante);

// The print of the list as shown: the header values and the cell texts of
// every row (17 each, the blank row of an empty list included).
struct TestataStampaEleMov {
    int cliente = 0;
    QString nome, mandato, prodotto, descrizione, moneta, cambio, indice;
    double valoreAttuale = 0, costoMedio = 0, quote = 0, spese = 0, commissioni = 0, investito = 0;
};
inline const QString kModuloEleMov = QStringLiteral("Elemov");
// Empties and fills PrtTesta and PrtCorpo in one transaction; a failure
// rolls everything back and names its step ("ERRORE 1: ...", 2, 3).
Esito StampaMovimenti(const TestataStampaEleMov& t, const QVector<QStringList>& righe);

} // namespace vestra
