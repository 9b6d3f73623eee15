#include "platform/util/CifraDigitata.h"

#include <QList>
#include <algorithm>

#include "platform/util/Format.h"

namespace vestra {

namespace {

// Why a figure parseNumber reads is still refused in a box of the kind:
// the separators of the mantissa (up to an exponent) and the digits of
// the groups they part.
RifiutoCifra rifiutoSeparatori(const QString& t, GenereCifra genere)
{
    qsizetype i = t.startsWith(u'+') || t.startsWith(u'-') ? 1 : 0;
    const qsizetype inizio = i;
    QList<QChar> seps;
    QList<int> gruppi{0};
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c.isDigit()) {
            ++gruppi.last();
        } else if (c == u'.' || c == u',') {
            seps.append(c);
            gruppi.append(0);
        } else {
            break;
        }
    }
    const qsizetype n = seps.size();
    if (n == 0)
        return RifiutoCifra::Nessuno;
    // One sign for both separators: "1.000.50" is no thousand and a half.
    if (n >= 2 && seps.count(seps[0]) == n && gruppi.last() != 3)
        return RifiutoCifra::Illeggibile;
    if (genere == GenereCifra::Decimali && !seps.contains(u',')) {
        for (qsizetype k = 0; k < n; ++k)
            if (seps[k] == u'.' && gruppi[k + 1] == 3)
                return RifiutoCifra::UsareVirgola;
    }
    // Thousands start with one to three digits, never with a 0. Grouped is
    // every text with two separators or more (parseNumber reads all but the
    // last as thousands), and in an amount the lone point before three digits.
    const bool puntoMigliaia = n == 1 && seps[0] == u'.' && gruppi[1] == 3;
    const bool raggruppato = n >= 2 || (genere == GenereCifra::Importo && puntoMigliaia);
    if (raggruppato && (gruppi[0] < 1 || gruppi[0] > 3 || t[inizio] == u'0'))
        return RifiutoCifra::Illeggibile;
    return RifiutoCifra::Nessuno;
}

} // namespace

CifraDigitata LeggiCifraDigitata(const QString& testo, const RegolaCifra& regola)
{
    CifraDigitata r;
    const QString t = testo.trimmed();
    if (t.isEmpty())
        return r;
    // A text with no digit ("-", ",") is no figure, never 0.
    if (std::none_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); })) {
        r.rifiuto = RifiutoCifra::Illeggibile;
        return r;
    }
    bool ok = false;
    const double v = parseNumber(t, &ok);
    if (!ok) {
        r.rifiuto = RifiutoCifra::Illeggibile;
        return r;
    }
    if (regola.genere != GenereCifra::Generica)
        r.rifiuto = rifiutoSeparatori(t, regola.genere);
    if (r.ok()
        && ((regola.segno == SegnoCifra::Positiva && !(v > 0)) || (regola.segno == SegnoCifra::NonNegativa && v < 0)))
        r.rifiuto = RifiutoCifra::Segno;
    if (r.ok())
        r.valore = v;
    return r;
}

} // namespace vestra
