#pragma once
// Typing behaviour shared by every data-entry window: the keystroke filters
// (digits only, decimal numbers, capitals), the selection of a field's text
// on entry, the move to the next field when a field with a maximum length is
// full, and Enter acting as Tab.
//
// The filters are plain functions over one character code, as the windows'
// key handlers used them; CampoEdit packs them into an event filter so that a
// window sets up a field with one call:
//
//     CampoEdit::installa(ui->TxtImporto, TipoCampo::Decimale);
//
// CampoEdit acts only on the key events of its own field and lets every
// other key (function keys, Alt and Ctrl shortcuts other than the control
// characters below) through untouched, so an application-wide key filter
// keeps working beside it.
#include <QColor>
#include <QObject>
#include <QPalette>
#include <QPointer>
#include <QString>

#include <optional>

#include "platform/util/Convert.h"

class QEvent;
class QLineEdit;
class QWidget;
class QKeyEvent;

namespace vestra {

// Character codes the filters let through besides what they accept.
inline constexpr int kCodiceBackspace = 8;
inline constexpr int kCodiceCtrlC = 3;
inline constexpr int kCodiceCtrlR = 18;
inline constexpr int kCodiceCtrlV = 22;

// Digits, backspace, Ctrl+C, Ctrl+R and Ctrl+V pass; every other code
// becomes 0 (discarded). Changes the argument and returns it.
int SoloCifre(int& codice);
// The program's decimal separator: numbers are shown and typed in one form,
// the Italian one, whatever the machine's locale.
inline constexpr QChar kSeparatoreDecimale = u',';

// Digits, "-", "," and "." and the control codes above pass; every other
// code becomes 0. A "." typed on the main keyboard stays a point: the
// reader (parseNumber) takes it for the thousands point when groups of three
// digits follow ("100.000"), for the decimal one otherwise ("12.5").
// `tastierino` says the code comes from the numeric keypad, whose decimal
// key types the separator whatever character the machine's locale gives
// it. The one-argument form is a key of the main keyboard.
int SoloNumeroDecimale(int& codice, QChar separatore, bool tastierino = false);
int SoloNumeroDecimale(int& codice);
// Every lower-case letter becomes its capital ("a" "A", "à" "À",
// "é" "É"); everything else passes unchanged.
int ConvertiMaiuscolo(int& codice);

// The field's maximum length, 0 when it has none (Qt's 32767 default).
int LunghezzaMassima(const QLineEdit* campo);
// Selection on entry: start 0 and length = the maximum length, so a field
// with a maximum length has its whole text selected and one without has the
// caret at the start. Returns the trimmed text.
QString SelezionaTesto(QLineEdit* campo);
// A simulated Tab key: the focus moves to the next field in tab order.
void InviaTab(QWidget* da);
// Sends Tab when the field has a maximum length and its text fills it.
// Returns true when it did.
bool AvanzaCampoPieno(QLineEdit* campo);
// The character code a key event types (the code a key-press handler
// receives): Ctrl+letter gives 1..26, Backspace 8, a printable key its
// character; -1 for keys that type nothing (arrows, function keys...).
int CodiceCarattere(const QKeyEvent* ev);
// True for a key of the numeric keypad (what SoloNumeroDecimale's
// `tastierino` wants to know).
bool DaTastierino(const QKeyEvent* ev);

// A stored figure shown in a box: the text is shown whole (the box's maximum
// length grows to hold it) and the figure is remembered behind the box. Once
// the text changes the figure is forgotten, and the box's own limit comes
// back as soon as the text fits it (cleared, shortened, the next figure).
void MostraCifra(QLineEdit* campo, double valore, const QString& testo);
// The figure MostraCifra showed, while the box still shows its text: a box
// the user did not change gives back the stored number to its last digit,
// however the text rounds it. Nothing once the text was changed (or for a
// box MostraCifra never filled).
std::optional<double> CifraMostrata(const QLineEdit* campo);
// The box's text with the figure CifraMostrata gives, for the code that
// reads the box.
TestoCifra CifraCasella(const QLineEdit* campo);

// MostraCifra with the figure in the general number form ("2,5", "10000").
void MostraCifra(QLineEdit* campo, double valore);
// The figure a box holds: the one MostraCifra showed while its text is
// unchanged, else the text read (0 for a text that is no number).
double LeggiCifra(const QLineEdit* campo);

// For a FocusIn or FocusOut event of a field: true when it is a real entry
// into the field or a real leave of it (Tab, Enter, a click, a move made by
// the program). The focus lost to another window or program, a message, a
// popup or the menu bar is no leave, and getting it back from there is no
// entry. Any other event gives true. Safe to ask more than once per event.
bool CambioFuocoVero(QObject* campo, const QEvent* e);

// A box whose leaving was refused, with the focus sent back to it: call
// before moving the focus. Coming back into it is no new entry, so what it
// held when the user came into it stays what Ctrl+R gives back, not the
// refused text. The mark lasts until the box is really left again (a
// FocusOut seen by CambioFuocoVero once the focus is elsewhere).
void SegnaRitorno(QWidget* campo);
// On the FocusIn of a box (safe to ask more than once per event): whether
// it is the way back into a box marked by SegnaRitorno.
bool RitornoCasella(const QObject* campo);

enum class TipoCampo {
    Testo,      // any character
    Cifre,      // SoloCifre
    Decimale,   // SoloNumeroDecimale
    Maiuscolo   // ConvertiMaiuscolo
};

class CampoEdit : public QObject {
    Q_OBJECT
public:
    // In a box a grid opens on a cell, Enter, the move on when full and the
    // selection on entry are the grid's: the first three options do not act.
    struct Opzioni {
        bool invioAvanza = true;       // Enter moves to the next field
        bool avanzaPieno = true;       // a full field moves on after a typed character
        bool selezionaEntrando = true; // the selection rule on entry
        QColor evidenza;               // background while focused (invalid: none)
        QChar separatore;              // decimal separator (null: the program's)
    };

    // Installs (or replaces) the behaviour on the field; the object lives as
    // long as the field.
    static CampoEdit* installa(QLineEdit* campo, TipoCampo tipo, const Opzioni& opzioni);
    static CampoEdit* installa(QLineEdit* campo, TipoCampo tipo = TipoCampo::Testo);
    static CampoEdit* di(const QLineEdit* campo);

    TipoCampo tipo() const { return m_tipo; }
    const Opzioni& opzioni() const { return m_opzioni; }
    void setOpzioni(const Opzioni& o) { m_opzioni = o; }
    // Applies the field's filter to one code (0: discard); `tastierino`: the
    // code comes from the numeric keypad.
    int filtra(int codice, bool tastierino = false) const;

Q_SIGNALS:
    // The field was entered; testo is its trimmed text at that moment. The
    // selection follows once pending events have run.
    void entrato(QLineEdit* campo, const QString& testo);
    // The field was left (a real leave: see CambioFuocoVero; the entry
    // that follows the focus coming back from another window is no entry).
    void uscito(QLineEdit* campo);
    // The focus went to another window (or a popup, the menu bar) while in
    // the field, and came back to it without the field having been left.
    void sospeso(QLineEdit* campo);
    void ripreso(QLineEdit* campo);

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    CampoEdit(QLineEdit* campo, TipoCampo tipo, const Opzioni& opzioni);
    bool tastoPremuto(QKeyEvent* ke);

    QPointer<QLineEdit> m_campo;
    TipoCampo m_tipo;
    Opzioni m_opzioni;
    QPalette m_paletteNormale;
    bool m_evidenziato = false;
};

} // namespace vestra
