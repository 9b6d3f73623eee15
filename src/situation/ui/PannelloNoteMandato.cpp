/*
 * Builds the notes editor of a mandate, hidden, above a row of four buttons that share the signal
 * premuto, and gives plain-text access to its content. The panel keeps no copy of the notes, so
 * restoring an earlier text is up to the owner, through impostaTesto.
 */
#include "situation/ui/PannelloNoteMandato.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vestra {

PannelloNoteMandato::PannelloNoteMandato(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("pctNoteMand"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    auto* v = new QVBoxLayout(this);
    lbNoteTit = new QLabel(this);
    lbNoteTit->setObjectName(QStringLiteral("lbNoteTit"));
    v->addWidget(lbNoteTit);
    txtNoteMand = new QPlainTextEdit(this);
    txtNoteMand->setObjectName(QStringLiteral("txtNoteMand"));
    // Tab moves on to the buttons: it is never a character of the notes.
    txtNoteMand->setTabChangesFocus(true);
    v->addWidget(txtNoteMand);
    auto* h = new QHBoxLayout;
    const QString testi[] = {QStringLiteral("&CONFERMA"), QStringLiteral("&RIPRISTINA"), QStringLiteral("&USCITA"),
                             QStringLiteral("&ELIMINA")};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QPushButton(testi[i], this);
        b->setObjectName(QStringLiteral("cmdNoteMand_%1").arg(i));
        connect(b, &QPushButton::clicked, this, [this, i] { emit premuto(i); });
        // The array position, the object name and the index sent by premuto are the same number.
        cmdNoteMand[size_t(i)] = b;
        h->addWidget(b);
    }
    // "&USCITA" takes no focus, so clicking it leaves the cursor in the notes.
    cmdNoteMand[2]->setFocusPolicy(Qt::NoFocus);
    v->addLayout(h);
    resize(420, 180);
    hide();
}

QString PannelloNoteMandato::testo() const
{
    return txtNoteMand->toPlainText();
}

// Replaces the whole text and, as setPlainText does, also drops the undo history.
void PannelloNoteMandato::impostaTesto(const QString& t)
{
    txtNoteMand->setPlainText(t);
}

} // namespace vestra
