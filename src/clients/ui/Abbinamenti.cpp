/*
 * Shows and changes which clients share a visit pairing or a team with the session's current
 * client. The value given to the constructor decides captions, column order and the storage
 * functions used. Apri builds the window, Carica reads the current client and its group number and
 * fills the selector and the list, then exec runs the dialog. Focus decides what the action button
 * does: after the selector it adds, after the list it removes. Both paths store first, then update
 * the session's client record where it is affected, then read the members again.
 */
#include "clients/ui/Abbinamenti.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "core/Impostazioni.h"
#include "core/Sessione.h"
#include "core/ui/Geometria.h"
#include "core/ui/TastiFunzione.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "platform/util/SubRoutines.h"

namespace vestra {

namespace {

// Cuts and pads, so the result has exactly the given width and the columns line up in the
// fixed-pitch font. At width 20, "ROMA" gets 16 blanks after it; at width 22, a name of 30
// characters keeps its first 22.
QString colonna(const QString& v, int larghezza)
{
    return v.left(larghezza).leftJustified(larghezza, QLatin1Char(' '));
}

// The last argument lets rightJustified cut as well as pad, so the column stays six characters
// wide even for a longer code. Such a code cannot be read back from the text; take it from the
// Qt::UserRole data.
QString codice6(int codice)
{
    return AllineaTesto(QString::number(codice), 6).rightJustified(6, QLatin1Char(' '), true);
}

QString titolo()
{
    return QCoreApplication::applicationName().toUpper();
}

QLabel* riquadro(const QString& nome, QWidget* genitore, Qt::Alignment a)
{
    auto* l = new QLabel(genitore);
    l->setObjectName(nome);
    l->setFrameShape(QFrame::Box);
    l->setAlignment(a | Qt::AlignVCenter);
    // A QLabel does not fill its own background by default; without this the grey set in the
    // palette would not show.
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, QColor(192, 192, 192));
    l->setPalette(p);
    return l;
}

} // namespace

void ModelloVociClienti::imposta(QVector<VoceCliente> voci, bool localitaPrima)
{
    // The reset encloses both assignments because a new list and a new column order change the
    // rows together. Views drop their old indexes and read again after endResetModel.
    beginResetModel();
    m_voci = std::move(voci);
    m_localitaPrima = localitaPrima;
    endResetModel();
}

int ModelloVociClienti::rowCount(const QModelIndex& parent) const
{
    // The list is flat: a valid parent is itself a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_voci.size());
}

QVariant ModelloVociClienti::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_voci.size())
        return {};
    const VoceCliente& v = m_voci.at(index.row());
    // AbbinaCliente learns the chosen client from this role, so it must give the whole number and
    // not the cut text.
    if (role == Qt::UserRole)
        return v.codice;
    if (role != Qt::DisplayRole)
        return {};
    // Name, then address and town (pairings) or town and address (teams),
    // then the code: 74 characters.
    const QString a = m_localitaPrima ? colonna(v.localita, 20) : colonna(v.indirizzo, 23);
    const QString b = m_localitaPrima ? colonna(v.indirizzo, 23) : colonna(v.localita, 20);
    // Both orders have the same length, since the columns of 20 and 23 only swap places:
    // 22+1+20+1+23+1+6 = 74, the length the constructor reserves in the combo box.
    return colonna(v.nome, 22) + QLatin1Char(' ') + a + QLatin1Char(' ') + b + QLatin1Char(' ') + codice6(v.codice);
}

// The code starts at 69 because 22+1+20+1+23+1 = 68 characters precede it; one blank and six
// characters for the number bring the line to 81. The constructor sizes the list for that length,
// so a changed column width must be carried there too.
QString Abbinamenti::rigaMembro(const VoceCliente& v)
{
    return colonna(v.nome, 22) + QLatin1Char(' ') + colonna(v.localita, 20) + QLatin1Char(' ') + colonna(v.indirizzo, 23)
           + QLatin1Char(' ') + codice6(v.codice) + QLatin1Char(' ') + colonna(QString::number(v.numero), 6);
}

