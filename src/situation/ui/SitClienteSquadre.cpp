// The clients related to the one in the situation: the team members and the
// clients matched for visits (client pick list), the co-holder panel, and the
// whole-team valuation.
#include "situation/ui/ContestiSessione.h"
#include "situation/ui/SitCliente.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QFont>
#include <QFontDatabase>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/Sessione.h"
#include "core/db/Clienti.h"
#include "core/lookups/ErroreDati.h"
#include "core/ui/ClientiAvvisi.h"
#include "core/ui/MenuHooks.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/Convert.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Orologio.h"
#include "situation/MovimentiSituazione.h"
#include "situation/SquadreSituazione.h"

namespace vestra {

namespace {

// A label that acts on a click, like the original's caption labels.
class SquadreFiltroClick : public QObject
{
public:
    SquadreFiltroClick(QObject* parent, std::function<void()> azione)
        : QObject(parent), azione_(std::move(azione)) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonRelease && azione_)
            azione_();
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void()> azione_;
};

QListWidget* comeLista(QWidget* w) { return static_cast<QListWidget*>(w); }

} // namespace

void SitCliente::creaSquadre()
{
    auto* riga = new QHBoxLayout;
    riga->addWidget(new QLabel(QStringLiteral(" abbin.   gruppo"), this));
    auto* abbin = new QLabel(this);
    abbin->setObjectName(QStringLiteral("LbAbbin"));
    abbin->setMinimumWidth(40);
    auto* team = new QLabel(this);
    team->setObjectName(QStringLiteral("lbTeam"));
    team->setMinimumWidth(40);
    LbAbbin = abbin;
    lbTeam = team;
    riga->addWidget(abbin);
    riga->addWidget(team);
    auto* squad = new QToolButton(this);
    squad->setText(QStringLiteral("squadra"));
    squad->setObjectName(QStringLiteral("cmdSquad"));
    squad->hide();
    cmdSquad = squad;
    riga->addWidget(squad);
    riga->addStretch();
    if (auto* radice = qobject_cast<QVBoxLayout*>(layout()))
        radice->insertLayout(1, riga);

    // The co-holder panel floats over the window.
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("pctSquad"));
    panel->setFrameShape(QFrame::Box);
    panel->setAutoFillBackground(true);
    auto* pl = new QVBoxLayout(panel);
    auto* titolo = new QLabel(QStringLiteral("ELENCO CLIENTI PER SQUADRA"), panel);
    titolo->setObjectName(QStringLiteral("lbSquadTit"));
    pl->addWidget(titolo);
    auto* lista = new QListWidget(panel);
    lista->setObjectName(QStringLiteral("ListSquad"));
    lista->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    pl->addWidget(lista);
    panel->resize(420, 220);
    panel->hide();
    pctSquad = panel;
    ListSquad = lista;

    connect(squad, &QToolButton::pressed, this, [this] { mfSaltaControllo = true; });
    connect(squad, &QToolButton::clicked, this, [this] {
        pctSquad->move(Grid1->x() + 20, Grid1->y());
        pctSquad->show();
        pctSquad->raise();
        Grid1->setEnabled(false);
    });
    connect(lista, &QListWidget::itemClicked, this, [this] { sceltaCointestatario(); });
    team->installEventFilter(new SquadreFiltroClick(team, [this] {
        if (ValoreNumerico(lbTeam->text()) > 0)
            MostraElencoSquadra(QStringLiteral("S"));
    }));
    abbin->installEventFilter(new SquadreFiltroClick(abbin, [this] { voce(QStringLiteral("Msc_abbin"))->trigger(); }));
    connect(voce(QStringLiteral("Msc_team")), &QAction::triggered, this, [this] {
        if (sessione().glCliCodice > 0 && NumeroSquadraCliente(sessione().gCliente.CliRagsocEstesa) > 0)
            MostraElencoSquadra(QStringLiteral("S"));
    });
    connect(voce(QStringLiteral("Msc_abbin")), &QAction::triggered, this, [this] {
        if (sessione().glCliCodice >= 1 && sessione().gCliente.CliAbbinamento >= 1)
            MostraElencoSquadra(QStringLiteral("A"));
    });
}

void SitCliente::caricaSquadre()
{
    // The team, matching and co-holder entries are the client selection's
    // (CaricaCointestatari, after every computation); here the interventions.
    if (mfSituazioneSquadra)
        return;
    if (calcolo_.copiata)
        MostraInterventi();
}

