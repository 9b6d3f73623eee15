/*
 * Builds a dialog in which the user names a column layout, chooses its columns and their order,
 * and saves or deletes it under the key of one list. Layout codes become column titles through the
 * catalogue and the titles in the grid become codes again at the save, so the grid's row order is
 * the layout. Reordering is a click, a move and a second click: while it lasts, a floating label
 * holds the mouse and its events drive the move through the event filter. Fields outside the grid
 * keep the name, the fixed columns and the two client situation options until CONFERMA stores
 * them.
 */
#include "tables/ui/GesColon.h"

#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/startup/Avvio.h"
#include "core/ui/Geometria.h"
#include "platform/ini/Ini.h"
#include "platform/ui/EditFields.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Pulsanti.h"
#include "platform/ui/Twips.h"
#include "platform/util/Convert.h"
#include "tables/LayoutElenchi.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace vestra {

namespace {

const QString kAvvisoSposta = QStringLiteral("Rilasciare il bottone per SPOSTARE la colonna selezionata");
const QString kAvvisoOrigine = QStringLiteral("La colonna selezionata è nella sua posizione originaria");
const QString kAvvisoVietato = QStringLiteral("Non è possibile rilasciare qui la colonna selezionata");
const QString kAvvisoCancella = QStringLiteral("Rilasciare il bottone per CANCELLARE la colonna selezionata");
const QString kAvvisoGriglia = QStringLiteral("Click per SPOSTARE o CANCELLARE la colonna selezionata");
const QString kAvvisoLista = QStringLiteral("Doppio click per aggiungere la colonna tra le selezionate");
const QString kAvvisoTutto = QStringLiteral("Seleziona tutte le colonne possibili");
// The limits in this text repeat those tested in validaCaratteri, so the two change together.
const QString kCaratteriErrati = QStringLiteral("Numero di caratteri per il prodotto errato (33-60)");

} // namespace

