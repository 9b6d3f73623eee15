#pragma once
// The mandate list of the situation grid and of its hidden export twin,
// filled from the valuation rows (MovimentiFinti): the mandates by product
// group, category and code, each category with a heading row before it and
// a weights row after it, the category slots and the total classes the
// summary and the prints read. Rows are plain texts per column; no widget.
#include <QString>
#include <QStringList>
#include <vector>

#include "core/lookups/Indici.h"
#include "services/LayoutGriglie.h"
#include "situation/LayoutGriglia.h"

namespace vestra {

// One category under one product group, in order of first appearance.
struct SlotCategoria {
    QString codice;
    QString classe;          // total class ("0" for a blank one)
    QString gruppo;
    double versNetto = 0, versLordo = 0, prelLordo = 0, prelNetto = 0;
    double trasfPLordo = 0, trasfNLordo = 0, trasfPNetto = 0, trasfNNetto = 0;
    double effettivo = 0, saldo = 0, saldoIniziale = 0, cedole = 0;
    double investito = 0;    // left for the summary
};

struct RigaSituazione {
    // The summary after the list: rule lines, category rows, blank rows
    // between class blocks, class totals, the grand total, stored totals.
    enum class Tipo { Mandato, Intestazione, Pesi, Riga, Categoria, Vuota, TotaleClasse, Totale, TotaleMemorizzato };
    Tipo tipo = Tipo::Mandato;
    QStringList celle;       // one text per column of the layout
    QString mandato;         // mandate rows
    QString prodotto;
};

struct ContestoGriglia {
    int cliente = 0;                 // 0: nothing is filled
    QString nomeCliente;             // CliRagsoc
    int dataA = 0;
    int dataSaldoIniziale = 0;
    double saldoClassi = 0;          // balances of the valued mandates of class above "0"
    bool netto = true;               // net view (else gross)
    int mettiCatPesi = 0;            // not 0: mandate rows only
    int larghezzaProdotto = 33;      // CrtXprodotto
    QString percAss = QStringLiteral("I");
    int versTrasf = 0;
    QString vitaRiv;                 // listed products, each code followed by "|"
    QString codiceRete;              // "RKT"/"RKW" show the three product codes
    QString formatoImporti = QStringLiteral("#,###,###,##0.00");
    QString tabMovimenti = QStringLiteral("Movimenti");   // stored movements (first date of a listed mandate)
    OpzioniIndici indici;
    // The look-ups of the valuation just made (same settings), reused; none:
    // the fill keeps its own.
    CacheIndici* cache = nullptr;
};

struct SituazioneGriglia {
    std::vector<RigaSituazione> righe;       // the grid's rows (no header row)
    std::vector<QStringList> export_;        // title row, caption row, mandate rows
    std::vector<SlotCategoria> categorie;    // masCatCodice, masCatClasse, masCatGruppo, madCat*
    QStringList classi;                      // masClassi, closed by " "
    int numGruppi = 0;                       // miNumGruppi
    int mandati = 0;                         // mandate rows listed
    int ultimaRigaMandati = -1;              // index of the list's last row
    bool mandatiPropriCointestati = false;   // a mandate of the client is shared: name red, partner notice
    QString ultimoMandato;                   // gsMandato at the end
    int istruzioni = 0;                      // statements run by the fill
};

// Fills the list part. A failed read of the valuation rows raises ErroreDati
// before any row is made (the window leaves the grid hidden); a unit value
// or first date that cannot be read for one mandate reads as 0 or " " and
// the fill goes on.
SituazioneGriglia MostraSituazione(const ContestoGriglia& c, const LayoutGriglia& layout);

// The first slot with this category and group, -1 when none.
int CercaCodiceTipo(const std::vector<SlotCategoria>& slot, const QString& categoria, const QString& gruppo);


// The absolute variation of a mandate or total as text ("#0.00"), "" when
// there is none: over the invested amount when gsPercAss is "I" and that
// percentage is under the ceiling, else over the deposit base.
QString VariazioneAssoluta(double plusMinus, double investito, double versato, double trasfP, double trasfN,
                           const QString& percAss, int versTrasf);

} // namespace vestra
