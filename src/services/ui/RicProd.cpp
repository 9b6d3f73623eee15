/*
 * Lets the user find products by code or description, sort them, edit them in place and hand one
 * back through gsCodiceScelto and gsDescrizioneScelta. The caller sets the mode, then the text,
 * then calls exec, which loads the window once and does not open without the product table.
 * Typing, filters and headings end in eseguiRicerca, which refills the model; abilitaPulsanti then
 * sets the buttons from the row count and the visible field. m_inAggiornamento mutes handlers
 * while code changes widgets, but a check box handler also lowers it, so one raise covers one
 * toggle.
 */
#include "services/ui/RicProd.h"
#include "services/ui/CampiRicerca.h"

#include "core/Impostazioni.h"
#include "core/Lookup.h"
#include "core/StatoCore.h"
#include "core/ui/Geometria.h"
#include "core/ui/RicercaProdotti.h"
#include "core/ui/kit/Kit.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/EditFields.h"
#include "platform/ui/Griglia.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Pulsanti.h"
#include "platform/ui/TestoAdattato.h"
#include "platform/ui/Twips.h"
#include "platform/db/Database.h"
#include "platform/util/Format.h"
#include "services/Csv.h"
#include "services/ui/EsportaCsv.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace vestra {

namespace {

// Indexed by the Col constants. Too many titles stop the build, but too few leave null entries and
// blank headings, so order and count are kept by hand.
const char* const kTitoli[NumeroColonneProdotti] = {
    "CODICE", "DESCRIZIONE", "CATEGORIA", "Ind Pr", "Ind Ct", "Gr 1", "Gr 2", "MON", "BC", "Gest. %", "Prom. %",
    "Tot. %", "Varie  %", "Prom. %", "Tot. %", "Spese %", "Colore", "Descrizione Ufficiale", "Macro Categoria",
    "Categoria AssoGestioni", "Cod. KRT"};

const QString kTitolo = QStringLiteral("GESTIONE PRODOTTI");
// This caption and the next are also state: azione and the grid's focus handling compare the
// button's text with them, so the button must be given these same constants.
const QString kXSeleziona = QStringLiteral("&X SELEZIONA");
const QString kXRicerca = QStringLiteral("&X RICERCA");
constexpr int kLunghezzaCodiceBase = 10;   // when the table declares no size
constexpr int kMassimaDescrizione = 60;

// Only the end is cut: "AB  " becomes "AB", while a blank in front stays because it is part of the
// code.
QString senzaBlankFinali(const QString& s)
{
    int n = s.size();
    while (n > 0 && s.at(n - 1).isSpace())
        --n;
    return s.left(n);
}

// A null percentage shows as an empty cell, not as 0.
QString numero(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    // Up to three decimals, as stored: a whole percentage shows no decimal
    // comma after it ("20", never "20,").
    return formatNumber(roundByFormat(v.toDouble(), 3), QString());
}

// The letters shown for the stored number. 2, shown as "C", is also the value the model treats as
// a closed product.
QString indPr(int noIndici)
{
    switch (noIndici) {
    case 0: return QStringLiteral("S");
    case 1: return QStringLiteral("N");
    case 2: return QStringLiteral("C");
    default: return QString::number(noIndici);
    }
}

// Shows the opposite of what is stored: "S" appears as "N" and "N" as "S", while other values pass
// unchanged. Editing works on the stored value.
QString indCt(const QString& tipo)
{
    if (tipo == QLatin1String("S"))
        return QStringLiteral("N");
    if (tipo == QLatin1String("N"))
        return QStringLiteral("S");
    return tipo;
}

// The category column edits through a list of the category codes, each in
// its own colour.
class DelegatoCategoria : public DelegatoTestoAdattato {
public:
    using DelegatoTestoAdattato::DelegatoTestoAdattato;
    // Only the category column gets the list. The two methods below recognise it by the editor's
    // type, not by the column, so another column given a combo box would be handled by them too.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& opt, const QModelIndex& index) const override
    {
        if (index.column() != ColCategoria)
            return DelegatoTestoAdattato::createEditor(parent, opt, index);
        auto* c = new QComboBox(parent);
        c->setObjectName(QStringLiteral("TDBDropDown2"));
        for (const CategoriaProdotto& cat : CategorieProdotti()) {
            c->addItem(cat.codice);
            if (cat.colore.isValid())
                c->setItemData(c->count() - 1, ColoreDaNumero(cat.colore.toInt()), Qt::ForegroundRole);
        }
        return c;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        // A category that is not in the list gives index -1, and the box opens with nothing
        // selected.
        if (auto* c = qobject_cast<QComboBox*>(editor))
            c->setCurrentIndex(c->findText(index.data(Qt::EditRole).toString()));
        else
            DelegatoTestoAdattato::setEditorData(editor, index);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* m, const QModelIndex& index) const override
    {
        if (auto* c = qobject_cast<QComboBox*>(editor))
            m->setData(index, c->currentText(), Qt::EditRole);
        else
            DelegatoTestoAdattato::setModelData(editor, m, index);
    }
};

} // namespace

