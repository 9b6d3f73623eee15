#pragma once
// The multi-criteria client search behind the client search window: the
// statement built from the criteria (every typed text travels as a bound
// value), the clients it finds as typed rows, and the two prints of the
// list (client list with telephones, address labels) filled into the print
// work tables.
//
//     CriteriRicercaClienti c;
//     c.nome = QStringLiteral("ROSSI");
//     const SqlRicercaClienti q = sqlRicercaAnagrafiche(c);
//     EsitoRicercaAnagrafiche e = cercaAnagrafiche(q);
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>
#include <array>

#include "core/lookups/ErroreDati.h"

namespace vestra {

struct CriteriRicercaClienti {
    // The texts of the criteria fields as they stand (trimmed here). A
    // criterion applies when its trimmed text is not empty; "*" and "?"
    // typed by the user are wildcards, any other character is literal.
    QString partitaIva;      // start of CliPartitaIva
    QString codiceFiscale;   // start of CliCodiceFiscale
    QString nome;            // anywhere in CliRagsoc
    QString cap;
    QString provincia;
    QString sesso;           // first character of the kind chosen ("" none)
    QString telefono;        // anywhere in CliTelefono
    // The map codes, as their boxes hold them (a key picked keeps its
    // blanks): a code that names a row of its code table lists the clients
    // holding that row, in any shape; another text is the start of the code.
    QString attivita;
    QString relazione;
    QString referenze;
    QString riconosci;
    std::array<bool, 12> mesi{};   // months with a planned visit, January first
    bool abbinati = false;   // only clients in a visit pairing
    bool gruppi = false;     // only clients in a team
    bool chiusi = false;     // only closed clients (category "ZZZZZ"); else none of them
    QString azione;          // intervention: its catalogue key, or a code typed ("" none); clients with a live one
    int colonnaOrdine = 0;   // list column that orders the rows (0 to 19)
    int pulsanteOrdine = 1;  // 1 ascending, anything else descending
};

// The month pattern: "S" for a chosen month, "?" for the others.
QString patternMesi(const std::array<bool, 12>& mesi);

// The order expression of a list column and a direction (" ASC"/" DESC").
QString ordineRicercaAnagrafiche(int colonna, int pulsante);

struct SqlRicercaClienti {
    QString tabella = QStringLiteral("Clienti");
    QString condizioni;     // " WHERE ..." over the table (for Clienti never empty: the closed filter always applies)
    QVariantList binds;     // of condizioni, in order
    QString ordine;         // the ORDER BY expression, kept apart from the criteria
    // The whole statement reading the given columns of Clienti.
    QString sql(const QString& colonne) const;
};
SqlRicercaClienti sqlRicercaAnagrafiche(const CriteriRicercaClienti& c);

// One client as the search list shows it. Texts are as stored (a null is "").
struct ClienteTrovato {
    int codice = 0;
    int abbinamento = 0;
    int gruppo = 0;          // the team number held in CliRagsocEstesa (0 none)
    QString ragsoc;
    QString indirizzo;
    QString cap;
    QString localita;
    QString provincia;
    QString nazione;
    QString sesso;
    QString codiceFiscale;
    QString contoCo;
    QString attivita;
    QString relazione;
    QString referenze;
    QString riconosci;
};

struct EsitoRicercaAnagrafiche {
    bool ok = true;
    QString errore;                    // the engine's reason when !ok
    QVector<ClienteTrovato> righe;     // empty when !ok: never half a list
};
EsitoRicercaAnagrafiche cercaAnagrafiche(const SqlRicercaClienti& q);

// What the header of the two prints shows: the criteria as they stand.
struct TestataStampaClienti {
    std::array<QString, 5> campi;   // fields 1 to 5 (P.I., C.F., name, CAP, province)
    QString telefono;
    QString azione;                 // the action chosen, as the list shows it
    bool chiusi = false;
    bool abbinati = false;
    bool gruppi = false;
};

// The label name of a client: the name without trailing blanks, rid of
// trailing "*" and "=", trimmed, then rid of trailing digits (trimming
// again after each).
QString nomeEtichetta(const QString& ragsoc);

// Refills the print work tables for the report "CliTel" (every listed
// client, in the list's order) or, with etichette, for "CliEtic" (one label
// per name and address: a client whose label name starts a label already
// made at the same trimmed address gets none), plus the header row. All in
// one transaction: a failing step leaves the tables as they were and comes
// back with its message.
Esito riempiStampaClienti(const SqlRicercaClienti& q, const TestataStampaClienti& testata, bool etichette);

// ---- The same search over the linked persons (CliCollegati) ----------------

struct CriteriRicercaCollegati {
    // Each text criterion matches the start of its column; "*" and "?" are
    // wildcards as above.
    QString partitaIva;
    QString codiceFiscale;
    QString nome;
    QString cap;
    QString provincia;
    QString sesso;           // first character of the kind chosen ("" none)
    QString base;            // the base client: applies when it is a number above 0
    int colonnaOrdine = 0;   // list column that orders the rows (0 to 14)
    int pulsanteOrdine = 1;
};
QString ordineRicercaCollegati(int colonna, int pulsante);
// No criterion: every linked person.
SqlRicercaClienti sqlRicercaCollegati(const CriteriRicercaCollegati& c);

struct CollegatoTrovato {
    int codice = 0;
    int base = 0;
    QString tipo;
    QString ragsoc;
    QString indirizzo;
    QString cap;
    QString localita;
    QString provincia;
    QString sesso;
    QString partitaIva;
    QString codiceFiscale;
    QString natoA;
    QString natoProv;
    double natoIl = 0;
    QString note;
};
struct EsitoRicercaCollegati {
    bool ok = true;
    QString errore;
    QVector<CollegatoTrovato> righe;
};
EsitoRicercaCollegati cercaCollegati(const SqlRicercaClienti& q);

// Refills the print work tables of the report "CollTel": one row per name
// and address by the label rule, in the list's order, and the header row
// with the six criteria as they stand. One transaction.
Esito riempiStampaCollegati(const SqlRicercaClienti& q, const std::array<QString, 6>& testata);

} // namespace vestra
