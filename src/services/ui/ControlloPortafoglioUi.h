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

// Tests: what would be started instead of starting it (empty: the default).
void impostaAvvioControllo(std::function<bool(const QString& programma, const QStringList& argomenti)> avvio);

} // namespace vestra
