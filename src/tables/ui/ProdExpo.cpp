/*
 * Edits what the balance export needs: a grid of products and a grid of categories with their
 * positions, and a column of boxes with the other settings. A grid edit is written at once and the
 * grid is then read again, while the boxes reach the settings file only through Salva, which both
 * buttons call. Column 0 of each grid row carries the row number it was read with, and that
 * number, not the visible text, tells the save and delete calls which stored row is meant. The
 * event filter serves the grids, their headers and the boxes.
 */
#include "tables/ui/ProdExpo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/Percorsi.h"
#include "core/ui/Geometria.h"
#include "core/ui/MenuHooks.h"
#include "core/ui/TastiFunzione.h"
#include "platform/ui/EditFields.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TastiCella.h"
#include "platform/ui/Twips.h"
#include "platform/util/Convert.h"

namespace vestra {

namespace {

// Kept apart from the RIG cell because the user can edit that cell: when 5 is changed to 7, the
// save still has to name the stored row 5.
constexpr int kRuoloRiga = Qt::UserRole + 1;   // the row number a grid row had when read

// The drop-down of a code column: the codes (with their descriptions when
// given); the cell takes the code.
class DelegatoCodici : public QStyledItemDelegate {
public:
    // An empty descrizioni makes a list of bare codes, as the category grid uses it.
    DelegatoCodici(const QStringList& codici, const QStringList& descrizioni, QObject* padre)
        : QStyledItemDelegate(padre), m_codici(codici), m_descrizioni(descrizioni)
    {
    }
    QWidget* createEditor(QWidget* padre, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* c = new QComboBox(padre);
        c->setEditable(true);
        // The shown text and the item data differ: code AB with description ORO shows "AB  ORO"
        // and carries "AB", which is what setModelData writes to the cell.
        for (int i = 0; i < m_codici.size(); ++i)
            c->addItem(m_descrizioni.isEmpty() ? m_codici[i] : m_codici[i] + QStringLiteral("  ") + m_descrizioni.value(i),
                       m_codici[i]);
        return c;
    }
    void setEditorData(QWidget* e, const QModelIndex& i) const override
    {
        auto* c = static_cast<QComboBox*>(e);
        const int k = c->findData(i.data(Qt::EditRole).toString());
        c->setCurrentIndex(k);
        // A stored code that is no longer in the list is still shown, as plain text; otherwise
        // opening the editor would present an empty box.
        if (k < 0)
            c->setEditText(i.data(Qt::EditRole).toString());
    }
    void setModelData(QWidget* e, QAbstractItemModel* m, const QModelIndex& i) const override
    {
        auto* c = static_cast<QComboBox*>(e);
        // Looks up the text rather than the current index, since typing does not have to move the
        // index. A full entry "AB  ORO" gives its code AB; a typed " ab " matches no entry and
        // becomes AB by trimming and capitals.
        const int k = c->findText(c->currentText());
        m->setData(i, k >= 0 ? c->itemData(k).toString() : c->currentText().trimmed().toUpper());
    }

private:
    QStringList m_codici, m_descrizioni;
};

QTableWidget* nuovaGriglia(const QString& nome, const QStringList& titoli, QWidget* padre)
{
    auto* g = new QTableWidget(0, int(titoli.size()), padre);
    g->setObjectName(nome);
    g->setHorizontalHeaderLabels(titoli);
    g->verticalHeader()->hide();
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One whole row at a time, so the current row is the one the Delete key removes.
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->setDefaultSectionSize(g->fontMetrics().height() + 6);
    TastiCella::installa(g);
    return g;
}

QTableWidgetItem* cella(const QString& t, bool modificabile = true)
{
    auto* i = new QTableWidgetItem(t);
    if (!modificabile)
        i->setFlags(i->flags() & ~Qt::ItemIsEditable);
    return i;
}

} // namespace

ProdExpo::ProdExpo(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ProdExpo"));
    setWindowTitle(QStringLiteral("PRODOTTI DA ESPORTARE"));
    // The boxes run the shared keys themselves (every key goes to them first).
    escludiTastiFunzione(this);
    auto* principale = new QHBoxLayout(this);

    // The codes must be read before the delegates are made, because each delegate copies its list.
    // After an error the window still opens, with the lists as far as they were filled.
    try {
        for (const RigaProdExpo& p : ProdottiPerExport()) {
            m_codiciProdotto << p.codice;
            m_descrizioniProdotto << p.descrizione;
        }
        m_codiciCategoria = CategoriePerExport();
    } catch (const ErroreDati& e) {
        MsgBox(e.testo(), vbOKOnly + vbExclamation);
    }
    m_prodotti = nuovaGriglia(QStringLiteral("TDBGrid2"),
                              {QStringLiteral("CODICE"), QStringLiteral("DESCRIZIONE"), QStringLiteral("RIG"),
                               QStringLiteral("COL")},
                              this);
    // The grid does not own a column delegate; the window as parent deletes it.
    m_prodotti->setItemDelegateForColumn(0, new DelegatoCodici(m_codiciProdotto, m_descrizioniProdotto, this));
    m_prodotti->setColumnWidth(0, twipsToPx(900));
    m_prodotti->setColumnWidth(1, twipsToPx(3000));
    m_prodotti->setColumnWidth(2, twipsToPx(600));
    m_prodotti->setColumnWidth(3, twipsToPx(600));
    m_categorie = nuovaGriglia(QStringLiteral("TDBGrid1"), {QStringLiteral("CATEGORIA"), QStringLiteral("RIG")}, this);
    m_categorie->setItemDelegateForColumn(0, new DelegatoCodici(m_codiciCategoria, {}, this));
    m_categorie->setColumnWidth(0, twipsToPx(1500));
    m_categorie->setColumnWidth(1, twipsToPx(700));
    m_prodotti->setMinimumWidth(twipsToPx(5100 + 400));
    m_categorie->setMinimumWidth(twipsToPx(2200 + 400));
    // Delete and the function keys arrive at the grid itself, but mouse events on a header arrive
    // at the viewport of that header, so both need the filter.
    for (QTableWidget* g : {m_prodotti, m_categorie}) {
        g->installEventFilter(this);
        g->horizontalHeader()->viewport()->installEventFilter(this);
    }
    // Filling the grid raises itemChanged as well; without the flag a load would be saved back and
    // start another load.
    connect(m_prodotti, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* i) {
        if (!m_caricamento)
            rigaProdottoModificata(i->row());
    });
    connect(m_categorie, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* i) {
        if (!m_caricamento)
            rigaCategoriaModificata(i->row());
    });
    principale->addWidget(m_prodotti, 3);
    principale->addWidget(m_categorie, 1);

    auto* destra = new QVBoxLayout;
    // Makes box number i and stores it under that number, counted from 1. A lunghezza of 0 sets no
    // limit on text or width; a lunghezza of 2 allows two characters in a box at most four W plus
    // 8 pixels wide.
    auto campo = [this](int i, TipoCampo tipo, int lunghezza) {
        auto* t = new QLineEdit(this);
        t->setObjectName(QStringLiteral("Txt(%1)").arg(i));
        CampoEdit::installa(t, tipo);
        if (lunghezza > 0) {
            t->setMaxLength(lunghezza);
            t->setMaximumWidth(t->fontMetrics().horizontalAdvance(QString(lunghezza + 2, QLatin1Char('W'))) + 8);
        }
        t->installEventFilter(this);
        m_txt[size_t(i)] = t;
        return t;
    };
    auto* colonne = new QGroupBox(QStringLiteral("Colonne per XLS"), this);
    auto* gc = new QGridLayout(colonne);
    const char* voci[4] = {"Descrizione", "Saldo Attuale", "Saldo iniziale", "Investito eff."};
    // Box i belongs to voci[i - 1], and later to colonne[i - 1] of the settings.
    for (int i = 1; i <= 4; ++i) {
        gc->addWidget(new QLabel(QString::fromLatin1(voci[i - 1]), colonne), i - 1, 0);
        gc->addWidget(campo(i, TipoCampo::Cifre, 2), i - 1, 1);
    }
    destra->addWidget(colonne);
    auto* foglio = new QGroupBox(QStringLiteral("Nome foglio XLS"), this);
    (new QVBoxLayout(foglio))->addWidget(campo(5, TipoCampo::Maiuscolo, 15));
    destra->addWidget(foglio);
    auto* automatici = new QGroupBox(QStringLiteral("Movimenti Automatici"), this);
    auto* ga = new QHBoxLayout(automatici);
    ga->addWidget(new QLabel(QStringLiteral("Numero giorni da considerare"), automatici));
    ga->addWidget(campo(6, TipoCampo::Cifre, 2));
    destra->addWidget(automatici);
    auto* nomeFile = new QGroupBox(QStringLiteral("Nome file "), this);
    m_chkFoglio = new QCheckBox(QStringLiteral("per codice Cliente"), nomeFile);
    m_chkFoglio->setObjectName(QStringLiteral("chkFoglio"));
    (new QVBoxLayout(nomeFile))->addWidget(m_chkFoglio);
    destra->addWidget(nomeFile);
    destra->addWidget(new QLabel(QStringLiteral("File per il calcolo del Rendimento Medio"), this));
    destra->addWidget(campo(7, TipoCampo::Maiuscolo, 0));
    auto* rm = new QHBoxLayout;
    rm->addWidget(new QLabel(QStringLiteral("Foglio"), this));
    rm->addWidget(campo(8, TipoCampo::Maiuscolo, 15));
    rm->addWidget(new QLabel(QStringLiteral("Riga"), this));
    rm->addWidget(campo(9, TipoCampo::Cifre, 2));
    rm->addWidget(new QLabel(QStringLiteral("Col."), this));
    rm->addWidget(campo(10, TipoCampo::Cifre, 2));
    destra->addLayout(rm);
    destra->addWidget(new QLabel(QStringLiteral("File Excel"), this));
    destra->addWidget(campo(11, TipoCampo::Maiuscolo, 0));
    // Boxes 7 and 11 hold file paths; the event filter opens the file dialog for the same two
    // numbers.
    for (int i : {7, 11})
        m_txt[size_t(i)]->setToolTip(QStringLiteral("Doppio click per scegliere il file"));
    auto* pulsanti = new QHBoxLayout;
    const char* testi[2] = {"&AGGIORNA", "&USCITA"};
    for (int i = 0; i < 2; ++i) {
        m_command1[size_t(i)] = new QPushButton(QString::fromLatin1(testi[i]), this);
        m_command1[size_t(i)]->setObjectName(QStringLiteral("Command1(%1)").arg(i));
        m_command1[size_t(i)]->setAutoDefault(false);
        pulsanti->addWidget(m_command1[size_t(i)]);
    }
    connect(m_command1[0], &QPushButton::clicked, this, [this] { Salva(); });
    // Saves first and then closes, while the other button saves and leaves the window open.
    connect(m_command1[1], &QPushButton::clicked, this, [this] {
        Salva();
        accept();
    });
    destra->addLayout(pulsanti);
    destra->addStretch(1);
    principale->addLayout(destra);

    // Settings and rows.
    // A stored text longer than its box is shown whole: the box shows what
    // the export uses.
    const auto mostra = [this](int i, const QString& testo) {
        QLineEdit* t = m_txt[size_t(i)];
        // A line edit cuts a text at its maximum length, so the limit is raised before setText: a
        // sheet name of 20 characters lifts the limit of box 5 from 15 to 20.
        if (t->maxLength() < testo.size())
            t->setMaxLength(int(testo.size()));
        t->setText(testo);
    };
    const ImpostazioniEsportaSaldi s = LeggiImpostazioniEsportaSaldi(percorsi().gsFileIni);
    for (int i = 0; i < 4; ++i)
        mostra(i + 1, s.colonne[size_t(i)]);
    mostra(5, s.foglio);
    mostra(6, s.giorni);
    m_chkFoglio->setChecked(s.perCliente);
    mostra(7, s.fileRendimento);
    mostra(8, s.foglioRendimento);
    mostra(9, s.rigaRendimento);
    mostra(10, s.colonnaRendimento);
    mostra(11, s.fileGrafici);
    // Read back from the boxes rather than copied from s, so that a text a box alters on display
    // does not count as a change by the user. Salva passes it on as the earlier state.
    m_mostrate = caselle();
    caricaProdotti();
    caricaCategorie();
    ImpostaDimensioniProgetto(this, 11500, 6500);
    CentraForm(this);
}

