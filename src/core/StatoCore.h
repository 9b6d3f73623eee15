#pragma once
// State of the core routines shared between calls: the code picked in a
// look-up window, the code table being looked up, the grid cell under the
// pointer, the saved caption, and the open flags of the shared recordsets.
#include <QString>

namespace vestra {

struct StatoCore {
    QString gsCodiceScelto;
    QString gsDescrizioneScelta;
    QString gsCodiceTrovato;
    QString gsDescrizioneTrovata;
    QString gsNomeTabella;               // code table of the table look-ups
    int gyTabellaAperta = 0;             // open mode of the code table, 9 = not found
    int glGrigliaA = 0;                  // grid column under the pointer
    int glGrigliaB = 0;                  // grid row under the pointer
    QString gsTitoloSalvato;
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
    QString gsSQL;
    QString gsMessaggio;
    int giRisposta = 0;
    int giI = 0;
    QString gsValoreIni;
};

StatoCore& statoCore();

} // namespace vestra
