/*
 * Maintains named list types, each a set of categories, and chooses the one in use for the list
 * kind given at construction. A change of the name refills the left grid with that type's
 * categories and the right grid with those still selectable. Marks in the right grid say what to
 * add; adding, removing and deleting write through the table functions and then refill both grids.
 * Confirming stores the name in the running settings and in the ini file. The caller reads the
 * outcome from the selection flag, not from the dialog result.
 */
#include "tables/ui/GesTipEC.h"

#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/ui/Geometria.h"
#include "core/ui/kit/Kit.h"
#include "platform/ini/Ini.h"
#include "platform/ui/EditFields.h"
#include "platform/ui/Griglia.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Pulsanti.h"
#include "platform/ui/Twips.h"
#include "tables/TipiElenco.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace vestra {

namespace {

// Applied both to the name box and in tipoCorrente, so longer text cannot become a type name.
constexpr int kMassimoNome = 30;
// The mark lives only in the grid cell, with no other record of the selection: whatever refills
// the grid also drops the marks.
const QString kMarca = QStringLiteral("S");

// The three arrays run parallel and are indexed by the Sel column constants, so a change of column
// order has to be made in each of them.
const char* const kIntestazioni[NumeroColonneSelezionabili] = {"  S", " CODICE", "Ind", "Tot", "B/C"};
const char* const kSuggerimenti[NumeroColonneSelezionabili] = {
    " S=Pronta per la Selezione ", " Descrizione della Categoria ", " S=Svincolata dagli indici ",
    " Totalizzatore in Situazione per Cliente ", " Buoni/Cattivi per Prodotti ripartiti "};
const int kLarghezze[NumeroColonneSelezionabili] = {300, 4000, 300, 300, 340};   // twips

} // namespace

