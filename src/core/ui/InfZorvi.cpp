/*
 * Shows the producer's contact details and the program version, with two clickable links and a
 * button that opens the system information tool. Link highlighting is shared between two handlers:
 * the event filter sees moves over the labels and lights a link, while mouseMoveEvent sees moves
 * over the bare form and clears both. The system button first tries AvviaInfoSistema and, only
 * when that fails, searches the programs folder for the tool. That folder is one setting for the
 * whole run, not one per window.
 */
#include "core/ui/InfZorvi.h"

#include "core/ui/Geometria.h"
#include "core/StatoCore.h"
#include "core/Versione.h"
#include "platform/shell/Processi.h"
#include "platform/ui/MsgBox.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace vestra {

namespace {

const char* const kMsInfo = "MSINFO32.EXE";

// Returns a reference to a function-local static, so the getter and the setter below work on the
// same string, created at first use.
QString& cartellaProgrammiImpostata()
{
    static QString c = QStringLiteral("C:\\Programmi");
    return c;
}

QLabel* etichetta(QWidget* parent, const QString& nome, const QString& testo)
{
    auto* l = new QLabel(testo, parent);
    l->setObjectName(nome);
    return l;
}

} // namespace

// All values are twips and the borders are excluded. At 15 twips per pixel, a label 100 pixels
// wide measures 1500: x must lie between 30 and 1450, so pixel 3 (45) and pixel 96 (1440) are on
// the link, while pixels 2 (30) and 97 (1455) are not.
bool PuntatoreSulLink(const QPoint& p, int larghezza, int altezza)
{
    return p.x() > 30 && p.x() < larghezza - 50 && p.y() > 30 && p.y() < altezza - 30;
}

// Depth-first search: the files of a folder are checked before its subfolders, and the first match
// ends the whole search. An empty result means not found.
QString CercaFileInCartelle(const QString& cartella, const QString& nomeFile)
{
    QDir d(cartella);
    // The empty name needs its own test because QDir takes it as the current directory, which
    // would then be searched.
    if (cartella.isEmpty() || !d.exists())
        return QString();
    // Hidden and system files are listed too, since a plain file listing would leave them out.
    const QFileInfoList file = d.entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& f : file) {
        if (f.fileName().compare(nomeFile, Qt::CaseInsensitive) == 0)
            return f.absoluteFilePath();
    }
    // Without these exclusions the recursion could climb back through ".." or circle through a
    // symbolic link and never end. Sorting by name fixes which subfolder is tried first.
    const QFileInfoList sotto = d.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo& s : sotto) {
        const QString trovato = CercaFileInCartelle(s.absoluteFilePath(), nomeFile);
        if (!trovato.isEmpty())
            return trovato;
    }
    return QString();
}

QString InfZorvi::cartellaProgrammi()
{
    return cartellaProgrammiImpostata();
}

void InfZorvi::impostaCartellaProgrammi(const QString& cartella)
{
    cartellaProgrammiImpostata() = cartella;
}

InfZorvi::InfZorvi(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("InfZorvi"));
    setWindowTitle(QStringLiteral("  Pproduttore del SoftWare"));
    setModal(true);
    // Without tracking, Qt reports moves only while a button is held. Tracking is set per widget,
    // so the labels below turn it on for themselves.
    setMouseTracking(true);

    auto* lay = new QVBoxLayout(this);
    auto* nome1 = etichetta(this, QStringLiteral("Lb_adp"), QStringLiteral("ZORVI"));
    QFont f = nome1->font();
    f.setPointSizeF(f.pointSizeF() * 1.6);
    f.setBold(true);
    nome1->setFont(f);
    auto* nome2 = etichetta(this, QStringLiteral("Lb_adp"), QStringLiteral("sas"));
    lay->addWidget(nome1);
    lay->addWidget(nome2);
    lay->addWidget(etichetta(this, QStringLiteral("lbIndirizzo"),
                             QStringLiteral("Via dell'Esempio, 1\n00000 Città (XX)")));
    auto* dati = etichetta(this, QStringLiteral("Lb_dati"),
                           QStringLiteral("Tel. 000 0000000   Fax 000 0000001\nCell. 000 0000002"));
    dati->setMouseTracking(true);
    // Not a link, but filtered all the same: a move onto this label goes to the filter's clearing
    // branch and puts out a highlight left on.
    dati->installEventFilter(this);
    lay->addWidget(dati);

    auto* griglia = new QGridLayout;
    griglia->addWidget(etichetta(this, QStringLiteral("Label3"), QStringLiteral("Sito:")), 0, 0);
    griglia->addWidget(etichetta(this, QStringLiteral("Label3"), QStringLiteral("E-mail:")), 1, 0);
    m_lbSito = etichetta(this, QStringLiteral("lbSito"), QStringLiteral("www.zorvi.example"));
    m_lbMail = etichetta(this, QStringLiteral("lbMail"), QStringLiteral("info@zorvi.example"));
    for (QLabel* l : {m_lbSito, m_lbMail}) {
        l->setMouseTracking(true);
        l->installEventFilter(this);
        l->setCursor(Qt::PointingHandCursor);
    }
    griglia->addWidget(m_lbSito, 0, 1);
    griglia->addWidget(m_lbMail, 1, 1);
    lay->addLayout(griglia);

    auto* cr = etichetta(this, QStringLiteral("Lb_cr"),
                         QStringLiteral("Questo programma è protetto dalle leggi sul diritto d'autore. "
                                        "Ogni riproduzione o distribuzione non autorizzata è vietata. "
                                        "Versione ")
                             + TestoVersioneProgramma());
    cr->setWordWrap(true);
    cr->setMouseTracking(true);
    cr->installEventFilter(this);
    lay->addWidget(cr);

    auto* bottoni = new QHBoxLayout;
    auto* info = new QPushButton(QStringLiteral("? &Sistema"), this);
    info->setObjectName(QStringLiteral("cmdInfoSys"));
    connect(info, &QPushButton::clicked, this, [this] { cmdInfoSys_Click(); });
    auto* chiudi = new QPushButton(QStringLiteral("&OK"), this);
    chiudi->setObjectName(QStringLiteral("Command1"));
    chiudi->setFocusPolicy(Qt::NoFocus);
    connect(chiudi, &QPushButton::clicked, this, &QDialog::accept);
    bottoni->addWidget(info);
    bottoni->addStretch(1);
    bottoni->addWidget(chiudi);
    lay->addLayout(bottoni);

    // The size must be final before centring, because the left and top below come from it. On a
    // screen 28800 twips wide, a window of 6000 opens at (28800 - 6000) / 2 = 11400, that is pixel
    // 760.
    adjustSize();
    // Centred on the screen.
    const Schermo s = schermo();
    ImpostaLeftTwips(this, (s.larghezza - WidthTwips(this)) / 2);
    ImpostaTopTwips(this, (s.altezza - HeightTwips(this)) / 2);
}

