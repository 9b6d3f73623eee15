#pragma once
// What a client window (the situation, the pension funds) needs to start
// the portfolio check of its client as a second copy of this program:
// whether the client has limits, and the argument that program reads
// (operator|level|left|top|client).
#include <QStringList>
#include <optional>

namespace vestra {

// True when the client has rows in PersPortafoglio (ErroreDati on failure).
bool ClienteConLimiti(int cliente);

// The one argument of the second copy: the operator, "0" (open the check:
// the client has limits) or "4" (open the per-client limits), the window's
// left and top in twips, the client. An operator that is empty or holds a
// "|" or a blank would shift the other fields: no argument is given.
std::optional<QStringList> ArgomentiControlloPortafoglio(const QString& operatore, bool conLimiti, int sinistraTwips,
                                                        int altoTwips, int cliente);

} // namespace vestra
