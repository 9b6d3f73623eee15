// Vestra11PP: the start-up of the program, then the main frame and the event
// loop. Start-up ends the program at once on the errors it reports; after
// that the program ends only through FineProgramma.
#include <QApplication>
#include <QTimer>

#include "app/Collegamenti.h"
#include "core/ui/FiltriApplicazione.h"
#include "platform/ui/Aspetto.h"
#include "core/startup/Avvio.h"
#include "core/ui/AvvioAvvisi.h"
#include "core/ui/ServiziCore.h"
#include "core/ui/MenuHooks.h"
#include "core/ui/Startup.h"
#include "core/Sessione.h"
#include "core/db/Clienti.h"
#include "platform/db/Database.h"

using namespace vestra;

namespace {
// Exit codes of the start-up failures.
constexpr int kEsitoMancanoParametri = 2;
constexpr int kEsitoConfigurazioneMancante = 3;
constexpr int kEsitoCaricamento = 4;
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(kNomeProdotto);
    // One font for every window (they are laid out for it) and Qt's own
    // dialogs in Italian.
    impostaAspettoApplicazione();
    // The desktop handler and the file-error question the engines use.
    installaServiziCore();
    // The key and mouse filters every window shares.
    installaFiltriApplicazione();

    // Initialisation of the main frame.
    ParametriAvvio avvio;
    if (Inizializzazione(avvio, RigaComandoDaArgomenti(QApplication::arguments()))
        == EsitoInizializzazione::MancanoParametri)
        return kEsitoMancanoParametri;

    // What the frame opens lives in the subsystems above it.
    collegaFinestre();

    Startup frame(avvio);
    if (!frame.Carica())
        return avvio.AvvioFallito ? kEsitoConfigurazioneMancante : kEsitoCaricamento;
    frame.show();
    frame.activateWindow();
    // The first activation opens what the command line asked for; where the
    // window system activates nothing by itself (no window manager), it runs
    // as soon as the event loop starts.
    QTimer::singleShot(0, &frame, [&frame] {
        if (!frame.isActiveWindow())
            frame.Form_Activate();
    });
    // Until the movement lists open the editors, the demo can show the movement
    // editor on one movement: VESTRA_DEMO_GESMOVIM=<movement code>.
    const int movimentoDemo = qEnvironmentVariableIntValue("VESTRA_DEMO_GESMOVIM");
    if (movimentoDemo > 0)
        QTimer::singleShot(500, &frame, [&frame, movimentoDemo] {
            sessione().glMovimento = movimentoDemo;
            if (menuHooks().apriGesMovim)
                menuHooks().apriGesMovim(&frame);
        });
    // The demo can show the mandate editor on one mandate, as held by its
    // first holder: VESTRA_DEMO_GESMAND1=<code> (the user reaches it through
    // the mandate search, "&GESTISCI").
    const QString mandatoDemo = qEnvironmentVariable("VESTRA_DEMO_GESMAND1").trimmed();
    if (!mandatoDemo.isEmpty())
        QTimer::singleShot(500, &frame, [&frame, mandatoDemo] {
            Sessione& s = sessione();
            s.gsMandato = mandatoDemo;
            s.glCliCodice = db().scalar(QStringLiteral("SELECT MIN(CoCliente) FROM Cointestatari WHERE CoMandato = ?"),
                                        {mandatoDemo}).toInt();
            CaricaCliente(s.glCliCodice);
            if (menuHooks().apriGesMand1)
                menuHooks().apriGesMand1(&frame);
        });
    // The mandate search on a mandate: VESTRA_DEMO_GESMAND=<code>.
    const QString ricercaDemo = qEnvironmentVariable("VESTRA_DEMO_GESMAND").trimmed();
    if (!ricercaDemo.isEmpty())
        QTimer::singleShot(500, &frame, [&frame, ricercaDemo] {
            sessione().gsMandato = ricercaDemo;
            if (menuHooks().apriGesMand)
                menuHooks().apriGesMand(&frame);
        });
    return QApplication::exec();
}
