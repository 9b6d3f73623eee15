// The period of EleVisit: six boxes (start and end day, month, year), their
// checks when left, the keys that move among them and the calendars.
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/Sessione.h"
#include "core/ui/Geometria.h"
#include "core/ui/kit/Kit.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "platform/util/Convert.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Orologio.h"
#include "services/PeriodDates.h"
#include "services/ui/Datario.h"
#include "services/ui/PeriodoCustodito.h"
#include "visits/ui/EleVisit.h"

namespace vestra {

namespace {

// Indexed by the error number, which is also the number of the box that failed: 4 gives "GIORNO
// FINALE ERRATO". Slot 0 stands for no error and holds the place so that the numbers match.
const char* const kErroriPeriodo[7] = {"",
                                       "GIORNO INIZIALE ERRATO",
                                       "MESE INIZIALE ERRATO",
                                       "DATA INIZIALE ERRATA",
                                       "GIORNO FINALE ERRATO",
                                       "MESE FINALE ERRATO",
                                       "DATA FINALE ERRATA"};

// True when all three boxes are blank. A date with just one box filled is not empty, so
// ControllaCampoPeriodo still puts it through the date check.
bool vuota(const DataInCampi& c)
{
    return c.giorno.trimmed().isEmpty() && c.mese.trimmed().isEmpty() && c.anno.trimmed().isEmpty();
}

} // namespace

void EleVisit::costruisciPeriodo(QWidget* contenitore)
{
    m_frame1 = new QGroupBox(QStringLiteral("Ultima visita"), contenitore);
    m_frame1->setObjectName(QStringLiteral("Frame1"));
    MuoviTwips(m_frame1, 60, 0, 6100, 870);
    auto etichetta = [this](const char* t, int left) {
        auto* l = new QLabel(QString::fromLatin1(t), m_frame1);
        MuoviTwips(l, left, 390, 400, 285);
    };
    etichetta("Dal ", 100);
    etichetta("al ", 3150);
    // Boxes count from 1, so slot 0 is a filler. 1 to 3 are the start day, month and year, 4 to 6
    // the end.
    const int left[7] = {0, 500, 880, 1260, 3500, 3880, 4260};
    for (int i = 1; i <= 6; ++i) {
        m_txt[i] = new QLineEdit(m_frame1);
        m_txt[i]->setObjectName(QStringLiteral("Txt(%1)").arg(i));
        const bool anno = i == 3 || i == 6;
        kit::campo(m_txt[i], TipoCampo::Cifre, anno ? 4 : 2);
        // Return is handled by tastoPeriodo, so the box's own advance on Return is switched off;
        // with both active one press could move twice.
        if (CampoEdit* ce = CampoEdit::di(m_txt[i])) {
            CampoEdit::Opzioni o = ce->opzioni();
            o.invioAvanza = false;
            ce->setOpzioni(o);
        }
        MuoviTwips(m_txt[i], left[i], 360, anno ? 600 : 360, 315);
        m_txt[i]->installEventFilter(this);
    }
    for (int k = 0; k < 2; ++k) {
        m_cmdData[k] = new QPushButton(QStringLiteral("..."), m_frame1);
        m_cmdData[k]->setObjectName(QStringLiteral("cmdData(%1)").arg(k));
        // In a QDialog a push button is auto-default unless told otherwise, and Return could then
        // open a calendar.
        m_cmdData[k]->setAutoDefault(false);
        MuoviTwips(m_cmdData[k], k == 0 ? 1900 : 4900, 360, 330, 315);
        connect(m_cmdData[k], &QPushButton::clicked, this, [this, k] { ApriCalendario(k); });
    }
    // The buttons are created after all six boxes, so by default Tab would reach them last. These
    // calls put each one right after the year of its own date: 3, first button, 4, and 6, second
    // button.
    QWidget::setTabOrder(m_txt[3], m_cmdData[0]);
    QWidget::setTabOrder(m_cmdData[0], m_txt[4]);
    QWidget::setTabOrder(m_txt[6], m_cmdData[1]);
}

// Turns the boxes into the day numbers of m_periodo. A start that gives no valid date becomes 0,
// and an end that gives none becomes today, so blank boxes mean everything up to today.
void EleVisit::CalcolaDatePeriodo()
{
    const DataInCampi inizio{m_txt[1]->text().trimmed(), m_txt[2]->text().trimmed(), m_txt[3]->text().trimmed()};
    const DataInCampi fine{m_txt[4]->text().trimmed(), m_txt[5]->text().trimmed(), m_txt[6]->text().trimmed()};
    const QDate da = DataDaCampi(inizio), a = DataDaCampi(fine);
    m_periodo[0] = da.isValid() ? int(dayNumber(da)) : 0;
    m_periodo[1] = a.isValid() ? int(dayNumber(a)) : int(dayNumber(oggi()));
}

// Returns 0 when the box passes, otherwise its own number as the error code. Day and month are
// held to an upper limit alone (32 in box 1 gives 1, 13 in box 5 gives 5); whether the three parts
// form a real date is asked at the year box, once all can be filled. m_periodo is recalculated
// first, whatever the outcome.
int EleVisit::ControllaCampoPeriodo(int casella)
{
    CalcolaDatePeriodo();
    auto sopra = [&](int i, int massimo) { return ValoreNumerico(m_txt[i]->text().trimmed()) > massimo; };
    // A wholly blank date is no error, because CalcolaDatePeriodo has a meaning for it.
    auto dataErrata = [&](int primo) {
        const DataInCampi c{m_txt[primo]->text().trimmed(), m_txt[primo + 1]->text().trimmed(),
                            m_txt[primo + 2]->text().trimmed()};
        return !vuota(c) && !DataDaCampi(c).isValid();
    };
    switch (casella) {
    case 1: return sopra(1, 31) ? 1 : 0;
    case 2: return sopra(2, 12) ? 2 : 0;
    case 3: return dataErrata(1) ? 3 : 0;
    case 4: return sopra(4, 31) ? 4 : 0;
    case 5: return sopra(5, 12) ? 5 : 0;
    case 6: return dataErrata(4) ? 6 : 0;
    default: return 0;
    }
}

void EleVisit::MostraErrorePeriodo(int errore)
{
    // Keeps the index inside the table of messages; 0, meaning no error, shows nothing.
    if (errore < 1 || errore > 6)
        return;
    MsgBox(QString::fromLatin1(kErroriPeriodo[errore]), vbOKOnly + vbCritical,
           QCoreApplication::applicationName().toUpper() + QStringLiteral(" -ERRORE N. ") + QString::number(errore));
}

// Runs the check of the box being left. A refusal leaves m_errore set, and while it is set further
// leaves return at once, so one mistake does not set off a chain of messages.
void EleVisit::EsciCampoPeriodo(int casella)
{
    if (m_saltaControllo) {
        m_saltaControllo = false;
        return;
    }
    if (m_errore > 0)
        return;
    m_caricamento = true;
    m_errore = ControllaCampoPeriodo(casella);
    m_caricamento = false;
    if (m_errore == 0)
        return;
    // The message box takes the focus and can cause another leave. The flag lets that one pass
    // unchecked, and is lowered afterwards in case none came.
    m_saltaControllo = true;
    MostraErrorePeriodo(m_errore);
    m_saltaControllo = false;
    // A wrong date may lie in any of its three parts, so errors 3 and 6 send the user back to the
    // day, box 1 or 4. The other errors return to the box that failed.
    const int fuoco = m_errore == 3 ? 1 : (m_errore == 6 ? 4 : m_errore);
    m_txt[fuoco]->setFocus();
    m_txt[fuoco]->selectAll();
}

void EleVisit::vaiA(int casella)
{
    if (casella >= 1 && casella <= 6 && m_txt[casella]->isVisible() && m_txt[casella]->isEnabled())
        m_txt[casella]->setFocus();
}

// Returns true when the key is used up, false when keyPressEvent should pass it on to QDialog.
bool EleVisit::tastoPeriodo(QKeyEvent* ke)
{
    const int tasto = ke->key();
    if (tasto != Qt::Key_Home && tasto != Qt::Key_Return && tasto != Qt::Key_Enter && tasto != Qt::Key_Up
        && tasto != Qt::Key_Down)
        return false;
    // With no current box, or the frame out of view, Return and Enter are still swallowed, since
    // QDialog would use them to press a default button. Home, Up and Down go on.
    if (m_campoCorrente == 0 || !m_frame1->isVisible())
        return tasto == Qt::Key_Return || tasto == Qt::Key_Enter;
    switch (tasto) {
    case Qt::Key_Home:
        vaiA(1);
        break;
    case Qt::Key_Up:
        // Up and Down run in a ring: from 1 up to 6, from 6 down to 1.
        m_campoCorrente = m_campoCorrente == 1 ? 6 : m_campoCorrente - 1;
        vaiA(m_campoCorrente);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Return moves like Down except in the last box, where it calls InviaTab instead of
        // wrapping to box 1.
        if (m_campoCorrente == 6) {
            InviaTab(m_txt[6]);
            break;
        }
        [[fallthrough]];
    case Qt::Key_Down:
        m_campoCorrente = m_campoCorrente == 6 ? 1 : m_campoCorrente + 1;
        vaiA(m_campoCorrente);
        break;
    default:
        break;
    }
    return true;
}

void EleVisit::keyPressEvent(QKeyEvent* e)
{
    // F2 closes m_layout when it is open; with it already hidden the key goes on like any other.
    if (e->key() == Qt::Key_F2 && !m_layout->isHidden()) {
        m_layout->hide();
        return;
    }
    if (tastoPeriodo(e))
        return;
    QDialog::keyPressEvent(e);
}

void EleVisit::ApriCalendario(int quale)
{
    Sessione& s = sessione();
    // Maps the button to the first box of its date: 0 gives box 1, 1 gives box 4.
    const int primo = 3 * quale + 1;
    const QDate d = DataDaCampi({m_txt[primo]->text().trimmed(), m_txt[primo + 1]->text().trimmed(),
                                 m_txt[primo + 2]->text().trimmed()});
    // gdtData carries the date both ways: the calendar starts from the typed date, or today if
    // that is not valid, and leaves the choice in the same field.
    s.gdtData = d.isValid() ? dayNumber(d) : dayNumber(oggi());
    {
        PeriodoCustodito periodo;
        periodo.imposta(kPeriodoDataSemplice);
        Datario::mostra(this);
    }
    // Zero or less means that no date was chosen; boxes and m_periodo keep what they had.
    if (s.gdtData <= 0)
        return;
    // Each setText can emit textChanged while the date is still half old and half new, so
    // m_caricamento stays raised until all three boxes are written.
    m_caricamento = true;
    const QDate scelta = dateFromDayNumber(s.gdtData);
    m_periodo[quale] = int(s.gdtData);
    m_txt[primo]->setText(scelta.toString(QStringLiteral("dd")));
    m_txt[primo + 1]->setText(scelta.toString(QStringLiteral("MM")));
    m_txt[primo + 2]->setText(scelta.toString(QStringLiteral("yyyy")));
    m_caricamento = false;
}

} // namespace vestra
