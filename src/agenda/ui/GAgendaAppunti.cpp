// The agenda's work with the mouse: a press on a day row or a week cell
// picks the appointment there into the window's buffer, the right button
// opens MuA_Base on it; copy, move ("&Sposta") and generation from a
// periodic template hold an appointment until "&Incolla" writes it at the
// slot pressed afterwards. Also delete, state change, close-all of the open
// list, the export of the shown grid, and the hints of the week grid.
//
// A pick always takes the appointment's own stored key (never the hour
// slot), and the appointment held for a move keeps its stored row as it is
// until the paste: the marker lives in the window only.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>

#include "agenda/ui/GAgenda.h"
#include "core/Impostazioni.h"
#include "core/Sessione.h"
#include "core/ui/ClientiAvvisi.h"
#include "core/ui/Geometria.h"
#include "core/ui/kit/Kit.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Griglia.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Pannelli.h"
#include "platform/ui/Twips.h"
#include "platform/util/DayNumber.h"
#include "services/ui/EsportaCsv.h"

namespace vestra {

namespace {

QString titolo()
{
    return QCoreApplication::applicationName().toUpper();
}

// The text must read as dd/MM/yyyy; any other form gives an invalid date, which goes on to
// dayNumber as it is.
double giornoDi(const QString& data)
{
    return dayNumber(QDate::fromString(data, QStringLiteral("dd/MM/yyyy")));
}

// The agenda date at the time of the row pressed last (a row at 10:15 is
// not taken for the first slot of the hour list), or at the hour slot.
double momento(const QString& data, const QString& oraRiga, const QString& oraSlot)
{
    QTime ora = QTime::fromString(oraRiga, QStringLiteral("hh:mm"));
    // The row's own time wins and the slot time is only the fallback. When neither text parses,
    // the time counts as zero milliseconds and the result is midnight of the day.
    if (!ora.isValid())
        ora = QTime::fromString(oraSlot, QStringLiteral("hh:mm"));
    // The time becomes a fraction of the day: 10:15 is 36,900,000 ms, and divided by the
    // 86,400,000 ms of a day that adds about 0.42708 to the day number.
    return giornoDi(data) + ora.msecsSinceStartOfDay() / 86400000.0;
}

// Presses, pointer moves and releases on the two grids, their headings and
// the day grid's fixed time column, handed to the window with the row and
// column under the pointer (row -1 the heading, -2 nowhere).
class FiltroAppunti : public QObject {
public:
    // The window is the filter's QObject parent, so it deletes the filter and m_w stays valid for
    // as long as the filter lives.
    FiltroAppunti(GAgenda* w) : QObject(w), m_w(w) {}

    void osserva(QWidget* x) { x->installEventFilter(this); }

    // Every path returns false, so the grids still get the events for their own selection and
    // scrolling. The filter runs first, which means the window's buffer and current cell are set
    // before the view handles the same press.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        const QEvent::Type t = e->type();
        if (t != QEvent::MouseButtonPress && t != QEvent::MouseMove && t != QEvent::MouseButtonRelease)
            return false;
        // A grid disabled (the edit panel is open) takes no press: its
        // events still reach the filters of its parts.
        if (const auto* w = qobject_cast<const QWidget*>(o); w && !w->isEnabled())
            return false;
        auto* m = static_cast<QMouseEvent*>(e);
        const QPoint p = m->position().toPoint();
        QTableView* giorno = m_w->tdbgAgenda();
        QTableView* settimana = m_w->tdbgWeek();
        // The fixed column may be absent, hence the null tests before its viewport and heading are
        // compared.
        QTableView* fisse = m_w->colonnaOra();
        if (t == QEvent::MouseButtonPress) {
            if (o == giorno->viewport() || (fisse && o == fisse->viewport())) {
                // A viewport's parent is its table view, so one line serves both the day grid and
                // the fixed column. rowAt gives -1 below the last row; it is turned into -2
                // because -1 already stands for the heading.
                const int r = static_cast<QTableView*>(o->parent())->rowAt(p.y());
                m_w->PremutoGiorno(r < 0 ? -2 : r, m->button(), m->globalPosition().toPoint());
            } else if (o == giorno->horizontalHeader()->viewport()
                       || (fisse && o == fisse->horizontalHeader()->viewport())) {
                m_w->PremutoGiorno(-1, m->button(), m->globalPosition().toPoint());
            } else if (o == settimana->viewport()) {
                const int r = settimana->rowAt(p.y());
                m_w->PremutoSettimana(r < 0 ? -2 : r, settimana->columnAt(p.x()), m->button(),
                                      m->globalPosition().toPoint());
            } else if (o == settimana->horizontalHeader()->viewport()) {
                m_w->PremutoSettimana(-1, settimana->horizontalHeader()->logicalIndexAt(p.x()), m->button(),
                                      m->globalPosition().toPoint());
            }
            return false;
        }
        // Moves and releases matter only on the body of the week grid; the day grid and the
        // headings react to presses alone.
        if (o != settimana->viewport())
            return false;
        // Here rowAt and columnAt are passed on unchanged, so a negative value means no cell and
        // not the heading. The last argument is true while the left button or Ctrl is held, the
        // two ways of asking for the hints.
        if (t == QEvent::MouseMove)
            m_w->MossoSettimana(settimana->rowAt(p.y()), settimana->columnAt(p.x()),
                                (m->buttons() & Qt::LeftButton) || (m->modifiers() & Qt::ControlModifier));
        else
            m_w->RilasciatoSettimana();
        return false;
    }

private:
    GAgenda* m_w;
};

} // namespace

