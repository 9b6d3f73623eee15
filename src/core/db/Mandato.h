#pragma once
// One row of the mandate table, read on request and handed out read-only.
#include <QString>
#include <QVariant>

namespace vestra {

class Mandato {
public:
    // Any value convertible to text; kept trimmed.
    void setPlManMandato(const QVariant& codice) { m_mandato = codice.toString().trimmed(); }
    QString plManMandato() const { return m_mandato; }

    QString pgManProdotto() const { return m_prodotto; }
    QString pgManTipo() const { return m_tipo; }
    int pgManRata() const { return m_rata; }
    double pgManRataImp() const { return m_rataImp; }
    int pgManPeriodo() const { return m_periodo; }
    int pgManTipoPeriodo() const { return m_tipoPeriodo; }
    QString pgManNote() const { return m_note; }
    QString pgManDAS() const { return m_das; }
    QString pgManContraente() const { return m_contraente; }
    QString pgManAssicurato() const { return m_assicurato; }
    QString pgManMappa() const { return m_mappa; }
    int pgManScadenza() const { return m_scadenza; }
    QString pgManChiuso() const { return m_chiuso; }

    // Fills the values from the row of the code set, or clears them when
    // there is none. False when the table could not be read (values cleared).
    bool ClsManLeggiMandato();

private:
    void pulisci();
    QString m_mandato;
    QString m_prodotto, m_tipo, m_note, m_das, m_contraente, m_assicurato, m_mappa, m_chiuso;
    int m_rata = 0, m_periodo = 0, m_tipoPeriodo = 0, m_scadenza = 0;
    double m_rataImp = 0;
};

} // namespace vestra
