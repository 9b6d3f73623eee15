#pragma once
// The program's global state: settings read at start, folders and database
// paths, hand-over values between windows and routines, and the scratch
// values every module reuses. One flat struct, one instance for the run,
// read and written on the user-interface thread only.
//
// Types follow what the values hold: 16-bit and 32-bit whole numbers and
// bytes are int (the comment gives the original range where it matters),
// Booleans are bool, amounts are double. Dates are day numbers counted from
// 30/12/1899 (see platform/util/DayNumber.h) kept as double (the fraction is
// the time of day) or as int where only whole days are stored.
//
// Defaults: each member starts with the value a fresh run has before the
// settings are read. The settings that have a fixed default (currency codes,
// lire factor, decimals, percentage ceiling, mandate code lengths, causal
// codes, statement types, database file names) start at that default, so
// code and tests that never ran the start-up still see sound values; the
// start-up (core/startup) reads them again from the settings files.
//
// The database and recordset handles (gdb..., gws..., grs...) belong to the
// data layer (platform/db) and live there; their "open" flags are here.
#include <QDate>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>

namespace vestra {

// The current client (table Clienti). Texts of fixed width are kept
// blank-padded to the width noted beside them by the readers; texts without a
// width are of free length.
struct RecCliente {
    int CliCodice = 0;
    QString CliRagsoc;            // fixed width (35), blank-padded
    QString CliRagsocEstesa;      // 35
    QString CliIndirizzo;         // 35
    QString CliLocalita;          // 35
    QString CliCap;               // 5
    QString CliProvincia;         // 3
    QString CliNazione;           // 3
    int CliCorrispondenza = 0;    // byte
    QString CliCorRagsoc;         // 35
    QString CliCorIndirizzo;      // 35
    QString CliCorLocalita;       // 35
    QString CliCorCap;            // 5
    QString CliCorProvincia;      // 3
    QString CliPartitaIva;        // 11
    QString CliCodiceFiscale;     // 16
    QString CliCategoria;         // 5 ("ZZZZZ" = closed client)
    QString CliAgevolazione;      // 5
    QString CliSesso;             // 1
    QString CliTelefono;          // 14
    QString CliNatoA;             // 35
    QString CliNatoProv;          // 2
    double CliNatoIl = 0;         // day number
    QString CliDocumTipo;         // 1
    QString CliDocumento;         // 20
    QString CliDocRilascA;        // 35
    QString CliDocRilascIl;       // 10
    QString CliContoCo;           // 30
    int CliAbbinamento = 0;
    QString CliVisite;            // 13
    int CliUltimaVisita = 0;      // day number of the last visit
    QString CliOraVisita;         // 5
    QString NomeVisualizzato;     // built by the readers
    QString CliTelefono1;         // 15
    QString CliTelefono2;         // 15
    QString CliTelefono3;         // 15
    QString CliNote;              // free length
    int CliEta = 0;               // byte
    QString CliRischio;           // 1
    double CliRischioData = 0;    // day number
    QString CliRelazione;         // 3
    QString CliRiconosci;         // 3
    QString CliReferenze;         // 3
    QString CliAttivita;          // 3
    QString CliDossier;           // free length
};

// The current linked person (table CliCollegati).
struct RecClienteCollegato {
    int CliCodice = 0;
    int CliBase = 0;              // the client the person is tied to
    QString CliRagsoc;            // 35
    QString CliIndirizzo;         // 35
    QString CliLocalita;          // 35
    QString CliCap;               // 5
    QString CliProvincia;         // 3
    QString CliPartitaIva;        // 11
    QString CliCodiceFiscale;     // 16
    QString CliSesso;             // 1
    QString CliNatoA;             // 35
    QString CliNatoProv;          // 3
    double CliNatoIl = 0;         // day number
    QString CliNote;              // free length
    QString CliTipoCollegamento;  // free length
};

struct Globali {
    // ---- Start-up: command line, settings files, database names, screen ----
    int giModoTraccia = 0;             // 0 off, -1 trace mode
    int glClienteAvvio = 0;            // client of single-client mode, 0 none
    QString gsConnessione = QStringLiteral("Access 2000;");
    QString gsFileIni;                 // local settings file
    QString gsFileIniServer;           // shared settings file (may be gsFileIni)
    QString gsNomeDbDati = QStringLiteral("DatiDV.mdb");
    QString gsNomeDbVisite = QStringLiteral("VisiteDV.mdb");
    QString gsNomeDbIndici = QStringLiteral("IndiciDV.mdb");
    QString gsNomeDbLavoro = QStringLiteral("WorkDV.mdb");
    QString gsNomeDbPrevidenza = QStringLiteral("DatiPR.mdb");
    QString gsCodiceRete = QStringLiteral("TLM");   // network code
    int giLarghezzaArea = 0;           // screen width in twips + 120
    int giAltezzaArea = 0;             // screen height in twips + 120
    QString gsUtenteWindows;           // first five characters of the user name

