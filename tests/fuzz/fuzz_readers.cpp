// libFuzzer target of the diagram, companion, empirical data and printer set-up
// readers, and of the open's check of the copies an interrupted save left behind.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "tests/fuzz/FuzzEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!kelvor::fuzz::RunReaders(data, size))
        std::abort();
    return 0;
}