// Builds the window, restores its size and loads the stored type, so the object is ready to run
// when construction ends.
GesTipEC::GesTipEC(int tipoElenco, QWidget* parent) : QDialog(parent), m_tipoElenco(tipoElenco)
{
    setObjectName(QStringLiteral("GesTipEC"));
    setWindowTitle(QStringLiteral("TIPO ELENCO PER: ") + TitoloTipoElenco(tipoElenco));
    setMinimumWidth(twipsToPx(10660));
    auto* principale = new QHBoxLayout(this);

    // The type and its categories.
    auto* sinistra = new QVBoxLayout;
    auto* riga = new QHBoxLayout;
    riga->addWidget(new QLabel(QStringLiteral("Elenco"), this));
    m_cmbTipo = new QComboBox(this);
    m_cmbTipo->setObjectName(QStringLiteral("cmbTipo"));
    m_cmbTipo->setEditable(true);
    // A typed name does not enter the list by itself. The list holds only names read from the
    // table, which is how aggiungi and eliminaTipo tell a new type from a stored one.
    m_cmbTipo->setInsertPolicy(QComboBox::NoInsert);
    m_cmbTipo->lineEdit()->setMaxLength(kMassimoNome);
    m_cmbTipo->setMinimumWidth(fontMetrics().horizontalAdvance(QString(kMassimoNome, QLatin1Char('W'))) / 2 + 60);
    CampoEdit::installa(m_cmbTipo->lineEdit(), TipoCampo::Maiuscolo);
    riga->addWidget(m_cmbTipo, 1);
    sinistra->addLayout(riga);
    m_grid2 = new Griglia(this);
    m_grid2->setObjectName(QStringLiteral("TDBGrid2"));
    m_grid2->setOrdinamentoAutomatico(false);
    m_righeTipo = new QStandardItemModel(0, 2, this);
    m_grid2->setModel(m_righeTipo);
    m_grid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid2->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid2->horizontalHeader()->setStretchLastSection(true);
    m_grid2->installEventFilter(this);
    sinistra->addWidget(m_grid2, 1);
    principale->addLayout(sinistra, 2);

    // The categories still selectable.
    m_frame1 = new QGroupBox(QStringLiteral("CATEGORIE ANCORA SELEZIONABILI"), this);
    m_frame1->setObjectName(QStringLiteral("Frame1"));
    auto* frame = new QVBoxLayout(m_frame1);
    m_grid1 = new Griglia(m_frame1);
    m_grid1->setObjectName(QStringLiteral("Grid1"));
    // The row order comes from the query; a click on a heading reads the rows again in the new
    // order.
    m_grid1->setOrdinamentoAutomatico(false);
    m_selezionabili = new QStandardItemModel(0, NumeroColonneSelezionabili, this);
    for (int c = 0; c < NumeroColonneSelezionabili; ++c) {
        m_selezionabili->setHeaderData(c, Qt::Horizontal, QString::fromLatin1(kIntestazioni[c]));
        m_selezionabili->setHeaderData(c, Qt::Horizontal, QString::fromLatin1(kSuggerimenti[c]), Qt::ToolTipRole);
    }
    m_grid1->setModel(m_selezionabili);
    m_grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid1->setSelectionMode(QAbstractItemView::SingleSelection);
    const int w = fontMetrics().horizontalAdvance(QLatin1Char('W'));
    int totale = 0;
    for (int c = 0; c < NumeroColonneSelezionabili; ++c) {
        // The width in twips has a floor measured in letters. At 15 twips a pixel, 300 twips are
        // 20 pixels; with a W of 11 pixels the floor of 33 wins, while the code column gets the
        // larger of 266 and 132.
        m_grid1->setColumnWidth(c, std::max(twipsToPx(kLarghezze[c]), c == SelCodice ? w * 12 : w * 3));
        totale += m_grid1->columnWidth(c);
    }
    // Every column in view, with room for the row headings and the scroll bar.
    m_grid1->setMinimumWidth(totale + w * 3 + 30);
    m_grid1->installEventFilter(this);
    // The widths the user gave the selectable grid come back next time.
    kit::collegaGriglia(m_grid1, QStringLiteral("GesTipEC"));
    frame->addWidget(m_grid1, 1);
    auto* opzioni = new QHBoxLayout;
    const char* const didascalie[] = {"Tutte", "Nessuna", ""};
    for (int i = 0; i < 3; ++i) {
        m_option1[i] = new QRadioButton(QString::fromLatin1(didascalie[i]), m_frame1);
        m_option1[i]->setObjectName(QStringLiteral("Option1(%1)").arg(i));
        opzioni->addWidget(m_option1[i]);
    }
    // The third option is there to be checked by code: being exclusive with the other two, it
    // clears both when the selection is neither all nor none.
    m_option1[2]->hide();
    // The clicked signal also comes when the option is already checked, so "Tutte" can be applied
    // again after single rows were changed. Checking an option from code does not emit it.
    connect(m_option1[0], &QRadioButton::clicked, this, [this] { segnaTutte(0); });
    connect(m_option1[1], &QRadioButton::clicked, this, [this] { segnaTutte(1); });
    m_cmdInverti = new QPushButton(QStringLiteral("&Inverti Selezione"), m_frame1);
    m_cmdInverti->setObjectName(QStringLiteral("cmdInverti"));
    // Without this, Enter pressed in the name box could trigger the button.
    m_cmdInverti->setAutoDefault(false);
    opzioni->addWidget(m_cmdInverti);
    opzioni->addStretch(1);
    frame->addLayout(opzioni);
    auto* comandi = new QHBoxLayout;
    m_cmdAdd = new QPushButton(QStringLiteral("<-- &AGGIUNGI  "), m_frame1);
    m_cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
    m_cmdDelete = new QPushButton(QStringLiteral("&ELIMINA"), m_frame1);
    m_cmdDelete->setObjectName(QStringLiteral("cmdDelete"));
    for (QPushButton* b : {m_cmdAdd, m_cmdDelete}) {
        b->setAutoDefault(false);
        comandi->addWidget(b);
    }
    comandi->addStretch(1);
    m_cmdGrd = rigaPulsanti<2>(m_frame1, comandi, QStringLiteral("CmdGrd"), {"&SELEZIONA", "&USCITA"}, 1);
    frame->addLayout(comandi);
    principale->addWidget(m_frame1, 3);

    connect(m_cmdInverti, &QPushButton::clicked, this, [this] { segnaTutte(2); });
    connect(m_cmdAdd, &QPushButton::clicked, this, [this] { aggiungi(); });
    connect(m_cmdDelete, &QPushButton::clicked, this, [this] { eliminaTipo(); });
    connect(m_cmdGrd[0], &QPushButton::clicked, this, [this] { seleziona(); });
    // Leaves through accept, so the cleared flag is what tells the caller that nothing was chosen.
    connect(m_cmdGrd[1], &QPushButton::clicked, this, [this] {
        m_selezionato = false;
        accept();
    });
    connect(m_grid2, &QAbstractItemView::doubleClicked, this, [this] { togli(); });
    // A click on a row reverses its mark; clicks on the headings or outside the rows are ignored.
    connect(m_grid1, &Griglia::premuto, this, [this](CellaGriglia cella, Qt::MouseButton, bool intestazione) {
        if (!intestazione && cella.riga >= 0)
            marca(cella.riga, m_selezionabili->data(m_selezionabili->index(cella.riga, SelMarca)).toString() != kMarca);
    });
    // The mark column does not sort. The left button sorts ascending, another button descending,
    // and the refill loses the marks set so far.
    connect(m_grid1, &Griglia::intestazioneCliccata, this, [this](int colonna, Qt::MouseButton pulsante) {
        if (colonna < SelCodice || colonna > SelBuoniCattivi)
            return;
        m_colonnaOrdine = colonna;
        m_discendente = pulsante != Qt::LeftButton;
        riempiSelezionabili();
    });
    // Runs at each typed character as well as at a choice from the list. The flag holds it back
    // while the list is being loaded.
    connect(m_cmbTipo, &QComboBox::currentTextChanged, this, [this] {
        if (!m_caricamento)
            aggiorna();
    });

    // Opening: without a stored size, tall enough for a list of categories
    // in each grid.
    resize(std::max(minimumWidth(), sizeHint().width()), std::max(sizeHint().height(), twipsToPx(6600)));
    RipristinaFinestra(this);
    // Each list kind has its own key: kind 3 reads TIPOEC3. A missing or blank value falls back to
    // "TUTTO".
    QString tipo = LeggiIni(percorsi().gsFileIni, QStringLiteral("PARAMETRI"),
                            QStringLiteral("TIPOEC%1").arg(m_tipoElenco));
    if (tipo.trimmed().isEmpty())
        tipo = QStringLiteral("TUTTO");
    // Raised so that filling the box does not refill the grids at each step; a single aggiorna
    // follows once the name is settled.
    m_caricamento = true;
    caricaTipi();
    // The match is on the whole name and on case. A remembered type no longer in the table is not
    // found, and the box opens empty.
    m_cmbTipo->setCurrentIndex(m_cmbTipo->findText(tipo, Qt::MatchFixedString | Qt::MatchCaseSensitive));
    if (m_cmbTipo->currentIndex() < 0)
        m_cmbTipo->setEditText(QString());
    m_caricamento = false;
    aggiorna();
}

