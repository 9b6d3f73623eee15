#pragma once
// The code and description fields of a search window: one shows at a time
// with its label, and leaving an empty one brings the other back.
#include <QEvent>
#include <QLabel>
#include <QLineEdit>

namespace vestra {

struct CampiRicerca {
    QLineEdit* codice = nullptr;
    QLineEdit* descrizione = nullptr;
    QLabel* etichettaCodice = nullptr;
    QLabel* etichettaDescrizione = nullptr;

    bool eCodice(const QLineEdit* campo) const { return campo == codice; }

    // Focus entering or leaving one of the two fields goes to the window's
    // handlers; false for any other object.
    template <class Entrato, class Uscito>
    bool smista(QObject* o, QEvent* e, Entrato entrato, Uscito uscito) const
    {
        if (o != codice && o != descrizione)
            return false;
        auto* campo = static_cast<QLineEdit*>(o);
        if (e->type() == QEvent::FocusIn)
            entrato(campo);
        else if (e->type() == QEvent::FocusOut)
            uscito(campo);
        return true;
    }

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
