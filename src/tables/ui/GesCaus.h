#pragma once
// The causal codes editor and picker (TabCausali): a list panel with a code
// or description search over a grid, and an edit panel of one causal (code,
// description, sign, type and action). Always modal.
//
// As a picker: preset gsCodiceScelto with the typed code (a non-blank code
// opens the edit panel on it) or clear it, then
//
//   GesCaus w(this);
//   w.exec();
//   // gsCodiceScelto / gsDescrizioneScelta: the causal chosen ("" none)
//
// To create a missing causal directly: preset gsCodiceScelto and
// gsDescrizioneScelta, set plInsCau, plSegno and the position; after a save
// the window closes with the code in gsCodiceScelto.
#include "platform/ui/CaselleCaricate.h"
#include "platform/ui/FigureDerivate.h"
#include "tables/Causali.h"
#include "tables/ui/FinestraCodici.h"

#include <QAbstractTableModel>
#include <QVector>
#include <array>

class QComboBox;

namespace vestra {

class Griglia;

// The grid's rows, coloured by sign; the action's label as the tip of "Az".
class ModelloCausali : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

    void imposta(QVector<Causale> righe);
    const Causale& riga(int r) const { return m_righe.at(r); }

private:
    QVector<Causale> m_righe;
};

class GesCaus : public FinestraCodici {
    Q_OBJECT
    Q_PROPERTY(int plInsCau READ plInsCau WRITE setPlInsCau)
    Q_PROPERTY(int plCedola READ plCedola WRITE setPlCedola)
    Q_PROPERTY(QString plSegno READ plSegno WRITE setPlSegno)
    Q_PROPERTY(double plPosX READ plPosX WRITE setPlPosX)
    Q_PROPERTY(double plPosY READ plPosY WRITE setPlPosY)
public:
    explicit GesCaus(QWidget* parent = nullptr);

    int plInsCau() const { return m_insCau; }
    void setPlInsCau(int v) { m_insCau = v; }
    int plCedola() const { return m_cedola; }
    void setPlCedola(int v) { m_cedola = v; }
    QString plSegno() const { return m_segno; }
    void setPlSegno(const QString& s) { m_segno = s; }
    double plPosX() const { return m_posX; }
    void setPlPosX(double x) { m_posX = x; }
    double plPosY() const { return m_posY; }
    void setPlPosY(double y) { m_posY = y; }

    // The opening, from the members and the global state; false when
    // TabCausali cannot be opened (the window then shows without data).
    bool prepara();
    int exec() override;
    void done(int r) override;

    // The picker of the movement screens: the preset gsCodiceScelto as the
    // search, the choice back in gsCodiceScelto / gsDescrizioneScelta.
    static void Scegli(QWidget* opener);
    // With a code and a sign, the window opens on a new causal preset with
    // them and returns the code saved ("" when left); otherwise it is the
    // picker starting from the code and returns the code chosen.
    static QString Apri(QWidget* opener, const QString& codice, const QString& descrizione, const QString& segno);

    const ModelloCausali* modello() const { return m_modello; }

protected:
    int righeElenco() const override;
    void RiempiLista() override;
    QWidget* vistaElenco() const override;
    void pulsanteElenco(int indice) override;
    void pulsanteDati(int indice) override;
    void entratoRicerca(QLineEdit* campo) override;
    void uscitoRicerca(QLineEdit* campo) override;
    void mostraPannello(int pannello) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    // A short numeric code is padded with zeros to three, as the movement
    // editors pad the causal they are given: "1" is causal 001.
    QString codiceCompleto(const QString& testo) const override;

private:
    void FiltraCausali(RicercaCausali::Campo campo, const QString& testo);
    void ordina();
    void scegliTipo();
    void scegliAzione();
    void uscitoTipo();
    bool segnoAccettato();
    void mostraCausale(const Causale& c);
    void mostraAzioni(int tipo, int azione);
    void caselleMostrate(bool memorizzata);
    void scegliRigaGriglia();
    Causale causaleInModifica() const;
    void posiziona();

    int m_insCau = 0;
    int m_cedola = 0;
    QString m_segno;
    double m_posX = 0;
    double m_posY = 0;

    bool m_caricato = false;
    bool m_aperta = false;
    QString m_causali0;
    RicercaCausali m_ricerca;
    int m_altezzaSalvata = 0;

    ModelloCausali* m_modello = nullptr;
    Griglia* m_griglia = nullptr;
    QPushButton* m_cmdExcel = nullptr;
    std::array<QLineEdit*, 3> m_txt{};   // 1 description, 2 sign (0 unused)
    QComboBox* m_cmbCaus = nullptr;
    QComboBox* m_cmbAzione = nullptr;

    // What the edit panel showed when it was filled: a save writes only the
    // columns whose boxes changed. The sign and the action list come from
    // the type, the sign from the action, each worked out only when the
    // user changes the box it comes from.
    CaselleCaricate m_caselle;
    FigureDerivate m_figure;
    bool m_tipoCambiato = false;   // since the type box was entered
    int m_limiteDescrizione = 40;
};

} // namespace vestra
