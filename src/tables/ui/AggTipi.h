#pragma once
// The record-form editor of a one-field code table: type a code (or its
// beginning) to find it, step with "&+ >" / "< &-", add a code that is not
// there, delete a shown one. F4 or a double click on the code opens the list
// editor GesTipi on the same table. Modal; opened through ApriAggiungiTipi:
//
//   ApriAggiungiTipi(this, "TipiTelefono", "TIPI COMUNICAZIONE TEL./FAX", "Tipo", x, y);
#include <QDialog>
#include <array>

#include "tables/TipiCodice.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

namespace vestra {

class AggTipi : public QDialog {
    Q_OBJECT
public:
    // Title, caption of the code label, position (twips; both 0: the saved one).
    AggTipi(const QString& plTabNome, const QString& plTitolo, const QString& plDesCod, double plPosX = 0,
            double plPosY = 0, QWidget* parent = nullptr);

    // False when the table could not be opened (the window must not be shown).
    bool aperta() const { return m_aperta; }
    const TabellaTipi& tabella() const { return m_tabella; }

    static void Apri(QWidget* opener, const QString& tabella, const QString& titolo, const QString& didascalia,
                     double x, double y);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool apriTabella();
    void entrata();
    void uscita();
    void mostraRecord(const QString& codice);
    void muovi(int verso);
    void comando(int indice);
    void reimposta();
    void elencoTipi();
    QString titoloMessaggio(const QString& coda) const;

    QString m_tabNome, m_titolo;
    TabellaTipi m_tabella;
    bool m_aperta = false;
    bool m_pulsantePremuto = false;
    bool m_inUscita = false;
    int m_recordTotali = 0;

    QLabel* m_lcod = nullptr;
    QLineEdit* m_cod1 = nullptr;
    std::array<QPushButton*, 4> m_cmdv{};
    std::array<QPushButton*, 2> m_muoviti{};
    QStatusBar* m_statusBar = nullptr;
    QLabel* m_pannello = nullptr;
};

} // namespace vestra
