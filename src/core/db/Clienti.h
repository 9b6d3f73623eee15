#pragma once
// The current client (sessione().gCliente) and the current linked person
// (sessione().gClienteCollegato): their readers, the last-visit query and the new
// client writers. They show nothing: a failure comes back with its message,
// which the windows show (core/ui/ClientiAvvisi.h).
#include "core/Sessione.h"
#include <QString>
#include <QVariant>
#include <array>
#include <optional>

#include "core/lookups/ErroreDati.h"
#include "platform/db/ColonneScritte.h"

namespace vestra {

struct RecCliente;

void PulisciCliente();
// Fills gCliente with the client of that code (cleared when there is none).
// The row is read into a scratch record and assigned only when the whole
// read succeeded: an error never leaves a record that mixes two clients,
// and gives "ERRORE NELLA TABELLA CLIENTI". The shared table is opened (one
// attempt) and closed again only when it was not open.
Esito CaricaCliente(int codice);
// Code, name and pairing of the client of that code ("???" when there is
// none); a failed open of the table comes back as its message.
Esito CaricaNomeCliente(int codice);
void PulisciClienteCollegato();
Esito CaricaClienteCollegato(int codice);
// Latest visit of the current client on or before the limit (any date when
// the limit is 0 or less); 0 when there is none or on any error.
int UltimaVisitaCliente(int limite);
// The action of the current client's periodic appointment of that month.
QString AzioniAppuntamentiGiorno(int mese);

// The display name: trimmed name, then " >" and the trimmed extension when
// there is one.
QString NomeVisualizzatoDa(const QString& ragsoc, const QString& estesa);

// The code of a client with exactly that name, if there is one.
std::optional<int> ClienteConNome(const QString& nome);

// A client write: the code and, on failure, "Errore in scrittura: ..." with
// the engine's reason.
struct ClienteScritto {
    int codice = 0;
    Esito esito;
};
// Writes gCliente under a new name as a prospective client, with the next
// code below the reserved ones (taken inside the write transaction). On
// failure the code is 0.
ClienteScritto ScriviClientePotenziale(const QString& nome);
// Writes gCliente as a new client with the given code or, for 0, the next
// free one. The code written, or the code passed in when it exists already
// or the write failed.
ClienteScritto ScriviCliente(int codice);

// Reserved high codes: automatic numbering stays below them.
inline constexpr int kCodiceLimitePotenziali = 999999998;
inline constexpr int kCodiceLimiteScritti = 999999999;


// ---- The client editors' writes --------------------------------------------

// The two editions of the client editor write different columns.
enum class EdizioneCliente { Standard, Rete };

// Highest automatic code of each edition: new codes stay below it.
inline constexpr int kCodiceLimiteStandard = 9999999;
inline constexpr int kCodiceLimiteRete = 999999998;
// How many characters of the name the record keeps.
inline constexpr int kLarghezzaNomeEditor = 81;

// The code a new client gets: 1 + the highest code below the bound in
// Clienti and in every table that keeps rows by client code (telephones,
// linked persons, pairings, teams), so that a new client never inherits
// the rows of a deleted one. ok false on an engine error.
int ProssimoCodiceCliente(int limite, bool& ok);

// The visit plan of twelve month flags, January first: "S" or " " per month,
// then "S" when no month is planned, else " ".
QString VisiteDaMesi(const bool (&mesi)[12]);
// The day number of a date typed in three boxes, 0 when it is not a date; a
// year of two digits or fewer is 2000-2029 below 30, else 1900-1999.
int GiornoDaCaselle(const QString& giorno, const QString& mese, const QString& anno);

// Stores the client of the editor (Confirm): the columns of the edition,
// texts trimmed (" " when empty, cut to the width first), the five
// fixed-width columns blank-padded. solaInserzione (a new client with an
// automatic code) only inserts: an existing row is refused, never changed.
// Otherwise an existing row is updated and a missing one inserted. An
// inserted row starts closed ("ZZZZZ"), with no team (" ") and no pairing
// (0); the team and pairing columns are never written here. The last visit
// is read afresh from the visits file. ClientiNew loses the client's row.
// One transaction: on failure nothing is stored and the message is
// "Errore in scrittura: operazione impossibile" with the engine's reason.
// The record written comes back in scritto.
// An existing row gets only the columns of the edition named in `colonne`
// (the ones whose boxes the user changed), and the last visit only when the
// visits file gives another one than stored; a new row gets every column of
// the edition, its category (closed "ZZZZZ", or open " ") as given.
Esito ConfermaCliente(const RecCliente& cliente, EdizioneCliente edizione, bool solaInserzione,
                      RecCliente* scritto = nullptr, const ColonneScritte& colonne = ColonneScritte::tutte());
// Removes the client's rows of Clienti and ClientiNew in one transaction.
Esito EliminaCliente(int codice);
// Removes the client's row of ClientiNew (none: nothing to do).
Esito CancellaClienteNuovo(int codice);
// The actions of the client's twelve periodic appointments (dated the first
// of each month of 1900), January first, with one query; "" for a month
// without one. As AzioniAppuntamentiGiorno, month by month.
std::array<QString, 12> AzioniAppuntamentiAnno(int codice);

} // namespace vestra
