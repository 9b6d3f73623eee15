#pragma once
// The text of a printed PDF, and of a shipped layout printed to PDF over the
// current print tables (pdftotext); empty when pdftotext is missing.
#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include "platform/db/Database.h"
#include "platform/report/Layout.h"
#include "platform/report/ReportData.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportOutput.h"
#include "vestra/BuildInfo.h"

namespace vestra::test {

inline bool conPdfToText()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

// The text of a PDF file, laid out as printed.
inline QString testoPdf(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline QString testoLayout(const QString& nome, const QString& pdf)
{
    QString error;
    const auto l = report::Layout::load(QStringLiteral(VESTRA_SOURCE_DIR "/reports/") + nome + ".vrpt", &error);
    EXPECT_TRUE(l) << error.toStdString();
    if (!l)
        return {};
    report::DatiReport dati;
    EXPECT_TRUE(report::leggiDati(*l, db().sql(), {}, dati, &error)) << error.toStdString();
    EXPECT_TRUE(report::scriviPdf(report::Documento(*l, dati), pdf, &error)) << error.toStdString();
    return testoPdf(pdf);
}

// The amounts written the Italian way ("-1.234,50") on the first line of
// the text that holds `etichetta`, in their order.
inline QList<double> importiRiga(const QString& testo, const QString& etichetta)
{
    QList<double> importi;
    for (const QString& riga : testo.split(QLatin1Char('\n'))) {
        if (!riga.contains(etichetta))
            continue;
        static const QRegularExpression importo(QStringLiteral("-?\\d{1,3}(\\.\\d{3})*,\\d\\d"));
        for (auto it = importo.globalMatch(riga); it.hasNext();)
            importi << it.next()
                           .captured()
                           .remove(QLatin1Char('.'))
                           .replace(QLatin1Char(','), QLatin1Char('.'))
                           .toDouble();
        break;
    }
    return importi;
}

} // namespace vestra::test
