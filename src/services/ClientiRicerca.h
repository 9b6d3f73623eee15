#pragma once
// The client search by name behind the client-list pop-up: the clients whose
// name starts with a typed text, as typed rows, in the order the list shows
// them. No widgets: a failed read comes back as an error for the window.
#include <QString>
#include <QVariantList>
#include <QVector>

namespace vestra {

// One client as the list shows it. Texts are as stored (a null is "").
struct RigaCliente {
    int codice = 0;
    QString ragsoc;
    QString estesa;        // the extended name
    QString indirizzo;
    QString localita;
    QString categoria;
    int abbinamento = 0;
    bool chiuso() const;   // category "ZZZZZ"
};

// The statement of a name search: the typed text is matched literally at the
// start of the name, except the apostrophe, which stands for any one
// character.
struct RicercaNomi {
    QString sql;
    QVariantList binds;
};
// colonnaOrdine: the list's column the rows are sorted by (1 name,
// 2 address, 3 town, 4 extended name, 5 category then name; anything else
// name ascending); versoOrdine 1 ascending, 2 descending. Without the closed
// clients, ancheNuovi keeps those closed only because they are new: a new
// client is stored closed until his first movement, so a closed client none
// of whose mandates has a movement is one.
RicercaNomi sqlRicercaNomi(const QString& testo, bool ancheChiusi, int colonnaOrdine, int versoOrdine,
                           bool ancheNuovi = false);

struct EsitoRicercaClienti {
    bool ok = true;
    QString errore;              // the engine's reason when !ok
    QVector<RigaCliente> righe;  // empty when !ok: never half a list
};
EsitoRicercaClienti cercaClienti(const QString& testo, bool ancheChiusi, int colonnaOrdine, int versoOrdine,
                                 bool ancheNuovi = false);

} // namespace vestra
