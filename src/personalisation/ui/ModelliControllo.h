#pragma once
// The grids of the check screen: the check rows of one client (one model
// per grid: mandates, groups, total) and the list of personalised clients.
// Rows come from the work tables through VistaControllo; colours, weights
// and tips are worked out here from the row values, never from the
// database while the grid paints.
#include <QAbstractTableModel>
#include <QColor>
#include <QVector>

#include "personalisation/VistaControllo.h"

namespace vestra {

// The colours and switches the cell styles follow.
struct StileControllo {
    int minTesto = 255, minSfondo = 16777215;
    int maxTesto = 255, maxSfondo = 16777215;
    int recentiTesto = 0;
    bool vediValori = true;   // "Esponi i Valori dei limiti"
};

class ModelloRigheControllo : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Colonna {
        Categoria, Prod, Prodotto, InvEff, Saldo, Differenza, DiffPerc, PercPrfMin, AdeguaMin, PercPrfMax,
        AdeguaMax, PesoInvEff, PesoSaldo, PercAlcMin, PercAlcMax, Colore, Gruppo, Sfondo, NumeroColonne
    };
    // griglia: 0 mandates, 1 groups, 2 the portfolio total.
    explicit ModelloRigheControllo(int griglia, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

    void imposta(QVector<RigaControllo> righe);
    const QVector<RigaControllo>& righe() const { return m_righe; }
    void impostaStile(const StileControllo& s);
    int griglia() const { return m_griglia; }
    // The value of a cell as the grid shows it (formatted).
    QString testo(int riga, int colonna) const;

private:
    QVariant valore(const RigaControllo& r, int colonna) const;
    QColor sfondo(const RigaControllo& r, int colonna) const;

    int m_griglia = 0;
    QVector<RigaControllo> m_righe;
    StileControllo m_stile;
};

class ModelloClientiControllo : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Colonna {
        Codice, Nominativo, Indirizzo, Cap, Pv, Localita, Out4, Out3, Out2, Out1, Out0, Vuota, Investito, Saldo,
        Differenza, DiffPerc, PercPrfMin, PercPrfMax, Check, NumeroColonne
    };
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

    void imposta(QVector<ClienteControllo> righe);
    const QVector<ClienteControllo>& righe() const { return m_righe; }
    // Row of a client, -1 when missing.
    int rigaDi(int codice) const;

private:
    QVector<ClienteControllo> m_righe;
};

} // namespace vestra
