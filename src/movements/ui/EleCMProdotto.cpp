/*
 * Runs a dialog that takes a product, its unit value, a reference cost and a limit, and lists the
 * average-cost rows worked out from them, with an optional print. The event filter turns focus
 * changes and keys in the four numbered fields into calls that check the field left, record the
 * field entered or move between fields. Checking the product fills both figures and sets m_indice,
 * which the calculation reads in place of the box text. The calculation fills the table model
 * behind the grid, and the print takes its rows from that same model. Two flags, m_premuto and
 * m_inErrore, hold back field checks while the window closes or an error message is open.
 */
#include "core/db/Prodotti.h"
#include "movements/ui/EleCMProdotto.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "core/CodiciTabelle.h"
#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "core/StatoCore.h"
#include "core/lookups/Indici.h"
#include "core/ui/CasellaCodice.h"
#include "core/ui/Geometria.h"
#include "core/ui/MenuHooks.h"
#include "core/ui/ModuliStampa.h"
#include "core/ui/RicercaProdotti.h"
#include "core/ui/kit/Kit.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Griglia.h"
#include "platform/ui/EditFields.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Format.h"
#include "platform/util/SubRoutines.h"
#include "services/ui/Gstampe.h"

namespace vestra {

namespace {

QString titolo()
{
    return QCoreApplication::applicationName().toUpper();
}

// A field read as a number ("," or "." as decimal separator); 0 when it is
// not one.
double numeroCampo(const QLineEdit* t)
{
    // The figure kept behind the box wins over its text, which may be rounded.
    if (const std::optional<double> v = CifraMostrata(t))
        return *v;
    bool ok = false;
    const double v = parseNumber(t->text().trimmed(), &ok);
    return ok ? v : 0.0;
}

// A unit value as the window writes it into a field, in the program's form.
QString testoValore(double v)
{
    // A figure that is not negative gets a blank where the minus sign would stand, so 12,5 is
    // written " 12,5". The readers here trim the text before parsing it.
    QString t = formatNumber(v, QString());
    return v >= 0 ? QLatin1Char(' ') + t : t;
}

} // namespace

// ---- Model ----------------------------------------------------------------------

int ModelloCostoMedio::rowCount(const QModelIndex& parent) const
{
    // A table has no rows under a cell, so a valid parent counts none; columnCount follows the
    // same rule.
    return parent.isValid() ? 0 : int(m_righe.size());
}

int ModelloCostoMedio::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : CmNumeroColonne;
}

QVariant ModelloCostoMedio::data(const QModelIndex& index, int role) const
{
    // Only the row is checked against the list. A row with fewer texts than columns shows blanks,
    // since value() gives an empty string past its end.
    if (!index.isValid() || index.row() >= m_righe.size())
        return {};
    if (role == Qt::DisplayRole)
        return m_righe.at(index.row()).value(index.column());
    return {};
}

QVariant ModelloCostoMedio::headerData(int section, Qt::Orientation o, int role) const
{
    if (o == Qt::Horizontal && role == Qt::DisplayRole)
        return IntestazioneCostoMedio(section);
    return {};
}

void ModelloCostoMedio::imposta(QVector<QStringList> righe)
{
    // The swap must stay between the two reset calls: they make the attached view drop what it
    // knows of the old rows, whose number may differ.
    beginResetModel();
    m_righe = std::move(righe);
    endResetModel();
}

// ---- Window ---------------------------------------------------------------------

