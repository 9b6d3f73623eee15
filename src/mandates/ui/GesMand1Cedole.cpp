// GesMand1: the coupon schedule of the mandate and its panel PctCedole.
#include "mandates/ui/GesMand1.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "mandates/Cedole.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "platform/util/Convert.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Format.h"
#include "platform/util/Orologio.h"
#include "services/PeriodDates.h"
#include "services/ui/Datario.h"
#include "services/ui/PeriodoCustodito.h"
#include "core/Sessione.h"

namespace vestra {

// The display copy's rows; a row after the display date stands in red.
class ModelloCedole : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;
    // The order is shared: titoli in headerData is indexed by these values, and data()
    // right-aligns the run from CImporto to CCommissioni. A new column needs its title at the same
    // position and must go before CColonne, which serves as the column count.
    enum Colonna { CMandato, CData, CImporto, CSpese, CCommissioni, CStato, CMovPlus, CMovPrel, CColonne };

    // Takes the rows by value and moves them in, so a caller's temporary list is not copied. The
    // swap sits between beginResetModel and endResetModel because an attached view must drop its
    // indexes into the old rows.
    void imposta(QVector<RigaCedolaVideo> righe)
    {
        beginResetModel();
        m_righe = std::move(righe);
        endResetModel();
    }
    // A valid parent has no children: the table is flat, and Qt asks with an invalid parent for
    // the top level.
    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : int(m_righe.size()); }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : CColonne; }
    QVariant headerData(int s, Qt::Orientation o, int ruolo) const override
    {
        if (o != Qt::Horizontal || ruolo != Qt::DisplayRole)
            return {};
        static const char* const titoli[] = {"CeMandato", "DATA", "IMPORTO", "SPESE", "COMMISS.", "STATO",
                                             "CeMovPlus", "CeMovPrel"};
        return QString::fromLatin1(titoli[s]);
    }
    QVariant data(const QModelIndex& i, int ruolo) const override
    {
        if (!i.isValid() || i.row() >= m_righe.size())
            return {};
        const RigaCedolaVideo& r = m_righe.at(i.row());
        // The colour hangs on the label's text: a label from EtichettaStatoCedola that ends in a
        // full stop gives red, any other black. Rewording those labels can therefore change the
        // colours.
        if (ruolo == Qt::ForegroundRole)
            return EtichettaStatoCedola(r.stato).endsWith(QLatin1Char('.')) ? QColor(255, 0, 0) : QColor(0, 0, 0);
        if (ruolo == Qt::TextAlignmentRole)
            return i.column() >= CImporto && i.column() <= CCommissioni ? int(Qt::AlignRight | Qt::AlignVCenter)
                                                                         : int(Qt::AlignLeft | Qt::AlignVCenter);
        if (ruolo != Qt::DisplayRole)
            return {};
        switch (i.column()) {
        case CMandato: return r.mandato;
        case CData: return formatNumber(r.data, QStringLiteral("dd/mm/yyyy"));
        case CImporto: return formatNumber(r.importo, QString());
        case CSpese: return formatNumber(r.spese, QString());
        case CCommissioni: return formatNumber(r.commissioni, QString());
        case CStato: return EtichettaStatoCedola(r.stato);
        case CMovPlus: return r.movPlus;
        case CMovPrel: return r.movPrel;
        default: return {};
        }
    }

private:
    QVector<RigaCedolaVideo> m_righe;
};

// primo is the day box, and the month and year must be in the two boxes after it: dataCampi(16)
// reads boxes 16, 17 and 18.
QDate GesMand1::dataCampi(int primo) const
{
    return DataDaCampi({testo(primo).trimmed(), testo(primo + 1).trimmed(), testo(primo + 2).trimmed()});
}

DatiCedole GesMand1::datiCedole() const
{
    DatiCedole d;
    d.periodo = int(ValoreNumerico(testo(9)));
    // The cast drops any fraction, so a typed 6.9 would count as 6.
    d.unita = std::max(0, cmbPeriodo->currentIndex());
    d.prima = dataCampi(16);
    d.scadenza = dataCampi(21);
    d.importo = ValoreNumerico(testo(19));
    d.aliquota = ValoreNumerico(testo(15));
    d.commissioni = ValoreNumerico(testo(20));
    return d;
}

bool GesMand1::CedoleGenerabili() const
{
    // The vestra:: prefix is needed: inside the class the plain name finds this member, which
    // takes no arguments. The same holds for the other calls here that share a member's name.
    return vestra::CedoleGenerabili(int(ValoreNumerico(testo(9))), std::max(0, cmbPeriodo->currentIndex()),
                                    ValoreNumerico(testo(19)), dataCampi(10), dataCampi(21));
}

void GesMand1::PrimaCedolaDaAcquisto()
{
    const auto d = vestra::PrimaCedolaDaAcquisto(int(ValoreNumerico(testo(9))),
                                                 std::max(0, cmbPeriodo->currentIndex()), dataCampi(10));
    // With no date worked out, boxes 16 to 18 keep what they show.
    if (!d)
        return;
    const DataInCampi c = CampiDaData(*d);
    impostaTesto(16, c.giorno);
    impostaTesto(17, c.mese);
    impostaTesto(18, c.anno);
}

