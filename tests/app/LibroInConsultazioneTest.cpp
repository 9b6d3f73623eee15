// A book the user cannot write, on each edition of the program (the pension
// networks "DWK" and "QMV" open the pension file too): it opens for
// consultation, and the check of client 1, his situation (F11) and their
// prints show, by the user's own road from the main frame, the figures the
// same book shows where it can be written, with no message but the start's;
// nothing of the book changes. The user who cannot write it is a child
// process that gives up root first (support/Figlio.h): run as root,
// permission bits stop nobody. And a start on a book that can be written,
// which changes nothing, leaves each of its files byte for byte.
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include "app/Collegamenti.h"
#include "app/Modali.h"
#include "app/ProgrammaProva.h"
#include "core/Globals.h"
#include "core/Percorsi.h"
#include "core/db/Connessioni.h"
#include "core/ui/MenuHooks.h"
#include "movements/ui/HooksMovimenti.h"
#include "personalisation/ui/CkPersCl.h"
#include "personalisation/ui/ModelliControllo.h"
#include "platform/db/Database.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/MsgBox.h"
#include "situation/GrigliaSituazione.h"
#include "situation/TestoPdf.h"
#include "situation/ui/ModelliSituazione.h"
#include "situation/ui/SitCliente.h"
#include "support/Figlio.h"
#include "vestra/BuildInfo.h"

namespace vestra::test {
namespace {

const char* const kEdizione = "VESTRA_TEST_CONSULTAZIONE_EDIZIONE";
const char* const kEdizioni[] = {"TLM", "DWK", "QMV"};

// What client 1's check and situation show, and print.
struct Cifre {
    QStringList controllo;     // the rows of the check's three grids
    QStringList situazione;    // the rows of his situation's grid
    QString stampaControllo;   // "Stampe..." > "Stampa personalizzazione"
    QString estratto;          // the situation's statement
};

class LibroInConsultazione : public ProgrammaProva {
protected:
    static QString messaggi() { return msgbox_script::shownTexts().join(QLatin1Char('|')); }

    // The program ended by its "&Uscita".
    void chiudi()
    {
        menu(m_frame.get(), {QStringLiteral("Uscita")});
        m_frame.reset();
        ChiudiDataBase();
        menuHooks() = MenuHooks{};
        hooksMovimenti() = HooksMovimenti{};
    }
    // The program started as the user starts it, on the edition `edizione`.
    // What its start says is in msgbox_script.
    void avvia(const QString& edizione)
    {
        m_env->setIni(QStringLiteral("PARAMETRI"), QStringLiteral("Finanziaria"), edizione);
        ASSERT_TRUE(m_env->start(QStringLiteral("ABC|9"))) << messaggi().toStdString();
        collegaFinestre();
        m_frame = std::make_unique<Startup>(m_env->avvio);
        ASSERT_TRUE(m_frame->Carica()) << messaggi().toStdString();
        m_frame->show();
        QApplication::setActiveWindow(m_frame.get());
        QCoreApplication::processEvents();
    }
    // The program's layouts installed in the book's report folder, and the
    // printer that stands in as a PDF file.
    void stampeInPdf()
    {
        const QDir spediti(QStringLiteral(VESTRA_SOURCE_DIR "/reports/"));
        for (const QString& f : spediti.entryList({QStringLiteral("*.vrpt")}, QDir::Files))
            ASSERT_TRUE(QFile::copy(spediti.filePath(f), m_env->reportDir() + f)) << f.toStdString();
        report::print_script::setCartella(m_env->root());
        report::print_script::setStampanti({QStringLiteral("Ufficio")}, QStringLiteral("Ufficio"));
        m_env->setIni(QStringLiteral("STAMPA"), QStringLiteral("TIPO"), QStringLiteral("D"));
    }
    QString ultimaStampa()
    {
        if (report::print_script::lavori().empty())
            return QString();
        const QString testo = testoPdf(report::print_script::lavori().back().pdf);
        report::print_script::clear();
        return testo;
    }

