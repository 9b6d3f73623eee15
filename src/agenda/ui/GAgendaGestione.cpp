// The agenda's edit panel pctGest: one appointment, its client and
// intervention, notes, reason, state, duration, reminder and document, and
// the intervention picker pctAzioni. The stored row stays in the table while
// the panel is open: "&CONFERMA" writes, "&USCITA" leaves it as it was.
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QUrl>

#include "agenda/Appuntamenti.h"
#include "agenda/ui/AggAzion.h"
#include "agenda/ui/ElencoAzioni.h"
#include "agenda/ui/GAgenda.h"
#include "core/Impostazioni.h"
#include "core/Sessione.h"
#include "core/ui/CasellaCodice.h"
#include "core/ui/ClientiAvvisi.h"
#include "core/ui/Geometria.h"
#include "core/ui/MenuHooks.h"
#include "core/ui/kit/Kit.h"
#include "platform/ui/EditFields.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Pannelli.h"
#include "platform/ui/Twips.h"
#include "platform/util/Convert.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Format.h"
#include "services/ui/ListaCli.h"

namespace vestra {

namespace {

// Takes one appointment from a double click in the day or week grid to the write.
// ModificaAppuntamento or NuovoAppuntamento fills m_buffer and the boxes, has m_caselle note the
// starting point, and opens the panel. From then on the boxes are the working copy, while m_buffer
// keeps the day and time and the original key. ConfermaGestione checks the fields through
// ControllaCampo, works out which columns changed and writes them; UscitaGestione empties the
// buffer and reloads the view. m_aggiornamento is raised while code fills the boxes, so that the
// reminder's change handler stays still.
QString titolo()
{
    return QCoreApplication::applicationName().toUpper();
}

// Works on a copy of the box's own palette and replaces only the text role, so a highlighted
// background set on the Base role survives. Callers pass 0 to drop the colour of an earlier
// intervention.
void colora(QLineEdit* t, int colore)
{
    QPalette p = t->palette();
    p.setColor(QPalette::Text, ColoreDaNumero(colore));
    t->setPalette(p);
}

} // namespace

// Builds both panels once and leaves them hidden; MostraGestione and CercaCodice show them later.
// The state, duration and reminder unit combos are only moved in here, so they must already exist
// when this runs.
void GAgenda::costruisciGestione()
{
    auto* f = new QFrame(this);
    m_pctGest = f;
    f->setObjectName(QStringLiteral("pctGest"));
    f->setFrameShape(QFrame::Panel);
    f->setFrameShadow(QFrame::Raised);
    f->setAutoFillBackground(true);
    m_lbTitGest = new QLabel(QStringLiteral("GESTIONE APPUNTAMENTO"), f);
    m_lbTitGest->setObjectName(QStringLiteral("lbTitGest"));
    QFont grassetto = m_lbTitGest->font();
    grassetto.setBold(true);
    m_lbTitGest->setFont(grassetto);
    MuoviTwips(m_lbTitGest, 60, 45, 7800, 285);
    // The panel is dragged by its title or by its own background.
    attachPanelDrag(m_lbTitGest, f);
    attachPanelDrag(f, f);
    auto etichetta = [f](const QString& nome, const QString& testo, int left, int top, int width) {
        auto* l = new QLabel(testo, f);
        l->setObjectName(nome);
        MuoviTwips(l, left, top, width, 285);
        return l;
    };
    // Makes an edit box and files it in m_txt under its number. That number is the one
    // ControllaCampo switches on and, apart from the date error, the one MostraErrore hands back
    // as the box to focus.
    auto campo = [this, f](int n, int left, int top, int width, int massimo, TipoCampo tipo) {
        auto* t = new QLineEdit(f);
        t->setObjectName(QStringLiteral("Txt(%1)").arg(n));
        t->setMaxLength(massimo);
        MuoviTwips(t, left, top, width, 315);
        CampoEdit::Opzioni op;
        op.invioAvanza = false;
        CampoEdit::installa(t, tipo, op);
        // Qt calls the filter installed last first, so this window sees an event before any filter
        // that CampoEdit::installa put on the box.
        t->installEventFilter(this);
        m_txt[size_t(n)] = t;
        return t;
    };
    etichetta(QStringLiteral("lbCli"), QStringLiteral("Cli."), 60, 415, 500);
    campo(6, 600, 400, 1100, 9, TipoCampo::Cifre);
    campo(7, 1720, 400, 4300, 35, TipoCampo::Maiuscolo);
    etichetta(QStringLiteral("lbStato"), QStringLiteral("Stato"), 6100, 415, 500);
    // QWidget::setParent hides the widget it moves, hence the show() after each combo taken into
    // the panel.
    m_cmbStato->setParent(f);
    MuoviTwips(m_cmbStato, 6620, 400, 1800, 315);
    m_cmbStato->show();
    etichetta(QStringLiteral("lbInterv"), QStringLiteral("Intervento"), 60, 795, 900);
    campo(8, 980, 780, 720, 5, TipoCampo::Maiuscolo);
    campo(9, 1720, 780, 6700, 100, TipoCampo::Maiuscolo);
    etichetta(QStringLiteral("lbMotivo"), QStringLiteral("Motivo"), 60, 1175, 900);
    campo(10, 980, 1160, 5040, 50, TipoCampo::Maiuscolo);
    etichetta(QStringLiteral("lbDurata"), QStringLiteral("Durata"), 6100, 1175, 600);
    m_cbDurata->setParent(f);
    MuoviTwips(m_cbDurata, 6720, 1160, 800, 315);
    m_cbDurata->show();
    for (QLineEdit* t : {Txt(6), Txt(8)}) {
        // CercaCodice answers only for boxes carrying this property; without it a search request
        // on the client or intervention code does nothing.
        t->setProperty("vestraRicerca", true);
        QPalette p = t->palette();
        p.setColor(QPalette::Base, ColoreDaNumero(impostazioni().glColoreEvidenza));
        t->setPalette(p);
    }
    // Reminder.
    m_cmdAvvisa = new QPushButton(QStringLiteral("&AVVISA"), f);
    m_cmdAvvisa->setObjectName(QStringLiteral("cmdAvvisa"));
    m_cmdAvvisa->setAutoDefault(false);
    MuoviTwips(m_cmdAvvisa, 60, 1560, 1100, 345);
    auto* av = new QFrame(f);
    m_pctAvvisa = av;
    av->setObjectName(QStringLiteral("pctAvvisa"));
    MuoviTwips(av, 60, 1540, 5000, 620);
    // The button and the reminder frame share the same corner of the panel, so one must go when
    // the other comes. AggiornaAvviso makes the opposite swap when the quantity is blank or zero.
    connect(m_cmdAvvisa, &QPushButton::clicked, this, [this] {
        m_pctAvvisa->show();
        m_cmdAvvisa->hide();
        Txt(11)->setFocus();
    });
    {
        auto* l = new QLabel(QStringLiteral("Avvisa"), av);
        l->setObjectName(QStringLiteral("lbAvvisa"));
        MuoviTwips(l, 0, 15, 600, 285);
        auto* t = new QLineEdit(av);
        t->setObjectName(QStringLiteral("Txt(11)"));
        t->setMaxLength(5);
        MuoviTwips(t, 620, 0, 600, 315);
        t->installEventFilter(this);
        m_txt[11] = t;
        // The guard matters while an appointment is being loaded: the quantity is set before its
        // unit, and a refresh in between would pair the new number with the old unit.
        // ModificaAppuntamento calls AggiornaAvviso itself once both are in place.
        connect(t, &QLineEdit::textChanged, this, [this] {
            if (!m_aggiornamento)
                AggiornaAvviso();
        });
        m_cmbAllarm->setParent(av);
        MuoviTwips(m_cmbAllarm, 1240, 0, 1000, 315);
        m_cmbAllarm->show();
        // activated comes only from the user's choice, not from setCurrentIndex, so this handler
        // needs no m_aggiornamento guard.
        connect(m_cmbAllarm, &QComboBox::activated, this, [this] { AggiornaAvviso(); });
        auto* prima = new QLabel(QStringLiteral("prima"), av);
        prima->setObjectName(QStringLiteral("lbPrima"));
        MuoviTwips(prima, 2280, 15, 500, 285);
        m_lbSveglia = new QLabel(av);
        m_lbSveglia->setObjectName(QStringLiteral("lbSveglia"));
        m_lbSveglia->setToolTip(QStringLiteral("Data e ora dell'avviso"));
        MuoviTwips(m_lbSveglia, 2820, 0, 2100, 600);
    }
    av->hide();
    // Document.
    auto* doc = new QPushButton(QStringLiteral("&Documento"), f);
    doc->setObjectName(QStringLiteral("cmdDocumento"));
    doc->setToolTip(QStringLiteral("Imposta il Documento allegato"));
    doc->setAutoDefault(false);
    MuoviTwips(doc, 5200, 1560, 1200, 345);
    connect(doc, &QPushButton::clicked, this, [this] { ScegliDocumento(); });
    auto* togli = new QPushButton(QStringLiteral("X"), f);
    togli->setObjectName(QStringLiteral("Command1"));
    togli->setToolTip(QStringLiteral("Disabbina il Documento"));
    togli->setAutoDefault(false);
    MuoviTwips(togli, 6440, 1560, 360, 345);
    // Clears the label only. The stored row loses its document when ConfermaGestione finds the
    // label different from m_documentoCaricato.
    connect(togli, &QPushButton::clicked, this, [this] { m_lbDocumento->clear(); });
    m_lbDocumento = new QLabel(f);
    m_lbDocumento->setObjectName(QStringLiteral("lbDocumento"));
    m_lbDocumento->setToolTip(QStringLiteral("Visualizza il Documento allegato"));
    m_lbDocumento->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so presses on the document name can reach the window only
    // through this filter.
    m_lbDocumento->installEventFilter(this);
    MuoviTwips(m_lbDocumento, 60, 2200, 8300, 285);
    const char* testi[2] = {"&CONFERMA", "&USCITA"};
    for (int i = 0; i < 2; ++i) {
        auto* b = new QPushButton(QString::fromLatin1(testi[i]), f);
        b->setObjectName(QStringLiteral("cmdCli(%1)").arg(i));
        b->setAutoDefault(false);
        b->installEventFilter(this);
        MuoviTwips(b, i == 0 ? 5800 : 7150, 2520, 1250, 345);
        connect(b, &QPushButton::clicked, this, [this, i] {
            if (i == 0)
                ConfermaGestione();
            else
                UscitaGestione();
        });
    }
    MuoviTwips(f, 550, 1500, 8500, 2960);
    f->hide();

    // The intervention picker.
    auto* p = new QFrame(this);
    m_pctAzioni = p;
    p->setObjectName(QStringLiteral("pctAzioni"));
    p->setFrameShape(QFrame::Panel);
    p->setAutoFillBackground(true);
    auto* l4 = new QLabel(QStringLiteral("IMPOSTAZIONE INTERVENTO"), p);
    l4->setObjectName(QStringLiteral("Label4"));
    l4->setAlignment(Qt::AlignCenter);
    MuoviTwips(l4, 60, 45, 5080, 285);
    attachPanelDrag(l4, p);
    m_catalogo = new ModelloAzioni(this);
    m_griglia2 = new QTableView(p);
    m_griglia2->setObjectName(QStringLiteral("TDBGrid2"));
    m_griglia2->setModel(m_catalogo);
    m_griglia2->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_griglia2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_griglia2->verticalHeader()->hide();
    // Must follow setModel: a header has no sections to hide until the model gives it columns.
    m_griglia2->setColumnHidden(ModelloAzioni::Colore, true);
    m_griglia2->horizontalHeader()->setStretchLastSection(true);
    m_griglia2->installEventFilter(this);
    MuoviTwips(m_griglia2, 60, 360, 5080, 2700);
    connect(m_griglia2, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) { ScegliAzione(i.row()); });
    const char* azioni[2] = {"&USCITA", "&INTERVENTI"};
    for (int i = 0; i < 2; ++i) {
        auto* b = new QPushButton(QString::fromLatin1(azioni[i]), p);
        b->setObjectName(QStringLiteral("cmzAzioni(%1)").arg(i));
        b->setAutoDefault(false);
        MuoviTwips(b, i == 1 ? 60 : 3640, 3120, 1500, 345);
        connect(b, &QPushButton::clicked, this, [this, i] {
            if (i == 0) {
                m_pctAzioni->hide();
                return;
            }
            // The dialog is modal, so the catalogue is read again only after it closes and the
            // picker shows what was changed there. If that read fails, the rows already listed
            // stay.
            AggAzion w(this);
            w.exec();
            try {
                m_catalogo->imposta(LeggiCatalogo());
            } catch (const ErroreDati&) {
            }
        });
    }
    MuoviTwips(p, 2500, 1200, 5200, 3560);
    p->hide();
}