// Builds the menu entries, paste labels, export button, hint panel and mouse filter. The two
// menus, the date bar and both grids must exist by now, because everything here is attached to
// them.
void GAgenda::costruisciAppunti()
{
    // MuA_Base: the entries on the picked appointment come first; the state
    // entries, "&Memorizza data" and the closing entry follow at load.
    const auto voce = [this](QMenu* m, const char* nome, const char* testo, void (GAgenda::*f)()) {
        QAction* a = new QAction(QString::fromLatin1(testo), m);
        // The object name is the entry's identity later on: AggiornaAppunti and NascondiVociRiga
        // find entries by it, so a renamed entry would no longer be shown or hidden with the
        // others.
        a->setObjectName(QString::fromLatin1(nome));
        connect(a, &QAction::triggered, this, [this, f] { (this->*f)(); });
        return a;
    };
    for (QAction* a : {voce(m_muABase, "MuA_Delete", "&Elimina", &GAgenda::MuA_Delete_Click),
                       voce(m_muABase, "MuA_Cut", "&Sposta", &GAgenda::MuA_Cut_Click),
                       voce(m_muABase, "MuA_Copy", "&Copia", &GAgenda::MuA_Copy_Click),
                       voce(m_muABase, "MuA_Build", "&Genera", &GAgenda::MuA_Build_Click),
                       voce(m_muABase, "MuA_Paste", "&Incolla", &GAgenda::MuA_Paste_Click),
                       voce(m_muABase, "MuA_Modif", "&Modifica", &GAgenda::MuA_Modif_Click)})
        m_muABase->addAction(a);
    m_muABase->addSeparator()->setObjectName(QStringLiteral("MuA_f0"));
    // The state entries are added after this point, so a single connection on the whole menu
    // serves them. "Mua_Stato(3)" loses its ten-character prefix and the closing bracket, which
    // leaves 3. The comparison is case sensitive, so the "MuA_" entries do not match and run
    // through their own connections.
    connect(m_muABase, &QMenu::triggered, this, [this](QAction* a) {
        static const QString prefisso = QStringLiteral("Mua_Stato(");
        if (a->objectName().startsWith(prefisso))
            Mua_Stato_Click(a->objectName().mid(prefisso.size()).chopped(1).toInt());
    });
    QAction* nuovo = voce(m_muAExtra, "MuA_New", "&Nuovo ", &GAgenda::MuA_New_Click);
    // Goes in front of the first entry. On an empty menu value(0) is null and insertAction then
    // appends.
    m_muAExtra->insertAction(m_muAExtra->actions().value(0), nuovo);

    // The paste labels: a line of their own under the date bar while a
    // paste is pending, so that what is held reads whole (DisponiVista).
    m_lbModo = new QLabel(m_pctAgenda);
    m_lbModo->setObjectName(QStringLiteral("lbModo"));
    m_lbCut = new QLabel(m_pctAgenda);
    m_lbCut->setObjectName(QStringLiteral("lbCut"));
    m_lbCut->setAutoFillBackground(true);
    m_lbCut->setWordWrap(true);
    m_lbCut->setMargin(2);
    m_lbModo->hide();
    m_lbCut->hide();
    // The export button, between the weekend box and the exit button.
    auto* excel = new QPushButton(m_pctAgenda);
    excel->setObjectName(QStringLiteral("cmdExcel"));
    excel->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    excel->setToolTip(QStringLiteral("Esporta la griglia in Excel"));
    excel->setAutoDefault(false);
    excel->setFocusPolicy(Qt::NoFocus);
    MuoviTwips(excel, 11320, 45, 380, 345);
    connect(excel, &QPushButton::clicked, this, [this] { cmdExcel_Click(); });

    // The hint panel of the week grid.
    auto* tips = new QFrame(this);
    m_pctTips = tips;
    tips->setObjectName(QStringLiteral("pctTips"));
    tips->setFrameShape(QFrame::Box);
    tips->setAutoFillBackground(true);
    QPalette p = tips->palette();
    p.setColor(QPalette::Window, ColoreDaNumero(0xE1FFFF));
    tips->setPalette(p);
    // Widths, left edges and tops in twips, one column of the three arrays per label. The index is
    // the contract with LeggiCellaSettimana, which fills the labels in this order: customer
    // number, name, action, two note lines, state, cause, document.
    const int larghezze[8] = {1000, 3200, 700, 4200, 4200, 300, 3200, 4200};
    const int sinistre[8] = {60, 1100, 4340, 60, 60, 5100, 60, 60};
    const int righe[8] = {30, 30, 30, 300, 570, 30, 840, 1110};
    for (int i = 0; i < 8; ++i) {
        auto* l = new QLabel(tips);
        l->setObjectName(QStringLiteral("lbTip(%1)").arg(i));
        MuoviTwips(l, sinistre[i], righe[i], larghezze[i], 255);
        m_lbTip[size_t(i)] = l;
    }
    // Label 1 carries the customer's name, so it alone is bold.
    QFont grassetto = m_lbTip[1]->font();
    grassetto.setBold(true);
    m_lbTip[1]->setFont(grassetto);
    MuoviTwips(tips, 0, 0, 5460, 1420);
    tips->hide();

    // The time column of the day grid stays while the rest scrolls sideways.
    auto* grigliaGiorno = static_cast<Griglia*>(m_giorno);
    grigliaGiorno->setColonneCongelate(1);
    // The frozen column is a view of its own, so presses on it do not reach the day grid's
    // viewport. That is why it gets the filter below as well.
    m_colonnaOra = grigliaGiorno->vistaCongelata();

    auto* filtro = new FiltroAppunti(this);
    m_filtroAppunti = filtro;
    for (QTableView* g : {m_giorno, m_settimana, static_cast<QTableView*>(m_colonnaOra)}) {
        // Mouse events of a scroll area arrive at its viewport, not at the view itself, so the
        // filter has to sit there; the same holds for the headings.
        filtro->osserva(g->viewport());
        filtro->osserva(g->horizontalHeader()->viewport());
    }
    // The hints follow the pointer while Ctrl is held, without a button.
    m_settimana->viewport()->setMouseTracking(true);
}