EleCMProdotto::EleCMProdotto(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("EleCMProdotto"));
    setWindowTitle(QStringLiteral("ELENCO COSTO MEDIO PER PRODOTTO"));
    QFont fisso(QStringLiteral("Courier New"));
    fisso.setStyleHint(QFont::Monospace);
    fisso.setPointSizeF(9);

    auto etichetta = [this](const QString& testo, int left, int top, int width) {
        auto* l = new QLabel(testo, this);
        MuoviTwips(l, left, top, width, 300);
        return l;
    };
    etichetta(QStringLiteral("Prodotto"), 60, 90, 800);
    etichetta(QStringLiteral("Indice attuale"), 5550, 90, 1200);
    etichetta(QStringLiteral("Costo medio"), 60, 510, 1000);
    etichetta(QStringLiteral("Scostamento limite"), 2550, 510, 1550);
    // Positions and widths are in twips, max in characters. Entry 0 is a filler, so that the index
    // is the field number used throughout, 1 to 4.
    const struct {
        int left, top, width, max;
    } campi[5] = {{0, 0, 0, 0}, {900, 60, 1000, 13}, {6750, 60, 1300, 14}, {1100, 480, 1300, 14}, {4150, 480, 1000, 10}};
    const QColor giallo = ColoreDaNumero(impostazioni().glColoreEvidenza);
    for (int i = 1; i <= 4; ++i) {
        auto* t = new QLineEdit(this);
        t->setObjectName(QStringLiteral("Txt(%1)").arg(i));
        t->setFont(fisso);
        t->setMaxLength(campi[i].max);
        MuoviTwips(t, campi[i].left, campi[i].top, campi[i].width, 345);
        QPalette p = t->palette();
        p.setColor(QPalette::Base, i == 1 ? giallo : QColor(Qt::white));
        t->setPalette(p);
        t->installEventFilter(this);
        // textEdited comes from the user's typing and not from setText, so putting the capitals
        // back below does not call this again.
        connect(t, &QLineEdit::textEdited, this, [this, t] {
            if (m_riempimento)
                return;
            // Letters are kept in capitals.
            const int cursore = t->cursorPosition();
            const QString maiuscolo = t->text().toUpper();
            // setText sends the cursor to the end, so its place is put back; otherwise typing in
            // the middle of a text would jump.
            if (maiuscolo != t->text()) {
                t->setText(maiuscolo);
                t->setCursorPosition(cursore);
            }
            // A full box moves on by itself: the 13th character of the product code leads to field
            // 2, and the 10th of the limit wraps round to the first editable field.
            if (t->text().size() >= t->maxLength())
                SpostaCampo(1);
        });
        m_txt[size_t(i)] = t;
    }
    setTabOrder(m_txt[1], m_txt[2]);
    setTabOrder(m_txt[2], m_txt[3]);
    setTabOrder(m_txt[3], m_txt[4]);
    m_desMer = new QLabel(this);
    m_desMer->setObjectName(QStringLiteral("DesMer"));
    m_desMer->setFont(fisso);
    MuoviTwips(m_desMer, 2000, 90, 3500, 300);
    m_combo = new QComboBox(this);
    m_combo->setObjectName(QStringLiteral("Combo1"));
    MuoviTwips(m_combo, 5250, 480, 1700, 345);
    setTabOrder(m_txt[4], m_combo);
    m_elabora = new QPushButton(QStringLiteral("&?"), this);
    m_elabora->setObjectName(QStringLiteral("cmdElabora"));
    // In a dialog an auto-default button would be pressed by Enter in a text field, and Enter here
    // moves between fields.
    m_elabora->setAutoDefault(false);
    MuoviTwips(m_elabora, 7050, 480, 600, 345);
    connect(m_elabora, &QPushButton::clicked, this, [this] { Elabora(); });
    const struct {
        const char* testo;
        int top;
    } pulsanti[2] = {{"&USCITA", 480}, {"&STAMPA", 60}};
    for (int i = 0; i < 2; ++i) {
        auto* b = new QPushButton(QString::fromLatin1(pulsanti[i].testo), this);
        b->setObjectName(QStringLiteral("CmdRp(%1)").arg(i));
        b->setAutoDefault(false);
        b->installEventFilter(this);
        MuoviTwips(b, 8250, pulsanti[i].top, 1200, 345);
        m_cmdRp[size_t(i)] = b;
    }
    connect(m_cmdRp[0], &QPushButton::clicked, this, [this] {
        // Raised before closing, so that a focus change on the way out does not check the field
        // and bring up an error message.
        m_premuto = true;
        reject();
    });
    connect(m_cmdRp[1], &QPushButton::clicked, this, [this] { Stampa(); });

    // Created before the grid, which therefore lies over it in the same rectangle; the label is
    // seen when Elabora hides the grid.
    m_msgAspetta = new QLabel(QStringLiteral("Estrazione dei dati in corso..."), this);
    m_msgAspetta->setObjectName(QStringLiteral("MsgAspetta"));
    m_msgAspetta->setAlignment(Qt::AlignCenter);
    m_griglia = new Griglia(this);
    m_griglia->setObjectName(QStringLiteral("Grid1"));
    m_griglia->setOrdinamentoAutomatico(false);
    m_griglia->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_griglia->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_griglia->verticalHeader()->hide();
    m_griglia->setFont(fisso);
    m_griglia->setWordWrap(false);
    m_modello = new ModelloCostoMedio(this);
    m_griglia->setModel(m_modello);
    for (int c = 0; c < CmNumeroColonne; ++c)
        m_griglia->setLarghezzaTwips(c, LarghezzaCostoMedio(c));

    // Opening.
    resize(twipsToPx(9700), twipsToPx(6000));
    CentraForm(this);
    // Stays hidden until Elabora has rows to print.
    m_cmdRp[1]->hide();
    m_riempimento = true;
    m_premuto = false;
    m_campoCorrente = 1;
    // The single blank counts as empty, because the checks trim the text first.
    for (int i = 1; i <= 4; ++i)
        m_txt[size_t(i)]->setText(QStringLiteral(" "));
    m_riempimento = false;
    Sessione& s = sessione();
    // These two session values are shared with the rest of the program and are not put back when
    // the window closes.
    s.glCliCodice = 0;
    s.gsMandato.clear();
    m_combo->addItems({QStringLiteral("Valore fisso"), QStringLiteral("Valore percento")});
    m_combo->setCurrentIndex(0);
    if (!s.gsProdotto.trimmed().isEmpty()) {
        // With a product already chosen in the session, field 1 is locked and moving between
        // fields runs from 2 to 4.
        m_primoEditabile = 2;
        m_txt[1]->setText(s.gsProdotto);
        m_txt[1]->setEnabled(false);
        // A preset code that is not found says nothing.
        ControllaCampo(1);
    } else {
        m_primoEditabile = 1;
        m_txt[1]->setEnabled(true);
    }
}

