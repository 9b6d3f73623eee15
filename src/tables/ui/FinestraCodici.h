#pragma once
// The frame shared by the code-table windows (GesTabel, GesCaus): a list
// panel with a code or a description search box, the list itself and the
// buttons cmdRt(0..2), and an edit panel of one row with the code box Cod2
// and the buttons CmdT(0..2) "&CONFERMA", "&USCITA", "&ELIMINA". Only one
// panel shows at a time. The window fills in the list, its own edit fields
// and what each button does.
#include <QDialog>
#include <QString>
#include <array>
#include <optional>

#include "core/CodiciTabelle.h"

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace vestra {

class FinestraCodici : public QDialog {
    Q_OBJECT
public:
    // The record marker: 0 none, 1 change (a search left exactly one row),
    // 2 insert (a code search left none).
    int marcatore() const { return m_marcatore; }
    // True while the list panel shows.
    bool elencoMostrato() const;

protected:
    struct Nomi {
        const char* finestra;               // objectName and settings section
        const char* pannelloElenco;
        const char* pannelloDati;
        const char* etichettaDescrizione;   // caption of the description search box
        const char* pulsanteMolti;          // cmdRt(1) over a list of several rows
    };
    FinestraCodici(const Nomi& nomi, QWidget* parent);

    // ---- What each window provides --------------------------------------------
    virtual int righeElenco() const = 0;
    // Searches with the visible box and refills the list.
    virtual void RiempiLista() = 0;
    // The list control (the focus goes there on "select").
    virtual QWidget* vistaElenco() const = 0;
    virtual void pulsanteElenco(int indice) = 0;
    virtual void pulsanteDati(int indice) = 0;
    // A search box was entered (after the other one was hidden).
    virtual void entratoRicerca(QLineEdit* campo);
    // A search box was left by the user (not towards a button or the list);
    // the base brings the other box back when the text is blank.
    virtual void uscitoRicerca(QLineEdit* campo);

    // ---- Shared behaviour -------------------------------------------------------
    bool codiceMostrato() const;
    QLineEdit* campoRicerca() const;
    // Shows only that search box (with its label) and gives it the focus.
    void mostraRicerca(QLineEdit* campo);
    // The buttons after a search, by the number of rows and the search text.
    void aggiornaPulsanti();
    // 0 the list panel, 1 the edit panel.
    virtual void mostraPannello(int pannello);
    // Back to the list: the visible search box gets the focus and searches.
    void tornaAllaRicerca();
    // Widths of the code and description boxes (120 twips a character plus
    // 120, never narrower than the font needs) and their maximum lengths.
    void impostaLarghezze(int lungCodice, int lungDescrizione, int maxRicercaDescrizione);
    // The opening rule of the search boxes: with onlyCode (or when the window
    // was opened from the main frame alone) the code box without text; else
    // the code box with the code when no description is given, otherwise the
    // description box with the description.
    void preparaRicerca(const QString& codice, const QString& descrizione, bool soloCodice);
    // Makes the window wide enough for either panel (hidden or not), with
    // room to spare, once the fields have their widths.
    void adattaLarghezza();
    // True when the only other window shown is the main frame.
    bool apertaDalMenu() const;
    // The widget that is getting the focus is a button: the leave checks of
    // the search boxes do not run.
    bool fuocoVersoComandi() const;
    // The code in Cod2, trimmed, is other than the one the edit panel was
    // opened on (m_codiceAperto).
    bool codiceCambiato() const;
    // Cod2 typed over with the code of another stored row: that row is
    // written over only on Yes (No the default). On No nothing is written
    // and the code box takes the focus, with what was typed.
    bool sostituzioneConfermata();
    // The code as the table keeps it, made of what was typed (the text as it
    // stands unless the window completes its codes).
    virtual QString codiceCompleto(const QString& testo) const { return testo; }
    // Cod2 shown as its leave shows it: run by the leave and by every command
    // before it reads the code, so a command given with the box in hand (a
    // button that takes no focus, its Alt key) looks up and stores the code
    // the leave would have shown. A stored row's code, left as shown, stays
    // as stored: "1" beside "01" is a row of its own.
    void completaCodice();
    // The code a command acts on: the row shown while Cod2 still shows its
    // code, else the code in Cod2, trimmed.
    CodiceIndicato codiceInOpera() const;

    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

    QWidget* m_elenco = nullptr;       // list panel
    QWidget* m_dati = nullptr;         // edit panel
    QHBoxLayout* m_rigaRicerca = nullptr;
    QVBoxLayout* m_layoutElenco = nullptr;   // the window adds its list here
    QGridLayout* m_campiDati = nullptr;      // row 0 holds Cod2; the window adds its fields
    QLabel* m_lcod = nullptr;
    QLabel* m_ldesc = nullptr;
    QLineEdit* m_codTab = nullptr;
    QLineEdit* m_descTab = nullptr;
    QLineEdit* m_cod2 = nullptr;
    std::array<QPushButton*, 3> m_cmdRt{};
    std::array<QPushButton*, 3> m_cmdT{};

    bool m_caricamento = false;       // the window itself fills its fields
    bool m_elencoConFuoco = false;
    int m_marcatore = 0;
    QString m_pulsanteMolti;
    QString m_codiceAperto;           // the code the edit panel was opened on, trimmed
    std::optional<CodiceMemorizzato> m_rigaAperta;   // its row; none for a new code

private:
    void entrato(QLineEdit* campo);
    void uscito(QLineEdit* campo);
};

} // namespace vestra
