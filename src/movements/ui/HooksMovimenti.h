#pragma once
// Windows of other subsystems that the movement windows open: the causal
// codes, the code-table editor, the exchange rates and the unit values.
// Their subsystems (or the program) fill these in; a hook that is not set
// opens nothing, and the field keeps its text.
#include <functional>

class QWidget;

namespace vestra {

struct HooksMovimenti {
    // GesCaus, modal: gsCodiceScelto holds the code typed (may be empty);
    // a confirmed causal comes back in gsCodiceScelto / gsDescrizioneScelta.
    std::function<void(QWidget* opener)> gesCaus;
    // GesTabel on the code table gsNomeTabella, modal; false when it cannot
    // open its table (then it is not shown). A chosen code comes back in
    // gsCodiceScelto / gsDescrizioneScelta.
    std::function<bool(QWidget* opener)> gesTabel;
    // GesCambi in the given mode (3: all currencies) at the reference day;
    // a chosen currency comes back in gsCodiceScelto.
    std::function<void(QWidget* opener, int modo, int dataRiferimento)> gesCambi;
    // GesIndici, modal, opened by a caller that identifies itself (10: the
    // real and simulated movement editor); nothing is read back.
    std::function<void(QWidget* opener, int chiamante)> gesIndici;
};

HooksMovimenti& hooksMovimenti();

} // namespace vestra
