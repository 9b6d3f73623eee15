// The pension window's prints: the print panel ("Stampa Fondi Pensione",
// "EC" the situation of the funds, "Mov." the detail of their movements
// with the movement kind), and the run of either print over the rows the
// last valuation left.
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/Formati.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "core/ui/ModuliStampa.h"
#include "pensions/StampaFondi.h"
#include "pensions/ui/Pensioni.h"
#include "pensions/ui/ModelloFondi.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Pannelli.h"
#include "platform/ui/Twips.h"
#include "services/ui/Gstampe.h"

namespace vestra {

// Builds the hidden print panel and makes all three floating panels draggable.
// costruisciPannello() must have run before, and Combo2 must already exist, as it is moved here
// from its former parent.
void Pensioni::creaPannelloStampe()
{
    Picture1 = new QFrame(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFrameShape(QFrame::Box);
    Picture1->setAutoFillBackground(true);
    lbStampe = new QLabel(QStringLiteral("Stampa Fondi Pensione"), Picture1);
    lbStampe->setObjectName(QStringLiteral("lbStampe"));
    lbStampe->setStyleSheet(QStringLiteral("background: #000080; color: white; padding: 2px;"));
    auto* FrmStampe = new QGroupBox(Picture1);
    FrmStampe->setObjectName(QStringLiteral("FrmStampe"));
    auto* opzioni = new QHBoxLayout(FrmStampe);
    const char* const testi[2] = {"EC", "Mov."};
    for (int i = 0; i < 2; ++i) {
        Option1[size_t(i)] = new QRadioButton(QString::fromLatin1(testi[i]), FrmStampe);
        Option1[size_t(i)]->setObjectName(QStringLiteral("Option1(%1)").arg(i));
        connect(Option1[size_t(i)], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
        opzioni->addWidget(Option1[size_t(i)]);
    }
    // The movement kind belongs to the detail print: it lives in the panel.
    Combo2->setParent(FrmStampe);
    opzioni->addWidget(Combo2);
    opzioni->addStretch(1);
    // setChecked() emits toggled but not clicked, so Option1_Click does not run from this line.
    Option1[0]->setChecked(true);
    PrtSI = new QPushButton(QStringLiteral("&CONFERMA"), Picture1);
    PrtSI->setObjectName(QStringLiteral("PrtSI"));
    PrtNO = new QPushButton(QStringLiteral("&USCITA"), Picture1);
    PrtNO->setObjectName(QStringLiteral("PrtNO"));
    connect(PrtSI, &QPushButton::clicked, this, [this] { PrtSI_Click(); });
    connect(PrtNO, &QPushButton::clicked, this, [this] { PrtNO_Click(); });
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch(1);
    pulsanti->addWidget(PrtSI);
    pulsanti->addWidget(PrtNO);
    auto* v = new QVBoxLayout(Picture1);
    v->setContentsMargins(0, 0, 4, 4);
    v->addWidget(lbStampe);
    auto* corpo = new QVBoxLayout;
    corpo->setContentsMargins(6, 2, 2, 2);
    corpo->addWidget(FrmStampe);
    corpo->addLayout(pulsanti);
    v->addLayout(corpo);
    Picture1->resize(Picture1->sizeHint().expandedTo(QSize(twipsToPx(4800), 0)));
    Picture1->hide();

    // The three panels move by their title strips.
    attachPanelDrag(lbNoteTit, pctNoteMand);
    attachPanelDrag(lbStampe, Picture1);
    // This title is a local variable of costruisciPannello(), so it is found by its object name.
    // If that name changed there, the memo panel would silently stop being draggable.
    if (auto* lbStorico = pctMemo->findChild<QLabel*>(QStringLiteral("lbStorico")))
        attachPanelDrag(lbStorico, pctMemo);
}

// Shows the movement kind only for the detail print. The index is not needed: the two radio
// buttons share a group box and exclude each other, so "EC" unchecked means "Mov.".
void Pensioni::Option1_Click(int)
{
    Combo2->setVisible(!Option1[0]->isChecked());
}

void Pensioni::PrtNO_Click()
{
    pctBase->setEnabled(true);
    Picture1->hide();
}

// The panel is closed and the window enabled before the print starts, so any message or print
// window comes up over a usable window.
void Pensioni::PrtSI_Click()
{
    pctBase->setEnabled(true);
    Picture1->hide();
    BusyCursor attesa;
    StampaSituazioneFondi();
}

// Fills the print options from the window and the rows in griglia_, without a new valuation, then
// has PreparaStampaFondi build the data. A failure shows its message, an empty result ends
// silently, no rows gives a notice, and only otherwise does Gstampe run.
void Pensioni::StampaSituazioneFondi()
{
    // A grid with at most one row under its heading prints nothing.
    if (modello_->rowCount() < 2)
        return;
    Sessione& s = sessione();
    OpzioniStampaFondi o;
    o.dettaglio = !Option1[0]->isChecked();
    FiltroCausaleStampa = Combo2->currentIndex();
    // Entry 0 means no filter and leaves tipoCausale at its default; for the others the first
    // character of the entry's text is the kind, so those texts must not be empty.
    if (FiltroCausaleStampa > 0)
        o.tipoCausale = Combo2->itemText(FiltroCausaleStampa).at(0);
    o.lordo = lordo_;
    // Converting 1.0 yields the factor itself, which the print can then apply to its amounts.
    o.fattoreValuta = ConvertiValutaBase(1.0);
    o.tabMovimenti = percorsi().gsTabMovimenti;
    o.tabLavoro = QStringLiteral("MovPensione");
    // The labels count from 1 and the options from 0: lbRC[1] fills opzioni[0], lbRC[4] fills
    // opzioni[3].
    for (int i = 1; i <= 4; ++i)
        o.opzioni[size_t(i - 1)] = lbRC[size_t(i)]->text();
    TestataStampaFondi& t = o.testa;
    t.codice = Txt_[1]->text();
    t.nome = Txt_[2]->text();
    t.dataPrima = periodo_.dataPrima;
    t.dataStampa = periodo_.dataStampa;
    t.nettoLordo = s.gsNettoLordo;
    // Every total group together (the grid shows them one by one).
    for (const GruppoFondi& g : griglia_.gruppi) {
        t.numeri[0] += g.primoLordo;
        t.numeri[1] += g.primoNetto;
        t.numeri[2] += g.prelevato;
        t.numeri[8] += g.effettivoLordo;
        t.numeri[9] += g.effettivoNetto;
    }
    // The balances as the grid shows them, the plus/minus included.
    t.numeri[3] = griglia_.saldoMostrato;
    // Only mandate rows supply a balance, so option rows cannot overwrite it. The key is trimmed,
    // and if a code occurred twice the later row would win.
    for (const RigaFondi& r : griglia_.righe)
        if (r.tipo == TipoRigaFondi::Mandato)
            o.saldi[r.mandato.trimmed()] = r.saldo;
    for (const CategoriaFondi& c : griglia_.categorie) {
        t.numeri[4] += c.tLordP;
        t.numeri[5] += c.tLordN;
        t.numeri[6] += c.tNettP;
        t.numeri[7] += c.tNettN;
    }
    EsitoStampaFondi e;
    {
        BusyCursor attesa;
        e = PreparaStampaFondi(o);
    }
    if (!e.esito) {
        MsgBox(e.esito.testo(), vbOKOnly, QCoreApplication::applicationName());
        return;
    }
    if (e.vuota)
        return;
    // This precedes the check for no rows, so the session's mandate can change even when nothing
    // is printed.
    if (!e.ultimoMandato.isEmpty())
        s.gsMandato = e.ultimoMandato;
    if (e.righe == 0) {
        MsgBox(kStampaFondiNessuno, vbOKOnly, QCoreApplication::applicationName());
        return;
    }
    // The module must be in the session before Gstampe is called, since the call itself does not
    // name it.
    s.gsModuloStampa = FileModuloFondi(LeggiModuloStampa(o.dettaglio ? kModuloDettaglioFondi : kModuloPensioni));
    Gstampe({}, this);
}

} // namespace vestra
