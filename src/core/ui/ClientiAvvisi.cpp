/*
 * Adds messages and Retry/Cancel to the client routines. The readers open the table they need only
 * if it is closed, and close it again only if they opened it, so a caller's open table stays open.
 * Creating a prospective client combines these steps: duplicate check, reload of the current
 * client, write, then any error.
 */
#include "core/ui/ClientiAvvisi.h"

#include <QCoreApplication>

#include "core/Sessione.h"
#include "core/StatoCore.h"
#include "core/db/Archivi.h"
#include "core/db/Clienti.h"
#include "core/ui/Riprova.h"
#include "platform/ui/MsgBox.h"

namespace vestra {

namespace {

QString titoloProgramma()
{
    return QCoreApplication::applicationName();
}

void erroreLettura(const Esito& e)
{
    if (!e)
        MsgBox(e.messaggio, vbOKOnly, titoloProgramma());
}

void erroreScrittura(const Esito& e)
{
    if (!e)
        MsgBox(e.messaggio + QLatin1Char('\n') + e.errore, vbOKOnly + vbCritical,
               titoloProgramma().toUpper() + QStringLiteral(" -ERRORE N. 1"));
}

// Opens the shared clients table with Retry/Cancel when it is not open;
// true when this call opened it (the caller closes it again).
bool apriClientiQui()
{
    // False tells the caller that the table was already open and is not its to close.
    if (statoCore().gfClientiAperto)
        return false;
    RiprovaApertura([] { return ApriClienti(QStringLiteral("Clienti")); });
    // The flag is read again because the user may have given up retrying, and then there is
    // nothing to close.
    return statoCore().gfClientiAperto;
}

} // namespace

void LeggiCliente(int codice)
{
    const bool apertoQui = apriClientiQui();
    erroreLettura(CaricaCliente(codice));
    if (apertoQui)
        ChiudiClienti();
}

void LeggiNomeCliente(int codice)
{
    // Here the read itself is what gets retried, so no separate open or close is needed.
    RiprovaApertura([codice] { return CaricaNomeCliente(codice); });
}

void LeggiClienteCollegato(int codice)
{
    bool apertoQui = false;
    if (!statoCore().gfCliCollegatiAperto) {
        RiprovaApertura(ApriCliCollegati);
        apertoQui = statoCore().gfCliCollegatiAperto;
    }
    erroreLettura(CaricaClienteCollegato(codice));
    if (apertoQui)
        ChiudiCliCollegati();
}

int CreaClientePotenziale(const QVariant& nomeValore)
{
    const QString nome = nomeValore.toString();
    if (const std::optional<int> esistente = ClienteConNome(nome)) {
        const int risposta = MsgBox(QStringLiteral("Il cliente ") + nome.trimmed() + QStringLiteral(" esiste già") +
                                        QLatin1Char('\n') + QStringLiteral("Ne creo un'altro?"),
                                    vbYesNoCancel + vbQuestion, QStringLiteral("CREAZIONE CLIENTE POTENZIALE"));
        // Cancel gives 0, No gives the code already in use, and Yes goes on to create a second
        // client with the same name.
        if (risposta == vbCancel)
            return 0;
        if (risposta == vbNo)
            return *esistente;
    }
    // The session's client is reloaded first, since the new one is written as its copy.
    // LeggiCliente may close the table again, hence the separate open for the write.
    LeggiCliente(sessione().glCliCodice);
    const bool apertoQui = apriClientiQui();
    const ClienteScritto scritto = ScriviClientePotenziale(nome);
    if (apertoQui)
        ChiudiClienti();
    erroreScrittura(scritto.esito);
    return scritto.codice;
}

int ScriviNuovoCliente(int codice)
{
    const ClienteScritto scritto = ScriviCliente(codice);
    erroreScrittura(scritto.esito);
    return scritto.codice;
}

} // namespace vestra
