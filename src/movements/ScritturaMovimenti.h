#pragma once
// The writes of the movement editors: a movement row from the typed fields,
// the mandate row and its coupon schedule, the client's reopening, the
// simulated archive, and the deletions with the emptied mandate. Each
// action is one transaction over the attached files: on any failure nothing
// of it stays, and the result says why. The questions come before: the
// callers ask them and pass the answers in.
//
// The active movement table is gsTabMovimenti; the simulated archive is a
// work table of the known names (gsTabMovLavoro).
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

#include "core/lookups/ErroreDati.h"
#include "platform/util/Convert.h"

namespace vestra {

// The typed movement as the boxes hold it. A figure box the user did not
// change carries its stored figure, which is written as it is.
struct CampiMovimento {
    QString mandato, causale;
    int data = 0;                   // day number of the movement date
    double quote = 0;               // the units member
    QString monetaImporto;          // blank: the euro code
    TestoCifra importo, spese, commissioni;
    QString monetaIndice;           // blank: the euro code
    TestoCifra valoreQuota;         // the unit-value box
    TestoCifra cambioIndice;        // the rate box of the unit-value currency
    TestoCifra perc1, perc2;
    bool quoteFisse = false;        // category type "S"
    bool extra = false;             // the Extra box
};

// The columns a save writes, worked out from the fields.
struct ColonneMovimento {
    QString mandato, causale;
    int data = 0;
    double quote = 0;
    QString monetaImp;
    double importoMon = 0, spese = 0, commissioni = 0;
    QString monetaInd;
    double indiceMon = 0, indiceCmb = 1;
    double importo = 0, indice = 0;   // in euro
    double perc1 = 0, perc2 = 0;
    // Written only when set (a copy carries them over; the editors leave
    // the table's defaults).
    std::optional<QString> rapporto, prodotto;
    std::optional<double> dataBc;
    // Columns written back as they were read (column name -> stored value,
    // Null included) in place of the figures above: a save over a loaded
    // movement whose boxes for that column did not change. MovTipo (here
    // when the Extra box is as loaded) is written back as read when the type
    // worked out reads the same, or when no other column is written anew:
    // the type marks a change, and an unchanged confirm changed nothing.
    QVariantMap invariate;
};

// The columns a movement save writes, in the order of ColonneMovimento.
const QStringList& ColonneMovimentoScritte();

// A stored movement as an editor loaded it: its boxes as the load filled
// them and the stored columns a save writes, as read. A save writes a
// column anew only when a box it is worked out from changed since the load
// (the euro amount from the amount, its currency, the rate and the date;
// the euro unit value from the unit value, its currency, the rate and the
// kind of category); the rest goes back as it was read, to its last digit.
struct MovimentoCaricato {
    CampiMovimento campi;
    QVariantMap colonne;       // column name -> stored value (Null kept)
    QString prodotto, piano;   // the product and modality boxes as loaded
};

// The columns, or the number of the field whose text is no number (11
// amount, 12 fees, 13 commissions, 16 and 17 the percentages; a blank one is
// 0). The euro amounts are those of the values being written.
struct ColonneCalcolate {
    std::optional<ColonneMovimento> colonne;
    int campoErrato = 0;
};
// With the movement as loaded, the columns whose boxes did not change are
// given back as they were read (ColonneMovimento::invariate); with none,
// a new movement, everything is worked out.
ColonneCalcolate CalcolaColonne(const CampiMovimento& c, const MovimentoCaricato* caricato = nullptr);

// The MovTipo a save writes.
// GesMovim: Extra ticked -> "I" for a new row, else kept when it was "I",
// otherwise "M"; not ticked -> kept when it was "Y", otherwise " ".
QString TipoGesMovim(bool extra, bool nuovo, const QString& tipoCaricato);
// A real save of AggMovCl (and the archive copy it makes): Extra ticked ->
// "I" when the row is new or was loaded as "I", otherwise "M"; not ticked
// -> the loaded type.
QString TipoReale(bool extra, bool creato, const QString& tipoCaricato);
// A simulated save: "X" for a movement that exists only in the simulation
// (new, or "X" before), "V" for a changed copy; an opening-balance row
// keeps "S".
QString TipoSimulato(bool creato, const QString& tipoPrecedente);

// Whether another movement of the mandate is dated that day (the movement
// itself, code escluso, does not count).
bool MovimentoGiaEsistente(const QString& mandato, int data, int escluso);

// What a save did.
struct EsitoScrittura {
    Esito esito;
    int codice = 0;       // the movement's code (the new one for a new row)
    bool nuovo = false;   // the row was created
};

// GesMovim: the movement (code 0 or a code not in the table: a new row with
// the next code), its mandate's product and modality ("00" for a blank
// one), the coupon schedule unless the mandate is of type "4", and the
// client's reopening (cliente above 0). The mandate must exist: the editor
// never creates one. Over a loaded movement (caricato), a product or
// modality box left as loaded is not written, nor the coupon schedule
// while the movement's mandate, date and amount are as stored, nor the
// reopening when nothing of the movement is written anew.
struct SalvataggioGesMovim {
    int codice = 0;
    ColonneMovimento colonne;
    QString prodotto, piano;
    bool extra = false;
    QString tipoCaricato = QStringLiteral(" ");
    int cliente = 0;
    std::optional<MovimentoCaricato> caricato;
};
EsitoScrittura SalvaGesMovim(const SalvataggioGesMovim& s);

// AggMovCl, real save: the movement row (a code not in the real table, a
// simulated one included, becomes a new row with the next real code), the
// client's reopening, the mandate's modality when it changed and, when
// copia is set, the copy into the simulated archive under the real code.
struct SalvataggioReale {
    int codice = 0;
    ColonneMovimento colonne;
    bool extra = false;
    QString tipoCaricato = QStringLiteral("I");
    int cliente = 0;
    bool copia = false;
    QString archivio;
    // The mandate's modality (ManPiano), when its box was changed; a
    // mandate the table does not hold is not created.
    std::optional<QString> piano;
};
EsitoScrittura SalvaReale(const SalvataggioReale& s);

// AggMovCl, simulated save: the archive row of that code, or a new one with
// the next simulated code.
EsitoScrittura SalvaSimulato(const QString& archivio, int codice, const ColonneMovimento& colonne);

// Before a deletion: the movement's mandate and whether it is the mandate's
// last movement (so that the user is asked about the mandate).
struct CancellazionePrevista {
    bool trovato = false;
    QString mandato;
    bool ultimo = false;
};
CancellazionePrevista PreparaCancellazione(int codice);

// Deletes the movement; with ancheMandato, when it was the mandate's last
// one, the mandate with its holders, plan rows, coupons and pension figures;
// with an archive, the archive's row of the same
// code. All or nothing.
Esito CancellaMovimento(int codice, bool ancheMandato, const QString& archivio = QString());
// Deletes the archive row of that code (none: nothing).
Esito CancellaSimulato(const QString& archivio, int codice);

// The coupon schedule of a coupon mandate at the first save of one of its
// movements (no purchase date yet): next instalment and purchase data, then
// one coupon per period from the purchase date to the maturity. A period
// below 1 or a unit other than 1 (days), 2 (months), 3 (years) stops it.
// Runs inside the caller's transaction; raises ErroreDati.
void RicostruisciCedole(const QString& mandato, int dataSalvata, double importoSalvato);

// A new row of the movement table (gsTabMovimenti) under that code, with the
// columns given and MovTipo tipo; the other columns take their defaults.
// Runs inside the caller's transaction; raises ErroreDati.
void AggiungiMovimento(int codice, const ColonneMovimento& colonne, const QString& tipo);

} // namespace vestra
