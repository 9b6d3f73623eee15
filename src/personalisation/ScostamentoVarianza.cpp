/*
 * Keeps two percentage bounds in the settings file and turns a pair of them into a bar. Text goes
 * out through testoSingolo, whose result the save also uses to check what the file holds, while
 * the drawing works on plain numbers and leaves the caller's memory of the last accepted pair
 * alone when it refuses one.
 */
#include "personalisation/ScostamentoVarianza.h"

#include <algorithm>
#include <cmath>

#include "platform/ini/Ini.h"
#include "platform/util/Convert.h"

namespace vestra {

namespace {

const QString kParametri = QStringLiteral("PARAMETRI");
const QString kVarMin = QStringLiteral("varmin");
const QString kVarMax = QStringLiteral("varmax");

float singolo(const QVariant& v)
{
    return static_cast<float>(ValoreMemorizzato(v));
}

// Whole percent, halves to the even number; the memory holds 16-bit values.
int interoPari(double v)
{
    // The clamp comes before the cast, so 40000 ends as 32767.
    return static_cast<int>(std::nearbyint(std::clamp(v, -32768.0, 32767.0)));
}

} // namespace

ScostamentoVarianza leggiScostamentoVarianza(const QString& fileIni)
{
    ScostamentoVarianza s;
    s.inferiore = singolo(LeggiIni(fileIni, kParametri, kVarMin));
    s.superiore = singolo(LeggiIni(fileIni, kParametri, kVarMax));
    return s;
}

bool scriviScostamentoVarianza(const QString& fileIni, const ScostamentoVarianza& s)
{
    const QString inf = testoSingolo(s.inferiore);
    const QString sup = testoSingolo(s.superiore);
    ScriviIni(fileIni, kParametri, kVarMin, inf);
    ScriviIni(fileIni, kParametri, kVarMax, sup);
    // Both sides are text from testoSingolo, so no rounding difference can make a good write look
    // failed.
    return LeggiIni(fileIni, kParametri, kVarMin) == inf && LeggiIni(fileIni, kParametri, kVarMax) == sup;
}

QString testoSingolo(float valore)
{
    if (valore == 0 || !std::isfinite(valore))
        return QStringLiteral("0");
    QString t = QString::number(static_cast<double>(valore), 'g', 7);
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    return t;
}

float scostamentoLimitato(const QString& testo)
{
    return std::clamp(static_cast<float>(ValoreNumerico(testo)), -100.0f, 100.0f);
}

BandaScostamento disegnaScostamento(double inferiore, double superiore, double x1, double x2,
                                    UltimoScostamento& ultimo)
{
    BandaScostamento b;
    const double a = x1 - inferiore * kUnitaPerPercento;
    const double fine = x2 + superiore * kUnitaPerPercento;
    // With markers at 100 and 200, bounds 10 and 20 give edges 45 and 310, width 265; equal edges
    // are still accepted, with width 0.
    if (a > fine)
        return b;
    b.accettata = true;
    b.sinistra = a;
    b.larghezza = fine - a;
    // The bar uses the unrounded percents: 2.5 moves an edge by 13.75 units but is remembered as
    // 2.
    ultimo.inferiore = interoPari(inferiore);
    ultimo.superiore = interoPari(superiore);
    return b;
}

} // namespace vestra
