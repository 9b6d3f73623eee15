// The unit-value window's ways out: the export of stored values through the
// panel "ESPORTAZIONE INDICI", the menus "&Varie" and "&Fine", and the
// pop-up of a product row (history, statistics program, holders).
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

#include "core/Percorsi.h"
#include "core/StatoCore.h"
#include "core/ui/RicercaProdotti.h"
#include "platform/ini/Ini.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Griglia.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Format.h"
#include "platform/util/Orologio.h"
#include "prices/Cambi.h"
#include "prices/EsportaIndici.h"
#include "prices/StatoPrezzi.h"
#include "prices/ui/FinestreStorici.h"
#include "prices/ui/GesCambi.h"
#include "prices/ui/GesIndici.h"

namespace vestra {

namespace {

const QString kSezione = QStringLiteral("PARAMETRI");
// ApriEsportazione reads these two keys and FileEsportazioneScelto writes them, so the last chosen
// file is proposed at the next opening.
const QString kChiaveCartella = QStringLiteral("EXPINDICIPATH");
const QString kChiaveFile = QStringLiteral("EXPINDICIFILE");

QString titoloProgramma()
{
    return QCoreApplication::applicationName().toUpper();
}

// Day/month/year of three fields as a day number; today when they form no date.
int giornoDaCampi(const QLineEdit* g, const QLineEdit* m, const QLineEdit* a)
{
    QDateTime dt;
    const QString t = g->text().trimmed() + QLatin1Char('/') + m->text().trimmed() + QLatin1Char('/')
                      + a->text().trimmed();
    if (!parseDateText(t, dt) || !dt.date().isValid())
        return oggiGiorno();
    return int(dayNumber(dt.date()));
}

// A label that reacts to a click.
class EtichettaCliccabile : public QLabel {
public:
    // The callback must not be empty: calling an empty std::function throws.
    EtichettaCliccabile(QWidget* padre, std::function<void()> clic) : QLabel(padre), m_clic(std::move(clic))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // Only a left-button release inside the label counts, so dragging off it cancels the
        // click. The callback runs before the base handler and must not destroy the label.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
            m_clic();
        QLabel::mouseReleaseEvent(e);
    }

private:
    std::function<void()> m_clic;
};

} // namespace

