#pragma once
// The model of the unit-value and exchange-rate history lists (VValute,
// VIndProd and the history panel of VarIndici).
#include <QAbstractTableModel>
#include <QVector>

#include "platform/util/DayNumber.h"
#include "platform/util/Format.h"
#include "services/Csv.h"

namespace vestra {

// The rows of a history list: typed values by column, a date column shown
// as a date, the value columns in a format of their own when they have one.
class ModelloStorico : public QAbstractTableModel {
public:
    struct Colonna {
        QString titolo;
        TipoValoreCsv tipo = TipoValoreCsv::Testo;
        QString formato;   // numbers: shown through it when not empty
    };
    ModelloStorico(QVector<Colonna> colonne, QObject* parent) : QAbstractTableModel(parent), m_colonne(std::move(colonne)) {}

    void imposta(QVector<QVariantList> righe)
    {
        beginResetModel();
        m_righe = std::move(righe);
        endResetModel();
    }
    int rowCount(const QModelIndex& p = QModelIndex()) const override { return p.isValid() ? 0 : int(m_righe.size()); }
    int columnCount(const QModelIndex& p = QModelIndex()) const override { return p.isValid() ? 0 : int(m_colonne.size()); }
    QVariant data(const QModelIndex& i, int role) const override
    {
        if (!i.isValid())
            return {};
        const QVariant v = m_righe.at(i.row()).value(i.column());
        const Colonna& c = m_colonne.at(i.column());
        if (role == Qt::EditRole)
            return v;
        if (role == Qt::TextAlignmentRole)
            return int((c.tipo == TipoValoreCsv::Numero ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        if (role != Qt::DisplayRole)
            return {};
        switch (c.tipo) {
        case TipoValoreCsv::Data:
            return dateFromDayNumber(v.toDouble()).toString(QStringLiteral("dd/MM/yyyy"));
        case TipoValoreCsv::Numero:
            return c.formato.isEmpty() ? NumeroCsv(v) : formatNumber(v.toDouble(), c.formato);
        default:
            return v.toString();
        }
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o != Qt::Horizontal || section < 0 || section >= m_colonne.size())
            return QAbstractTableModel::headerData(section, o, role);
        if (role == Qt::DisplayRole)
            return m_colonne.at(section).titolo;
        if (role == kRuoloTipoCsv)
            return int(m_colonne.at(section).tipo);
        return {};
    }
    QString testo(int riga, int colonna) const { return data(index(riga, colonna), Qt::DisplayRole).toString(); }

private:
    QVector<Colonna> m_colonne;
    QVector<QVariantList> m_righe;
};

} // namespace vestra
