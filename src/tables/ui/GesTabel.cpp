/*
 * Lists the rows of a code table, lets the user search, pick or edit them, and hands the outcome
 * back through gsCodiceScelto and gsDescrizioneScelta in the shared session state. The table must
 * be opened by prepara before the window runs; Apri and exec both see to that. Text typed in a
 * search box refills the list, and the list buttons then return a row or open it in the edit
 * panel. The edit panel saves or deletes and goes back to the search. Rows travel by their stored
 * key, blanks included, so codes that differ only in blanks stay distinct.
 */
#include "tables/ui/GesTabel.h"

#include "core/CodiciTabelle.h"
#include "core/StatoCore.h"
#include "core/db/Archivi.h"
#include "core/ui/Geometria.h"
#include "core/ui/Riprova.h"
#include "platform/ui/EditFields.h"
#include "platform/ui/Griglia.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Pulsanti.h"
#include "platform/ui/Twips.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace vestra {

namespace {

// Rows read before the user is asked whether to go on; a limit of 0 is passed once the answer was
// yes.
constexpr int kLimiteLista = 300;
constexpr int kTabellaNonAperta = 99;
// These captions are also state: pulsanteElenco compares the button's text with them to decide
// what a press does, so the button must be given exactly these strings.
const QString kXSeleziona = QStringLiteral("&X SELEZIONA");
const QString kXRicerca = QStringLiteral("&X RICERCA");

} // namespace

// Only builds the widgets. Lengths and widths depend on the table, so prepara sets them once it is
// open.
GesTabel::GesTabel(QWidget* parent)
    : FinestraCodici({"GesTabel", "Picture1", "Picture2", "Descrizione", "&X SELEZIONA"}, parent)
{
    setWindowTitle(QStringLiteral("GESTIONE XXX"));
    const QFont fisso = QFontDatabase::systemFont(QFontDatabase::FixedFont);

    m_lista = new QListWidget(m_elenco);
    m_lista->setObjectName(QStringLiteral("Lista"));
    m_lista->setFont(fisso);
    // Both objects are watched because focus and key events reach the list itself, while mouse
    // presses reach its viewport.
    m_lista->installEventFilter(this);
    m_lista->viewport()->installEventFilter(this);
    m_layoutElenco->addWidget(m_lista, 1);
    connect(m_lista, &QListWidget::itemDoubleClicked, this, [this] { scegliRiga(); });

    auto* riga = new QHBoxLayout;
    riga->addStretch(1);
    m_cmdRt = rigaPulsanti<3>(m_elenco, riga, QStringLiteral("cmdRt"), {"&CONFERMA", "&X SELEZIONA", "&USCITA"}, 2);
    m_layoutElenco->addLayout(riga);
    for (int i = 0; i < 3; ++i) {
        // The list keeps the focus while a button is pressed.
        m_cmdRt[i]->setFocusPolicy(Qt::NoFocus);
        connect(m_cmdRt[i], &QPushButton::clicked, this, [this, i] { pulsanteElenco(i); });
    }

    auto* lDes2 = new QLabel(QStringLiteral("Descrizione"), m_dati);
    m_des2 = new QLineEdit(m_dati);
    m_des2->setObjectName(QStringLiteral("Des2"));
    CampoEdit::installa(m_des2, TipoCampo::Maiuscolo);
    m_campiDati->addWidget(lDes2, 1, 0);
    m_campiDati->addWidget(m_des2, 1, 1, 1, 2, Qt::AlignLeft);

    // Tab goes from the code box into the list and then to the description box; in the edit panel
    // it goes from code to description.
    setTabOrder(m_codTab, m_lista);
    setTabOrder(m_lista, m_descTab);
    setTabOrder(m_cod2, m_des2);
}

