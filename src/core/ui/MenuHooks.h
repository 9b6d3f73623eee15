#pragma once
// Connections between the main frame (and the shutdown routine) and the code
// that later screens provide. The frame lives in core and must not include
// windows of the subsystems above it, so the program (src/app) or the module
// that implements a function fills these in. A hook that is not set does
// nothing.
#include <QPointer>
#include <QWidget>
#include <functional>

namespace vestra {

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
    // The interventions of glCliCodice (InsAzion), modal.
    std::function<void(QWidget* opener)> apriInterventi;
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
    // The balances-export settings and placement rows (ProdExpo), modal.
    std::function<void(QWidget* opener)> apriProdExpo;
};

MenuHooks& menuHooks();

} // namespace vestra
