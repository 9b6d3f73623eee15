#pragma once
// The causal codes of movements (table TabCausali): their list with its
// searches and sorts, the read, write and delete of one causal, and the
// small rules of the causal editor (tables/ui/GesCaus).
//
// Every valuation joins the movements with TabCausali, so a causal that a
// movement uses is never deleted here: its movements would drop out of every
// valuation without a word.
#include <QString>
#include <QVector>
#include <optional>

#include "core/CodiciTabelle.h"
#include "core/lookups/ErroreDati.h"
#include "platform/db/ColonneScritte.h"

namespace vestra {

struct Causale {
    QString codice;
    QString descrizione;
    QString segno;        // "+", "-", "N" (" " when never filled)
    QString tipo;         // V, P, T, S, R, X, Y
    int azione = -1;      // action code; -1 none
};

// The list's columns, in the order shown.
enum ColonnaCausali { CauCodice, CauSegno, CauTipo, CauAzione, CauDescrizione, NumeroColonneCausali };

struct RicercaCausali {
    enum class Campo { Nessuno, Codice, Descrizione };
    // Nessuno: every causal. Codice: the codes that begin with the text
    // (matched literally). Descrizione: the descriptions between the text and
    // the text followed by "zzz" (a blank text: everything up to "zzz").
    Campo campo = Campo::Nessuno;
    QString testo;
    int colonna = CauCodice;      // sort column (ColonnaCausali)
    bool discendente = false;
};

struct ElencoCausali {
    bool ok = true;
    QString errore;
    QVector<Causale> righe;
};
ElencoCausali CercaCausali(const RicercaCausali& r);

// Widths of the code and the description: the declared sizes, at most 10
// and 40 (10 and 40 when the table declares none).
struct LunghezzeCausali {
    int codice = 10;
    int descrizione = 40;
};
LunghezzeCausali LunghezzeCampiCausali();

// The causal of that code (compared without regard to case); none when
// absent. A failed read raises ErroreDati.
std::optional<Causale> LeggiCausale(const CodiceIndicato& codice);

// Writes the causal to the row the code names (the row a window shows,
// else the code typed; the form without a code: c.codice), its key kept as
// stored: changes the row when there is one, adds the code otherwise; the description is cut to its width (or to
// the length of the stored one, when that is longer: a long stored text is
// kept whole in its box) and a blank sign is stored as " ". Of a stored row
// only the named columns (Codice, Descrizione, Segno, Tipo, Azione) are
// written; a new row gets every column. Refused: a blank code ("INDICARE UN
// CODICE"), no type or no action where they are written ("INDICARE TIPO E
// AZIONE DELLA CAUSALE").
Esito SalvaCausale(const CodiceIndicato& codice, const Causale& c,
                   const ColonneScritte& colonne = ColonneScritte::tutte());
Esito SalvaCausale(const Causale& c, const ColonneScritte& colonne = ColonneScritte::tutte());

// True when a stored movement (of either network's movements table) names
// the row of the code, in whichever shape it is stored: "7", " 7" and
// "0007" name causal 007 when no row is stored so (services/CodiciUsati).
// A failed read raises ErroreDati.
bool CausaleUsata(const QString& codice);
// Deletes the causal the code names, unless a movement uses it ("NON
// CANCELLO " + code + ": CAUSALE USATA NEI MOVIMENTI").
Esito EliminaCausale(const CodiceIndicato& codice);

// The editor's rules.
// A sign the editor accepts: "+", "-" or "N".
bool SegnoCausaleValido(const QString& segno);
// True when the trimmed code occurs in the list of setting "Causali0"
// (a withdrawal of such a causal is proposed as a total liquidation).
bool CausaleLiquidazioneTotale(const QString& codice, const QString& causali0);
// The label of an action without its sign character ("" for none).
QString EtichettaAzione(int azione);

} // namespace vestra
