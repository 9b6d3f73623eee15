#pragma once
// The confirm of an edit panel whose code was typed over, shared by the
// editors that keep rows by a code (causals, code tables).
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

#include "platform/ui/MsgBox.h"

namespace vestra::test {

// What the panel shows as "CONFERMA" is given on a code typed over:
// `conferma` gives it; `risposta` answers the question a code of another
// stored row asks (0: no question expected); `righe` checks the table
// after. Answered No, nothing is written and the panel stays open on what
// was typed; otherwise it closes.
inline void confermaCodiceDigitato(const QString& digitato, int risposta, const std::function<void()>& conferma,
                                   const std::function<void()>& righe, const QWidget* pannello,
                                   const QLineEdit* codice, const QLineEdit* descrizione)
{
    msgbox_script::clear();
    if (risposta)
        msgbox_script::pushAnswer(risposta);
    ASSERT_NO_FATAL_FAILURE(conferma());
    if (risposta) {
        ASSERT_EQ(msgbox_script::shown().size(), 1u) << msgbox_script::shownTexts().join('|').toStdString();
        EXPECT_EQ(msgbox_script::shown().front().text,
                  QStringLiteral("CODICE %1 GIA' ESISTENTE: LO SOSTITUISCO?").arg(digitato));
        EXPECT_EQ(msgbox_script::shown().front().buttons, vbYesNo + vbExclamation + vbDefaultButton2);
    } else {
        EXPECT_TRUE(msgbox_script::shown().empty()) << msgbox_script::shownTexts().join('|').toStdString();
    }
    righe();
    if (risposta == vbNo) {
        EXPECT_FALSE(pannello->isHidden());
        EXPECT_TRUE(codice->hasFocus());
        EXPECT_EQ(codice->text(), digitato);
        EXPECT_EQ(descrizione->text(), QStringLiteral("NUOVA"));
    } else {
        EXPECT_TRUE(pannello->isHidden());
    }
}

} // namespace vestra::test
