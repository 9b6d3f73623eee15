/*
 * Fills combo boxes and list widgets with the vocabularies of the list services. A null widget is
 * left alone and a list is cleared before it is filled, so repeated calls do not double the rows.
 * The two lists that can lack their table report this with a message and the contacts window.
 */
#include "services/ui/ListeCombo.h"

#include "core/ui/InfZorvi.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"

#include <QComboBox>
#include <QListWidget>
#include <QStringList>

namespace vestra {

namespace {

// A widget of another kind, or null, matches neither cast and is left untouched.
void riempi(QWidget* lista, const QStringList& righe)
{
    if (auto* c = qobject_cast<QComboBox*>(lista)) {
        c->clear();
        c->addItems(righe);
    } else if (auto* l = qobject_cast<QListWidget*>(lista)) {
        l->clear();
        l->addItems(righe);
    }
}

void preparaPopup(QWidget* lista, int altezzaTwips, int larghezzaTwips, const QStringList& righe)
{
    if (!lista)
        return;
    lista->setVisible(false);
    lista->resize(larghezzaTwips / kTwipsPerPixel, altezzaTwips / kTwipsPerPixel);
    riempi(lista, righe);
}

void aggiungi(QComboBox* combo, const QList<VoceLista>& voci)
{
    for (const VoceLista& v : voci)
        combo->addItem(v.testo, v.dato);
}

void avvisaTabellaMancante(const QString& testo)
{
    MsgBox(testo + QChar('\n') + QStringLiteral("Contattare ZORVI sas"), vbOKOnly);
    InfZorvi info(nullptr);
    info.exec();
}

void caricaDaTabella(QComboBox* combo, const EsitoLista& esito)
{
    if (esito.ok)
        aggiungi(combo, esito.voci);
    else
        avvisaTabellaMancante(esito.messaggio);
}

} // namespace

void CaricaComboSesso(QComboBox* combo)
{
    if (combo)
        riempi(combo, VociSesso());
}

void CaricaComboDocumenti(QWidget* lista1, QWidget* lista2, QWidget* lista3, QWidget* lista4)
{
    const QList<QStringList> voci = VociDocumenti();
    // value() gives an empty list for a missing index, so a shorter vocabulary leaves a pop-up
    // empty instead of failing.
    preparaPopup(lista1, 1860, 3000, voci.value(0));
    preparaPopup(lista2, 3420, 2600, voci.value(1));
    preparaPopup(lista3, 1410, 2200, voci.value(2));
    preparaPopup(lista4, 1000, 800, voci.value(3));
}

void CaricaComboTipiMovimento(QComboBox* combo)
{
    if (!combo)
        return;
    combo->clear();
    aggiungi(combo, VociTipiMovimento());
}

void CaricaAzioniTipoCausale(QComboBox* combo, int& codice, QString& segno)
{
    // Runs before the null test because codice and segno go in by reference, so a caller without a
    // list still gets the call's effect on them.
    const QList<VoceLista> voci = AzioniTipoCausale(codice, segno);
    if (!combo)
        return;
    combo->clear();
    aggiungi(combo, voci);
    if (combo->count() > 0)
        combo->setCurrentIndex(0);
}

void CaricaTipiMandato(QComboBox* combo)
{
    if (!combo)
        return;
    combo->clear();
    const EsitoLista esito = VociTipiMandato();
    // After a failure this one row stays, with -1 as its data.
    if (!esito.ok)
        combo->addItem(QString(), -1); // the empty first row comes before the check
    caricaDaTabella(combo, esito);
}

void CaricaBuoniCattivi(QComboBox* combo)
{
    if (!combo)
        return;
    combo->clear();
    caricaDaTabella(combo, VociBuoniCattivi());
}

} // namespace vestra