// Does its work once and afterwards returns the first outcome. Apri calls it to learn whether the
// table opens, and exec calls it again on the way to the dialog.
bool GesTabel::prepara()
{
    if (m_caricato)
        return m_aperta;
    // Set before the table is opened, so a failed opening is remembered and not tried again by
    // exec.
    m_caricato = true;
    StatoCore& sc = statoCore();
    RipristinaFinestra(this);
    const QString nome = sc.gsNomeTabella;
    // The first three characters of the table name are dropped: "TabModalita" gives "GESTIONE
    // Modalita".
    setWindowTitle(QStringLiteral("GESTIONE ") + nome.mid(3));

    m_caricamento = true;
    m_rispostaOltre300 = 0;
    m_cmdRt[0]->setText(QStringLiteral("&CONFERMA"));
    m_cmdRt[0]->hide();
    m_cmdRt[1]->setText(kXSeleziona);
    m_cmdRt[1]->hide();
    m_cmdRt[2]->show();
    mostraPannello(0);

    // Whatever the shared code-table recordset held is closed: this window
    // reads through its own statements.
    ChiudiTabella();
    m_aperta = RiprovaApertura([this, &nome] { return ApriTabellaCodici(nome, m_tabella); });
    if (!m_aperta) {
        sc.gyTabellaAperta = kTabellaNonAperta;
        m_caricamento = false;
        return false;
    }

    impostaLarghezze(m_tabella.lungCodice, m_tabella.lungDescrizione, m_tabella.lungDescrizioneDichiarata);
    // A description length of 0 would otherwise make a box that accepts no characters.
    m_des2->setMaxLength(std::max(1, m_tabella.lungDescrizione));
    m_des2->setMinimumWidth(m_descTab->width());
    // The list shows whole fixed-width rows.
    const QFontMetrics fm(m_lista->font());
    // With a code of 4 and a description of 30 this gives 37 characters; the minimum width is then
    // that of 39 letters W plus 30 pixels.
    const int caratteri = m_tabella.lungCodice + 3 + m_tabella.lungDescrizione;
    m_lista->setMinimumWidth(fm.horizontalAdvance(QString(caratteri + 2, QLatin1Char('W'))) + 30);
    m_lista->setMinimumHeight(fm.height() * 12);
    adattaLarghezza();

    // The preset has to reach the search before the two session fields are cleared. From then on
    // they carry only what this window returns.
    preparaRicerca(sc.gsCodiceScelto, sc.gsDescrizioneScelta, false);
    sc.gsCodiceScelto.clear();
    sc.gsDescrizioneScelta.clear();
    m_caricamento = false;

    // Connected after the preset has been placed in the boxes, so the opening itself does not
    // refill the list through these handlers.
    connect(m_codTab, &QLineEdit::textChanged, this, [this] {
        if (!m_caricamento) {
            RiempiLista();
            aggiornaPulsanti();
        }
    });
    connect(m_descTab, &QLineEdit::textChanged, this, [this] {
        if (!m_caricamento) {
            RiempiLista();
            aggiornaPulsanti();
        }
    });
    return true;
}

// Returns Rejected without showing anything when the table did not open.
int GesTabel::exec()
{
    if (!prepara())
        return QDialog::Rejected;
    return QDialog::exec();
}

// Only a rejected close empties the result. The exit button ends with accept, which is why the
// typed code survives it.
void GesTabel::done(int r)
{
    // The close box hands back nothing.
    if (r == QDialog::Rejected) {
        statoCore().gsCodiceScelto.clear();
        statoCore().gsDescrizioneScelta.clear();
    }
    QDialog::done(r);
}

// True means that the window was shown, not that a row was picked: the caller has to look at
// gsCodiceScelto. An empty table name keeps the gsNomeTabella already set.
bool GesTabel::Apri(QWidget* opener, const QString& tabella)
{
    if (!tabella.isEmpty())
        statoCore().gsNomeTabella = tabella;
    GesTabel w(opener);
    if (!w.prepara())
        return false;
    w.exec();
    return true;
}

int GesTabel::righeElenco() const
{
    return m_lista->count();
}

QWidget* GesTabel::vistaElenco() const
{
    return m_lista;
}

// Reads the rows matching the active search box, ordered by code or by description according to
// which box is shown. The current rows are cleared only after the reading succeeded.
void GesTabel::RiempiLista()
{
    const OrdineCodici ordine = codiceMostrato() ? OrdineCodici::Codice : OrdineCodici::Descrizione;
    const QString testo = campoRicerca()->text();
    const int limite = m_rispostaOltre300 == vbYes ? 0 : kLimiteLista;
    ElencoCodici e = ElencoTabellaCodici(m_tabella, testo, ordine, limite);
    if (!e.ok)
        return;   // the list keeps its rows
    // Past 300 rows the question is asked once per opening.
    if (e.altre && m_rispostaOltre300 == 0 && ElencoLungoContinua(kLimiteLista + 1, m_rispostaOltre300)) {
        // The first reading stopped at the limit, so after a yes the whole list is read again
        // without one. After a no the first rows are shown, and later searches stay limited
        // without a new question.
        e = ElencoTabellaCodici(m_tabella, testo, ordine, 0);
        if (!e.ok)
            return;
    }
    // A code stored exactly as typed is the one the search names: the other
    // shapes of it an older book holds ("X1 ", " X1") are listed when typed
    // themselves, so each can be opened alone.
    const QString cercato = codiceMostrato() ? testo.trimmed() : QString();
    // The stored code is compared untrimmed, ignoring case. With "X1", "X1 " and "X10" stored,
    // typing "x1" finds "X1" exact, so "X1 " is dropped and "X10" stays. If only "X1 " is stored
    // nothing is exact and it remains listed. A search by description leaves cercato empty and
    // drops nothing.
    const auto esatta = [&cercato](const RigaCodice& r) { return r.codice.compare(cercato, Qt::CaseInsensitive) == 0; };
    if (!cercato.isEmpty() && std::any_of(e.righe.cbegin(), e.righe.cend(), esatta))
        e.righe.removeIf([&](const RigaCodice& r) {
            return !esatta(r) && r.codice.trimmed().compare(cercato, Qt::CaseInsensitive) == 0;
        });
    m_lista->clear();
    for (const RigaCodice& r : e.righe) {
        auto* item = new QListWidgetItem(RigaElencoCodici(m_tabella, r, ordine), m_lista);
        // The displayed text is formatted for reading; the key needed to find the row again is
        // kept beside it, untrimmed.
        item->setData(Qt::UserRole, r.codice);
    }
}