void ProdExpo::mostraErrore(const Esito& e)
{
    MsgBox(e.testo(), vbOKOnly + vbExclamation, windowTitle());
}

// Rebuilds the whole grid in the order asked for. The order is not remembered: the reloads after a
// save or a deletion pass no arguments and so return to the default one.
void ProdExpo::caricaProdotti(int colonna, bool ascendente)
{
    // Stays set until the blank row is complete, since its cells raise itemChanged too.
    m_caricamento = true;
    m_prodotti->setRowCount(0);
    try {
        for (const RigaProdExpo& r : RigheProdExpo(colonna, ascendente)) {
            const int n = m_prodotti->rowCount();
            m_prodotti->insertRow(n);
            m_prodotti->setItem(n, 0, cella(r.codice));
            m_prodotti->item(n, 0)->setData(kRuoloRiga, r.riga);
            // Read only, because the description belongs to the product code; after a new code is
            // saved, the reload brings the matching text.
            m_prodotti->setItem(n, 1, cella(r.descrizione, false));
            m_prodotti->setItem(n, 2, cella(QString::number(r.riga)));
            m_prodotti->setItem(n, 3, cella(QString::number(r.colonna)));
        }
    } catch (const ErroreDati& e) {
        MsgBox(QStringLiteral("ERRORE IN APERTURA TABELLA 'PRODOTTI PER EXPORT'\n") + e.testo());
    }
    // The row where a new product is typed.
    const int n = m_prodotti->rowCount();
    m_prodotti->insertRow(n);
    // Each cell needs an item, even an empty one, because rigaProdottoModificata reads the items
    // without testing for null. Column 1 is again read only.
    for (int c = 0; c < 4; ++c)
        m_prodotti->setItem(n, c, cella(QString(), c != 1));
    // 0 marks a row that is not stored yet: the save receives 0 as the earlier number, and the
    // deletion ignores the row.
    m_prodotti->item(n, 0)->setData(kRuoloRiga, 0);
    m_caricamento = false;
}