// ---- Opening --------------------------------------------------------------------------------

void GAgenda::DoppioClickGiorno(int riga, int colonna)
{
    // Rows outside the model are ignored, and so are the notes and reason columns, which do not
    // open the panel. A negative column is let through and becomes column 0 below.
    if (riga < 0 || riga >= m_modelloGiorno->rowCount() || colonna == GgNote || colonna == GgMotivo)
        return;
    // PosizionaGestione places the panel from the grid's current index, so the clicked cell must
    // be made current before the panel opens.
    m_giorno->setCurrentIndex(m_modelloGiorno->index(riga, std::max(0, colonna)));
    const RigaGiorno& r = m_modelloGiorno->righe().at(riga);
    if (!r.vuota()) {
        ModificaAppuntamento(r.cliente, r.apData, r.azione);
        return;
    }
    // A free row has no appointment to take a time from, so the new one gets the day in the date
    // bar and the row's own hour.
    const QDate d = QDate::fromString(DataImpostata(), QStringLiteral("dd/MM/yyyy"));
    NuovoAppuntamento(dayNumber(QDateTime(d, QTime::fromString(r.ora, QStringLiteral("hh:mm")))));
}

void GAgenda::DoppioClickSettimana(int riga, int colonna)
{
    // Column 0 is not a day; columns 1 to 7 are. Column 3, for example, reads giorni[2] and stands
    // for the day m_primoGiorno + 2.
    if (riga < 0 || riga >= m_modelloSettimana->rowCount() || colonna < 1 || colonna > 7)
        return;
    m_settimana->setCurrentIndex(m_modelloSettimana->index(riga, colonna));
    const RigaSettimana& r = m_modelloSettimana->righe().at(riga);
    const CellaSettimana& c = r.giorni[size_t(colonna - 1)];
    if (c.cliente != 0) {
        ModificaAppuntamento(c.cliente, c.apData, c.azione);
        return;
    }
    const QDate d = dateFromDayNumber(m_primoGiorno + colonna - 1);
    NuovoAppuntamento(dayNumber(QDateTime(d, QTime::fromString(r.ora, QStringLiteral("hh:mm")))));
}

