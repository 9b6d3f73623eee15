// GesMand1: the check of a box when it is left, its message, the client
// look-ups by name, and the repeat of every check before the confirm writes.
#include "mandates/ui/GesMand1.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>

#include "core/Sessione.h"
#include "core/ui/Geometria.h"
#include "core/ui/MenuHooks.h"
#include "core/ui/StatoFinestre.h"
#include "mandates/EditorMandato.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/Convert.h"
#include "services/StatoServizi.h"
#include "services/ui/ListaCli.h"

namespace vestra {

namespace {

bool numerico(const QString& x)
{
    bool ok = false;
    x.toLongLong(&ok);
    return ok;
}

// The name searches and the client search move the session's current
// client; the holder the editor was opened for stays the current client.
class ClienteSalvato {
public:
    ClienteSalvato()
        : m_codice(sessione().glCliCodice)
        , m_record(sessione().gCliente)
    {
    }
    ~ClienteSalvato()
    {
        sessione().glCliCodice = m_codice;
        sessione().gCliente = m_record;
    }

private:
    int m_codice;
    RecCliente m_record;
};

} // namespace

GesMand1::SceltaCliente GesMand1::cercaNomi(const QString& testo, bool mostraLista)
{
    SceltaCliente c;
    ClienteSalvato salvato;
    Sessione& s = sessione();
    ListaCli* lista = ListaCli::istanza();
    statoServizi().gfListaCliAttiva = false;
    lista->Check1()->setChecked(false);   // closed clients left out
    c.trovati = std::max(0, lista->CercaNomi(testo));
    if (c.trovati > 1) {
        if (!mostraLista)
            return c;
        s.glCliCodice = 0;
        MostraListaClienti(this, iCampoAttivo > 0 ? iCampoAttivo : 1);
    }
    if (c.trovati >= 1 && s.glCliCodice >= 1) {
        c.codice = s.glCliCodice;
        c.nome = s.gCliente.CliRagsoc.trimmed();
        c.visualizzato = s.gCliente.NomeVisualizzato.isEmpty() ? c.nome : s.gCliente.NomeVisualizzato;
    }
    return c;
}

GesMand1::SceltaCliente GesMand1::cercaConChkCli()
{
    SceltaCliente c;
    ClienteSalvato salvato;
    Sessione& s = sessione();
    s.glCliCodice = 0;
    if (menuHooks().apriRicercaClienti)
        menuHooks().apriRicercaClienti(this);
    if (s.glCliCodice >= 1) {
        c.trovati = 1;
        c.codice = s.glCliCodice;
        c.nome = s.gCliente.CliRagsoc.trimmed();
        c.visualizzato = s.gCliente.NomeVisualizzato.isEmpty() ? c.nome : s.gCliente.NomeVisualizzato;
    }
    return c;
}

void GesMand1::ControllaMandato(int i)
{
    const QString x = testo(i).trimmed();
    m_giI = 0;
    switch (RuoloCampoData(i)) {
    case RuoloData::Giorno:
        m_giI = ControllaCampoData(i, testo(i), testo(i + 1), testo(i + 2));
        return;
    case RuoloData::Mese:
        m_giI = ControllaCampoData(i, testo(i - 1), testo(i), testo(i + 1));
        return;
    case RuoloData::Anno:
        m_giI = ControllaCampoData(i, testo(i - 2), testo(i - 1), testo(i));
        return;
    case RuoloData::Nessuno:
        break;
    }
    if ((m_giI = ControllaCifraMandato(i, testo(i))) >= 1)
        return;
    switch (i) {
    case 1:
        if (!LeggiProdottoMandato())
            m_giI = 1;
        return;
    case 2: {
        if (x.isEmpty()) {
            impostaTesto(2, QString());
            return;
        }
        if (!numerico(x))
            return;
        const std::optional<QString> nome = NomeCliente(x.toInt());
        if (!nome) {
            m_giI = 2;
            return;
        }
        impostaTesto(3, *nome);
        VaiACampo(4);
        return;
    }
    case 3: {
        // The holder's code comes from the name: a name left as it was is
        // not sought again (a name several clients share would open the
        // list, one no client has would be refused).
        if (x.isEmpty() || !m_figure.cambiata(Txt(3)))
            return;
        iCampoAttivo = 3;
        const SceltaCliente c = cercaNomi(x, true);
        if (c.trovati == 0) {
            m_giI = 3;
        } else if (c.codice >= 1) {
            impostaTesto(2, QString::number(c.codice));
            impostaTesto(3, c.trovati == 1 ? c.nome : c.visualizzato);
            if (c.trovati > 1)
                VaiACampo(4);
        } else {
            impostaTesto(2, QString());
            VaiACampo(3);
        }
        iCampoAttivo = 0;
        return;
    }
    case 25:
        if (tipoMandato() == kTipoContoCorrente) {
            m_giI = ControllaIban(x);
            return;
        }
        [[fallthrough]];
    case 27:
        if (!x.isEmpty() && x != statoFinestre().gsTestoAttivo) {
            iCampoAttivo = i;
            RicercaCampoMandato();
            // A name search never fails: the box is not checked again.
            m_giI = 0;
        }
        return;
    case 26:
    case 28: {
        const int codice = int(ValoreNumerico(testo(i)));
        if (codice <= 0)
            return;
        const std::optional<QString> nome = NomeCliente(codice);
        if (!nome) {
            m_giI = i;
            return;
        }
        impostaTesto(i - 1, *nome);
        impostaTesto(i, QString());
        VaiACampo(i + 1);
        return;
    }
    default:
        return;
    }
}

void GesMand1::ErroreMandato()
{
    const QString titolo = QCoreApplication::applicationName().toUpper();
    MsgBox(MessaggioErroreMandato(m_giI), vbOKOnly + vbCritical,
           titolo + QStringLiteral(" -ERRORE N. ") + QString::number(m_giI));
    m_giI = CampoErroreMandato(m_giI);
}

void GesMand1::cercaNomeCampo(int f)
{
    m_giI = 0;
    const QString t = testo(f).trimmed();
    SceltaCliente c;
    if (!t.isEmpty()) {
        c = cercaNomi(t, true);
        m_giI = f;
        if (c.trovati == 0)
            return;
    } else {
        c = cercaConChkCli();
    }
    impostaTesto(f + 1, QString());
    if (c.codice >= 1) {
        impostaTesto(f, c.nome);
        VaiACampo(f + 2);
    } else {
        VaiACampo(f);
    }
}

bool GesMand1::ricontrolla()
{
    // The boxes with a check, in the order of the ring. Name searches are
    // not repeated: they never fail and would open the client list again.
    QList<int> campi{1, 2};
    for (int g : {5, 10, 16, 21})
        campi << g << g + 1 << g + 2;
    // The figures: a text no reading of numbers fits is refused.
    campi << CampiCifraMandato();
    campi << 25 << 26 << 28;
    for (int r = 0; r < kRighePac; ++r)
        campi << 35 + 5 * r << 36 + 5 * r << 37 + 5 * r;
    std::sort(campi.begin(), campi.end());
    for (int i : campi) {
        if (i == 25 && tipoMandato() != kTipoContoCorrente)
            continue;
        const bool eraInCaricamento = InCaricamento;
        InCaricamento = true;
        ControllaMandato(i);
        InCaricamento = eraInCaricamento;
        if (m_giI >= 1) {
            fSaltaControllo = true;
            ErroreMandato();
            m_ritornoDaErrore = true;
            VaiACampo(m_giI);
            m_ritornoDaErrore = false;
            fSaltaControllo = false;
            m_giI = 0;
            return false;
        }
    }
    return true;
}

} // namespace vestra