    // ---- Folders, operator, network suffix ----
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

    // ---- Settings ----
    bool gfCmMovPos = false;
    QString gsPercAss = QStringLiteral("I");        // "I" or "V"
    float gsgPercMax = 95.0f;                       // percentage ceiling
    int gyVersTrasf = 0;                            // byte
    QString gsStampante;                            // printer name
    QString gsTipoStampa = QStringLiteral("V");     // "V", "D" or "P"
    int gyPreview = 0;                              // byte
    int gyZoom = 0;                                 // byte
    QString gsCodLire = QStringLiteral("LIT");
    QString gsCodEuro = QStringLiteral("EUR");
    double gdLireEuro = 1936.27;                    // lire per euro
    int glColoreEvidenza = 255 + 256 * 255 + 65536 * 192; // focus background
    QString gsValutaBase = QStringLiteral("EUR");   // display currency
    int giDecimali = 2;
    QString gsFormatoImporti = QStringLiteral("#,###,###,##0.00");
    int gyCifreMandato1 = 9;                        // shortest mandate code
    int gyCifreMandato2 = 9;                        // longest mandate code
    QString gsCauSaldoIniPiu = QStringLiteral("SI+");
    QString gsCauSaldoIniMeno = QStringLiteral("SI-");
    QString gsCauPlus = QStringLiteral("PM+");
    QString gsCauMinus = QStringLiteral("PM-");
    QString gsCauRateo = QStringLiteral("RTT");
    QString gsDataRendim = QStringLiteral(" ");
    int giAnnoSolare = QDate::currentDate().year() - 1;
    QString gsBancaRete;                            // product codes separated by "|"
    QString gsVitaRiv;                              // product codes separated by "|"
    std::array<QString, 16> gasTipoEC = filledTipoEC();
    bool gfPlusMinusUnica = false;
    QString gsImmagineSfondo;
    int gyTipoPersonalizzazione = 0;                // 0 Performance, else Rendimenti
    int gyMandatiChiusi = 0;                        // not 0: include closed mandates

    // ---- Current objects of the screens ----
    int glCliCodice = 0;
    RecCliente gCliente;
    RecClienteCollegato gClienteCollegato;
    int glSquadraCodice = 0;
    QString gsSquadraNome;
    QString gsMandato;
    QString gsProdotto;
    int glMovimento = 0;                 // 0 = new movement
    bool gfMovDaMandato = false;

    // ---- Period and valuation options ----
    double gdtData = 0;                  // day number (-1 when the picker was left with F2)
    int giPeriodo = 0;
    int giPeriodoSalvato = 0;
    bool gfPeriodoCambiato = false;
    int giAnno = 0;
    int glDataDa = 0;                    // day numbers
    int glDataA = 0;
    double gdtDataRiferimento = 0;       // day number
    bool gfCointestazioni = false;
    QString gsNettoLordo;                // "N" net, else gross
    int gfLordo = 0;                     // 0 net, 1 gross
    int gySaldoIniOggi = 0;
    int gyRicalcola = 0;
    double gdImportoIniziale = 0;

