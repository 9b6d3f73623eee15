#pragma once
// Window geometry: where windows reopen, the taskbar's place, centring in the
// work area, minimum sizes, and the placing of the client-list pop-up.
//
// Positions and sizes are twips (15 per pixel), as the settings files keep
// them. Left, top, width and height are those of the outer window (frame
// included), so what is saved is what is restored. A value set through these
// helpers is remembered in twips on the widget, so that reading it back gives
// the same number even though the screen works in whole pixels (12230 twips
// are 815.3 pixels).
//
// A window's settings section is its objectName() followed by a suffix.
// Keys: WSTATE (0 normal, 2 maximised; a minimised window is saved as 2),
// DIMX/DIMY (size, sizable windows only), POSX/POSY (position). A window
// closed maximised stores there the place and size it goes back to when
// restored, and opens maximised over them.
#include <QDialog>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <optional>

#include "platform/ui/Twips.h"

namespace vestra {

// ---- Outer geometry in twips -------------------------------------------------
// For a window shown inside the main frame's work area the values are those
// of its sub-window, relative to the work area; for a top-level window they
// are screen coordinates.
int LeftTwips(const QWidget* w);
int TopTwips(const QWidget* w);
int WidthTwips(const QWidget* w);
int HeightTwips(const QWidget* w);
// Inner (client) size: for a main window the area below its menu bar.
int InnerWidthTwips(const QWidget* w);
int InnerHeightTwips(const QWidget* w);
// Moves and sizes in one step.
void MuoviTwips(QWidget* w, int left, int top, int width, int height);
void ImpostaLeftTwips(QWidget* w, int left);
void ImpostaTopTwips(QWidget* w, int top);
void ImpostaWidthTwips(QWidget* w, int width);
void ImpostaHeightTwips(QWidget* w, int height);

// 0 normal, 1 minimised, 2 maximised.
int StatoFinestra(const QWidget* w);
void ImpostaStatoFinestra(QWidget* w, int stato);
// A sizable window (border style 2): one whose size is not fixed.
bool Ridimensionabile(const QWidget* w);

// ---- Screen and taskbar --------------------------------------------------------
struct Schermo {
    int larghezza = 0;   // twips
    int altezza = 0;     // twips
    QRect taskbar;       // pixels, screen coordinates; empty when there is none
};
// The screen size of the start-up (DimensioniSchermoTwips) and the desktop
// panel that takes room from the primary screen, or the values a test set.
Schermo schermo();
void impostaSchermoDiProva(std::optional<Schermo> s);
// The screen less the desktop panel, in twips.
QRect AreaSchermoTwips();
// A top-level window never larger than the screen's free area, and on it,
// frame included: a window not framed yet is taken with the main frame's
// frame. A window whose minimum size does not fit gets a smaller minimum.
void TieniNelloSchermo(QWidget* w);
// From now on every top-level window of the run is kept on the screen's free
// area as it is shown (TieniNelloSchermo), wherever its place and size came
// from: its design, a stored place, its opener. Installed once, after the
// QApplication.
void installaTieniNelloSchermo();
// Whether the window system is still placing the top-level window w: shown
// before it was framed, and not yet reported whole on the free area where it
// last asked to be. False for a window inside the main frame's work area.
bool InCollocamento(const QWidget* w);

// Refreshes glTaskbarTop, glTaskbarLeft (pixels), glTaskbarX (height, twips),
// glTaskbarY (width, twips) and gyTaskbarLato (0 bottom, 1 right, 2 top,
// 3 left).
void AreaTaskbar();

// ---- The main frame --------------------------------------------------------------
// The window used as reference when no opener named itself.
void impostaFinestraPrincipale(QWidget* w);
QWidget* finestraPrincipale();

// ---- Routines -------------------------------------------------------------------
void CentraForm(QWidget* w);
// Called by a window before it is shown. posizione true: a stored position
// (or an explicit one above 0) is used; false: the window opens at the top
// left of its opener's client area (gfrmRiferimento, else the main frame).
// A place that would put the window off the screen is brought back onto it;
// a window stored maximised gets its normal place so, then is maximised.
void RipristinaFinestra(QWidget* w, bool posizione = false, int xEsplicita = 0, int yEsplicita = 0,
                        const QString& suffisso = QString());
// The size (twips) a sizable window opens at when no size is stored for it;
// set before RipristinaFinestra. Without it the window keeps the size it has.
void ImpostaDimensioniProgetto(QWidget* w, int larghezza, int altezza);
// Called by a window when it closes.
void SalvaFinestra(QWidget* w, const QString& suffisso = QString());
// Called from a window's resize handler; may lower the caller's minimum to
// the screen size.
void ImponiDimensioniMinime(QWidget* w, int& larghezzaMinima, int& altezzaMinima);

// The client-list pop-up (one for the run), registered when it is created.
void registraListaCli(QDialog* lista);
QDialog* listaCliRegistrata();
// Shows the client-list pop-up under the caller's client field: index 0 is
// field Txt(0) of the window, any other index a fixed height.
void MostraListaClienti(QWidget* chiamante, int indiceCampo, double offset = 0);

} // namespace vestra