void GesIndici::costruisciEsportazione()
{
    // The panel must already have a grid layout, since the cast does not check it, and the pop-up
    // menu used further down must exist too. This makes it a late step in building the window.
    auto* esp = static_cast<QGridLayout*>(m_pctExport->layout());
    m_lbFilExp = new EtichettaCliccabile(m_pctExport, [this] { ScegliFileEsportazione(); });
    m_lbFilExp->setObjectName(QStringLiteral("lbFilExp"));
    m_lbFilExp->setAutoFillBackground(true);
    m_lbFilExp->setBackgroundRole(QPalette::Highlight);
    m_lbFilExp->setForegroundRole(QPalette::HighlightedText);
    m_lbFilExp->setToolTip(QStringLiteral("Click per scegliere il file"));
    m_lbFilExp->setMinimumWidth(twipsToPx(4200));
    // The label spans all six columns of row 4; the buttons below take columns 0-1 and 4-5,
    // leaving a gap in the middle.
    esp->addWidget(m_lbFilExp, 4, 0, 1, 6);
    const char* testi[2] = {"&ESPORTA", "&USCITA"};
    for (int i = 0; i < 2; ++i) {
        m_cmdExport[size_t(i)] = new QPushButton(QString::fromLatin1(testi[i]), m_pctExport);
        m_cmdExport[size_t(i)]->setObjectName(QStringLiteral("CmdExport(%1)").arg(i));
        // In a dialog, push buttons are auto-default and would answer the Enter key, which the
        // fields use to move on.
        m_cmdExport[size_t(i)]->setAutoDefault(false);
        esp->addWidget(m_cmdExport[size_t(i)], 5, i == 0 ? 0 : 4, 1, 2);
    }
    connect(m_cmdExport[0], &QPushButton::clicked, this, [this] { Esporta(); });
    connect(m_cmdExport[1], &QPushButton::clicked, this, [this] { ChiudiEsportazione(false); });
    // A press with the mouse on "&USCITA" leaves the date field unchecked:
    // the button takes no focus, and its press sets the skip flag.
    m_cmdExport[1]->setFocusPolicy(Qt::TabFocus);
    // The press is handled in GesIndici::eventFilter, which raises m_saltaControllo if a field has
    // the focus.
    m_cmdExport[1]->installEventFilter(this);
    m_pctExport->adjustSize();

    m_barra = new QMenuBar(this);
    m_barra->setObjectName(QStringLiteral("menuBar"));
    QMenu* varie = m_barra->addMenu(QStringLiteral("&Varie"));
    varie->setObjectName(QStringLiteral("Mu_Varie"));
    const char* voci[2] = {"&Prodotti", "&Valute"};
    const Qt::Key tasti[2] = {Qt::Key_F7, Qt::Key_F8};
    for (int i = 0; i < 2; ++i) {
        m_muAppl[size_t(i)] = varie->addAction(QString::fromLatin1(voci[i]));
        m_muAppl[size_t(i)]->setObjectName(QStringLiteral("Mu_Appl(%1)").arg(i));
        m_muAppl[size_t(i)]->setShortcut(QKeySequence(tasti[i]));
    }
    connect(m_muAppl[0], &QAction::triggered, this, [this] { Prodotti(); });
    connect(m_muAppl[1], &QAction::triggered, this, [this] { Valute(); });
    m_muFine = m_barra->addAction(QStringLiteral("&Fine"));
    m_muFine->setObjectName(QStringLiteral("Mu_fine"));
    // reject ends in the virtual done, so this way out passes through the window's own override of
    // it.
    connect(m_muFine, &QAction::triggered, this, &QDialog::reject);
    layout()->setMenuBar(m_barra);

    // The pop-up of a product row: history and statistics join the holders.
    const QList<QAction*> azioni = m_popup->actions();
    // The entries are found by object name. One whose name does not match is left as it was, with
    // no error to tell of it.
    for (QAction* a : azioni) {
        if (a->objectName() == QLatin1String("Mu_PerProd")) {
            a->setEnabled(true);
            connect(a, &QAction::triggered, this, [this] { PerProdotto(); });
        } else if (a->objectName() == QLatin1String("Mu_StatProd")) {
            a->setEnabled(true);
            connect(a, &QAction::triggered, this, [this] { StatisticheProdotto(); });
        }
    }
    m_popup->addSeparator();
    // Needs no connection: triggering any action closes a pop-up menu.
    QAction* chiudi = m_popup->addAction(QStringLiteral("&Chiudi il menu"));
    chiudi->setObjectName(QStringLiteral("Mu_Chiudi"));
}

void GesIndici::ApriEsportazione()
{
    // The window's commands stay disabled while the panel is open; ChiudiEsportazione, or the
    // focus reaching the grid, enables them again.
    m_pctConsole->setEnabled(false);
    const Percorsi& p = percorsi();
    // The settings are read at each opening, so a path changed in them meanwhile is picked up
    // here.
    const FileEsportazioneIndici f = FileEsportazioneDaImpostazioni(LeggiIni(p.gsFileIniServer, kSezione, kChiaveCartella),
                                                                    LeggiIni(p.gsFileIniServer, kSezione, kChiaveFile),
                                                                    p.gsCartellaBase);
    m_cartellaEsp = f.cartella;
    m_nomeEsp = f.nome;
    m_lbFilExp->setText(QDir::toNativeSeparators(f.percorso()));
    // The size must be final before the move, which aligns the panel to the right edge by its
    // width: a window of 800 pixels and a panel of 300 give x = 488. In a narrower window x stops
    // at 0.
    m_pctExport->adjustSize();
    m_pctExport->move(std::max(0, width() - m_pctExport->width() - 12), m_griglia->y());
    m_pctExport->show();
    m_pctExport->raise();
    m_pctData->hide();
    // Comes after show, because vaiCampo ignores a box that is not visible.
    vaiCampo(4);
}

void GesIndici::ScegliFileEsportazione()
{
    FileEsportazioneIndici f{m_cartellaEsp, m_nomeEsp};
    // The dialog gives an empty string when cancelled; FileEsportazioneScelto expects that case.
    const QString scelto = QFileDialog::getSaveFileName(
        this, QStringLiteral("FILE CON GLI INDICI DA ESPORTARE"), f.percorso(),
        QStringLiteral("File di testo con separatore (*.CSV *.csv)"));
    FileEsportazioneScelto(scelto);
}

