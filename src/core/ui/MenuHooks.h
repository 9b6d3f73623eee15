#pragma once
// Connections between the main frame (and the shutdown routine) and the code
// that later screens provide. The frame lives in core and must not include
// windows of the subsystems above it, so the program (src/app) or the module
// that implements a function fills these in. A hook that is not set does
// nothing.
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>

namespace vestra {

// What the small client pick list (EleCli) was left with: the button
// pressed (0 "&CONFERMA", 1 "&USCITA", 2 and on the extra buttons in the
// order given) and the line selected (-1: none).
struct SceltaEleCli {
    int pulsante = 1;
    int riga = -1;
};

struct MenuHooks {
    // "&?..." -> "&Su VESTRAPP": the about box, modal.
    std::function<void()> suVestra;
    // "&?..." -> "&Verifica aggiornamenti": the update check with its
    // inform flag set.
    std::function<void()> verificaAggiornamenti;

    // Report engine: opened by the frame's load, closed by the shutdown.
    // apriMotoreStampa returns false when the engine cannot be opened.
    std::function<bool()> apriMotoreStampa;
    std::function<void()> chiudiMotoreStampa;

    // The personalisation windows of "&Funzioni", by entry index (0 check of
    // all clients, 1 check of one client, 2 default limits per product,
    // 3 automatic set-up, 4 per-client limits). The window is created as a
    // child of nothing; the frame puts it in its work area. Index 0 and 1
    // share one window (the frame sets its "plXcliente" property).
    std::function<QWidget*(int indice)> creaFinestraFunzione;

    // Loads the client-list pop-up (hidden) once at start-up.
    std::function<void()> caricaListaCli;

    // The movement editors, modal over the opener: GesMovim on the movement
    // glMovimento, AggMovCl on glMovimento (0: a new one) of the mandate
    // gsMandato, product gsProdotto and client glCliCodice, from the mandate
    // editor when gfMovDaMandato. They leave gyRicalcola at 1 when they
    // changed movements; the opener restores glCliCodice afterwards.
    std::function<void(QWidget* opener)> apriGesMovim;
    std::function<void(QWidget* opener)> apriAggMovCl;
    // The movement search, modal: returns the code of the movement picked
    // (also left in glMovimento), 0 for none.
    std::function<long(QWidget* opener)> ricercaMovimenti;
    // The column-layout dialog of a grid's list key, modal: takes the chosen
    // layout name and gives back the one chosen; true when a layout was
    // saved or deleted.
    std::function<bool(QWidget* owner, const QString& chiave, QString& nome)> gesColon;
    // The partner notice of a client whose mandates are shared, modal.
    std::function<void(QWidget* owner)> espMarry;
    // The client situation, modal: on the client glCliCodice (0: empty
    // window) for glDataDa..glDataA, by the caller code gyChiamante (50 or
    // more: the movements are already in the table gsTabMovLavoro). Leaves
    // gyRicalcola as the window's dialogs left it.
    std::function<void(QWidget* opener)> apriSituazioneCliente;
    // The interventions of glCliCodice (InsAzion), modal, at the left and
    // top given in twips (0: centred; a negative top v means -v - 5600).
    std::function<void(QWidget* opener, int plPosX, int plPosY)> apriInterventi;
    // The list-type editor for list type tipo (GesTipEC), modal: true when
    // a new type was confirmed (and stored in gasTipoEC).
    std::function<bool(QWidget* opener, int tipo)> apriTipiElenco;
    // The client search (ChkCli), modal: the client chosen is left in
    // glCliCodice and gCliente (glCliCodice 0: none).
    std::function<void(QWidget* opener)> apriRicercaClienti;
    // The movement list of the mandate gsMandato (EleMovCl), modal. Leaves
    // gyRicalcola at 1 when it changed movements.
    std::function<void(QWidget* opener)> apriEleMovCl;
    // The causal table (GesCaus) as a picker, modal: returns the code picked
    // ("" none). With a code, a description and a sign it opens on a new
    // causal pre-filled with them.
    std::function<QString(QWidget* opener, const QString& codice, const QString& descrizione, const QString& segno)>
        apriGesCaus;
    // The average cost per product gsProdotto (EleCMProdotto), modal.
    std::function<void(QWidget* opener)> apriEleCMProdotto;

