// GesMand1: the rows of the accumulation plan in the panel pctPAC.
#include "mandates/ui/GesMand1.h"

#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>

#include "core/ui/Geometria.h"
#include "mandates/EditorMandato.h"
#include "mandates/PianiPac.h"
#include "mandates/ui/GesTipiPac.h"
#include "platform/ui/EditFields.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "platform/util/Convert.h"

namespace vestra {

// Loads the plan rows into their boxes, reads them back into a RighePac and refills the type lists
// after the type dialog closes. Row r owns a type list, a cmbPac list and five numbered boxes from
// 33 + 5 * r: instalment, period and three date parts, so row 0 uses 33 to 37 and row 1 uses 38 to
// 42. The type code travels as the item data of the list, so the lists must be filled before a
// code is selected.
void GesMand1::CaricaTipiPac()
{
    const QVector<TipoPac> tipi = vestra::CaricaTipiPac();
    const bool eraInCaricamento = InCaricamento;
    InCaricamento = true;
    for (QComboBox* c : cmbTipo) {
        c->clear();
        // The blank first entry carries code 0, which the rest of this code reads as a row without
        // a type.
        c->addItem(QStringLiteral(" "), 0);
        for (const TipoPac& t : tipi)
            c->addItem(t.descrizione, t.codice);
    }
    // The earlier value comes back rather than a plain false, so a caller that is still loading
    // keeps its flag up.
    InCaricamento = eraInCaricamento;
}

void GesMand1::SelezionaTipoPac(int riga, int codice)
{
    QComboBox* c = cmbTipo[size_t(riga)];
    int pos = c->findData(codice);
    // A code the type table no longer has is shown as it is and kept.
    if (pos < 0) {
        c->addItem(QString::number(codice), codice);
        pos = c->count() - 1;
    }
    c->setCurrentIndex(pos);
}

void GesMand1::CaricaRighePac()
{
    for (QComboBox* c : cmbTipo)
        c->setCurrentIndex(0);
    RighePac righe{};
    try {
        righe = vestra::CaricaRighePac(CodiceMandato);
    } catch (const ErroreDati&) {
        return;
    }
    for (int r = 0; r < kRighePac; ++r) {
        const RigaPac& p = righe[size_t(r)];
        if (p.tipo == 0)
            continue;
        SelezionaTipoPac(r, p.tipo);
        MostraCifra(casella(33 + 5 * r), p.rata);
        MostraCifra(casella(34 + 5 * r), p.periodo);
        // An index that the list does not hold falls back to the first entry.
        cmbPac[size_t(r)]->setCurrentIndex(p.tipoPer >= 0 && p.tipoPer < cmbPac[size_t(r)]->count() ? p.tipoPer : 0);
        const QStringList campi = CampiGiorno(p.data);
        for (int k = 0; k < 3; ++k)
            impostaTesto(35 + 5 * r + k, campi.at(k));
    }
}

RighePac GesMand1::righePac() const
{
    RighePac righe{};
    for (int r = 0; r < kRighePac; ++r) {
        RigaPac& p = righe[size_t(r)];
        const QVariant tipo = cmbTipo[size_t(r)]->currentData();
        p.tipo = tipo.isValid() ? tipo.toInt() : 0;
        p.rata = LeggiCifra(casella(33 + 5 * r));
        p.periodo = LeggiCifra(casella(34 + 5 * r));
        // The index is -1 when nothing is selected; it is kept as 0.
        p.tipoPer = std::max(0, cmbPac[size_t(r)]->currentIndex());
        p.data = GiornoDaCampi(testo(35 + 5 * r), testo(36 + 5 * r), testo(37 + 5 * r));
    }
    return righe;
}

void GesMand1::cmdTipiPrel_Click()
{
    // The codes are noted before the dialog opens, because refilling the lists clears every
    // selection.
    std::array<int, kRighePac> codici{};
    for (int r = 0; r < kRighePac; ++r) {
        const QVariant d = cmbTipo[size_t(r)]->currentData();
        codici[size_t(r)] = d.isValid() ? d.toInt() : 0;
    }
    {
        GesTipiPac tipi(this);
        tipi.setPlLeft(LeftTwips(this) + 60);
        // Carica takes a top of 0 as no position given, so at least 1 twip is passed.
        tipi.setPlTop(std::max(1, TopTwips(this) + pxToTwips(pctPAC->y())));
        if (!tipi.Carica())
            return;
        tipi.exec();
    }
    // The types may have changed: every row finds its code again.
    CaricaTipiPac();
    for (int r = 0; r < kRighePac; ++r)
        if (codici[size_t(r)] > 0)
            SelezionaTipoPac(r, codici[size_t(r)]);
        else
            cmbTipo[size_t(r)]->setCurrentIndex(0);
}

} // namespace vestra