    // "Funzioni" > "Controllo", client 1 + Tab, its print; F11, his
    // situation and its statement.
    Cifre cifre()
    {
        Cifre c;
        menu(&frame(), {QStringLiteral("Funzioni"), QStringLiteral("Controllo")});
        auto* ck = qobject_cast<CkPersCl*>(frame().finestraFunzione(0));
        EXPECT_NE(ck, nullptr) << "no check";
        if (!ck)
            return c;
        prova::scrivi(ck->Txt(1), QString::number(kCliente));
        prova::tab(ck->Txt(1));
        EXPECT_TRUE(prova::finche([ck] { return ck->clienteCorrente() == kCliente && ck->modelloRighe(2)->rowCount() > 0; }))
            << "no figures in the check; " << messaggi().toStdString();
        for (int g = 0; g < 3; ++g) {
            const ModelloRigheControllo* m = ck->modelloRighe(g);
            for (int r = 0; r < m->rowCount(); ++r) {
                QStringList celle;
                for (int col = 0; col < m->columnCount(); ++col)
                    celle << m->testo(r, col).trimmed();
                c.controllo << QString::number(g) + QLatin1Char(':') + celle.join(QLatin1Char('|'));
            }
        }
        report::print_script::clear();
        menu(ck, {QStringLiteral("Stampe..."), QStringLiteral("Stampa personalizzazione")});
        c.stampaControllo = ultimaStampa();

        bool aperta = false;
        quandoApre<SitCliente>(
            [&](SitCliente* sit) {
                for (int r = 0; r < sit->modello()->rowCount(); ++r)
                    c.situazione << sit->modello()->riga(r).celle.join(QLatin1Char('|'));
                menu(sit, {QStringLiteral("Stampe..."), QStringLiteral("1) Estratto conto Cliente")});
                auto* stampa = sit->findChild<QPushButton*>(QStringLiteral("PrtSI"));
                EXPECT_TRUE(stampa && stampa->isVisible()) << "no print panel";
                if (stampa && stampa->isVisible())
                    clic(stampa);
                c.estratto = ultimaStampa();
                sit->reject();
            },
            &aperta);
        QWidget* dentro = QApplication::focusWidget() ? QApplication::focusWidget() : ck;
        prova::tasto(dentro, Qt::Key_F11);
        EXPECT_TRUE(aperta) << "no situation from the check; " << messaggi().toStdString();
        return c;
    }

    // The book's files (the operator's data folder, the base folder's files,
    // the work folder) with their contents.
    QMap<QString, QByteArray> fileDelLibro() const
    {
        QMap<QString, QByteArray> f;
        for (const QString& cartella : {m_env->baseDir(), m_env->workDir()}) {
            QDirIterator it(cartella, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString p = it.next();
                QFile file(p);
                f[p] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(illeggibile)");
            }
        }
        return f;
    }
    // Each file that differs, by name.
    static QStringList diversi(const QMap<QString, QByteArray>& prima, const QMap<QString, QByteArray>& dopo)
    {
        QStringList d;
        for (auto it = prima.cbegin(); it != prima.cend(); ++it)
            if (dopo.value(it.key()) != it.value())
                d << it.key();
        for (auto it = dopo.cbegin(); it != dopo.cend(); ++it)
            if (!prima.contains(it.key()))
                d << it.key() + QStringLiteral(" (nuovo)");
        return d;
    }

