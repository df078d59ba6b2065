#pragma once
// One input of the file readers' fuzz target, shared with the test suite that
// replays the kept corpus. The first byte chooses the reader:
//   3: the viewer's printer set-up file
//   otherwise, by its remainder when divided by 3:
//   0: a companion file and a diagram file, split at the first NUL byte
//   1: a companion file alone
//   2: an empirical data file
// A diagram that was read is written again and must read back the same, and
// every printer set-up value that is taken must lie in its range; the run
// gives false when it does not.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "files/DefFile.h"
#include "files/EmpiricalData.h"
#include "files/PrinterSetupFile.h"
#include "files/RBDFile.h"
#include "model/Alerts.h"
#include "model/Document.h"
#include "tests/support/RecordingAlerts.h"

namespace kelvor::fuzz {

// Whether every value taken from a printer set-up text lies in its range.
inline bool PrinterSetupValuesInRange(const files::PrinterSetupValues& v)
{
    auto unit = [](int u) { return u >= 0 && u <= files::LastPageUnit; };
    if (v.Paper) {
        const files::PaperValue& p = *v.Paper;
        if (p.Id < 0 || p.Id > files::LastPaperId)
            return false;
        if (p.Id == files::CustomPaperId &&
            !(std::isfinite(p.Width) && std::isfinite(p.Height) && p.Width > 0.0 &&
              p.Height > 0.0 && unit(p.Unit)))
            return false;
    }
    if (v.Orientation && *v.Orientation != 0 && *v.Orientation != 1)
        return false;
    if (v.Margins) {
        const files::MarginsValue& m = *v.Margins;
        for (double x : {m.Left, m.Top, m.Right, m.Bottom})
            if (!std::isfinite(x) || x < 0.0)
                return false;
        if (!unit(m.Unit))
            return false;
    }
    return true;
}

inline bool RunReaders(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return true;
    const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] == 3)
        return input.size() > files::MaxPrinterSetupBytes ||
               PrinterSetupValuesInRange(files::ParsePrinterSetupText(input));
    RecordingAlerts alerts;
    Document doc;
    doc.Alerts = &alerts;
    switch (data[0] % 3) {
    case 0: {
        const std::size_t split = input.find('\0');
        const std::string companion = input.substr(0, split);
        const std::string diagram = split == std::string::npos ? std::string() : input.substr(split + 1);
        const DiagramOpenResult result = ReadRBDTexts(doc, companion, diagram, "/f/", "F.RBD");
        if (result.status == DiagramOpenStatus::Opened) {
            // What was read can be saved and read back to the same diagram file.
            // The companion file may settle once: its view origin is clamped for
            // the zoom, which the file keeps to six decimals.
            const std::string rbd = DiagramFileText(doc);
            const std::string def = DefFileText(doc);
            Document again;
            again.Alerts = &alerts;
            if (ReadRBDTexts(again, def, rbd, "/f/", "F.RBD").status != DiagramOpenStatus::Opened ||
                DiagramFileText(again) != rbd)
                return false;
            const std::string settled = DefFileText(again);
            Document third;
            return ReadRBDTexts(third, settled, rbd, "/f/", "F.RBD").status ==
                       DiagramOpenStatus::Opened &&
                   DefFileText(third) == settled;
        }
        return true;
    }
    case 1:
        ReadDefText(doc, input);
        return true;
    default: {
        const auto points = ReadEmpiricalText(doc, input);
        if (points.size() > static_cast<std::size_t>(MaxEmpiricalPoints))
            return false;
        for (double p : points)
            if (!(p >= 0.0 && p <= MaxEmpiricalValue))
                return false;
        return true;
    }
    }
}

} // namespace kelvor::fuzz
