// Saving and opening very large diagrams: the size of the diagram file, the
// time to write it and the time and memory it takes to open. Not a Google
// Benchmark: each open runs once, in a child process of its own, so that its
// peak resident memory is its own.
//
//   bench_diagram_file BLOCKS PHASES [POINTS [NAME_CHARS [NODES]]]
//
// BLOCKS blocks and NODES nodes (default none), every element with a phase
// value for each of PHASES phases. POINTS > 0 gives every block an empirical
// failure and repair distribution of POINTS points each (at most 999); block
// and pool names are NAME_CHARS characters long (default 8). The diagram is
// saved with WriteRBDFile into a temporary folder and opened with ReadRBDFile.
//
// Examples: the diagram of 7,000 blocks with 999 phases (71 MB),
//   bench_diagram_file 7000 999
// and a block of every size limit at once,
//   bench_diagram_file 2500 999 999 1000 2500

#include "files/RBDFile.h"
#include "model/Block.h"
#include "model/Distributions.h"
#include "model/Document.h"
#include "model/Node.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace kelvor;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from)
{
    return std::chrono::duration<double>(Clock::now() - from).count();
}

double MaxRssMb(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // kB on Linux
}

std::string NameOf(const char* prefix, int i, int chars)
{
    std::string name = prefix + std::to_string(i);
    if (static_cast<int>(name.size()) < chars)
        name.append(static_cast<std::size_t>(chars) - name.size(), 'x');
    return name;
}

void Build(Document& doc, int blocks, int phases, int points, int nameChars, int nodes)
{
    doc.NumPhases = phases;
    doc.PhaseEndTimes.clear();
    for (int k = 1; k <= phases; ++k)
        doc.PhaseEndTimes.push_back(10.0 * k);
    const std::vector<int> phaseValues(static_cast<std::size_t>(phases), 100);
    std::vector<double> empirical;
    for (int i = 0; i < points; ++i)
        empirical.push_back(123456.125 + i);
    for (int i = 1; i <= blocks; ++i) {
        RBDBlockObj& b = doc.NewBlock();
        BlockDataRecord r = DefaultBlockTemplateData();
        r.Texts[BlockDataRecord::TextBlockName] = NameOf("B", i, nameChars);
        if (points > 0) {
            r.Integers[BlockDataRecord::IntFailureDist] = EmpiricalDistCode;
            r.Integers[BlockDataRecord::IntFailureParamCount] = points;
            r.Integers[BlockDataRecord::IntRepairDist] = EmpiricalDistCode;
            r.Integers[BlockDataRecord::IntRepairParamCount] = points;
            r.FailureParams = empirical;
            r.RepairParams = empirical;
        }
        b.SetBlockData(r);
        b.SetPhases(1, phases > 0 ? &phaseValues : nullptr);
        b.PositionX = 1.0 + (i % 100);
        b.PositionY = 1.0 + (i / 100 % 70);
    }
    for (int j = 1; j <= nodes; ++j) {
        RBDNodeObj& node = doc.NewNode();
        node.SetType(NodeTypeConnect);
        node.SetName(NameOf("N", j, nameChars));
        node.SetPhases(1, phases > 0 ? &phaseValues : nullptr);
    }
    doc.NumObjects = doc.NumBlocks + doc.NumNodes;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s BLOCKS PHASES [POINTS [NAME_CHARS [NODES]]]\n", argv[0]);
        return 2;
    }
    const int blocks = std::atoi(argv[1]);
    const int phases = std::atoi(argv[2]);
    const int points = argc > 3 ? std::atoi(argv[3]) : 0;
    const int nameChars = argc > 4 ? std::atoi(argv[4]) : 8;
    const int nodes = argc > 5 ? std::atoi(argv[5]) : 0;

    char pattern[] = "/tmp/kelvor-bench-XXXXXX";
    if (!::mkdtemp(pattern))
        return 1;
    const std::string folder = std::string(pattern) + "/";

    double textSeconds = 0.0, saveSeconds = 0.0;
    std::size_t bytes = 0;
    bool saved = false;
    std::string refusal;
    {
        Document doc;
        Build(doc, blocks, phases, points, nameChars, nodes);
        auto start = Clock::now();
        bytes = DiagramFileText(doc).size();
        textSeconds = Seconds(start);
        start = Clock::now();
        const SaveResult result = WriteRBDFile(doc, folder, "BIG.RBD");
        saveSeconds = Seconds(start);
        saved = result.ok;
        if (!saved && result.alertLines.size() > 1)
            refusal = result.alertLines[1];
    }
    std::printf("blocks %d, nodes %d, phases %d, points %d, names of %d characters\n", blocks,
                nodes, phases, points, nameChars);
    std::printf("diagram text  %.1f MB (%zu bytes), built in %.2f s\n",
                static_cast<double>(bytes) / (1024.0 * 1024.0), bytes, textSeconds);
    std::printf("save          %s in %.2f s%s%s\n", saved ? "written" : "refused", saveSeconds,
                refusal.empty() ? "" : ": ", refusal.c_str());
    std::printf("peak memory of building and saving: %.0f MB\n", MaxRssMb(RUSAGE_SELF));

    if (saved) {
        int channel[2];
        if (::pipe(channel) != 0)
            return 1;
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(channel[0]);
            Document doc;
            const auto start = Clock::now();
            const DiagramOpenResult result = ReadRBDFile(doc, folder, "BIG.RBD");
            char line[512];
            const int n = std::snprintf(
                line, sizeof line, "open          %s in %.2f s%s%s\n",
                result.status == DiagramOpenStatus::Opened ? "read" : "refused", Seconds(start),
                result.alertLines.size() > 1 ? ": " : "",
                result.alertLines.size() > 1 ? result.alertLines[1].c_str() : "");
            if (n > 0 && ::write(channel[1], line, static_cast<std::size_t>(n)) < 0)
                ::_exit(1);
            ::_exit(0);
        }
        ::close(channel[1]);
        char buffer[512];
        const ssize_t n = ::read(channel[0], buffer, sizeof buffer - 1);
        ::close(channel[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (n > 0) {
            buffer[n] = '\0';
            std::fputs(buffer, stdout);
        }
        std::printf("peak memory of the open (its own process): %.0f MB\n",
                    MaxRssMb(RUSAGE_CHILDREN));
    }
    std::error_code ignored;
    std::filesystem::remove_all(pattern, ignored);
    return 0;
}