    // Windows opened from the client situation, each modal over the opener.
    // The small client pick list: caption, fixed-pitch lines and the
    // captions of the buttons after "&CONFERMA" and "&USCITA".
    std::function<SceltaEleCli(QWidget* opener, const QString& titolo, const QStringList& righe,
                               const QStringList& altriPulsanti)>
        eleCli;
    // Stored situations (SitCliSt) of glCliCodice: plTipo, plPosX, plPosY.
    std::function<void(QWidget* opener, const QString& tipo, const QString& posX, const QString& posY)>
        apriSitCliSt;
    // Duplication of mandates onto a fictitious client (CopiaMan): modo 0 by
    // balance, 1 by invested amount; of movements (CopiaMov).
    std::function<void(QWidget* opener, int modo)> apriCopiaMan;
    std::function<void(QWidget* opener)> apriCopiaMov;
    // The management-fee list (EleMFee), on statement-type slot 12; the
    // opener is the window it hands its results to.
    std::function<void(QWidget* opener)> apriEleMFee;
    // The year-by-year situation (SitAnnua) of glCliCodice on the given
    // statement-type slot.
    std::function<void(QWidget* opener, int tipoElenco)> apriSitAnnua;
    // Pension-fund situation (Pensioni).
    std::function<void(QWidget* opener)> apriPensioni;
    // Unit-value variation between two dates (VarIndici), on slot 10.
    std::function<void(QWidget* opener)> apriVarIndici;
    // Unit-value entry (GesIndici) for the opener gyChiamante; sets
    // gyRicalcola when it stored unit values.
    std::function<void(QWidget* opener)> apriGesIndici;
    // The display-currency notice (EspMonB).
    std::function<void(QWidget* opener)> apriEspMonB;
    // The visits of glCliCodice (GesVisit): true when they changed; the
    // last visits of every client (EleVisit).
    std::function<bool(QWidget* opener)> apriGesVisit;
    std::function<void(QWidget* opener)> apriEleVisit;
    // The good/bad class parameters (GesParBC), modal.
    std::function<void(QWidget* opener)> apriGesParBC;
    // The balances-export settings and placement rows (ProdExpo), modal.
    std::function<void(QWidget* opener)> apriProdExpo;
    // The product categories list (GesCategorie), modal: starts filtered by
    // statoCore().gsCodiceScelto and leaves there the code chosen with
    // "&CONFERMA" ("" when closed otherwise).
    std::function<void(QWidget* opener)> apriGesCategorie;
    // The code-table picker and editor (GesTabel), modal over the opener, on
    // the code table `tabella` of the main file (first column the code,
    // second the description); an empty name keeps gsNomeTabella. It starts
    // its search from the code in gsCodiceScelto, or from the description in
    // gsDescrizioneScelta when that is not blank (clear both for an empty
    // search), and clears both. Returns false, showing no window, when the
    // table cannot be opened (gyTabellaAperta is then 99); true once the
    // window has closed, with the code chosen in gsCodiceScelto (blank:
    // nothing chosen; "&USCITA" hands back the code typed) and, after
    // "&CONFERMA", its description in gsDescrizioneScelta. The caller copies
    // a non-blank gsCodiceScelto into its field.
    std::function<bool(QWidget* opener, const QString& tabella)> apriGesTabel;
    // The deletion of the mandates and movements of the client glCliCodice
    // (CkDelCli), modal: the rows of the client that are left (0: the client
    // may be deleted).
    std::function<int(QWidget* opener)> apriCkDelCli;
    // The mandate editor (GesMand1), modal, on the mandate gsMandato as held
    // by glCliCodice (gCliente), with glDataDa and gdImportoIniziale as the
    // proposed purchase date and amount (0: none). Leaves gyRicalcola at 1
    // when it wrote mandates or holder rows.
    std::function<void(QWidget* opener)> apriGesMand1;
    // The mandates and holders of a client (GesMand), modal, on the mandate
    // gsMandato; leaves gyRicalcola above 0 when its editors wrote.
    std::function<void(QWidget* opener)> apriGesMand;
    // The same search on a new mandate of the client `cliente`: his code and
    // name in their boxes, his mandates listed, the mandate box to type in.
    std::function<void(QWidget* opener, int cliente)> apriGesMandCliente;
    // The movements of glCliCodice between the visit dates glDataDa and
    // glDataA (NewMovim), modal; it sets both dates to 0 when it closes.
    std::function<void(QWidget* opener)> apriNewMovim;
    // The exchange-rate window (GesCambi), modal: modo 2 the dated entry of
    // the currencies outside the euro area, 3 the read-only search of every
    // currency, at the day given; the currency chosen in search comes back
    // in gsCodiceScelto (untouched when none was).
    std::function<void(QWidget* opener, int modo, int dataRiferimento)> apriGesCambi;
    // The holders of the product `prodotto` (MovxProd) up to the day `data`
    // (0: today), modal; nothing is read back.
    std::function<void(QWidget* opener, const QString& prodotto, int data)> apriMovxProd;
    // The reasons of the periodic visits of glCliCodice in month mese (1-12)
    // (InsAssis), modal. Leaves gyRicalcola at 1 when the month's list was
    // changed; the opener re-reads the month (AzioniAppuntamentiGiorno).
    std::function<void(QWidget* opener, int mese)> apriInsAssis;
    // The client classification table named in statoCore().gsNomeTabella
    // (TabCliAttivita, TabCliReferenze, TabCliRelazioni,
    // TabCliRiconoscimenti), modal: for the client editors.
    std::function<void(QWidget* opener)> apriAggClTab;
    // The portfolio check of one client, modal over the opener (F3 of the
    // situation): the check when the client has limits (conLimiti), else
    // his limits window. The session comes back as the opener left it.
    std::function<void(QWidget* opener, int cliente, bool conLimiti)> controlloPortafoglioCliente;
    // The same over the opener's own period (day numbers: dataDa 2 or less
    // the whole history, dataA the end, included), so that the check shows
    // the figures of the window it is asked from.
    std::function<void(QWidget* opener, int cliente, bool conLimiti, int dataDa, int dataA)>
        controlloPortafoglioPeriodo;
    // The town picker (GesLocalita), modal, searching the towns that begin
    // with `localita`: true when a town was taken, whose name, postal code
    // and province are then in the three texts (otherwise they come back
    // as they went in).
    std::function<bool(QWidget* opener, QString& localita, QString& cap, QString& provincia)> apriGesLocalita;
    // The towns table editor (AggLocalita), modal, on its own (no town
    // handed in).
    std::function<void(QWidget* opener)> apriAggLocalita;
    // The agenda (GAgenda), modal, on the day glDataDa and the client
    // glCliCodice; leaves gyRicalcola at 1 when it wrote appointments.
    // Returns false, showing nothing, when it could not open.
    std::function<bool(QWidget* opener)> apriAgenda;
    // The investment paths (AggPerco), modal; the mandate editor reloads its
    // path list afterwards.
    std::function<void(QWidget* opener)> apriAggPerco;
};

MenuHooks& menuHooks();

} // namespace vestra
