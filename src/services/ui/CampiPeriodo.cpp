#include "services/ui/CampiPeriodo.h"

#include <QLineEdit>

#include "platform/ui/MsgBox.h"

namespace vestra {

void DataDefault(const CampiPeriodo& c, int quale, double dataFine, int tipoEC)
{
    auto leggi = [](QLineEdit* e) { return e ? e->text() : QString(); };
    const DataInCampi inizio{leggi(c.giornoInizio), leggi(c.meseInizio), leggi(c.annoInizio)};
    const DataInCampi fine{leggi(c.giornoFine), leggi(c.meseFine), leggi(c.annoFine)};
    QString erroreDati;
    const EsitoDataDefault out = DataDefaultSessione(inizio, fine, quale, dataFine, tipoEC, &erroreDati);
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