// ---- Picking ------------------------------------------------------------------------------------

bool GAgenda::LeggiRigaGiorno(int riga)
{
    // Makes the row current and loads its appointment into m_appuntamento. True means the menu has
    // something to act on: a filled row or, while an appointment is held, any existing row, since
    // an empty one is a valid target for the paste.
    if (riga < 0 || riga >= m_modelloGiorno->rowCount())
        return false;
    const RigaGiorno& r = m_modelloGiorno->righe().at(riga);
    // Keeps the column that was current, so a press changes only the row; without a current cell
    // the name column is taken.
    const int colonna = m_giorno->currentIndex().isValid() ? m_giorno->currentIndex().column() : GgNominativo;
    m_giorno->setCurrentIndex(m_modelloGiorno->index(riga, colonna));
    // The row's exact time is kept because paste and generation build their target moment from it.
    m_oraCorrente = r.ora.trimmed();
    SelezionaOra(m_oraCorrente);
    m_rigaDati = r.prg;
    // Must come before the read below: while something is held, m_appuntamento is the held
    // appointment, and loading the target row would overwrite it.
    if (m_modoAppunti != ModoAppunti::Nessuno)
        return true;
    if (r.vuota())
        return false;
    std::optional<RecAppuntamento> a;
    try {
        a = LeggiAppuntamento(r.cliente, r.apData, r.azione);
    } catch (const ErroreDati& e) {
        MsgBox(e.testo(), vbOKOnly + vbCritical, titolo());
        return false;
    }
    if (a) {
        m_appuntamento = *a;
    } else {
        // Gone meanwhile: what the row shows, under its own key.
        m_appuntamento = RecAppuntamento();
        m_appuntamento.ApCliente = r.cliente;
        m_appuntamento.ApData = r.apData;
        m_appuntamento.ApAzione = r.azione.trimmed();
        m_appuntamento.ApNote = r.note.trimmed();
        m_appuntamento.ApStato = r.stato.trimmed();
        m_appuntamento.ApCausa = r.causa.trimmed();
        m_appuntamento.ApDocumento = r.documento.startsWith(QLatin1Char('=')) ? QString() : r.documento.trimmed();
    }
    // The colour is taken from the row shown in both cases, so it also replaces the one in a
    // record just read.
    m_appuntamento.Colore = r.colore;
    return true;
}

