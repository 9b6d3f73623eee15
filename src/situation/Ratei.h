#pragma once
// The automatic accrued-coupon movement of a coupon mandate in the work copy
// of the client situation: code above 9,000,000, causal CauRateo, dated the
// period end, replaced at every valuation.
#include <QString>
#include <QStringList>
#include <QVector>

#include "core/lookups/ErroreDati.h"
#include "core/lookups/Indici.h"

namespace vestra {

// Per mandate, the code of the automatic movement written last. Reset when
// the work copy is rebuilt for a client or a team.
class StatoRatei
{
public:
    StatoRatei() { azzera(); }
    void azzera()
    {
        mandati_ = QStringList{QString()};
        codici_ = QVector<int>{0};
    }
    // The slot of the mandate (trimmed): the first free slot or the
    // mandate's own; a new one when every slot is taken.
    int PosizioneMandatoRateo(const QString& mandato);
    int codice(int posizione) const { return codici_.value(posizione); }
    void setCodice(int posizione, int codice) { codici_[posizione] = codice; }
    int slot() const { return int(mandati_.size()); }

private:
    QStringList mandati_;
    QVector<int> codici_;
};

struct ParametriRateo {
    QString tabella = QStringLiteral("MovCliente");   // the work copy
    int dataDa = 0;
    int dataA = 0;
    QString cauRateo = QStringLiteral("RTT");
    OpzioniIndici indici;
};

// Computes the coupon accrued on the mandate over the period, then in one
// step removes the mandate's earlier automatic movement and writes the new
// one (units = accrued / unit value at the end, to three decimals). An
// accrual of 0 or below only removes the earlier row; so does a unit value
// of 0 (no division). A failure changes nothing and is returned.
Esito GeneraMovimentiCedola(const QString& mandato, const QString& prodotto, const ParametriRateo& p,
                            StatoRatei& stato);

} // namespace vestra
