#include "services/ui/ControlloPortafoglioUi.h"

#include <QCoreApplication>
#include <QWidget>

#include "core/Percorsi.h"
#include "core/lookups/ErroreDati.h"
#include "core/ui/MenuHooks.h"
#include "platform/shell/Processi.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "services/ControlloPortafoglio.h"

namespace vestra {

namespace {
std::function<bool(const QString&, const QStringList&)>& avvio()
{
    static std::function<bool(const QString&, const QStringList&)> f;
    return f;
}
} // namespace

void impostaAvvioControllo(std::function<bool(const QString& programma, const QStringList& argomenti)> f)
{
    avvio() = std::move(f);
}

void AvviaControlloPortafoglio(QWidget* finestra, int cliente)
{
    AvviaControlloPortafoglio(finestra, cliente, 0, 0);
}

void AvviaControlloPortafoglio(QWidget* finestra, int cliente, int dataDa, int dataA)
{
    if (cliente <= 0)
        return;
    bool limiti = false;
    try {
        limiti = ClienteConLimiti(cliente);
    } catch (const ErroreDati& e) {
        MsgBox(e.testo(), vbExclamation);
        return;
    }
    const bool conPeriodo = dataA > 0 && menuHooks().controlloPortafoglioPeriodo;
    if (conPeriodo || menuHooks().controlloPortafoglioCliente) {
        // The check belongs to this very program: it opens here, over the
        // window, rather than in a second copy that the operator's lock
        // would refuse.
        if (conPeriodo)
            menuHooks().controlloPortafoglioPeriodo(finestra, cliente, limiti, dataDa, dataA);
        else
            menuHooks().controlloPortafoglioCliente(finestra, cliente, limiti);
        if (finestra)
            finestra->activateWindow();
        return;
    }
    const QPoint p = finestra ? finestra->frameGeometry().topLeft() : QPoint();
    const auto argomenti =
        ArgomentiControlloPortafoglio(percorsi().gsOperatore, limiti, pxToTwips(p.x()), pxToTwips(p.y()), cliente);
    // The same program, by its own path: never one found in the current
    // folder or on the search path.
    const QString programma = QCoreApplication::applicationFilePath();
    bool avviato = false;
    if (argomenti)
        avviato = avvio() ? avvio()(programma, *argomenti) : shell::avviaProgramma(programma, *argomenti).ok;
    if (!avviato)
        MsgBox(QStringLiteral("Il programma delle PERSONALIZZAZIONI non esiste"), vbOKOnly);
}

} // namespace vestra
