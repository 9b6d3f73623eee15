#pragma once
// The boxes Txt(0)..Txt(n-1) of the two client editors (clients and linked
// persons) as one ring. Up and Down step through boxes 1 to n-1 (the code
// box 0 is left out), over the boxes that cannot take the focus: disabled,
// hidden, or inside a hidden frame or panel.
#include <QString>
#include <span>

class QObject;
class QWidget;

namespace vestra {

// The index of obj among the boxes (-1: none of them).
int IndiceCasella(std::span<QWidget* const> caselle, const QObject* obj);
// Whether the box can take the focus in its window.
bool CasellaRaggiungibile(const QWidget* casella, const QWidget* finestra);
// From box `corrente`, the next one (verso 1: after the last comes 1) or the
// previous one (verso -1: before 1 comes the last) that can take the focus.
int CasellaVicina(std::span<QWidget* const> caselle, int corrente, int verso, const QWidget* finestra);
// A box entered, once the window holds it as the box in hand: when the
// window's own handling moved the focus (gfCampoGestito) the flag is only
// cleared; otherwise giI is cleared and the box's text selected, its trimmed
// text kept in gsTestoAttivo (`testo` for a box that is no line). Back in a
// box whose leaving was refused (SegnaRitorno) its text is selected and
// gsTestoAttivo keeps what it held when the user came into it.
void EntraCasellaCliente(QWidget* casella, const QString& testo);
// Ctrl+R: the box gets back the text it had when entered (gsTestoAttivo),
// selected.
void RipristinaTestoCasella(QWidget* casella);

} // namespace vestra
