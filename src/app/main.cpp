// Vestra11PP: the start-up of the program, then the main frame and the event
// loop. Start-up ends the program at once on the errors it reports.
#include <QApplication>
#include <QDir>
#include <QMainWindow>

#include "core/Globals.h"
#include "core/TastiFunzione.h"
#include "core/startup/Avvio.h"
#include "core/startup/Impostazioni.h"
#include "platform/ui/MsgBox.h"

using namespace vestra;

namespace {
// Exit codes of the start-up failures.
constexpr int kEsitoMancanoParametri = 2;
constexpr int kEsitoConfigurazioneMancante = 3;
constexpr int kEsitoImpostazioni = 4;
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(kNomeProdotto);
    // The program-wide keys, for every window from now on.
    installaTastiFunzione();

    // Initialisation of the main frame.
    ParametriAvvio avvio;
    if (Inizializzazione(avvio, RigaComandoDaArgomenti(QApplication::arguments()))
        == EsitoInizializzazione::MancanoParametri)
        return kEsitoMancanoParametri;

    // Load: trace, failure check, program folder, settings.
    if (G().giModoTraccia)
        MsgBox(QStringLiteral("non OK>") + (avvio.AvvioFallito ? QStringLiteral("True") : QStringLiteral("False"))
                   + QStringLiteral("< "),
               vbOKOnly);
    if (avvio.AvvioFallito)
        return kEsitoConfigurazioneMancante;
    QDir::setCurrent(CartellaProgramma());
    if (CaricaImpostazioni() != EsitoImpostazioni::Ok)
        return kEsitoImpostazioni;
    LeggiParametriCornice();

    // The main frame takes over from here.
    QMainWindow frame;
    frame.setWindowTitle(QStringLiteral("(") + G().gsOperatore + QStringLiteral(")"));
    frame.resize(avvio.LarghezzaBase / 15, avvio.AltezzaBase / 15);
    frame.move(avvio.PosSinistra / 15, avvio.PosAlto / 15);
    frame.show();
    return QApplication::exec();
}