// The one reading of the name that the other methods use, so blanks around it do not make a
// different type.
QString GesTipEC::tipoCorrente() const
{
    return m_cmbTipo->currentText().left(kMassimoNome).trimmed();
}

// Shows the message of a failed operation and returns true, so a caller can stop with a single
// test.
bool GesTipEC::errore(const Esito& e)
{
    if (e)
        return false;
    MsgBox(e.testo(), vbExclamation, windowTitle());
    return true;
}

// Reloads the names but keeps the text in the box, which clearing the list would lose. If the
// reading fails the list stays empty and the text is still put back.
void GesTipEC::caricaTipi()
{
    const QString testo = m_cmbTipo->currentText();
    const bool prima = m_caricamento;
    m_caricamento = true;
    m_cmbTipo->clear();
    try {
        m_cmbTipo->addItems(TipiElenco());
    } catch (const ErroreDati& e) {
        MsgBox(e.testo(), vbExclamation, windowTitle());
    }
    m_cmbTipo->setEditText(testo);
    // The earlier value is restored instead of false because the constructor calls this with the
    // flag already raised and needs it to stay so.
    m_caricamento = prima;
}

// Brings buttons and grids in line with the current name; to be called after any change to the
// stored categories. An empty name disables adding and deleting.
void GesTipEC::aggiorna()
{
    const QString tipo = tipoCorrente();
    m_cmdDelete->setEnabled(!tipo.isEmpty());
    m_cmdAdd->setEnabled(!tipo.isEmpty());
    // Removing the rows, unlike clearing the model, keeps its columns.
    m_righeTipo->removeRows(0, m_righeTipo->rowCount());
    m_righeTipo->setHeaderData(0, Qt::Horizontal, QStringLiteral("Codice"));
    m_righeTipo->setHeaderData(1, Qt::Horizontal,
                               tipo.isEmpty() ? QString() : QStringLiteral("CATEGORIE DI  '") + tipo + QLatin1Char('\''));
    try {
        for (const QString& c : CategorieTipoElenco(tipo))
            m_righeTipo->appendRow({new QStandardItem(tipo), new QStandardItem(c)});
    } catch (const ErroreDati& e) {
        MsgBox(e.testo(), vbExclamation, windowTitle());
    }
    // Runs even when the left grid could not be read, so the right grid does not keep rows of the
    // previous name.
    riempiSelezionabili();
}