// The state lives in a dynamic property of the label. A label that never had it set, or a null
// pointer, reads as not highlighted.
bool InfZorvi::evidenziato(const QLabel* label)
{
    return label && label->property("evidenziato").toBool();
}

void InfZorvi::impostaEvidenza(QLabel* label, bool on)
{
    // Moves arrive in streams, so the style sheet is touched only when the state really changes.
    // This return also covers a null label being switched off; switching one on would dereference
    // it.
    if (evidenziato(label) == on)
        return;
    label->setProperty("evidenziato", on);
    label->setStyleSheet(on ? QStringLiteral("color: #1a56c4; text-decoration: underline;") : QString());
}

// The visible text is itself the address, so editing a label's text changes what it opens. Any
// label other than the mail one is treated as a web address.
void InfZorvi::apriLink(QLabel* label)
{
    // Addresses go through QUrl: the text is never handed to a shell.
    if (label == m_lbMail)
        shell::apriConDesktop(QUrl(QStringLiteral("mailto:") + label->text()));
    else
        shell::apriConDesktop(shell::indirizzoWeb(label->text()));
}

void InfZorvi::mouseMoveEvent(QMouseEvent* e)
{
    impostaEvidenza(m_lbMail, false);
    impostaEvidenza(m_lbSito, false);
    QDialog::mouseMoveEvent(e);
}

bool InfZorvi::eventFilter(QObject* o, QEvent* e)
{
    auto* label = qobject_cast<QLabel*>(o);
    if (label && e->type() == QEvent::MouseMove) {
        auto* me = static_cast<QMouseEvent*>(e);
        // The position is relative to the label and in pixels; it is converted to twips because
        // the margins in PuntatoreSulLink are twips.
        const QPoint p(pxToTwips(static_cast<int>(me->position().x())), pxToTwips(static_cast<int>(me->position().y())));
        if ((label == m_lbMail || label == m_lbSito)
            && PuntatoreSulLink(p, pxToTwips(label->width()), pxToTwips(label->height()))) {
            impostaEvidenza(label, true);
        } else {
            // Reached from the plain labels and also from the outer margin of a link, so the
            // highlight goes out slightly before the pointer leaves the label.
            impostaEvidenza(m_lbMail, false);
            impostaEvidenza(m_lbSito, false);
        }
        // Handled here: the move must not reach the form, which clears.
        e->accept();
        return true;
    } else if (label && (label == m_lbMail || label == m_lbSito) && e->type() == QEvent::MouseButtonPress) {
        // A press counts anywhere on the label, margins included: the inner area matters only for
        // the highlight.
        apriLink(label);
        return true;
    }
    return QDialog::eventFilter(o, e);
}

void InfZorvi::cmdInfoSys_Click()
{
    if (AvviaInfoSistema())
        return;
    // The result is kept in the member, and each new search overwrites it, with an empty string
    // when nothing is found.
    m_percorsoTrovato = CercaFileInCartelle(cartellaProgrammi(), QString::fromLatin1(kMsInfo));
    if (m_percorsoTrovato.isEmpty()) {
        MsgBox(QString::fromLatin1(kMsInfo) + QStringLiteral("  NON TROVATO"), vbOKOnly);
        return;
    }
    // fromLocalFile turns the path into a proper file URL, so blanks in folder names do not break
    // it.
    shell::apriConDesktop(QUrl::fromLocalFile(m_percorsoTrovato));
}

} // namespace vestra