void GesIndici::FileEsportazioneScelto(const QString& percorso)
{
    if (!percorso.isEmpty()) {
        QString p = percorso;
        // Only a name without a suffix is completed: "indici" becomes "indici.csv", while
        // "indici.txt" stays as chosen.
        if (QFileInfo(p).suffix().isEmpty())
            p += QStringLiteral(".csv");
        const FileEsportazioneIndici f = FileEsportazioneDaPercorso(p);
        m_cartellaEsp = f.cartella;
        m_nomeEsp = f.nome;
        m_lbFilExp->setText(QDir::toNativeSeparators(p));
    }
    // Written back whether the dialog was cancelled or not.
    const QString ini = percorsi().gsFileIniServer;
    ScriviIni(ini, kSezione, kChiaveCartella, m_cartellaEsp);
    ScriviIni(ini, kSezione, kChiaveFile, m_nomeEsp);
}

void GesIndici::Esporta()
{
    RichiestaEsportaIndici r;
    // Each bound falls back to today on its own. With both left empty the range is today alone;
    // with only the end empty it runs from the typed start to today.
    r.dal = giornoDaCampi(m_txt[4], m_txt[5], m_txt[6]);
    r.al = giornoDaCampi(m_txt[7], m_txt[8], m_txt[9]);
    r.prodotto = m_txt[10]->text().trimmed();
    r.file = FileEsportazioneIndici{m_cartellaEsp, m_nomeEsp}.percorso();
    EsitoEsportaIndici e;
    {
        // The inner block ends the busy cursor before a message can appear; the result is declared
        // outside it to outlive it.
        BusyCursor attesa;
        e = EsportaIndici(r);
    }
    // The error is tested first, so that a failed export is not reported as an empty one. A
    // successful export with rows gives no message, and the panel closes in all three cases.
    if (!e.esito.ok)
        MsgBox(e.esito.testo(), vbOKOnly + vbCritical, titoloProgramma());
    else if (e.righe == 0)
        MsgBox(QStringLiteral("Nessun Indice da esportare"), vbOKOnly, titoloProgramma());
    ChiudiEsportazione(false);
}

void GesIndici::ChiudiEsportazione(bool colMouse)
{
    // Hiding the panel takes the focus out of a box inside it, and the raised flag spares that box
    // its check. The button's click passes false here because its mouse press has already raised
    // the flag in eventFilter.
    if (colMouse)
        m_saltaControllo = true;
    m_pctExport->hide();
    m_pctConsole->setEnabled(true);
    m_pctData->setVisible(datato());
    // Lowered in any case, so that the next box left is checked again.
    m_saltaControllo = false;
}

void GesIndici::Prodotti()
{
    m_pctExport->hide();
    // Opened with no starting text and with mode 1, where the search from a field passes its text
    // and mode 0. The closed-products option is passed on in both.
    RicercaProdotto(this, QString(), 1, m_optClose->isChecked() ? 1 : 0);
    // The search does not tell whether product data changed: the list is
    // loaded again.
    m_saltaAttivazione = false;
    Form_Activate();
}

void GesIndici::Valute()
{
    m_pctExport->hide();
    // Set before Form_Activate so that it does not reload the product list, as Prodotti has it do.
    m_saltaAttivazione = true;
    // The rates window receives the reference date of this window, so both show the same day.
    GesCambi::apri(this, kCambiDatati, int(statoPrezzi().gdtDataRiferimento), false);
    Form_Activate();
}

void GesIndici::PerProdotto()
{
    // Opened at a fixed distance from this window's corner, 2940 twips to the right and 1100 down;
    // the position is converted because the callee works in twips. The product is that of the last
    // click, not the current row.
    VIndProd::apri(this, m_prodottoCliccato, m_descrizioneCliccata, pxToTwips(x()) + 2940, pxToTwips(y()) + 1100);
}

void GesIndici::StatisticheProdotto()
{
    // With no product clicked there is nothing to pass to the external program, and the request
    // ends without a message.
    if (m_prodottoCliccato.trimmed().isEmpty())
        return;
    // A false result is reported to the user as the program not being there.
    if (!AvviaStatistiche(CartellaStatistiche(), percorsi().gsOperatore, pxToTwips(x()), pxToTwips(y()),
                          m_prodottoCliccato))
        MsgBox(QStringLiteral("Il programma delle STATISTICHE non esiste"), vbOKOnly, titoloProgramma());
}

} // namespace vestra
