#include "core/ui/CasellaCodice.h"

#include <QLineEdit>

namespace vestra {

void MettiChiave(QLineEdit* casella, const QString& chiave)
{
    if (!casella)
        return;
    if (chiave.size() > casella->maxLength())
        casella->setMaxLength(int(chiave.size()));
    casella->setText(chiave);
}

int RigaDelCodice(int righe, const std::function<QString(int)>& chiave, const QString& testo)
{
    for (int i = 0; i < righe; ++i)
        if (chiave(i) == testo)
            return i;
    for (int i = 0; i < righe; ++i)
        if (chiave(i).startsWith(testo, Qt::CaseSensitive))
            return i;
    const QString semplice = testo.trimmed();
    for (int i = 0; i < righe; ++i)
        if (chiave(i).trimmed().startsWith(semplice, Qt::CaseSensitive))
            return i;
    return -1;
}

} // namespace vestra
