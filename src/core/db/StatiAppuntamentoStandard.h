#pragma once
// The appointment states the program writes into appointments of its own:
// "A" for an appointment saved without a state, "C" for those the close-all
// action closes, "#" for one cut for moving. The diary lists appointments
// joined to their state, so an appointment whose state has no row is never
// shown: every book holds these (the empty book's creator writes them).
#include <QStringList>
#include <span>

namespace vestra {

class Database;

struct StatoAppuntamentoStandard {
    const char* codice;
    const char* descrizione;
    int colore;
    const char* tipo;
};

std::span<const StatoAppuntamentoStandard> statiAppuntamentoStandard();
// Their codes.
QStringList codiciStatiAppuntamentoStandard();

// Adds to the state table of the main file `d` holds the standard states it
// lacks; rows already there stay as they are. Runs in the caller's
// transaction, if any; false when a statement fails (d.lastError() says why).
bool scriviStatiAppuntamentoStandard(Database& d);

} // namespace vestra
