#pragma once
// How a typed code is read, one rule per table, so that the editor that
// stores a code and the windows that use it read the same text as the same
// code. Products, causals and payment modalities are numbered codes padded
// with zeros on the left (4, 3 and 2 digits): "12", " 12" and "012" are
// product "0012", "1" is modality "01"; a number with more zeros on the left
// than its width loses the ones in surplus ("00012" is product "0012",
// "0007" causal "007"), a longer number stays as it is; a text that is not
// a number ("+7", "7.", "X1") is read trimmed. Every other code table reads
// its code trimmed. Every rule reads the code in capitals, as
// the code boxes type it: the key columns fold the case of A-Z only, so a
// typed "à" would not find a stored "À".
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <utility>
#include <optional>

namespace vestra {

QString CodiceProdotto(const QString& testo);
QString CodiceCausale(const QString& testo);
QString CodiceModalita(const QString& testo);
// The rule of the table named: TabProdotti, TabCausali and TabModalita pad
// as above, any other table trims.
QString CodiceDellaTabella(const QString& tabella, const QString& testo);

// A table or column name written into SQL as a quoted identifier.
QString NomeSql(const QString& nome);

// The SQL condition that finds a stored code by its column, with one bound
// value (the code as the rule reads it): a code stored with blanks before or
// after it, as an older book may hold, is the same code.
QString CondizioneCodice(const QString& colonna);

// Older books may hold one code in two shapes ("X1" beside "X1 ", "H3"
// beside " H3"), each a row of its own that movements and mandates name
// exactly. Appended to a query filtered by CondizioneCodice, with the code
// bound once more: the row stored exactly as the code is given comes first,
// then the others by their stored text. So a stored key given back finds its
// own row, and a code typed finds its plain shape before the others.
QString OrdineCodice(const QString& colonna);

// A code table as the rule reads it: the caller's own table and key column
// names (unquoted, never typed text).
struct TabellaCodice {
    QString tabella;
    QString colonna;
};

// A stored row of a code table, named by its key exactly as it is stored,
// blanks and case included. It is what windows, look-ups and writers hand
// each other: a window keeps the one it loaded, a look-up hands back the one
// picked, writes and deletes act on it; nobody reads the code's text again
// to find its row. Only a read of the table makes one (TrovaCodice, or a
// list that reads its keys from the table).
struct CodiceMemorizzato {
    QString chiave;
    // The code as a user reads it: the key without its blanks.
    QString mostrato() const { return chiave.trimmed(); }
    bool operator==(const CodiceMemorizzato&) const = default;
};

// The look-up: the stored row a text names, by the table's rule. First the
// row stored exactly as the text (a key handed back finds its own row beside
// its twins), then a row stored as the text with other blanks or case (the
// plain shape first), then a row stored as the rule reads the text, then
// any other row the rule reads as the same code (a numbered code stored "7"
// is causal "007"). None for a blank text or when no row is that code. A
// failed read raises ErroreDati.
std::optional<CodiceMemorizzato> TrovaCodice(const TabellaCodice& t, const QString& testo);

// The look-up of a code box that completes what is typed: the row the text
// names (TrovaCodice), else the first stored row whose code, as the rule
// reads it (blanks aside, any case), begins with the text trimmed: in the
// order of those codes, the plain shape first among the shapes of one code,
// then the others by their stored text. So " CALLS" alone stored is reached
// by "C" as "CALLS" would be. For a table that reads its codes trimmed (not
// a numbered one). None for a blank text or when no code begins so. A
// failed read raises ErroreDati.
std::optional<CodiceMemorizzato> TrovaCodiceCheInizia(const TabellaCodice& t, const QString& testo);

// For a join: the SQL that joins each outer row to the row of t named
// `alias` that the code held by espressione (a column of the outer query)
// names, as TrovaCodice reads it in a table that reads its codes trimmed
// (not a numbered one): the row stored exactly so first, then another
// shape of it by its stored text; an outer row whose code names no row is
// left out. Each outer row is matched to one row, so a code stored in two
// shapes counts once. The exact shape is joined by the key's index, and
// the others read only when it misses. alias and espressione are the
// caller's own names, never typed text.
QString GiunzioneCodice(const TabellaCodice& t, const QString& alias, const QString& espressione);

// The look-up with the values of the row found: the row TrovaCodice finds
// and its columns colonne (the caller's own names, never typed text), in
// their order, read by the look-up's own queries (no second read of
// the row by its key).
struct RigaTrovata {
    CodiceMemorizzato codice;
    QVariantList valori;
};
std::optional<RigaTrovata> TrovaRigaCodice(const TabellaCodice& t, const QString& testo, const QStringList& colonne);

// The code a write or a delete is handed: the stored row a window shows,
// by its key as stored, else the text typed (a new code, or a code named
// by typing), which the look-up reads by the table's rule. A window keeps
// the row it loaded and hands it with what its code box holds: while the
// row is shown it is the one acted on, blanks and twins whatever.
struct CodiceIndicato {
    std::optional<CodiceMemorizzato> riga;   // the row shown; none for a code typed
    QString testo;                           // the code typed, read when no row is shown

