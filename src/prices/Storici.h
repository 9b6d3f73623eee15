#pragma once
// The histories of one currency's exchange rates and of one product's unit
// values, as their list windows show them. The order is a column of the list
// (0: the default, newest first) and a direction. Failures raise ErroreDati.
#include <QString>
#include <QVector>

#include "core/lookups/ErroreDati.h"

namespace vestra {

struct RigaStoricoCambio {
    QString moneta;
    double data = 0;
    double valore = 0;
};

struct RigaStoricoIndice {
    QString prodotto;
    double data = 0;
    double valore = 0;
    QString moneta;
    double valoreMon = 0;
};

// The description of a currency ("" when the code is not in the table).
QString DescrizioneNazione(const QString& codice);

// Every stored rate of the currency (by its code without blanks, as rates
// are stored). Columns: 1 date, 2 rate.
QVector<RigaStoricoCambio> StoricoCambi(const QString& moneta, int colonnaOrdine = 0, bool ascendente = false);

// The unit values of the product dated from day 100 to today + 100: the
// ordering row and the value typed by hand stay out. Columns: 1 date,
// 2 value, 3 currency, 4 value in the currency.
QVector<RigaStoricoIndice> StoricoIndici(const QString& prodotto, int oggi, int colonnaOrdine = 0,
                                         bool ascendente = false);

} // namespace vestra
