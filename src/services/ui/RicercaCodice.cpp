/*
 * Runs the code search on the client archive or the linked-client archive and opens the windows
 * that go with it. Both searches pass through elenca, which filters and counts the rows; the
 * QStringList overloads then reduce the result to the text lines. The windows are reached through
 * callbacks held in function-local statics, so this code calls them without depending on their
 * classes. A screen must therefore register before its opening function is called: until then the
 * code list falls back to a plain dialog, while the other two openings do nothing.
 */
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
#include <optional>

namespace vestra {

namespace {

// The static is built on first call, so a registration made during program start-up does not
// depend on initialisation order. It starts empty, which callers test as "nothing registered".
std::function<void(QWidget*, const QVector<RigaRicercaCodice>&)>& elencoRegistrato()
{
    static std::function<void(QWidget*, const QVector<RigaRicercaCodice>&)> f;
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

// Returns how many rows have a code other than codiceCorrente; the current one is still listed,
// just not counted. A failed search also returns 0 and leaves both outputs untouched.
int elenca(ArchivioCodici archivio, const QString& codice, int codiceCorrente, QVector<RigaRicercaCodice>* righe,
           std::optional<QVector<RigaRicercaCodice>>* fatte = nullptr)
{
    BusyCursor attesa;
    const EsitoRicercaCodice e = CercaPerCodice(archivio, codice);
    if (!e.ok)
        return 0;
    QVector<RigaRicercaCodice> lista;
    int altri = 0;
    bool chiedi = true;
    for (const RigaRicercaCodice& r : e.righe) {
        if (r.codice != codiceCorrente)
            ++altri;
        // With a limit of N the question comes at the (N+1)th other row. No stops there: that row
        // is counted but not listed, so the result is N+1. Yes clears chiedi, so the rest are
        // added without asking again.
        if (chiedi && altri > kLimiteElencoCodici) {
            // Released first so that the wait cursor does not stay on while the user answers.
            attesa.release();
            const int risposta = MsgBox(QStringLiteral("OLTRE 200 CLIENTI: ESTRAGGO TUTTO?"), vbYesNo + vbQuestion,
                                        QStringLiteral("ELENCO LUNGO"));
            if (risposta == vbNo)
                break;
            chiedi = false;
        }
        lista << r;
    }
    // Filled after a successful search even when no row was found, so an empty optional means
    // failure and an empty list means no matches.
    if (fatte)
        *fatte = lista;
    if (righe)
        *righe = lista;
    return altri;
}

// The plain list shown until the client screens register their own.
void mostraListaSemplice(QWidget* chiamante, const QVector<RigaRicercaCodice>& righe)
{
    QDialog d(chiamante);
    d.setObjectName(QStringLiteral("EleCli"));
    auto* layout = new QVBoxLayout(&d);
    auto* lista = new QListWidget(&d);
    lista->setObjectName(QStringLiteral("Lista1"));
    lista->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    for (const RigaRicercaCodice& r : righe)
        lista->addItem(r.riga);
    layout->addWidget(lista);
    auto* esci = new QPushButton(QStringLiteral("&USCITA"), &d);
    esci->setObjectName(QStringLiteral("Command1"));
    // Without auto-default and focus, Enter does not press the button and the keyboard stays with
    // the list.
    esci->setAutoDefault(false);
    esci->setFocusPolicy(Qt::NoFocus);
    QObject::connect(esci, &QPushButton::clicked, &d, &QDialog::accept);
    layout->addWidget(esci);
    d.resize(900, 320);
    // Modal: it blocks until closed, so the dialog can live on the stack and take its child
    // widgets with it.
    d.exec();
}

} // namespace

int RicercaClientiCodice(const QString& codice, QVector<RigaRicercaCodice>* righe)
{
    return elenca(ArchivioCodici::Clienti, codice, sessione().glCliCodice, righe);
}

int RicercaCollegatiCodice(const QString& codice, QVector<RigaRicercaCodice>* righe)
{
    return elenca(ArchivioCodici::Collegati, codice, sessione().gClienteCollegato.CliCodice, righe);
}

namespace {
// A failed search leaves the caller's lines as they were.
int soloRighe(int n, const std::optional<QVector<RigaRicercaCodice>>& elenco, QStringList* righe)
{
    if (righe && elenco) {
        righe->clear();
        for (const RigaRicercaCodice& r : *elenco)
            *righe << r.riga;
    }
    return n;
}
} // namespace

int RicercaClientiCodice(const QString& codice, QStringList* righe)
{
    std::optional<QVector<RigaRicercaCodice>> elenco;
    const int n = elenca(ArchivioCodici::Clienti, codice, sessione().glCliCodice, nullptr, &elenco);
    return soloRighe(n, elenco, righe);
}

int RicercaCollegatiCodice(const QString& codice, QStringList* righe)
{
    std::optional<QVector<RigaRicercaCodice>> elenco;
    const int n = elenca(ArchivioCodici::Collegati, codice, sessione().gClienteCollegato.CliCodice, nullptr, &elenco);
    return soloRighe(n, elenco, righe);
}

void MostraElencoCodici(QWidget* chiamante, const QVector<RigaRicercaCodice>& righe)
{
    if (elencoRegistrato())
        elencoRegistrato()(chiamante, righe);
    else
        mostraListaSemplice(chiamante, righe);
}

void registraElencoCodici(std::function<void(QWidget*, const QVector<RigaRicercaCodice>&)> mostra)
{
    // Replaces any earlier registration; an empty function brings the plain list back.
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

// The position is passed on unchanged, left as plPosX and top as plPosY.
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
