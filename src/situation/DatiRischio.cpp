/*
 * Reads the single classification row and lays its three weights out as a horizontal bar of
 * adjoining segments. Neither step reports an error: an unreadable or empty table gives the
 * default rows with letta false, and those draw three empty segments.
 */
#include "situation/DatiRischio.h"

#include <cmath>

#include "platform/db/Database.h"
#include "platform/db/LetturaVeloce.h"

namespace vestra {

bool RigaRischio::noto() const
{
    return tipo == QLatin1String("A") || tipo == QLatin1String("O") || tipo == QLatin1String("P");
}

DatiRipartizioneRischio LeggiRipartizioneRischio()
{
    DatiRipartizioneRischio d;
    LetturaVeloce q(db(), QStringLiteral("SELECT ClaPeso1, ClaPeso2, ClaPeso3, ClaFlg1, ClaFlg2, ClaFlg3,"
                                         " ClaSaldoVaria, ClaSaldoFisso, ClaSaldo7 FROM BuoniCattivi LIMIT 1"));
    if (!q.ok() || !q.next())
        return d;
    for (int k = 0; k < 3; ++k) {
        // The weight and letter go by position, but the amount goes by letter: a first row of kind
        // "O" takes column 7, not 6. An unknown letter leaves the amount at 0.
        RigaRischio& r = d.righe[size_t(k)];
        r.peso = q.real(k);
        r.tipo = q.text(3 + k);
        if (r.tipo == QLatin1String("A"))
            r.importo = q.real(6);
        else if (r.tipo == QLatin1String("O"))
            r.importo = q.real(7);
        else if (r.tipo == QLatin1String("P"))
            r.importo = q.real(8);
    }
    d.letta = true;
    return d;
}

std::array<SegmentoRischio, 3> SegmentiRischio(const DatiRipartizioneRischio& d)
{
    std::array<SegmentoRischio, 3> s{};
    int x = kRischioSinistra;
    for (int k = 0; k < 3; ++k) {
        // A width cannot be negative: such a weight draws nothing.
        const double w = d.righe[size_t(k)].peso * kRischioTwipsPunto;
        // The left edge advances by the rounded width, so no gap or overlap can appear. Weights
        // 60, -5 and 45 give widths 3000, 0 and 2250 at 70, 3070 and 3070.
        s[size_t(k)].sinistra = x;
        s[size_t(k)].larghezza = w > 0 ? int(std::lround(w)) : 0;
        x += s[size_t(k)].larghezza;
    }
    return s;
}

} // namespace vestra
