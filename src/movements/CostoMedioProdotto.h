#pragma once
// The average cost per product without its window: every movement of every
// mandate of one product, grouped by holder and mandate, gives each group's
// average unit cost; the groups whose cost lies in a band on one side of a
// reference cost are listed with their gain at the current unit value, the
// balance at the reference cost, the paid-in amounts and the units. Also the
// list's cell texts and its print tables.
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

#include "core/lookups/ErroreDati.h"
#include "movements/ElencoMovimentiMandato.h"

namespace vestra {

enum ColonnaCostoMedio : int {
    CmPrg, CmMandato, CmRagioneSociale, CmCostoMedio, CmDifferenza, CmPercentuale, CmSaldo, CmLordo, CmNetto,
    CmQuote, CmNumeroColonne
};
QString IntestazioneCostoMedio(int colonna);
int LarghezzaCostoMedio(int colonna);

struct RichiestaCostoMedio {
    QString prodotto;                            // code, as the field shows it
    QString tabellaMovimenti = QStringLiteral("Movimenti");
    double indiceAttuale = 0;                    // U
    double costo = 0;                            // reference cost C
    double limite = 0;                           // L: an amount, or a percentage of C
    bool percento = false;
    bool lordo = false;                          // gross view
    bool cmMovPos = false;                       // cost on the units bought
};

struct RigaCostoMedio {
    QString mandato;
    int cliente = 0;
    QString nome;
    double costoMedio = 0, differenza = 0, percentuale = 0, saldo = 0, lordo = 0, netto = 0, quote = 0;
};

struct EsitoCostoMedio {
    Esito esito;
    bool eseguito = false;                       // false: a required field was 0 or the product is unknown
    QVector<RigaCostoMedio> righe;
};

// The description of a product in the master; nothing when there is no
// such product (or the master cannot be read).
std::optional<QString> DescrizioneProdottoCosto(const QString& codice);

// One query and one pass; a group is one holder (client code) of one
// mandate, by name, client code and mandate.
EsitoCostoMedio CalcolaCostoMedio(const RichiestaCostoMedio& r);

QStringList TestiRigaCostoMedio(const RigaCostoMedio& r, int prg, const FormatiEleMov& f);

struct TestataCostoMedio {
    QString prodotto, descrizione, indice, costo, limite;
    int tipoLimite = 0;                          // 0 fixed value, 1 percentage
};
inline const QString kModuloCostoMedio = QStringLiteral("CmxProd");
// Empties PrtTesta, PrtCorpo and PrtPiede and fills the first two in one
// transaction; a failure rolls everything back and names its step.
Esito StampaCostoMedio(const TestataCostoMedio& t, const QVector<QStringList>& righe);

} // namespace vestra
