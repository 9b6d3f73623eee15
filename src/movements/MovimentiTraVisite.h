#pragma once
// The movements of one client's mandates between two visit dates: the work
// table MovCliInd rebuilt from the movement table, and its rows as the list
// shows them (by date, then code).
#include <QString>
#include <QVector>

#include "core/lookups/ErroreDati.h"

namespace vestra {

inline const QString kErroreMovCliInd = QStringLiteral("ERRORE NELLA GENERAZIONE DEL TRANSITORIO: MovCliInd");

// Empties MovCliInd and fills it, in one transaction, with every movement
// dated from dataDa to dataA (both included) of a mandate the client holds
// in his own name, jointly, or as its real holder; each movement once. A
// failure leaves the table as it was.
Esito CaricaMovCliInd(const QString& tabellaMovimenti, int cliente, int dataDa, int dataA);

struct RigaMovCliInd {
    int codice = 0;
    QString mandato, prodotto;
    int data = 0;
    QString segno;
    double importo = 0, indice = 0, quote = 0;
    QString causale;
    double spese = 0, commissioni = 0;
    QString monetaImporto;
    double importoMon = 0;
    QString tipo;
};

// The rows of MovCliInd whose mandate, product and causal are known.
QVector<RigaMovCliInd> LeggiMovCliInd(Esito* esito = nullptr);

} // namespace vestra
