#pragma once
// The category editor: one category per opening, chosen by the code the
// category list leaves in gsCodiceScelto (empty: the user types one). The
// first letters of an existing code are enough to show it; a code that
// begins no stored one is inserted without a question. Save and delete close
// the window; a refused write says why and keeps it open.
//
// A new category shows "N=No" as its type and stores it when left so; its
// class is asked for. A stored one shows a Null or blank type as "N=No", as
// every reader takes it, and a confirm writes only the columns whose boxes
// changed.
#include "core/CodiciTabelle.h"
#include "mandates/products/ui/EditorTabellaProdotti.h"
#include "platform/ui/CaselleCaricate.h"

class QComboBox;

namespace vestra {

class AggCateg : public EditorTabellaProdotti {
    Q_OBJECT
public:
    explicit AggCateg(QWidget* parent = nullptr);

    enum class Stato { AttesaCodice, Inserimento, Variazione };
    Stato stato() const { return m_stato; }
    bool tabellaAperta() const { return m_tabellaAperta; }

    // The activation: takes the preset code (and empties gsCodiceScelto).
    void attiva();
    void conferma();
    void elimina();

protected:
    void showEvent(QShowEvent* e) override;
    void entraCodice() override;
    void esciCodice() override;

private:
    void ApriTabellaCategorie();
    void MostraCategoria(const QString& codice);
    void PulisciCampiCategoria();
    int contaRecord();

    QComboBox* m_cmbSvInd = nullptr;
    QComboBox* m_cmbBuoniCattivi = nullptr;
    QPushButton* m_cmdv[3] = {};
    Stato m_stato = Stato::AttesaCodice;
    std::optional<CodiceMemorizzato> m_riga;   // the row shown; its commands act on it
    bool m_tabellaAperta = false;
    bool m_attivata = false;
    bool m_inRicerca = false;
    int m_tipoCaricato = 1;   // iTipoCaricato
    // The boxes as the stored row showed: an unchanged confirm keeps its columns.
    CaselleCaricate m_caricate;
    qint64 m_coloreCaricato = 0;
};

} // namespace vestra
