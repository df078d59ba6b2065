#pragma once
// Helpers of the driver tests: a temporary folder, whole-file reads and
// writes, saving a document built in code as a diagram file with its
// companion file, and running kelvor-sim in-process.

#include "files/RBDFile.h"
#include "model/Document.h"
#include "tools/kelvor-sim/KelvorSim.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace kelvor::tooltest {

inline std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A fresh folder under the system's temporary folder, removed with its contents.
class TempDir {
public:
    TempDir()
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "kelvor-tools-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// Stop by time after `length` with statistics from `statsStart`, `runs` runs.
inline void StopByTime(Document& doc, double length, double runs, double statsStart = 0.0)
{
    doc.Sim.TimeBasedStop = 1;
    doc.Sim.SimLength = length;
    doc.Sim.StatsStartTime = statsStart;
    doc.Sim.SimRuns = runs;
}

// Saves the document as folder/name with its companion file.
inline void Save(Document& doc, const std::filesystem::path& folder, const std::string& name)
{
    const SaveResult saved = WriteRBDFile(doc, folder.string(), name);
    if (!saved.ok)
        throw std::runtime_error("cannot save " + name);
}

struct SimResult {
    int status = -1;
    std::string out;
    std::string err;
};

inline SimResult RunSim(const std::vector<std::string>& args)
{
    std::ostringstream out;
    std::ostringstream err;
    SimResult r;
    r.status = RunKelvorSim(args, out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

// The printed table: its lines split at the tabs.
inline std::vector<std::vector<std::string>> TableCells(const std::string& out)
{
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<std::string> cells;
        std::size_t from = 0;
        for (;;) {
            const std::size_t tab = line.find('\t', from);
            cells.push_back(line.substr(from, tab == std::string::npos ? tab : tab - from));
            if (tab == std::string::npos)
                break;
            from = tab + 1;
        }
        rows.push_back(cells);
    }
    return rows;
}

// The lines of an error list as the driver prints them.
inline std::string ErrorText(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

} // namespace kelvor::tooltest
