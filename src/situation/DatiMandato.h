#pragma once
// What the situation shows of a mandate beside its figures: the notes, type
// and closed marks after its code, the facts the mandate pop-up needs, its
// next coupon and the coupon line of the information box. Nothing is
// written; database failures raise ErroreDati.
#include <QHash>
#include <QString>
#include <QStringList>

namespace vestra {

struct DatiMandato {
    bool trovato = false;            // the mandate is in the mandates table
    QString marcaNote = QStringLiteral(" ");    // "=" with notes
    QString marcaTipo = QStringLiteral(" ");    // "p" plan, "d" DAS, "*" both, "c" account number
    QString marcaChiuso = QStringLiteral(" ");  // "X" closed
    int das = 0;                     // 1: the DAS flag is set
    int pac = 0;                     // 1: the mandate has accumulation-plan rows
    int tipo = 0;                    // ManTipo as a number
    int rata = 0;                    // instalment day
    double importoRata = 0;
    QString contoCorrente;           // ManContraente, trimmed
    QString note = QStringLiteral(" ");
    bool chiuso = true;              // a mandate missing from the table counts as closed

    // The three marks written after the mandate code in the grid.
    QString marche() const { return marcaNote + marcaTipo + marcaChiuso; }
    // The DAS item of the pop-up is offered for an open mandate only.
    bool dasVisibile() const { return !chiuso; }
};

// The facts and marks of one mandate. A failed read is tried once more
// before ErroreDati.
DatiMandato LeggiDatiMandato(const QString& mandato);
// The same for many mandates with two statements (the grid fill).
QHash<QString, DatiMandato> LeggiDatiMandati(const QStringList& mandati);

struct MarcaDas {
    int das = 0;                               // 1: the DAS flag is set
    QString identificativo = QStringLiteral(" ");   // ManUId; a blank when empty or not found
};
MarcaDas MarcaDasMandato(const QString& mandato);

struct Cedola {
    int data = 0;        // 0: none
    double importo = 0;
};
// The earliest coupon still to detach (state 1) of the mandate dated on or
// after the period end.
Cedola ProssimaCedola(const QString& mandato, int dataA);

// "Rateo:  x   Prossima cedola:  dd/mm/yy   importo:  y" for the mandate,
// or "" when the product code is empty or there is no coupon to come.
QString RigaCedola(const QString& mandato, const QString& prodotto, int dataDa, int dataA);

} // namespace vestra
