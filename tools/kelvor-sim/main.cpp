// kelvor-sim: simulates a diagram without a window (see KelvorSim.h).

#include "tools/kelvor-sim/KelvorSim.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const int status = kelvor::RunKelvorSim(args, std::cout, std::cerr);
    std::cout.flush();
    return status;
}
