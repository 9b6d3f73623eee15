#pragma once
// The risk breakdown of the situation: the three asset-kind rows the good/bad
// classification leaves in the first row of BuoniCattivi (weight, kind
// letter and the kind's amount) and the stacked bar they draw, in twips.
// No widget: the risk panel shows them.
#include <QString>
#include <array>

namespace vestra {

struct RigaRischio {
    double peso = 0;       // percent of the classified total
    QString tipo;          // "A" equity, "O" bond, "P" pension; anything else: a blank row
    double importo = 0;    // the kind's amount (0 for a blank row)
    bool noto() const;     // one of the three kinds
};

struct DatiRipartizioneRischio {
    bool letta = false;    // false: the table could not be read or holds no row
    std::array<RigaRischio, 3> righe{};
};

// The first row of BuoniCattivi; never throws.
DatiRipartizioneRischio LeggiRipartizioneRischio();

// The bar: 50 twips per point from left 70, segments touching; a negative
// weight gives an empty segment.
struct SegmentoRischio {
    int sinistra = 0, larghezza = 0;
};
constexpr int kRischioSinistra = 70, kRischioAlto = 1530, kRischioAltezza = 240, kRischioTwipsPunto = 50;
std::array<SegmentoRischio, 3> SegmentiRischio(const DatiRipartizioneRischio& d);

} // namespace vestra
