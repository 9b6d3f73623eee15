/*
 * Wires edit boxes and list grids to the state the screens share, one call per control. Both the
 * date helper and the code helper go through campo, which installs the field behaviour and
 * connects its signals; the code helper then adds a look-up on leaving the box. The entry text
 * lives in one shared place, gsTestoAttivo, so a box stores its own copy when suspended and puts
 * it back when resumed. A grid reports its pressed cell to the same state and, when given a key,
 * gets a child object that loads and saves its column widths.
 */
#include "core/ui/kit/Kit.h"

#include "core/Impostazioni.h"
#include "core/StatoCore.h"
#include "core/ui/StatoFinestre.h"
#include "core/ui/LayoutColonne.h"
#include "core/Lookup.h"
#include "core/ui/Riprova.h"
#include "platform/ui/BusyCursor.h"
#include "core/db/Archivi.h"
#include "platform/ui/Griglia.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVector>

namespace vestra {

void SelezionaTestoCampo(QLineEdit* campo)
{
    if (!campo)
        return;
    statoFinestre().gsTestoAttivo = SelezionaTesto(campo);
}

QColor ColoreDaNumero(int numero)
{
    // Red sits in the lowest byte: 33023 is 255 + 256*128, which gives red 255, green 128, blue 0.
    // Bits above the 24th are dropped.
    return QColor(numero & 0xFF, (numero >> 8) & 0xFF, (numero >> 16) & 0xFF);
}

namespace kit {

CampoEdit* campo(QLineEdit* e, TipoCampo tipo, int lunghezzaMassima)
{
    if (!e)
        return nullptr;
    // A negative length leaves the box's own limit alone; 0 lifts it to 32767, the usual QLineEdit
    // maximum.
    if (lunghezzaMassima >= 0)
        e->setMaxLength(lunghezzaMassima > 0 ? lunghezzaMassima : 32767);
    CampoEdit::Opzioni o;
    o.evidenza = ColoreDaNumero(impostazioni().glColoreEvidenza);
    // Asked before installa(), while the answer still tells a first set-up from a repeated one.
    // The signals are connected only the first time, so a second call on the same box does not run
    // the handlers twice.
    const bool nuovo = CampoEdit::di(e) == nullptr;
    CampoEdit* c = CampoEdit::installa(e, tipo, o);
    if (nuovo) {
        QObject::connect(c, &CampoEdit::entrato, c, [](QLineEdit* campo, const QString& testo) {
            statoFinestre().gfCampoGestito = false;
            // Back in a box whose leaving was refused: the entry text stays.
            if (!RitornoCasella(campo))
                statoFinestre().gsTestoAttivo = testo;
        });
        // Another window's boxes take over the shared entry text: back from
        // it, the box in hand has its own again.
        QObject::connect(c, &CampoEdit::sospeso, c, [](QLineEdit* campo) {
            campo->setProperty("vestraTestoIngresso", statoFinestre().gsTestoAttivo);
        });
        QObject::connect(c, &CampoEdit::ripreso, c, [](QLineEdit* campo) {
            statoFinestre().gsTestoAttivo = campo->property("vestraTestoIngresso").toString();
        });
    }
    return c;
}

void campiData(QLineEdit* giorno, QLineEdit* mese, QLineEdit* anno)
{
    campo(giorno, TipoCampo::Cifre, 2);
    campo(mese, TipoCampo::Cifre, 2);
    campo(anno, TipoCampo::Cifre, 4);
}

void campoCodice(QLineEdit* codice, QWidget* descrizione, const QString& tabella, std::function<void(bool)> esito)
{
    CampoEdit* c = campo(codice, TipoCampo::Maiuscolo);
    if (!c)
        return;
    // The description widget may be destroyed before the code box. The casts below then give null,
    // and esito is still called.
    QPointer<QWidget> desc(descrizione);
    QObject::connect(c, &CampoEdit::uscito, c, [desc, tabella, esito](QLineEdit* e) {
        if (statoCore().gsNomeTabella.compare(tabella, Qt::CaseInsensitive) != 0) {
            // The code table stays open under its old name otherwise.
            ChiudiTabella();
            statoCore().gsNomeTabella = tabella;
        }
        // The look-up is passed neither table nor code, so both must be in the shared state before
        // it runs.
        statoCore().gsCodiceScelto = e->text().trimmed();
        BusyCursor attesa;
        // A code table that does not open is offered again before the look-up.
        if (!statoCore().gsCodiceScelto.isEmpty())
            RiprovaApertura([] { return ApriTabella(1); });
        const DescrizioneCodice d = CaricaDescrizioneCodice(0);
        // Released before esito, so that the caller's code does not run under the busy cursor.
        attesa.release();
        const bool mancante = d.mancante;
        const QString testo = mancante ? QString() : d.descrizione.trimmed();
        if (auto* l = qobject_cast<QLabel*>(desc.data()))
            l->setText(testo);
        else if (auto* le = qobject_cast<QLineEdit*>(desc.data()))
            le->setText(testo);
        if (esito)
            esito(!mancante);
    });
}

namespace {

// Saves the widths when the grid's window is hidden or closed.
class CustodeLayout : public QObject {
public:
    CustodeLayout(Griglia* g, const QString& chiave) : QObject(g), m_g(g), m_chiave(chiave)
    {
        // Noted before LeggiLayoutColonne applies the stored widths; read afterwards, they would
        // no longer be the original ones.
        for (int i = 0; i < g->numeroColonne(); ++i)
            m_originali << g->larghezzaTwips(i);
        QString ordine;
        int conteggio = 0;
        LeggiLayoutColonne(g, m_chiave, ordine, conteggio);
        m_finestra = g->window();
        // A grid not yet placed in a window is its own window(): no filter is installed then and
        // nothing gets saved, so place the grid first.
        if (m_finestra && m_finestra != g)
            m_finestra->installEventFilter(this);
        QObject::connect(g, &Griglia::angoloDoppioClick, this, [this] {
            if (!RipristinaColonne(m_g))
                return;
            CancellaLayoutColonne(m_chiave);
            for (int i = 0; i < m_originali.size() && i < m_g->numeroColonne(); ++i)
                m_g->setLarghezzaTwips(i, m_originali[i]);
        });
    }
    bool eventFilter(QObject* o, QEvent* ev) override
    {
        if (o == m_finestra && (ev->type() == QEvent::Hide || ev->type() == QEvent::Close) && m_g) {
            QString ordine;
            int conteggio = 0;
            SalvaLayoutColonne(m_g, m_chiave, ordine, conteggio);
        }
        // The event is only observed; returning true would keep the window from hiding or closing
        // normally.
        return false;
    }

private:
    QPointer<Griglia> m_g;
    QPointer<QWidget> m_finestra;
    QString m_chiave;
    QVector<int> m_originali;
};

} // namespace

void collegaGriglia(Griglia* g, const QString& chiave)
{
    if (!g)
        return;
    QObject::connect(g, &Griglia::premuto, g, [](CellaGriglia c, Qt::MouseButton, bool) {
        statoFinestre().glGrigliaA = c.colonna;
        statoFinestre().glGrigliaB = c.riga;
    });
    QObject::connect(g, &Griglia::angoloDoppioClick, g, [g] {
        statoFinestre().glGrigliaA = g->ultimaCella().colonna;
        statoFinestre().glGrigliaB = g->ultimaCella().riga;
    });
    // The grid is the parent and deletes the object with itself.
    if (!chiave.isEmpty())
        new CustodeLayout(g, chiave);
}

} // namespace kit
} // namespace vestra
