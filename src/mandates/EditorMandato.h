#pragma once
// What the mandate editor asks of the data, without widgets: the product of
// the mandate with its class and the data it hands to the mandate, the
// investment paths, whether the mandate has movements, a client's name, the
// proposed instalment amount and the period check. Reads only; codes are
// always bound.
#include <QString>
#include <QStringList>
#include <optional>

#include "mandates/products/RecordProdotto.h"

namespace vestra {

// The product code as the editor holds it: trimmed, a numeric code shorter
// than 4 characters padded with zeros ("12" -> "0012").
QString CodiceProdottoMandato(const QString& testo);

// The product of the editor's code field: found or not, its description and
// its good/bad class (the first character of BuoniCattivi read as a number:
// a blank class gives "0"; empty when not found).
struct ProdottoMandato {
    QString codice;        // padded
    bool trovato = false;
    QString descrizione;
    QString classe;
};
// A blank code is "found" with everything empty. Raises ErroreDati on a
// failed read.
ProdottoMandato LeggiProdottoMandato(const QString& testo);

// The product data a mandate takes: each field as the editor shows it
// (numbers as plain Italian text, dates as "00"/"00"/"0000"); a date the
// product does not have is left out (the mandate's boxes keep their text).
struct DatiProdotto {
    QString isin;
    QString periodo;
    int tipoPeriodo = 0;
    std::optional<QStringList> emissione;   // day, month, year
    QString emissioneImp;
    QString tasso;
    QString tassazione;
    std::optional<QStringList> scadenza;    // day, month, year
    QString scadenzaImp;
};
// None when there is no product of that code.
std::optional<DatiProdotto> DatiDalProdotto(const QString& codice);

// The three boxes of a stored day number: blank for 0.
QStringList CampiGiorno(int giorno);
// A number as the editor's boxes show it ("2,5", "10000", "0").
QString TestoNumero(double valore);

// The investment paths: a blank entry " ", then the trimmed codes of
// Percorsi in the order read. A missing table (or any error) ends the list
// where it got to.
QStringList CaricaPercorsi();

// 1 when the mandate has movements in the movement table named, else 0 (also
// when the table name is not one of the movement tables, or the read failed).
int MandatoHaMovimenti(const QString& mandato, const QString& tabellaMovimenti);

// The trimmed name (CliRagsoc) of a client, none when there is no such
// client. Reads only: the current client of the session is not touched.
std::optional<QString> NomeCliente(int codice);

// The proposed instalment: purchase amount x coupon rate / 100, formatted
// "#,###,###,##0.00"; empty when it is not above 0.
QString CalcolaPrezzoRata(const QString& acquisto, const QString& cedola);

// The period check of the unit list: 0 passed, 9 failed with the message
// and where the focus goes.
struct ControlloPeriodo {
    int giI = 0;
    QString messaggio;
    bool fuocoSuLista = false;   // true: the unit list; false: the count box
};
// unita: position in the list (0 or below: none); testo: the count box's
// text (its leading number counts); listaVisibile: a hidden list is never
// checked.
ControlloPeriodo ControllaPeriodo(int unita, const QString& testoUnita, const QString& testo, bool listaVisibile);

} // namespace vestra