Abbinamenti::Abbinamenti(Raggruppamento r, QWidget* parent)
    : QDialog(parent)
    , m_r(r)
{
    setObjectName(squadre() ? QStringLiteral("GesTeam") : QStringLiteral("Abbinamenti"));
    setWindowTitle(squadre() ? QStringLiteral("GESTIONE DI GRUPPI") : QStringLiteral("ABBINAMENTI PER LE VISITE"));
    setModal(true);
    escludiTastiFunzione(this);
    QFont fisso(QStringLiteral("Courier New"));
    fisso.setStyleHint(QFont::Monospace);
    fisso.setPointSizeF(9.75);

    auto* v = new QVBoxLayout(this);
    auto* alto = new QHBoxLayout;
    v->addLayout(alto);
    m_titolo[0] = riquadro(QStringLiteral("LbTitolo(0)"), this, Qt::AlignRight);
    m_titolo[1] = riquadro(QStringLiteral("LbTitolo(1)"), this, Qt::AlignLeft);
    m_titolo[2] = riquadro(QStringLiteral("LbTitolo(2)"), this, Qt::AlignRight);
    m_titolo[0]->setMinimumWidth(twipsToPx(825));
    m_titolo[2]->setMinimumWidth(std::max(twipsToPx(825), fontMetrics().horizontalAdvance(QStringLiteral("999999999")) + 8));
    alto->addWidget(m_titolo[0]);
    alto->addWidget(m_titolo[1], 1);
    alto->addWidget(m_titolo[2]);
    m_cmdI[1] = new QPushButton(squadre() ? QStringLiteral("&ASSOCIA") : QStringLiteral("&ABBINA"), this);
    m_cmdI[1]->setObjectName(QStringLiteral("CmdI(1)"));
    m_cmdI[0] = new QPushButton(QStringLiteral("&USCITA"), this);
    m_cmdI[0]->setObjectName(QStringLiteral("CmdI(0)"));
    for (QPushButton* b : m_cmdI) {
        b->setAutoDefault(false);
        // A click must not move the focus to the button: the focus stays in the selector or the
        // list, whose last FocusIn chose the caption and so the action.
        b->setFocusPolicy(Qt::TabFocus);
        // The caption changes while the window is open, so the width is measured on the longest
        // one, DISABBINA.
        b->setMinimumWidth(std::max(twipsToPx(1410), b->fontMetrics().horizontalAdvance(QStringLiteral("DISABBINA")) + 24));
    }
    alto->addWidget(m_cmdI[1]);
    alto->addWidget(m_cmdI[0]);

    auto didascalia = [this, &v](const QString& nome, const QString& testo, const QColor& colore) {
        auto* l = new QLabel(testo, this);
        l->setObjectName(nome);
        l->setAlignment(Qt::AlignCenter);
        l->setAutoFillBackground(true);
        QPalette p = l->palette();
        p.setColor(QPalette::Window, colore);
        l->setPalette(p);
        v->addWidget(l);
    };
    didascalia(QStringLiteral("Label1(1)"), QStringLiteral("CLIENTI "), QColor(255, 224, 192));
    m_combo = new QComboBox(this);
    m_combo->setObjectName(QStringLiteral("Combo1"));
    m_combo->setFont(fisso);
    m_modello = new ModelloVociClienti(this);
    m_combo->setModel(m_modello);
    m_combo->setMinimumContentsLength(74);
    m_combo->installEventFilter(this);
    v->addWidget(m_combo);
    didascalia(QStringLiteral("Label1(0)"),
               squadre() ? QStringLiteral("CLIENTI ASSOCIATI AL GRUPPO") : QStringLiteral("CLIENTI ABBINATI "),
               QColor(192, 255, 192));
    m_lista = new QListWidget(this);
    m_lista->setObjectName(QStringLiteral("List1"));
    m_lista->setFont(fisso);
    m_lista->setMinimumWidth(m_lista->fontMetrics().horizontalAdvance(QString(81, QLatin1Char('N'))) + 30);
    m_lista->installEventFilter(this);
    v->addWidget(m_lista, 1);

    connect(m_cmdI[0], &QPushButton::clicked, this, &QDialog::reject);
    connect(m_cmdI[1], &QPushButton::clicked, this, [this] { azione(); });
    connect(m_lista, &QListWidget::itemDoubleClicked, this, [this] { DisabbinaCliente(); });
}