EleCMProdotto::~EleCMProdotto() = default;

// Gives 0 for an object that is not one of the four fields, such as the buttons that share the
// event filter.
int EleCMProdotto::indiceCampo(const QObject* o) const
{
    for (int i = 1; i <= 4; ++i)
        if (m_txt[size_t(i)] == o)
            return i;
    return 0;
}

// Returns 0 when the field passes and 1 when the product is not found, the one failure it reports.
// An unreadable figure also returns 0: it stays in its box and m_indice keeps its earlier value,
// but numeroCampo then reads it as 0 and Elabora stops.
int EleCMProdotto::ControllaCampo(int i)
{
    m_riempimento = true;
    int errore = 0;
    QLineEdit* t = m_txt[size_t(i)];
    // A figure typed with a point is shown back in the program's form, as
    // the reader reads it ("12.5" is 12,5, "100.000" one hundred thousand);
    // a text the reader refuses stays as typed.
    auto nellaFormaDelProgramma = [](QLineEdit* campo) {
        if (!campo->text().contains(QLatin1Char('.')))
            return;
        bool ok = false;
        const double v = parseNumber(campo->text().trimmed(), &ok);
        if (ok)
            campo->setText(formatNumber(v, QString()));
    };
    if (i == 1) {
        // The box keeps the stored key of the row its shape names (a row a
        // look-up handed back stays itself beside its twins), else the code
        // as the product rule reads it.
        const QString codice = t->text().trimmed().isEmpty()
                                   ? QString()
                                   : CodiceLetto(QStringLiteral("TabProdotti"), QStringLiteral("Codice"), t->text());
        MettiChiave(t, codice);
        const std::optional<QString> descrizione = DescrizioneProdottoSeEsiste(codice);
        if (!descrizione) {
            errore = 1;
        } else {
            m_desMer->setText(*descrizione);
            // The hand-typed unit value, or the latest one.
            m_indice = ValoreIndiceProdotto(codice, int(dayNumber(QDate(2100, 12, 31)))).valore;
            // The reference cost starts out equal to the unit value. This runs whenever field 1
            // passes its check, so leaving the product box again replaces figures typed in fields
            // 2 and 3.
            MostraCifra(m_txt[2], m_indice, testoValore(m_indice));
            MostraCifra(m_txt[3], m_indice, testoValore(m_indice));
        }
    } else if (i == 2 || i == 3) {
        if (t->text().trimmed().isEmpty())
            t->setText(QStringLiteral("0"));
        nellaFormaDelProgramma(t);
        bool ok = true;
        const std::optional<double> mostrato = CifraMostrata(t);
        const double v = mostrato ? *mostrato : parseNumber(t->text().trimmed(), &ok);
        // Only field 2 feeds m_indice; the reference cost is read from its own box when Elabora
        // runs.
        if (i == 2 && ok)
            m_indice = v;
    }
    // The limit has no branch of its own: its text is put in form after a passing check of
    // whichever field was left.
    if (errore == 0)
        nellaFormaDelProgramma(m_txt[4]);
    m_riempimento = false;
    return errore;
}