// Columns 1 to 7 are the days and column 0 the hours. Besides picking the appointment this moves
// the agenda date to the day of the column, even when the cell is empty or the row does not exist;
// the return value speaks only of the cell.
bool GAgenda::LeggiCellaSettimana(int riga, int colonna)
{
    if (colonna < 1 || colonna > 7)
        return false;
    if (riga >= 0 && riga < m_modelloSettimana->rowCount())
        m_settimana->setCurrentIndex(m_modelloSettimana->index(riga, colonna));
    m_oraCorrente = riga >= 0 && riga < m_modelloSettimana->rowCount()
                        ? m_modelloSettimana->righe().at(riga).ora.trimmed()
                        : QString();
    Sessione& s = sessione();
    // Column 1 is the first day shown, so column 4 gives m_primoGiorno + 3.
    s.gdtData = m_primoGiorno + colonna - 1;
    ImpostaData(s.gdtData);
    // The flag is up while code, not the user, changes the hour and later the scroll bar;
    // PulisciAppuntamento does the same around the text fields. It has to come down again before
    // returning.
    m_aggiornamento = true;
    SelezionaOra(m_oraCorrente);
    m_aggiornamento = false;
    NomeGiorno(m_label1, dateFromDayNumber(s.gdtData));
    m_modelloSettimana->setColonnaData(colonna);
    // m_colonnaTip is the column the hints visited last. Dragging down within one day therefore
    // does not reload the list at each row, while a change of day does.
    if (colonna != m_colonnaTip)
        CaricaElencoExtra(1);
    m_aggiornamento = true;
    m_scroll->setValue(0);
    m_aggiornamento = false;
    if (riga < 0 || riga >= m_modelloSettimana->rowCount())
        return false;
    const RigaSettimana& r = m_modelloSettimana->righe().at(riga);
    m_rigaDati = r.prg;
    // As in the day view, the held appointment must not be overwritten by the cell pressed as the
    // target. The date and hour are already set by now, and the paste needs both.
    if (m_modoAppunti != ModoAppunti::Nessuno)
        return true;
    const CellaSettimana& c = r.giorni[size_t(colonna - 1)];
    // Customer number 0 marks an empty cell.
    if (c.cliente == 0)
        return false;
    std::optional<RecAppuntamento> a;
    try {
        a = LeggiAppuntamento(c.cliente, c.apData, c.azione);
    } catch (const ErroreDati& e) {
        MsgBox(e.testo(), vbOKOnly + vbCritical, titolo());
        return false;
    }
    m_appuntamento = RecAppuntamento();
    if (a) {
        m_appuntamento = *a;
    } else {
        // The row is no longer stored: the key comes from the cell and the other texts become
        // single blanks, so nothing of an earlier pick is left.
        m_appuntamento.ApCliente = c.cliente;
        m_appuntamento.ApData = c.apData;
        m_appuntamento.ApAzione = c.azione.trimmed();
        m_appuntamento.ApNote = m_appuntamento.ApStato = m_appuntamento.ApCausa = m_appuntamento.ApDocumento =
            QStringLiteral(" ");
    }
    m_appuntamento.Colore = c.colore;
    // Loads the customer into the session, where the name is read a few lines below; the call has
    // to come before the texts are put together.
    LeggiNomeCliente(m_appuntamento.ApCliente);
    const QString note = m_appuntamento.ApNote;
    // The order matches the hint labels. The note is split at 40 characters: one of 55 gives lines
    // of 40 and 15, and a shorter one leaves the second line empty.
    const QString testi[8] = {QString::number(m_appuntamento.ApCliente),
                              sessione().gCliente.CliRagsoc.trimmed(),
                              m_appuntamento.ApAzione,
                              note.left(40),
                              note.mid(40),
                              m_appuntamento.ApStato,
                              m_appuntamento.ApCausa,
                              m_appuntamento.ApDocumento.trimmed().isEmpty() ? QStringLiteral(" ")
                                                                             : m_appuntamento.ApDocumento};
    for (int i = 0; i < 8; ++i)
        m_lbTip[size_t(i)]->setText(testi[i]);
    return true;
}

// Hides what needs an appointment or a valid slot, and leaves "&Genera" and "&Modifica" alone. It
// only hides: the next AggiornaAppunti brings back the entries that fit the mode.
void GAgenda::NascondiVociRiga()
{
    for (QAction* a : m_muABase->actions()) {
        const QString n = a->objectName();
        if (n == QLatin1String("MuA_Delete") || n == QLatin1String("MuA_Cut") || n == QLatin1String("MuA_Copy")
            || n == QLatin1String("MuA_Paste") || n == QLatin1String("MuA_f0") || n == QLatin1String("MuA_f1")
            || n.startsWith(QLatin1String("Mua_Stato(")))
            a->setVisible(false);
    }
}

void GAgenda::ApriMenuBase(const QPoint& globale)
{
    const QString stato = m_appuntamento.ApStato.trimmed().left(1);
    for (QAction* a : m_muABase->actions())
        if (a->objectName().startsWith(QLatin1String("Mua_Stato(")))
            a->setChecked(!stato.isEmpty() && a->text().mid(1, 1) == stato);
    // popup returns at once and the chosen entry runs later, working on whatever m_appuntamento
    // holds by then.
    m_muABase->popup(globale);
}

