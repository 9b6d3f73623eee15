#pragma once
// "GESTIONE DELLE NAZIONI": one row of TabNazioni at a time. The user types
// a code (its first letters find the first code that begins with them), or
// browses in code order, or picks it from the code-table editor (F4); an
// unknown code may be inserted. Then the row is changed, deleted (refused
// while the currency is in use) or dropped.
#include <QDialog>
#include <array>

#include "prices/Nazioni.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

namespace vestra {

class AggNazioni : public QDialog {
    Q_OBJECT
public:
    explicit AggNazioni(QWidget* parent = nullptr);
    static void apri(QWidget* opener);

    QLineEdit* Cod1() const { return m_cod1; }
    QLineEdit* Btxt(int i) const { return m_btxt.at(size_t(i)); }
    QPushButton* Cmdv(int i) const { return m_cmdv.at(size_t(i)); }
    QPushButton* Muoviti(int i) const { return m_muoviti.at(size_t(i)); }
    QStatusBar* StatusBar1() const { return m_status; }
    QString pannello(int i) const;
    int posizioneCambi() const { return m_posizione; }

    // The steps of the form, reachable from code like its controls.
    void entraCodice();       // the code field takes the focus
    void esciCodice();        // the code field is left: look-up
    void Conferma();          // "&CONFERMA"
    void Elimina();           // "&ELIMINA"
    void Annulla();           // "&ANNULLA"
    void Sfoglia(bool avanti);// "&+  >" / "&-  <"
    void Ricerca();           // F4 on the code

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void mostra(const Nazione& n);
    void pulisciCampi();
    void tornaAlCodice();
    int controllaCampo(int i) const;
    void mostraErroreCampo(int errore);
    void vaiCampo(int i);

    int m_campoAttivo = -1;   // -1 the code; 1..5 the data fields
    bool m_guardiaUscita = false;
    bool m_guardiaSfoglia = false;
    int m_posizione = 0;      // GesCmb of the row shown
    QString m_codiceDigitato;
    std::optional<CodiceMemorizzato> m_riga;   // the row shown; none for a new code

    QLineEdit* m_cod1 = nullptr;
    std::array<QLineEdit*, 6> m_btxt{};
    std::array<QPushButton*, 4> m_cmdv{};
    std::array<QPushButton*, 2> m_muoviti{};
    std::array<QLabel*, 2> m_pannelli{};
    QStatusBar* m_status = nullptr;
};

} // namespace vestra
