// GesMand1: the layout of each mandate type and the period check.
#include "mandates/ui/GesMand1.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "mandates/EditorMandato.h"
#include "mandates/RecordMandato.h"
#include "platform/ui/MsgBox.h"

namespace vestra {

// Adapts the editor to the chosen mandate type and checks the period when its list is left. There
// is one set of boxes, which colloca moves between the grids of the panels. A type change first
// rebuilds the base layout and then applies only what that type changes, so no layout depends on
// the one before it. The period check keeps its outcome in m_giI, where 0 means no error.
int GesMand1::tipoMandato() const
{
    const QVariant d = cmbTipoMand->currentData();
    return d.isValid() ? d.toInt() : -1;
}

void GesMand1::ImpostaVideoBase()
{
    // Each type starts from this state: whatever a branch of cmbTipoMand_Click hides, moves or
    // disables has to be undone here, or it would carry over to the next type.
    Picture1->show();
    cmdPercorso->hide();
    cmbPercor->hide();
    pctPAC->hide();
    pctContoCorr->hide();
    pctASaldi->hide();

    cmdDalProd->show();
    lbCodIsin->show();
    m_txt[4]->show();
    chkDAS->show();
    cmbPeriodo->show();

    // The borrowed boxes back in their places of the main panel.
    QGridLayout* g = m_grigliaBase;
    colloca(m_txt[9], g, 0, 3);
    m_txt[9]->setEnabled(true);
    colloca(m_dataAcquisto, g, 2, 1);
    colloca(m_txt[13], g, 2, 3);
    colloca(m_txt[25], g, 6, 1, 1, 3);
    colloca(m_txt[27], g, 7, 1, 1, 3);
    colloca(m_txt[29], g, 8, 1, 1, 5);
    colloca(m_txt[32], g, 10, 1, 1, 6);
    // The full-width boxes fill their row.
    for (int i : {29, 32})
        if (QLayoutItem* it = g->itemAtPosition(i == 29 ? 8 : 10, 1))
            it->setAlignment(Qt::Alignment());
    coloraRicerca(25, true);
    coloraRicerca(27, true);
}

void GesMand1::cmbTipoMand_Click()
{
    if (InCaricamento)
        return;
    ImpostaVideoBase();
    switch (tipoMandato()) {
    case kTipoPensione:
        cmdPercorso->show();
        cmbPercor->show();
        break;
    case kTipoPac:
        pctPAC->show();
        Picture1->hide();
        break;
    case kTipoContoCorrente: {
        // Marks the filling of box 9 below as done by code. The early return above means the flag
        // was false on entry, so setting it to false at the end restores it.
        InCaricamento = true;
        lbCodIsin->hide();
        m_txt[4]->hide();
        QGridLayout* g = m_grigliaContoCorr;
        colloca(m_txt[9], g, 0, 1);
        // Here the box only displays PeriodoMandato; ImpostaVideoBase enables it again for the
        // other types.
        m_txt[9]->setEnabled(false);
        impostaTesto(9, QString::number(PeriodoMandato));
        colloca(m_txt[25], g, 1, 1);
        colloca(m_txt[27], g, 2, 1);
        colloca(m_txt[32], g, 3, 1, 1, 2);
        // An empty alignment makes the item fill its cell.
        if (QLayoutItem* it = g->itemAtPosition(3, 1))
            it->setAlignment(Qt::Alignment());
        // White: the IBAN and "Varie" have no look-up.
        coloraRicerca(25, false);
        coloraRicerca(27, false);
        InCaricamento = false;
        chkDAS->hide();
        cmbPeriodo->hide();
        cmdDalProd->hide();
        Picture1->hide();
        pctContoCorr->show();
        break;
    }
    case kTipoSoloSaldi: {
        QGridLayout* g = m_grigliaASaldi;
        colloca(m_dataAcquisto, g, 0, 1);
        colloca(m_txt[9], g, 0, 3);
        colloca(m_txt[13], g, 1, 1);
        colloca(m_txt[29], g, 2, 1, 1, 4);
        colloca(m_txt[32], g, 3, 1, 1, 4);
        for (int r : {2, 3})
            if (QLayoutItem* it = g->itemAtPosition(r, 1))
                it->setAlignment(Qt::Alignment());
        chkDAS->hide();
        cmdDalProd->hide();
        Picture1->hide();
        pctASaldi->show();
        break;
    }
    // The remaining types, and the -1 of an empty selection, keep the base layout.
    default:
        break;
    }
}

void GesMand1::cmbPeriodo_Uscita()
{
    // The old error is dropped first, so a check that finds nothing leaves 0.
    m_giI = 0;
    // isVisibleTo is false for the types that hide the list, so the check is told when the list is
    // not in use.
    const ControlloPeriodo c = ControllaPeriodo(cmbPeriodo->currentIndex(), cmbPeriodo->currentText().trimmed(),
                                                testo(9), cmbPeriodo->isVisibleTo(this));
    if (c.giI == 0)
        return;
    // The focus moves before the error is left in giI: entering the count
    // box would clear it, and leaving the list must not check again.
    m_inControlloPeriodo = true;
    MsgBox(c.messaggio, vbOKOnly);
    if (c.fuocoSuLista)
        cmbPeriodo->setFocus();
    else
        VaiACampo(9);
    m_inControlloPeriodo = false;
    m_giI = c.giI;
}

} // namespace vestra
