#pragma once
// The balances export of the client situation: its settings and file name,
// the format a file name selects, the valuation grouped by product and
// currency, and the per-product lists the export writers read. No widget:
// the export panel of the window asks here and shows the messages.
#include <QString>
#include <vector>

#include "core/lookups/ErroreDati.h"
#include "core/lookups/Indici.h"
#include "situation/FigureProdotto.h"

namespace vestra {

// The export settings of the local settings file, read every time the panel
// opens or the base-panel button exports.
struct ImpostazioniFileEspSaldi {
    QString nomeCli;          // [ESPSALDI] NOMEXCLI, first character: "1" one file per client
    QString cartella;         // [ESPSALDI] PATH, without a closing separator
    QString file;             // [ESPSALDI] FILE, name without extension
    QString ext;              // [ESPSALDI] EXT: also the format
    int giorni = 40;          // [PARAMETRI] EspSaldiG, 0 to 255
    QString colonne;          // [PARAMETRI] EspSaldiC, exactly 8 characters
    QString foglio;           // [PARAMETRI] EspSaldiF

    // Folder, "/", name, ".", extension.
    QString nomeFile() const;
};

struct LetturaImpostazioniEspSaldi {
    ImpostazioniFileEspSaldi imp;
    Esito esito;              // a setting out of its range: the message names the key
};

// Reads the export settings of fileIni for the client. A per-client file
// (NOMEXCLI "1") lives in cartellaTesti as "XK" + the six-digit code, whatever
// PATH says; otherwise a blank PATH means cartellaBase, a blank FILE "Saldi"
// and a blank EXT "csv". An EspSaldiG that is a number outside 0-255 is
// refused (the setting counts days in a byte).
LetturaImpostazioniEspSaldi NomeFileEspSaldi(const QString& fileIni, int cliente, const QString& cartellaBase,
                                             const QString& cartellaTesti);

// The average-yield workbook settings ([PARAMETRI] EspSaldRmP, EspSaldRmF,
// EspSaldRmY, EspSaldRmX), read every time the yield step runs.
struct ImpostazioniRendMedio {
    QString file;
    QString foglio;
    int riga = 0;             // 0: not set
    int colonna = 0;          // 0: not set
    QString chiaveErrata;     // the key whose value is no whole number in 1-32767
};
ImpostazioniRendMedio LeggiImpostazioniRendMedio(const QString& fileIni);

// What an export file's extension asks for.
enum class FormatoEspSaldi {
    Csv,          // "csv"
    Cartella,     // a workbook: "xlsx" or "ods"
    Xls,          // the old binary workbook, which the program cannot write
    Sconosciuto   // anything else
};
FormatoEspSaldi formatoEspSaldi(const QString& ext);
// The message for a file the export cannot write (Xls, Sconosciuto); empty
// for the formats it writes.
QString messaggioFormatoEspSaldi(const QString& nomeFile, FormatoEspSaldi formato);

// A file chosen in the file dialog, split as the settings keep it: its folder,
// its name without the last extension and that extension ("conto.2007.csv"
// gives "conto.2007" and "csv"; a name without a dot an empty extension).
struct FileSceltoEspSaldi {
    QString cartella;
    QString file;
    QString ext;
};
FileSceltoEspSaldi DividiFileEspSaldi(const QString& percorso);
// Stores the three in [ESPSALDI] PATH, FILE, EXT.
void ScriviFileEspSaldi(const QString& fileIni, const FileSceltoEspSaldi& f);

// One row of the valuation grouped by product and currency.
struct RigaAggregatoSaldi {
    QString prodotto;
    QString moneta;
    QString descrizione;
    double quote = 0;         // Sum(FinQuote)
    double plusMin = 0;       // Sum(FinRNetto): the share held as plain amounts, in euro
    double saldoIniziale = 0; // Sum(FinSaldoI)
    double investito = 0;     // Sum(FinEffett)
    double versato = 0;       // deposits, gross or net
    double trasferito = 0;    // transfers in, gross or net
    double saldo = 0;         // Sum(FinSaldo): the valuation's balances, in euro
};

// The valuation left in MovimentiFinti, one row per product of TabProdotti and
// currency, ordered by product then currency; products of class "0" are
// outside the classification and left out, as the grid and its totals leave
// them. Raises ErroreDati.
std::vector<RigaAggregatoSaldi> AggregatoSaldi(bool lordo);

// What the per-product lists need besides the aggregate.
struct OpzioniSaldiProdotti {
    int dataInizio = 0;              // first day of the period
    int dataSituazione = 0;          // valuation day
    int dataPrimoMovimento = 0;      // the client's first movement, whole day
    OpzioniIndici indici;
    OpzioniFigure figure;            // for the opening value of a product
};

// One entry of the per-product lists.
struct SaldoProdotto {
    QString codice;
    double saldo = 0;                // at the valuation day, in euro
    double saldoIniziale = 0;
    double investito = 0;            // effective investment
    double versato = 0;              // deposits plus transfers in
};

struct SaldiProdotti {
    std::vector<SaldoProdotto> prodotti;
    double totaleSaldoIniziale = 0;
};

// The per-product lists of the aggregate, in its order: the balance the
// valuation gave the product's mandates (the figure the grid, the statement
// and the totals show, so that the lines add up to the situation's total);
// the opening balance of the valuation when the period starts after the
// client's first movement, else the value of the product on that first day.
// Raises ErroreDati.
SaldiProdotti PreparaSaldiProdotti(const std::vector<RigaAggregatoSaldi>& righe, const OpzioniSaldiProdotti& o);

} // namespace vestra
