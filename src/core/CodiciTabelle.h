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
#include <QVariantList>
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

// The stored key of the row a code names, by the rule above: the text as it
// is stored, blanks included; none when no row is that code. tabella and
// colonna are the caller's own names, never typed text. A failed read raises
// ErroreDati.
std::optional<QString> ChiaveCodice(const QString& tabella, const QString& colonna, const QString& codice);

// The code a code box of the table holds once left: the stored key of the
// row the typed shape names itself (a twin stored "7" beside "007" stays
// "7"), else the code as the table's rule reads it. tabella and colonna are
// the caller's own names, never typed text.
QString CodiceLetto(const QString& tabella, const QString& colonna, const QString& testo);

// The code a list of the table shows beside the codes that begin with the
// text typed: the one the table's rule reads the text as ("7" is causal
// 007), unless a row holds the typed shape itself (a twin stored "7" beside
// "007" is the row the text names, and the list offers it alone). Empty when
// nothing is to be added. tabella and colonna are the caller's own names,
// never typed text; a failed read lists the rule's code too.
QString CodiceDaElencare(const QString& tabella, const QString& colonna, const QString& testo);

// The rows a list of the table adds to the codes that begin with the text
// typed: the stored rows the text names by the rule. An SQL condition on
// the column (quoted here) with its bound values, to be joined by OR to the
// list's own; empty for a blank text. The rows that hold the typed shape
// itself, blanks and case aside, when there are any (" 7" and "7 " list a
// "7" stored, and only it beside "007"); else the rows of the code the
// table's rule reads the text as (" 007" lists "007"), and in a numbered
// table every number stored with the same value ("07" lists a "7" stored).
// tabella and colonna are the caller's own names, never typed text.
std::pair<QString, QVariantList> CondizioneNominati(const QString& tabella, const QString& colonna,
                                                   const QString& testo);

// The codes stored in tabellaUso.colonnaUso that name the row stored under
// chiave in tabella.colonna, read by the same rule as every look-up and code
// box: the stored key itself, another shape of it that no other row holds
// exactly and that prefers this row, or in a numbered table a shape the
// table's rule reads as this row's code ("7", " 7" and "0007" name causal
// "007" when no row is stored so). Each is given once, as it is stored.
// Names as above; a failed read raises ErroreDati.
QStringList CodiciCheNominano(const QString& tabellaUso, const QString& colonnaUso, const QString& tabella,
                              const QString& colonna, const QString& chiave);

} // namespace vestra
