#pragma once
// The copy routines work on the current client and work movement table of
// the session; a routine that borrows them for other clients gives them
// back, to the client shown and its copy, on every way out.
#include <QString>

#include "core/Sessione.h"

namespace vestra {

class RipristinoClienteLavoro
{
public:
    RipristinoClienteLavoro(int cliente, const QString& tabella) : cliente_(cliente), tabella_(tabella) {}
    ~RipristinoClienteLavoro()
    {
        sessione().glCliCodice = cliente_;
        sessione().gsTabMovLavoro = tabella_;
    }
    RipristinoClienteLavoro(const RipristinoClienteLavoro&) = delete;
    RipristinoClienteLavoro& operator=(const RipristinoClienteLavoro&) = delete;

private:
    int cliente_;
    QString tabella_;
};

} // namespace vestra