// Opens a stored appointment for editing. The row is read before anything on screen is touched, so
// a failed read shows its message and leaves the window as it was. A row no longer found opens the
// panel as a new appointment at the same time.
void GAgenda::ModificaAppuntamento(int cliente, double giorno, const QString& azione)
{
    std::optional<RecAppuntamento> a;
    try {
        a = LeggiAppuntamento(cliente, giorno, azione);
    } catch (const ErroreDati& e) {
        MsgBox(e.testo(), vbOKOnly + vbCritical, titolo());
        return;
    }
    if (!a) {
        NuovoAppuntamento(giorno);
        return;
    }
    m_buffer = AppuntamentoAgenda();
    // The original client, time and intervention are kept beside the editable ones: the confirm
    // compares the client with the original and passes the whole key on to the write.
    m_buffer.cliente = m_buffer.clienteOriginale = a->ApCliente;
    m_buffer.data = m_buffer.dataOriginale = a->ApData;
    // The intervention as the appointment stores it.
    m_buffer.azione = m_buffer.azioneOriginale = a->chiaveAzione;
    m_buffer.anno = a->ApAnno;
    m_aggiornamento = true;
    Txt(6)->setText(QString::number(a->ApCliente));
    LeggiNomeCliente(a->ApCliente);
    const QString nome = sessione().gCliente.CliRagsoc.trimmed();
    // ControllaCampo knows this mark and does not search for a client of that name.
    Txt(7)->setText(nome.isEmpty() ? QStringLiteral("???") : nome);
    MettiChiave(Txt(8), a->chiaveAzione);
    Txt(9)->setText(a->ApNote);
    colora(Txt(9), 0);
    Txt(10)->setText(a->ApCausa);
    const Avviso av = AvvisoDaMinuti(a->ApAllarm);
    // The stored reminder shown whole and kept behind its 5-character box.
    MostraCifra(Txt(11), av.quantita, formatNumber(av.quantita, QString()));
    m_cmbAllarm->setCurrentIndex(av.unita);
    // The first entry stands when no state matches. Only the first letter is compared, and it is
    // also all that ConfermaGestione writes back.
    m_cmbStato->setCurrentIndex(0);
    for (int i = 0; i < m_cmbStato->count(); ++i)
        if (m_cmbStato->itemText(i).left(1) == a->ApStato.left(1)) {
            m_cmbStato->setCurrentIndex(i);
            break;
        }
    // A stored duration outside the list is shown at its nearest end, so 20 appears as entry 15.
    // The snapshot is taken after this, so a combo left alone does not count as a change.
    m_cbDurata->setCurrentIndex(std::clamp(a->ApDurata, 0, 15));
    m_lbDocumento->setText(a->ApDocumento.trimmed());
    m_aggiornamento = false;
    // Has to come after all the boxes are filled, because whatever they hold now counts as
    // unchanged. The client name is left out: a change of client is found by comparing codes.
    m_caselle.carica({Txt(6), Txt(8), Txt(9), Txt(10), Txt(11), m_cmbAllarm, m_cmbStato, m_cbDurata});
    m_documentoCaricato = m_lbDocumento->text();
    // Marks the notes as belonging to this code. Without it CercaAzione would take the loaded code
    // for a new one and replace the stored notes with the catalogue text.
    m_azioneNote = Txt(8)->text();
    const QDateTime dt = dateTimeFromDayNumber(a->ApData);
    m_lbTitGest->setText(QStringLiteral("GESTIONE APPUNTAMENTO DI  ")
                         + formatDate(dt.date(), QStringLiteral("dddd")).toUpper() + QStringLiteral("  ")
                         + dt.toString(QStringLiteral("dd/MM/yy  'ore'  hh:mm")));
    // Needs m_buffer.data, the quantity and the unit, all set above, to show when the reminder
    // falls due.
    AggiornaAvviso();
    MostraGestione(true);
    m_campo = 9;
    Txt(9)->setFocus();
}

