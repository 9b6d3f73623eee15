#pragma once
// The catalogue of interventions (TabAzioni) and the work on a client's list
// of interventions (Azioni) and on a month's periodic-visit reasons, both
// edited on a copy in the work table WkAzioni. Codes are bound
// everywhere: a quote in a code is just a character.
#include <QString>
#include <QVector>
#include <optional>

#include "core/CodiciTabelle.h"
#include "core/lookups/ErroreDati.h"

namespace vestra {

struct RigaAzione {
    QString TbaCodice;
    QString TbaDescrizione;
    int TbaColore = 0;     // a Null colour reads as black
    QString chiave;        // the code as stored, blanks included (the key its commands act on)
};

// ---- The catalogue ----------------------------------------------------------
int ContaAzioni();
// The row of the code itself, in whichever shape it is stored, else the
// first code that starts with `prefisso`, blanks around a stored code and
// case aside (core/CodiciTabelle, TrovaCodiceCheInizia).
std::optional<RigaAzione> CercaAzione(const QString& prefisso);
// The next (avanti) or previous row in key order: after the row shown, by
// its key as stored (a code stored with blanks steps past itself and its
// twins in their order), else after the code typed, trimmed.
std::optional<RigaAzione> AzioneVicina(const CodiceIndicato& codice, bool avanti);
// Rewrites the row the code names (the row a window shows, else the code
// typed; a stored key given back names its own row, which keeps its key),
// or adds the trimmed code, in one transaction. A row that is there gets
// only the values the user changed (descrizioneCambiata, coloreCambiato):
// a confirm that changed nothing leaves it as stored, a Null colour and a
// description's blanks included; a new row gets both.
Esito SalvaAzione(const CodiceIndicato& codice, const QString& descrizione, int colore,
                  bool descrizioneCambiata = true, bool coloreCambiato = true);

// How many Azioni rows carry the row the code names (deleted ones too), and
// how many clients have appointments of it (deleted ones too), each code
// read by the rule every look-up reads it by.
int ControllaClientiAzione(const CodiceIndicato& codice);
int ControllaAppuntamentiAzione(const CodiceIndicato& codice);
// The two questions asked before a deletion (n > 0).
QString DomandaClientiAzione(int n);
QString DomandaAppuntamentiAzione(int n);
// Removes the catalogue row the code names (only it) and marks deleted the
// clients' interventions and the appointments of that row, all in one transaction: on failure nothing
// changes and the message is "NON CANCELLO " + code.
Esito EliminaAzione(const CodiceIndicato& codice);
// The two cascades, for a caller that holds the transaction.
bool CancellaAzioniClienti(const QString& codice);
bool CancellaAppuntamentiAzione(const QString& codice);

// ---- The list being edited (WkAzioni) ------------------------------------------
// Both ordered by description.
QVector<RigaAzione> LeggiCatalogo();
QVector<RigaAzione> LeggiElencoLavoro();
// Adds the catalogue row under its stored key (the trimmed code when it has
// none) unless that key is already listed: false when listed.
bool AggiungiElencoLavoro(const RigaAzione& r);
// Removes the listed row of that stored key.
void TogliElencoLavoro(const QString& chiave);

// Client interventions: each live row of the client is listed with the
// catalogue row its code names (core/CodiciTabelle: the row stored exactly
// so first), under that row's stored key; a code the catalogue no longer
// holds is not listed.
Esito PreparaInterventiCliente(int cliente);
// Makes the client's live rows the list (rows marked "S" are kept), in one
// transaction: a stored row whose intervention is still listed stays as it
// is stored, the others go, and a listed intervention no stored row names is
// added under its catalogue key. On failure the stored rows stay as they
// were.
Esito SalvaInterventiCliente(int cliente);

// Periodic-visit reasons of a month: the live templates of the client whose
// code is in the catalogue become the list.
Esito PreparaMotiviVisita(int cliente, int mese);
// Marks deleted every template of the client and month, then brings back or
// adds one live template (state "A", year mark 0) per listed code, in one
// transaction. Appointments of that month in real years are not touched.
Esito SalvaMotiviVisita(int cliente, int mese);

// The message of a failed set-up of the two list windows.
QString MessaggioInterventiNonPronti();

// Window geometry of the client-interventions window: the top wanted by the
// opener (a negative v means -v - 5600), and the grid heights (twips).
int PosizioneVerticaleInterventi(int plPosY);
int AltezzaElenco(int righe, int altezzaRiga, int massimo);

} // namespace vestra
