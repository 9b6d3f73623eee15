#pragma once
// The mandate and its holders as the mandate windows see them: the whole
// Mandati row (read through the shared Mandato reader, written here), the
// holder rows of Cointestatari, the mandate types with their letter and
// number, the mandate-code length rule and the instalment states.
//
// The writers run inside the caller's Transaction and report a refused
// write with the Italian text; a failed read raises ErroreDati.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/db/ColonneScritte.h"
#include "services/Liste.h"

namespace vestra {

// One Mandati row. Texts are trimmed ("" for a blank or Null field, stored
// back as " "); dates are day numbers (0 none).
struct RecMandato {
    QString mandato;            // ManMandato, the key
    QString prodotto;           // ManProdotto
    QString piano = QStringLiteral("00");   // ManPiano: always "00" here
    QString tipo = QStringLiteral("0");     // ManTipo, one digit
    int scadenza = 0;           // ManScadenza
    double scadenzaImp = 0;     // ManScadenzaImp
    int rata = 0;               // ManRata: first instalment or coupon
    double rataImp = 0;         // ManRataImp
    int periodo = 0;            // ManPeriodo: units between two instalments
    int tipoPeriodo = 0;        // ManTipoPeriodo: 0 none, 1 days, 2 months, 3 years
    int stato = 0;              // ManStato: position in EtichetteStatoMandato()
    QString isin;               // ManISIN
    int emissioneDat = 0;       // ManEmissioneDat
    double emissioneImp = 0;    // ManEmissioneImp
    int acquistoDat = 0;        // ManAcquistoDat
    double acquistoImp = 0;     // ManAcquistoImp
    double cedola = 0;          // ManCedola: coupon rate in percent
    double commissioni = 0;     // ManCommissioni
    double tassazione = 0;      // ManTassazione: tax rate in percent
    QString contraente;         // ManContraente (the IBAN of a current account)
    QString assicurato;         // ManAssicurato
    QString note;               // ManNote
    QString sito;               // ManSito
    QString uid;                // ManUId
    QString passWd;             // ManPassWd
    QString frazionamento;      // ManFrazionamento: kept as found
    QString percorso;           // ManPercorso
    bool das = false;           // ManDAS "S"
    QString mappa = QStringLiteral("F");    // ManMappa, the type letter
    bool chiuso = false;        // ManChiuso not blank
};

// The mandate of that code (trimmed), or none when there is no such row.
// Raises ErroreDati when the table cannot be read.
std::optional<RecMandato> LeggiRecMandato(const QString& codice);

// Writes the row: seeks the code, edits the columns named of the row found
// or adds a whole one (the key set only when adding). Inside the caller's
// Transaction. False with the Italian text in errore when the database
// refused it.
bool ScriviRecMandato(const RecMandato& m, QString* errore = nullptr,
                      const ColonneScritte& colonne = ColonneScritte::tutte());

// ---- Holders -------------------------------------------------------------

// Number of holder rows of the mandate.
int ContaIntestatari(const QString& mandato);
// CoIntestato of the holder row (mandate, client): the client who really
// holds the mandate, 0 when he holds it in his own name (any value below 1,
// Null) or when there is no such row. Raises ErroreDati on a failed read.
int IntestatoReale(const QString& mandato, int cliente);
// The holder row (mandate, client): found, it is updated, else added; a file
// may already repeat a pair, so the pair is sought first and only the first
// row found is written. CoChiuso becomes " " (a blank or Null one is left
// as stored); CoIntestato is written when `scriviIntestato` or the row is
// new. Inside the caller's Transaction; false with the Italian text when
// refused.
bool ScriviCointestatario(const QString& mandato, int cliente, int intestato, QString* errore = nullptr,
                          bool scriviIntestato = true);

// ---- Types ---------------------------------------------------------------

// The type numbers (ManTipo) that change what a mandate is.
enum NumeroTipoMandato : int {
    kTipoFondo = 0,
    kTipoTitoli = 1,
    kTipoPensione = 2,
    kTipoPac = 3,
    kTipoContoCorrente = 4,
    kTipoSoloSaldi = 9
};

// The type letter of a stored ManMappa: trimmed, "F" when blank or Null.
QString LetteraTipoMandato(const QString& manMappa);
// Position in the type list (VociTipiMandato: blank first row, then rows
// beginning with the letter) of the first row beginning with the letter;
// 0 (the blank row) when none does.
int PosizioneMappaMandato(const QList<VoceLista>& voci, const QString& lettera);
// Position of the first row whose type number is `tipo`; 0 when none.
int PosizioneTipoMandato(const QList<VoceLista>& voci, int tipo);
// The type number of a stored ManMappa through the type table; none when the
// letter names no type (or the table cannot be read).
std::optional<int> TipoDaMappa(const QString& manMappa);

// ---- Code rule -----------------------------------------------------------

// A typed mandate code against the length bounds (gyCifreMandato1 and 2):
// the trimmed text, valid when its length lies within them.
struct CodiceMandato {
    bool valido = false;
    QString codice;   // trimmed
};
CodiceMandato ControllaCodiceMandato(const QString& testo, int minimo, int massimo);

// ---- Instalment states ---------------------------------------------------

// The six labels of ManStato, position = stored value.
const QStringList& EtichetteStatoMandato();
// The period units of ManTipoPeriodo: " ", "giorni", "mesi", "anni".
const QStringList& UnitaPeriodoMandato();

} // namespace vestra
