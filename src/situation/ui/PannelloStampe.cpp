/*
 * Builds the print options panel with its widgets created once, then switches between a short and
 * a full form by hiding and showing them. Each change of form or of the second-total box ends in
 * adjustSize followed by ricolloca, so the panel is measured first and then pulled back inside its
 * window. The owner gives the wanted corner through colloca; it is remembered and used again at
 * each later placement. The text boxes share the array Btxt, whose index also makes up their
 * object name, and the form switches rely on those index ranges.
 */
#include "situation/ui/PannelloStampe.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

namespace vestra {

namespace {

// Creates one numbered text box, owned by the given parent. The caller stores it in Btxt at the
// same index and adds it to a layout, so index and object name stay in step.
QLineEdit* casella(QWidget* parent, int indice, int lunghezza)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QStringLiteral("Btxt_%1").arg(indice));
    e->setMaxLength(lunghezza);
    return e;
}

} // namespace

PannelloStampe::PannelloStampe(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("pctStampe"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    auto* radice = new QVBoxLayout(this);

    lbStampe = new QLabel(this);
    lbStampe->setObjectName(QStringLiteral("lbStampe"));
    QFont f = lbStampe->font();
    f.setBold(true);
    lbStampe->setFont(f);
    radice->addWidget(lbStampe);

    // The options and buttons, and beside them (full form) the dates of the
    // differential part: the panel stays low enough to lie whole in the
    // window at its first size.
    auto* alto = new QHBoxLayout;
    auto* sinistra = new QVBoxLayout;
    alto->addLayout(sinistra);
    radice->addLayout(alto);

    auto* frm = new QFrame(this);
    frm->setObjectName(QStringLiteral("FrmStampe"));
    frm->setFrameShape(QFrame::StyledPanel);
    // Kept as a member because adottaFiltro adds the filter to this grid later.
    opzioni_ = new QGridLayout(frm);
    // Indices run from 1 to 3 and go to rows 0 to 2; chkPar[0] stays null and must not be used.
    for (int i = 1; i <= 3; ++i) {
        chkPar[size_t(i)] = new QCheckBox(frm);
        chkPar[size_t(i)]->setObjectName(QStringLiteral("chkPar_%1").arg(i));
        opzioni_->addWidget(chkPar[size_t(i)], i - 1, 0);
    }
    // The two radio buttons exclude each other because they share the parent frm.
    Option1[0] = new QRadioButton(QStringLiteral("EC"), frm);
    Option1[1] = new QRadioButton(QStringLiteral("Mov."), frm);
    for (int i = 0; i < 2; ++i) {
        Option1[size_t(i)]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        opzioni_->addWidget(Option1[size_t(i)], i, 1);
    }
    sinistra->addWidget(frm);

    auto* bottoni = new QHBoxLayout;
    PrtSI = new QPushButton(QStringLiteral("&CONFERMA"), this);
    PrtSI->setObjectName(QStringLiteral("PrtSI"));
    PrtNO = new QPushButton(QStringLiteral("&USCITA"), this);
    PrtNO->setObjectName(QStringLiteral("PrtNO"));
    PrtNO->setFocusPolicy(Qt::NoFocus);   // leaving never validates the field left
    Command2 = new QPushButton(QStringLiteral("&INTESTAZIONI"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    bottoni->addWidget(PrtSI);
    bottoni->addWidget(PrtNO);
    bottoni->addWidget(Command2);
    sinistra->addLayout(bottoni);
    sinistra->addStretch();

    // The good/bad part.
    parteBC_ = new QWidget(this);
    auto* bc = new QVBoxLayout(parteBC_);
    bc->setContentsMargins(0, 0, 0, 0);
    Frame2 = new QGroupBox(QStringLiteral("       Buoni/Cattivi"), parteBC_);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto* f2 = new QGridLayout(Frame2);
    chkBCPir = new QCheckBox(Frame2);
    chkBCPir->setObjectName(QStringLiteral("chkBCPir"));
    f2->addWidget(chkBCPir, 0, 0);

    // One group box of the good/bad part: t1 and t2 are the Btxt indices of two 15-character
    // boxes, importo is the index of the third box and lunghezza its maximum length.
    struct Riquadro {
        const char* nome;
        const char* titolo;
        int t1, t2, importo, lunghezza;
    };
    // The indices must stay distinct and outside 9 to 16, which are used for the second-total
    // titles and the dates. The first three rows cover 0 to 8, the range that the two form
    // switches hide and show one by one.
    const Riquadro riquadri[] = {
        {"Frame5", "Totale a Scadenza", 0, 1, 2, 9},
        {"Frame7", "Importo descrittivo", 3, 4, 5, 8},
        {"Frame4", "Importo da aggiungere ai totali", 6, 7, 8, 9},
        {"Frame6", "        Saldo04", 17, 18, 19, 10},
        {"Frame3", "Ulteriore Monetario", 20, 21, 22, 9},
    };
    int col = 0;
    for (const Riquadro& r : riquadri) {
        auto* g = new QGroupBox(QString::fromLatin1(r.titolo), Frame2);
        g->setObjectName(QString::fromLatin1(r.nome));
        auto* l = new QVBoxLayout(g);
        Btxt[size_t(r.t1)] = casella(g, r.t1, 15);
        Btxt[size_t(r.t2)] = casella(g, r.t2, 15);
        Btxt[size_t(r.importo)] = casella(g, r.importo, r.lunghezza);
        l->addWidget(Btxt[size_t(r.t1)]);
        l->addWidget(Btxt[size_t(r.t2)]);
        l->addWidget(Btxt[size_t(r.importo)]);
        // The index of the third box also tells which group gets extra widgets: 2 the totals
        // options, 19 the check box chk04, 22 its own "Totalizzalo". Renumbering a row of the
        // table means changing these tests as well.
        if (r.importo == 2) {
            chkTotAScade = new QCheckBox(QStringLiteral("Totalizzalo"), g);
            chkTotAScade->setObjectName(QStringLiteral("chkTotAScade"));
            chk2Totali = new QCheckBox(QStringLiteral("Esponi 2 Tot."), g);
            chk2Totali->setObjectName(QStringLiteral("chk2Totali"));
            l->addWidget(chkTotAScade);
            l->addWidget(chk2Totali);
            // Titles and boxes 9 and 10 sit in a container of their own, so that they can
            // disappear together while the rest of the group stays.
            pct2Tot = new QWidget(g);
            pct2Tot->setObjectName(QStringLiteral("pct2Tot"));
            auto* p2 = new QVBoxLayout(pct2Tot);
            lbTit2T[0] = new QLabel(QStringLiteral("Titolo totale Attuale"), pct2Tot);
            lbTit2T[1] = new QLabel(QStringLiteral("Titolo totale a Scadenza"), pct2Tot);
            lbTit2T[0]->setObjectName(QStringLiteral("lbTit2T_0"));
            lbTit2T[1]->setObjectName(QStringLiteral("lbTit2T_1"));
            Btxt[9] = casella(pct2Tot, 9, 28);
            Btxt[10] = casella(pct2Tot, 10, 28);
            p2->addWidget(lbTit2T[0]);
            p2->addWidget(Btxt[9]);
            p2->addWidget(lbTit2T[1]);
            p2->addWidget(Btxt[10]);
            l->addWidget(pct2Tot);
        } else if (r.importo == 19) {
            Btxt[19]->setAlignment(Qt::AlignRight);
            chk04 = new QCheckBox(g);
            chk04->setObjectName(QStringLiteral("chk04"));
            // Position 0 puts the check box above the three boxes already in the layout.
            l->insertWidget(0, chk04);
        } else if (r.importo == 22) {
            chkTotUltMon = new QCheckBox(QStringLiteral("Totalizzalo"), g);
            chkTotUltMon->setObjectName(QStringLiteral("chkTotUltMon"));
            l->addWidget(chkTotUltMon);
        }
        f2->addWidget(g, 1, col++);
    }
    bc->addWidget(Frame2);

    Frame1 = new QGroupBox(QStringLiteral("       Differenziale"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* f1 = new QGridLayout(Frame1);
    chkMovBC = new QCheckBox(Frame1);
    chkMovBC->setObjectName(QStringLiteral("chkMovBC"));
    f1->addWidget(chkMovBC, 0, 0);
    cmdUltVis[0] = new QPushButton(QStringLiteral("Dopo ultima &visita"), Frame1);
    cmdUltVis[1] = new QPushButton(QStringLiteral("Data &Iniziale"), Frame1);
    for (int i = 0; i < 2; ++i) {
        cmdUltVis[size_t(i)]->setObjectName(QStringLiteral("cmdUltVis_%1").arg(i));
        f1->addWidget(cmdUltVis[size_t(i)], 0, 1 + i);
    }
    f1->addWidget(new QLabel(QStringLiteral("Dalla data"), Frame1), 1, 0);
    f1->addWidget(new QLabel(QStringLiteral("alla data"), Frame1), 2, 0);
    // Both dates are split into three boxes of 2, 2 and 4 characters. Boxes 11 to 13 form the
    // "Dalla data" row and 14 to 16 the "alla data" row: i = 2 gives Btxt[13] and Btxt[16], both
    // in column 3.
    const int lunghezze[] = {2, 2, 4};
    for (int i = 0; i < 3; ++i) {
        Btxt[size_t(11 + i)] = casella(Frame1, 11 + i, lunghezze[i]);
        Btxt[size_t(14 + i)] = casella(Frame1, 14 + i, lunghezze[i]);
        Btxt[size_t(11 + i)]->setAlignment(Qt::AlignHCenter);
        Btxt[size_t(14 + i)]->setAlignment(Qt::AlignHCenter);
        f1->addWidget(Btxt[size_t(11 + i)], 1, 1 + i);
        f1->addWidget(Btxt[size_t(14 + i)], 2, 1 + i);
    }
    alto->addWidget(Frame1, 0, Qt::AlignTop);
    radice->addWidget(parteBC_);

    // The two totals options exclude each other, also when ticked from code.
    connect(chkTotAScade, &QCheckBox::toggled, this, [this](bool on) {
        if (on && chk2Totali->isChecked())
            chk2Totali->setChecked(false);
        MostraSecondoTotale();
    });
    connect(chk2Totali, &QCheckBox::toggled, this, [this](bool on) {
        if (on && chkTotAScade->isChecked())
            chkTotAScade->setChecked(false);
        MostraSecondoTotale();
    });
    // Runs after the boxes exist, because it reads chk2Totali and touches Btxt[9] and Btxt[10].
    MostraSecondoTotale();
    formaBreve();
    hide();
}

// Stores the wanted corner, not the corrected one: a panel pushed left by a narrow window returns
// to its corner once there is room again.
void PannelloStampe::colloca(const QPoint& punto)
{
    punto_ = punto;
    ricolloca();
}

void PannelloStampe::ricolloca()
{
    QWidget* finestra = parentWidget();
    if (!finestra)
        return;
    // With a window 600 wide, a panel 400 wide and a wanted x of 350, the limit is 200 and x
    // becomes 200. The inner max keeps the upper bound from going below 0, which std::clamp does
    // not allow; a panel larger than the window then starts at 0.
    move(std::clamp(punto_.x(), 0, std::max(0, finestra->width() - width())),
         std::clamp(punto_.y(), 0, std::max(0, finestra->height() - height())));
}

// Hides the boxes singly as well as their containers, so formaCompleta has to show both again. The
// twips figure is only recorded for altezzaTwips; the real size comes from adjustSize, which must
// run before ricolloca reads it.
void PannelloStampe::formaBreve()
{
    for (int i = 0; i <= 10; ++i)
        Btxt[size_t(i)]->hide();
    Frame1->hide();
    chk2Totali->hide();
    chkTotAScade->hide();
    parteBC_->hide();
    altezzaTwips_ = 1500;
    adjustSize();
    ricolloca();
}

void PannelloStampe::formaCompleta()
{
    parteBC_->show();
    chk2Totali->show();
    chkTotAScade->show();
    Frame1->show();
    // Stops at 8 because boxes 9 and 10 depend on chk2Totali and are set by MostraSecondoTotale
    // just below.
    for (int i = 0; i <= 8; ++i)
        Btxt[size_t(i)]->show();
    MostraSecondoTotale();
    altezzaTwips_ = 6400;
    adjustSize();
    ricolloca();
}

void PannelloStampe::MostraSecondoTotale()
{
    const bool due = chk2Totali->isChecked();
    pct2Tot->setVisible(due);
    lbTit2T[0]->setVisible(due);
    Btxt[9]->setVisible(due);
    Btxt[10]->setVisible(due);
    // Taller or lower with the titles: still whole inside the window.
    if (parteBC_ && parteBC_->isVisibleTo(this)) {
        // isVisibleTo looks at the part's state within the panel, so the size is also updated
        // while the panel itself is hidden. In the short form this step is skipped, as the box
        // takes no room there.
        adjustSize();
        ricolloca();
    }
}

// Adding the filter to the grid makes the options frame its parent, and so its owner. It takes the
// cell under "Mov."; a null pointer is ignored.
void PannelloStampe::adottaFiltro(QComboBox* filtro)
{
    if (filtro)
        opzioni_->addWidget(filtro, 2, 1);
}

} // namespace vestra
