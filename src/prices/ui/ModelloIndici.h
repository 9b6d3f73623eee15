#pragma once
// The grid of the unit-value window over its rows (RigheIndici): eleven
// columns, the two after "M" hidden; texts, colours and hints made when
// shown, nothing read from the database while painting.
#include <QAbstractTableModel>
#include <QVector>
#include <functional>

#include "prices/ElencoIndici.h"

namespace vestra {

class ModelloIndici : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Colonna {
        ColCodice = 0,
        ColDescrizione,
        ColMoneta,
        ColValore,
        ColMarca,
        ColNonAllaData,   // hidden
        ColTipo,          // hidden
        ColData,
        ColVariazione,
        ColValoreOrig,
        ColDataOrig,
        NumeroColonne
    };

    explicit ModelloIndici(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // The rows; after changing them in place, aggiorna() repaints.
    QVector<RigaIndice>& righe() { return m_righe; }
    const QVector<RigaIndice>& righe() const { return m_righe; }
    void imposta(QVector<RigaIndice> righe);
    void aggiorna();
    void aggiornaRiga(int riga);

    // The amount format of the values and the date in hand (its dates are
    // drawn white: they need no reading).
    void setFormatoImporti(const QString& formato) { m_formato = formato; }
    const QString& formatoImporti() const { return m_formato; }
    void setDataCorrente(int giorno) { m_dataCorrente = giorno; }

    // The text a cell shows ("" for a blank cell).
    QString testo(int riga, int colonna) const;

    // The value typed into "VALORE" (the text as the user wrote it); the
    // window decides what it means.
    std::function<void(int riga, const QString& testo)> valoreScritto;

private:
    QVector<RigaIndice> m_righe;
    QString m_formato = QStringLiteral("#,###,###,##0.00");
    int m_dataCorrente = 0;
};

} // namespace vestra
