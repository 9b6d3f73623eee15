#pragma once
// The duplication of a client's movements with new units: the movements of
// the client's mandates (where the client is the main holder) or of one
// mandate, in a period, listed and then copied, each movement once, into a
// target mandate, or into one new mandate per source mandate held by the
// target client. A copy keeps every figure of the source; only the code, the
// mandate and the type ("I", an extra movement) change.
//
// The active movement table is gsTabMovimenti (checked against the known
// names before it reaches a statement).
#include <QString>
#include <QStringList>
#include <QVector>

#include "core/lookups/ErroreDati.h"

namespace vestra {

// Which movements: the client's mandates (mandato blank: those it holds as
// main holder) or one mandate whoever holds it, dated dal..al (day numbers).
struct SelezioneCopiaMov {
    int cliente = 0;
    QString mandato;
    int dal = 2;
    int al = 0;
};

// One listed movement, as the list shows it.
struct RigaCopiaMov {
    int codice = 0;           // MovCodice of the source
    QString mandato;
    QString gruppo;           // the product's group
    QString prodotto;
    QString descrizione;
    double importo = 0;
    double quote = 0;
    double indice = 0;
};

// The movements of the selection, each once, by product group, mandate,
// date (and code). Raises ErroreDati.
QVector<RigaCopiaMov> CaricaMovimentiCopia(const SelezioneCopiaMov& s);

struct RichiestaCopiaMov {
    SelezioneCopiaMov selezione;
    int clienteDestinazione = 0;   // holds the new mandates (must exist in Clienti)
    QString mandatoDestinazione;   // blank: a new mandate per source mandate
};

struct EsitoCopiaMov {
    Esito esito;                   // a failure stops the run: what was committed stays
    int copiati = 0;
    QStringList nuoviMandati;      // created, in order
    QStringList senzaCodice;       // source mandates left out: no free code
};

inline const QString kClienteDestinazioneInesistente = QStringLiteral("CODICE NUOVO CLIENTE INESISTENTE");

// Runs the selection again and copies every movement, each in a savepoint
// of its own inside the run's transaction (the first of a source mandate
// also holds its new mandate and holder row): a failure undoes only the
// movement in hand and keeps the copies before it. A target client not in
// Clienti writes nothing.
EsitoCopiaMov DuplicaMovimenti(const RichiestaCopiaMov& r);

// The summaries the window shows after a run (lines ended by line feeds as
// written here).
QString RiepilogoSuMandato(int cliente, const QString& nomeSorgente, int copiati, const QString& mandatoSorgente,
                           const QString& mandatoDestinazione);
QString RiepilogoNuovoCliente(int cliente, const QString& nome35, int copiati);
QString RiepilogoSuCliente(int copiati, const QString& codiceSorgente, const QString& nomeSorgente,
                           const QString& codiceDestinazione, const QString& nomeDestinazione);
// The name of a new client: source name, a blank, the addition, in 35
// characters (cut or padded).
QString NomeNuovoCliente(const QString& nomeSorgente, const QString& aggiunta);

} // namespace vestra