void EleCMProdotto::entrato(int i)
{
    if (m_premuto)
        return;
    m_campoCorrente = i;
    QLineEdit* t = m_txt[size_t(i)];
    // The opening blank also counts as empty, so the limit becomes 0 the first time it is entered.
    if (i == 4 && t->text().trimmed().isEmpty()) {
        m_riempimento = true;
        t->setText(QStringLiteral("0"));
        m_riempimento = false;
    }
    t->selectAll();
}

void EleCMProdotto::uscito(int i)
{
    // The flag is used up here: it skips the check for one focus loss, and the next one is checked
    // again.
    if (m_premuto) {
        m_premuto = false;
        return;
    }
    if (m_inErrore)
        return;
    const int errore = ControllaCampo(i);
    if (errore == 0)
        return;
    // Both flags are needed while the message is open. m_premuto keeps entrato from changing the
    // current field, but the first focus loss clears it; m_inErrore still stops further checks,
    // which would open a second message.
    m_inErrore = true;
    m_premuto = true;
    MsgBox(QStringLiteral("PRODOTTO NON CODIFICATO"), vbOKOnly + vbCritical,
           titolo() + QStringLiteral(" -ERRORE N. ") + QString::number(errore));
    m_premuto = false;
    m_inErrore = false;
    // Set again because the user was already moving to another field when the check failed.
    m_campoCorrente = i;
    m_txt[size_t(i)]->setFocus();
}

void EleCMProdotto::SpostaCampo(int verso)
{
    // Moves round in a ring. From field 4, a step of 1 gives 5 and returns to the first editable
    // field; with field 1 locked, a step of -1 from 2 gives 1 and goes to 4.
    int i = m_campoCorrente + verso;
    if (i > 4)
        i = m_primoEditabile;
    if (i < m_primoEditabile)
        i = 4;
    // Recorded before the focus moves, since entrato leaves it alone while m_premuto is up.
    m_campoCorrente = i;
    m_txt[size_t(i)]->setFocus();
}

void EleCMProdotto::RicercaProdottoCampo()
{
    // Both F4 and a double click come here, but the search opens only from an editable product
    // field.
    if (m_campoCorrente != 1 || !m_txt[1]->isEnabled())
        return;
    m_riempimento = true;
    RicercaProdotto(this, m_txt[1]->text(), 0, 0);
    // The row picked, as it is stored.
    const QString scelto = statoCore().gsCodiceScelto;
    // The search hands its choice back through shared state; a blank one leaves the box as it was.
    // The description and figures are not read here but when the field is left.
    if (!scelto.trimmed().isEmpty())
        MettiChiave(m_txt[1], scelto);
    m_riempimento = false;
}

void EleCMProdotto::Elabora()
{
    // Hidden before the checks below, so that a run that stops early does not offer to print the
    // rows still in the grid from the run before.
    m_cmdRp[1]->hide();
    RichiestaCostoMedio r;
    r.prodotto = m_txt[1]->text().trimmed().isEmpty()
                     ? QString()
                     : CodiceLetto(QStringLiteral("TabProdotti"), QStringLiteral("Codice"), m_txt[1]->text());
    // A zero unit value or reference cost: nothing to compute.
    if (numeroCampo(m_txt[2]) == 0 || numeroCampo(m_txt[3]) == 0 || !DescrizioneProdottoSeEsiste(r.prodotto))
        return;
    r.tabellaMovimenti = percorsi().gsTabMovimenti;
    // The value stored by ControllaCampo, while cost and limit are read from their boxes.
    r.indiceAttuale = m_indice;
    r.costo = numeroCampo(m_txt[3]);
    r.limite = numeroCampo(m_txt[4]);
    r.percento = m_combo->currentIndex() == 1;
    // Anything but a text starting with a capital "N" counts as gross, an empty one included.
    r.lordo = sessione().gsNettoLordo.left(1) != QLatin1String("N");
    r.cmMovPos = impostazioni().gfCmMovPos;

    BusyCursor attesa;
    m_modello->imposta({});
    m_griglia->hide();
    m_msgAspetta->show();
    // Paints at once: the calculation holds up the event loop, and without this the waiting text
    // would not appear until it was over.
    repaint();
    const EsitoCostoMedio e = CalcolaCostoMedio(r);
    FormatiEleMov f;
    const Impostazioni& imp = impostazioni();
    // The lira rate applies only when the base currency is the lira, and the decimals flag is set
    // only for the euro. Any other base currency gets factor 1 and no flag.
    f.fattoreValuta = sessione().gsValutaBase == imp.gsCodLire ? imp.gdLireEuro : 1.0;
    f.decimali = sessione().gsValutaBase == imp.gsCodEuro;
    QVector<QStringList> righe;
    righe.reserve(e.righe.size());
    for (int k = 0; k < e.righe.size(); ++k)
        righe << TestiRigaCostoMedio(e.righe[k], k + 1, f);
    m_modello->imposta(std::move(righe));
    m_griglia->show();
    m_msgAspetta->hide();
    // Released before a possible message, which would otherwise wait for an answer under the busy
    // cursor.
    attesa.release();
    // On failure the grid keeps the rows that did come back, but the print button stays hidden.
    if (!e.esito.ok) {
        MsgBox(e.esito.testo(), vbOKOnly + vbCritical);
        return;
    }
    m_cmdRp[1]->setVisible(m_modello->rowCount() > 0);
}

