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

    // The column-layout dialog of a grid's list key, modal: takes the chosen
    // layout name and gives back the one chosen; true when a layout was
    // saved or deleted.
    std::function<bool(QWidget* owner, const QString& chiave, QString& nome)> gesColon;
    // The partner notice of a client whose mandates are shared, modal.
    std::function<void(QWidget* owner)> espMarry;
};

MenuHooks& menuHooks();

} // namespace vestra