// ---- Model -------------------------------------------------------------------------

int ModelloProdotti::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_righe.size());
}

int ModelloProdotti::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : NumeroColonneProdotti;
}

QVariant ModelloProdotti::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_righe.size())
        return QVariant();
    const RigaProdotto& r = m_righe.at(index.row());
    // Closed products stand out in every column, by a light red background and underlined text.
    const bool chiuso = r.noIndici == 2;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        // Display gives the converted text and edit the stored value, so an editor opens on the
        // raw 0, 1 or 2 and not on its letter. The two totals are computed from their pair at each
        // request and are not stored in the row.
        const bool mostra = role == Qt::DisplayRole;
        switch (index.column()) {
        case ColCodice: return r.codice;
        case ColDescrizione: return r.descrizione;
        case ColCategoria: return r.categoria;
        case ColIndPr: return mostra ? QVariant(indPr(r.noIndici)) : QVariant(r.noIndici);
        case ColIndCt: return mostra ? indCt(r.tipoCategoria) : r.tipoCategoria;
        case ColGruppo: return r.gruppo;
        case ColGruppo2: return r.gruppo2;
        case ColMoneta: return r.moneta;
        case ColBuoniCattivi: return r.buoniCattivi;
        case ColPerc1: return mostra ? QVariant(numero(r.perc1)) : r.perc1;
        case ColPerc2: return mostra ? QVariant(numero(r.perc2)) : r.perc2;
        case ColYPercTot: return TotalePercentuale(r.perc1, r.perc2);
        case ColPerc3: return mostra ? QVariant(numero(r.perc3)) : r.perc3;
        case ColPerc4: return mostra ? QVariant(numero(r.perc4)) : r.perc4;
        case ColZPercTot: return TotalePercentuale(r.perc3, r.perc4);
        case ColPercSpese: return mostra ? QVariant(numero(r.percSpese)) : r.percSpese;
        case ColColore: return r.colore;
        case ColDescrDitta: return r.descrDitta;
        case ColCategMacro: return r.categMacro;
        case ColCategAssoGest: return r.categAssoGest;
        case ColCodiceRKT: return r.codiceRKT;
        default: return QVariant();
        }
    }
    case Qt::ForegroundRole:
        if (r.colore.isValid())
            return ColoreDaNumero(r.colore.toInt());
        return QVariant();
    case Qt::BackgroundRole:
        if (chiuso)
            return QColor(255, 233, 233);
        return QVariant();
    case Qt::FontRole:
        if (chiuso) {
            QFont f;
            f.setUnderline(true);
            return f;
        }
        return QVariant();
    case Qt::TextAlignmentRole:
        switch (index.column()) {
        case ColPerc1: case ColPerc2: case ColYPercTot: case ColPerc3: case ColPerc4: case ColZPercTot:
        case ColPercSpese: case ColColore:
            return int(Qt::AlignRight | Qt::AlignVCenter);
        default:
            return QVariant();
        }
    default:
        return QVariant();
    }
}

QVariant ModelloProdotti::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || section < 0 || section >= NumeroColonneProdotti)
        return QAbstractTableModel::headerData(section, o, role);
    if (role == Qt::DisplayRole)
        return QString::fromUtf8(kTitoli[section]);
    // A role of its own tells which columns hold numbers. The two computed totals fall under the
    // default and are typed as text.
    if (role == kRuoloTipoCsv) {
        switch (section) {
        case ColIndPr: case ColPerc1: case ColPerc2: case ColPerc3: case ColPerc4: case ColPercSpese: case ColColore:
            return int(TipoValoreCsv::Numero);
        default:
            return int(TipoValoreCsv::Testo);
        }
    }
    return QVariant();
}

Qt::ItemFlags ModelloProdotti::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Both conditions are needed: edit mode, and a column the product rules let change. The totals
    // and other fixed columns depend on ColonnaModificabile here.
    if (m_modifica && index.isValid() && ColonnaModificabile(index.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

bool ModelloProdotti::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !m_modifica || !index.isValid() || index.row() >= m_righe.size())
        return false;
    RigaProdotto& r = m_righe[index.row()];
    QString errore;
    // The archive is written first, and the row changes only if that succeeds, so the grid does
    // not show a value that was refused. The record is named by the code the row still has;
    // applying the value first would lose the old code when the code itself is edited.
    if (!AggiornaCampoProdotto(r.codice, index.column(), value, &errore)) {
        if (!errore.isEmpty())
            Q_EMIT erroreModifica(errore);
        return false;
    }
    ApplicaCampoProdotto(r, index.column(), value);
    // The whole row is announced because one field can change others: a percentage its total, the
    // colour the text of every cell, noIndici the closed look.
    Q_EMIT dataChanged(this->index(index.row(), 0), this->index(index.row(), NumeroColonneProdotti - 1));
    return true;
}