void GAgenda::PremutoGiorno(int riga, Qt::MouseButton tasto, const QPoint& globale)
{
    m_tastoMouse = tasto == Qt::RightButton ? 2 : 1;
    m_rigaMouse = riga;
    // The order matters: AggiornaAppunti shows the entries of the current mode, then a failed pick
    // hides those of the row. The other way round, the hidden entries would come back. A right
    // press on the heading or below the rows still opens the shortened menu.
    AggiornaAppunti();
    if (!LeggiRigaGiorno(riga))
        NascondiVociRiga();
    if (tasto == Qt::RightButton)
        ApriMenuBase(globale);
}

void GAgenda::PremutoSettimana(int riga, int colonna, Qt::MouseButton tasto, const QPoint& globale)
{
    m_tastoMouse = tasto == Qt::RightButton ? 2 : 1;
    m_colonnaMouse = colonna;
    m_rigaMouse = riga;
    if (colonna == 0)
        return;
    if (riga == -1) {
        // A day's heading: that day in the day view.
        if (colonna >= 1 && colonna <= 7) {
            // The date has to be set before the view changes, so that the day view opens on the
            // heading pressed and not on the day chosen before.
            sessione().gdtData = m_primoGiorno + colonna - 1;
            ImpostaData(sessione().gdtData);
            AggiornaAgenda();
            cmdWekDay_Click();
        }
        return;
    }
    if (riga < 0)
        return;
    AggiornaAppunti();
    if (!LeggiCellaSettimana(riga, colonna))
        NascondiVociRiga();
    if (tasto == Qt::RightButton)
        ApriMenuBase(globale);
}

void GAgenda::MossoSettimana(int riga, int colonna, bool tenuto)
{
    // Moves inside one cell end here, so a cell is not read from the database again with every
    // pixel.
    if (riga == m_rigaMouse && colonna == m_colonnaMouse)
        return;
    m_rigaMouse = riga;
    m_colonnaMouse = colonna;
    if (!tenuto)
        return;
    // A negative position means that the column starts left of the visible part; it is scrolled in
    // so the panel can be placed against its edge.
    if (colonna >= 0 && riga >= 0 && m_settimana->columnViewportPosition(colonna) < 0)
        m_settimana->scrollTo(m_modelloSettimana->index(riga, colonna));
    m_pctTips->hide();
    if (colonna <= 0 || riga < 0)
        return;
    // The cell is read first, so the date follows the pointer even while an appointment is held;
    // only the panel is withheld then. m_colonnaTip is set afterwards because LeggiCellaSettimana
    // compares the new column with the old one.
    const bool pieno = LeggiCellaSettimana(riga, colonna) && m_modoAppunti == ModoAppunti::Nessuno;
    m_colonnaTip = colonna;
    if (!pieno)
        return;
    // Below the cell, or above it when it would leave the window.
    QWidget* v = m_settimana->viewport();
    const int sinistra = v->mapTo(this, QPoint(m_settimana->columnViewportPosition(colonna), 0)).x();
    const int cima = v->mapTo(this, QPoint(0, m_settimana->rowViewportPosition(riga))).y();
    // The next row's top serves as the cell's bottom edge. The last row has no next one, so a
    // fixed 200 twips below its top is used.
    int y = riga + 1 < m_modelloSettimana->rowCount()
                ? v->mapTo(this, QPoint(0, m_settimana->rowViewportPosition(riga + 1))).y() - twipsToPx(40)
                : cima + twipsToPx(200);
    if (y + m_pctTips->height() > height())
        y = cima - m_pctTips->height() - twipsToPx(30);
    int x = sinistra + twipsToPx(20);
    if (x + m_pctTips->width() > width())
        x = width() - m_pctTips->width() - twipsToPx(30);
    m_pctTips->move(x, y);
    m_pctTips->show();
    m_pctTips->raise();
}

void GAgenda::RilasciatoSettimana()
{
    m_pctTips->hide();
    m_tastoMouse = 0;
}

// ---- Paste state -----------------------------------------------------------------------------

