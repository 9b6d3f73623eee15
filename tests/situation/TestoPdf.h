#pragma once
// The text of a shipped layout printed to PDF over the current print tables
// (pdftotext); empty when pdftotext is missing.
#include <gtest/gtest.h>

#include <QProcess>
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
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace vestra::test
