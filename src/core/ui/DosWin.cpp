/*
 * Shows a version text above a canvas that fills with random dots. The constructor builds the
 * controls, picks the text and prepares a timer; showing the window clears the canvas and starts
 * the timer, and each tick paints one dot. The running flag and the timer are stopped together, by
 * the mouse press or by the click.
 */
#include "core/ui/DosWin.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "core/Sessione.h"
#include "platform/ini/Ini.h"

namespace vestra {

namespace {
// The sixteen-colour palette of the old screens, entries 0..14 used.
const QColor kPalette[15] = {
    QColor(0, 0, 0),       QColor(0, 0, 128),   QColor(0, 128, 0),   QColor(0, 128, 128), QColor(128, 0, 0),
    QColor(128, 0, 128),   QColor(128, 128, 0), QColor(192, 192, 192), QColor(128, 128, 128), QColor(0, 0, 255),
    QColor(0, 255, 0),     QColor(0, 255, 255), QColor(255, 0, 0),   QColor(255, 0, 255), QColor(255, 255, 0)};
} // namespace

DosWin::DosWin(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DOSWIN"));
    setModal(true);
    auto* lay = new QVBoxLayout(this);
    m_vwin = new QLabel(this);
    m_vwin->setObjectName(QStringLiteral("Vwin"));
    m_vwin->setAlignment(Qt::AlignCenter);
    m_picture1 = new QLabel(this);
    m_picture1->setObjectName(QStringLiteral("Picture1"));
    m_picture1->setFixedSize(300, 160);
    m_command1 = new QPushButton(QStringLiteral("&USCITA"), this);
    m_command1->setObjectName(QStringLiteral("Command1"));
    // With autoDefault off and no focus, Enter or Space does not end the animation by accident.
    m_command1->setAutoDefault(false);
    m_command1->setFocusPolicy(Qt::NoFocus);
    m_command1->installEventFilter(this);
    lay->addWidget(m_vwin);
    lay->addWidget(m_picture1);
    lay->addWidget(m_command1, 0, Qt::AlignCenter);
    // The click handler stops the animation as well, because the Alt+U shortcut reaches it without
    // a mouse press.
    connect(m_command1, &QPushButton::clicked, this, [this] {
        m_inEsecuzione = false;
        m_timer->stop();
        if (!close())
            close();
    });

    m_inEsecuzione = true;
    // The session's caller number chooses the text: 8 shows the Windows version, any other value
    // the DOS one.
    if (sessione().gyChiamante == 8) {
        setWindowTitle(QStringLiteral("VERSIONE WINDOWS"));
        m_vwin->setText(VersioneWindows());
    } else {
        setWindowTitle(QStringLiteral("VERSIONE DOS"));
        m_vwin->setText(VersioneDos());
    }
    // The size must be settled before centring: a window 320 wide on a free area 1920 wide
    // starting at 0 goes to x = 800.
    adjustSize();
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect r = s->availableGeometry();
        move(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - height()) / 2);
    }

    // The animation runs from the event loop, one dot per tick, so nothing
    // has to yield by hand.
    m_timer = new QTimer(this);
    m_timer->setInterval(5);
    connect(m_timer, &QTimer::timeout, this, &DosWin::disegnaPunto);
}

void DosWin::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    m_tela = QPixmap(m_picture1->size());
    m_tela.fill(Qt::white);
    m_picture1->setPixmap(m_tela);
    // Once the exit button has cleared the flag, showing this same window again does not restart
    // the dots.
    if (m_inEsecuzione)
        m_timer->start();
}

void DosWin::disegnaPunto()
{
    if (!m_inEsecuzione)
        return;
    // This method is public and may run before the first show, when no canvas exists yet.
    if (m_tela.isNull()) {
        m_tela = QPixmap(m_picture1->size());
        m_tela.fill(Qt::white);
    }
    QRandomGenerator* r = QRandomGenerator::global();
    QPainter p(&m_tela);
    // bounded(15) yields 0 to 14, matching the palette's entries, and the pen is 1 to 4 wide.
    p.setPen(QPen(kPalette[r->bounded(15)], 1 + r->bounded(4)));
    p.drawPoint(QPointF(r->generateDouble() * m_tela.width(), r->generateDouble() * m_tela.height()));
    // Painting ends before the label receives the pixmap.
    p.end();
    m_picture1->setPixmap(m_tela);
}

bool DosWin::eventFilter(QObject* o, QEvent* e)
{
    // A press on the exit button stops the animation at once.
    if (o == m_command1 && e->type() == QEvent::MouseButtonPress) {
        m_inEsecuzione = false;
        m_timer->stop();
    }
    return QDialog::eventFilter(o, e);
}

} // namespace vestra