Abbinamenti::~Abbinamenti()
{
    // The children are deleted by the base destructors, after this class's part is gone. Removing
    // the filter first keeps their last events away from a half-destroyed window.
    for (QWidget* w : findChildren<QWidget*>())
        w->removeEventFilter(this);
}

void Abbinamenti::Carica()
{
    BusyCursor attesa;
    const Sessione& s = sessione();
    ImpostaDimensioniProgetto(this, std::max(9640, pxToTwips(sizeHint().width())), squadre() ? 5200 : 4700);
    // Centres the window in the work area, 650 twips below the top of the main window. With an
    // area of 15000 and a width of 9640 the left edge is at 2680; a window wider than the area
    // starts at 0.
    if (QWidget* principale = finestraPrincipale())
        MuoviTwips(this, std::max(0, (impostazioni().giLarghezzaArea - WidthTwips(this)) / 2), TopTwips(principale) + 650,
                   WidthTwips(this), HeightTwips(this));
    m_titolo[0]->setText(QString::number(s.glCliCodice));
    m_titolo[1]->setText(s.gCliente.CliRagsoc.trimmed());
    m_corrente = s.glCliCodice;
    // The number must be known before CaricaAbbinati, which lists by it. A current client without
    // a team gets its number from NuovaSquadra.
    m_numero = squadre() ? (SquadraDi(m_corrente) > 0 ? SquadraDi(m_corrente) : NuovaSquadra())
                         : NumeroAbbinamento(m_corrente);
    m_titolo[2]->setText(QString::number(m_numero));
    CaricaClienti();
    CaricaAbbinati();
}

void Abbinamenti::CaricaClienti()
{
    m_modello->imposta(ElencoClienti(squadre()), squadre());
    // With no line chosen, AbbinaCliente returns at once, so Enter on an untouched selector adds
    // nobody.
    m_combo->setCurrentIndex(-1);
}

void Abbinamenti::CaricaAbbinati()
{
    m_lista->clear();
    const QVector<VoceCliente> membri = squadre() ? MembriGruppo(m_numero) : MembriAbbinamento(m_numero);
    for (const VoceCliente& v : membri) {
        auto* it = new QListWidgetItem(rigaMembro(v), m_lista);
        // The code rides in the line's data: codes of any length.
        it->setData(Qt::UserRole, v.codice);
    }
    // The first member becomes current so that DisabbinaCliente has a line to act on. An empty
    // team instead blanks the 35 characters in which the session's client record holds the team
    // number.
    if (m_lista->count() > 0)
        m_lista->setCurrentRow(0);
    else if (squadre())
        sessione().gCliente.CliRagsocEstesa = QString(35, QLatin1Char(' '));
}

void Abbinamenti::azione()
{
    // The caption is the only record of the current action, so this text must match the one set in
    // eventFilter, ampersand included.
    if (m_cmdI[1]->text() == QLatin1String("&DISABBINA"))
        DisabbinaCliente();
    else
        AbbinaCliente();
}

void Abbinamenti::AbbinaCliente()
{
    if (m_combo->currentIndex() < 0)
        return;
    const int scelto = m_combo->currentData(Qt::UserRole).toInt();
    if (scelto <= 0)
        return;
    Sessione& s = sessione();
    // The current client is added without a question; another client that already has a group
    // number needs a Yes, and No is the default button.
    if (scelto != m_corrente) {
        const int attuale = squadre() ? SquadraDi(scelto) : AbbinamentoDi(scelto);
        if (attuale > 0) {
            const QString domanda = squadre() ? QStringLiteral("CLIENTE GIA' CON LA SQUADRA (%1)\nCONFERMI LA NUOVA ASSOCIAZIONE?")
                                              : QStringLiteral("CLIENTE GIA' ABBINATO (%1)\nCONFERMI IL NUOVO ABBINAMENTO?");
            if (MsgBox(domanda.arg(attuale), vbYesNo + vbQuestion + vbDefaultButton2,
                       squadre() ? QStringLiteral("ASSOCIAZIONE SQUADRE") : QStringLiteral("ABBINAMENTI VISITE"))
                != vbYes)
                return;
        }
    }
    Esito e;
    {
        BusyCursor attesa;
        // The vestra:: prefix is needed for AbbinaCliente: inside this class the plain name finds
        // the method, which takes no arguments.
        e = squadre() ? vestra::AssociaCliente(m_numero, m_corrente, scelto)
                      : vestra::AbbinaCliente(m_numero, m_corrente, scelto, s.gCliente.CliVisite, s.gCliente.CliOraVisita);
    }
    if (!e) {
        MsgBox(e.testo(), vbOKOnly + vbCritical, titolo() + QStringLiteral(" -ERRORE"));
        return;
    }
    // Reached only when the storing succeeded; a failure returns above with the session record and
    // the list unchanged. For team 12 the field becomes "12" followed by 33 blanks.
    if (squadre())
        s.gCliente.CliRagsocEstesa = QString::number(m_numero).leftJustified(35, QLatin1Char(' '));
    else
        s.gCliente.CliAbbinamento = m_numero;
    CaricaAbbinati();
}