// The widgets are built and filled with the two options before the signals are connected; attiva
// comes last because it fills the combo, the list and the grid and needs them all. The bottom
// panel is built for every key, so m_text2 and the check box can be used without a null test, but
// it shows only for SITXCLI, whatever the case of the key.
GesColon::GesColon(const QString& chiave, const QString& nome, int opzione1, int opzione2, QWidget* parent)
    : QDialog(parent), m_chiave(chiave), m_nome(nome), m_opzione1(opzione1), m_opzione2(opzione2)
{
    setObjectName(QStringLiteral("GesColon"));
    m_catalogo = catalogoColonne(chiave, impostazioni().gsCodiceRete);
    const QString titolo = titoloCatalogoColonne(chiave);
    setWindowTitle(titolo.isEmpty() ? QStringLiteral("LAYOUT ELENCHI") : titolo);
    m_sitXcli = chiave.toUpper() == QLatin1String("SITXCLI");

    auto* principale = new QVBoxLayout(this);
    auto* griglia = new QGridLayout;
    griglia->addWidget(new QLabel(QStringLiteral("Layout "), this), 0, 0);
    m_cmbLayout = new QComboBox(this);
    m_cmbLayout->setObjectName(QStringLiteral("CmbLayout"));
    m_cmbLayout->setEditable(true);
    // Pressing Enter on a typed name must not add it to the list, which holds only the blank entry
    // and the stored names.
    m_cmbLayout->setInsertPolicy(QComboBox::NoInsert);
    CampoEdit::installa(m_cmbLayout->lineEdit(), TipoCampo::Maiuscolo);
    griglia->addWidget(m_cmbLayout, 0, 1, 1, 2);

    auto* etichettaLista = new QLabel(QStringLiteral("COLONNE POSSIBILI"), this);
    griglia->addWidget(etichettaLista, 1, 0);
    m_list1 = new QListWidget(this);
    m_list1->setObjectName(QStringLiteral("List1"));
    m_list1->setMouseTracking(true);
    // Moves with no button pressed reach a scroll area's viewport only when tracking is on there;
    // the hint texts depend on them, so the filter goes on the viewport too.
    m_list1->viewport()->setMouseTracking(true);
    m_list1->viewport()->installEventFilter(this);
    m_list1->setMinimumHeight(twipsToPx(4000));
    griglia->addWidget(m_list1, 2, 0);

    auto* mezzo = new QVBoxLayout;
    m_cmdTutto = new QPushButton(QStringLiteral(">>"), this);
    m_cmdTutto->setObjectName(QStringLiteral("cmdTutto"));
    m_cmdTutto->setAutoDefault(false);
    m_cmdTutto->setMouseTracking(true);
    m_cmdTutto->installEventFilter(this);
    mezzo->addStretch(1);
    mezzo->addWidget(m_cmdTutto);
    mezzo->addStretch(1);
    griglia->addLayout(mezzo, 2, 1);

    m_grid2 = new QTableView(this);
    m_grid2->setObjectName(QStringLiteral("TDBGrid2"));
    m_scelte = new QStandardItemModel(0, 1, this);
    m_scelte->setHeaderData(0, Qt::Horizontal, QStringLiteral("COLONNE SELEZIONATE"));
    m_grid2->setModel(m_scelte);
    m_grid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid2->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid2->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid2->horizontalHeader()->setStretchLastSection(true);
    m_grid2->verticalHeader()->setDefaultSectionSize(std::max(twipsToPx(230), fontMetrics().height() + 4));
    m_grid2->setMouseTracking(true);
    m_grid2->viewport()->setMouseTracking(true);
    m_grid2->viewport()->installEventFilter(this);
    griglia->addWidget(m_grid2, 1, 2, 2, 1);
    const int largo = fontMetrics().horizontalAdvance(QStringLiteral("% RENDIMENTO ANNUO")) + 60;
    m_list1->setMinimumWidth(largo);
    m_grid2->setMinimumWidth(largo + 30);

    auto* fisse = new QHBoxLayout;
    fisse->addStretch(1);
    fisse->addWidget(new QLabel(QStringLiteral("Colonne fisse"), this));
    m_text1 = new QLineEdit(this);
    m_text1->setObjectName(QStringLiteral("Text1"));
    // One digit, so a layout fixes from 0 to 9 columns.
    m_text1->setMaxLength(1);
    m_text1->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("00")) + 12);
    CampoEdit::installa(m_text1, TipoCampo::Cifre);
    fisse->addWidget(m_text1);
    griglia->addLayout(fisse, 3, 2);
    principale->addLayout(griglia, 1);

    m_pctSitXcli = new QWidget(this);
    m_pctSitXcli->setObjectName(QStringLiteral("pctSitXcli"));
    auto* pannello = new QVBoxLayout(m_pctSitXcli);
    pannello->setContentsMargins(0, 0, 0, 0);
    m_chkMettiCatPesi = new QCheckBox(QStringLiteral("Non intestare con la Categoria e non esporre i pesi"),
                                      m_pctSitXcli);
    m_chkMettiCatPesi->setObjectName(QStringLiteral("chkMettiCatPesi"));
    pannello->addWidget(m_chkMettiCatPesi);
    auto* caratteri = new QHBoxLayout;
    caratteri->addWidget(new QLabel(QStringLiteral("Numero di caratteri per esporre il prodotto"), m_pctSitXcli));
    m_text2 = new QLineEdit(m_pctSitXcli);
    m_text2->setObjectName(QStringLiteral("Text2"));
    m_text2->setMaxLength(2);
    m_text2->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("000")) + 12);
    CampoEdit::installa(m_text2, TipoCampo::Cifre);
    m_text2->installEventFilter(this);
    caratteri->addWidget(m_text2);
    caratteri->addStretch(1);
    pannello->addLayout(caratteri);
    principale->addWidget(m_pctSitXcli);

    auto* comandi = new QHBoxLayout;
    comandi->addStretch(1);
    m_cmdGrd = rigaPulsanti<3>(this, comandi, QStringLiteral("CmdGrd"), {"&CONFERMA", "&ELIMINA", "&USCITA"}, 2);
    comandi->addStretch(1);
    principale->addLayout(comandi);
    m_lavviso1 = new QLabel(this);
    m_lavviso1->setObjectName(QStringLiteral("Lavviso1"));
    m_lavviso1->setMinimumWidth(fontMetrics().horizontalAdvance(kAvvisoCancella) + 10);
    principale->addWidget(m_lavviso1);

    m_ldrag2 = new QLabel(this);
    m_ldrag2->setObjectName(QStringLiteral("Ldrag2"));
    m_ldrag2->setFrameShape(QFrame::Box);
    m_ldrag2->hide();
    m_ldrag2->installEventFilter(this);

    setMouseTracking(true);
    m_chkMettiCatPesi->setChecked(m_opzione1 != 0);
    m_text2->setText(QString::number(m_opzione2));
    m_pctSitXcli->setVisible(m_sitXcli);

    // Emitted at each change of the text, typing included, not just at a choice from the list.
    // m_caricamento shuts it off while the code itself rewrites the combo.
    connect(m_cmbLayout, &QComboBox::currentTextChanged, this, [this] {
        if (!m_caricamento)
            caricaLayout(false);
    });
    connect(m_list1, &QListWidget::itemDoubleClicked, this, [this] { aggiungiColonna(); });
    connect(m_cmdTutto, &QPushButton::clicked, this, [this] { caricaLayout(true); });
    connect(m_cmdGrd[0], &QPushButton::clicked, this, [this] { conferma(); });
    connect(m_cmdGrd[1], &QPushButton::clicked, this, [this] { elimina(); });
    connect(m_cmdGrd[2], &QPushButton::clicked, this, [this] { reject(); });

    attiva();
}

