#pragma once
// The look every window is laid out for: one application font and Qt's own
// texts (standard buttons, file dialogs) in Italian. The program and the test
// main apply it once, right after the QApplication, so that a test measures
// texts with the very font the user sees.
//
// The windows are placed from twips at 15 per pixel, as they were designed for
// a narrow 8-point desktop font. Liberation Sans (Debian fonts-liberation) has
// Arial's metrics, which are that narrow; the desktop's default (often DejaVu
// Sans at 9 or 10 points) is far wider and clips labels, buttons and cells.
#include <QFont>
#include <QString>

namespace vestra {

inline constexpr const char* kFamigliaApplicazione = "Liberation Sans";
inline constexpr double kPuntiApplicazione = 8.0;

// The application font: kFamigliaApplicazione at kPuntiApplicazione, falling
// back to any sans-serif face of the same size where the family is missing.
QFont carattereApplicazione();

// Sets the application font and installs Qt's Italian translations. Returns
// false when no Italian translation of Qt could be loaded (the program runs
// all the same, with Qt's own dialogs in English).
bool impostaAspettoApplicazione();

} // namespace vestra
