#pragma once
// The settings files, the folders, the operator and the paths of the five
// database files, found at start-up (and changed by the data-folder window).
#include <QString>

namespace vestra {

struct Percorsi {
    QString gsFileIni;                 // local settings file
    QString gsFileIniServer;           // shared settings file (may be gsFileIni)
    QString gsNomeDbDati = QStringLiteral("DatiDV.mdb");
    QString gsNomeDbVisite = QStringLiteral("VisiteDV.mdb");
    QString gsNomeDbIndici = QStringLiteral("IndiciDV.mdb");
    QString gsNomeDbLavoro = QStringLiteral("WorkDV.mdb");
    QString gsNomeDbPrevidenza = QStringLiteral("DatiPR.mdb");
    QString gsIndicePercorso;          // "" or "1".."9"
    QString gsSezionePercorso;         // "PATH" + gsIndicePercorso
    QString gsCartellaBase;            // B, with trailing separator
    QString gsCartellaWork;            // W
    QString gsCartellaPrevidenzaRemota;// R
    QString gsCartellaReport;
    QString gsCartellaReportOperatore; // set only when the operator is not blank
    QString gsOperatore;               // O, upper case
    QString gsSuffissoRete;            // "" or "_CV"
    QString gsTabMovimenti = QStringLiteral("Movimenti");
    QString gsPathDbDati;
    QString gsPathDbVisite;
    QString gsPathDbIndici;            // built where the unit-value file is opened
    QString gsPathDbPrevidenza;
    QString gsPosizionePrevidenza;     // "REMOTO" or "LOCALE"
    QString gsCartellaLavoro;          // W + O + separator
    QString gsPathDbLavoro;
    QString gsCartellaSave;
    QString gsCartellaStampe;
    QString gsCartellaTemp;
    QString gsCartellaTesti;
    QString gsCartellaFogli;
    QString gsCartellaImpExp;
};

Percorsi& percorsi();

} // namespace vestra