// Opens the panel on a fresh buffer holding only the time, given as a day number whose fraction is
// the hour. The cursor starts on the client code, whereas a stored appointment opens on its notes.
void GAgenda::NuovoAppuntamento(double giorno)
{
    m_buffer = AppuntamentoAgenda();
    m_buffer.data = giorno;
    m_aggiornamento = true;
    for (int n = 6; n <= 11; ++n)
        Txt(n)->setText(QStringLiteral(" "));
    colora(Txt(9), 0);
    colora(Txt(10), 0);
    m_cmbStato->setCurrentIndex(-1);
    m_lbDocumento->clear();
    m_aggiornamento = false;
    m_caselle.nuovo();
    m_documentoCaricato.clear();
    // The box holds a single blank here, so the first code typed differs from it and brings in its
    // catalogue text.
    m_azioneNote = Txt(8)->text();
    MostraGestione(true);
    m_campo = 6;
    Txt(6)->setFocus();
}

// Switches between the agenda and the edit panel. Closing the panel closes the intervention picker
// too, which would otherwise stay open over the agenda.
void GAgenda::MostraGestione(bool mostra)
{
    for (const char* nome : {"cmdOggi", "cmdBase(0)"})
        if (auto* b = findChild<QPushButton*>(QString::fromLatin1(nome)))
            b->setVisible(!mostra);
    // The date combo comes back only when it offers a choice, that is with more than one entry.
    m_cmbDate->setVisible(!mostra && m_cmbDate->count() > 1);
    if (mostra)
        PosizionaGestione();
    m_pctGest->setVisible(mostra);
    if (mostra)
        m_pctGest->raise();
    else
        m_pctAzioni->hide();
    // Disabling the frame disables its child controls as well, so they cannot be used while an
    // edit is open.
    m_pctAgenda->setEnabled(!mostra);
}

