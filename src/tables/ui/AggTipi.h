#pragma once
// The record-form editor of a one-field code table: type a code (or its
// beginning) to find it, step with "&+ >" / "< &-", add a code that is not
// there, delete a shown one. F4 or a double click on the code opens the list
// editor GesTipi on the same table. Modal; opened through ApriAggiungiTipi:
//
//   ApriAggiungiTipi(this, "TipiTelefono", "TIPI COMUNICAZIONE TEL./FAX", "Tipo", x, y);
#include "tables/TipiCodice.h"
#include "tables/ui/ModuloRecord.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

namespace vestra {

// What sets a record form of a one-field table apart from the others: its
// name, the word its messages use ("INDICARE UN " + word, word +
// " INESISTENTE: INSERISCI", "CONFERMI LA CANCELLAZIONE DEL " + word), a
// fixed caption, the file it edits, its code list, its place and the
// captions of its step buttons.
struct VarianteAggTipi {
    QString nome = QStringLiteral("AggTipi");
    QString voce = QStringLiteral("TIPO");
    QString titoloFisso;             // set: the caption, never changed
    bool soloPrincipale = false;     // the main file only (never the pension file)
    bool elenco = true;              // F4 and a double click open the code list
    bool centrata = false;           // centred on the screen instead of placed
    QString successivo = QStringLiteral("&+ >"), precedente = QStringLiteral("< &-");
};

class AggTipi : public ModuloRecord {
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
    AggTipi(const QString& plTabNome, const QString& plTitolo, const QString& plDesCod, double plPosX, double plPosY,
            QWidget* parent, const VarianteAggTipi& variante);

    void entrata() override;
    void uscita() override;
    void cerca() override;   // the list editor GesTipi
    void muovi(int verso) override;
    void comando(int indice) override;

private:
    bool apriTabella();
    void mostraRecord(const QString& codice);
    void reimposta();

    QString m_tabNome, m_titolo;
    VarianteAggTipi m_variante;
    TabellaTipi m_tabella;
    bool m_aperta = false;

    QLabel* m_lcod = nullptr;
    QStatusBar* m_statusBar = nullptr;
    QLabel* m_pannello = nullptr;
};

} // namespace vestra
