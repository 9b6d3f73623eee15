/*
 * Builds and runs the modal about box, whose labels double as links. The constructor reads the
 * program file's date, lays out the texts and puts itself as event filter on the four clickable
 * labels; eventFilter then turns a mouse release into an action. Each action goes to a replaceable
 * function if one is set, else to the program's own update check or maker window. Those functions
 * live in statics shared by the whole process, so a replacement outlasts the box and must be in
 * place before the click.
 */
#include "core/ui/FrmVestra.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ui/Geometria.h"
#include "core/startup/Avvio.h"
#include "core/ui/InfZorvi.h"
#include "core/ui/Aggiorna.h"
#include "core/update/Aggiornamenti.h"
#include "platform/ui/Twips.h"

namespace vestra {

namespace {
// The version information of the program file.
const QString kDescrizione = QStringLiteral("VESTRA - Controllo attivit\u00E0 clienti del consulente finanziario");
const QString kCommenti = QStringLiteral("Clienti, mandati, prodotti, movimenti, quote, cambi, "
                                         "valorizzazione dei portafogli e rendimenti");
const QString kProduttore = QStringLiteral("ZORVI sas");
const QString kNoteLegali = QStringLiteral("Copyright \u00A9 ZORVI sas. Tutti i diritti riservati. "
                                           "Programma protetto dalle leggi sul diritto d'autore.");

// The function object is built at the first call, so setting it does not depend on the
// initialisation order of other statics. The reference returned serves both to replace it and to
// run it.
std::function<void()>& verificaHook()
{
    static std::function<void()> f;
    return f;
}

std::function<void(QWidget*)>& produttoreHook()
{
    static std::function<void(QWidget*)> f;
    return f;
}

// The label arrives as a child of the window; adding it to the group box's layout makes the group
// box its parent and owner.
QGroupBox* riquadro(QWidget* parent, const QString& titolo, QLabel* contenuto)
{
    auto* g = new QGroupBox(titolo, parent);
    auto* l = new QVBoxLayout(g);
    l->addWidget(contenuto);
    return g;
}

QLabel* etichetta(QWidget* parent, const QString& nome, const QString& testo)
{
    auto* l = new QLabel(testo, parent);
    l->setObjectName(nome);
    l->setWordWrap(true);
    return l;
}
} // namespace

QString FileProgramma()
{
#ifdef Q_OS_WIN
    const QString estensione = QStringLiteral(".exe");
#else
    const QString estensione;
#endif
    return CartellaProgramma() + QLatin1Char('/') + kNomeProgramma + estensione;
}

// Numbers absent from the list count as 0, and without a blank the whole text is the date. For 5,
// 3, 12 and "04/02/2021 10:15:00" the result is "Versione:  5.03.12  del  04/02/2021   ore
// 10:15:00": three blanks before "ore", one of them kept from the date.
QString RigaVersione(const QList<int>& v, const QString& dataOra)
{
    const QString t = dataOra.trimmed();
    const qsizetype blank = t.indexOf(QLatin1Char(' '));
    const QString data = blank >= 0 ? t.left(blank + 1) : t;
    const QString ora = blank >= 0 ? t.mid(blank + 1) : QString();
    return QStringLiteral("Versione:  ") + QString::number(v.value(0)) + QLatin1Char('.')
           + QStringLiteral("%1").arg(v.value(1), 2, 10, QLatin1Char('0')) + QLatin1Char('.')
           + QStringLiteral("%1").arg(v.value(2), 2, 10, QLatin1Char('0')) + QStringLiteral("  del  ") + data
           + QStringLiteral("  ore  ") + ora;
}

void FrmVestra::impostaVerificaAggiornamenti(std::function<void()> f) { verificaHook() = std::move(f); }
void FrmVestra::impostaApriProduttore(std::function<void(QWidget*)> f) { produttoreHook() = std::move(f); }

FrmVestra::FrmVestra(QWidget* principale)
    : QDialog(principale)
{
    setObjectName(QStringLiteral("frmVestra"));
    setWindowTitle(QStringLiteral("VESTRA - CONTROLLO ATTIVITA' CLIENTI"));
    setModal(true);

    const QString file = FileProgramma();
    QString dataOra;
    const QFileInfo fi(file);
    // Without the file the text stays empty and the version line still appears, with nothing after
    // "del" and "ore". In the format, MM is the month and mm the minutes.
    if (fi.exists())
        dataOra = fi.lastModified().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));

    auto* lay = new QVBoxLayout(this);
    m_nome = etichetta(this, QStringLiteral("Nome"), QDir::toNativeSeparators(file));
    m_versione = etichetta(this, QStringLiteral("Versione"), RigaVersione(VersioneInUso(), dataOra));
    auto* programma = new QGroupBox(QStringLiteral("Programma"), this);
    auto* layProgramma = new QVBoxLayout(programma);
    layProgramma->addWidget(m_nome);
    layProgramma->addWidget(m_versione);
    lay->addWidget(programma);
    lay->addWidget(riquadro(this, QStringLiteral("Descrizione"), etichetta(this, QStringLiteral("Descrizione"), kDescrizione)));
    lay->addWidget(riquadro(this, QStringLiteral("Commenti"), etichetta(this, QStringLiteral("Commenti"), kCommenti)));

    auto* rigaProduttore = new QHBoxLayout;
    m_picture1 = etichetta(this, QStringLiteral("Picture1"), QString());
    m_picture1->setPixmap(QApplication::windowIcon().pixmap(32, 32));
    m_picture1->setFixedSize(36, 36);
    m_produttore = etichetta(this, QStringLiteral("Produttore"), kProduttore + QStringLiteral("    "));
    rigaProduttore->addWidget(m_picture1);
    rigaProduttore->addWidget(riquadro(this, QStringLiteral("Produttore del SoftWare:"), m_produttore), 1);
    lay->addLayout(rigaProduttore);
    lay->addWidget(etichetta(this, QStringLiteral("lbCopyright"), kNoteLegali));

    auto* uscita = new QPushButton(QStringLiteral("&USCITA"), this);
    uscita->setObjectName(QStringLiteral("Command1"));
    // Neither Enter nor Tab reaches this button; Esc closes the box through QDialog, and the
    // mnemonic still works.
    uscita->setAutoDefault(false);
    uscita->setFocusPolicy(Qt::NoFocus);
    connect(uscita, &QPushButton::clicked, this, &QDialog::reject);
    lay->addWidget(uscita, 0, Qt::AlignRight);

    // QLabel has no clicked signal, so the releases are caught by the filter. A label added here
    // also needs a branch in eventFilter to do anything.
    for (QLabel* l : {m_nome, m_versione, m_produttore, m_picture1}) {
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(this);
    }

    // Each call sets one coordinate and keeps the other: a main window at 1500, 300 twips puts the
    // box at 1665, 630. Without a main window the position is left to Qt.
    if (principale) {
        ImpostaLeftTwips(this, LeftTwips(principale->window()) + 165);
        ImpostaTopTwips(this, TopTwips(principale->window()) + 330);
    }
}

bool FrmVestra::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonRelease) {
        if (o == m_nome || o == m_versione) {
            if (verificaHook())
                verificaHook()();
            else
                CercaAggiornamenti(true);
            // True ends the event here: the label itself no longer sees the release.
            return true;
        }
        if (o == m_produttore || o == m_picture1) {
            if (produttoreHook()) {
                produttoreHook()(this);
            } else {
                // The box is parent of the maker window, and exec returns only when that window is
                // closed.
                InfZorvi info(this);
                info.exec();
            }
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void Mu_hlpexe()
{
    // Null when no main window is registered or it has been destroyed. The active window then
    // takes its place; that may be null too, which the constructor accepts.
    QWidget* principale = finestraPrincipale();
    FrmVestra w(principale ? principale : QApplication::activeWindow());
    w.exec();
}

} // namespace vestra
