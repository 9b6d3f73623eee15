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

} // namespace vestra