void GAgenda::AggiornaAppunti()
{
    // Brings labels, layout, held marker and menu into line with m_modoAppunti, so it must follow
    // each change of the mode. The label texts have to be set before it, because DisponiVista
    // measures them.
    const bool e = m_modoAppunti == ModoAppunti::Nessuno;
    m_lbModo->setVisible(!e);
    m_lbCut->setVisible(!e);
    DisponiVista();
    m_chkWeekEnd->setVisible(e && vistaSettimana());
    // An empty key removes the marker from both grids. Only a move sets it, since a copy leaves
    // its source where it is.
    ChiaveAppuntamento tenuto;
    if (m_modoAppunti == ModoAppunti::Sposta)
        tenuto = {m_appuntamento.ApCliente, m_appuntamento.ApData, m_appuntamento.ApAzione};
    m_modelloGiorno->setTenuto(tenuto);
    m_modelloSettimana->setTenuto(tenuto);
    m_giorno->viewport()->update();
    m_settimana->viewport()->update();
    for (QAction* a : m_muABase->actions()) {
        const QString n = a->objectName();
        if (n == QLatin1String("MuA_Paste"))
            a->setVisible(!e);
        else if (n == QLatin1String("MuA_Delete") || n == QLatin1String("MuA_Cut") || n == QLatin1String("MuA_Copy")
                 || n == QLatin1String("MuA_Build") || n == QLatin1String("MuA_f0") || n == QLatin1String("MuA_f1")
                 || n.startsWith(QLatin1String("Mua_Stato(")))
            a->setVisible(e);
    }
}

void GAgenda::DisponiVista()
{
    int cima = twipsToPx(480);
    if (m_modoAppunti != ModoAppunti::Nessuno) {
        // The held appointment's whole text, on as many lines as the
        // window's width asks for.
        const int margine = twipsToPx(60);
        m_lbModo->adjustSize();
        m_lbModo->move(margine, cima + twipsToPx(15));
        const int sinistra = m_lbModo->x() + m_lbModo->width() + margine;
        const int larghezza = std::max(twipsToPx(1380), width() - sinistra - margine);
        // heightForWidth gives the height of the wrapped text, with 315 twips as the minimum. For
        // a one-line text the grids then start at about 480 + 315 + 30 = 825 twips instead of 480.
        const int altezza = std::max(m_lbCut->heightForWidth(larghezza), twipsToPx(315));
        m_lbCut->setGeometry(sinistra, cima, larghezza, altezza);
        cima += altezza + twipsToPx(30);
    }
    // Both grids get the same rectangle, whichever is in view. The minimum of 10 pixels avoids
    // negative sizes in a very small window.
    for (QTableView* g : {m_giorno, m_settimana})
        g->setGeometry(0, cima, std::max(10, width() - twipsToPx(20)), std::max(10, height() - cima));
}

// Sets only texts and colour. The labels appear once the caller has changed the mode and called
// AggiornaAppunti.
void GAgenda::MostraTenuto(const QString& modo, const QString& testo, int sfondo)
{
    m_lbModo->setText(modo);
    m_lbCut->setText(testo);
    m_lbCut->setToolTip(testo);
    QPalette p = m_lbCut->palette();
    p.setColor(QPalette::Window, ColoreDaNumero(sfondo));
    m_lbCut->setPalette(p);
}

// Empties the edit fields and the buffer and ends any pending paste. Callers must be done with
// m_appuntamento by then, which is why paste and delete call it last.
void GAgenda::PulisciAppuntamento()
{
    m_aggiornamento = true;
    for (int n = 4; n <= 11; ++n)
        if (QLineEdit* t = m_txt[size_t(n)])
            t->clear();
    m_aggiornamento = false;
    m_cmbStato->setCurrentIndex(-1);
    m_cbDurata->setCurrentIndex(-1);
    m_appuntamento = RecAppuntamento();
    m_appuntamento.ApStato = QStringLiteral(" ");
    m_lbDocumento->clear();
    m_modoAppunti = ModoAppunti::Nessuno;
    AggiornaAppunti();
}

bool GAgenda::PrendiModello(const RecAppuntamento& modello)
{
    // The held appointment stays: a paste must act on what was held.
    if (m_modoAppunti != ModoAppunti::Nessuno)
        return false;
    // The colour belongs to the buffer and not to the template, so it is carried over the
    // assignment.
    const int colore = m_appuntamento.Colore;
    m_appuntamento = modello;
    m_appuntamento.Colore = colore;
    return true;
}

void GAgenda::RicostruisciVista()
{
    if (vistaSettimana())
        CaricaSettimana();
    else
        CaricaGiorno();
}

// ---- Copy, move, generate and paste -------------------------------------------------------------

namespace {

// As a side effect this makes the appointment's customer the session's current one, because the
// name is read from there.
QString testoTenuto(const RecAppuntamento& a)
{
    LeggiNomeCliente(a.ApCliente);
    return dateTimeFromDayNumber(a.ApData).toString(QStringLiteral("dd/MM/yy hh:mm")) + QStringLiteral(" - ")
           + sessione().gCliente.CliRagsoc.trimmed() + QStringLiteral(" - ") + a.ApNote;
}

} // namespace

void GAgenda::MuA_Copy_Click()
{
    if (m_appuntamento.vuoto() || m_modoAppunti != ModoAppunti::Nessuno)
        return;
    MostraTenuto(QStringLiteral("Copia"), testoTenuto(m_appuntamento), 0xC0FFC0);
    m_modoAppunti = ModoAppunti::Copia;
    AggiornaAppunti();
}