// Moves the panel close to the clicked cell without covering it where there is room. With no
// current cell, or one scrolled out of view, the panel stays where it last was.
void GAgenda::PosizionaGestione()
{
    const bool settimana = vistaSettimana();
    QTableView* g = settimana ? m_settimana : m_giorno;
    const QModelIndex corrente = g->currentIndex();
    if (!corrente.isValid())
        return;
    // The top of a row in the window, when the grid shows it.
    const auto cimaRiga = [&](int riga, int* cima) {
        if (riga < 0 || riga >= g->model()->rowCount())
            return false;
        const QRect r = g->visualRect(g->model()->index(riga, corrente.column()));
        if (!r.isValid() || !g->viewport()->rect().intersects(r))
            return false;
        *cima = g->viewport()->mapTo(this, r.topLeft()).y();
        return true;
    };
    int cimaCorrente = 0;
    if (!cimaRiga(corrente.row(), &cimaCorrente))
        return;
    // Under the row after the clicked one; above the clicked row when it
    // would not fit below.
    int cima = cimaCorrente;
    // The result is ignored on purpose: when there is no next row in view, cima keeps the top of
    // the clicked row.
    cimaRiga(corrente.row() + 1, &cima);
    const int altezza = m_pctGest->height(), larghezza = m_pctGest->width();
    int top = cima - twipsToPx(settimana ? 30 : 40);
    // With the clicked row at 300, the next at 320, a panel 200 high and a window 500 high, the
    // bottom would reach about 520. The panel then goes above the clicked row, near 100.
    if (top + altezza > height())
        top = cimaCorrente - altezza - twipsToPx(settimana ? 50 : 30);
    int left = twipsToPx(550);
    if (settimana) {
        left = g->viewport()->mapTo(this, QPoint(g->columnViewportPosition(corrente.column()), 0)).x();
        if (left + larghezza > width())
            left = width() - larghezza - twipsToPx(30);
    }
    // Keeps the top left corner inside the window, so the title used for dragging stays within
    // reach.
    m_pctGest->move(std::max(0, left), std::max(0, top));
}

// ---- Checks -----------------------------------------------------------------------------------

