// The display options of the situation window (joint holdings, closed
// mandates, the day of the opening values, net or gross, the causal filter
// of the movement print), the firm switch of a two-firm installation, and
// the balances-export placement read when the window opens.
#include "situation/ui/SitCliente.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "platform/ini/Ini.h"
#include "platform/util/Convert.h"

namespace vestra {

void SitCliente::creaOpzioni()
{
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo2->setObjectName(QStringLiteral("Combo2"));
    CheckClose->setObjectName(QStringLiteral("CheckClose"));
    chkMarry->setObjectName(QStringLiteral("chkMarry"));
    cmdSaldiIniOggi->setObjectName(QStringLiteral("cmdSaldiIniOggi"));
    // A click of the user always acts; a value written by code emits no click.
    connect(chkMarry, &QCheckBox::clicked, this, [this] {
        sessione().gfCointestazioni = chkMarry->isChecked();
        ricalcolaSituazione(CopiaSituazione::DaArchivio, true);
    });
    connect(CheckClose, &QCheckBox::clicked, this, [this] {
        modificaImpostazioni().gyMandatiChiusi = CheckClose->isChecked() ? 1 : 0;
        ricalcolaSituazione(CopiaSituazione::Nessuna, false);
    });
    connect(cmdSaldiIniOggi, &QToolButton::clicked, this, [this] {
        const bool ieri = cmdSaldiIniOggi->text() != QLatin1String("I");
        cmdSaldiIniOggi->setText(ieri ? QStringLiteral("I") : QStringLiteral("O"));
        sessione().gySaldoIniOggi = ieri ? 0 : 1;
        cmdSaldiIniOggi->setToolTip(
            ieri ? QStringLiteral("Calcolo del 'Saldo iniziale' sui valori di Ieri (click per valori del giorno) ")
                 : QStringLiteral("Calcolo del 'Saldo iniziale' sui valori del giorno (click per valori di ieri) "));
        mfSaltaControllo = false;
        ricalcolaSituazione(CopiaSituazione::DaArchivio, false);
    });
    connect(Combo1, &QComboBox::activated, this, [this] { combo1Scelto(); });

    cmCorvel = new QPushButton(QStringLiteral("&CORVEL"), this);
    cmCorvel->setObjectName(QStringLiteral("cmCorvel"));
    cmCorvel->hide();
    connect(cmCorvel, &QPushButton::clicked, this, [this] { cmCorvel_Click(); });
    if (auto* radice = qobject_cast<QVBoxLayout*>(layout()))
        if (auto* opzioni = qobject_cast<QHBoxLayout*>(radice->itemAt(1)->layout()))
            opzioni->addWidget(cmCorvel);

    impEspSaldi_ = ImpostazioniEspSaldi::daIni();
    espSaldi_ = CaricaTabelleEspSaldi();
    saldiRecenti_.inizia(impEspSaldi_, espSaldi_.prodotti, 0);
}

void SitCliente::combo1Scelto()
{
    const QString lettera = Combo1->currentText().left(1);
    if (lettera == sessione().gsNettoLordo)
        return;
    sessione().gsNettoLordo = lettera;
    ricalcolaSituazione(CopiaSituazione::Nessuna, false);
}

// ---- Firm switch --------------------------------------------------------------------

void SitCliente::ImpostaPulsanteSocieta()
{
    if (impostazioni().gsCodiceRete != QLatin1String("CRV") || !cmCorvel)
        return;
    const QString& suffisso = percorsi().gsSuffissoRete;
    // The firm a click switches to.
    cmCorvel->setText(suffisso.isEmpty() ? QStringLiteral("CORVEL") : QStringLiteral("ORBELIX"));
    const bool voluto = !suffisso.isEmpty() || sessione().gCliente.CliAgevolazione.trimmed() == QLatin1String("A");
    if (!voluto)
        cmCorvel->hide();
    else if (sessione().glCliCodice > 0)
        cmCorvel->show();
}

void SitCliente::cmCorvel_Click()
{
    Percorsi& p = percorsi();
    p.gsSuffissoRete = p.gsSuffissoRete.isEmpty() ? QStringLiteral("_CV") : QString();
    ScriviIni(p.gsFileIni, QStringLiteral("PARAMETRI"), QStringLiteral("SOC_ACTIV"), p.gsSuffissoRete);
    p.gsTabMovimenti = QStringLiteral("Movimenti") + p.gsSuffissoRete;
    mfSaltaControllo = false;
    ImpostaPulsanteSocieta();
    ricalcolaSituazione(CopiaSituazione::DaArchivio, true);
}

// ---- Recent movements for the balances export ---------------------------------------

const GanciValutazione* SitCliente::ganciEspSaldi()
{
    if (!impEspSaldi_.attiva)
        return nullptr;
    // Read again at each valuation: a product or a category made meanwhile
    // from the situation's own windows is exported as the reopened
    // situation exports it.
    espSaldi_ = CaricaTabelleEspSaldi();
    saldiRecenti_.inizia(impEspSaldi_, espSaldi_.prodotti, periodo_.dataA);
    ganci_.movimento = [this](const MovimentoLavoro& m) { saldiRecenti_.movimento(m); };
    ganci_.mandatoTenuto = [this](const MandatoValutato&) { saldiRecenti_.mandatoTenuto(); };
    return &ganci_;
}

} // namespace vestra