void SitCliente::MostraElencoSquadra(const QString& tipo)
{
    Sessione& s = sessione();
    const bool squadra = tipo == QLatin1String("S");
    // The team of the client shown (also while its whole team is valued).
    const int numero = squadra ? (mfSituazioneSquadra ? int(ValoreNumerico(lbTeam->text()))
                                                      : NumeroSquadraCliente(s.gCliente.CliRagsocEstesa))
                               : s.gCliente.CliAbbinamento;
    if (numero <= 0)
        return;
    ElencoSquadra elenco;
    {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        try {
            elenco = ElencoClientiSquadra(squadra ? TipoElencoSquadra::Squadra : TipoElencoSquadra::Abbinamento,
                                          numero);
        } catch (const ErroreDati& e) {
            QGuiApplication::restoreOverrideCursor();
            MsgBox(e.testo(), vbExclamation);
            return;
        }
        QGuiApplication::restoreOverrideCursor();
    }
    if (elenco.righe.isEmpty() || !menuHooks().eleCli)
        return;
    const QStringList altri = elenco.gruppo ? QStringList{QStringLiteral("&GRUPPO")} : QStringList{};
    const SceltaEleCli scelta = menuHooks().eleCli(this, elenco.titolo, elenco.righe, altri);
    if (scelta.pulsante == 0) {
        const int riga = scelta.riga >= 0 && scelta.riga < elenco.righe.size() ? scelta.riga : 0;
        s.glCliCodice = elenco.codici[size_t(riga)];
        LeggiCliente(s.glCliCodice);
    } else if (scelta.pulsante == 2 && elenco.gruppo) {
        s.glCliCodice = 0;
    }
    if (s.glCliCodice == 0) {
        lasciaCointestatario();
        mfSituazioneSquadra = true;
        valutaSquadra(squadra ? numero : int(ValoreNumerico(lbTeam->text())));
        return;
    }
    mfSituazioneSquadra = false;
    // The client shown picked again (or the list left): the view stays as
    // it is, copy included, taken from the opener's work table or not.
    if (int(ValoreNumerico(Txt[1]->text())) == s.glCliCodice)
        return;
    // Another client: his own view, copied from the book (calcolaAltroCliente).
    lasciaCointestatario();
    mfInAggiornamento = true;
    Txt[1]->setText(QString::number(s.glCliCodice));
    Txt[2]->setText(s.gCliente.CliRagsoc.trimmed());
    mfInAggiornamento = false;
    SegnaDataVisita(QStringLiteral("N"));
    calcolaAltroCliente();
}

void SitCliente::sceltaCointestatario()
{
    Sessione& s = sessione();
    mfSaltaControllo = false;
    // A line that names no client leaves the panel open and the view (its
    // caption with it) as it is.
    QListWidgetItem* item = comeLista(ListSquad)->currentItem();
    if (!item)
        return;
    const VoceScelta v = LeggiVoceCointestatario(item->text());
    if (!v.valida)
        return;
    Grid1->setEnabled(true);
    pctSquad->hide();
    // The client shown: nothing is worked out again, and the view stays the
    // one shown.
    if (s.glCliCodice == v.codice)
        return;
    // His co-holder view from here on: this copy and every later one.
    cointestatario_ = v.codice;
    nomeCointestatario_ = v.nome;
    s.glSquadraCodice = v.codice;
    s.gsSquadraNome = v.nome;
    componiTitolo();
    s.glCliCodice = s.glSquadraCodice;
    // The switch reads the co-holder: its team, matching and risk follow.
    LeggiCliente(s.glCliCodice);
    mfInAggiornamento = true;
    Txt[1]->setText(QString::number(s.glCliCodice));
    Txt[2]->setText(s.gsSquadraNome);
    mfInAggiornamento = false;
    SegnaDataVisita(QStringLiteral("N"));
    calcolaAltroCliente();
    componiTitolo();
}

void SitCliente::calcolaAltroCliente()
{
    // Another client's movements are never in the opener's table: this
    // computation copies them from the stored movements, and so does every
    // one after it (say, at the activation after another situation ran
    // over the work tables). The opener's table name still goes back to it
    // on close.
    tabellaOpenerSuperata_ = true;
    mfSituazioneSquadra = false;
    mfInAggiornamento = true;
    Txt[2]->setPalette(QPalette());
    QFont f = Txt[2]->font();
    f.setBold(false);
    Txt[2]->setFont(f);
    mfInAggiornamento = false;
    const int chiamante = chiamante_;
    chiamante_ = 0;
    Calcola();
    chiamante_ = chiamante;
}

void SitCliente::valutaSquadra(int squadra)
{
    Sessione& s = sessione();
    if (squadra <= 0 || mfSaltaControllo)
        return;
    const int principale = int(ValoreNumerico(Txt[1]->text())) > 0 ? int(ValoreNumerico(Txt[1]->text()))
                                                                      : mlClientePrincipale;
    if (principale <= 0)
        return;
    mlClientePrincipale = principale;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    RichiestaSituazione r;
    r.cliente = principale;
    r.nomeCliente = s.gCliente.CliRagsoc;
    r.squadra = true;
    r.membri = MembriSquadra(squadra);
    riprendiPeriodo();
    r.periodoLibero = s.giPeriodo == 0;
    r.cointestati = chkMarry->isChecked();
    r.mostraChiusi = CheckClose->isChecked();
    r.oggi = oggiGiorno();
    r.periodo = leggiPeriodo();
    s.glDataDa = r.periodo.dataDa;
    s.glDataA = r.periodo.dataA;
    ratei_ = StatoRatei();
    Grid1->hide();
    MsgAspetta->show();
    calcolo_ = calcolaVista(r);
    registraCalcolo();
    QGuiApplication::restoreOverrideCursor();
    mfInAggiornamento = true;
    if (r.periodoLibero && calcolo_.primoMovimento > 0)
        scriviData(3, calcolo_.primoMovimento);
    Txt[1]->setText(QString());
    Txt[2]->setText(QStringLiteral("GRUPPO ") + QString::number(squadra));
    QPalette p = Txt[2]->palette();
    p.setColor(QPalette::Text, QColor(255, 0, 0));
    Txt[2]->setPalette(p);
    QFont f = Txt[2]->font();
    f.setBold(true);
    Txt[2]->setFont(f);
    mfInAggiornamento = false;
    mostraCalcolo();
    s.glCliCodice = 0;
}

} // namespace vestra
