#pragma once
// The product lists of the settings (gsVitaRiv, gsBancaRete): product codes,
// each followed by "|". A product is listed when one of the codes equals it
// as a whole (blanks around a code and case do not count); an empty code is
// never listed, so "AB" is not in "XAB|CD|" and "" is in no list.
#include <QString>

namespace vestra {

bool prodottoInElenco(const QString& prodotto, const QString& elenco);
// In gsVitaRiv (the policies with a reinvestment).
bool prodottoVitaRiv(const QString& prodotto);
// In gsVitaRiv or in gsBancaRete (the two lists joined).
bool prodottoVitaRivOBancaRete(const QString& prodotto);

} // namespace vestra
