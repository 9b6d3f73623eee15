#pragma once
// The date and period picker. A caller sets gdtData (the date to show),
// giPeriodo (0-6 to preselect a period option, negative for a plain date)
// and giAnno, shows the window modally, and then reads gdtData (-1 when the
// user left with F2), giPeriodo, giAnno and gfPeriodoCambiato. The favourite
// dates and the personalisation date live in section PARAMETRI of the local
// INI file (keys "Date" and continuations, "DataDefaultTmp", "datarendim").
#include <QDate>
#include <QDialog>
#include <QPointer>

class QCalendarWidget;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;

namespace vestra {

class Datario : public QDialog {
    Q_OBJECT
public:
    static constexpr int kModoAusiliario = -55;
    static constexpr int kNumeroOpzioni = 7;

    explicit Datario(QWidget* parent = nullptr);

    // Window mode: 0 normal; negative hides the period frame; -55 is the
    // light-green date-only window that writes nothing on confirm.
    void setModo(int modo) { m_modo = modo; }
    int modo() const { return m_modo; }
    // Reference date (day number) of the caption of option 2; 0 means today.
    void setDataEnd(double giorno) { m_dataEnd = giorno; }

    // The shared instance the screens' calendar buttons use.
    static Datario* condiviso();
    // Shows the shared instance modally over `opener`; returns exec()'s result.
    static int mostra(QWidget* opener = nullptr);

    // Today, for the window; tests may pin it.
    static void setOggiPerProve(const QDate& d);
    static QDate oggi();

    // The secondary window, once created.
    Datario* ausiliario() const { return m_ausiliario; }

    // The steps of the window, reachable from code like the buttons.
    void conferma();
    void premiOggi();
    void esciF2();
    void aggiungiPreferita();
    void scegliDataPersonalizza();
    // Focus loss of the personalisation date: false (after the message)
    // when the text is not a valid date.
    bool validaDataPersonalizza();
    bool dataPersonalizzaValida() const;

protected:
    void showEvent(QShowEvent* ev) override;

private:
    void apri();
    void aggiornaCalendario();
    void abilitaOggi();
    void salvaDatePreferite();
    void opzioneCliccata(int indice);
    void annoCliccato(int indice);
    void preferitaModificata(const QString& testo);
    void tickOrologio();
    QDate dataAusiliaria(const QDate& partenza);

    int m_modo = 0;
    double m_dataEnd = 0;
    int m_giornoScelto = 1;
    bool m_inCaricamento = false;
    bool m_inModificaLista = false;
    int m_altezzaCornice = 0;
    QPointer<Datario> m_ausiliario;

    QCalendarWidget* m_calendario = nullptr;
    QLabel* m_msgData = nullptr;
    QLabel* m_orario = nullptr;
    QPushButton* m_esci = nullptr;
    QPushButton* m_oggi = nullptr;
    QGroupBox* m_cornice = nullptr;
    QRadioButton* m_opzioni[kNumeroOpzioni] = {};
    QComboBox* m_anni = nullptr;
    QComboBox* m_date = nullptr;
    QPushButton* m_aggiungi = nullptr;
    QLineEdit* m_dataRend = nullptr;
    QPushButton* m_dataPP = nullptr;
    QTimer* m_timer = nullptr;
};

} // namespace vestra