void GAgenda::MuA_Cut_Click()
{
    if (m_appuntamento.vuoto() || m_modoAppunti != ModoAppunti::Nessuno || DataModello(m_appuntamento.ApData))
        return;
    // The buffer can hold an appointment that is gone, rebuilt from what the grid showed. A move
    // needs the stored row, so it is looked up again before the mode starts.
    try {
        if (!LeggiAppuntamento(m_appuntamento.ApCliente, m_appuntamento.ApData, m_appuntamento.ApAzione))
            return;
    } catch (const ErroreDati& e) {
        MsgBox(e.testo(), vbOKOnly + vbCritical, titolo());
        return;
    }
    MostraTenuto(QStringLiteral("Sposta"), testoTenuto(m_appuntamento), 0xC0E0FF);
    m_modoAppunti = ModoAppunti::Sposta;
    AggiornaAppunti();
}

void GAgenda::MuA_New_Click()
{
    // While an appointment is held "&Nuovo " waits: the held one goes first.
    if (m_modoAppunti != ModoAppunti::Nessuno || m_appuntamento.ApCliente == 0
        || !DataModello(m_appuntamento.ApData))
        return;
    const QDate d = QDate::fromString(DataImpostata(), QStringLiteral("dd/MM/yyyy"));
    // Two digits of the year, 31 for 2031. A value other than zero also tells MuA_Paste_Click that
    // the paste came from a template.
    m_appuntamento.ApAnno = d.year() % 100;
    LeggiNomeCliente(m_appuntamento.ApCliente);
    MostraTenuto(QStringLiteral("Genera"),
                 gasMesi().value(d.month() - 1) + QStringLiteral(" - ") + sessione().gCliente.CliRagsoc.trimmed()
                     + QStringLiteral(" - ") + m_appuntamento.ApNote,
                 impostazioni().glColoreEvidenza);
    // Generation runs as a copy, so the template is not marked in the grids as being moved.
    m_modoAppunti = ModoAppunti::Copia;
    AggiornaAppunti();
}

void GAgenda::MuA_Build_Click()
{
    // Starting a new appointment drops a pending copy or move; nothing has been written for it, so
    // there is nothing to undo.
    m_modoAppunti = ModoAppunti::Nessuno;
    AggiornaAppunti();
    NuovoAppuntamento(momento(DataImpostata(), m_oraCorrente, DataOraImpostata().right(5)));
}

void GAgenda::MuA_Modif_Click()
{
    // A template in the buffer is not an appointment to edit: a new one at
    // the slot instead.
    if (m_appuntamento.vuoto() || DataModello(m_appuntamento.ApData)) {
        MuA_Build_Click();
        return;
    }
    ModificaAppuntamento(m_appuntamento.ApCliente, m_appuntamento.ApData, m_appuntamento.ApAzione);
}

void GAgenda::MuA_Paste_Click()
{
    if (m_modoAppunti == ModoAppunti::Nessuno)
        return;
    const double t = momento(DataImpostata(), m_oraCorrente, DataOraImpostata().right(5));
    QString errore;
    // The first attempt may not replace anything. Only if the slot is taken and the user agrees is
    // it repeated with true. A "No" leaves the mode as it is, so another slot can be pressed and
    // the paste tried again.
    EsitoAppuntamento e = IncollaAppuntamento(m_appuntamento, m_modoAppunti, t, false, &errore);
    if (e == EsitoAppuntamento::Occupato) {
        if (MsgBox(QStringLiteral("APPUNTAMENTO GIA' ESISTENTE: LO SOSTITUISCO?"), vbYesNo + vbQuestion, titolo())
            != vbYes)
            return;
        e = IncollaAppuntamento(m_appuntamento, m_modoAppunti, t, true, &errore);
    }
    // Covers both attempts. The appointment stays held after an error, so the paste can be
    // repeated.
    if (e == EsitoAppuntamento::Fallito) {
        MsgBox(QStringLiteral("ERRORE IN SCRITTURA APPUNTAMENTO") + QLatin1Char('\n') + errore, vbOKOnly + vbCritical,
               titolo());
        return;
    }
    LeggiNomeCliente(m_appuntamento.ApCliente);
    sessione().gyRicalcola = 1;
    // Read now, because PulisciAppuntamento resets the buffer below. A generated appointment also
    // needs list 0 reloaded.
    const bool generato = m_appuntamento.ApAnno != 0;
    // Mode and marker are cleared before the rebuild, so the new rows are not drawn as held.
    m_modoAppunti = ModoAppunti::Nessuno;
    m_modelloGiorno->setTenuto({});
    m_modelloSettimana->setTenuto({});
    RicostruisciVista();
    if (generato)
        CaricaElencoExtra(0);
    CaricaElencoExtra(1);
    PulisciAppuntamento();
}