void GesMand1::CaricaCedoleVideo(int giornoVisione)
{
    // The model is made at the first load and belongs to the dialog; later loads only replace its
    // rows.
    if (!m_modelloCedole) {
        m_modelloCedole = new ModelloCedole(this);
        TDBGrid1->setModel(m_modelloCedole);
        TDBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    }
    // Two steps: the display copy is rebuilt for the given day, then read back into the grid. The
    // first reports failure through Esito, the second by throwing, and either way the grid keeps
    // its earlier rows, since imposta is not reached.
    const Esito e = vestra::CaricaCedoleVideo(CodiceMandato, giornoVisione);
    if (!e.ok) {
        MsgBox(e.testo(), vbOKOnly + vbCritical);
        return;
    }
    try {
        m_modelloCedole->imposta(LeggiCedoleVideo());
    } catch (const ErroreDati& err) {
        MsgBox(err.testo(), vbOKOnly + vbCritical);
    }
}

bool GesMand1::generaCedole(int da)
{
    const Esito e = vestra::GeneraCedole(CodiceMandato, da, datiCedole());
    if (!e.ok)
        MsgBox(e.testo(), vbOKOnly + vbCritical);
    return e.ok;
}

void GesMand1::cmdCreaCedole_Click()
{
    int n = 0;
    try {
        n = ContaCedole(CodiceMandato);
    } catch (const ErroreDati& e) {
        MsgBox(e.testo(), vbOKOnly + vbCritical);
        return;
    }
    // Coupons are generated at once only when the mandate has none, with 0 as the starting day.
    // Otherwise just the title changes, and generating waits for cmdCedole_Click(0).
    if (n == 0) {
        lbCedole->setText(QStringLiteral("CREAZIONE DELLE CEDOLE"));
        generaCedole(0);
        CaricaCedoleVideo(int(dayNumber(oggi())));
    } else {
        lbCedole->setText(QStringLiteral("RIGENERAZIONE DELLE CEDOLE"));
    }
    // At the right of the window, over its whole height.
    const int larghezza = std::max(twipsToPx(6040), PctCedole->sizeHint().width());
    // Two pixels stay free at each edge: in a window 1000 wide, a panel of 420 starts at 578 and
    // ends at 998. The outer max keeps the left edge inside a window narrower than the panel.
    PctCedole->setGeometry(std::max(0, width() - larghezza - 2), 2, larghezza, height() - 4);
    PctCedole->raise();
    PctCedole->show();
    TDBGrid1->setFocus();
}

// Button 0 regenerates from DataRigenerazione and reloads the grid, as of today, only if that
// succeeded. Either button closes the panel, even after an error message.
void GesMand1::cmdCedole_Click(int indice)
{
    if (indice == 0 && generaCedole(DataRigenerazione))
        CaricaCedoleVideo(int(dayNumber(oggi())));
    PctCedole->hide();
}

// i is the box being left: 1 checks the day's upper limit, 2 the month's, and 3 the date as a
// whole, once all its parts can be there.
void GesMand1::txtC_Uscita(int i)
{
    const QString g = txtC[1]->text().trimmed(), m = txtC[2]->text().trimmed(), a = txtC[3]->text().trimmed();
    QString errore;
    if (i == 1 && ValoreNumerico(g) > 31)
        errore = QStringLiteral("GIORNO INIZIALE ERRATO");
    else if (i == 2 && ValoreNumerico(m) > 12)
        errore = QStringLiteral("MESE INIZIALE ERRATO");
    const QString s = g + QLatin1Char('/') + m + QLatin1Char('/') + a;
    const QDate giornoDato = DataDaCampi({g, m, a});
    // A date left blank ("//") or at zeros is no error, but it is not valid either, so
    // DataRigenerazione and the grid stay as they are.
    if (errore.isEmpty() && i == 3 && s != QLatin1String("00/00/0000") && s != QLatin1String("//") && !giornoDato.isValid())
        errore = QStringLiteral("DATA INIZIALE ERRATA");
    if (!errore.isEmpty()) {
        MsgBox(errore, vbOKOnly + vbCritical,
               QCoreApplication::applicationName().toUpper() + QStringLiteral(" -DATA ERRATA"));
        // Whichever part was refused, the focus returns to the day box, and the return keeps the
        // wrong date from reaching DataRigenerazione.
        txtC[1]->setFocus();
        return;
    }
    // This runs on leaving any of the three boxes, so correcting just the day of a complete date
    // already moves the starting day and reloads the grid.
    if (giornoDato.isValid()) {
        DataRigenerazione = int(dayNumber(giornoDato));
        CaricaCedoleVideo(DataRigenerazione);
    }
}

void GesMand1::cmdDataC_Click()
{
    Sessione& s = sessione();
    QDate mostrata = DataDaCampi({txtC[1]->text().trimmed(), txtC[2]->text().trimmed(), txtC[3]->text().trimmed()});
    if (!mostrata.isValid())
        mostrata = oggi();
    // gdtData carries the date both ways: the picker gets the typed date, or today if that is not
    // valid, and its answer is read from the same field.
    s.gdtData = dayNumber(mostrata);
    {
        // The block ends the life of periodo as soon as the picker returns, before its answer is
        // used.
        PeriodoCustodito periodo;
        periodo.imposta(kPeriodoDataSemplice);
        Datario::mostra(this);
    }
    // Zero or less means no date to take over, so the boxes and the starting day stay unchanged.
    if (s.gdtData <= 0)
        return;
    const DataInCampi c = CampiDaData(dateFromDayNumber(s.gdtData));
    txtC[1]->setText(c.giorno);
    txtC[2]->setText(c.mese);
    txtC[3]->setText(c.anno);
    // The date picked is also where a regeneration starts, as a typed one.
    DataRigenerazione = int(s.gdtData);
    CaricaCedoleVideo(DataRigenerazione);
}

} // namespace vestra
