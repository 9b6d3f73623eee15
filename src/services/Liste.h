#pragma once
// The small vocabularies of the editing screens' drop-down lists: client sex
// and kind, identity documents, nations, the movement types of a causal code
// with the actions each allows, mandate types and good/bad product classes.
// Mandate types and classes come from tables TabTipiMand and TabBuoCat of the
// main database, which get their standard rows when found empty. The lists
// themselves are filled by services/ui/ListeCombo.h.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace vestra {

// One row of a list: its text and the value kept as item data (none when
// invalid).
struct VoceLista {
    QString testo;
    QVariant dato;
    bool operator==(const VoceLista&) const = default;
};

// The simple sex-and-kind rows, after an empty row.
QStringList VociSesso();
// The four pop-up lists of the second client editor, in this order:
// identity documents, nations, sex and kind, the fourth code list; each
// after an empty row.
QList<QStringList> VociDocumenti();
// The seven movement types with their action group as data.
QList<VoceLista> VociTipiMovimento();
// The label of a causal action code (first character: the sign), "" for
// any code without one.
QString DescrizioneAzioneCausale(int codice);
// The actions of the group that starts at `codice` (which ends ten higher;
// codice is left there), each without its sign and with its code as data,
// and the group's sign: the sign of its one signed action, "!" when the
// group has several actions or a neutral one, "" when it has none.
QList<VoceLista> AzioniTipoCausale(int& codice, QString& segno);
// Actions 11, 22 and 31 liquidate the whole position.
bool AzioneLiquidazioneTotale(int codice);

// The rows of a list read from a table; ok false with the warning the user
// reads when the table is missing.
struct EsitoLista {
    bool ok = false;
    QString messaggio;
    QList<VoceLista> voci;
};
// Mandate types from TabTipiMand (empty first row with data -1); each row
// "code-description(20) type column" with the type as data.
EsitoLista VociTipiMandato();
// Good/bad classes from TabBuoCat; each row "code-description(25)".
EsitoLista VociBuoniCattivi();

// Standard rows of an empty TabTipiMand / TabBuoCat. A missing table is
// neither created nor reported; a filled one is left alone.
void CreaTabTipiMand();
void CreaTabBuoCat();

} // namespace vestra