void ModelloProdotti::imposta(QVector<RigaProdotto> righe)
{
    // The reset drops the grid's current row; eseguiRicerca makes the first one current
    // afterwards.
    beginResetModel();
    m_righe = std::move(righe);
    endResetModel();
}

// ---- Window ------------------------------------------------------------------------

RicProd::RicProd(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("RicProd"));
    setWindowTitle(kTitolo);
    setMinimumSize(twipsToPx(11000), twipsToPx(5300));
    auto* principale = new QVBoxLayout(this);

    auto* ricerca = new QHBoxLayout;
    m_lcod = new QLabel(QStringLiteral("Codice"), this);
    m_lcod->setObjectName(QStringLiteral("Lcod"));
    m_codTab = new QLineEdit(this);
    m_codTab->setObjectName(QStringLiteral("CodTab"));
    m_ldesc = new QLabel(QStringLiteral("Descriz."), this);
    m_ldesc->setObjectName(QStringLiteral("Ldesc"));
    m_descTab = new QLineEdit(this);
    m_descTab->setObjectName(QStringLiteral("DescTab"));
    for (QLineEdit* e : {m_codTab, m_descTab}) {
        CampoEdit::Opzioni o;
        o.avanzaPieno = false;
        CampoEdit::installa(e, TipoCampo::Maiuscolo, o);
        e->installEventFilter(this);
    }
    ricerca->addWidget(m_lcod);
    ricerca->addWidget(m_codTab);
    ricerca->addWidget(m_ldesc);
    ricerca->addWidget(m_descTab, 1);

    m_check1 = new QCheckBox(QStringLiteral("Gestione"), this);
    m_check1->setObjectName(QStringLiteral("Check1"));
    m_chkClose = new QCheckBox(QStringLiteral("Chiusi"), this);
    m_chkClose->setObjectName(QStringLiteral("chkClose"));
    ricerca->addWidget(m_check1);
    ricerca->addWidget(m_chkClose);

    m_frmDitta = new QGroupBox(QStringLiteral("Società"), this);
    m_frmDitta->setObjectName(QStringLiteral("frmDitta"));
    auto* ditte = new QHBoxLayout(m_frmDitta);
    m_chkDitta[0] = new QCheckBox(QStringLiteral("Orbelix"), m_frmDitta);
    m_chkDitta[1] = new QCheckBox(QStringLiteral("Corvel"), m_frmDitta);
    for (int i = 0; i < 2; ++i) {
        m_chkDitta[i]->setObjectName(QStringLiteral("chkDitta(%1)").arg(i));
        ditte->addWidget(m_chkDitta[i]);
        connect(m_chkDitta[i], &QCheckBox::toggled, this, [this, i] { dittaCambiata(i); });
    }
    m_cmdDitta = new QPushButton(QStringLiteral("&Cambia"), m_frmDitta);
    m_cmdDitta->setObjectName(QStringLiteral("cmdDitta"));
    m_cmdDitta->setAutoDefault(false);
    ditte->addWidget(m_cmdDitta);
    ricerca->addWidget(m_frmDitta);

    m_cmdExcel = new QPushButton(this);
    m_cmdExcel->setObjectName(QStringLiteral("cmdExcel"));
    m_cmdExcel->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    m_cmdExcel->setAutoDefault(false);
    ricerca->addWidget(m_cmdExcel);
    principale->addLayout(ricerca);

    m_griglia = new Griglia(this);
    m_griglia->setObjectName(QStringLiteral("TDBGrid2"));
    m_griglia->setTipo(Griglia::Tipo::Dati);
    // The order comes from a new search in clickIntestazione, so the grid must not sort the rows
    // by itself.
    m_griglia->setOrdinamentoAutomatico(false);
    m_modello = new ModelloProdotti(this);
    m_griglia->setModel(m_modello);
    m_griglia->setItemDelegate(new DelegatoCategoria(m_griglia));
    m_griglia->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_griglia->setSelectionMode(QAbstractItemView::SingleSelection);
    // Editing starts switched off; F5 turns it on through cambiaModifica.
    m_griglia->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_griglia->verticalHeader()->setDefaultSectionSize(m_griglia->fontMetrics().height() + 4);
    m_griglia->installEventFilter(this);
    principale->addWidget(m_griglia, 1);

    auto* riga = new QHBoxLayout;
    riga->addStretch(1);
    m_cmdRt = rigaPulsanti<3>(this, riga, QStringLiteral("cmdRt"), {"&CONFERMA", "&X SELEZIONA", "&USCITA"}, 2);
    principale->addLayout(riga);

    for (int i = 0; i < 3; ++i) {
        m_cmdRt[i]->installEventFilter(this);
        // The button's index is the action: 0 confirm, 1 the button with the changing caption, 2
        // exit. The double click below uses 3.
        connect(m_cmdRt[i], &QPushButton::clicked, this, [this, i] { azione(i); });
    }
    // Watched only so that a mouse press on them is noted in m_premutoConMouse, which keeps uscito
    // from switching fields.
    for (QWidget* w : std::initializer_list<QWidget*>{m_check1, m_chkClose, m_chkDitta[0], m_chkDitta[1], m_cmdDitta,
                                                      m_cmdExcel})
        w->installEventFilter(this);

    connect(m_griglia, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
        if (m_modello->modifica() || !i.isValid())
            return;
        // The flag keeps textChanged from searching: a new search would replace the list and move
        // the current row before azione reads it. The field gets the trimmed code, while azione
        // takes the row's code as stored.
        m_inAggiornamento = true;
        m_codTab->setText(m_modello->riga(i.row()).codice.trimmed());
        m_inAggiornamento = false;
        azione(3);
    });
    connect(m_griglia, &Griglia::intestazioneCliccata, this, &RicProd::clickIntestazione);
    connect(m_modello, &ModelloProdotti::erroreModifica, this,
            [](const QString& errore) { MsgBox(errore, vbOKOnly + vbExclamation, kTitolo); });

    connect(m_codTab, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!m_inAggiornamento) {
            // The second argument names the field searched, 1 for the code and 2 for the
            // description.
            impostaRicerca(t, 1);
            abilitaPulsanti();
        }
    });
    connect(m_descTab, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!m_inAggiornamento) {
            impostaRicerca(t, 2);
            abilitaPulsanti();
        }
    });
    connect(m_check1, &QCheckBox::toggled, this, [this](bool on) {
        // Lowering the flag here means that it mutes a single toggle. Code that raises it for a
        // check box must be sure that the box really changes, or the flag stays up and mutes the
        // next event.
        if (m_inAggiornamento) {
            m_inAggiornamento = false;
            return;
        }
        m_modoGestione = on ? 1 : 0;
        abilitaPulsanti();
    });
    connect(m_chkClose, &QCheckBox::toggled, this, [this] {
        if (m_inAggiornamento) {
            m_inAggiornamento = false;
            return;
        }
        impostaRicerca(m_codTab->text(), 1);
        abilitaPulsanti();
    });
    connect(m_cmdDitta, &QPushButton::clicked, this, [this] {
        // Swaps the one ticked firm for the other; the button is on show only while exactly one is
        // ticked. With box 0 ticked, box 1 is ticked first under the flag, then box 0 is cleared
        // and searches with box 1 alone. The reverse order would pass through a state with no
        // firm, which dittaCambiata undoes.
        m_inAggiornamento = true;
        const int spuntata = m_chkDitta[0]->isChecked() ? 0 : 1;
        m_chkDitta[1 - spuntata]->setChecked(true);    // only lowers the flag
        m_chkDitta[spuntata]->setChecked(false);       // searches
    });
    connect(m_cmdExcel, &QPushButton::clicked, this, [this] { EsportaDatiCsv(m_griglia, QStringLiteral("Prodotti")); });
}

