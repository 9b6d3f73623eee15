/*
 * Lists the installed printers as radio buttons and leaves the answer in plPrinter, the same field
 * the caller fills with its preselection. The constructor builds only the frame and the two
 * buttons; the list waits for prepara(), which uses the fields the caller sets after construction.
 * Clicking a printer accepts at once, and the Cancel button empties plPrinter before rejecting.
 */
#include "core/ui/SelPrint.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/report/ReportOutput.h"
#include "platform/ui/Twips.h"

namespace vestra {

SelPrint::SelPrint(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("SelPrint"));
    auto* layout = new QVBoxLayout(this);
    m_frame = new QGroupBox(QStringLiteral(" SELEZIONA LA STAMPANTE DESIDERATA"), this);
    m_frame->setObjectName(QStringLiteral("fraStampanti"));
    // Owned by the group box; prepara() reaches it through m_frame->layout() to add the printers.
    new QVBoxLayout(m_frame);
    layout->addWidget(m_frame);
    auto* buttons = new QHBoxLayout;
    m_conferma = new QPushButton(QStringLiteral("&CONFERMA"), this);
    m_conferma->setObjectName(QStringLiteral("cmdConferma"));
    m_annulla = new QPushButton(QStringLiteral("&ANNULLA"), this);
    m_annulla->setObjectName(QStringLiteral("cmdAnnulla"));
    m_annulla->setFocusPolicy(Qt::NoFocus);
    buttons->addWidget(m_conferma);
    buttons->addWidget(m_annulla);
    layout->addLayout(buttons);

    // Confirm keeps the ticked printer, or the preselected one.
    connect(m_conferma, &QPushButton::clicked, this, [this] {
        for (QRadioButton* o : m_opzioni)
            if (o->isChecked())
                plPrinter = o->text();
        accept();
    });
    connect(m_annulla, &QPushButton::clicked, this, [this] {
        plPrinter.clear();
        reject();
    });
}

void SelPrint::prepara()
{
    // A second show must not append the same printers again.
    if (m_preparato)
        return;
    m_preparato = true;
    setWindowTitle(plTitolo);
    // The default is stored, not just ticked, so confirming with no button ticked still returns
    // it.
    if (plPrinter.isEmpty())
        plPrinter = report::stampantePredefinita();

    bool ticked = false;
    for (const QString& name : report::stampantiInstallate()) {
        auto* o = new QRadioButton(name, m_frame);
        o->setObjectName(QStringLiteral("optStampante"));
        m_frame->layout()->addWidget(o);
        m_opzioni.append(o);
        // Ticking here does not close the window: only a click does.
        if (!ticked && name == plPrinter) {
            o->setChecked(true);
            ticked = true;
        }
        connect(o, &QRadioButton::clicked, this, [this, o] {
            plPrinter = o->text();
            accept();
        });
    }
    // The list decides the width, so the size must be settled before the overflow is measured.
    adjustSize();

    // Pulled left so that the whole window is on the screen.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int screenWidth = screen ? pxToTwips(screen->geometry().width()) : 0;
    const int width = pxToTwips(frameGeometry().width());
    // In twips: screen 15000, window 4000 and left 12000 give a left of 11000. With no screen the
    // position is left as asked.
    if (screenWidth > 0 && plLeftForm + width > screenWidth)
        plLeftForm = screenWidth - width;
    move(twipsToPx(plLeftForm), twipsToPx(plTopForm));
}

void SelPrint::showEvent(QShowEvent* e)
{
    // Runs first so that QDialog finds the window already moved and does not centre it itself.
    prepara();
    QDialog::showEvent(e);
}

} // namespace vestra
