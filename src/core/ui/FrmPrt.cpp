/*
 * Edits the printer settings: kind of output, printer name, preview position and zoom. The
 * constructor fills the fields from the global settings, and only conferma writes back, first to
 * the global state and then to the settings file, so leaving in another way keeps the settings as
 * they were. A key filter on the window and its child widgets lets F4 open the printer list and
 * Enter move on like Tab. The preview choices are visible only for output to the screen.
 */
#include "core/ui/FrmPrt.h"
#include "core/ui/Geometria.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/ui/SelPrint.h"
#include "platform/ini/Ini.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/Twips.h"

namespace vestra {

namespace {

// A small screen with the preview window's place on it.
QIcon iconaPosizione(int n)
{
    const QRect screen(0, 0, 36, 27);
    // Asks the report code for the place at position n, on a screen scaled down to 36 by 27.
    QRect r = report::rettangoloAnteprima(n, screen, screen);
    if (r.width() == 0)
        r = QRect(r.topLeft(), QSize(4, 3));
    // One pixel more each way, because the outline of a 36 by 27 rectangle covers 37 by 28 pixels.
    QPixmap pm(screen.size() + QSize(1, 1));
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setPen(Qt::black);
    p.drawRect(screen);
    p.fillRect(r.adjusted(2, 2, -2, -2), QColor(0, 0, 128));
    return QIcon(pm);
}

} // namespace

frmPRT::frmPRT(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPRT"));
    setWindowTitle(QStringLiteral("GESTIONE DELLE STAMPANTI"));
    auto* layout = new QVBoxLayout(this);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Tipo stampa:"), this), 0, 0);
    m_tipo = new QComboBox(this);
    m_tipo->setObjectName(QStringLiteral("cboTipo"));
    // The first letter of each entry is the stored value, and the third entry's index, 2, is
    // tested in aggiornaAnteprima, so neither letters nor order may change alone.
    m_tipo->addItems({QStringLiteral("P (su stampante con richiesta)"), QStringLiteral("D (su stampante direttamente)"),
                      QStringLiteral("V (a video)")});
    grid->addWidget(m_tipo, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Stampante:"), this), 1, 0);
    m_stampante = new QLineEdit(this);
    m_stampante->setObjectName(QStringLiteral("txtStampante"));
    grid->addWidget(m_stampante, 1, 1);
    auto* cmdModifica = new QPushButton(QStringLiteral("&MODIFICA"), this);
    cmdModifica->setObjectName(QStringLiteral("cmdModifica"));
    grid->addWidget(cmdModifica, 1, 2);
    layout->addLayout(grid);

    m_anteprima = new QGroupBox(QStringLiteral("Anteprima"), this);
    m_anteprima->setObjectName(QStringLiteral("fraAnteprima"));
    auto* fl = new QGridLayout(m_anteprima);
    m_posizioni = new QButtonGroup(this);
    for (int i = 0; i < 8; ++i) {
        auto* o = new QRadioButton(m_anteprima);
        o->setObjectName(QStringLiteral("optPreview%1").arg(i));
        o->setIcon(iconaPosizione(i));
        o->setIconSize(QSize(37, 28));
        // The button's id is the value stored in gyPreview, 0 to 7. Four go in a row, so 5 lands
        // in the second row, second column.
        m_posizioni->addButton(o, i);
        fl->addWidget(o, i / 4, i % 4);
    }
    fl->addWidget(new QLabel(QStringLiteral("Dimensioni pagina"), m_anteprima), 2, 0, 1, 2);
    m_zoom = new QComboBox(m_anteprima);
    m_zoom->setObjectName(QStringLiteral("cboZoom"));
    // The index of the entry is what gyZoom stores, so the order must stay: 3 means 50%.
    m_zoom->addItems({QStringLiteral(" 100%"), QStringLiteral("Larghezza"), QStringLiteral("Intera"),
                      QStringLiteral("  50%"), QStringLiteral("  75%")});
    fl->addWidget(m_zoom, 2, 2, 1, 2);
    layout->addWidget(m_anteprima);

    auto* buttons = new QHBoxLayout;
    auto* cmdConferma = new QPushButton(QStringLiteral("&CONFERMA"), this);
    cmdConferma->setObjectName(QStringLiteral("cmdConferma"));
    auto* cmdUscita = new QPushButton(QStringLiteral("&USCITA"), this);
    cmdUscita->setObjectName(QStringLiteral("cmdUscita"));
    cmdUscita->setFocusPolicy(Qt::NoFocus);
    buttons->addWidget(cmdConferma);
    buttons->addWidget(cmdUscita);
    layout->addLayout(buttons);

    // Current settings. Stored values outside the lists select nothing and
    // are kept as they are on confirmation.
    m_zoom->setCurrentIndex(impostazioni().gyZoom >= 0 && impostazioni().gyZoom <= 4 ? impostazioni().gyZoom : -1);
    if (QAbstractButton* b = m_posizioni->button(impostazioni().gyPreview))
        b->setChecked(true);
    m_stampante->setText(impostazioni().gsStampante);
    int kind = -1;
    // Matches by the first letter, case included: a stored V selects index 2, while an empty or
    // unknown value leaves -1, no selection.
    for (int i = 0; i < m_tipo->count(); ++i)
        if (!impostazioni().gsTipoStampa.isEmpty() && m_tipo->itemText(i).startsWith(impostazioni().gsTipoStampa.left(1)))
            kind = i;
    m_tipo->setCurrentIndex(kind);
    // Called by hand because the signal is connected only afterwards.
    aggiornaAnteprima();

    connect(m_tipo, &QComboBox::currentIndexChanged, this, [this] { aggiornaAnteprima(); });
    connect(cmdModifica, &QPushButton::clicked, this, &frmPRT::modifica);
    connect(cmdConferma, &QPushButton::clicked, this, &frmPRT::conferma);
    connect(cmdUscita, &QPushButton::clicked, this, &QDialog::reject);

    // Keys reach the window before its fields.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    // The loop covers only widgets that exist by now, so it must come after the last one is made;
    // the window itself needs its own filter.
    installEventFilter(this);
}

void frmPRT::aggiornaAnteprima()
{
    m_anteprima->setVisible(m_tipo->currentIndex() == 2);
}

void frmPRT::showEvent(QShowEvent* e)
{
    // Only the first showing sets the place, so a window shown again stays where the user moved
    // it. Both values at 0 count as no place given.
    if (!m_posizionato) {
        m_posizionato = true;
        if (plTopForm != 0 || plLeftForm != 0)
            move(twipsToPx(plLeftForm), twipsToPx(plTopForm));
        else
            RipristinaFinestra(this); // at the opener's top left, no stored position
    }
    QDialog::showEvent(e);
}

bool frmPRT::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_F4) {
            scegliStampante();
            return true;
        }
        // Enter on a button is let through to press it; elsewhere it is consumed, or the dialog
        // would press its default button.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && !qobject_cast<QPushButton*>(watched)) {
            focusNextChild();
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonDblClick && watched == m_stampante) {
        scegliStampante();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmPRT::scegliStampante()
{
    SelPrint sel(this);
    sel.plPrinter.clear();
    // Places the list to the right of this window: both values are in twips, and 20 more leave a
    // small gap.
    const QRect r = frameGeometry();
    sel.plTopForm = pxToTwips(r.top());
    sel.plLeftForm = pxToTwips(r.left()) + pxToTwips(r.width()) + 20;
    sel.plTitolo = QStringLiteral("STAMPANTE PREDEFINITA");
    sel.exec();
    const QString chosen = sel.pgPrinter().trimmed();
    if (!chosen.isEmpty())
        m_stampante->setText(chosen);
}

void frmPRT::modifica()
{
    // The system default printer is left as it is: the printer chosen in the
    // dialog becomes the designated one.
    if (const auto chosen = report::dialogoStampante(this, windowTitle()))
        m_stampante->setText(*chosen);
}

void frmPRT::conferma()
{
    // An emptied field is stored too, unlike the choices below, where no selection writes the
    // earlier value back.
    modificaImpostazioni().gsStampante = m_stampante->text().trimmed();
    ScriviIni(percorsi().gsFileIni, QStringLiteral("STAMPA"), QStringLiteral("STAMPANTE"), impostazioni().gsStampante);
    if (m_tipo->currentIndex() >= 0)
        modificaImpostazioni().gsTipoStampa = m_tipo->currentText().left(1);
    ScriviIni(percorsi().gsFileIni, QStringLiteral("STAMPA"), QStringLiteral("TIPO"), impostazioni().gsTipoStampa);
    if (m_posizioni->checkedId() >= 0)
        modificaImpostazioni().gyPreview = m_posizioni->checkedId();
    ScriviIni(percorsi().gsFileIni, QStringLiteral("STAMPA"), QStringLiteral("PREVIEW"), QString::number(impostazioni().gyPreview));
    if (m_zoom->currentIndex() >= 0)
        modificaImpostazioni().gyZoom = m_zoom->currentIndex();
    ScriviIni(percorsi().gsFileIni, QStringLiteral("STAMPA"), QStringLiteral("ZOOM"), QString::number(impostazioni().gyZoom));
    accept();
}

void ApriGestioneStampanti(QWidget* parent)
{
    // The result of exec is not needed, since conferma has stored everything before the window
    // closes.
    frmPRT f(parent);
    f.exec();
}

} // namespace vestra