// Works as caricaProdotti does, with two columns and no read-only one.
void ProdExpo::caricaCategorie(int colonna, bool ascendente)
{
    m_caricamento = true;
    m_categorie->setRowCount(0);
    try {
        for (const RigaCategExpo& r : RigheCategExpo(colonna, ascendente)) {
            const int n = m_categorie->rowCount();
            m_categorie->insertRow(n);
            m_categorie->setItem(n, 0, cella(r.codice));
            m_categorie->item(n, 0)->setData(kRuoloRiga, r.riga);
            m_categorie->setItem(n, 1, cella(QString::number(r.riga)));
        }
    } catch (const ErroreDati& e) {
        // The error is caught here, so the blank row is still added and the loading flag is
        // lowered again.
        mostraErrore(Esito::fallito(e.testo()));
    }
    const int n = m_categorie->rowCount();
    m_categorie->insertRow(n);
    m_categorie->setItem(n, 0, cella(QString()));
    m_categorie->setItem(n, 1, cella(QString()));
    m_categorie->item(n, 0)->setData(kRuoloRiga, 0);
    m_caricamento = false;
}

// Saves one grid row after a cell edit, taking all its values from the cells and the earlier
// number from column 0.
void ProdExpo::rigaProdottoModificata(int riga)
{
    RigaProdExpo r;
    r.codice = m_prodotti->item(riga, 0)->text().trimmed();
    r.riga = int(ValoreNumerico(m_prodotti->item(riga, 2)->text()));
    r.colonna = int(ValoreNumerico(m_prodotti->item(riga, 3)->text()));
    // A row is written once it has a product and a row number.
    if (r.codice.isEmpty() || r.riga <= 0)
        return;
    const int prima = m_prodotti->item(riga, 0)->data(kRuoloRiga).toInt();
    const Esito e = SalvaRigaProdExpo(prima, r);
    if (!e)
        mostraErrore(e);
    // Also runs after a failed save, so that the grid shows what is stored and not the refused
    // text.
    caricaProdotti();
}