// Runs the dialog and returns true when a layout was saved or deleted. The name is handed back in
// either case, so the caller's string changes even on false; the shared options are updated only
// for the client situation and only after a change.
bool GesColon::Apri(QWidget* owner, const QString& chiave, QString& nome)
{
    OpzioniColonne& s = opzioniColonne();
    GesColon w(chiave, nome, s.gyColonneOpz1, s.gyColonneOpz2, owner);
    CentraForm(&w);
    w.exec();
    nome = w.nome();
    if (w.modificato() && w.situazioneCliente()) {
        s.gyColonneOpz1 = w.opzione1();
        s.gyColonneOpz2 = w.opzione2();
    }
    return w.modificato();
}

// The titles from top to bottom: conferma turns this order into the saved one, and aggiungiColonna
// searches it for duplicates.
QStringList GesColon::colonneScelte() const
{
    QStringList r;
    for (int i = 0; i < m_scelte->rowCount(); ++i)
        r << m_scelte->item(i)->text();
    return r;
}

// The constructor has already loaded everything for the first showing, so only later showings of
// the same window read the layouts again.
void GesColon::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_attivata)
        attiva();
    m_attivata = true;
}

// Reloads names and catalogue, then selects the entry equal to m_nome, case included. With no
// match the blank entry 0 is taken, and caricaLayout then empties m_nome. If the names cannot be
// read, the window still works with the blank entry alone.
void GesColon::attiva()
{
    m_pctSitXcli->setVisible(m_sitXcli);
    m_caricamento = true;
    m_cmbLayout->clear();
    m_cmbLayout->addItem(QStringLiteral(" "));
    try {
        m_cmbLayout->addItems(NomiLayout(m_chiave));
    } catch (const ErroreDati& e) {
        MsgBox(e.testo(), vbExclamation, windowTitle());
    }
    int scelto = 0;
    for (int i = 1; i < m_cmbLayout->count(); ++i)
        if (m_cmbLayout->itemText(i) == m_nome)
            scelto = i;
    m_list1->clear();
    // Blank catalogue entries are not offered, but they stay in m_catalogo, which is passed whole
    // whenever codes and titles are converted.
    for (const QString& c : m_catalogo)
        if (!c.trimmed().isEmpty())
            m_list1->addItem(c);
    // Filling an empty combo already makes entry 0 current; passing through -1 makes the selection
    // below a real change whichever entry it picks.
    m_cmbLayout->setCurrentIndex(-1);
    m_caricamento = false;
    m_cmbLayout->setCurrentIndex(scelto);
    caricaLayout(false);
}

// With tutte the predefined codes and fixed columns are shown whatever the name. Otherwise a blank
// name leaves the grid as it is, and a name with no stored layout, or one that fails to read,
// shows the predefined ones. Nothing is written here: the result is only on screen until conferma.
void GesColon::caricaLayout(bool tutte)
{
    m_nome = m_cmbLayout->currentText().trimmed();
    if (!tutte && m_nome.isEmpty())
        return;
    QString codici = kLayoutPredefinito;
    m_colonneFisse = kColonneFissePredefinite;
    if (!tutte) {
        try {
            if (const auto l = LeggiLayout(m_chiave, m_nome)) {
                codici = l->campi;
                m_colonneFisse = l->colonneFisse;
            }
        } catch (const ErroreDati& e) {
            MsgBox(e.testo(), vbExclamation, windowTitle());
        }
    }
    m_text1->setText(QString::number(m_colonneFisse));
    mostraColonne(codici);
}

