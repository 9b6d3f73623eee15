#pragma once
// F3 of the client windows: the portfolio check of the client. It opens in
// this program, modal over the window, when the check is wired in
// (controlloPortafoglioCliente); otherwise a second copy of this program is
// started by its own path with the one argument operator|level|left|top|
// client, and "Il programma delle PERSONALIZZAZIONI non esiste" is shown
// when it cannot start (or the operator code would shift the fields).
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace vestra {

void AvviaControlloPortafoglio(QWidget* finestra, int cliente);
// The same asked from a window with a period of its own (the situation):
// the check runs over that period, dataA (its end) included, as long as it
// opens in this program (controlloPortafoglioPeriodo); dataDa 2 or less is
// the whole history.
void AvviaControlloPortafoglio(QWidget* finestra, int cliente, int dataDa, int dataA);

// Tests: what would be started instead of starting it (empty: the default).
void impostaAvvioControllo(std::function<bool(const QString& programma, const QStringList& argomenti)> avvio);

} // namespace vestra