// Packs two choices in one number: from 2 up the initial text is a description, below it a code,
// and the remainder is the management mode. So 3 means description with management, and 1 means
// code with management.
void RicProd::setPlModo(int modo)
{
    m_modoRichiesto = modo;
    m_modoGestione = modo >= 2 ? modo - 2 : modo;
}

void RicProd::setPlSqlRic(const QString& testo)
{
    // Reads the mode, so setPlModo has to be called before. Clearing the other text makes sure
    // that carica finds at most one of them filled.
    if (m_modoRichiesto < 2) {
        m_testoCodiceIniziale = testo;
        m_testoDescrizioneIniziale.clear();
    } else {
        m_testoDescrizioneIniziale = testo;
        m_testoCodiceIniziale.clear();
    }
}

bool RicProd::apriArchivio()
{
    // Repeats until the table can be read or the user cancels.
    for (;;) {
        QString errore;
        if (db().hasTable(QStringLiteral("TabProdotti"))) {
            bool ok = false;
            // A count over no rows costs nothing but still fails when the table exists and cannot
            // be read.
            db().scalar(QStringLiteral("SELECT COUNT(*) FROM TabProdotti WHERE 0"), {}, &ok);
            if (ok)
                return true;
            errore = db().lastError();
        } else {
            errore = db().isOpen() ? QStringLiteral("Tabella TabProdotti inesistente") : db().lastError();
        }
        if (MsgBox(errore, vbRetryCancel + vbExclamation, QStringLiteral("ERRORE IN APERTURA ARCHIVIO PRODOTTI"))
            != vbRetry)
            return false;
    }
}

