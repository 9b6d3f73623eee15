#pragma once
// A client's code typed, as the user types it, in the code box of the check
// and of the limits window.
#include <QLineEdit>
#include <QString>

#include "personalisation/ui/CkPersCl.h"
#include "personalisation/ui/PersPort.h"
#include "support/Tasti.h"

namespace vestra::test {

// The client typed in the check's code box with Enter: waited for until the
// check holds him and shows his figures.
inline void clienteNelControllo(CkPersCl* ck, int cliente)
{
    prova::scrivi(ck->Txt(1), QString::number(cliente));
    prova::tasto(ck->Txt(1), Qt::Key_Return);
    prova::finche([ck, cliente] { return ck->clienteCorrente() == cliente && ck->Picture1()->isVisible(); });
}

// The client typed in the limits window's code box with Enter (what comes
// of it is the caller's to wait for).
inline void clienteNeiLimiti(PersPort* limiti, int cliente)
{
    auto* codice = limiti->findChild<QLineEdit*>(QStringLiteral("Txt(1)"));
    prova::scrivi(codice, QString::number(cliente));
    prova::tasto(codice, Qt::Key_Return);
}

} // namespace vestra::test