void GesColon::mostraColonne(const QString& codici)
{
    m_scelte->removeRows(0, m_scelte->rowCount());
    for (const QString& c : ColonneDaCodici(codici, m_catalogo))
        m_scelte->appendRow(new QStandardItem(c));
}

// Appends the current column at the bottom. A title already in the grid is ignored, so double
// clicks cannot put a column in twice.
void GesColon::aggiungiColonna()
{
    QListWidgetItem* voce = m_list1->currentItem();
    if (!voce)
        return;
    if (colonneScelte().contains(voce->text()))
        return;
    m_scelte->appendRow(new QStandardItem(voce->text()));
}

// Accepts 33 to 60, ends included: 32 and 61 are refused. A refusal is remembered in
// m_caratteriRespinti until a later call finds a good number, and the focus goes back to the box.
bool GesColon::validaCaratteri()
{
    const int n = int(ValoreNumerico(m_text2->text()));
    if (n >= 33 && n <= 60) {
        m_caratteriRespinti = false;
        return true;
    }
    m_caratteriRespinti = true;
    // The message and the return of the focus can themselves raise focus events; the flag keeps
    // the event filter from starting a second validation inside this one.
    m_inValidazione = true;
    MsgBox(kCaratteriErrati);
    m_text2->setFocus();
    m_inValidazione = false;
    return false;
}

void GesColon::conferma()
{
    // A button fired from the keyboard leaves the focus in the box, so its focus-out check has not
    // run and is done here. If the number was already refused, the save stops without repeating
    // the message.
    if (m_sitXcli && m_text2->hasFocus() && (m_caratteriRespinti || !validaCaratteri()))
        return;
    m_nome = m_cmbLayout->currentText().trimmed();
    const QString codici = CodiciDaColonne(colonneScelte(), m_catalogo);
    const QString fisse = m_text1->text().trimmed();
    // An empty box counts as no fixed columns.
    m_colonneFisse = IsNumeric(fisse) ? int(ValoreNumerico(fisse)) : 0;
    const Esito e = SalvaLayout(m_chiave, m_nome, codici, m_colonneFisse);
    if (!e) {
        MsgBox(e.testo(), vbExclamation, windowTitle());
        return;
    }
    // Reached only after the layout is stored: on a failed save the window stays open and the ini
    // file keeps the name it had.
    ScriviIni(percorsi().gsFileIni, QStringLiteral("LAYOUT"), m_chiave, m_nome);
    m_modificato = true;
    // The product-column options belong to the client situation: another
    // list's layout leaves them as they are.
    if (m_sitXcli) {
        m_opzione1 = m_chkMettiCatPesi->isChecked() ? 1 : 0;
        m_opzione2 = int(ValoreNumerico(m_text2->text()));
        // Both stored: the situation reads them again at its next opening.
        ScriviIni(percorsi().gsFileIni, QStringLiteral("PARAMETRI"), QStringLiteral("MettiCatPesi"),
                  QString::number(m_opzione1));
        ScriviIni(percorsi().gsFileIni, QStringLiteral("PARAMETRI"), QStringLiteral("CrtXprodotto"),
                  QString::number(m_opzione2));
    }
    accept();
}