// Loads on the first call only. After a cancelled opening it keeps returning false for this
// object, without asking again.
bool RicProd::prepara()
{
    if (!m_caricato)
        carica();
    return m_archivioAperto;
}

int RicProd::exec()
{
    if (!prepara())
        return QDialog::Rejected;
    return QDialog::exec();
}

void RicProd::done(int r)
{
    // accept and reject both end here. The geometry is saved only if carica got as far as
    // restoring it; otherwise a window never laid out would overwrite the saved one.
    if (m_caricato && m_archivioAperto)
        SalvaFinestra(this);
    QDialog::done(r);
}

void RicProd::carica()
{
    // Set before the archive is tried, so a failed opening counts as loaded and is not repeated.
    m_caricato = true;
    m_archivioAperto = apriArchivio();
    if (!m_archivioAperto)
        return;
    m_inAggiornamento = true;
    RipristinaFinestra(this);
    m_colonnaOrdinamento = ColCodice;
    m_pulsanteOrdinamento = 1;
    m_premutoConMouse = false;
    m_grigliaAttiva = false;
    // The boxes are preset without running their handlers.
    {
        // Blocking the signals is needed although m_inAggiornamento is up: the first handler to
        // run would lower it, and the next one would start a search on a half-prepared window.
        const QSignalBlocker b1(m_check1), b2(m_chkClose), b3(m_chkDitta[0]), b4(m_chkDitta[1]);
        m_check1->setChecked(m_modoGestione == 1);
        m_chkClose->setChecked(m_ancheChiusi != 0);
        m_chkDitta[0]->setChecked(true);
        // The second firm is ticked only for this network code. For the others the group is hidden
        // below, so the filter keeps the first firm alone.
        m_reteCRV = impostazioni().gsCodiceRete == QLatin1String("CRV");
        m_chkDitta[1]->setChecked(m_reteCRV);
    }
    m_cmdRt[0]->setText(QStringLiteral("&CONFERMA"));
    m_cmdRt[1]->setText(kXSeleziona);
    m_cmdRt[2]->setText(QStringLiteral("&USCITA"));
    kit::collegaGriglia(m_griglia, QStringLiteral("RicProd"));

    int lungCodice = LunghezzaDichiarata(QStringLiteral("TabProdotti"), QStringLiteral("Codice"));
    // A size of 0 or less means that none is declared.
    if (lungCodice <= 0)
        lungCodice = kLunghezzaCodiceBase;
    int lungDescrizione = LunghezzaDichiarata(QStringLiteral("TabProdotti"), QStringLiteral("Descrizione"));
    // A longer declared size is also cut to 60, unlike the code, whose size is taken as declared.
    if (lungDescrizione <= 0 || lungDescrizione > kMassimaDescrizione)
        lungDescrizione = kMassimaDescrizione;
    m_codTab->setMaxLength(lungCodice);
    // The larger of two widths, so the code fits with any font: for 10 characters, 1320 twips or
    // ten times the letter W plus 12 pixels.
    m_codTab->setFixedWidth(std::max(twipsToPx(120 * lungCodice + 120),
                                     m_codTab->fontMetrics().horizontalAdvance(QLatin1Char('W')) * lungCodice + 12));
    m_descTab->setMaxLength(lungDescrizione);

    // Emptied here because Escape and the close box do not pass through azione: without this they
    // would hand back the product of an earlier choice.
    statoCore().gsCodiceScelto.clear();
    statoCore().gsDescrizioneScelta.clear();

    m_frmDitta->setVisible(m_reteCRV);
    m_cmdRt[0]->hide();
    m_cmdRt[1]->hide();
    m_cmdRt[2]->show();
    m_cmdDitta->hide();

    // Exactly one of the two fields is left on show, the state that campoAttivo reads. A blank
    // description falls to the code field, even in a description mode.
    if (!m_testoDescrizioneIniziale.trimmed().isEmpty()) {
        m_descTab->show();
        m_ldesc->show();
        m_codTab->hide();
        m_lcod->hide();
        // Lowered before the text is set, so that the field's own handler works from here on.
        m_inAggiornamento = false;
        m_descTab->setText(m_testoDescrizioneIniziale);
        impostaRicerca(m_descTab->text(), 2);
        m_descTab->setFocus();
    } else {
        m_codTab->show();
        m_lcod->show();
        m_descTab->hide();
        m_ldesc->hide();
        m_inAggiornamento = false;
        m_codTab->setText(m_testoCodiceIniziale);
        // Searches explicitly because setting an empty text on an empty field emits no
        // textChanged, and the list would start without products.
        impostaRicerca(m_codTab->text(), 1);
        m_codTab->setFocus();
    }
    abilitaPulsanti();
}