    // Everything anyone may use but the book's folders and files, which
    // nobody but their owner may write.
    void libroInSolaLettura()
    {
        ::chmod(QFile::encodeName(m_env->root()).constData(), 0777);
        QDirIterator tutto(m_env->root(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                           QDirIterator::Subdirectories);
        while (tutto.hasNext()) {
            const QFileInfo fi(tutto.next());
            ::chmod(QFile::encodeName(fi.filePath()).constData(), fi.isDir() ? 0777 : 0666);
        }
        for (const QString& cartella : {m_env->baseDir(), m_env->workDir()}) {
            ::chmod(QFile::encodeName(cartella).constData(), 0555);
            QDirIterator it(cartella, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QFileInfo fi(it.next());
                ::chmod(QFile::encodeName(fi.filePath()).constData(), fi.isDir() ? 0555 : 0444);
            }
        }
    }
};

// Child mode only: does nothing unless started by the test below.
TEST_F(LibroInConsultazione, DISABLED_SuUnaEdizione)
{
    const QString edizione = qEnvironmentVariable(kEdizione);
    if (edizione.isEmpty())
        GTEST_SKIP() << "child mode of LibroInConsultazione.OnEveryEditionTheCheckAndTheSituationShowTheirFigures";
    ASSERT_TRUE(conPdfToText()) << "pdftotext (poppler-utils, scripts/install-deps) is needed to read the prints";
    stampeInPdf();
    // The figures where the book can be written.
    chiudi();
    avvia(edizione);
    ASSERT_TRUE(msgbox_script::shown().empty()) << messaggi().toStdString();
    const Cifre attese = cifre();
    ASSERT_FALSE(HasFailure());
    ASSERT_FALSE(attese.controllo.isEmpty());
    ASSERT_FALSE(attese.situazione.isEmpty());
    ASSERT_TRUE(attese.stampaControllo.contains(QStringLiteral("Totale cliente"))) << attese.stampaControllo.toStdString();
    ASSERT_FALSE(attese.estratto.trimmed().isEmpty());
    EXPECT_TRUE(messaggi().isEmpty()) << messaggi().toStdString();
    chiudi();

    // The same book, which this user cannot write.
    const QMap<QString, QByteArray> prima = fileDelLibro();
    libroInSolaLettura();
    ASSERT_TRUE(senzaPrivilegi());
    avvia(edizione);
    const QStringList avvisi = msgbox_script::shownTexts();
    ASSERT_FALSE(avvisi.isEmpty());
    for (const QString& a : avvisi) {
        EXPECT_TRUE(a.startsWith(QStringLiteral("Gli archivi sono aperti in sola lettura"))) << a.toStdString();
        EXPECT_TRUE(a.contains(QStringLiteral("Si possono consultare"))) << a.toStdString();
    }
    msgbox_script::clear();
    const Cifre viste = cifre();
    EXPECT_TRUE(messaggi().isEmpty()) << messaggi().toStdString();
    EXPECT_EQ(viste.controllo, attese.controllo);
    EXPECT_EQ(viste.situazione, attese.situazione);
    EXPECT_EQ(viste.stampaControllo, attese.stampaControllo);
    EXPECT_EQ(viste.estratto, attese.estratto);
    chiudi();
    EXPECT_EQ(diversi(prima, fileDelLibro()), QStringList());
}

TEST(LibroInConsultazioneSuOgniEdizione, TheCheckAndTheSituationShowTheirFigures)
{
    for (const char* edizione : kEdizioni) {
        SCOPED_TRACE(edizione);
        QTemporaryDir tmp;
        ASSERT_TRUE(tmp.isValid());
        ::chmod(QFile::encodeName(tmp.path()).constData(), 0777);
        QString uscita;
        EXPECT_EQ(eseguiFiglio(QStringLiteral("LibroInConsultazione.DISABLED_SuUnaEdizione"),
                               {{QString::fromLatin1(kEdizione), QString::fromLatin1(edizione)}}, tmp.path(), &uscita),
                  0)
            << uscita.toStdString();
        EXPECT_TRUE(uscita.contains(QStringLiteral("[  PASSED  ] 1 test"))) << uscita.toStdString();
    }
}

// A start that changes nothing, on each edition: ended and made again, it
// leaves every file of the book as it found it.
TEST_F(LibroInConsultazione, AStartThatChangesNothingLeavesEveryBookFileByteForByte)
{
    for (const char* edizione : kEdizioni) {
        SCOPED_TRACE(edizione);
        chiudi();
        avvia(QString::fromLatin1(edizione));
        chiudi();
        const QMap<QString, QByteArray> prima = fileDelLibro();
        ASSERT_TRUE(prima.contains(percorsi().gsPathDbPrevidenza)) << "no pension file";
        avvia(QString::fromLatin1(edizione));
        chiudi();
        EXPECT_EQ(diversi(prima, fileDelLibro()), QStringList());
        avvia(QString::fromLatin1(edizione));
    }
}

} // namespace
} // namespace vestra::test
