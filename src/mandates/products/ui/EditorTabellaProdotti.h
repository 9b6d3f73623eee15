#pragma once
// What the category and group editors share: a code field looked up when it
// is left, a one-line field, a read-only colour field drawn in the record's
// colour, the "Cmdv" buttons whose mouse press skips the next leave check,
// and a status bar with the key hint and the record count.
#include <QDialog>
#include <QString>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

namespace vestra {

class EditorTabellaProdotti : public QDialog {
    Q_OBJECT
public:
    // The colour shown in the colour field (RGB number, red in the low byte).
    qint64 colore() const { return m_colore; }

protected:
    explicit EditorTabellaProdotti(QWidget* parent);

    // Builds Cod1 with its label, Btxt(1) and the colour field Btxt(2), the
    // status bar; the subclass adds its own controls between them.
    QLineEdit* creaCodice(int lunghezza);
    QLineEdit* creaTesto1(int lunghezza);
    QLineEdit* creaColore(const QString& didascalia);
    QPushButton* creaPulsante(int indice, const QString& testo);
    QStatusBar* creaBarraStato();

    void mostraColore(qint64 colore, const QString& testo);
    // The colour dialog: a chosen colour replaces the one shown.
    void scegliColore();
    void pannelli(bool suggerimento, int totale);

    // The one-shot skip of the next leave check.
    bool saltaControllo() const { return m_saltaControllo; }
    void setSaltaControllo(bool on) { m_saltaControllo = on; }

    bool eventFilter(QObject* o, QEvent* e) override;
    // Called when the code field is entered and left (not while skipping).
    virtual void entraCodice() = 0;
    virtual void esciCodice() = 0;
    // Enter pressed in the colour field, F4 or a double click in the code field.
    virtual bool coloreAbilitato() const { return true; }
    virtual void elencoCodici() {}

    static QString titoloProgramma();

    QLineEdit* m_cod1 = nullptr;
    QLineEdit* m_btxt1 = nullptr;
    QLineEdit* m_btxt2 = nullptr;
    QLabel* m_pannello1 = nullptr;
    QLabel* m_pannello2 = nullptr;
    int m_campoAttivo = -1;   // iCampoAttivo: -1 code, 1 text, 2 colour

private:
    qint64 m_colore = 0;
    bool m_saltaControllo = false;
};

} // namespace vestra