// Reads the selectable categories again in the order last chosen from the headings. The marks
// start empty, and the first row becomes current so that the S and Space keys have a row to work
// on.
void GesTipEC::riempiSelezionabili()
{
    m_selezionabili->removeRows(0, m_selezionabili->rowCount());
    try {
        for (const CategoriaSelezionabile& c :
             CategorieSelezionabili(tipoCorrente(), m_tipoElenco, m_colonnaOrdine, m_discendente)) {
            // The items must follow the order of the Sel constants, since the cells are later read
            // back by those indexes.
            QList<QStandardItem*> r{new QStandardItem(), new QStandardItem(c.codice), new QStandardItem(c.tipo),
                                    new QStandardItem(c.totale), new QStandardItem(c.buoniCattivi)};
            for (int i : {int(SelMarca), int(SelTipo), int(SelTotale), int(SelBuoniCattivi)})
                r[i]->setTextAlignment(Qt::AlignCenter);
            m_selezionabili->appendRow(r);
        }
    } catch (const ErroreDati& e) {
        MsgBox(e.testo(), vbExclamation, windowTitle());
    }
    if (m_selezionabili->rowCount() > 0)
        m_grid1->setCurrentIndex(m_selezionabili->index(0, SelCodice));
}

// Rows out of range are ignored, which covers the -1 that a key press gives when no row is
// current.
void GesTipEC::marca(int riga, bool on)
{
    if (riga < 0 || riga >= m_selezionabili->rowCount())
        return;
    m_selezionabili->setData(m_selezionabili->index(riga, SelMarca), on ? kMarca : QString());
}

// Mode 0 marks every row, 1 clears them and 2 inverts: marked, unmarked, marked becomes unmarked,
// marked, unmarked.
void GesTipEC::segnaTutte(int modo)
{
    for (int r = 0; r < m_selezionabili->rowCount(); ++r) {
        const bool segnata = m_selezionabili->data(m_selezionabili->index(r, SelMarca)).toString() == kMarca;
        marca(r, modo == 0 || (modo == 2 && !segnata));
    }
    if (modo == 2)
        m_option1[2]->setChecked(true);
}

void GesTipEC::aggiungi()
{
    const QString tipo = tipoCorrente();
    if (tipo.isEmpty())
        return;
    QStringList categorie;
    for (int r = 0; r < m_selezionabili->rowCount(); ++r)
        if (m_selezionabili->data(m_selezionabili->index(r, SelMarca)).toString() == kMarca)
            categorie << m_selezionabili->data(m_selezionabili->index(r, SelCodice)).toString();
    // Judged against the loaded names before they are reloaded. The names are read again only when
    // a new type received at least one category; a new name with nothing marked does not enter the
    // list.
    const bool nuovo = m_cmbTipo->findText(tipo, Qt::MatchFixedString | Qt::MatchCaseSensitive) < 0;
    if (errore(AggiungiCategorieTipoElenco(tipo, categorie)))
        return;
    if (nuovo && !categorie.isEmpty())
        caricaTipi();
    aggiorna();
}

