/*
 * Fills code boxes without losing characters of the key: the other two functions go through
 * MettiChiave.
 */
#include "core/ui/CasellaCodice.h"

#include "core/CodiciTabelle.h"

#include <QLineEdit>

namespace vestra {

void MettiChiave(QLineEdit* casella, const QString& chiave)
{
    if (!casella)
        return;
    // QLineEdit cuts text to its maximum length, so the limit grows before the text is set; it is
    // never reduced here.
    if (chiave.size() > casella->maxLength())
        casella->setMaxLength(int(chiave.size()));
    casella->setText(chiave);
}

void MostraCodiceMemorizzato(QLineEdit* casella, const QString& memorizzato)
{
    MettiChiave(casella, memorizzato.trimmed().isEmpty() ? QString() : memorizzato);
}

void TieniChiaveLetta(QLineEdit* casella, const QString& tabella)
{
    if (casella && !casella->text().trimmed().isEmpty())
        MettiChiave(casella, CodiceLetto(tabella, QStringLiteral("Codice"), casella->text()));
}

} // namespace vestra
