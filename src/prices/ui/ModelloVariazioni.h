#pragma once
// The rows of the unit-value variation list (VarIndici) with the list's
// colours: the euro code, a zero change and the dates equal to the ones
// asked are drawn in the background colour (so only what differs shows),
// changes below 0 red and above green, a value taken from another day
// #C04000; code, description and category on #FDF5F2.
#include <QAbstractTableModel>
#include <QColor>
#include <QVector>

#include "prices/VariazioniIndici.h"

namespace vestra {

class ModelloVariazioni : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Colonna {
        ColCodice, ColDescrizione, ColCategoria, ColMoneta, ColPercento, ColVecchio, ColNuovo, ColDataVecchio,
        ColDataNuovo, ColNoIndici, ColNoVecchio, ColNoNuovo, NumeroColonne
    };
    explicit ModelloVariazioni(QObject* parent = nullptr);

    void imposta(QVector<RigaVariazione> righe, int inizio, int fine, const QString& codEuro);
    const QVector<RigaVariazione>& righe() const { return m_righe; }
    void setSfondo(const QColor& c) { m_sfondo = c; }

    int rowCount(const QModelIndex& p = QModelIndex()) const override;
    int columnCount(const QModelIndex& p = QModelIndex()) const override;
    QVariant data(const QModelIndex& i, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    QString testo(int riga, int colonna) const { return data(index(riga, colonna), Qt::DisplayRole).toString(); }
    // The text colour of a cell (what the list draws).
    QColor colore(int riga, int colonna) const;

    static const QColor kColoreAltraData;   // #C04000
    static const QColor kSfondoCodici;      // #FDF5F2

private:
    QVector<RigaVariazione> m_righe;
    int m_inizio = 0;
    int m_fine = 0;
    QString m_codEuro;
    QColor m_sfondo = Qt::white;
};

} // namespace vestra
