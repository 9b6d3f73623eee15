#pragma once
// The windows open right now, by name: a window that may be reached again
// while it is open (a list that opens the situation, whose menu opens the
// same list) is asked for here instead of failing when shown a second time.
#include <QString>

namespace vestra {

// Holds the name as open for its lifetime (nested holders of one name count).
class FinestraAperta
{
public:
    explicit FinestraAperta(const QString& nome);
    ~FinestraAperta();
    FinestraAperta(const FinestraAperta&) = delete;
    FinestraAperta& operator=(const FinestraAperta&) = delete;

private:
    QString nome_;
};

bool finestraAperta(const QString& nome);

} // namespace vestra