int GAgenda::ControllaCampo(int n)
{
    // Checks one box and returns 0 when it is accepted, otherwise the error number for
    // MostraErrore. Some checks also fill in other boxes: a code brings the client's name, a name
    // its code, and a changed intervention its notes.
    if (const QDate d = QDate::fromString(DataImpostata(), QStringLiteral("dd/MM/yyyy")); d.isValid())
        NomeGiorno(m_label1, d);
    Sessione& s = sessione();
    const QString testo = Txt(n) ? Txt(n)->text().trimmed() : QString();
    switch (n) {
    // Only the upper limit is tested here, and text that is not a number reads as 0 and passes.
    // Case 3 judges the three boxes together: 31/2 passes the day and month checks and fails
    // there.
    case 1: return testo.toInt() > 31 ? 1 : 0;
    case 2: return testo.toInt() > 12 ? 2 : 0;
    case 3:
        return QDate::fromString(Txt(1)->text().trimmed() + QLatin1Char('/') + Txt(2)->text().trimmed()
                                     + QLatin1Char('/') + testo,
                                 QStringLiteral("d/M/yyyy"))
                       .isValid()
                   ? 0
                   : 3;
    case 6: {
        s.glCliCodice = 0;
        // An empty code is not an error yet: case 7 then looks for the client by name, or uses the
        // memo client if there is no name either.
        if (testo.isEmpty())
            return 0;
        const int codice = int(ValoreNumerico(testo));
        LeggiNomeCliente(codice);
        // The lookup leaves its result in the session's client record, so a different code there
        // means that the one typed was not found.
        if (codice <= 0 || s.gCliente.CliCodice != codice)
            return 6;
        // The flag is put back to its former value rather than lowered, because ConfermaGestione
        // calls this with it already raised.
        const bool prima = m_aggiornamento;
        m_aggiornamento = true;
        Txt(7)->setText(s.gCliente.CliRagsoc.trimmed());
        m_aggiornamento = prima;
        return 0;
    }
    case 7: {
        s.glCliCodice = 0;
        if (!testo.isEmpty() && testo != QLatin1String("???")) {
            // A name equal to m_testoIngresso, with a code beside it, is not searched again;
            // namesakes would otherwise bring the list up once more.
            if (testo == m_testoIngresso && !Txt(6)->text().trimmed().isEmpty())
                return 0;
            ListaCli* lista = ListaCli::istanza();
            const int trovati = lista->CercaNomi(testo);
            if (trovati <= 0)
                return 7;
            if (trovati > 1)
                MostraListaClienti(this, 7, pxToTwips(m_pctGest->y()));
            else
                s.glCliCodice = s.gCliente.CliCodice;
            // glCliCodice was cleared on entry, so zero here means that nothing was picked from
            // the list. The code is emptied so that it cannot disagree with the name typed.
            if (s.glCliCodice <= 0) {
                Txt(6)->setText(QString());
                return 0;
            }
            Txt(6)->setText(QString::number(s.glCliCodice));
            Txt(7)->setText(s.gCliente.CliRagsoc.trimmed());
            return 0;
        }
        if (Txt(6)->text().trimmed().isEmpty()) {
            // An appointment of nobody: the memo client, made once.
            const bool prima = m_aggiornamento;
            m_aggiornamento = true;
            Txt(6)->setText(QString::number(kClienteMemo));
            LeggiCliente(kClienteMemo);
            if (s.gCliente.CliCodice != kClienteMemo) {
                s.gCliente = RecCliente();
                s.gCliente.CliRagsoc = QStringLiteral(".");
                s.gCliente.CliSesso = QStringLiteral("X");
                ScriviNuovoCliente(kClienteMemo);
            }
            Txt(7)->setText(s.gCliente.CliRagsoc.trimmed());
            m_aggiornamento = prima;
        }
        return 0;
    }
    case 8:
        return CercaAzione() ? 0 : 8;
    default:
        return 0;
    }
}

// Shows the message and returns the box to go back to. Error numbers match box numbers except 3, a
// date that does not exist, which returns to the day box.
int GAgenda::MostraErrore(int errore)
{
    static const QHash<int, QString> testi{{1, QStringLiteral("GIORNO ERRATO")},
                                           {2, QStringLiteral("MESE ERRATO")},
                                           {3, QStringLiteral("DATA VISITA ERRATA")},
                                           {6, QStringLiteral("CODICE CLIENTE INESISTENTE")},
                                           {7, QStringLiteral("CLIENTE NON CODIFICATO")},
                                           {8, QStringLiteral("AZIONE NON CODIFICATA")}};
    MsgBox(testi.value(errore), vbOKOnly + vbCritical, titolo() + QStringLiteral(" -ERRORE N. ") + QString::number(errore));
    return errore == 3 ? 1 : errore;
}

