/*
 * Lists the stored situations of one client and draws the chosen one in a grid with the columns,
 * widths and alignments read from its file. Elenca fills m_voci and the combo in the same order,
 * percorsoVoce turns the selected index back into a path, and Mostra reads that path and rebuilds
 * the grid. The client passes through the shared session (glCliCodice, gCliente), from which the
 * boxes are filled after a lookup. While m_caricamento is set, code is filling the boxes or the
 * list, and the handlers that would load a file or look up a client stay quiet.
 */
#include "visits/ui/SitCliSt.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>

#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "core/StatoCore.h"
#include "core/ui/ClientiAvvisi.h"
#include "core/ui/Geometria.h"
#include "core/ui/MenuHooks.h"
#include "core/ui/StatoFinestre.h"
#include "core/ui/kit/Kit.h"
#include "platform/ui/EditFields.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "platform/util/Convert.h"
#include "services/StatoServizi.h"
#include "services/ui/Applicativi.h"
#include "services/ui/ListaCli.h"

namespace vestra {

namespace {

constexpr int kTopGriglia = 840;   // twips
// The four buttons stand in two columns right of the list of files and of
// the panel of dates (which end at 9500): the window is never narrower than
// they need, or the right column would run past its edge.
constexpr int kSinistraPulsanti = 9500, kPulsante = 1250, kTraPulsanti = 50;
// Two buttons and the gap between them: 2 * 1250 + 50 = 2550 twips. The inner minimum below is
// then 9500 + 2550 + 50 = 12100, the last 50 being the margin at the right edge.
constexpr int kLarghezzaPulsanti = 2 * kPulsante + kTraPulsanti;
constexpr int kLarghezzaInternaMinima = kSinistraPulsanti + kLarghezzaPulsanti + kTraPulsanti;

// Maps the alignment code stored in the file by ranges: below 3 left, 3 to 5 centred, 6 and above
// right. The text is centred vertically in each case.
Qt::Alignment allineamento(int codice)
{
    const Qt::Alignment o = codice >= 6 ? Qt::AlignRight : (codice >= 3 ? Qt::AlignHCenter : Qt::AlignLeft);
    return o | Qt::AlignVCenter;
}

} // namespace

// Builds the window with m_caricamento set, so filling the boxes and the list here loads no file.
// The first display is left to showEvent.
SitCliSt::SitCliSt(const QString& tipo, int posX, int posY, QWidget* parent) : QDialog(parent), m_tipo(tipo)
{
    setObjectName(QStringLiteral("SitCliSt"));
    setWindowTitle(QStringLiteral("SITUAZIONE PER CLIENTE MEMORIZZATA"));
    m_caricamento = true;
    auto etichetta = [](const QString& t, QWidget* dove, int left, int top, int width) {
        auto* l = new QLabel(t, dove);
        MuoviTwips(l, left, top, width, 285);
        return l;
    };
    etichetta(QStringLiteral("Cliente"), this, 60, 90, 700);
    // Slot 0 is a placeholder: the boxes are numbered 1 (code) and 2 (name), so m_txt[0] stays
    // null and loops over m_txt must start at 1.
    const int sinistra[3] = {0, 780, 1820}, larghezza[3] = {0, 1000, 4000};
    for (int i = 1; i <= 2; ++i) {
        m_txt[i] = new QLineEdit(this);
        m_txt[i]->setObjectName(QStringLiteral("Txt(%1)").arg(i));
        kit::campo(m_txt[i], i == 1 ? TipoCampo::Cifre : TipoCampo::Maiuscolo, i == 1 ? 9 : 40);
        MuoviTwips(m_txt[i], sinistra[i], 60, larghezza[i], 315);
        m_txt[i]->installEventFilter(this);
    }
    m_elenco = new QComboBox(this);
    m_elenco->setObjectName(QStringLiteral("cmbNome"));
    MuoviTwips(m_elenco, 5950, 60, 3400, 315);
    // Refilling the combo also changes its index; without the flag test Elenca would load a file
    // for a list still being built.
    connect(m_elenco, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_caricamento)
            Mostra();
    });

    m_pannello = new QWidget(this);
    m_pannello->setObjectName(QStringLiteral("Picture1"));
    MuoviTwips(m_pannello, 0, 430, 9500, 330);
    etichetta(QStringLiteral("Dal "), m_pannello, 60, 30, 400);
    etichetta(QStringLiteral("al "), m_pannello, 1900, 30, 300);
    etichetta(QStringLiteral("sul"), m_pannello, 3600, 30, 350);
    const int posTxt[3] = {480, 2220, 3980};
    for (int i = 0; i < 3; ++i) {
        m_lbTxt[i] = etichetta(QString(), m_pannello, posTxt[i], 30, 1350);
        m_lbTxt[i]->setObjectName(QStringLiteral("lbTxt(%1)").arg(i));
    }
    for (int i = 0; i < 2; ++i) {
        m_lbChk[i] = etichetta(QString(), m_pannello, 5500 + i * 1200, 30, 1100);
        m_lbChk[i]->setObjectName(QStringLiteral("lbChk(%1)").arg(i));
    }

    const char* const comandi[2] = {"&USCITA", "&ELIMINA"};
    for (int i = 0; i < 2; ++i) {
        m_cmdRp[i] = new QPushButton(QString::fromLatin1(comandi[i]), this);
        m_cmdRp[i]->setObjectName(QStringLiteral("CmdRp(%1)").arg(i));
        m_cmdRp[i]->setAutoDefault(false);
        // A button that takes no focus leaves it in the client box, so a click does not set off
        // EsciCampo through a FocusOut. With autoDefault off, Enter in a box does not press a
        // button either.
        m_cmdRp[i]->setFocusPolicy(Qt::NoFocus);
    }
    m_excel = new QPushButton(QStringLiteral("Excel"), this);
    m_excel->setObjectName(QStringLiteral("cmdExcel"));
    m_file = new QPushButton(QStringLiteral("&FILES"), this);
    m_file->setObjectName(QStringLiteral("CmdFile"));
    for (QPushButton* b : {m_excel, m_file}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
    }
    connect(m_cmdRp[0], &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(m_cmdRp[1], &QPushButton::clicked, this, [this] { Elimina(); });
    connect(m_excel, &QPushButton::clicked, this, [this] {
        // m_percorso is the full path of the last file chosen by Mostra or Elimina, or just the
        // name stem set by Elenca when no file has been chosen since.
        CercaApplicativo(QStringLiteral("Excel"), m_percorso);
        QCoreApplication::processEvents();
    });
    connect(m_file, &QPushButton::clicked, this, [this] {
        QFileDialog::getOpenFileName(this, QStringLiteral("FILE CON LO STORICO"), percorsi().gsCartellaLavoro,
                                     QStringLiteral("File di Testo (*.txt *.csv);;Tutti i files (*)"));
    });

    m_grid = new QTableWidget(this);
    m_grid->setObjectName(QStringLiteral("Grid1"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    m_grid->hide();

    setMinimumWidth(twipsToPx(kLarghezzaInternaMinima));
    ImpostaDimensioniProgetto(this, 12000, 6000);
    // A position above zero on either axis means the opener has placed the window.
    RipristinaFinestra(this, posX > 0 || posY > 0, posX, posY);

    const Sessione& s = sessione();
    // With a client already in the session the window is tied to it: both boxes are disabled, and
    // EsciCampo ignores disabled boxes. Otherwise they start with one blank, which the trimming in
    // EsciCampo treats as empty.
    if (s.glCliCodice != 0) {
        m_txt[1]->setText(QString::number(s.glCliCodice));
        LeggiCliente(s.glCliCodice);
        m_txt[2]->setText(sessione().gCliente.CliRagsoc.trimmed());
        m_txt[1]->setEnabled(false);
        m_txt[2]->setEnabled(false);
        Elenca();
    } else {
        m_txt[1]->setText(QStringLiteral(" "));
        m_txt[2]->setText(QStringLiteral(" "));
    }
    m_caricamento = false;
}

SitCliSt::~SitCliSt() = default;

// Rebuilds the list for the code in box 1 and shows its first entry, unless the caller has
// m_caricamento set.
void SitCliSt::Elenca()
{
    const int codice = int(ValoreNumerico(m_txt[1]->text()));
    // The code is padded with zeros to six digits: type "SxC" and client 42 give the stem
    // SxC000042 in the work folder.
    m_percorso = percorsi().gsCartellaLavoro + m_tipo + QStringLiteral("%1").arg(codice, 6, 10, QLatin1Char('0'));
    m_voci = ElencoStorici(percorsi().gsCartellaLavoro, m_tipo, codice);
    // The caller's flag is kept and put back, since the constructor calls this with it already set
    // and must find it still set afterwards.
    const bool prima = m_caricamento;
    m_caricamento = true;
    m_elenco->clear();
    for (const VoceStorico& v : std::as_const(m_voci))
        m_elenco->addItem(v.testo);
    m_caricamento = prima;
    if (!m_voci.isEmpty()) {
        m_elenco->setCurrentIndex(0);
        // The first item added has already made index 0 current while signals were being ignored,
        // so setCurrentIndex(0) reports no change and Mostra has to be called directly.
        if (!m_caricamento)
            Mostra();
    }
}

// Relies on the combo and m_voci having the same order. An empty combo has index -1 and gives an
// empty path, which Elimina takes as nothing to delete.
QString SitCliSt::percorsoVoce() const
{
    const int i = m_elenco->currentIndex();
    if (i < 0 || i >= m_voci.size())
        return {};
    return percorsi().gsCartellaLavoro + m_voci.at(i).file;
}

void SitCliSt::nonEsiste(const QString& percorso)
{
    MsgBox(QStringLiteral("IL FILE ") + QLatin1Char('\n') + percorso.toUpper() + QLatin1Char('\n')
               + QStringLiteral("NON ESISTE!"),
           vbOKOnly);
}

// Loads the selected file into the grid. The grid is hidden first and shown again only at the very
// end, so each early return leaves it hidden: no client, no entries, a file that is gone or cannot
// be opened, no columns, or an incomplete reading.
void SitCliSt::Mostra()
{
    BusyCursor attesa;
    m_grid->hide();
    m_grid->clear();
    m_grid->setRowCount(0);
    Sessione& s = sessione();
    s.glCliCodice = int(ValoreNumerico(m_txt[1]->text()));
    if (s.glCliCodice == 0)
        return;
    if (m_voci.isEmpty()) {
        // The busy cursor is given back before the message, or it would stay on while the user has
        // to answer.
        attesa.release();
        MsgBox(QStringLiteral("NESSUNA SITUAZIONE MEMORIZZATA"), vbOKOnly);
        return;
    }
    const QString percorso = percorsoVoce();
    m_percorso = percorso;
    QFile f(percorso);
    if (!f.exists()) {
        attesa.release();
        nonEsiste(percorso);
        return;
    }
    if (!f.open(QIODevice::ReadOnly))
        return;
    const StoricoLetto l = LeggiStorico(f.readAll());
    setWindowTitle(QStringLiteral("STORICO:  ") + l.titolo);
    m_lbTxt[0]->setText(l.dal);
    m_lbTxt[1]->setText(l.al);
    m_lbTxt[2]->setText(l.sul);
    m_lbChk[0]->setText(l.married ? QStringLiteral("Married") : QString());
    m_lbChk[1]->setText(l.chiusi ? QStringLiteral("Chiusi") : QString());
    if (l.colonne < 1)
        return;
    m_grid->setColumnCount(l.colonne);
    // Row 0 holds the titles, the data start at row 1. At least one data row is made even for a
    // file without any, because adattaAltezza measures row 1: 0 rows read give 2 grid rows, 10
    // give 11.
    m_grid->setRowCount(1 + std::max<int>(1, int(l.righe.size())));
    for (int c = 0; c < l.colonne; ++c)
        m_grid->setColumnWidth(c, twipsToPx(l.larghezze.value(c)));
    // Puts one text in the grid. A column without a stored alignment keeps the default one; the
    // title row and the fixed columns take the button colour to stand out as headings.
    auto cella = [&](int r, int c, const QString& t) {
        auto* it = new QTableWidgetItem(t);
        if (c < l.allineamenti.size())
            it->setTextAlignment(allineamento(l.allineamenti.at(c)));
        if (r == 0 || c < l.colonneFisse)
            it->setBackground(palette().button());
        m_grid->setItem(r, c, it);
    };
    for (int c = 0; c < l.titoli.size(); ++c)
        cella(0, c, l.titoli.at(c));
    // value(c) gives an empty text when a stored row has fewer fields than there are columns, so
    // short rows are filled up with blanks.
    for (int r = 0; r < l.righe.size(); ++r)
        for (int c = 0; c < l.colonne; ++c)
            cella(r + 1, c, l.righe.at(r).value(c));
    if (!l.completo)
        return;
    adattaAltezza(int(l.righe.size()));
    m_grid->show();
}

// Works in twips. With rows of 300, ten data rows need 315 * 11 + 700 = 4165, and the window 840 +
// 4165 + 10 = 5015. If top plus that height does not stay below the work area, the height is cut:
// top 1000, area 10000 and a bottom taskbar of 600 give 10000 - 1000 - 600 - 80 = 8320. Row 1 must
// exist.
void SitCliSt::adattaAltezza(int righeLette)
{
    // As tall as the rows read need, within the work area: a long file stops
    // above the taskbar when the taskbar lies along the bottom edge.
    const int necessaria = (pxToTwips(m_grid->rowHeight(1)) + 15) * (righeLette + 1) + 700;
    const int voluta = kTopGriglia + necessaria + 10;
    const int top = TopTwips(this);
    const int area = impostazioni().giAltezzaArea;
    if (top + voluta < area) {
        ImpostaHeightTwips(this, voluta);
        return;
    }
    AreaTaskbar();
    const int taskbar = statoFinestre().gyTaskbarLato == 0 ? statoFinestre().glTaskbarX : 0;
    ImpostaHeightTwips(this, area - top - taskbar - 80);
}

// Deletes the selected file after a confirmation, then lists the client's files again, which also
// shows the first one left.
void SitCliSt::Elimina()
{
    const QString percorso = percorsoVoce();
    if (percorso.isEmpty())
        return;
    m_percorso = percorso;
    if (!QFile::exists(percorso)) {
        nonEsiste(percorso);
        return;
    }
    const QString voce = m_elenco->currentText();
    // The combo text is cut by position: the first 8 characters go after "del", the name starts at
    // character 11. A text like "12/03/24 - PROVA" is asked about as 'PROVA' del 12/03/24.
    const QString testo = QStringLiteral("CONFERMI LA CANCELLAZIONE DELLO STORICO") + QStringLiteral("\n\n")
                          + QStringLiteral("              '") + voce.mid(11).trimmed() + QStringLiteral("'  del  ")
                          + voce.left(8);
    if (MsgBox(testo, vbYesNo + vbQuestion, QStringLiteral("ELIMINAZIONE")) != vbYes)
        return;
    // Only a file of the work folder, by its own name.
    QFile::remove(percorso);
    m_caricamento = false;
    Elenca();
}

// Looks up the client when box i is left. A text that is blank or the same as on entry does
// nothing, so merely tabbing through the boxes reloads no file.
void SitCliSt::EsciCampo(int i)
{
    if (m_caricamento || !m_txt[i]->isEnabled())
        return;
    Sessione& s = sessione();
    const QString testo = m_txt[i]->text().trimmed();
    if (testo == m_testoEntrata || testo.isEmpty())
        return;
    int errore = 0;
    // Stays set during the lookup: the client list may take the activation and give it back, and
    // changeEvent must not load a file for a half-chosen client.
    m_caricamento = true;
    if (i == 1) {
        s.glCliCodice = int(ValoreNumerico(testo));
        LeggiCliente(s.glCliCodice);
        if (s.gCliente.CliCodice == 0)
            errore = 1;
        else
            m_txt[2]->setText(s.gCliente.CliRagsoc.trimmed());
    } else {
        // Cleared before the search so that a value below 1 afterwards means no client was chosen;
        // the code box is then emptied.
        s.glCliCodice = 0;
        ListaCli* lista = ListaCli::istanza();
        statoServizi().gfListaCliAttiva = false;
        lista->Check1()->setChecked(false);
        const int n = lista->CercaNomi(testo);
        if (n == 0) {
            errore = 2;
        } else {
            if (n > 1)
                MostraListaClienti(this, 0);
            if (s.glCliCodice < 1) {
                m_txt[1]->clear();
            } else {
                m_txt[1]->setText(QString::number(s.glCliCodice));
                m_txt[2]->setText(s.gCliente.CliRagsoc.trimmed());
            }
        }
    }
    m_caricamento = false;
    if (errore > 0) {
        MsgBox(errore == 1 ? QStringLiteral("CODICE CLIENTE INESISTENTE") : QStringLiteral("CLIENTE NON CODIFICATO"),
               vbOKOnly + vbCritical,
               QCoreApplication::applicationName().toUpper() + QStringLiteral(" -ERRORE N. ") + QString::number(errore));
        // The error number is also the number of the box at fault: 1 for an unknown code, 2 for a
        // name without matches.
        m_txt[errore]->setFocus();
        return;
    }
    Elenca();
}

bool SitCliSt::eventFilter(QObject* o, QEvent* e)
{
    for (int i = 1; i <= 2; ++i) {
        if (o != m_txt[i])
            continue;
        // Another window taking the focus and giving it back is neither a
        // leave nor an entry.
        if (!CambioFuocoVero(o, e))
            break;
        if (e->type() == QEvent::FocusIn) {
            m_testoEntrata = m_txt[i]->text().trimmed();
        } else if (e->type() == QEvent::FocusOut) {
            EsciCampo(i);
        } else if (e->type() == QEvent::KeyPress && i == 1 && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F4) {
            statoCore().gsCodiceScelto = m_txt[1]->text().trimmed();
            statoCore().gsDescrizioneScelta = QString();
            // Keeps changeEvent from loading a file when the search window closes. It is cleared
            // again before Elenca, which would otherwise fill the list without showing its first
            // entry.
            m_caricamento = true;
            if (menuHooks().apriRicercaClienti)
                menuHooks().apriRicercaClienti(this);
            if (sessione().glCliCodice > 0) {
                m_txt[1]->setText(QString::number(sessione().glCliCodice));
                m_txt[2]->setText(sessione().gCliente.CliRagsoc.trimmed());
                m_caricamento = false;
                Elenca();
                m_txt[2]->setFocus();
            }
            m_caricamento = false;
            return true;
        }
        break;
    }
    return QDialog::eventFilter(o, e);
}

// Does the loading the constructor put off, on the first showing only; m_mostrato also lets
// changeEvent start working from here.
void SitCliSt::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!m_mostrato) {
        m_mostrato = true;
        if (sessione().glCliCodice != 0)
            Mostra();
    }
}

