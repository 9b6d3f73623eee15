#pragma once
// The rows of the exchange-rate window as a grid: the rate is the only cell
// the user types in (unless the window is read-only); a rate older than the
// date shown, or missing, is drawn red.
#include <QAbstractTableModel>
#include <QVector>
#include <functional>

#include "prices/Cambi.h"

namespace vestra {

class ModelloCambi : public QAbstractTableModel {
public:
    enum Colonna { ColCodice, ColDescrizione, ColRapporto, ColFlag, ColVariazione, ColOriginale, NumeroColonne };

    using QAbstractTableModel::QAbstractTableModel;

    void imposta(QVector<RigaCambio> righe);
    void aggiorna();   // the rows changed in place
    QVector<RigaCambio>& righe() { return m_righe; }
    const QVector<RigaCambio>& righe() const { return m_righe; }
    void setBloccato(bool b) { m_bloccato = b; }
    QString testo(int riga, int colonna) const;

    // A rate typed and refused: the row kept what it had; the window tells
    // the user and takes the cell back.
    std::function<void(int riga, const QString& testo, RifiutoCifra rifiuto)> rapportoRifiutato;

    int rowCount(const QModelIndex& p = QModelIndex()) const override { return p.isValid() ? 0 : int(m_righe.size()); }
    int columnCount(const QModelIndex& p = QModelIndex()) const override { return p.isValid() ? 0 : NumeroColonne; }
    QVariant data(const QModelIndex& i, int role) const override;
    bool setData(const QModelIndex& i, const QVariant& v, int role) override;
    Qt::ItemFlags flags(const QModelIndex& i) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

private:
    QVector<RigaCambio> m_righe;
    bool m_bloccato = false;
};

} // namespace vestra