void ProdExpo::rigaCategoriaModificata(int riga)
{
    RigaCategExpo r;
    r.codice = m_categorie->item(riga, 0)->text().trimmed();
    r.riga = int(ValoreNumerico(m_categorie->item(riga, 1)->text()));
    // The same condition as for products: code and row number must both be there, in whichever
    // order they are typed.
    if (r.codice.isEmpty() || r.riga <= 0)
        return;
    // Moving a category from row 3 to row 8 passes 3 as the earlier number and 8 inside r.
    const Esito e = SalvaRigaCategExpo(m_categorie->item(riga, 0)->data(kRuoloRiga).toInt(), r);
    if (!e)
        mostraErrore(e);
    caricaCategorie();
}

void ProdExpo::eliminaRigaProdotto(int riga)
{
    // A row outside the grid, such as -1 when no row is current, gives 0 and ends below, just as
    // the blank row does.
    const int numero = riga >= 0 && riga < m_prodotti->rowCount() ? m_prodotti->item(riga, 0)->data(kRuoloRiga).toInt() : 0;
    if (numero <= 0)
        return;
    // Deletes by the number read from the table, so text left unsaved in the RIG cell does not
    // point to another row.
    const Esito e = EliminaRigaProdExpo(numero);
    if (!e)
        mostraErrore(e);
    caricaProdotti();
}

