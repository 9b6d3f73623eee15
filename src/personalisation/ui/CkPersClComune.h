#pragma once
// What the files of the check's window share: its fixed texts, the boxes of
// its entry strip as designed, its grids' designed widths and two small
// readers.
#include <QDate>
#include <QString>
#include <QStringList>

#include "core/lookups/ErroreDati.h"
#include "personalisation/ui/ModelliControllo.h"
#include "platform/util/Orologio.h"
#include "services/PeriodDates.h"

namespace vestra::controllo_ui {

// The default end of the check's period; today when the unit values cannot
// be read (the failure is the situation's to tell).
inline int giornoValutazione()
{
    try {
        return GiornoValutazione(oggiGiorno());
    } catch (const ErroreDati&) {
        return oggiGiorno();
    }
}

inline const QString kParametri = QStringLiteral("PARAMETRI");
inline const QString kUscita = QStringLiteral("&USCITA");
inline constexpr int kColonneCheck = ModelloRigheControllo::NumeroColonne;

// The boxes of the strip as designed: left, top, width, maximum length.
struct PosizioneCampo {
    int left, top, width, lunghezza;
};
inline const PosizioneCampo kCampi[9] = {
    {0, 0, 0, 0},
    {585, 0, 1050, 9},
    {1620, 0, 8430, 35},
    {585, 360, 350, 2},
    {900, 360, 350, 2},
    {1215, 360, 600, 4},
    {2430, 360, 350, 2},
    {2745, 360, 350, 2},
    {3060, 360, 600, 4},
};

// Column widths of the check grids as designed (twips); column 2 takes the
// stored width, 15-17 carry data for the styles only.
inline const int kLarghezzeCheck[kColonneCheck] = {1500, 600, 2600, 1300, 1300, 1250, 800, 750,
                                            750,  750, 750,  800,  800,  700,  700,  0, 0, 0};

inline QString nomeIndice(const char* base, int i)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(base)).arg(i);
}

inline bool dataValida(const QString& testo)
{
    const QStringList p = testo.split(QLatin1Char('/'));
    if (p.size() != 3)
        return false;
    bool okG = false, okM = false, okA = false;
    const int g = p[0].toInt(&okG), m = p[1].toInt(&okM), a = p[2].toInt(&okA);
    if (!okG || !okM || !okA || p[2].size() != 4)
        return false;
    return QDate(a, m, g).isValid();
}

} // namespace vestra::controllo_ui
