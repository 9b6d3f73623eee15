// The agenda's side lists along the window's bottom edge: the periodic
// templates of the month typed in the date bar and the open appointments up
// to a cut-off. A press on a template takes it into the working buffer (its
// menu offers what can be done with it); a double click on an open
// appointment brings the agenda to its day and time.
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <cmath>

#include "agenda/ElenchiAgenda.h"
#include "agenda/ui/GAgenda.h"
#include "agenda/ui/PannelloExtra.h"
#include "core/Sessione.h"
#include "core/ui/Geometria.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Orologio.h"
#include "services/external/Applicativi.h"

namespace vestra {

void GAgenda::costruisciExtra()
{
    const char* testi[2] = {"Periodici", "Sospesi"};
    for (int i = 0; i < 2; ++i) {
        auto* c = new QCheckBox(QString::fromLatin1(testi[i]), m_pctAgenda);
        c->setObjectName(QStringLiteral("chkQuali(%1)").arg(i));
        // One above the other, beside the date scroll bar.
        MuoviTwips(c, 5560, 15 + i * 225, 1060, 225);
        connect(c, &QCheckBox::toggled, this, [this, i] { chkQuali_Click(i); });
        m_chkQuali[size_t(i)] = c;
        auto* p = new PannelloExtra(i, this);
        m_extra[size_t(i)] = p;
        connect(p, &PannelloExtra::chiudi, this, [this, i] { m_chkQuali[size_t(i)]->setChecked(false); });
        connect(p, &PannelloExtra::premuto, this,
                [this, i](int riga, int colonna, Qt::MouseButton b, QPoint g) { PremutoExtra(i, riga, colonna, b, g); });
        connect(p, &PannelloExtra::doppioClick, this, [this, i](int riga) { DoppioClickExtra(i, riga); });
        if (i == ExtraSospesi) {
            connect(p, &PannelloExtra::taglioCambiato, this, [this](int t) { Option1_Click(t); });
            connect(p, &PannelloExtra::chiudiTutti, this, [this, p] {
                // The rows the list shows now, and the date it was cut at.
                QVector<ChiaveAppuntamento> elencati;
                for (const RigaExtra& r : p->modello()->righe())
                    elencati.append({r.cliente, r.data, r.azione});
                const int fino = GiornoTaglioSospesi(p->taglio(), DataImpostata(), oggi());
                cmdClosAll_Click(elencati, dateFromDayNumber(fino).toString(QStringLiteral("dd/MM/yyyy")));
            });
        }
    }
    QAction* fine = m_muAExtra->addAction(QStringLiteral("Chiudi Menu"));
    fine->setObjectName(QStringLiteral("MuA_FineExtra"));
}

void GAgenda::chkQuali_Click(int i)
{
    PannelloExtra* p = m_extra.at(size_t(i));
    p->setVisible(m_chkQuali.at(size_t(i))->isChecked());
    if (p->isVisible())
        p->raise();
    m_ordineExtra = i == ExtraPeriodici ? 1 : 0;
    DisponiElenchiExtra();
    CaricaElencoExtra(i);
}

void GAgenda::Option1_Click(int i)
{
    PannelloExtra* p = m_extra.at(ExtraSospesi);
    p->cmdClosAll()->setVisible(i == int(TaglioSospesi::AllaData));
    if (!p->Option1(i)->isChecked())
        p->Option1(i)->setChecked(true);
    CaricaElencoExtra(ExtraSospesi);
}

void GAgenda::DisponiElenchiExtra()
{
    PannelloExtra* periodici = m_extra.at(ExtraPeriodici);
    PannelloExtra* sospesi = m_extra.at(ExtraSospesi);
    if (!periodici || !sospesi)
        return;
    const int h = height();
    for (PannelloExtra* p : {periodici, sospesi})
        p->resize(std::max(twipsToPx(2000), width() - p->x()), p->height());
    if (!sospesi->isHidden()) {
        sospesi->move(sospesi->x(), h - sospesi->height());
        periodici->move(periodici->x(), h - 2 * periodici->height());
    } else {
        periodici->move(periodici->x(), h - periodici->height());
    }
}

void GAgenda::CaricaElencoExtra(int i)
{
    PannelloExtra* p = m_extra.at(size_t(i));
    if (!p || p->isHidden())
        return;
    BusyCursor attesa;
    const QString dataTesto = DataImpostata();
    try {
        if (i == ExtraPeriodici) {
            const int mese = MeseElencoPeriodici(Txt(2)->text(), oggi());
            p->lbTitExtra()->setText(TitoloElencoPeriodici(mese));
            // The two-digit year of the typed date (today's when it is none).
            const int anno = QDate::fromString(dataTesto, QStringLiteral("dd/MM/yyyy")).year() % 100;
            p->imposta(CaricaElencoPeriodici(mese, anno, m_ordineExtra, m_versoExtraDiscendente));
        } else {
            const int fino = GiornoTaglioSospesi(p->taglio(), dataTesto, oggi());
            p->imposta(CaricaElencoSospesi(fino, m_ordineExtra, m_versoExtraDiscendente));
        }
    } catch (const ErroreDati& e) {
        attesa.release();
        p->imposta({});
        MsgBox(e.testo(), vbOKOnly + vbCritical, QCoreApplication::applicationName().toUpper());
    }
}

void GAgenda::PremutoExtra(int i, int riga, int colonna, Qt::MouseButton pulsante, const QPoint& globale)
{
    PannelloExtra* p = m_extra.at(size_t(i));
    if (riga < 0) {
        m_versoExtraDiscendente = pulsante != Qt::LeftButton;
        m_ordineExtra = colonna;
        CaricaElencoExtra(i);
        return;
    }
    if (i != ExtraPeriodici || riga >= p->modello()->rowCount())
        return;
    p->tdbgExtra()->selectRow(riga);
    // An appointment held for pasting stays in the buffer: the paste must
    // act on it, never on a template.
    if (m_modoAppunti != ModoAppunti::Nessuno)
        return;
    const RigaExtra& r = p->modello()->righe().at(riga);
    RecAppuntamento a;
    a.ApData = r.data;
    a.ApAzione = r.azione;
    a.ApNote = r.note;
    a.ApCliente = r.cliente;
    a.ApStato = QStringLiteral("A");
    a.ApCausa = QStringLiteral("DA VISITE PERIODICHE");
    a.ApAllarm = 0;
    a.ApDocumento.clear();
    a.Colore = m_appuntamento.Colore;
    try {
        if (const auto m = LeggiAppuntamento(r.cliente, r.data, r.azione)) {
            a.ApAnno = m->ApAnno;
            a.ApDurata = m->ApDurata;
        }
    } catch (const ErroreDati&) {
        // Year mark and duration stay 0, as for a template not found.
    }
    m_appuntamento = a;
    if (pulsante == Qt::RightButton)
        m_muAExtra->popup(globale.isNull() ? QCursor::pos() : globale);
}

void GAgenda::DoppioClickExtra(int i, int riga)
{
    PannelloExtra* p = m_extra.at(size_t(i));
    if (riga < 0 || riga >= p->modello()->rowCount())
        return;
    const RigaExtra& r = p->modello()->righe().at(riga);
    if (i == ExtraPeriodici) {
        // The client of the template double-clicked.
        sessione().glCliCodice = r.cliente;
        ApriAnagraficaClienti();
        CaricaElencoExtra(ExtraPeriodici);
        return;
    }
    const QDateTime d = dateTimeFromDayNumber(r.data);
    m_aggiornamento = true;
    Txt(1)->setText(d.toString(QStringLiteral("dd")));
    Txt(2)->setText(d.toString(QStringLiteral("MM")));
    Txt(3)->setText(d.toString(QStringLiteral("yyyy")));
    SelezionaOra(d.toString(QStringLiteral("hh:mm")));
    sessione().gdtData = std::floor(r.data);
    m_scroll->setValue(0);
    m_aggiornamento = false;
    AggiornaAgenda();
}

} // namespace vestra