// ---- Delete, state, close-all, export -----------------------------------------------------------

void GAgenda::MuA_Delete_Click()
{
    if (m_appuntamento.vuoto() || DataModello(m_appuntamento.ApData))
        return;
    if (MsgBox(QStringLiteral("Confermi la cancellazione dell'appuntamento"), vbYesNo + vbQuestion,
               QStringLiteral("CANCELLAZIONE"))
        != vbYes)
        return;
    EsitoCancellazione esito;
    try {
        esito = CancellaAppuntamentoAgenda(m_appuntamento.ApCliente, m_appuntamento.ApData, m_appuntamento.ApAzione);
    } catch (const ErroreDati& e) {
        MsgBox(QStringLiteral("ERRORE IN CANCELLAZIONE APPUNTAMENTO") + QLatin1Char('\n') + e.testo(),
               vbOKOnly + vbCritical, titolo());
        return;
    }
    // Nothing was deleted, so the view and the buffer stay as they are.
    if (esito == EsitoCancellazione::NonTrovato)
        return;
    sessione().gyRicalcola = 1;
    RicostruisciVista();
    // This outcome also affects list 0, which is therefore reloaded; after an ordinary deletion
    // list 1 is enough.
    if (esito == EsitoCancellazione::ModelloLiberato)
        CaricaElencoExtra(0);
    CaricaElencoExtra(1);
    PulisciAppuntamento();
}

void GAgenda::Mua_Stato_Click(int i)
{
    QAction* a = nullptr;
    for (QAction* x : m_muABase->actions())
        if (x->objectName() == QStringLiteral("Mua_Stato(%1)").arg(i))
            a = x;
    if (!a || m_appuntamento.vuoto() || DataModello(m_appuntamento.ApData))
        return;
    const QString s = a->text().mid(1, 1);
    // Choosing the state it already has writes nothing and causes no recalculation.
    if (s.isEmpty() || s == m_appuntamento.ApStato.trimmed().left(1))
        return;
    try {
        if (!ImpostaStatoAppuntamento(m_appuntamento.ApCliente, m_appuntamento.ApData, m_appuntamento.ApAzione, s))
            return;
    } catch (const ErroreDati& e) {
        MsgBox(QStringLiteral("ERRORE IN SCRITTURA APPUNTAMENTO") + QLatin1Char('\n') + e.testo(),
               vbOKOnly + vbCritical, titolo());
        return;
    }
    // The buffer follows the stored state and, unlike after a deletion, is not emptied: the
    // appointment stays picked for the next command.
    m_appuntamento.ApStato = s;
    sessione().gyRicalcola = 1;
    RicostruisciVista();
    CaricaElencoExtra(1);
}

void GAgenda::cmdClosAll_Click(const QVector<ChiaveAppuntamento>& elencati, const QString& dataElenco)
{
    if (MsgBox(QStringLiteral("Confermi la chiusura di tutti gli appuntamenti") + QLatin1Char('\n')
                   + QStringLiteral(" alla data  ") + dataElenco,
               vbYesNo + vbQuestion + vbDefaultButton2, QStringLiteral("CHIUSURA APPUNTAMENTI"))
        != vbYes)
        return;
    int chiusi = 0;
    {
        BusyCursor attesa;
        try {
            chiusi = ChiudiAppuntamenti(elencati);
        } catch (const ErroreDati& e) {
            // The wait cursor goes before the message opens; otherwise it would stay until the end
            // of the block, over a box waiting for an answer.
            attesa.release();
            MsgBox(QStringLiteral("ERRORE IN CHIUSURA APPUNTAMENTI: NESSUN APPUNTAMENTO E' STATO CHIUSO")
                       + QLatin1Char('\n') + e.testo(),
                   vbOKOnly + vbCritical, titolo());
            return;
        }
    }
    if (chiusi > 0)
        sessione().gyRicalcola = 1;
    // If the picked appointment is among those listed, its copy in the buffer gets state "C" too.
    // Dates are fractional day numbers, so they are compared within a tolerance, and the action
    // without surrounding blanks.
    for (const ChiaveAppuntamento& c : elencati)
        if (c.cliente == m_appuntamento.ApCliente && std::abs(c.data - m_appuntamento.ApData) < kTolleranzaData
            && c.azione.trimmed() == m_appuntamento.ApAzione.trimmed())
            m_appuntamento.ApStato = QStringLiteral("C");
    RicostruisciVista();
    CaricaElencoExtra(1);
}

void GAgenda::cmdExcel_Click()
{
    if (vistaSettimana())
        EsportaGrigliaCsv(m_settimana, QStringLiteral("AgendaWeek"));
    else
        EsportaGrigliaCsv(m_giorno, QStringLiteral("AgendaDay"));
}

} // namespace vestra
