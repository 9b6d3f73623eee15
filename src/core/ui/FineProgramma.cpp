#include "core/ui/FineProgramma.h"

#include "core/Percorsi.h"
#include "core/db/Connessioni.h"
#include "core/startup/BloccoLavoro.h"
#include "core/ui/Geometria.h"
#include "core/ui/MenuHooks.h"
#include "platform/ini/Ini.h"
#include "platform/ui/MsgBox.h"

namespace vestra {

namespace {

template <typename F>
void ignoraErrori(F&& f)
{
    try {
        f();
    } catch (...) {
        // Every step of the shutdown after the placement ignores its errors.
    }
}

} // namespace

void FineProgramma()
{
    // Writing the settings lets pending events run: an activation or a
    // second close arriving meanwhile must not start a second shutdown.
    static bool inCorso = false;
    if (inCorso)
        return;
    inCorso = true;
    struct Fine {
        ~Fine() { inCorso = false; }
    } fine;

    // 1. Placement of the main frame.
    if (QWidget* frame = finestraPrincipale()) {
        QString testo;
        if (StatoFinestra(frame) == 2) {
            testo = QStringLiteral("M");
        } else {
            testo = QStringLiteral("%1|%2|%3|%4|")
                        .arg(LeftTwips(frame))
                        .arg(TopTwips(frame))
                        .arg(WidthTwips(frame))
                        .arg(HeightTwips(frame));
        }
        ScriviIni(percorsi().gsFileIni, QStringLiteral("PARAMETRI"), QStringLiteral("StartUp"), testo);
    }

    // 2.-3. Reminder program still running?
    ignoraErrori([] {
        if (PromemoriaAncoraAttivo())
            MsgBox(QStringLiteral("ATTENZIONE: IL PROMEMORIA (TOLBAX) È ANCORA ATTIVO"), vbOKOnly | vbExclamation);
    });

    // 4. Report engine.
    ignoraErrori([] {
        if (menuHooks().chiudiMotoreStampa)
            menuHooks().chiudiMotoreStampa();
    });

    // 5. Databases.
    ignoraErrori([] { ChiudiDataBase(); });
    // The work tables are free for the next program (the immediate exit
    // below runs no destructors).
    SbloccaLavoro();

    // 6. Where the program lives, when it last ran, which version.
    ignoraErrori([] { RegistraUltimaEsecuzione(); });

    // 7. End.
    TerminaProcesso(0);
}

} // namespace vestra