// Deletes after a confirmation and leaves the window open. m_modificato is set at once, so Apri
// returns true even if the user then leaves with USCITA.
void GesColon::elimina()
{
    const QString nome = m_cmbLayout->currentText().trimmed();
    if (nome.isEmpty())
        return;
    if (MsgBox(QStringLiteral("Cancello il layout ") + nome, vbYesNo + vbQuestion,
               kNomeProdotto.toUpper() + QStringLiteral(" -ELIMINA LAYOUT"))
        != vbYes)
        return;
    const Esito e = EliminaLayout(m_chiave, nome);
    if (!e) {
        MsgBox(e.testo(), vbExclamation, windowTitle());
        return;
    }
    const int i = m_cmbLayout->findText(nome, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    // Index 0 is the blank entry and must remain. Removing the current item would change the text
    // and load another layout, so the name is put back with loading shut off: the deleted layout's
    // columns stay in the grid and can be saved again.
    if (i > 0) {
        m_caricamento = true;
        m_cmbLayout->removeItem(i);
        m_cmbLayout->setEditText(nome);
        m_caricamento = false;
    }
    m_modificato = true;
}

void GesColon::mouseMoveEvent(QMouseEvent* e)
{
    // Over the window background the hint line is cleared.
    if (!m_trascinando)
        avvisa(QString());
    QDialog::mouseMoveEvent(e);
}

// Accepting and rejecting both end here. A window closed in the middle of a move, for instance
// with Esc, must give back the mouse and the cursor, or the application would keep them.
void GesColon::done(int r)
{
    if (m_trascinando)
        fineTrascinamento();
    QDialog::done(r);
}

void GesColon::avvisa(const QString& testo)
{
    m_lavviso1->setText(testo);
}

// Qt stacks override cursors. Only the first call of a move pushes one and the later calls replace
// it, so the single restore in fineTrascinamento is enough.
void GesColon::puntatore(Qt::CursorShape forma)
{
    if (m_puntatore)
        QApplication::changeOverrideCursor(QCursor(forma));
    else
        QApplication::setOverrideCursor(QCursor(forma));
    m_puntatore = true;
}

// Works from the coordinates, since the label that holds the mouse lies under the pointer. Only
// the viewports count: headers and scroll bars are Altrove. In the grid, riga is -1 over the empty
// space below the rows.
GesColon::Zona GesColon::zona(const QPoint& globale, int* riga) const
{
    *riga = -1;
    QWidget* vg = m_grid2->viewport();
    const QPoint pg = vg->mapFromGlobal(globale);
    if (vg->rect().contains(pg)) {
        *riga = m_grid2->indexAt(pg).row();
        return Zona::Griglia;
    }
    QWidget* vl = m_list1->viewport();
    if (vl->rect().contains(vl->mapFromGlobal(globale)))
        return Zona::Lista;
    return Zona::Altrove;
}

// Picks up a row and hands the mouse to the label, which from here on receives the moves and the
// next click. The model is untouched until rilascia, so abandoning the move needs no undo.
void GesColon::iniziaTrascinamento(int riga, const QPoint& globale)
{
    if (riga < 0 || riga >= m_scelte->rowCount())
        return;
    m_grid2->selectRow(riga);
    m_rigaPresa = riga;
    // -99 means no row crossed yet, which differs from the -1 used for a pointer off the rows.
    m_bersaglio = -99;
    m_rigaMostrata = -99;
    m_trascinando = true;
    m_ldrag2->setText(m_scelte->item(riga)->text());
    m_ldrag2->resize(m_grid2->width(), m_grid2->rowHeight(riga));
    m_ldrag2->move(m_grid2->x(), mapFromGlobal(globale).y() - m_ldrag2->height() / 2);
    m_ldrag2->show();
    m_ldrag2->raise();
    m_ldrag2->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    // The button is already up during the move, and without tracking the label would get no move
    // events.
    m_ldrag2->setMouseTracking(true);
    m_ldrag2->grabMouse();
}

void GesColon::trascina(const QPoint& globale)
{
    if (!m_trascinando)
        return;
    m_ldrag2->move(m_grid2->x(), mapFromGlobal(globale).y() - m_ldrag2->height() / 2);
    int riga = -1;
    switch (zona(globale, &riga)) {
    case Zona::Griglia:
        if (riga < 0) {
            m_rigaMostrata = -1;
            puntatore(Qt::ForbiddenCursor);
            // m_rigaMostrata avoids setting cursor and hint again for each pixel inside one row.
            // It goes to -1 off the rows so that coming back to the same row refreshes both;
            // m_bersaglio instead keeps the last row crossed, for rilascia.
            avvisa(kAvvisoVietato);
        } else if (riga != m_rigaMostrata) {
            m_rigaMostrata = riga;
            m_bersaglio = riga;
            puntatore(riga != m_rigaPresa ? Qt::SizeAllCursor : Qt::ForbiddenCursor);
            avvisa(riga != m_rigaPresa ? kAvvisoSposta : kAvvisoOrigine);
        }
        break;
    case Zona::Lista:
        m_rigaMostrata = -1;
        puntatore(Qt::SizeAllCursor);
        avvisa(kAvvisoCancella);
        break;
    case Zona::Altrove:
        m_rigaMostrata = -1;
        puntatore(Qt::ForbiddenCursor);
        avvisa(kAvvisoVietato);
        break;
    }
}

// Over the list the column is removed, over the grid it is moved, and elsewhere the layout stays
// as it was.
void GesColon::rilascia(const QPoint& globale)
{
    if (!m_trascinando)
        return;
    int riga = -1;
    const Zona z = zona(globale, &riga);
    // Copied first because fineTrascinamento resets both fields.
    const int presa = m_rigaPresa;
    const int mostrato = m_bersaglio;
    fineTrascinamento();
    if (z == Zona::Lista) {
        m_scelte->removeRow(presa);
        if (m_scelte->rowCount() > 0)
            m_grid2->setCurrentIndex(m_scelte->index(0, 0));
        return;
    }
    if (z != Zona::Griglia || mostrato == -99)
        return;
    // Below the last row the last row crossed decides: with five rows, having crossed row 4 gives
    // row 4, the end, while row 0 or 1 gives the top.
    int bersaglio = riga;
    if (bersaglio < 0)
        bersaglio = mostrato > 1 ? m_scelte->rowCount() - 1 : 0;
    if (bersaglio == presa)
        return;
    // The target is the row's final index, with no correction for the row taken out: in A B C D,
    // moving row 0 to 2 leaves B C D and then gives B C A D.
    QList<QStandardItem*> r = m_scelte->takeRow(presa);
    m_scelte->insertRow(bersaglio, r);
    m_grid2->selectRow(bersaglio);
}

// Undoes all that iniziaTrascinamento and puntatore set up. It runs at every end of a move,
// whether or not the drop changes anything.
void GesColon::fineTrascinamento()
{
    m_trascinando = false;
    m_ldrag2->releaseMouse();
    m_ldrag2->hide();
    if (m_puntatore)
        QApplication::restoreOverrideCursor();
    m_puntatore = false;
    m_rigaPresa = -99;
    m_bersaglio = -99;
    m_rigaMostrata = -99;
}

// During a move the label's mouse events are consumed here; otherwise it starts moves, shows the
// hints and checks the character count.
bool GesColon::eventFilter(QObject* o, QEvent* e)
{
    if (o == m_ldrag2 && m_trascinando) {
        switch (e->type()) {
        case QEvent::MouseMove:
            trascina(static_cast<QMouseEvent*>(e)->globalPosition().toPoint());
            return true;
        case QEvent::MouseButtonRelease:
            rilascia(static_cast<QMouseEvent*>(e)->globalPosition().toPoint());
            return true;
        // The second click drops on its release. Its press, which arrives as a double click when
        // the user is quick, is swallowed.
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            return true;
        default:
            break;
        }
    }
    // A move starts on the release, not on the press; otherwise the release of the same click
    // would reach the label and drop the row at once.
    if (e->type() == QEvent::MouseButtonRelease && o == m_grid2->viewport() && !m_trascinando) {
        auto* me = static_cast<QMouseEvent*>(e);
        const int riga = m_grid2->indexAt(me->position().toPoint()).row();
        if (me->button() == Qt::LeftButton && riga >= 0) {
            iniziaTrascinamento(riga, me->globalPosition().toPoint());
            return true;
        }
    }
    if (e->type() == QEvent::MouseMove && !m_trascinando) {
        if (o == m_grid2->viewport())
            avvisa(kAvvisoGriglia);
        else if (o == m_list1->viewport())
            avvisa(kAvvisoLista);
        else if (o == m_cmdTutto)
            avvisa(kAvvisoTutto);
    }
    if (o == m_text2 && e->type() == QEvent::FocusOut && CambioFuocoVero(o, e) && !m_inValidazione && isVisible() && m_pctSitXcli->isVisible())
        validaCaratteri();
    if (o == m_text2 && e->type() == QEvent::FocusIn)
        m_text2->selectAll();
    return QDialog::eventFilter(o, e);
}

} // namespace vestra