void ProdExpo::eliminaRigaCategoria(int riga)
{
    // Same rule as in eliminaRigaProdotto: 0 stands for nothing to delete.
    const int numero =
        riga >= 0 && riga < m_categorie->rowCount() ? m_categorie->item(riga, 0)->data(kRuoloRiga).toInt() : 0;
    if (numero <= 0)
        return;
    const Esito e = EliminaRigaCategExpo(numero);
    if (!e)
        mostraErrore(e);
    caricaCategorie();
}

void ProdExpo::ordinaProdotti(int colonna, bool ascendente)
{
    // The grid column number is handed on unchanged as the sort column, so the reading function
    // has to count its columns as the grid does. Other numbers are ignored.
    if (colonna >= 0 && colonna < 4)
        caricaProdotti(colonna, ascendente);
}

void ProdExpo::ordinaCategorie(int colonna, bool ascendente)
{
    if (colonna >= 0 && colonna < 2)
        caricaCategorie(colonna, ascendente);
}

// The reverse of the filling at the end of the constructor: both must keep the same box number for
// the same setting. Texts are taken as they stand, with no check.
ImpostazioniEsportaSaldi ProdExpo::caselle() const
{
    ImpostazioniEsportaSaldi s;
    for (int i = 0; i < 4; ++i)
        s.colonne[size_t(i)] = m_txt[size_t(i + 1)]->text();
    s.foglio = m_txt[5]->text();
    s.giorni = m_txt[6]->text();
    s.perCliente = m_chkFoglio->isChecked();
    s.fileRendimento = m_txt[7]->text();
    s.foglioRendimento = m_txt[8]->text();
    s.rigaRendimento = m_txt[9]->text();
    s.colonnaRendimento = m_txt[10]->text();
    s.fileGrafici = m_txt[11]->text();
    return s;
}

void ProdExpo::Salva()
{
    const ImpostazioniEsportaSaldi s = caselle();
    ScriviImpostazioniEsportaSaldi(percorsi().gsFileIni, s, m_mostrate);
    // What was just saved becomes the earlier state, so a second Salva compares with this one and
    // not with the opening of the window.
    m_mostrate = s;
}

void ProdExpo::scegliFile(int box)
{
    // The export reads .xlsx and .ods workbooks; .xls is still offered.
    const QString scelto = QFileDialog::getOpenFileName(
        this, box == 7 ? QStringLiteral("FILE CON IL CALCOLO RENDIMENTO MEDIO") : QStringLiteral("FILE CON I GRAFICI"),
        percorsi().gsCartellaTesti,
        QStringLiteral("Cartelle di lavoro (*.xlsx *.ods *.xls);;Excel (*.xlsx *.xls);;OpenDocument (*.ods)"));
    // A cancelled dialog returns an empty path, which fileScelto ignores, so the box keeps its
    // text.
    fileScelto(box, scelto);
}

