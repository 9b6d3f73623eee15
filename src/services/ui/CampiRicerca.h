#pragma once
// The code and description fields of a search window: one shows at a time
// with its label, and leaving an empty one brings the other back.
#include <QLabel>
#include <QLineEdit>

namespace vestra {

struct CampiRicerca {
    QLineEdit* codice = nullptr;
    QLineEdit* descrizione = nullptr;
    QLabel* etichettaCodice = nullptr;
    QLabel* etichettaDescrizione = nullptr;

    bool eCodice(const QLineEdit* campo) const { return campo == codice; }

    // The field entered shows with its label; the other one and its label hide.
    void mostraSolo(QLineEdit* campo) const
    {
        const bool c = eCodice(campo);
        (c ? descrizione : codice)->hide();
        (c ? etichettaDescrizione : etichettaCodice)->hide();
        campo->show();
        (c ? etichettaCodice : etichettaDescrizione)->show();
    }

    // The other field and its label show again; the caller clears and
    // focuses the returned field.
    QLineEdit* mostraAltro(const QLineEdit* campo) const
    {
        const bool c = eCodice(campo);
        QLineEdit* altro = c ? descrizione : codice;
        altro->show();
        (c ? etichettaDescrizione : etichettaCodice)->show();
        return altro;
    }
};

} // namespace vestra
