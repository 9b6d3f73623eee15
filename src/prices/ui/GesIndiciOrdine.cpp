// The user's order of the unit-value window's rows: "&ORDINA" enters the
// ordering mode, a row dragged onto another moves there, "&SALVA ORDINE"
// stores the positions 1..N and leaves the mode.
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStringList>
#include <QTimer>

#include "platform/ui/BusyCursor.h"
#include "platform/ui/Griglia.h"
#include "platform/ui/MsgBox.h"
#include "prices/ScritturaIndici.h"
#include "prices/ui/GesIndici.h"
#include "prices/ui/ModelloIndici.h"

namespace vestra {

bool GesIndici::modoOrdine() const
{
    return m_cmdc[3]->text() == QLatin1String("&SALVA ORDINE");
}

void GesIndici::Ordina()
{
    if (modoOrdine()) {
        salvaOrdine();
        return;
    }
    m_cmdc[3]->setText(QStringLiteral("&SALVA ORDINE"));
    m_pctExtra->hide();
    m_cmdc[1]->hide();
    m_cmdc[4]->hide();
    m_cmdc[2]->setEnabled(true);
    m_lbOrdina->show();
}

void GesIndici::spostaRiga(int da, int a)
{
    QVector<RigaIndice>& righe = m_modello->righe();
    if (da < 0 || da >= righe.size())
        return;
    a = std::clamp(a, 0, int(righe.size()) - 1);
    if (a == da)
        return;
    const int primaVisibile = m_griglia->verticalScrollBar() ? m_griglia->verticalScrollBar()->value() : 0;
    // The row moves with everything it shows: its mark, its currency.
    RigaIndice spostata = righe[da];
    righe.remove(da);
    righe.insert(a, std::move(spostata));
    m_modello->aggiorna();
    m_griglia->verticalScrollBar()->setValue(primaVisibile);
    m_griglia->setCurrentIndex(m_modello->index(a, 0));
}

void GesIndici::salvaOrdine()
{
    BusyCursor attesa;
    QStringList codici;
    for (const RigaIndice& r : m_modello->righe())
        codici << r.codice;
    m_bloccaEventi = true;
    const Esito e = SalvaOrdineProdotti(codici);
    m_bloccaEventi = false;
    if (!e.ok) {
        attesa.release();
        // Nothing stored: the moves stay, and so does the mode.
        MsgBox(e.testo(), vbOKOnly + vbCritical, QString());
        return;
    }
    m_campoOrdine.clear();
    m_versoOrdine = 1;
    CaricaProdotti();
    CaricaIndiciAllaData();
    m_cmdc[3]->setText(QStringLiteral("&ORDINA"));
    m_pctExtra->show();
    m_cmdc[1]->show();
    m_cmdc[4]->show();
    m_cmdc[2]->setEnabled(false);
    m_lbOrdina->hide();
}

} // namespace vestra
