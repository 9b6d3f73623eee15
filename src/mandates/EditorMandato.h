#pragma once
// What the mandate editor asks of the data, without widgets: the product of
// the mandate with its class and the data it hands to the mandate, the
// investment paths, whether the mandate has movements, a client's name, the
// proposed instalment amount and the period check. Reads only; codes are
// always bound.
#include <QString>
#include <QStringList>
#include <optional>

#include "core/CodiciTabelle.h"
#include "mandates/products/RecordProdotto.h"

namespace vestra {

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

// ---- Checks of the boxes that need no look-up ------------------------------

// What a box of a date is: day, month or year of the issue (5-7), purchase
// (10-12), first instalment (16-18), maturity (21-23) or plan-row start
// (35 + 5r to 37 + 5r) date; Nessuno for any other box.
enum class RuoloData { Nessuno, Giorno, Mese, Anno };
RuoloData RuoloCampoData(int campo);
// The check of a date box: 0 passed, else the box's number. A day box fails
// above 31, a month box above 12 (leading number, blank 0); a year box
// fails unless the three boxes form a valid day/month/year date, are all
// blank or read "00/00/0000".
int ControllaCampoData(int campo, const QString& giorno, const QString& mese, const QString& anno);
// The IBAN of a current account: 0 passed, else the first failing part
// (91 country, 92 check digits, 93 CIN, 94 ABI, 95 CAB, 96 length under 27).
// No check-digit computation.
int ControllaIban(const QString& testo);
// The check of a figure box (prices 8, 13, 24, rate 14, taxation 15,
// instalment 19, fees 20, plan-row amounts 33 + 5r): 0 for a figure or a
// blank box, else the box's number for a text no reading of numbers fits
// ("1,2,3"), which is not stored as 0. Any other box: 0.
int ControllaCifraMandato(int campo, const QString& testo);
// Those figure boxes, in the order they are met.
const QList<int>& CampiCifraMandato();
// The message of an error number of the editor's boxes ("" for none).
QString MessaggioErroreMandato(int numero);
// The box that takes the focus back after that error: a date's day box, the
// IBAN box 25 for 91-96, the box itself otherwise.
int CampoErroreMandato(int numero);

} // namespace vestra