void ProdExpo::fileScelto(int box, const QString& percorso)
{
    // The path as chosen: capitals only for what is typed, so that a file
    // system that tells cases apart still finds the file.
    if (!percorso.isEmpty())
        m_txt[size_t(box)]->setText(QDir::toNativeSeparators(percorso));
}

// Returns true only for what is fully handled here; the rest goes on to the widget. Header clicks
// and focus changes are acted on and still passed on.
bool ProdExpo::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonRelease) {
        for (QTableWidget* g : {m_prodotti, m_categorie}) {
            if (o != g->horizontalHeader()->viewport())
                continue;
            if (!g->hasFocus())
                g->setFocus(Qt::MouseFocusReason);
            auto* m = static_cast<QMouseEvent*>(e);
            // The index is -1 to the right of the last column, and such a click sorts nothing.
            const int colonna = g->horizontalHeader()->logicalIndexAt(m->position().toPoint());
            if (colonna >= 0) {
                // The left button sorts ascending, another button descending.
                if (g == m_prodotti)
                    ordinaProdotti(colonna, m->button() == Qt::LeftButton);
                else
                    ordinaCategorie(colonna, m->button() == Qt::LeftButton);
            }
        }
    }
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Comes before the grid and box keys, so a shared function key works wherever the focus is
        // among the watched widgets.
        if (GestioneTastiFunzione(k, this))
            return true;
        if ((o == m_prodotti || o == m_categorie) && k->key() == Qt::Key_Delete) {
            // (while a cell is edited its editor has the keys)
            auto* g = static_cast<QTableWidget*>(o);
            if (g == m_prodotti)
                eliminaRigaProdotto(g->currentRow());
            else
                eliminaRigaCategoria(g->currentRow());
            return true;
        }
        for (int i = 1; i <= 11; ++i) {
            if (o != m_txt[size_t(i)])
                continue;
            int verso = 0;
            if (k->key() == Qt::Key_Up)
                verso = -1;
            else if (k->key() == Qt::Key_Down)
                verso = 1;
            // Keys other than Up and Down leave the loop and reach the box as normal typing.
            if (verso == 0)
                break;
            int n = i;
            // Steps through the boxes in a ring and skips disabled ones: Up from box 1 gives 0 and
            // wraps to 11, Down from 11 gives 12 and wraps to 1, and with box 4 disabled Down from
            // 3 ends at 5. Eleven steps lead back to the start, so the loop ends even if no other
            // box is enabled.
            for (int giri = 0; giri < 11; ++giri) {
                n += verso;
                if (n < 1)
                    n = 11;
                if (n > 11)
                    n = 1;
                if (m_txt[size_t(n)]->isEnabled())
                    break;
            }
            m_txt[size_t(n)]->setFocus(Qt::OtherFocusReason);
            m_txt[size_t(n)]->selectAll();
            return true;
        }
    }
    // Consumed here, so the box does not also select the word under the mouse.
    if (e->type() == QEvent::MouseButtonDblClick && (o == m_txt[7] || o == m_txt[11])) {
        scegliFile(o == m_txt[7] ? 7 : 11);
        return true;
    }
    if (e->type() == QEvent::FocusIn) {
        // With the whole text selected, the first typed character replaces the old value.
        for (int i = 1; i <= 11; ++i)
            if (o == m_txt[size_t(i)])
                m_txt[size_t(i)]->selectAll();
    }
    return QDialog::eventFilter(o, e);
}

// Must run before the menu entry is used, since it puts the opening function in the hook.
void registraProdExpo()
{
    menuHooks().apriProdExpo = [](QWidget* opener) {
        // The parent is the top-level window of the opener, or none for a null opener. The dialog
        // lives on the stack and is gone once exec returns.
        ProdExpo w(opener ? opener->window() : nullptr);
        w.exec();
    };
}

} // namespace vestra
