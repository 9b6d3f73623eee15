// Visits and interventions from the situation: the header's visit date and
// its mark, the registration of a visit, the visits windows, and the list of
// the client's active interventions in their colours.
#include "situation/ui/SitCliente.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QCheckBox>
#include <QColor>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPalette>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/Impostazioni.h"
#include "core/Sessione.h"
#include "core/lookups/ErroreDati.h"
#include "core/ui/MenuHooks.h"
#include "core/ui/StatoFinestre.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "platform/util/Convert.h"
#include "services/InterventiCliente.h"
#include "services/ui/ValutazioneClienteUi.h"
#include "situation/VisitaSituazione.h"

namespace vestra {

namespace {

// The interventions grid: code, description, colour; each row's text in the
// colour of its type.
class VisiteModelloInterventi : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;

    // The swap runs inside a model reset, so an attached view drops its old indexes and reads the
    // row count again; replacing righe_ without it would leave the view on stale rows.
    void imposta(QVector<InterventoCliente> righe)
    {
        beginResetModel();
        righe_ = std::move(righe);
        endResetModel();
    }
    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : int(righe_.size()); }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : 3; }
    QVariant data(const QModelIndex& i, int role) const override
    {
        if (!i.isValid() || i.row() >= righe_.size())
            return {};
        const InterventoCliente& r = righe_[i.row()];
        if (role == Qt::DisplayRole) {
            switch (i.column()) {
            case 0: return r.codice;
            case 1: return r.descrizione;
            default: return r.colore;
            }
        }
        // The colour number holds red in its low byte, then green, then blue: 255 paints red and
        // 16711680 (0xFF0000) paints blue.
        if (role == Qt::ForegroundRole)
            return QColor(r.colore & 0xff, (r.colore >> 8) & 0xff, (r.colore >> 16) & 0xff);
        return {};
    }
    QVariant headerData(int s, Qt::Orientation o, int role) const override
    {
        if (o != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        static const char* const titoli[] = {"CODICE", "DESCRIZIONE", "TbaColore"};
        return s >= 0 && s < 3 ? QString::fromLatin1(titoli[s]) : QVariant();
    }

private:
    QVector<InterventoCliente> righe_;
};

} // namespace

void SitCliente::creaVisite()
{
    auto* riga = new QHBoxLayout;
    auto* chk = new QCheckBox(QStringLiteral("Ult. Visita"), this);
    chk->setObjectName(QStringLiteral("chkVisita"));
    chkVisita = chk;
    auto* visite = new QToolButton(this);
    visite->setObjectName(QStringLiteral("cmdVisite"));
    visite->setText(QStringLiteral("V"));
    visite->setToolTip(QStringLiteral(" Visualizza le visite effettuate "));
    visite->setFocusPolicy(Qt::NoFocus);
    cmdVisite = visite;
    riga->addWidget(chk);
    riga->addWidget(visite);
    TDBGrid1 = new QTableView(this);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    // The table owns the model as its parent. MostraInterventi casts the table's model back to
    // this type without a check, so no other model may be set here.
    TDBGrid1->setModel(new VisiteModelloInterventi(TDBGrid1));
    TDBGrid1->verticalHeader()->hide();
    TDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    TDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TDBGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    TDBGrid1->setMaximumWidth(480);
    // The colour column only paints the rows: the user reads code and
    // description in that colour.
    TDBGrid1->setColumnHidden(2, true);
    // The grid stays out of sight until MostraInterventi finds at least one row.
    TDBGrid1->hide();
    riga->addWidget(TDBGrid1);
    riga->addStretch();
    // The row becomes the second item of the window's layout, which must already be a QVBoxLayout
    // when this runs.
    if (auto* radice = qobject_cast<QVBoxLayout*>(layout()))
        radice->insertLayout(1, riga);

    // The clicked signal comes from the user's click and not from setChecked, and the box already
    // has its new state when it arrives. Unticking therefore passes the isChecked test in
    // SegnaDataVisita and clears the mark.
    connect(chk, &QCheckBox::clicked, this,
            [this](bool spuntato) { SegnaDataVisita(spuntato ? QStringLiteral("S") : QStringLiteral("N")); });
    // The flag goes up on the press, before clicked arrives, and apriVisite lowers it when it
    // ends.
    connect(visite, &QToolButton::pressed, this, [] { statoFinestre().gfCampoGestito = true; });
    connect(visite, &QToolButton::clicked, this, [this] { apriVisite(); });
    connect(voce(QStringLiteral("Msc_Visita")), &QAction::triggered, this, [this] {
        Sessione& s = sessione();
        // RegistraVisita takes the client from the session, so the code in the header field is
        // copied there first; a code of zero stops before the question.
        s.glCliCodice = int(ValoreNumerico(Txt[1]->text()));
        if (s.glCliCodice == 0)
            return;
        if (MsgBox(QStringLiteral("Imposto la data come ultima visita"), vbYesNo + vbQuestion,
                   QStringLiteral("ULTIMA VISITA"))
            == vbYes) {
            SegnaDataVisita(QStringLiteral("S"));
            RegistraVisita();
        } else {
            SegnaDataVisita(QStringLiteral("N"));
        }
    });
    connect(voce(QStringLiteral("Msc_Azione")), &QAction::triggered, this, [this] { apriInterventi(false); });
    connect(TDBGrid1, &QTableView::doubleClicked, this, [this] { apriInterventi(true); });
}

