#pragma once
// State of the windows: the window next to which the next one opens, the
// edit field being typed in, the modifier keys, the taskbar and the custom
// colours of the colour dialog.
#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>

namespace vestra {

struct StatoFinestre {
    QPointer<QWidget> gfrmRiferimento;   // the window next to which the next one opens
    QString gsTestoAttivo;
    bool gfCampoGestito = false;
    bool gfTastoShift = false;
    bool gfTastoCtrl = false;
    bool gfTastoAlt = false;
    int glTaskbarTop = 0;                // pixels
    int glTaskbarLeft = 0;               // pixels
    int glTaskbarX = 0;                  // twips: taskbar height
    int glTaskbarY = 0;                  // twips: taskbar width
    int gyTaskbarLato = 0;
    std::array<unsigned char, 64> gayPalette{};  // 16 custom colours, RGB0 each
};

StatoFinestre& statoFinestre();

} // namespace vestra