    CodiceIndicato(const QString& digitato) : testo(digitato) {}
    CodiceIndicato(const char* digitato) : testo(QString::fromUtf8(digitato)) {}
    CodiceIndicato(const CodiceMemorizzato& mostrata) : riga(mostrata) {}
    // The window's code: the row it loaded, else what its box holds.
    CodiceIndicato(const std::optional<CodiceMemorizzato>& mostrata, const QString& digitato)
        : riga(mostrata), testo(digitato)
    {
    }
    // The code as a message shows it.
    QString mostrato() const { return riga ? riga->mostrato() : testo.trimmed(); }
    // The code as a code box holds it: the stored key as it is (blanks
    // included, so that leaving the box names the same row), else the text
    // typed, trimmed.
    QString inCasella() const { return riga ? riga->chiave : testo.trimmed(); }
    // Nothing to name: no row and nothing typed (or a blank key).
    bool vuoto() const { return mostrato().isEmpty(); }
};

// The row a code handed names: a stored row while it is stored (its key
// exactly), else the row its text names (TrovaCodice, which reads the shape
// given exactly first; a stored row deleted meanwhile: its key read as a
// typed code). A failed read raises ErroreDati.
std::optional<CodiceMemorizzato> RigaIndicata(const TabellaCodice& t, const CodiceIndicato& codice);

// One column a write sets, and its value.
struct ValoreColonna {
    QString colonna;   // the caller's own name, never typed text
    QVariant valore;
};

// What a write or a delete of a code's row did.
struct EsitoCodice {
    bool ok = false;
    QString errore;                          // the engine's reason when it failed
    QString rifiuto;                         // the delete's check refused it (ok false, errore empty)
    std::optional<CodiceMemorizzato> riga;   // the row written or deleted; none when no row was named
    explicit operator bool() const { return ok; }
};

// The write: the row the code names (RigaIndicata) gets valori, its key kept
// as stored, and no other shape of the code is touched; when no row is that
// code a new one is inserted, its key the code as the table's rule reads it,
// with valori and nuovi (the columns only a new row is given). Runs in the
// caller's transaction.
EsitoCodice ScriviCodice(const TabellaCodice& t, const CodiceIndicato& codice, const QList<ValoreColonna>& valori,
                         const QList<ValoreColonna>& nuovi = {});

// A check run on the stored row before it is deleted: a text refuses the
// delete (it becomes EsitoCodice::rifiuto), an empty one lets it go on; it
// may also do the delete's own cascades. ErroreDati raised fails the delete.
using ControlloEliminazione = std::function<QString(const CodiceMemorizzato&)>;

// The delete: the row the code names goes, never another shape of it, after
// controllo (when given) lets it. A code naming no row deletes nothing and
// succeeds (riga none). Runs in the caller's transaction.
EsitoCodice EliminaCodice(const TabellaCodice& t, const CodiceIndicato& codice, const ControlloEliminazione& controllo = {});

// The code a code box of the table holds once left: the stored key of the
// row the typed shape names itself (a twin stored "7" beside "007" stays
// "7"), else the code as the table's rule reads it. tabella and colonna are
// the caller's own names, never typed text.
QString CodiceLetto(const QString& tabella, const QString& colonna, const QString& testo);

// The rows a list of the table adds to the codes that begin with the text
// typed: the stored rows the text names by the rule. An SQL condition on
// the column (quoted here) with its bound values, to be joined by OR to the
// list's own; empty for a blank text and for a shape stored as typed (its
// own row alone, beside its twins). The rows that hold the typed shape
// itself, blanks and case aside, when there are any (" 7" and "7 " list a
// "7" stored, and only it beside "007"); else the rows of the code the
// table's rule reads the text as (" 007" lists "007"), and in a numbered
// table every number stored with the same value ("07" lists a "7" stored).
// tabella and colonna are the caller's own names, never typed text.
std::pair<QString, QVariantList> CondizioneNominati(const QString& tabella, const QString& colonna,
                                                   const QString& testo);

// The codes stored in tabellaUso.colonnaUso that name the row the code
// handed names in tabella.colonna (RigaIndicata; a code naming no row
// stands for itself), read by the same rule as every look-up and code
// box: the stored key itself, another shape of it that no other row holds
// exactly and that prefers this row, or in a numbered table a shape the
// table's rule reads as this row's code ("7", " 7" and "0007" name causal
// "007" when no row is stored so). Each is given once, as it is stored.
// Names as above; a failed read raises ErroreDati.
QStringList CodiciCheNominano(const QString& tabellaUso, const QString& colonnaUso, const QString& tabella,
                              const QString& colonna, const CodiceIndicato& codice);

// The same codes as an SQL condition on espressione (the column as the
// caller's query names it): "espressione IN (?, ...)" with the codes bound,
// or "0" with no values when no stored code names the row.
std::pair<QString, QVariantList> CondizioneCodiciCheNominano(const QString& tabellaUso, const QString& colonnaUso,
                                                             const QString& espressione, const TabellaCodice& t,
                                                             const CodiceIndicato& codice);

// A search's filter on a column that holds codes of table t, as a search
// reads its code box: the text is the start of the code (with the user's
// own "*" and "?"); when it names a stored row of t (a key picked names its
// own row beside its twins), the rows of that very code are those whose
// code names that row (CodiciCheNominano over tabellaUso.colonnaUso), not
// a twin's, while a longer code that begins with it is still taken. An SQL
// condition on espressione (the column as the caller's query names it)
// with its bound values; empty for a blank text. Names are the caller's
// own, never typed text; a failed read raises ErroreDati.
std::pair<QString, QVariantList> FiltroCodice(const TabellaCodice& t, const QString& tabellaUso,
                                              const QString& colonnaUso, const QString& espressione,
                                              const QString& testo);

// Whether any code stored in tabellaUso.colonnaUso names that row: as
// CodiciCheNominano not empty, the read stopping at the first code that does.
bool CodiceNominato(const QString& tabellaUso, const QString& colonnaUso, const QString& tabella,
                    const QString& colonna, const CodiceIndicato& codice);

} // namespace vestra