// Takes the current category out of the type, by double click or the Delete key. The second column
// holds the category; the first repeats the type name.
void GesTipEC::togli()
{
    const QString tipo = tipoCorrente();
    const QModelIndex i = m_grid2->currentIndex();
    if (tipo.isEmpty() || !i.isValid() || m_righeTipo->rowCount() == 0)
        return;
    const QString categoria = m_righeTipo->data(m_righeTipo->index(i.row(), 1)).toString().trimmed();
    if (errore(TogliCategoriaTipoElenco(tipo, categoria)))
        return;
    aggiorna();
    // Focus returns to the grid so that the Delete key can be used again.
    m_grid2->setFocus();
}

// A name that is not in the list has nothing to delete: it is just cleared from the box, without a
// question.
void GesTipEC::eliminaTipo()
{
    const QString tipo = tipoCorrente();
    if (m_cmbTipo->findText(tipo, Qt::MatchFixedString | Qt::MatchCaseSensitive) < 0) {
        m_cmbTipo->setEditText(QString());
        return;
    }
    if (MsgBox(QStringLiteral("Cancello il Tipo Elenco '") + tipo + QStringLiteral("' "), vbYesNo + vbQuestion,
               QStringLiteral("CANCELLAZIONE"))
        != vbYes)
        return;
    if (errore(EliminaTipoElenco(tipo)))
        return;
    // Must come before caricaTipi, which puts back whatever text it finds: in the other order the
    // deleted name would reappear in the box.
    m_cmbTipo->setEditText(QString());
    caricaTipi();
    aggiorna();
}

void GesTipEC::seleziona()
{
    m_selezionato = false;
    const QString tipo = tipoCorrente();
    if (tipo.isEmpty())
        return;
    // The left grid shows what is stored for the name, so a name just typed, with no categories
    // added yet, is refused here.
    if (m_righeTipo->rowCount() == 0) {
        MsgBox(QStringLiteral("TIPO ELENCO SENZA CATEGORIE"));
        m_grid1->setFocus();
        return;
    }
    // The settings array is written only for kinds 0 to 15. The ini key, the same one the
    // constructor reads, is written for any kind.
    if (m_tipoElenco >= 0 && m_tipoElenco < 16)
        modificaImpostazioni().gasTipoEC[size_t(m_tipoElenco)] = tipo;
    ScriviIni(percorsi().gsFileIni, QStringLiteral("PARAMETRI"), QStringLiteral("TIPOEC%1").arg(m_tipoElenco), tipo);
    // Set only at the end, so each early return above leaves the window open with nothing
    // selected.
    m_selezionato = true;
    accept();
}

bool GesTipEC::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(e);
        if (o == m_grid2 && ke->key() == Qt::Key_Delete) {
            togli();
            return true;
        }
        // S marks the current row and Space clears it, then both move one row down, so a run of
        // rows can be handled by repeating the key. On the last row the position stays. The key is
        // consumed and does not reach the grid's own key handling.
        if (o == m_grid1 && (ke->key() == Qt::Key_S || ke->key() == Qt::Key_Space)) {
            const int r = m_grid1->currentIndex().row();
            marca(r, ke->key() == Qt::Key_S);
            if (r + 1 < m_selezionabili->rowCount())
                m_grid1->setCurrentIndex(m_selezionabili->index(r + 1, SelCodice));
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// Both buttons close through accept, so Rejected means that the window was dismissed in another
// way and counts as no selection. The window geometry is saved in either case.
void GesTipEC::done(int r)
{
    if (r == QDialog::Rejected)
        m_selezionato = false;
    SalvaFinestra(this);
    QDialog::done(r);
}

// Returns true only when a type was confirmed; the chosen name is then found in the settings.
bool GesTipEC::Apri(QWidget* opener, int tipoElenco)
{
    GesTipEC w(tipoElenco, opener);
    w.exec();
    return w.selezionato();
}

} // namespace vestra