    // ---- Pickers and code look-ups ----
    QString gsCodiceScelto;
    QString gsDescrizioneScelta;
    QString gsCodiceTrovato;
    QString gsDescrizioneTrovata;
    QPointer<QWidget> gfrmRiferimento;   // the window next to which the next one opens
    QPointer<QObject> gctlDestinazione;  // control that receives a picker's choice
    int gyChiamante = 0;
    QString gsNomeTabella;               // code table of the table look-ups
    int gyTabellaAperta = 0;             // open mode of the code table, 9 = not found
    int giLungCodice = 0;
    int giLungDescrizione = 0;
    int giRispostaOltre300 = 0;          // 0 not asked, 6 Yes, 7 No
    int gyModoCambi = 0;
    QString gsLocalita;
    QString gsCap;
    QString gsProvincia;
    bool gfListaCliAttiva = false;
    bool gfRicercaResidente = false;
    bool gfRicercaDaAggiornare = false;
    bool gfFormAttiva = false;

    // ---- Unit value and exchange-rate results ----
    double gdValoreIndice = 0;
    QString gsMonetaIndice;
    int glDataIndice = 0;
    int glCambioTrovato = 0;

    // ---- Valuation totals ----
    double gdTirValore = 0;
    double gdTirBase = 0;
    double gdTirRiferimento = 0;
    double gdTirVersato = 0;
    double gdTirPrelevato = 0;
    double gdTirTrasferitoP = 0;
    double gdTirTrasferitoN = 0;
    double gdTirSaldo = 0;
    double gdTirAltro = 0;
    int giTirStato = 0;
    int giTirSegno = 0;

    // ---- Work tables and printing ----
    QString gsTabMovLavoro;
    QString gsModuloStampa;
    QString gsFormulaSelezione;
    QString gsStampantePdf;              // never given a value

    // ---- Grid layouts and column choice ----
    QString gsChiaveColonne;
    QString gsColonne;
    int gyColonneOpz1 = 0;
    int gyColonneOpz2 = 0;
    int giColonneTipo = 0;
    bool gfColonneModificate = false;
    int glGrigliaA = 0;                  // grid column under the pointer
    int glGrigliaB = 0;                  // grid row under the pointer

    // ---- Edit fields, keyboard, windows ----
    QString gsTestoAttivo;
    bool gfCampoGestito = false;
    bool gfTastoShift = false;
    bool gfTastoCtrl = false;
    bool gfTastoAlt = false;
    QString gsTitoloSalvato;
    QPointer<QWidget> gfrmAttesa;        // window that holds the hourglass
    int glTaskbarTop = 0;                // pixels
    int glTaskbarLeft = 0;               // pixels
    int glTaskbarX = 0;                  // twips: taskbar height
    int glTaskbarY = 0;                  // twips: taskbar width
    int gyTaskbarLato = 0;
    std::array<QString, 14> gasMesi{};   // nothing fills it
    std::array<unsigned char, 64> gayPalette{};  // 16 custom colours, RGB0 each
    int glEsitoAggiornamento = 0;

    // ---- Open flags of the shared recordsets and databases ----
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

    // ---- Scratch values shared by all modules ----
    QString gsSQL;
    QString gsMessaggio;
    int giRisposta = 0;
    int giI = 0;
    QString gsValoreIni;

    // ---- Added by other modules (keep additions below, one block each) ----

private:
    static std::array<QString, 16> filledTipoEC()
    {
        std::array<QString, 16> a;
        a.fill(QStringLiteral("TUTTO"));
        return a;
    }
};

// The one instance.
Globali& G();
// Back to a fresh run's values (tests and a new start-up).
void resetGlobals();

} // namespace vestra
