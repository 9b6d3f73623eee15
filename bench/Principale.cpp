// The main of a benchmark that prints nothing after its table.
#include "BenchDb.h"

int main(int argc, char** argv)
{
    return vestra::bench::principale(argc, argv, [] {});
}
