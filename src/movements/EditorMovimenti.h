#pragma once
// What the two movement editors (GesMovim and AggMovCl) read and work out
// without a window: a stored movement, the first holder of a mandate, the
// product and its category, the movement-date window's limits, the proposed
// units and the commission share. Database failures raise ErroreDati.
#include <QDate>
#include <QString>
#include <QVariantMap>
#include <optional>
#include "platform/util/Convert.h"
#include "services/ProdottiRicerca.h"   // CalcolaFee

namespace vestra {

// A stored movement as the editors load it. A Null column reads as blank or
// 0; the three columns whose Null the load tells apart keep it.
struct RigaMovimento {
    int codice = 0;
    QString tipo = QStringLiteral(" ");    // MovTipo, " " when Null
    QString mandato;
    QString causale;
    int data = 0;                           // day number, 0 when Null
    std::optional<QString> monetaImp;       // Null: the load shows the euro code
    double importoMon = 0;
    double spese = 0;
    double commissioni = 0;
    std::optional<QString> monetaInd;       // Null: the euro code
    std::optional<double> indiceCmb;        // Null: 1
    double perc1 = 0;
    double perc2 = 0;
    double quote = 0;
    double indiceMon = 0;                   // MovIndiceMon, MovIndice when that is Null
    // The columns a save writes, as stored (Null kept): what a save over
    // the loaded movement writes back where the user changed nothing.
    QVariantMap salvate;
};

// The movement of that code in a movement table (the active one or a
// simulated archive); nothing when there is none. A table name that is not
// a movement table raises ErroreDati before anything is read.
std::optional<RigaMovimento> LeggiMovimento(const QString& tabella, int codice);

// The holder a loaded movement shows: the first holder row of the mandate
// (in the order of the mandate's holder index), with the client's name.
struct TitolareMandato {
    int cliente = 0;
    QString nome;           // blank when the client is not in Clienti
};
std::optional<TitolareMandato> PrimoTitolareMandato(const QString& mandato);

// Whether the client is one of the mandate's holders.
bool TitolareDelMandato(const QString& mandato, int cliente);

// The name of a client, blank when there is no such client.
QString NomeClienteMovimento(int cliente);

// Product and modality of a mandate; nothing for a mandate not in Mandati.
struct MandatoMovimento {
    QString prodotto;
    QString piano;
};
std::optional<MandatoMovimento> LeggiMandatoMovimento(const QString& mandato);

// The product a code names in the master (by the code rule: a stored key
// finds its own row): its key, description and currency (the euro code when
// it has none). Nothing for a blank code or a code not in the master.
struct ProdottoMovimento {
    QString chiave;   // the product's stored key, blanks included
    QString descrizione;
    QString moneta;
};
std::optional<ProdottoMovimento> LeggiProdottoMovimento(const QString& codice, const QString& codEuro);

// The type of the product's category (" " when the product or its category
// is missing) and the product's currency (the euro code when missing).
// Type "S": the product is not tied to unit values, units and unit value
// are 1.
struct TipoCategoria {
    bool trovato = false;
    QString tipo = QStringLiteral(" ");
    QString moneta;
    bool quoteFisse() const { return tipo == QLatin1String("S"); }
};
TipoCategoria LeggiTipoCategoria(const QString& prodotto, const QString& codEuro);

// How many days after today a movement may be dated: funds (GGFONDI: 0,
// missing or not a number 3, at most 10) and policies (GGPOLIZZE: 30, at
// most 45).
struct GiorniFinestra {
    int fondi = 3;
    int polizze = 30;
};
GiorniFinestra GiorniFinestraData(const QString& ggFondi, const QString& ggPolizze);
// The same from the shared settings file.
GiorniFinestra GiorniFinestraDaIni();

// Where a movement date falls against today: before 20/12/1962 or later
// than today plus the allowed days is wrong; after today, or more than 180
// days back, it is to be confirmed.
enum class FinestraData { Valida, Errata, Futura, Vecchia };
FinestraData VerificaDataMovimento(int giorno, int oggi, int giorniConsentiti);

// Whether a currency code is known: the euro code (and, where given, the
// lira code) without looking, any other by its row in TabNazioni.
bool MonetaConosciuta(const QString& codice, const QString& codEuro, const QString& codLire = QString());

// The movement date of the three boxes, read strictly: day, month and year
// must form a real date (31/02 does not), the year from 100 to 9999.
std::optional<QDate> DataDaCampi(const QString& giorno, const QString& mese, const QString& anno);
// "dd/mm/yyyy" of the boxes when they form a date, else of today.
QString TestoDataMovimento(const QString& giorno, const QString& mese, const QString& anno);


// The unit value a movement is proposed with: that of the unit-value
// look-up, except that a product bound to unit values with none stored at
// all has none (0), so that no units are proposed from a made-up 1.
double ValoreQuotaMovimento(const QString& prodotto, int data, QString* moneta = nullptr);

// The proposed units of a movement, from the amount net of fees and
// commissions ("+" causals only, and only a fee whose text sorts after "0"),
// converted to the unit value's currency, divided by the unit value,
// corrected for a lira amount and rounded to three decimals.
struct DatiQuote {
    TestoCifra importo, spese, commissioni;   // the boxes (their figures when unchanged)
    QString segnoCausale;                   // "+", "-", "N" or blank
    QString monetaImporto, monetaIndice;    // trimmed codes
    double cambioImporto = 1;               // units of the amount currency per euro
    double cambioIndice = 1;                // the rate box of the unit-value currency
    double valoreQuota = 0;                 // V, in the unit value's currency
    bool quoteFisse = false;                // category type "S"
    QString codLire = QStringLiteral("LIT");
    double lireEuro = 1936.27;
};
// Nothing when the unit value is 0 (no units can be proposed).
std::optional<double> QuoteProposte(const DatiQuote& d);

} // namespace vestra
