#pragma once
// "GESTIONE DEGLI INTERVENTI SUI CLIENTI": the record editor of the
// intervention catalogue. A typed code (or a prefix of one) opens its row in
// variation mode, an unknown one may be inserted; the arrows step through the
// codes; a deletion asks about the clients and the appointments that use the
// code and marks them deleted with it.
#include <QDialog>
#include <array>
#include <optional>

#include "core/CodiciTabelle.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace vestra {

class AggAzion : public QDialog {
    Q_OBJECT
public:
    explicit AggAzion(QWidget* parent = nullptr);

    // False when the catalogue could not be opened (the user cancelled the
    // retry question): the window is not to be shown.
    bool tabellaAperta() const { return m_aperta; }
    int exec() override;

    // The leave of the code field, the arrows, the F4 search, the colour
    // choice and the buttons, as the controls run them.
    void EsciCodice();
    void Muoviti(int indice);
    void RicercaCodice();
    void ScegliColoreIntervento();
    void Cmdv(int indice);

    QLineEdit* Cod1() const { return m_cod; }
    QLineEdit* Btxt(int i) const { return m_btxt[i]; }
    int colore() const { return m_colore; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool ApriTabellaAzioni();
    void ModoRicerca();
    void MostraRecord(const struct RigaAzione& r);
    void PulisciCampi();
    void impostaColore(int colore);
    void mostraPulsanti(bool conferma, bool elimina, bool annulla);
    void totali();
    QString titolo() const;

    bool m_aperta = false;
    int m_miCampo = -1;
    int m_totale = 0;
    int m_colore = 0;
    QString m_msCodice;
    std::optional<CodiceMemorizzato> m_riga;   // the row shown; none for a new code
    // The row shown as it was loaded: its description as the box showed it
    // and its colour (a Null one reads as black).
    QString m_descrizioneCaricata;
    int m_coloreCaricato = 0;
    QString m_erroreApertura;
    bool m_premutoConMouse = false;
    bool m_navigazione = false;

    QLineEdit* m_cod = nullptr;
    std::array<QLineEdit*, 3> m_btxt{};
    std::array<QPushButton*, 4> m_cmdv{};
    std::array<QPushButton*, 2> m_muoviti{};
    QLabel* m_pannello1 = nullptr;
    QLabel* m_pannello2 = nullptr;
};

} // namespace vestra