// Tells whether the intervention code is acceptable. A changed code also replaces the notes, with
// the catalogue text and colour if found or with a blank if not. An unchanged code is still looked
// up, but the notes are left alone.
bool GAgenda::CercaAzione()
{
    const QString codice = Txt(8)->text();
    // The catalogue's text is proposed only for an intervention picked or
    // changed: notes typed beside the one they were written for stay.
    const bool cambiata = codice != m_azioneNote;
    // Recorded before the lookup, so a code counts as changed only once: notes typed over the
    // proposed text are not overwritten by the next check.
    m_azioneNote = codice;
    if (cambiata)
        colora(Txt(9), 0);
    // A blank or a lone dot means no particular intervention and is accepted without a lookup.
    if (codice.trimmed().isEmpty() || codice.trimmed() == QLatin1String("."))
        return true;
    std::optional<RigaAzione> a;
    try {
        // The shape the box holds first: a twin loaded or picked is read
        // as itself.
        a = LeggiAzione(codice);
    } catch (const ErroreDati&) {
    }
    if (!cambiata)
        return a.has_value();
    const bool prima = m_aggiornamento;
    m_aggiornamento = true;
    if (a) {
        Txt(9)->setText(a->TbaDescrizione);
        colora(Txt(9), a->TbaColore);
    } else {
        Txt(9)->setText(QStringLiteral(" "));
    }
    m_aggiornamento = prima;
    return a.has_value();
}

void GAgenda::CercaCodice(int n)
{
    QLineEdit* t = Txt(n);
    if (!t || !t->property("vestraRicerca").toBool())
        return;
    m_premutoConMouse = true;
    if (n == 6) {
        Sessione& s = sessione();
        // The search reports its choice through this session field, so it is cleared first; if it
        // is still zero afterwards, nothing was chosen and the boxes stay as they are.
        s.glCliCodice = 0;
        if (menuHooks().apriRicercaClienti)
            menuHooks().apriRicercaClienti(this);
        if (s.glCliCodice > 0) {
            Txt(6)->setText(QString::number(s.glCliCodice));
            Txt(7)->setText(s.gCliente.CliRagsoc.trimmed());
            m_campo = 8;
            Txt(8)->setFocus();
        }
    } else if (n == 8) {
        try {
            m_catalogo->imposta(LeggiCatalogo());
        } catch (const ErroreDati&) {
        }
        m_pctAzioni->show();
        m_pctAzioni->raise();
        m_griglia2->setFocus();
    }
    m_premutoConMouse = false;
}

void GAgenda::ScegliAzione(int riga)
{
    if (riga < 0 || riga >= m_catalogo->rowCount())
        return;
    const RigaAzione& a = m_catalogo->righe().at(riga);
    m_aggiornamento = true;
    MettiChiave(Txt(8), a.chiave);
    // Read back from the box rather than from the row, since CercaAzione compares the box's text.
    // The code then counts as unchanged and the notes set here are not proposed again.
    m_azioneNote = Txt(8)->text();
    Txt(9)->setText(a.TbaDescrizione);
    colora(Txt(9), a.TbaColore);
    m_aggiornamento = false;
    m_pctAzioni->hide();
    m_campo = 10;
    Txt(10)->setFocus();
}

// ---- Reminder and document -------------------------------------------------------------------

void GAgenda::AggiornaAvviso()
{
    bool ok = false;
    double quantita = 0;
    // A number longer than the box is kept behind it and has precedence; the visible text is
    // parsed only when there is none.
    if (const std::optional<double> q = CifraMostrata(Txt(11))) {
        quantita = *q;
        ok = true;
    } else {
        quantita = parseNumber(Txt(11)->text().trimmed(), &ok);
    }
    // Zero, blank or unreadable text means no reminder, so the frame gives way to the button, even
    // while the user is emptying the box.
    if (!ok || quantita == 0) {
        m_pctAvvisa->setVisible(false);
        m_cmdAvvisa->show();
        return;
    }
    m_lbSveglia->setText(TestoSveglia(m_buffer.data, MinutiAvviso(quantita, m_cmbAllarm->currentIndex())));
    m_pctAvvisa->show();
    m_cmdAvvisa->hide();
}

void GAgenda::ScegliDocumento()
{
    const QString f = QFileDialog::getOpenFileName(this, QStringLiteral("Documento abbinato all'appuntamento"),
                                                   m_lbDocumento->text());
    // A cancelled dialog returns an empty name, which must not wipe the document already attached.
    if (!f.trimmed().isEmpty())
        m_lbDocumento->setText(f.trimmed());
}

void GAgenda::ApriDocumento()
{
    const QString f = m_lbDocumento->text().trimmed();
    if (f.isEmpty())
        return;
    // Only a file that is there, handed to its own program: no command line.
    if (!QFileInfo::exists(f)) {
        MsgBox(QStringLiteral("DOCUMENTO NON TROVATO:") + QLatin1Char('\n') + f, vbOKOnly + vbExclamation, titolo());
        return;
    }
    // fromLocalFile takes the text as a path, so characters such as # or % in a file name are not
    // read as URL syntax.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(f)))
        MsgBox(QStringLiteral("NESSUN PROGRAMMA APRE IL DOCUMENTO:") + QLatin1Char('\n') + f, vbOKOnly + vbExclamation,
               titolo());
}

// ---- Confirm and exit --------------------------------------------------------------------------

