#pragma once
// The visits of one client (table VisiteN, one row per client and day) as the
// client visits screen edits them: a work copy of the client's rows that the
// edit panel changes, then stores whole into VisiteN together with the
// client's last visit date and the moves of the pairing group's visits; the
// relative view (what changed since the previous visit, "DIFF. %"); and the
// checks of the panel's date boxes.
//
// The copy is the engine's own list: nothing is written until a store, and a
// store is one transaction (a failure changes nothing).
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVector>
#include <array>
#include <optional>

#include "core/lookups/ErroreDati.h"
#include "platform/util/Convert.h"

namespace vestra {

struct Visita {
    int cliente = 0;
    int data = 0;          // day number
    double versato = 0;
    double prelevato = 0;
    double trasferitoP = 0;
    double trasferitoN = 0;
    double saldo = 0;
    int dataSaldo = 0;     // day number, 0 none
    double percAss = 0;
    double percTir = 0;
    QString tipoElenco;    // null: never written (stored back as NULL)
    // Where the visit is stored (0: not stored yet) and its columns as the
    // book holds them, in the order VsCliente, VsData, VsVersato,
    // VsPrelevato, VsTrasferitoP, VsTrasferitoN, VsSaldo, VsDataSaldo,
    // VsPercAss, VsPercTir, VsTipoElenco (empty for a visit not stored): a
    // column nobody changed is never written, so a NULL stays a NULL and a
    // figure keeps its last digit.
    qint64 rowid = 0;
    QVariantList memorizzati;
};

// The edit panel's values: the two dates and the seven figures already
// checked, the figures as typed (blank: 0; rounded to two decimals), or as
// stored for a box the user did not change (kept whole, and not written).
struct CampiVisita {
    int data = 0;
    int dataSaldo = 0;
    TestoCifra versato, trasferitoP, trasferitoN, prelevato, saldo, percAss, percTir;
};

// The client's stored visits, newest first. ErroreDati on a failed read.
QVector<Visita> LeggiVisite(int cliente);

inline const QString kErroreMemorizzaVisite = QStringLiteral("ERRORE NELLA MEMORIZZAZIONE DELLE VISITE");
inline const QString kErroreCopiaVisite = QStringLiteral("ERRORE NELLA LETTURA DELLE VISITE DEL CLIENTE");

class CopiaVisite {
public:
    // (Re)makes the copy from VisiteN for the client and forgets the visit
    // taken out for editing; the date changes already stored are kept. A
    // failed read leaves the copy empty and not storable.
    Esito CreaCopiaVisite(int cliente);
    int cliente() const { return m_cliente; }
    bool valida() const { return m_valida; }
    // Newest first.
    const QVector<Visita>& righe() const { return m_righe; }

    // Takes the visit of that day out of the copy for editing and opens the
    // date change (day, 0): nothing when the copy has no visit that day or a
    // visit is already out.
    std::optional<Visita> TogliVisita(int giorno);
    bool visitaAperta() const { return m_aperta.has_value(); }
    // Writes the panel's visit into the copy, replacing the copy's visit of
    // that day (figures typed are rounded to 2 decimals). The visit taken
    // out changes only in the columns whose box the user changed (a figure
    // box left as shown, an unchanged date, the list type the panel does
    // not show: kept as stored); a new one gets no list type. The open
    // change takes the visit day as its new day and, when the balance date
    // box was changed, the new balance day.
    void ScriviVisitaInCopia(const CampiVisita& c);
    // The open date change is dropped ("&RIPRISTINA", "&ESCI").
    void ScartaVariazione() { m_aperta.reset(); }

    // Stores the copy: what differs from the client's stored rows is
    // written (a visit gone is deleted, a new one inserted, a changed one
    // updated in the changed columns only; nothing when nothing changed),
    // Clienti.CliUltimaVisita := the newest day of the copy (0 none) when it
    // differs, and, for a pairing group above 0, the open change applied to
    // the group's other members (their visit of the old day deleted, moved
    // to the new day, or given the new balance day); one transaction. On
    // success the open change joins the stored ones and *ultimaVisita (when
    // given) gets the client's last visit day.
    Esito ConfermaCopiaVisite(int abbinamento, int* ultimaVisita = nullptr);

    // A change of the visit taken out: its day before and after (0 deleted)
    // and, when the user changed the balance date, the new balance day.
    struct Variazione {
        int vecchio = 0;
        int nuovo = 0;
        std::optional<int> dataSaldo;
        bool operator==(const Variazione&) const = default;
    };
    // The changes stored since the copy was first made, in order.
    const QVector<Variazione>& VariazioniData() const { return m_variazioni; }

private:
    int m_cliente = 0;
    bool m_valida = false;
    QVector<Visita> m_righe;
    QVector<Visita> m_memorizzate;   // the client's rows as stored
    QVector<Variazione> m_variazioni;
    std::optional<Variazione> m_aperta;
    std::optional<Visita> m_visitaAperta;   // the visit taken out, as stored
};

// ---- Relative view ------------------------------------------------------

struct OpzioniDiffPerc {
    QString percAss = QStringLiteral("I");   // "I" invested capital, "V" deposits
    float percMax = 95.0f;
    int versTrasf = 0;
};

struct VisitaRelativa {
    int data = 0;
    double versato = 0;      // differences from the previous visit
    double trasferitoP = 0;
    double trasferitoN = 0;
    double prelevato = 0;
    double saldo = 0;        // the visit's own balance
    int dataSaldo = 0;
    QString diffPerc;        // right-aligned to 8, " " for a base of 0, "" for the oldest
};

// The relative rows of visits given newest first, newest first.
QVector<VisitaRelativa> VisiteRelative(const QVector<Visita>& visite, const OpzioniDiffPerc& o);

// The period of the movements between two visits for relative row `riga`
// (newest first): from its day to the next newer visit's day, today for the
// newest.
QPair<int, int> PeriodoTraVisite(const QVector<VisitaRelativa>& righe, int riga, int oggi);

// ---- Edit panel checks ----------------------------------------------------

// Texts of the boxes Txt(1..13) (index 0 unused).
using CaselleVisita = std::array<QString, 14>;

// The error of box `casella` (0 none): 1 visit day above 31, 2 visit month
// above 12, 3 visit date not valid (box 3), 9, 10, 11 the same for the
// balance date (boxes 9, 10, 11); 4 to 8, 12 and 13 a figure box whose text
// no reading of numbers fits ("1,2,3"), which is refused rather than
// stored as 0.
int ControllaCampoVisita(int casella, const CaselleVisita& t);
// The message of an error number ("" for none).
QString MessaggioErroreVisita(int errore);
// The box an error sends the focus to (3 -> 1, 11 -> 9).
int CasellaErroreVisita(int errore);

} // namespace vestra
