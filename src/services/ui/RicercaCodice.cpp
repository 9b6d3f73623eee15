#include "services/ui/RicercaCodice.h"

#include "core/Sessione.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/MsgBox.h"
#include "services/RicercaPartitaIva.h"

#include <QDialog>
#include <QFont>
#include <QFontDatabase>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace vestra {

namespace {

std::function<void(QWidget*, const QStringList&)>& elencoRegistrato()
{
    static std::function<void(QWidget*, const QStringList&)> f;
    return f;
}

std::function<void(QWidget*)>& appuntamentiRegistrati()
{
    static std::function<void(QWidget*)> f;
    return f;
}

std::function<void(QWidget*, const ParametriAggTipi&)>& aggTipiRegistrato()
{
    static std::function<void(QWidget*, const ParametriAggTipi&)> f;
    return f;
}

int elenca(ArchivioCodici archivio, const QString& codice, int codiceCorrente, QStringList* righe)
{
    BusyCursor attesa;
    const EsitoRicercaCodice e = CercaPerCodice(archivio, codice);
    if (!e.ok)
        return 0;
    QStringList lista;
    int altri = 0;
    bool chiedi = true;
    for (const RigaRicercaCodice& r : e.righe) {
        if (r.codice != codiceCorrente)
            ++altri;
        if (chiedi && altri > kLimiteElencoCodici) {
            attesa.release();
            const int risposta = MsgBox(QStringLiteral("OLTRE 200 CLIENTI: ESTRAGGO TUTTO?"), vbYesNo + vbQuestion,
                                        QStringLiteral("ELENCO LUNGO"));
            if (risposta == vbNo)
                break;
            chiedi = false;
        }
        lista << r.riga;
    }
    if (righe)
        *righe = lista;
    return altri;
}

// The plain list shown until the client screens register their own.
void mostraListaSemplice(QWidget* chiamante, const QStringList& righe)
{
    QDialog d(chiamante);
    d.setObjectName(QStringLiteral("EleCli"));
    auto* layout = new QVBoxLayout(&d);
    auto* lista = new QListWidget(&d);
    lista->setObjectName(QStringLiteral("Lista1"));
    lista->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    lista->addItems(righe);
    layout->addWidget(lista);
    auto* esci = new QPushButton(QStringLiteral("&USCITA"), &d);
    esci->setObjectName(QStringLiteral("Command1"));
    esci->setAutoDefault(false);
    esci->setFocusPolicy(Qt::NoFocus);
    QObject::connect(esci, &QPushButton::clicked, &d, &QDialog::accept);
    layout->addWidget(esci);
    d.resize(900, 320);
    d.exec();
}

} // namespace

int RicercaClientiCodice(const QString& codice, QStringList* righe)
{
    return elenca(ArchivioCodici::Clienti, codice, sessione().glCliCodice, righe);
}

int RicercaCollegatiCodice(const QString& codice, QStringList* righe)
{
    return elenca(ArchivioCodici::Collegati, codice, sessione().gClienteCollegato.CliCodice, righe);
}

void MostraElencoCodici(QWidget* chiamante, const QStringList& righe)
{
    if (elencoRegistrato())
        elencoRegistrato()(chiamante, righe);
    else
        mostraListaSemplice(chiamante, righe);
}

void registraElencoCodici(std::function<void(QWidget*, const QStringList&)> mostra)
{
    elencoRegistrato() = std::move(mostra);
}

void MostraElencoAppuntamenti(QWidget* chiamante)
{
    if (appuntamentiRegistrati())
        appuntamentiRegistrati()(chiamante);
}

void registraElencoAppuntamenti(std::function<void(QWidget*)> apri)
{
    appuntamentiRegistrati() = std::move(apri);
}

void ApriAggiungiTipi(QWidget* chiamante, const QString& tabella, const QString& titolo, const QString& didascalia,
                      double left, double top)
{
    if (!aggTipiRegistrato())
        return;
    ParametriAggTipi p;
    p.plTabNome = tabella;
    p.plTitolo = titolo;
    p.plDesCod = didascalia;
    p.plPosX = left;
    p.plPosY = top;
    aggTipiRegistrato()(chiamante, p);
}

void registraAggiungiTipi(std::function<void(QWidget*, const ParametriAggTipi&)> apri)
{
    aggTipiRegistrato() = std::move(apri);
}

} // namespace vestra