// Takes a fresh picture of the text and all the boxes into m_filtro, which stays for
// clickIntestazione to search again in another order.
void RicProd::impostaRicerca(const QString& testo, int campo)
{
    m_filtro.testo = testo;
    m_filtro.campo = campo;
    m_filtro.ancheChiusi = m_chkClose->isChecked();
    m_filtro.reteCRV = m_reteCRV;
    m_filtro.dittaOrbelix = m_chkDitta[0]->isChecked();
    m_filtro.dittaCorvel = m_chkDitta[1]->isChecked();
    eseguiRicerca();
}

void RicProd::eseguiRicerca()
{
    m_filtro.colonnaOrdine = m_colonnaOrdinamento;
    // Button 1 means ascending and anything else descending.
    m_filtro.ascendente = m_pulsanteOrdinamento == 1;
    EsitoProdotti e;
    {
        // The inner block ends the busy cursor before a message box can open.
        BusyCursor attesa;
        e = CercaProdotti(m_filtro);
    }
    if (!e.ok) {
        // Never the previous list as if it were the result.
        m_modello->imposta({});
        MsgBox(e.errore, vbOKOnly + vbExclamation, kTitolo);
        return;
    }
    m_modello->imposta(std::move(e.righe));
    // The names are read whole: their columns take the width of the longest
    // (among the rows the grid measures), never less than they had.
    for (const int c : {int(ColDescrizione), int(ColDescrDitta)}) {
        const int prima = m_griglia->columnWidth(c);
        m_griglia->resizeColumnToContents(c);
        m_griglia->setColumnWidth(c, std::max(prima, m_griglia->columnWidth(c)));
    }
    // A current row is needed by azione, which takes its code from there. After an empty result
    // there is none, and azione uses the text typed.
    if (m_modello->rowCount() > 0)
        m_griglia->setCurrentIndex(m_modello->index(0, 0));
}

QLineEdit* RicProd::campoAttivo() const
{
    // isHidden tells only whether the field itself was hidden, so the answer is right even before
    // the window is shown, when isVisible would be false for both.
    if (!m_descTab->isHidden())
        return m_descTab;
    if (!m_codTab->isHidden())
        return m_codTab;
    return nullptr;
}

// Has to run after each search, since the row count decides. No rows with a typed code offers
// insertion; no rows otherwise leaves only the exit. One row with text offers management and,
// unless the management box is ticked, confirmation. Several rows, or one with an empty field,
// offer the move to the list.
void RicProd::abilitaPulsanti()
{
    QLineEdit* campo = campoAttivo();
    const bool testo = campo && !senzaBlankFinali(campo->text()).isEmpty();
    const int n = m_modello->rowCount();
    if (n == 0) {
        m_cmdRt[0]->hide();
        if (campo == m_codTab && testo) {
            m_cmdRt[1]->setText(QStringLiteral("&INSERISCI"));
            m_cmdRt[1]->show();
        } else {
            m_cmdRt[1]->hide();
        }
    } else if (n == 1 && testo) {
        m_cmdRt[0]->setText(QStringLiteral("&CONFERMA"));
        m_cmdRt[0]->setVisible(!m_check1->isChecked());
        m_cmdRt[1]->setText(QStringLiteral("&GESTISCI"));
        m_cmdRt[1]->show();
    } else {
        m_cmdRt[0]->hide();
        m_cmdRt[1]->setText(kXSeleziona);
        m_cmdRt[1]->show();
    }
}

