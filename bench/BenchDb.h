#pragma once
// Shared set-up of the benchmarks: a Qt application object, a temporary
// folder with fresh database files on the program's connection, and a
// generated book. Built once per process.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "book/Book.h"
#include "core/Globals.h"
#include "platform/db/Database.h"

namespace vestra::bench {

inline void apriLibro(const book::Dimensioni& dim, book::Riepilogo* r)
{
    static int argc = 1;
    static char nome[] = "bench";
    static char* argv[] = {nome, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    (void)app;
    static QTemporaryDir* dir = new QTemporaryDir();

    resetGlobals();
    Database::Options o;
    o.createIfMissing = true;
    o.cacheSizeKiB = 1024 * 1024;   // room for the whole unit-value file
    Database& d = db();
    if (!d.open(dir->filePath("DatiDV.mdb"), Database::kSchemaMain, o)
        || !d.attach(Database::kUnitValues, dir->filePath("IndiciDV.mdb"), Database::kSchemaUnitValues, o)
        || !d.attach(Database::kWork, dir->filePath("WorkDV.mdb"), Database::kSchemaWork, o)) {
        std::fprintf(stderr, "cannot open databases: %s\n", qPrintable(d.lastError()));
        std::exit(1);
    }
    QElapsedTimer t;
    t.start();
    QString err;
    if (!book::genera(d, dim, r, &err)) {
        std::fprintf(stderr, "book generation failed: %s\n", qPrintable(err));
        std::exit(1);
    }
    std::fprintf(stderr, "book: %d clients, %d mandates, %lld movements, %lld unit values, %lld rates in %.1f s\n",
                 r->clienti, r->mandati, r->movimenti, r->indici, r->cambi, t.elapsed() / 1000.0);
}

} // namespace vestra::bench
