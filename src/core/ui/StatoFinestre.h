#pragma once
// State of the windows: the window next to which the next one opens, the
// edit field being typed in, the modifier keys, the grid cell under the
// pointer, the caption saved by the title mark, the taskbar and the custom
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
    int glGrigliaA = 0;                  // grid column under the pointer
    int glGrigliaB = 0;                  // grid row under the pointer
    QString gsTitoloSalvato;             // caption before Ctrl+F8 marked it
    int glTaskbarTop = 0;                // pixels
    int glTaskbarLeft = 0;               // pixels
    int glTaskbarX = 0;                  // twips: taskbar height
    int glTaskbarY = 0;                  // twips: taskbar width
    int gyTaskbarLato = 0;
    std::array<unsigned char, 64> gayPalette{};  // 16 custom colours, RGB0 each
};

StatoFinestre& statoFinestre();

} // namespace vestra