// "S" puts the three date fields in bold red; another value returns them to plain black, but does
// nothing while chkVisita is ticked, so answering No in the menu can't undo a mark held by the
// box.
void SitCliente::SegnaDataVisita(const QString& s)
{
    const bool segna = s == QLatin1String("S");
    if (!segna && chkVisita->isChecked())
        return;
    for (int i = 9; i <= 11; ++i) {
        QLineEdit* e = Txt[size_t(i)];
        QPalette p = e->palette();
        p.setColor(QPalette::Text, segna ? QColor(255, 0, 0) : QColor(0, 0, 0));
        e->setPalette(p);
        QFont f = e->font();
        f.setBold(segna);
        e->setFont(f);
    }
    // The header clear keeps a marked visit date.
    Txt[9]->setProperty("modoVisita", segna);
}

// Reads back the property left on the first date field by SegnaDataVisita; until that has been
// set, the answer is false.
bool SitCliente::dataVisitaSegnata() const
{
    return Txt[9]->property("modoVisita").toBool();
}

// Builds the visit from the date in the header, the current valuation and the session's client,
// which the caller must have set. A date below 1 ends it with nothing registered, though
// mlDataVisita has already taken that value.
void SitCliente::RegistraVisita()
{
    mlDataVisita = DataVisitaDaTesti(Txt[9]->text(), Txt[10]->text(), Txt[11]->text());
    if (mlDataVisita < 1)
        return;
    VisitaDaRegistrare v;
    v.cliente = sessione().glCliCodice;
    v.data = mlDataVisita;
    v.saldoClassi = calcolo_.valutazione.saldoClassi;
    v.dataA = periodo_.dataA;
    // The balance date follows the choice of indices: the last index date when fineAOggi accepts
    // msUltIndOggi, otherwise the index date that was found for the period.
    v.dataSaldo = fineAOggi(msUltIndOggi) ? periodo_.dataUltimoIndice
                                                                          : periodo_.dataIndiciTrovata;
    v.tipoElenco = impostazioni().gasTipoEC[0];
    v.valutazione = opzioniValutazioneCorrenti(kTipoECVisite);
    // The namespace is needed: inside the class the plain name finds this method, which takes no
    // argument, and hides the free function.
    const EsitoVisita e = vestra::RegistraVisita(v);
    if (!e.esito.ok)
        MsgBox(e.esito.testo(), vbExclamation);
}

// Without a client code the general list of visits opens; with one, the client's own visits. The
// header's last visit is refreshed only when that second window returns true. Either hook may be
// unset, so both are tested before the call.
void SitCliente::apriVisite()
{
    Sessione& s = sessione();
    s.glCliCodice = int(ValoreNumerico(Txt[1]->text()));
    if (s.glCliCodice < 1) {
        if (menuHooks().apriEleVisit)
            menuHooks().apriEleVisit(this);
    } else if (menuHooks().apriGesVisit && menuHooks().apriGesVisit(this)) {
        mostraUltimaVisita();
    }
    statoFinestre().gfCampoGestito = false;
}

// Reloads the grid for the session's client and fits its height to the rows. After a read error
// the message is shown and the list is still empty, so the grid is emptied and hidden rather than
// left with earlier rows.
void SitCliente::MostraInterventi()
{
    auto* m = static_cast<VisiteModelloInterventi*>(TDBGrid1->model());
    QVector<InterventoCliente> righe;
    try {
        righe = InterventiCliente(sessione().glCliCodice);
    } catch (const ErroreDati& e) {
        MsgBox(e.testo(), vbExclamation);
    }
    // Counted before the move, since righe can't be relied on for its size afterwards.
    const int n = int(righe.size());
    m->imposta(std::move(righe));
    if (n == 0) {
        TDBGrid1->hide();
        return;
    }
    // AltezzaInterventi works in twips, so the row height goes in as twips and the result comes
    // back to pixels; the header and the frame's top and bottom edges are added in pixels.
    const int riga = pxToTwips(TDBGrid1->verticalHeader()->defaultSectionSize());
    TDBGrid1->setFixedHeight(TDBGrid1->horizontalHeader()->sizeHint().height() + twipsToPx(AltezzaInterventi(n, riga))
                             + 2 * TDBGrid1->frameWidth());
    TDBGrid1->show();
}

void SitCliente::apriInterventi(bool dallaGriglia)
{
    // From the grid the interventions open to its left, from the menu near
    // the window's left edge; in both cases just under the title bar.
    const int sinistra = pxToTwips(x());
    // Positions are in twips on the screen. With the window at 3000 and the grid 6000 inside it,
    // the grid gives 6000 + 3000 - 6480 = 2520, the menu 3000 + 360 = 3360.
    const int posX = dallaGriglia ? pxToTwips(TDBGrid1->mapTo(this, QPoint(0, 0)).x()) + sinistra - 6480
                                  : sinistra + 360;
    // The frame's height less the inner height gives the title bar plus the borders.
    const int posY = pxToTwips(y()) + pxToTwips(frameGeometry().height() - height()) + 20;
    if (menuHooks().apriInterventi)
        menuHooks().apriInterventi(this, posX, posY);
    // The grid is reloaded whether or not a hook is set, so that it shows the interventions as
    // they now stand.
    MostraInterventi();
}

} // namespace vestra
