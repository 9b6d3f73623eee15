// The situation window's client: the header's client search and date
// checks with their messages, the client search window, the entries that
// depend on the client and the list of his co-holders; and the category
// pies of the summary.
#include "situation/ui/SitCliente.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "core/StatoCore.h"
#include "core/lookups/ErroreDati.h"
#include "core/ui/ClientiAvvisi.h"
#include "core/ui/Geometria.h"
#include "core/ui/MenuHooks.h"
#include "core/ui/StatoFinestre.h"
#include "core/ui/kit/Kit.h"
#include "platform/ini/Ini.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/Convert.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Format.h"
#include "services/StatoServizi.h"
#include "services/ui/ListaCli.h"
#include "situation/ClienteSituazione.h"
#include "situation/ui/TortaCategorie.h"

namespace vestra {

namespace {

QString senzaBlanchiFinali(QString t)
{
    while (t.endsWith(QLatin1Char(' ')))
        t.chop(1);
    return t;
}

} // namespace

void SitCliente::creaCliente()
{
    // The pies are drawn with every fill and shown on request.
    pctTorta = new TortaCategorie(this);
    pctTorta->hide();
    // The good/bad print and the balances export are offered by the settings
    // the window opens with.
    auto si = [](const QString& file, const char* chiave) {
        return LeggiIni(file, QStringLiteral("PARAMETRI"), QString::fromLatin1(chiave)).trimmed().toUpper()
               == QLatin1String("S");
    };
    offreBuoniCattivi_ = si(percorsi().gsFileIniServer, "BuoniCattivi");
    offreEspSaldi_ = si(percorsi().gsFileIni, "EspSaldi");
}

// The controls the client entries act on. Another part of the window may
// have made one already (it is looked up by name); the ones still missing
// are made here, in a row under the header.
template <class T>
T* SitCliente::controlloCliente(const char* nome, bool nascosto)
{
    const QString n = QString::fromLatin1(nome);
    if (T* c = findChild<T*>(n))
        return c;
    auto* riga = findChild<QHBoxLayout*>(QStringLiteral("rigaCliente"));
    if (!riga) {
        riga = new QHBoxLayout;
        riga->setObjectName(QStringLiteral("rigaCliente"));
        riga->addStretch();
        if (auto* radice = qobject_cast<QVBoxLayout*>(layout()))
            radice->insertLayout(std::min(2, radice->count()), riga);
    }
    T* c = new T(this);
    c->setObjectName(n);
    riga->insertWidget(riga->count() - 1, c);
    c->setVisible(!nascosto);
    return c;
}

// The export button of the client row is made by the export's own set-up.
template QPushButton* SitCliente::controlloCliente<QPushButton>(const char* nome, bool nascosto);

// ---- Client-dependent entries and co-holders ---------------------------------------

void SitCliente::CaricaCointestatari()
{
    // While a whole team is shown the labels and lists keep that team.
    if (mfSituazioneSquadra)
        return;
    Sessione& s = sessione();
    s.glSquadraCodice = 0;
    auto* etichettaTeam = controlloCliente<QLabel>("lbTeam", false);
    auto* lbAbbin = controlloCliente<QLabel>("LbAbbin", false);
    auto* pulsanteSquadra = controlloCliente<QToolButton>("cmdSquad");
    auto* cmdEspSaldi = controlloCliente<QPushButton>("cmdEspSaldi");
    auto* listSquad = controlloCliente<QListWidget>("ListSquad");
    if (cmdEspSaldi->text().isEmpty())
        cmdEspSaldi->setText(QStringLiteral("&ESPORTA"));
    etichettaTeam->clear();
    lbAbbin->clear();

    // The drop-down menus are entries too ("S&torico", "&Varie", "&Stampe...").
    auto mostra = [this](const char* nome, bool visibile) {
        if (QAction* a = voce(QString::fromLatin1(nome)))
            a->setVisible(visibile);
    };
    auto mostraMenu = [this](const char* nome, bool visibile) {
        if (QMenu* m = menu(QString::fromLatin1(nome)))
            m->menuAction()->setVisible(visibile);
    };

    const VociCliente v =
        VociPerCliente(s.glCliCodice, s.gCliente, offreBuoniCattivi_, offreEspSaldi_, calcolo_.valutata);

    if (!v.cliente) {
        pulsanteSquadra->hide();
        cmdEspSaldi->hide();
        for (const char* n : {"Msc_Pensione", "Msc_PrtBuoniCattivi", "Msc_chkPort", "Msc_ECAbbin", "Msc_DMAbbin",
                              "Msc_abbin", "Msc_ECTeam", "Msc_DMTeam", "Msc_team", "Msc_ECCliente", "Msc_DMCliente",
                              "Msc_SitAnnua", "MuEspSaldi", "MuSchXls", "Msc_scheda", "Msc_PrtManProd", "Msc_TipoEC"})
            mostra(n, false);
        mostraMenu("Msc_Storico", false);
        mostraMenu("Msc_Varie", false);
        return;
    }

    for (const char* n : {"Msc_TipoEC", "Msc_Pensione", "Msc_chkPort", "Msc_scheda", "Msc_PrtManProd"})
        mostra(n, true);
    mostraMenu("Msc_Storico", true);
    mostraMenu("Msc_Varie", true);
    mostra("Msc_PrtBuoniCattivi", v.buoniCattivi);
    mostra("MuEspSaldi", v.espSaldi);
    mostra("MuSchXls", v.espSaldi);
    cmdEspSaldi->setVisible(v.espSaldi);
    for (const char* n : {"Msc_SitAnnua", "Msc_ECCliente", "Msc_DMCliente"})
        mostra(n, v.calcolata);
    for (const char* n : {"Msc_ECTeam", "Msc_DMTeam", "Msc_team"})
        mostra(n, v.squadra > 0);
    if (v.squadra > 0) {
        mostraMenu("Msc_Stampe", true);
        etichettaTeam->setText(s.gCliente.CliRagsocEstesa.trimmed());
    }
    for (const char* n : {"Msc_ECAbbin", "Msc_DMAbbin", "Msc_abbin"})
        mostra(n, v.abbinamento > 0);
    if (v.abbinamento > 0)
        lbAbbin->setText(QString::number(v.abbinamento));

    listSquad->clear();
    std::vector<CointestatarioSituazione> co;
    try {
        co = CointestatariSituazione(s.glCliCodice);
    } catch (const ErroreDati& e) {
        MsgBox(e.testo(), vbExclamation);
    }
    pulsanteSquadra->setVisible(!co.empty());
    for (const CointestatarioSituazione& c : co)
        listSquad->addItem(VoceCointestatario(c));
}

// ---- Exit check of a header box ----------------------------------------------------

bool SitCliente::CercaCliente(int campo)
{
    Sessione& s = sessione();
    if (campo < 1 || campo > 11)
        return true;
    msTestoUscita = Txt[size_t(campo)]->text();
    {
        QDateTime d;
        const QString visita = Txt[9]->text().trimmed() + QLatin1Char('/') + Txt[10]->text().trimmed()
                               + QLatin1Char('/') + Txt[11]->text().trimmed();
        mlDataVisita = parseDateText(visita, d) ? int(dayNumber(d.date())) : 0;
    }
    mfInAggiornamento = true;
    miErroreCampo = 0;

    if (campo == 1) {
        if (auto* corvel = findChild<QWidget*>(QStringLiteral("cmCorvel")))
            corvel->hide();
        s.glCliCodice = int(ValoreNumerico(Txt[1]->text()));
        if (msTestoUscita.trimmed() != msTestoIngresso.trimmed() && s.glCliCodice > 0) {
            LeggiCliente(s.glCliCodice);
            if (s.gCliente.CliCodice == 0) {
                s.glCliCodice = 0;
                miErroreCampo = 1;
                msTestoUscita.clear();
                return false;
            }
            mfSaltaControllo = true;
            Txt[2]->setText(senzaBlanchiFinali(s.gCliente.CliRagsoc));
            // On to the next box that takes input after the name.
            miCampoAttivo = 2;
            for (int i = 3; i <= 11; ++i) {
                if (Txt[size_t(i)]->isEnabled()) {
                    miCampoAttivo = i;
                    break;
                }
            }
            Txt[size_t(miCampoAttivo)]->setFocus(Qt::OtherFocusReason);
            Txt[size_t(miCampoAttivo)]->selectAll();
            mfSaltaControllo = false;
        }
        msTestoUscita = Txt[1]->text().trimmed();
        return true;
    }

    if (campo == 2) {
        miErroreCampo = 2;
        if (msTestoIngresso.trimmed() == msTestoUscita.trimmed()) {
            miErroreCampo = 0;
            return true;
        }
        if (auto* corvel = findChild<QWidget*>(QStringLiteral("cmCorvel")))
            corvel->hide();
        s.glCliCodice = 0;
        const QString nome = Txt[2]->text().trimmed();
        if (nome.isEmpty()) {
            Txt[1]->clear();
        } else {
            statoServizi().gfListaCliAttiva = false;
            ListaCli* lista = ListaCli::istanza();
            lista->Check1()->setChecked(CheckClose->isChecked());
            miClientiTrovati = lista->CercaNomi(nome);
            if (miClientiTrovati <= 0) {
                s.glCliCodice = 0;
                msTestoUscita.clear();
                return false;
            }
            if (miClientiTrovati > 1) {
                // The list decides; the exit this causes is not checked again.
                mfSaltaControllo = true;
                lista->setPlRiga(0);
                MostraListaClienti(this, 2, 360);
            }
            if (s.glCliCodice > 0) {
                Txt[1]->setText(QString::number(s.glCliCodice));
                LeggiCliente(s.glCliCodice);
                Txt[2]->setText(senzaBlanchiFinali(s.gCliente.CliRagsoc));
            } else {
                Txt[1]->clear();
                Txt[2]->setFocus(Qt::OtherFocusReason);
            }
        }
        msTestoUscita = Txt[2]->text().trimmed();
        miErroreCampo = 0;
        return true;
    }

    const int primo = campo <= 5 ? 3 : campo <= 8 ? 6 : 9;
    miErroreCampo = ControllaDataTestata(campo, Txt[size_t(primo)]->text(), Txt[size_t(primo + 1)]->text(),
                                         Txt[size_t(primo + 2)]->text());
    return miErroreCampo == 0;
}

void SitCliente::MostraErroreCampo(int codice)
{
    const QString testo = MessaggioErroreCampo(codice);
    if (!testo.isEmpty())
        MsgBox(testo, vbCritical,
               QCoreApplication::applicationName().toUpper() + QStringLiteral(" -ERRORE N. ")
                   + QString::number(codice));
    miErroreCampo = CampoDaCorreggere(codice);
}

// ---- Lookup of the header box in edit ------------------------------------------------

void SitCliente::ApriRicercaCampo()
{
    const int campo = miCampoAttivo;
    if (campo < 1 || campo > 11)
        return;
    // Only the highlighted box in edit has a lookup.
    if (Txt[size_t(campo)]->palette().color(QPalette::Base) != ColoreDaNumero(impostazioni().glColoreEvidenza))
        return;
    statoFinestre().gfCampoGestito = true;
    statoCore().gsCodiceScelto = Txt[size_t(campo)]->text().trimmed();
    statoCore().gsDescrizioneScelta.clear();
    mfInAggiornamento = true;
    if (campo == 1 && menuHooks().apriRicercaClienti) {
        menuHooks().apriRicercaClienti(this);
        Sessione& s = sessione();
        if (s.glCliCodice > 0) {
            Txt[1]->setText(QString::number(s.glCliCodice));
            Txt[2]->setText(senzaBlanchiFinali(s.gCliente.CliRagsoc));
            Txt[2]->setFocus(Qt::OtherFocusReason);
        } else {
            // Closed without a pick: the box in hand stays as it was, and what
            // is typed there now is checked when it is left (coming back from
            // the search window is no entry that would clear the flag).
            statoFinestre().gfCampoGestito = false;
        }
    }
    mfInAggiornamento = false;
}

// ---- Category pies of the summary -------------------------------------------------

void SitCliente::mostraRiepilogo()
{
    mlDataCambioMinima = calcolo_.cambi.dataMinima;
    pctTorta->pulisci();
    for (const Spicchio& sp : calcolo_.spicchi)
        pctTorta->DisegnaSpicchioCategoria(sp);
}

} // namespace vestra
