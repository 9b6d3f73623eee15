/*
 * Puts up a small MARRIAGE notice that holds the caller until a timer closes it, with no button to
 * press.
 */
#include "mandates/ui/EspMarry.h"

#include "platform/ui/Twips.h"

#include <QLabel>
#include <QPalette>
#include <QTimer>
#include <QVBoxLayout>

namespace vestra {

EspMarry::EspMarry(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("EspMarry"));
    // Without a frame there is no title bar or close box.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    QPalette sfondo = palette();
    sfondo.setColor(QPalette::Window, QColor(128, 0, 0));
    setPalette(sfondo);
    setAutoFillBackground(true);

    m_label1 = new QLabel(QStringLiteral("MARRIAGE"), this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setAlignment(Qt::AlignCenter);
    QFont f = m_label1->font();
    f.setPointSizeF(16.5);
    f.setBold(true);
    m_label1->setFont(f);
    QPalette testo = m_label1->palette();
    testo.setColor(QPalette::WindowText, QColor(255, 255, 0));
    m_label1->setPalette(testo);

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(twipsToPx(45), twipsToPx(180), twipsToPx(45), twipsToPx(195));
    lay->addWidget(m_label1);
    // The designed 2355 x 795 twips, grown when the font needs more room.
    const QSize disegno = twipsToPx(QSize(2355, 795));
    // The label's size plus both side margins of 45 twips and 16 pixels; expandedTo then takes the
    // larger width and the larger height separately.
    const QSize testoMin = m_label1->sizeHint() + QSize(2 * twipsToPx(45) + 16, 16);
    setFixedSize(disegno.expandedTo(testoMin));

    // The notice closes itself one second after it was loaded.
    QTimer::singleShot(kDurata, this, &QDialog::accept);
}

// exec runs the event loop the timer needs, so the caller goes on only once the notice has closed.
void EspMarry::Mostra(QWidget* owner)
{
    EspMarry notizia(owner);
    notizia.exec();
}

} // namespace vestra
