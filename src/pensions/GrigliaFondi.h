#pragma once
// The pension grid as rows of texts: the column layout (the 24 column codes
// of the catalogue, in the order of the layout in use, plus a last column
// holding the mandate code), the mandate rows of each category section with
// their option rows and a percentage subtotal, and the summary by total
// group. Headless: the window shows the rows as they come.
#include "core/lookups/Indici.h"

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace vestra {

constexpr int kCodiciFondi = 24;
constexpr int kColonnaFondiAssente = 99;
inline const QString kChiaveLayoutFondi = QStringLiteral("Pensioni");
inline const QString kCodiciFondiPredefiniti = QStringLiteral("000102030405060708091011121314151617181920212223");

// Heading and width (twips) of a column code of the catalogue (0..23).
QString intestazioneFondi(int codice);
int larghezzaFondi(int codice, int cifreMandato);

struct ColonnaFondi {
    int codice = -1;          // the code of the layout; above 23: a column without heading
    QString intestazione;
    int larghezza = -1;       // twips; -1 the grid's own
    bool sinistra = false;    // the position column: left aligned
};

struct LayoutFondi {
    QString codici = kCodiciFondiPredefiniti;   // CodiciColonne
    QString nome;                               // LayoutInUso
    int fisse = 3;
    bool ripiego = false;     // a stored layout could not be applied: the default
    std::vector<ColonnaFondi> colonne;          // the layout's columns (the last 1-twip one not included)
    int ColonnaPosizione = kColonnaFondiAssente, ColonnaNomeFondo = kColonnaFondiAssente;
    int ColonnaRendita = kColonnaFondiAssente, ColonnaCapitale = kColonnaFondiAssente;
    int xPosizioneDa = 0, xPosizioneA = 0, xNomeDa = 0, xNomeA = 0;
    int numeroColonne() const { return int(colonne.size()) + 1; }
};

// The layout named nome of list "Pensioni" (the default when the name is
// blank, not stored, or cannot be applied). Code "20" gets its heading only
// when the client's first movement comes before the period's first date.
// A failed read of table Layout raises ErroreDati.
LayoutFondi ImpostaLayoutGrigliaFondi(const QString& nome, int cifreMandato, int dataPrimoMovimento, int dataPrima);
// The grid column of a code in the code string (0 when absent).
int ColonnaDelCampoFondi(const QString& codici, int codice);

// A mandate's base data as the panel and the grid show them.
struct DatiBaseMandato {
    bool trovato = false;
    QString note = QStringLiteral(" ");
    QString percorso, sito, utente, password, frazionamento;
    std::array<double, 8> ImportiFondo{};   // FpImporto1..8: annuity total, 1/3, 1/2, 2/3, capital the same
};
// Mandati and FondiPensione of the mandate. ErroreDati on a failed read.
DatiBaseMandato LeggiDatiBaseMandato(const QString& mandato);
// "3 MESI" from ManPeriodo 3 and ManTipoPeriodo 2 ("" when either is not above 0).
QString TestoFrazionamento(double periodo, double tipoPeriodo);

enum class TipoRigaFondi {
    Intestazione, Mandato, Opzione, Subtotale, Separatore, Categoria, TotaleGruppo, Vuota, TotaleGenerale
};

struct RigaFondi {
    TipoRigaFondi tipo = TipoRigaFondi::Mandato;
    QStringList celle;        // numeroColonne() cells; the last one the mandate code (option rows too)
    QString mandato;          // "" on the rows without one
    double saldo = 0;         // mandate rows: the balance shown (units at the end date and the plus/minus)
};

// The sums of one category section.
struct CategoriaFondi {
    QString codice;
    QChar totale = QLatin1Char(' ');
    double vNetto = 0, vLordo = 0, tLordN = 0, tLordP = 0, tNettN = 0, tNettP = 0, pNetto = 0, pLordo = 0;
    double saldo = 0, saldoIniziale = 0, effettivoRighe = 0;
    double effettivo = 0;     // of the view, set by the summary
};

struct GruppoFondi {
    QChar totale = QLatin1Char(' ');
    double saldo = 0, effettivo = 0, versato = 0, percentuale = 0;
    // The values of the group in hand (the print reads the last group's).
    double primoNetto = 0, primoLordo = 0, prelevato = 0, effettivoLordo = 0, effettivoNetto = 0, plusMinus = 0;
    double successivo = 0, aggiuntivo = 0;   // of the view
};

struct OpzioniGrigliaFondi {
    bool lordo = false;
    int dataFine = 0;
    int basePesi = 0;                  // 0: weights on the effective investment, else on the balance
    double totaleSaldoIniziale = 0;
    QString tabMovimenti = QStringLiteral("Movimenti");   // for each mandate's first movement date
    OpzioniIndici indici;              // how unit values are read (the window's settings)
};

struct GrigliaFondi {
    std::vector<RigaFondi> righe;
    std::vector<CategoriaFondi> categorie;
    std::vector<GruppoFondi> gruppi;   // the groups shown
    double saldoMostrato = 0;          // the sum of the balances shown (the shares' base)
    int mandati = 0;                   // mandate rows
};

// Reads MovimentiFinti (with the categories' total flags) and builds the
// rows. Amounts through the display currency (FormattaImporto), empty when
// exactly 0. ErroreDati on a failed read.
GrigliaFondi RiempiGrigliaFondi(const LayoutFondi& layout, const OpzioniGrigliaFondi& o);

} // namespace vestra
