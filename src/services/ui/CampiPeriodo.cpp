/*
 * Connects the period calculation with the session and the boxes of a window. DataDefaultSessione
 * gathers the session values, the boxes' texts and, where needed, the INI favourites, calls
 * CalcolaDataDefault and stores the resulting gdtData back in the session. DataDefault wraps it
 * for real edit fields: it reads them, reports a failed read, then writes the result.
 */
#include "services/ui/CampiPeriodo.h"

#include <QLineEdit>

#include "core/Globals.h"
#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "core/lookups/ErroreDati.h"
#include "core/ui/MovimentiAvvisi.h"
#include "platform/ini/Ini.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Orologio.h"

namespace vestra {

namespace {

// Empty until ImpostaFontePrimoMovimento fills it. A static inside a function is built at first
// use, so it does not depend on initialisation order between files.
FontePrimoMovimento& fontePrimoMovimento()
{
    static FontePrimoMovimento f;
    return f;
}

} // namespace

void ImpostaFontePrimoMovimento(FontePrimoMovimento fonte)
{
    fontePrimoMovimento() = std::move(fonte);
}

EsitoDataDefault DataDefaultSessione(const DataInCampi& inizio, const DataInCampi& fine, int quale, double dataFine,
                                     int tipoEC, QString* erroreDati, const FontePrimoMovimento& fonte)
{
    IngressiDataDefault in;
    in.gdtData = sessione().gdtData;
    in.giPeriodo = sessione().giPeriodo;
    in.giAnno = sessione().giAnno;
    in.quale = quale;
    in.dataFine = dataFine;
    in.oggi = oggi();
    in.inizio = inizio;
    in.fine = fine;
    in.clienteCorrente = sessione().glCliCodice != 0;
    bool fallito = false;
    QString messaggio;
    // Sources in order: the replacement set for the whole program, the window's own query, the
    // movement look-up. The captures are references to locals and parameters, so this function
    // object must not outlive the call.
    in.primoMovimento = [tipoEC, &fallito, &messaggio, &fonte]() {
        const auto& f = fontePrimoMovimento();
        if (f)
            return f(tipoEC);
        try {
            return fonte ? fonte(tipoEC) : dateFromDayNumber(DataPrimoMovimentoCliente(tipoEC));
        } catch (const ErroreDati& e) {
            // The start boxes stay empty rather than show a date that was
            // never read; the caller tells the user.
            messaggio = e.testo();
            fallito = true;
            return QDate();
        }
    };
    // The INI file is read for this option alone; for the others these inputs keep their defaults.
    if (sessione().giPeriodo == kPeriodoDalPreferito) {
        const QString sez = QStringLiteral("PARAMETRI");
        in.dateSalvate = LeggiDatePreferite(percorsi().gsFileIni);
        in.dataDefaultTmp = LeggiIni(percorsi().gsFileIni, sez, QStringLiteral("DataDefaultTmp"));
        in.dataDefaultIni = LeggiIni(percorsi().gsFileIni, sez, QStringLiteral("DataDefault"));
    }
    in.dataRendim = impostazioni().gsDataRendim;

    EsitoDataDefault out = CalcolaDataDefault(in);
    // Whatever the calculation made of the null date is discarded here, so a failed read cannot
    // pass for a real start.
    if (fallito)
        out.inizio = DataInCampi{};
    if (erroreDati)
        *erroreDati = fallito ? messaggio : QString();
    sessione().gdtData = out.gdtData;
    return out;
}

void DataDefault(const CampiPeriodo& c, int quale, double dataFine, int tipoEC,
                 const FontePrimoMovimento& fonte)
{
    // A window may lack some of the boxes: a null one reads as empty here and is skipped when
    // writing.
    auto leggi = [](QLineEdit* e) { return e ? e->text() : QString(); };
    const DataInCampi inizio{leggi(c.giornoInizio), leggi(c.meseInizio), leggi(c.annoInizio)};
    const DataInCampi fine{leggi(c.giornoFine), leggi(c.meseFine), leggi(c.annoFine)};
    QString erroreDati;
    const EsitoDataDefault out =
        DataDefaultSessione(inizio, fine, quale, dataFine, tipoEC, &erroreDati, fonte);
    // The message comes before the boxes change; they are still filled afterwards, with the start
    // left empty.
    if (!erroreDati.isEmpty())
        MsgBox(erroreDati, vbCritical);
    auto scrivi = [&out](QLineEdit* e, const QString& t) {
        if (!e)
            return;
        e->setText(t);
        e->setEnabled(out.abilitati);
    };
    scrivi(c.giornoInizio, out.inizio.giorno);
    scrivi(c.meseInizio, out.inizio.mese);
    scrivi(c.annoInizio, out.inizio.anno);
    scrivi(c.giornoFine, out.fine.giorno);
    scrivi(c.meseFine, out.fine.mese);
    scrivi(c.annoFine, out.fine.anno);
}

} // namespace vestra
