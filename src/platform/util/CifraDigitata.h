#pragma once
// The reading of a figure a user types in a box, by the kind of figure the
// box holds. parseNumber (Format.h) reads every number a box may show; a
// box of a known kind is stricter, so that a text two readings could fit is
// refused rather than taken one way:
//
//     const CifraDigitata c = LeggiCifraDigitata(testo, {GenereCifra::Decimali, SegnoCifra::Positiva});
//     if (!c.ok())
//         ... tell the user: kMsgUsareVirgola for RifiutoCifra::UsareVirgola,
//             else the box's own message
//
// No widgets here: a window marks its boxes with CasellaCifra
// (platform/ui/CaselleCifra.h) and reads them through it.
#include <QString>

namespace vestra {

enum class GenereCifra {
    // parseNumber as it stands.
    Generica,
    // Amounts, fees: two decimals at most, so a point before three digits
    // groups thousands ("100.000" is a hundred thousand, as the program
    // shows it), and the groups must then be well formed: "0100.000",
    // "1234.567" and "0.500" are refused.
    Importo,
    // Unit values, rates, units: figures with three decimals or more, where
    // "12.345" fits both readings. A point followed by exactly three digits,
    // in a text with no comma, is refused and the comma asked for; "12.5",
    // "1,085" and "1.000,5" read as usual.
    Decimali,
};

enum class SegnoCifra { Qualsiasi, NonNegativa, Positiva };

struct RegolaCifra {
    GenereCifra genere = GenereCifra::Generica;
    SegnoCifra segno = SegnoCifra::Qualsiasi;
};

enum class RifiutoCifra {
    Nessuno,
    // No reading fits ("1,2,3"), one sign used for both separators
    // ("1.000.50"), thousands badly grouped ("0100.000" in an amount).
    Illeggibile,
    // GenereCifra::Decimali: a point before three digits and no comma.
    UsareVirgola,
    // Below 0, or 0 where the figure must be above it.
    Segno,
};

struct CifraDigitata {
    double valore = 0;   // 0 when refused
    RifiutoCifra rifiuto = RifiutoCifra::Nessuno;
    bool ok() const { return rifiuto == RifiutoCifra::Nessuno; }
};

// The message that asks for the decimal comma (RifiutoCifra::UsareVirgola).
inline constexpr const char* kMsgUsareVirgola = "USARE LA VIRGOLA PER I DECIMALI";

// The message for a refused figure: kMsgUsareVirgola when the comma is
// asked for, else `messaggioCasella` (the box's own message).
inline QString MessaggioRifiuto(RifiutoCifra rifiuto, const QString& messaggioCasella)
{
    return rifiuto == RifiutoCifra::UsareVirgola ? QString::fromLatin1(kMsgUsareVirgola) : messaggioCasella;
}

// Reads a typed figure by the rule of its box. A blank text is 0 and never
// refused: blanks follow the box's own rule. GenereCifra::Generica reads as
// parseNumber does; the other kinds also refuse a text that uses one sign
// for both separators ("1.000.50", "1,000,5") and thousands groups that do
// not start with one to three digits without a leading 0 ("01.000,5").
// The sign rule applies to every kind.
CifraDigitata LeggiCifraDigitata(const QString& testo, const RegolaCifra& regola = {});

} // namespace vestra
