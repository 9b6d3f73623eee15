#pragma once
// The product list of the product search: the products of TabProdotti whose
// code begins with, or whose description contains, the typed text, joined
// with the category row their category names by the code rule (a product
// without one is not listed),
// without the closed ones (NoIndici 2) unless asked, and in the "CRV"
// network restricted to one firm when only one is chosen.
//
// The typed text travels as a bound LIKE pattern: "*" and "?" are the usual
// wildcards, every other character ("%", "_", "[" included) is literal.
// One statement reads the whole list; the window's model holds the rows.
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVector>

namespace vestra {

// Columns of the list, in the grid's order.
enum ColonnaProdotti : int {
    ColCodice = 0, ColDescrizione, ColCategoria, ColIndPr, ColIndCt, ColGruppo, ColGruppo2, ColMoneta,
    ColBuoniCattivi, ColPerc1, ColPerc2, ColYPercTot, ColPerc3, ColPerc4, ColZPercTot, ColPercSpese, ColColore,
    ColDescrDitta, ColCategMacro, ColCategAssoGest, ColCodiceRKT,
    NumeroColonneProdotti
};

struct RigaProdotto {
    QString codice;
    QString descrizione;
    QString categoria;
    int noIndici = 0;          // 0 with unit values, 1 without, 2 closed
    QString tipoCategoria;     // "S" without unit values, "N" with
    QString gruppo;
    QString gruppo2;
    QString moneta;
    QString buoniCattivi;
    QVariant perc1, perc2, perc3, perc4, percSpese;   // Null stays Null
    QVariant colore;           // colour number of the category (Null: none)
    QString descrDitta;
    QString categMacro;
    QString categAssoGest;
    QString codiceRKT;
};

// Perc a × Perc b / 100 with three decimals ("1,250"); empty when either is Null.
QString TotalePercentuale(const QVariant& a, const QVariant& b);

struct FiltroProdotti {
    QString testo;
    int campo = 1;             // 1 the start of the code, 2 a fragment of the description
    bool ancheChiusi = false;
    bool reteCRV = false;      // the firm boxes count only in the "CRV" network
    bool dittaOrbelix = true;  // Finanziaria other than 'A'
    bool dittaCorvel = false;  // Finanziaria 'A'
    int colonnaOrdine = ColCodice;
    bool ascendente = true;
};

// False for the columns the list cannot be ordered by (the two totals).
bool ColonnaOrdinabile(int colonna);

struct SqlProdotti {
    QString sql;
    QVariantList binds;
};
SqlProdotti sqlRicercaProdotti(const FiltroProdotti& f);

struct EsitoProdotti {
    bool ok = true;
    QString errore;
    QVector<RigaProdotto> righe;
};
EsitoProdotti CercaProdotti(const FiltroProdotti& f);

// The stored key and description of the product the code names, as every
// look-up reads it (TrovaCodice); false when no product is that code.
bool CercaProdotto(const QString& codice, QString* codiceTrovato, QString* descrizione);

// The category codes with their colour, by code (the category drop-down).
struct CategoriaProdotto {
    QString codice;
    QVariant colore;
};
QVector<CategoriaProdotto> CategorieProdotti();

// In-place editing of one field of a product (columns other than the code,
// the category's own columns and the totals). The value is written as the
// column stores it ("S"/"N"/"C" of "Ind Pr" become 0/1/2). Returns false with
// the error text when the database refused it.
bool ColonnaModificabile(int colonna);
bool AggiornaCampoProdotto(const QString& codice, int colonna, const QVariant& valore, QString* errore);
// Applies a value written with AggiornaCampoProdotto to a held row.
void ApplicaCampoProdotto(RigaProdotto& r, int colonna, const QVariant& valore);

// The products' defaults fix-up: Finanziaria 'R' where missing or not 'A',
// Gruppo2 '0' where missing. Each statement is undone entirely when it
// fails; returns false with the error text of the first that failed.
bool CorreggiDefaultProdotti(QString* errore);

// The adviser's share of a product's commission: perc1 / 100 * perc2 when
// perc2 is above 0, else perc1 (single precision), as "#0.000".
QString CalcolaFee(const QString& perc1, const QString& perc2);

// Declared size of a text column ("TEXT(30)"): 0 when none is declared.
int LunghezzaDichiarata(const QString& tabella, const QString& colonna);
int LunghezzaDichiarata(const QString& tabella, int posizione);   // 0-based column

} // namespace vestra