// A row of -1 or past the end has no item and gives an empty string, as does a row whose text is
// blank.
QString GesTabel::codiceRiga(int riga) const
{
    const QListWidgetItem* item = m_lista->item(riga);
    if (!item || item->text().trimmed().isEmpty())
        return QString();
    // The whole code, also when it is wider than the list's code column.
    return item->data(Qt::UserRole).toString().trimmed();
}

// The trimmed code serves only to test for an empty row; what is returned keeps its blanks, so "
// X1" comes back as " X1".
QString GesTabel::chiaveRiga(int riga) const
{
    return codiceRiga(riga).isEmpty() ? QString() : m_lista->item(riga)->data(Qt::UserRole).toString();
}

void GesTabel::scegliRiga()
{
    // The row picked, by its stored key: its twins are rows of their own.
    const QString chiave = chiaveRiga(m_lista->currentRow());
    if (chiave.isEmpty())
        return;
    statoCore().gsCodiceScelto = chiave;
    accept();
}

// Button 0 confirms, 1 moves between search and list or opens the edit panel, 2 leaves. Each press
// first replaces the earlier result with the typed code, or with nothing when searching by
// description.
void GesTabel::pulsanteElenco(int indice)
{
    StatoCore& sc = statoCore();
    sc.gsCodiceScelto.clear();
    sc.gsDescrizioneScelta.clear();
    // The code typed, read as the windows that use the table read it.
    if (codiceMostrato())
        sc.gsCodiceScelto = codiceCompleto(m_codTab->text());
    if (indice == 2) {
        accept();
        return;
    }
    // The buttons take no focus, so the caption still tells where the focus was. Entering the list
    // changes it to the search caption through eventFilter. With a caption other than these two,
    // button 1 goes on to the edit panel.
    if (indice == 1 && m_cmdRt[1]->text() == kXSeleziona) {
        m_lista->setFocus();
        if (!m_lista->currentItem() && m_lista->count() > 0)
            m_lista->setCurrentRow(0);
        return;
    }
    if (indice == 1 && m_cmdRt[1]->text() == kXRicerca) {
        campoRicerca()->setFocus();
        return;
    }
    // The row listed, by its stored key: another shape of its code is a
    // row of its own.
    const QString primo = chiaveRiga(0);
    // The first row listed wins over the typed text: with "X" typed and "X1" at the top, "X1" is
    // used. With an empty list the typed code stays and can become a new row.
    if (!primo.isEmpty())
        sc.gsCodiceScelto = primo;
    std::optional<RigaCodice> r;
    try {
        r = LeggiCodiceTabella(m_tabella, sc.gsCodiceScelto);
        if (r) {
            // The spelling stored in the table replaces the one searched for, unless the stored
            // code is blank.
            if (!r->codice.trimmed().isEmpty())
                sc.gsCodiceScelto = r->codice;
            sc.gsDescrizioneScelta = r->descrizione;
        }
    } catch (const ErroreDati& e) {
        // After a failed reading the window stays open on the list.
        MsgBox(e.testo(), vbExclamation, windowTitle());
        return;
    }
    if (indice == 0) {
        accept();
        return;
    }
    m_cod2->setText(sc.gsCodiceScelto);
    m_des2->setText(sc.gsDescrizioneScelta);
    m_codiceAperto = m_cod2->text().trimmed();
    // Keeps the exact stored key of the row being edited, or nothing when the code is new.
    m_rigaAperta = r ? std::optional(CodiceMemorizzato{r->codice}) : std::nullopt;
    mostraPannello(1);
}

