#include "platform/ui/Aspetto.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace vestra {

QFont carattereApplicazione()
{
    QFont f(QString::fromLatin1(kFamigliaApplicazione));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(kPuntiApplicazione);
    return f;
}

bool impostaAspettoApplicazione()
{
    QApplication::setFont(carattereApplicazione());

    // Qt's own texts: the base catalogue holds the standard buttons ("Sì",
    // "No", "Annulla") and the file dialogs. Installed once for the run.
    static QTranslator* qtBase = nullptr;
    if (qtBase)
        return true;
    auto* t = new QTranslator(qApp);
    if (!t->load(QStringLiteral("qtbase_it"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    qtBase = t;
    return true;
}

} // namespace vestra