// Turns a button or a double click into a result. The exit rejects, the button captioned "&X
// SELEZIONA" only moves the focus to the list, and everything else settles the code and then opens
// the editor or accepts.
void RicProd::azione(int indice)
{
    StatoCore& s = statoCore();
    s.gsCodiceScelto.clear();
    s.gsDescrizioneScelta.clear();
    // On exit this is what remains: the code typed, without its trailing blanks, and an empty
    // description.
    if (!m_codTab->isHidden())
        s.gsCodiceScelto = senzaBlankFinali(m_codTab->text());
    if (indice == 2) {
        reject();
        return;
    }
    // The caption decides what button 1 does, so with insertion or management showing it goes on
    // below.
    if (indice == 1 && m_cmdRt[1]->text() == kXSeleziona) {
        m_griglia->setFocus();
        return;
    }
    // The row picked is handed back as it is stored, blanks included: a
    // twin of its code in another shape is another product. With no row,
    // the code typed names its row by the rule.
    const QModelIndex corrente = m_griglia->currentIndex();
    const QString riga = corrente.isValid() ? m_modello->riga(corrente.row()).codice : QString();
    s.gsCodiceScelto = riga.trimmed().isEmpty() ? m_codTab->text().trimmed() : riga;
    QString trovato;
    QString descrizione;
    // The lookup gives the code as stored and its description. When nothing is found the typed
    // code stays, which is what lets a new product go on to the editor.
    CercaProdotto(s.gsCodiceScelto, &trovato, &descrizione);
    if (!trovato.isEmpty())
        s.gsCodiceScelto = trovato;
    if (s.gsCodiceScelto.trimmed().isEmpty())
        s.gsCodiceScelto = m_codTab->text().trimmed();
    s.gsDescrizioneScelta = descrizione;

    // Confirm hands the product back even in management mode; button 1 and the double click open
    // the editor there. Outside that mode all of them accept.
    if (indice != 0 && m_modoGestione == 1) {
        // The editor opens the row chosen as it is stored. A copy: the
        // opener blanks the hand-over first.
        const QString codice = s.gsCodiceScelto;
        ApriGestioneProdotti(this, codice);
        m_inAggiornamento = false;
        if (QLineEdit* campo = campoAttivo()) {
            // The editor may have made, changed or deleted the product: the
            // list shows the products as they are now, whether or not the
            // focus coming back runs the search.
            impostaRicerca(campo->text(), campo == m_codTab ? 1 : 2);
            abilitaPulsanti();
            campo->setFocus();
        }
        return;
    }
    accept();
}

// Makes the focused field the only one on show and searches by it, so moving between the fields
// changes what the list is filtered by.
void RicProd::entrato(QLineEdit* campo)
{
    m_grigliaAttiva = false;
    // A focus change caused by code that has raised the flag neither switches the fields nor
    // searches.
    if (m_inAggiornamento)
        return;
    const CampiRicerca campi{m_codTab, m_descTab, m_lcod, m_ldesc};
    campi.mostraSolo(campo);
    m_premutoConMouse = false;
    m_inAggiornamento = false;
    impostaRicerca(campo->text(), campi.eCodice(campo) ? 1 : 2);
    abilitaPulsanti();
}

void RicProd::uscito(QLineEdit* campo)
{
    // Left for the list (a click on it, "&X SELEZIONA") the search stays as
    // it is: an empty field would otherwise send the focus on to the other
    // field, and the list, all products on show, could never be reached.
    if (m_premutoConMouse || m_grigliaAttiva || campo->isHidden() || QApplication::focusWidget() == m_griglia)
        return;
    if (!campo->text().trimmed().isEmpty())
        return;
    // Leaving an empty field by keyboard brings up the other one: Tab from an empty code field
    // shows the description.
    QLineEdit* altro = CampiRicerca{m_codTab, m_descTab, m_lcod, m_ldesc}.mostraAltro(campo);
    m_inAggiornamento = true;
    altro->clear();
    // Lowered before the focus moves, because that move runs entrato, which must make the search
    // for the other field; with the flag up the list would keep the old filter.
    m_inAggiornamento = false;
    altro->setFocus();
}

void RicProd::dittaCambiata(int i)
{
    if (m_inAggiornamento) {
        m_inAggiornamento = false;
        return;
    }
    if (!m_chkDitta[0]->isChecked() && !m_chkDitta[1]->isChecked()) {
        // At least one firm stays chosen.
        m_inAggiornamento = true;
        // Ticking the box again calls this handler once more, which finds the flag up, lowers it
        // and returns. The firms are then as before, so no search is needed.
        m_chkDitta[i]->setChecked(true);
        return;
    }
    // A swap makes sense only with exactly one firm ticked, which is also what the swap button's
    // handler assumes.
    m_cmdDitta->setVisible(m_chkDitta[0]->isChecked() != m_chkDitta[1]->isChecked());
    impostaRicerca(m_codTab->text(), 1);
    abilitaPulsanti();
}

void RicProd::clickIntestazione(int colonna, Qt::MouseButton pulsante)
{
    // Marks the list as in use, so that uscito leaves an empty search field alone.
    m_grigliaAttiva = true;
    // The two totals are computed: the list cannot be ordered by them, and
    // clicking them keeps the order the list has.
    if (!ColonnaOrdinabile(colonna))
        return;
    // Left sorts upwards, other buttons downwards. The search repeats the last filter, so only the
    // order changes.
    m_pulsanteOrdinamento = pulsante == Qt::LeftButton ? 1 : 2;
    m_colonnaOrdinamento = colonna;
    eseguiRicerca();
    abilitaPulsanti();
}

