#pragma once
// The balances export as a ";"-separated text file in which every block sits
// on a fixed line, so that the user's workbook can pick each figure from a
// known row: client, totals, period, headings, a line per product at its
// placement row, the other products, then the yearly category returns.
// Lines end with CR LF; numbers are Italian. No widget: the window collects
// what the file needs, writes it and starts the spreadsheet.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "core/lookups/ErroreDati.h"
#include "services/SaldiIniziali.h"
#include "situation/EsportaSaldi.h"
#include "situation/EsportazioneSaldi.h"
#include "situation/FigureProdotto.h"

namespace vestra {

// The client's totals from a day to the end of the period: "Saldo Totale;;"
// S ";Versato;" V ";Prelev.;" P ";Trasf. +;" TP ";Trasf. -;" TN
// ";Trasf. Tot.;" TT, amounts "#,###,###,##0.00". The client's movements are
// copied into the work table MovCliSaldo; from a day after 01/01/1900 each
// mandate also gets its opening balance at that day.
struct OpzioniTotaliSaldi {
    int dataA = 0;
    bool cointestati = false;      // chkMarry
    bool mostraChiusi = false;     // CheckClose: mandates with no units count too
    bool lordo = false;
    OpzioniIndici indici;
    // The client (team) copied, with the day shift and the settings' tables
    // and causals, as the window takes them (the work table is MovCliSaldo).
    OpzioniSaldiIniziali saldi;
    // The situation's balance at dataA (its valued mandates of a class above
    // "0"), the figure its grid, statement and product lines show: S is this
    // figure, whatever the day, since the balance at the end of the period
    // does not depend on where the sums start. Without it S is summed here.
    std::optional<double> saldoSituazione;
};
struct TotaliSaldi {
    Esito esito;                   // a failed copy fails the export
    QString testo;
};
TotaliSaldi TotaliSaldiAllaData(int data, const OpzioniTotaliSaldi& o);

// The return of a product category of the client over a period, as a
// percentage "#,###,###,##0.00" ("0" when it cannot be computed): the value
// at the end against the investment plus the value at the start, over every
// mandate of the category's valued products (each movement once, however
// many holder rows name the client). The period is cut to the client's first
// movement and to the last priced day.
struct OpzioniCategoria {
    int cliente = 0;
    bool cointestazioni = false;   // joint holdings count
    // Above 0: the mandates of that team's copy (the situation moved to a
    // co-holder: mandatiSquadra, core/lookups/MovimentiCliente.h, with
    // cointestazioni as its joint holdings, the copy's) instead of the
    // client's holder rows.
    int squadra = 0;
    QString tabMovimenti = QStringLiteral("Movimenti");
    int primoMovimento = 0;        // the client's (the view's) first movement day
    int limite = 0;                // the last priced day of the situation
    bool netto = true;
    bool mandatiChiusi = false;    // mandates with no units left count
    bool percAssInvestito = true;  // PercAss "I": on the investment while under PercMax
    bool versTrasf = false;        // the divisor also takes the category's transfers in
    OpzioniIndici indici;
};
QString PercentualeCategoria(const QString& categoria, int dataDa, int dataA, const OpzioniCategoria& o);

// The dates of the setting EspSaldiDate ("date|date|..."): each text before
// a "|", trimmed, that is a date; what follows the last "|" is not one.
struct DataEspSaldi {
    QString testo;
    int giorno = 0;
};
std::vector<DataEspSaldi> DateEspSaldi(const QString& impostazione);

// ";" U1 ";" U2: the product's unit values at the start and at the end of
// the period in the amount format, each left empty when exactly 1.
QString IndiciInizioFine(const QString& prodotto, int dataInizio, int dataSituazione, const OpzioniIndici& o,
                         const QString& formatoImporti);

// ";" then three blocks of seven fields, each field followed by ";": the
// first three mandates of the product in the client's work copy (code order)
// whose annual return is not 0.00 (any, with mostraChiusi): days held, annual
// return, average cost, the product's effective investment (first block
// only), code, first day, unit value on that day. Missing blocks are empty.
QString BlocchiMandatiProdotto(const QString& prodotto, int dataSituazione, bool mostraChiusi,
                               const OpzioniFigure& figure);

// A placement row of the export (TabProdExpo): the product at that line and
// the instalments of its plans.
struct RigaPosizioneCsv {
    QString codice;
    double pac = 0, rid = 0, trasferimento = 0;
};
// The instalments the valuation gathered per sheet row (first causal list,
// second list, periodic transfers) put on the placement rows. A row whose
// product is not the one the valuation gathered for (the placement was
// changed since) keeps 0.
void AggiungiRateCsv(std::vector<RigaPosizioneCsv>& righe, const QVector<QString>& prodotti,
                     const SaldiRecenti& recenti);

// A category of the yearly block: its returns from 1990 to the current year,
// or nothing when the situation does not show it ("NC").
struct CategoriaCsv {
    QString codice;
    bool mostrata = false;
    QStringList anni;              // one text per year, when shown
};

struct DatiSaldiCsv {
    int cliente = 0;
    QString nome;
    QString cointestatari;         // the other holders' names, run together
    QString interventi;            // each followed by ";"
    QString totali;                // line 2
    int dataInizio = 0, dataSituazione = 0;
    // Placement rows by line number: entry i is line i + 1 (lines 1-4 are the
    // header, so entries 0-3 are never written at their row).
    std::vector<RigaPosizioneCsv> righe;
    std::vector<RigaAggregatoSaldi> aggregato;   // descriptions of the other products
    SaldiProdotti saldi;                         // parallel to aggregato
    double totaleSaldo = 0;
    int rigaInizioCategorie = 400;
    int annoCorrente = 2000;
    std::vector<CategoriaCsv> categorie;
    // The fund-house block from line 501, written (with its filler) only
    // when a reference product is set.
    bool casaFondi = false;
    QStringList righeCasaFondi;
    QStringList settimane;         // the weekly lines, under their heading at line 600
    // Per product: description, unit-value fields, mandate blocks.
    std::function<QString(const QString&)> descrizione;
    std::function<QString(const QString&)> indici;
    std::function<QString(const QString&)> blocchi;
};

// What the file's first line and fixed rows are read from: the other
// holders of the client's mandates, run together; the client's interventions,
// each followed by ";" (none while the visits file has no Azioni); the
// placement rows of TabProdExpo by line number; the categories of the yearly
// block (TabCategExpo, when there is one) and the line they start at (400
// without one).
QString CointestatariCsv(int cliente);
QString InterventiCsv(int cliente);
std::vector<RigaPosizioneCsv> RighePosizioneCsv();
struct CategorieEspCsv {
    QStringList codici;
    int rigaInizio = 400;
};
CategorieEspCsv LeggiCategorieEspCsv();

// The weekly series: for each week from the period start, the value held
// before its first day and the deposits less withdrawals of its seven days.
// The client's movements in products tied to unit values, dated before the
// period end, are copied once each into the work table MovWeek.
struct OpzioniSettimane {
    int cliente = 0;
    bool cointestati = false;      // chkMarry
    // Above 0: the mandates of that team's copy (mandatiSquadra, with
    // cointestati as its joint holdings) instead of the client's holder rows.
    int squadra = 0;
    QString tabMovimenti = QStringLiteral("Movimenti");
    int dataInizio = 0, dataSituazione = 0;
    bool lordo = false;
    int saldoIniOggi = 0;          // 1: a week's opening at its first day's unit values
    OpzioniIndici indici;
};
// Lines "dd/mm/yyyy;value;moved;", one per week. Raises ErroreDati.
QStringList SerieSettimanale(const OpzioniSettimane& o);
// On the rows of MovWeek: units held before the day at the previous day's
// unit value (the same day's with saldoIniOggi), in euro; and the signed
// deposits and withdrawals of the day and the six after it.
double SaldoSettimana(int data, const OpzioniSettimane& o);
double MovimentatoSettimana(int data, bool lordo);

// The fund-house block: for the client's mandates (as any holder; a team's
// by its rule) in the products of TabPellaro, the movements from the first
// day on are copied into the work table MovQuinse; then four sets of day
// sums: inflows, outflows, and both again per causal code without the codes
// of TabPellaroC. Row n of the block holds the n-th cell of each set, a cell
// being "day;amount;unit value of the reference product that day"; a set
// shorter than the longest repeats its last cell ("00:00:00;0;0" when it
// has none). Raises ErroreDati; a work table that cannot be emptied is
// told as "ERRORE NELLA PULIZIA DEL TRANSITORIO".
struct OpzioniCasaFondi {
    int cliente = 0;
    // Above 0: the mandates of that team's copy (mandatiSquadra, with
    // cointestati, chkMarry, as its joint holdings) instead of every
    // mandate the client holds a row of.
    int squadra = 0;
    bool cointestati = false;
    QString tabMovimenti = QStringLiteral("Movimenti");
    QString riferimento;           // PELLARO: the product whose unit values the cells carry
    int primoGiorno = 0;           // movements from this day on; 0 takes them all
    OpzioniIndici indici;
};
QStringList SerieCasaFondi(const OpzioniCasaFondi& o);
// The first day of the block from the setting PELLAROD: the day before its
// date, 0 when it is blank; no value when it is not a date.
std::optional<int> PrimoGiornoCasaFondi(const QString& impostazione);

// The file's bytes.
QByteArray ComponiSaldiCsv(const DatiSaldiCsv& d);

// Writes the bytes to a temporary file beside the target and puts it in the
// target's place only when complete: a failure leaves the old file as it
// was and reports "Il file <name> è in uso" with the reason below.
Esito ScriviFileSaldiCsv(const QString& file, const QByteArray& dati);

} // namespace vestra
