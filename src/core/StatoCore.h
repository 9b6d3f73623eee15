#pragma once
// State of the core routines shared between calls: the code picked in a
// look-up window, the code table being looked up, and the open flags of the
// shared recordsets.
#include <QString>

namespace vestra {

struct StatoCore {
    QString gsCodiceScelto;
    QString gsDescrizioneScelta;
    QString gsNomeTabella;               // code table of the table look-ups
    int gyTabellaAperta = 0;             // open mode of the code table, 9 = not found
    bool gfDbDatiAperto = false;
    bool gfClientiAperto = false;
    bool gfCliCollegatiAperto = false;
    bool gfCointestatariAperto = false;
    bool gfMandatiAperto = false;
    bool gfMovimentiAperto = false;
    bool gfTabProdottiAperto = false;
    bool gfIndiciAperto = false;
    bool gfLavoroAperto = false;
    bool gfLayoutAperto = false;
    bool gfSquadreAperto = false;
    bool gfColoriAperto = false;
    bool gfColoriGrpAperto = false;
    bool gfArchivioAperto = false;
};

StatoCore& statoCore();

} // namespace vestra