// Switches three things that must agree: the model's editable flags, the grid's edit triggers and
// the selection, by cell while editing and by row otherwise. In edit mode a double click opens the
// cell's editor and no longer chooses the product. The red base colour tells the user which mode
// is on.
void RicProd::cambiaModifica()
{
    const bool on = !m_modello->modifica();
    m_modello->setModifica(on);
    m_griglia->setEditTriggers(on ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                          | QAbstractItemView::AnyKeyPressed
                                  : QAbstractItemView::NoEditTriggers);
    m_griglia->setSelectionBehavior(on ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
    QPalette p = m_griglia->palette();
    p.setColor(QPalette::Base, on ? QColor(255, 176, 176) : QApplication::palette().color(QPalette::Button));
    m_griglia->setPalette(p);
}

void RicProd::correggiDefault()
{
    QString errore;
    bool ok = false;
    {
        BusyCursor attesa;
        ok = CorreggiDefaultProdotti(&errore);
    }
    if (!ok)
        MsgBox(errore, vbOKOnly + vbExclamation, kTitolo);
}

bool RicProd::eventFilter(QObject* o, QEvent* e)
{
    const CampiRicerca campi{m_codTab, m_descTab, m_lcod, m_ldesc};
    // A field left for a click (on a button, a check box, the list): Qt
    // moves the focus before the press reaches the widget clicked.
    if (e->type() == QEvent::FocusOut && (o == m_codTab || o == m_descTab)
        && static_cast<QFocusEvent*>(e)->reason() == Qt::MouseFocusReason)
        m_premutoConMouse = true;
    // Comes after the test above because uscito reads m_premutoConMouse while the event is being
    // passed on.
    if (campi.smista(o, e, [this](QLineEdit* c) { entrato(c); }, [this](QLineEdit* c) { uscito(c); }))
        return QDialog::eventFilter(o, e);
    if (o == m_griglia) {
        if (e->type() == QEvent::FocusIn) {
            if (m_modello->rowCount() > 0) {
                m_grigliaAttiva = true;
                // While the list has the focus, the button's caption is the other one, so azione
                // goes on with the current row instead of moving the focus again.
                m_cmdRt[1]->setText(kXRicerca);
                if (!m_griglia->currentIndex().isValid())
                    m_griglia->setCurrentIndex(m_modello->index(0, 0));
            } else if (QLineEdit* campo = campoAttivo()) {
                // An empty list cannot hold the focus. Giving it back waits for the event loop, as
                // the present focus change is not finished yet, and is dropped if the field is
                // destroyed first.
                QTimer::singleShot(0, campo, [campo] { campo->setFocus(); });
            }
        } else if (e->type() == QEvent::FocusOut) {
            m_grigliaAttiva = false;
            // Only this caption is put back: one that a search has set in the meantime, such as
            // the insertion, has to stay.
            if (m_cmdRt[1]->text() == kXRicerca)
                m_cmdRt[1]->setText(kXSeleziona);
        } else if (e->type() == QEvent::KeyPress) {
            auto* ke = static_cast<QKeyEvent*>(e);
            if (ke->key() == Qt::Key_F5) {
                cambiaModifica();
                return true;
            }
            // Enter takes the same road as a double click and is consumed, even with no current
            // row. In edit mode it goes on to the grid.
            if ((ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) && !m_modello->modifica()) {
                const QModelIndex i = m_griglia->currentIndex();
                if (i.isValid())
                    Q_EMIT m_griglia->doubleClicked(i);
                return true;
            }
        }
    } else if (e->type() == QEvent::MouseButtonPress) {
        // Reached for the watched widgets other than the grid.
        m_premutoConMouse = true;
    }
    return QDialog::eventFilter(o, e);
}

void RicProd::keyPressEvent(QKeyEvent* e)
{
    // Arrives here only when the focused widget has not used the key itself.
    if (e->key() == Qt::Key_F9) {
        correggiDefault();
        e->accept();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Enter moves on, never closes the window nor beeps.
        focusNextChild();
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Gives the core a function that opens this window, so code there can start a product search
// without knowing the class. Each call builds a new window and drops what exec returns: the caller
// learns the outcome only from gsCodiceScelto and gsDescrizioneScelta.
void registraRicProd()
{
    ImpostaFinestraRicProd([](int modo, const QString& testo, int ancheChiusi) {
        RicProd w(QApplication::activeWindow());
        // The mode comes before the text, because setPlSqlRic files the text by it.
        w.setPlModo(modo);
        w.setPlSqlRic(testo);
        w.setPlAncheClose(ancheChiusi);
        w.exec();
    });
}

} // namespace vestra