void Abbinamenti::DisabbinaCliente()
{
    QListWidgetItem* it = m_lista->currentItem();
    if (!it)
        return;
    const int codice = it->data(Qt::UserRole).toInt();
    if (MsgBox(QStringLiteral("CONFERMI IL DISABBINAMENTO DEL CLIENTE ") + QString::number(codice) + QLatin1Char('?'),
               vbYesNo + vbQuestion + vbDefaultButton2, titolo() + QStringLiteral(" -DISABBINAMENTO"))
        != vbYes)
        return;
    Sessione& s = sessione();
    bool sciolta = false;
    const Esito e = squadre() ? DisassociaCliente(codice, &sciolta) : vestra::DisabbinaCliente(codice);
    if (!e) {
        MsgBox(e.testo(), vbOKOnly + vbCritical, titolo() + QStringLiteral(" -ERRORE"));
        return;
    }
    // Removing another member can also set sciolta; the current client's team field is then
    // blanked although its own code was not the one removed.
    if (squadre() && (sciolta || codice == m_corrente))
        s.gCliente.CliRagsocEstesa = QString(35, QLatin1Char(' '));
    if (!squadre() && codice == m_corrente)
        s.gCliente.CliAbbinamento = 0;
    CaricaAbbinati();
}

bool Abbinamenti::eventFilter(QObject* obj, QEvent* ev)
{
    if (ev->type() == QEvent::FocusIn) {
        if (obj == m_combo)
            m_cmdI[1]->setText(squadre() ? QStringLiteral("&ASSOCIA") : QStringLiteral("&ABBINA"));
        else if (obj == m_lista)
            m_cmdI[1]->setText(QStringLiteral("&DISABBINA"));
    } else if (ev->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(ev);
        // Function keys are offered first; only what they leave is read as Enter in the selector
        // or Delete in the list. Returning true stops the key there, so Enter does not go on to
        // the dialog.
        if (GestioneTastiFunzione(k, this))
            return true;
        if (obj == m_combo && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            AbbinaCliente();
            return true;
        }
        if (obj == m_lista && k->key() == Qt::Key_Delete) {
            DisabbinaCliente();
            return true;
        }
    }
    return QDialog::eventFilter(obj, ev);
}

void Abbinamenti::keyPressEvent(QKeyEvent* e)
{
    if (GestioneTastiFunzione(e, this))
        return;
    QDialog::keyPressEvent(e);
}

void Abbinamenti::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The zero timer sets the focus once the show event is over. The FocusIn that follows also
    // sets the button's caption, so a window with members opens ready to remove and an empty one
    // ready to add.
    QTimer::singleShot(0, this, [this] {
        if (m_lista->count() > 0)
            m_lista->setFocus(Qt::OtherFocusReason);
        else
            m_combo->setFocus(Qt::OtherFocusReason);
    });
}

void Abbinamenti::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    // A minimised window is left alone, so that the minimum size is not forced on it.
    if (isMinimized())
        return;
    int larghezza = 9640, altezza = squadre() ? 3420 : 3800;
    ImponiDimensioniMinime(this, larghezza, altezza);
}

void Abbinamenti::Apri(QWidget* opener, Raggruppamento r)
{
    // The window lives on the stack and exec returns when it closes, so nothing has to be deleted.
    // A null opener gives a window without a parent.
    Abbinamenti w(r, opener ? opener->window() : nullptr);
    w.Carica();
    w.exec();
}

} // namespace vestra