void GAgenda::ConfermaGestione()
{
    // UscitaGestione leaves an empty buffer, so a confirm arriving with no appointment open stops
    // here.
    if (m_buffer.data == 0)
        return;
    const QString note = Txt(9)->text();
    // The order matters: the client code is checked before the name, which relies on whether the
    // code box is filled. The first error stops the loop and takes the cursor to its box, with
    // nothing stored.
    for (int n = 1; n <= 11; ++n) {
        m_aggiornamento = true;
        const int errore = ControllaCampo(n);
        m_aggiornamento = false;
        if (errore == 0)
            continue;
        const int f = MostraErrore(errore);
        m_campo = f;
        Txt(f)->setFocus();
        return;
    }
    // An intervention changed and confirmed straight from its box: its
    // catalogue text is shown before anything is stored, for the user to
    // keep or type over; the next confirm stores the notes as shown.
    if (Txt(9)->text() != note) {
        m_campo = 9;
        Txt(9)->setFocus();
        return;
    }
    Sessione& s = sessione();
    // Taken from the box because the checks on boxes 6 and 7 reset glCliCodice and do not always
    // set it again.
    s.glCliCodice = int(ValoreNumerico(Txt(6)->text()));
    // What the user changed: an appointment confirmed as it opened stores
    // nothing, and one changed keeps every other column as stored.
    ColonneScritte colonne = m_caselle.colonne();
    m_caselle.segna(colonne, QStringLiteral("ApAzione"), {Txt(8)});
    m_caselle.segna(colonne, QStringLiteral("ApNote"), {Txt(9)});
    m_caselle.segna(colonne, QStringLiteral("ApCausa"), {Txt(10)});
    m_caselle.segna(colonne, QStringLiteral("ApAllarm"), {Txt(11), m_cmbAllarm});
    m_caselle.segna(colonne, QStringLiteral("ApStato"), {m_cmbStato});
    m_caselle.segna(colonne, QStringLiteral("ApDurata"), {m_cbDurata});
    if (m_caselle.caricato() && m_lbDocumento->text() != m_documentoCaricato)
        colonne.aggiungi(QStringLiteral("ApDocumento"));
    // The client has no column mark of its own, so its code is compared separately; changing only
    // the client must still reach the write.
    if (colonne.vuota() && s.glCliCodice == m_buffer.clienteOriginale) {
        UscitaGestione();
        return;
    }
    // The edits go into a copy. If the write is refused or fails, m_buffer still holds the
    // original key and the user can confirm again from the open panel.
    AppuntamentoAgenda a = m_buffer;
    a.colonne = colonne;
    a.cliente = s.glCliCodice;
    a.azione = AzioneIndicata(Txt(8)->text(), m_buffer.clienteOriginale != 0 ? m_buffer.azioneOriginale : QString());
    a.note = Txt(9)->text().trimmed();
    a.causa = Txt(10)->text().trimmed();
    a.stato = m_cmbStato->currentText().left(1);
    a.allarme = MinutiAvviso(CifraMostrata(Txt(11)).value_or(parseNumber(Txt(11)->text().trimmed())),
                             m_cmbAllarm->currentIndex());
    a.documento = m_lbDocumento->text().trimmed();
    a.durata = std::max(0, m_cbDurata->currentIndex());
    QString errore;
    // The first attempt does not replace anything: a taken slot comes back as Occupato, and only a
    // yes repeats the write with replacement allowed. Answering no returns to the panel with the
    // boxes intact.
    EsitoAppuntamento e = ScriviAppuntamentoAgenda(a, false, &errore);
    if (e == EsitoAppuntamento::Occupato) {
        if (MsgBox(QStringLiteral("APPUNTAMENTO GIA' ESISTENTE: LO SOSTITUISCO?"), vbYesNo + vbQuestion, titolo()) != vbYes)
            return;
        e = ScriviAppuntamentoAgenda(a, true, &errore);
    }
    if (e == EsitoAppuntamento::Fallito) {
        MsgBox(QStringLiteral("ERRORE IN SCRITTURA APPUNTAMENTO") + QLatin1Char('\n') + errore, vbOKOnly + vbCritical,
               titolo());
        return;
    }
    s.gyRicalcola = 1;
    UscitaGestione();
}

// Shared ending for leaving and for a successful confirm. The view is reloaded in both cases, and
// in the day view the list of open appointments too; CaricaElencoExtra returns at once if that
// list is hidden.
void GAgenda::UscitaGestione()
{
    m_buffer = AppuntamentoAgenda();
    PulisciAppuntamento();
    MostraGestione(false);
    if (vistaSettimana()) {
        CaricaSettimana();
    } else {
        CaricaGiorno();
        CaricaElencoExtra(1);
    }
}

} // namespace vestra
