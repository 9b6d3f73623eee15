#pragma once
// The investment paths a pension mandate can follow (table Percorsi, main
// file): the record form of the one-field tables with its own words, a
// fixed caption, centred, and no code list. Modal; the mandate editor opens
// it from its path button and reloads its path list afterwards.
#include "tables/ui/AggTipi.h"

namespace vestra {

class AggPerco : public AggTipi {
    Q_OBJECT
public:
    explicit AggPerco(QWidget* parent = nullptr);

    static void Apri(QWidget* opener);
};

// Fills menuHooks().apriAggPerco.
void registraAggPerco();

} // namespace vestra
