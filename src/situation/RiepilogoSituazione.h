#pragma once
// The summary that closes the situation grid after the mandate list: a rule
// line, per total class its category rows and its total row (a blank row
// between class blocks), a second rule line, the grand total row and the
// client's stored totals; the grand row of the export grid; the totals per
// class and per product group the prints read; and the pie slices of the
// category rows. Rows are plain texts per column; no widget.
#include <QString>
#include <QStringList>
#include <vector>

#include "situation/GrigliaSituazione.h"
#include "situation/LayoutGriglia.h"

namespace vestra {

class TotaliCategoria;
struct CambiUsati;

struct ContestoRiepilogo {
    int cliente = 0;                 // the stored totals' client (0: none read)
    int dataA = 0;                   // the period end
    bool netto = true;               // net view (else gross)
    int pesoIEoGen = 0;              // not 0: category shares over the balance
    QString percAss = QStringLiteral("I");
    int versTrasf = 0;
    int cifreMandato2 = 9;           // longest mandate code
    int larghezzaProdotto = 33;      // the description width
    double saldoClassi = 0;          // balances of the valued mandates of class above "0"
    double saldoInizialeClassi = 0;
    double cedoleTotali = 0;
};

struct TotaleClasse {
    QString classe;
    double saldo = 0, investito = 0, base = 0, trasfP = 0;
    double percAss = 0, tir = 0;     // percent, two decimals
};

struct TotaleGruppo {
    QString gruppo;
    double versNetto = 0, versLordo = 0, trasfPLordo = 0, trasfNLordo = 0, trasfPNetto = 0, trasfNNetto = 0;
    double investito = 0, saldo = 0, cedole = 0;
};

// A category's pie slice: pie (class, 1-based) of classi, cumulative start
// and end, and its share of the class balance.
struct FettaCategoria {
    int torta = 1, torte = 1, slot = 0;
    QString categoria;
    double inizio = 0, fine = 0, quota = 0;
};

struct RiepilogoSituazione {
    std::vector<RigaSituazione> righe;       // appended after the list
    std::vector<QStringList> export_;        // appended to the export grid
    std::vector<FettaCategoria> fette;       // only when the layout shows code 02
    std::vector<TotaleClasse> classi;
    std::vector<TotaleGruppo> gruppi;        // index 0: a blank group met first
    double totVersLordo = 0, totVersNetto = 0, totPrelievi = 0;
    double totInvestitoLordo = 0, totInvestitoNetto = 0;
    double totPercAss = 0, totTir = 0;
    double totUltMonetario = 0, totAScadenza = 0;
};

// The rule line: 20 cells of "=" sized by the column at each position; kind 0
// opens the mandate cell with "==%saldo" (shares over the balance) or
// "===%inv.".
RigaSituazione RigaSeparatrice(int tipo, const LayoutGriglia& layout, const ContestoRiepilogo& c);

// The summary over the slots and classes of the list. slot receives each
// category's invested amount. tassi rates the categories, classes and the
// whole (cambi, optional, receives the currencies met). The stored totals
// are read from TotaliVari (a failed read gives none).
RiepilogoSituazione TotaliSituazione(const ContestoRiepilogo& c, const LayoutGriglia& layout,
                                     std::vector<SlotCategoria>& slot, const QStringList& classi,
                                     TotaliCategoria& tassi, CambiUsati* cambi = nullptr);

} // namespace vestra
