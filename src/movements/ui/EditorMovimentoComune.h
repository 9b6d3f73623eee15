#pragma once
// What the files of the movement editor share among themselves: the seams
// of the windows it opens, its title, colours and a few readings of box
// texts. Not for use outside the editor.
#include <QString>
#include <functional>

class QLineEdit;
class QWidget;

namespace vestra::editore {

// The movement search and the calendar the editor opens (see
// EditorMovimento::impostaRicercaMovimento and impostaCalendario).
std::function<long(QWidget*)>& ricercaMovimento();
std::function<void(QWidget*)>& calendario();

// The program's name, upper case: the messages' title.
QString titolo();

// Background colours as the program stores them (red + 256 green + 65536 blue).
constexpr int kGrigio = 0xC0C0C0;
constexpr int kVerdeChiaro = 0xC0FFC0;
constexpr int kArancioChiaro = 0x80C0FF;
constexpr int kBluScuro = 0xC00000;

void sfondo(QWidget* w, int numero);

// A figure box holding a text no reading of numbers fits ("1,2,3"): it is
// refused, never read as 0. A blank box, or one still showing the figure
// the window put there, is no such box.
bool illeggibile(const QLineEdit* t);
// A box that must give a figure (rate, unit value, units) and gives none:
// blank while in use, or a text no reading fits. Never taken as 0 or 1.
bool senzaCifra(const QLineEdit* t);

// A plain number text in the Italian way, all its digits.
QString testoNumero(double v);

} // namespace vestra::editore