void SitCliSt::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    if (e->type() != QEvent::ActivationChange || !m_mostrato || m_chiuso)
        return;
    if (!isActiveWindow()) {
        // A message of the window itself is no leaving it: coming back from
        // it reads nothing again.
        m_daRileggere = !qobject_cast<QMessageBox*>(QApplication::activeWindow());
        return;
    }
    if (!m_daRileggere)
        return;
    m_daRileggere = false;
    // The file may have gone or changed meanwhile; a client being chosen
    // (the search window just closed) is shown by its own handler.
    if (!m_caricamento)
        Mostra();
}

void SitCliSt::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    if (isMinimized())
        return;
    // Never narrower than the buttons need inside the window's frame.
    const int cornice = pxToTwips(std::max(0, frameGeometry().width() - width()));
    int larghezza = std::max(10400, kLarghezzaInternaMinima + cornice), altezza = 4400;
    ImponiDimensioniMinime(this, larghezza, altezza);
    const int w = pxToTwips(width()), h = pxToTwips(height());
    // The columns follow the right edge but do not start left of 9500. At an inner width of 15000
    // they start at 12400 and 13700, and the second ends at 14950.
    const int destra = std::max(kSinistraPulsanti, w - kLarghezzaPulsanti - kTraPulsanti);
    const int seconda = destra + kPulsante + kTraPulsanti;
    MuoviTwips(m_cmdRp[0], destra, 40, kPulsante, 360);
    MuoviTwips(m_cmdRp[1], seconda, 40, kPulsante, 360);
    MuoviTwips(m_excel, destra, 420, kPulsante, 360);
    MuoviTwips(m_file, seconda, 420, kPulsante, 360);
    MuoviTwips(m_grid, 0, kTopGriglia, std::max(500, w - 10), std::max(300, h - kTopGriglia - 10));
}

// m_chiuso lets the geometry be saved once even if done runs again, and it stops changeEvent from
// reading the file while the window is closing.
void SitCliSt::done(int r)
{
    if (!m_chiuso) {
        m_chiuso = true;
        SalvaFinestra(this);
    }
    QDialog::done(r);
}

} // namespace vestra
