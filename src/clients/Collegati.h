#pragma once
// The persons linked to a client (CliCollegati) as the linked-person editor
// writes them, their namesakes, the kinds of link, and the contact lists
// (numbers and other values by type) of linked persons (TabTelColl) and of
// clients (TabTelefoni). Every value is bound; each write is one
// transaction, and a failure stores nothing and comes back with
// "Errore in scrittura: operazione impossibile" and the engine's reason.
#include <QString>
#include <QStringList>
#include <QVector>

#include "clients/EditorCliente.h"
#include "core/RecCliente.h"
#include "core/lookups/ErroreDati.h"
#include "platform/db/ColonneScritte.h"

namespace vestra {

// Automatic codes stay below it.
inline constexpr int kCodiceLimiteCollegati = 999999999;

// 1 + the highest code below the bound (1 for an empty table); ok false on
// an engine error.
int ProssimoCodiceCollegato(bool& ok);
// Whether the person's row is stored.
bool CollegatoMemorizzato(int codice);

// Stores the person by its code (inserted when missing, else updated):
// texts trimmed, " " when empty, the sex as its one character, the birth
// date as a day number (0: none). A stored row gets only the columns named
// (the ones whose boxes the user changed).
Esito ConfermaCollegato(const RecClienteCollegato& c, const ColonneScritte& colonne = ColonneScritte::tutte());

// Removes the person and its contacts in one transaction. rimossi: the
// persons removed (0 for a code never stored, which is no failure).
Esito EliminaCollegato(int codice, int* rimossi = nullptr);

// Stores a client of the registry as a new linked person of `base`, with
// the next code and no kind of link, in one transaction. The code written
// (0 on failure).
struct CollegatoCopiato {
    int codice = 0;
    Esito esito;
};
CollegatoCopiato CopiaClienteInCollegato(const RecCliente& cliente, int base);

// The linked persons (of every base client) named exactly `nome`, the
// person `escluso` left out: "CLIENTE COLLEGATO GIA' ESISTENTE!" with one
// line "codice = <code>" each; the last one's code (0 none).
Omonimi CercaOmonimi(const QString& nome, int escluso);

// The kinds of link (TipiCollegati), in the order stored.
QStringList TipiCollegamento();
// The name of a client of the registry ("" when there is none).
QString NomeClienteBase(int codice);

// ---- Contacts -----------------------------------------------------------------

enum class TabellaContatti { Collegati, Clienti };   // TabTelColl, TabTelefoni

struct Contatto {
    qint64 riga = 0;    // the row's id (0: not stored yet)
    int cliente = 0;
    QString tipo;
    QString numero;
};
// The contacts of a person or client, ordered by type (colonna 0) or by
// number (colonna 1), ascending or not; ok false when they could not be
// read.
QVector<Contatto> LeggiContatti(TabellaContatti t, int cliente, int colonna, bool crescente, bool* ok = nullptr);
// Whether the type is a code of TipiTelefono.
bool TipoTelefonoEsiste(const QString& tipo);
// Stores one contact (inserted when riga is 0, which then gets the new id).
Esito ScriviContatto(TabellaContatti t, Contatto& c);
Esito EliminaContatto(TabellaContatti t, qint64 riga);

} // namespace vestra
