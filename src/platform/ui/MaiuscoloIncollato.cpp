/*
 * Replaces a line edit's text with its upper-case form after a user's edit, and leaves it alone
 * when nothing differs.
 */
#include "platform/ui/MaiuscoloIncollato.h"

#include <QLineEdit>

#include "platform/ui/EditFields.h"

namespace vestra {

void MaiuscoloNelTesto(QLineEdit* campo, const QString& testo)
{
    if (!campo)
        return;
    QString maiuscolo = testo;
    for (QChar& c : maiuscolo) {
        int codice = c.unicode();
        c = QChar(char16_t(ConvertiMaiuscolo(codice)));
    }
    if (maiuscolo == testo)
        return;
    const int cursore = campo->cursorPosition();
    // setText doesn't emit textEdited, so the handler isn't called again, but it does move the
    // cursor.
    campo->setText(maiuscolo);
    campo->setCursorPosition(cursore);
}

void MaiuscoloAncheIncollato(QLineEdit* campo)
{
    if (campo)
        QObject::connect(campo, &QLineEdit::textEdited, campo,
                         [campo](const QString& testo) { MaiuscoloNelTesto(campo, testo); });
}

} // namespace vestra
