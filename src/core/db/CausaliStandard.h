#pragma once
// The causal codes the program writes into movements of its own: opening
// balances, plus and minus values, accrued coupons, and the opening movement
// of a duplicated mandate ("001"). A movement whose causal is missing from
// the causal table drops out of every valuation, so every book holds them:
// the empty book, the demo and the generated books write them from here.
#include <QStringList>
#include <span>

namespace vestra {

class Database;

struct CausaleStandard {
    const char* codice;
    const char* descrizione;
    const char* segno;
    const char* tipo;
    int azione;
};

std::span<const CausaleStandard> causaliStandard();
// Their codes.
QStringList codiciCausaliStandard();

// Adds to the causal table of the main file `d` holds the standard codes it
// lacks; rows already there stay as they are. Runs in the caller's
// transaction, if any; false when a statement fails (d.lastError() says why).
bool scriviCausaliStandard(Database& d);

} // namespace vestra
