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
    // The rest of the row, for the screens that edit the whole mandate.
    QString pgManPiano() const { return m_piano; }
    double pgManScadenzaImp() const { return m_scadenzaImp; }
    int pgManStato() const { return m_stato; }
    QString pgManISIN() const { return m_isin; }
    int pgManEmissioneDat() const { return m_emissioneDat; }
    double pgManEmissioneImp() const { return m_emissioneImp; }
    int pgManAcquistoDat() const { return m_acquistoDat; }
    double pgManAcquistoImp() const { return m_acquistoImp; }
    double pgManCedola() const { return m_cedola; }
    double pgManCommissioni() const { return m_commissioni; }
    double pgManTassazione() const { return m_tassazione; }
    QString pgManSito() const { return m_sito; }
    QString pgManUId() const { return m_uid; }
    QString pgManPassWd() const { return m_passWd; }
    QString pgManFrazionamento() const { return m_frazionamento; }
    QString pgManPercorso() const { return m_percorso; }
    // True when the last read found the row.
    bool pgTrovato() const { return m_trovato; }

    // Fills the values from the row of the code set, or clears them when
    // there is none. False when the table could not be read (values cleared).
    bool ClsManLeggiMandato();

private:
    void pulisci();
    QString m_mandato;
    QString m_prodotto, m_tipo, m_note, m_das, m_contraente, m_assicurato, m_mappa, m_chiuso;
    int m_rata = 0, m_periodo = 0, m_tipoPeriodo = 0, m_scadenza = 0;
    double m_rataImp = 0;
    QString m_piano, m_isin, m_sito, m_uid, m_passWd, m_frazionamento, m_percorso;
    int m_stato = 0, m_emissioneDat = 0, m_acquistoDat = 0;
    double m_scadenzaImp = 0, m_emissioneImp = 0, m_acquistoImp = 0, m_cedola = 0, m_commissioni = 0,
           m_tassazione = 0;
    bool m_trovato = false;
};

} // namespace vestra