void GesTabel::mostraPannello(int pannello)
{
    FinestraCodici::mostraPannello(pannello);
    if (pannello != 0) {
        // Done after the base has switched panels; the text is selected so that typing replaces
        // the old description.
        m_des2->setFocus();
        m_des2->selectAll();
    }
}

QString GesTabel::codiceCompleto(const QString& testo) const
{
    return CodiceLetto(m_tabella.nome, m_tabella.campoCodice, testo);
}

// Button 0 saves, 1 abandons and 2 deletes. Each early return leaves the edit panel open with its
// contents; reaching the end goes back to the search.
void GesTabel::pulsanteDati(int indice)
{
    // The code box in hand (a button takes no focus, nor does its Alt key)
    // is read as leaving it reads it.
    if (indice != 1)
        completaCodice();
    StatoCore& sc = statoCore();
    sc.gsCodiceScelto.clear();
    sc.gsDescrizioneScelta.clear();
    if (indice == 0) {
        // The code typed over with another stored row's: that row is
        // written over only when asked.
        if (codiceCambiato()) {
            // A row found here belongs to the newly typed code, not to the one opened, so saving
            // would overwrite it. A refusal returns before anything is written.
            std::optional<RigaCodice> r;
            try {
                r = LeggiCodiceTabella(m_tabella, m_cod2->text().trimmed());
            } catch (const ErroreDati& e) {
                MsgBox(e.testo(), vbExclamation, windowTitle());
                return;
            }
            if (r && !sostituzioneConfermata())
                return;
        }
        const Esito e = SalvaCodiceTabella(m_tabella, codiceInOpera(), m_des2->text());
        if (!e) {
            // The edit panel stays, with what was typed.
            MsgBox(e.testo(), vbExclamation, windowTitle());
            (m_cod2->text().trimmed().isEmpty() ? m_cod2 : m_des2)->setFocus();
            return;
        }
    } else if (indice == 2) {
        const CodiceIndicato codice = codiceInOpera();
        std::optional<RigaCodice> r;
        try {
            r = LeggiCodiceTabella(m_tabella, codice);
        } catch (const ErroreDati& e) {
            MsgBox(e.testo(), vbExclamation, windowTitle());
            return;
        }
        // Deletion uses the key just read, not the typed text, so among codes differing only in
        // blanks the row found is the one removed. "No" is the default answer. With no row found,
        // or after a no, nothing is deleted and the window still returns to the search.
        if (r) {
            if (MsgBox(QStringLiteral("Elimino il codice ") + codice.mostrato() + QStringLiteral(" ?"),
                       vbYesNo + vbExclamation + vbDefaultButton2, QStringLiteral("ELIMINAZIONE RECORD"))
                == vbYes) {
                const Esito e = EliminaCodiceTabella(m_tabella, CodiceMemorizzato{r->codice});
                if (!e) {
                    MsgBox(e.testo(), vbExclamation, windowTitle());
                    return;
                }
            }
        }
    }
    if (indice != 1) {
        m_cod2->clear();
        m_des2->clear();
    }
    // Forgotten after every completed action, so the next edit does not start from the key of this
    // row.
    m_rigaAperta.reset();
    tornaAllaRicerca();
}

bool GesTabel::eventFilter(QObject* o, QEvent* e)
{
    if (o == m_lista) {
        if (e->type() == QEvent::FocusIn) {
            if (m_lista->count() == 0) {
                QLineEdit* campo = campoRicerca();
                // Posted to the event loop because the focus change into the list is still under
                // way. With the box as context, the call is dropped if the box is destroyed first.
                QTimer::singleShot(0, campo, [campo] { campo->setFocus(); });
            } else {
                m_elencoConFuoco = true;
                m_cmdRt[1]->setText(kXRicerca);
                if (!m_lista->currentItem())
                    m_lista->setCurrentRow(0);
            }
        } else if (e->type() == QEvent::FocusOut) {
            if (m_cmdRt[1]->text() == kXRicerca)
                m_cmdRt[1]->setText(kXSeleziona);
        } else if (e->type() == QEvent::KeyPress) {
            auto* ke = static_cast<QKeyEvent*>(e);
            // Enter picks the current row and is consumed, so the dialog does not also treat it as
            // a press of its default button.
            if ((ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) && m_elencoConFuoco) {
                scegliRiga();
                return true;
            }
        }
    } else if (o == m_lista->viewport() && e->type() == QEvent::MouseButtonPress) {
        m_elencoConFuoco = true;
    }
    return FinestraCodici::eventFilter(o, e);
}

} // namespace vestra
