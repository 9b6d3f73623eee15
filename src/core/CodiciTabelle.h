#pragma once
// How a typed code is read, one rule per table, so that the editor that
// stores a code and the windows that use it read the same text as the same
// code. Products, causals and payment modalities are numbered codes padded
// with zeros on the left (4, 3 and 2 digits): "12", " 12" and "012" are
// product "0012", "1" is modality "01"; a number with more zeros on the left
// than its width loses the ones in surplus ("00012" is product "0012",
// "0007" causal "007"), a longer number stays as it is. Every other code
// table reads its code trimmed. Every rule reads the code in capitals, as
// the code boxes type it: the key columns fold the case of A-Z only, so a
// typed "à" would not find a stored "À".
#include <QString>

namespace vestra {

QString CodiceProdotto(const QString& testo);
QString CodiceCausale(const QString& testo);
QString CodiceModalita(const QString& testo);
// The rule of the table named: TabProdotti, TabCausali and TabModalita pad
// as above, any other table trims.
QString CodiceDellaTabella(const QString& tabella, const QString& testo);

// The SQL condition that finds a stored code by its column, with one bound
// value (the code as the rule reads it): a code stored with blanks after it,
// as an older book may hold, is the same code.
QString CondizioneCodice(const QString& colonna);

} // namespace vestra
