#pragma once
// The product-group editor of one of the two groupings (plQualeGruppo "" or
// "2"), with the group's colour, shared by both groupings under the bare
// code. Unlike the category editor it stays open after each save, delete or
// cancel, waiting for the next code, so several groups are entered in a row.
#include "core/CodiciTabelle.h"
#include "mandates/products/ui/EditorTabellaProdotti.h"

namespace vestra {

class AggGruppi : public EditorTabellaProdotti {
    Q_OBJECT
    Q_PROPERTY(QString plQualeGruppo READ plQualeGruppo WRITE setPlQualeGruppo)
public:
    explicit AggGruppi(QWidget* parent = nullptr);

    QString plQualeGruppo() const { return m_qualeGruppo; }
    void setPlQualeGruppo(const QString& g) { m_qualeGruppo = g; }

    enum class Stato { AttesaCodice, Inserimento, Variazione };
    Stato stato() const { return m_stato; }

    // The load (table, colours, first state); run by the first show.
    void prepara();
    void conferma();
    void elimina();
    void annulla();
    // Muoviti(0) "&+  >" (avanti) and Muoviti(1) "&-  <".
    void muoviti(bool avanti);

protected:
    void showEvent(QShowEvent* e) override;
    void entraCodice() override;
    void esciCodice() override;
    void elencoCodici() override;
    bool coloreAbilitato() const override { return m_coloriAperti; }
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void ApriTabellaGruppi();
    void MostraGruppo(const QString& codice);
    void PulisciCampiGruppo();
    void ApriElencoGruppi();
    void finale();
    QString marca() const;
    int contaRecord();

    QString m_qualeGruppo;
    QPushButton* m_cmdv[4] = {};
    QPushButton* m_muoviti[2] = {};
    Stato m_stato = Stato::AttesaCodice;
    std::optional<CodiceMemorizzato> m_riga;   // the row shown; its commands act on it
    bool m_preparata = false;
    bool m_tabellaAperta = false;
    bool m_coloriAperti = false;
    bool m_listaAperta = false;   // fListaAperta
    bool m_inRicerca = false;
};

} // namespace vestra
