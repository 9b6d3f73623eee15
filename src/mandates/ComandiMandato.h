#pragma once
// The writes of the mandate windows, each in one transaction: the editor's
// confirm (holder row, plan rows, mandate, first coupons), the deletion of a
// mandate with everything kept per mandate, the unlinking of one holder, the
// deletion of a product no mandate uses any more, the move of mandates
// between two holders and the removal of a client's mandates before the
// client goes. A failure rolls everything back and hands the Italian text
// with the database's reason to the window.
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

#include "core/lookups/ErroreDati.h"
#include "mandates/Cedole.h"
#include "mandates/PianiPac.h"
#include "mandates/RecordMandato.h"

namespace vestra {

// ---- The editor's confirm ---------------------------------------------------

struct RichiestaConferma {
    int cliente = 0;        // the holder the editor shows (TxtCodCli)
    int intestato = 0;      // CoIntestato: the real holder, 0 none
    RighePac righe{};
    bool scriviRighe = true;        // false: the plan rows stay as stored
    bool scriviIntestato = true;    // false: CoIntestato stays as stored
    // The fields the editor writes; ManFrazionamento and ManMandato are
    // taken from the stored row (a new row gets the code).
    RecMandato record;
    // The columns of a stored row the user changed (a new row: every one).
    ColonneScritte colonne = ColonneScritte::tutte();
    // The coupon data when they allow a schedule: the whole schedule is
    // created when the mandate has no coupon row yet.
    std::optional<DatiCedole> cedole;
};
// Holder row (CoChiuso " "), plan rows, Mandati row and first coupons in one
// transaction. Nothing is written when one of them fails.
Esito ConfermaMandato(const RichiestaConferma& r);

// ---- Deletion ---------------------------------------------------------------

// Everything a mandate keeps: its movements in the movement table named
// (one of the movement tables, else refused), plan rows, coupons, the
// Mandati row and every holder row. Inside the caller's Transaction; false
// with the Italian text when refused.
bool CancellaDatiMandato(const QString& mandato, const QString& tabellaMovimenti, QString* errore = nullptr);

// The editor's deletion of a mandate, in one transaction. `prodotto` gets
// the product code of the deleted row ("" when none) and `prodottoLibero`
// whether no other mandate uses it (the window then offers to delete it).
Esito EliminaMandato(const QString& mandato, const QString& tabellaMovimenti, QString* prodotto = nullptr,
                     bool* prodottoLibero = nullptr);
// The product row and its multi-partner split, in one transaction.
Esito EliminaProdottoMandato(const QString& prodotto);
// The holder row (mandate, client) alone: the mandate and its other holders
// stay.
Esito ScollegaIntestatario(const QString& mandato, int cliente);

// ---- Moving mandates between two holders -----------------------------------

// A mandate of a client as the move window lists it.
struct MandatoIntestatario {
    QString mandato;        // trimmed
    QString prodotto;       // trimmed
    QString descrizione;    // trimmed
};
// The mandates the client holds whose Mandati and TabProdotti rows exist, in
// mandate order; one statement. Raises ErroreDati on a failed read.
QVector<MandatoIntestatario> MandatiDelCliente(int cliente);
// The line of the list: the code padded to n, "-", the product cut or
// padded to 9, "-", the description.
QString RigaMandatoIntestatario(const MandatoIntestatario& m, int n);

// Moves the mandates named from one client to the other: the old holder's
// row deleted, the new holder's added (CoIntestato 0, CoChiuso " ") unless
// it exists. When anything moved, both clients' CliCategoria becomes
// "ZZZZZ" when they hold no mandate any more, else "". One transaction.
Esito SpostaMandati(int cliente1, int cliente2, const QStringList& da1a2, const QStringList& da2a1);

// ---- A client's mandates before the client goes ------------------------------

struct MandatoMovimenti {
    QString mandato;        // CoMandato as stored
    int movimenti = 0;
};
// The client's holder rows in mandate order with the movements of each
// mandate in the movement table named; one statement. Raises ErroreDati on a
// failed read (also for a table that is not a movement table).
QVector<MandatoMovimenti> MandatiConMovimenti(int cliente, const QString& tabellaMovimenti);

// The step that failed: 0 none, 1 movements, 2 mandates, 3 holder rows.
struct EsitoCancellazioneCliente {
    int passo = 0;
    QString errore;
    bool ok() const { return passo == 0; }
};
// Mandates the client holds alone lose movements, plan rows, coupons,
// pension figures (FondiPensione), the Mandati row and the holder row; of
// the mandates held jointly only the client's holder row goes. One
// transaction: a failure leaves everything.
EsitoCancellazioneCliente CancellaMandatiCliente(int cliente, const QString& tabellaMovimenti);
// The text of a failed step ("Errore in cancellazione dei Movimenti", ...).
QString MessaggioCancellazioneCliente(int passo);

} // namespace vestra