void EleCMProdotto::Stampa()
{
    // A press on this button raised the flag; left up, it would skip the check of the next field
    // left.
    m_premuto = false;
    if (m_modello->rowCount() < 1)
        return;
    TestataCostoMedio t;
    t.prodotto = m_txt[1]->text();
    t.descrizione = m_desMer->text();
    t.indice = m_txt[2]->text();
    t.costo = m_txt[3]->text();
    t.limite = m_txt[4]->text();
    t.tipoLimite = m_combo->currentIndex();
    Esito e;
    {
        // The inner block ends the busy cursor before the message or the print window opens.
        BusyCursor attesa;
        e = StampaCostoMedio(t, m_modello->righe());
    }
    if (!e) {
        MsgBox(e.messaggio, vbOKOnly);
        return;
    }
    sessione().gsModuloStampa = LeggiModuloStampa(kModuloCostoMedio);
    Gstampe({}, this);
}

bool EleCMProdotto::eventFilter(QObject* o, QEvent* e)
{
    const int i = indiceCampo(o);
    switch (e->type()) {
    case QEvent::FocusIn:
        if (i > 0 && CambioFuocoVero(o, e))
            entrato(i);
        break;
    case QEvent::FocusOut:
        if (i > 0 && CambioFuocoVero(o, e))
            uscito(i);
        break;
    case QEvent::MouseButtonPress:
        // Only notes the press; the event goes on to the button, whose click does the work.
        if (o == m_cmdRp[0] || o == m_cmdRp[1])
            m_premuto = true;
        break;
    case QEvent::MouseButtonDblClick:
        if (i == 1) {
            RicercaProdottoCampo();
            // Swallowed, so that the box does not also select the word under the mouse.
            return true;
        }
        break;
    case QEvent::KeyPress: {
        if (i == 0)
            break;
        const int k = static_cast<QKeyEvent*>(e)->key();
        const bool invio = k == Qt::Key_Return || k == Qt::Key_Enter;
        // Enter in field 4 follows the tab order to the combo box, whereas Down wraps round to the
        // first editable field. The first condition covers a locked product whose field is still
        // the current one.
        if (m_campoCorrente < m_primoEditabile || (m_campoCorrente == 4 && invio)) {
            if (invio) {
                focusNextChild();
                return true;
            }
            break;
        }
        if (k == Qt::Key_F4) {
            RicercaProdottoCampo();
            return true;
        }
        if (invio || k == Qt::Key_Down) {
            SpostaCampo(1);
            return true;
        }
        if (k == Qt::Key_Up) {
            SpostaCampo(-1);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(o, e);
}

void EleCMProdotto::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    if (isMinimized())
        return;
    // Both children are placed here, so they must exist before the first resize; the constructor
    // calls resize() after creating them.
    int larghezza = 9600, altezza = 3500;
    ImponiDimensioniMinime(this, larghezza, altezza);
    const int top = twipsToPx(900);
    // Starts at 900 twips, below the second row of fields, which ends at 480 + 345 = 825. The
    // floor of 10 keeps the rectangle valid in a very small window.
    const QRect area(twipsToPx(45), top, std::max(10, width() - twipsToPx(150)), std::max(10, height() - top - 4));
    m_griglia->setGeometry(area);
    m_msgAspetta->setGeometry(area);
}

void registraEleCMProdotto()
{
    // Must run before the menu entry is used. The dialog is modal and lives on the stack, so each
    // opening starts afresh; a null opener gives a window without a parent.
    menuHooks().apriEleCMProdotto = [](QWidget* opener) {
        EleCMProdotto w(opener ? opener->window() : nullptr);
        w.exec();
    };
}

} // namespace vestra
