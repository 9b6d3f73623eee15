#pragma once
// The exchange rates against one euro: in dated entry (mode 2) the
// currencies outside the euro area with the rate valid at the date shown,
// typed over and stored at that date; in search (mode 3) every currency, a
// picker whose choice comes back in gsCodiceScelto. Read-only use locks the
// rates and the confirm button. A row dragged with the right button
// reorders the list (GesCmb).
//
//     GesCambi::apri(this, kCambiRicerca, giorno, true);
#include <QDialog>
#include <QVector>
#include <array>

#include "prices/Cambi.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace vestra {

class Griglia;
class ModelloCambi;

class GesCambi : public QDialog {
    Q_OBJECT
public:
    GesCambi(int modo, int dataRiferimento, bool solaLettura, QWidget* parent = nullptr);
    ~GesCambi() override;

    static void apri(QWidget* opener, int modo, int dataRiferimento, bool solaLettura);

    // Controls, by their names.
    QLineEdit* Txt(int i) const { return m_txt.at(size_t(i)); }
    QToolButton* imgDown() const { return m_imgDown; }
    QToolButton* imgUp() const { return m_imgUp; }
    QPushButton* cmdData() const { return m_cmdData; }
    QPushButton* CmdRp(int i) const { return m_cmdRp.at(size_t(i)); }
    QPushButton* cmdExcel() const { return m_cmdExcel; }
    Griglia* tdbgCambi() const { return m_griglia; }
    ModelloCambi* modello() const { return m_modello; }
    const QVector<RigaCambio>& righe() const;

    int modo() const { return m_modo; }
    bool solaLettura() const { return m_solaLettura; }
    // The date of the last reload, which "&CONFERMA" writes.
    int DataMostrata() const { return m_dataMostrata; }
    bool tabellaAperta() const { return m_tabellaAperta; }

    // The window's operations, reachable from code like its controls.
    void CaricaValute();
    void CaricaCambiAllaData();
    void Conferma();                 // "&CONFERMA"
    void Monete();                   // "&MONETE"
    void frecciaIndietro();
    void frecciaAvanti();
    void Calendario();
    // A rate typed into a row (0-based), as the user wrote it.
    void scriviRapporto(int riga, const QString& testo);
    // The move of a row onto another (0-based), then the order stored.
    void spostaRiga(int da, int a);
    // Double click, or Enter in search: history or choice.
    void scegliRiga(int riga);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void done(int r) override;

private:
    void costruisci();
    QString testoData() const;
    bool dataValida(QDate* d = nullptr) const;
    void scriviData(const QDate& d);
    int ControllaCampoData(int i);
    void MostraErroreData(int errore);
    void campoEntrato(int i);
    void campoUscito(int i);
    bool tastoFinestra(QKeyEvent* k);
    void rilascioGriglia(QMouseEvent* m);
    void mostraErrore(const Esito& e);

    int m_modo = kCambiDatati;
    bool m_solaLettura = false;
    bool m_tabellaAperta = true;
    int m_dataMostrata = 0;
    int m_campoAttivo = 1;        // 1..3 date fields, 99 the grid, 0 none
    int m_erroreData = 0;
    bool m_uscita = false;        // a field losing the focus is not checked
    bool m_occupato = false;      // the window writes its own fields
    bool m_rifiutato = false;     // a rate typed was refused; the user is not told yet
    QString m_testoAttivo;
    int m_rigaSorgente = -1;      // the row being dragged

    Griglia* m_griglia = nullptr;
    ModelloCambi* m_modello = nullptr;
    std::array<QLineEdit*, 4> m_txt{};
    QToolButton* m_imgDown = nullptr;
    QToolButton* m_imgUp = nullptr;
    QPushButton* m_cmdData = nullptr;
    std::array<QPushButton*, 3> m_cmdRp{};
    QPushButton* m_cmdExcel = nullptr;
    QLabel* m_label2 = nullptr;
};

// Fills the openers of the exchange-rate window (search from the movement
// editors and the product master), of the nations and of the currency
// notice.
void registraCambi();

} // namespace vestra
