/*
 * Reads and writes the companion file that holds a document's default block template, its run
 * settings and its view settings. Reading parses the whole text into a CompanionData first, so a
 * format error leaves the document untouched and reports Malformed. Apply then copies only what
 * the detected layout holds: version 2 only sets the face name, version 3 adds the template and
 * the run settings, and version 4 adds the view as well. Writing always produces the Version4
 * layout, in the order ReadVersion4 reads it.
 */
#include "files/DefFile.h"

#include <array>
#include <utility>

#include "files/FieldText.h"
#include "files/FileNames.h"
#include "files/FileTokens.h"
#include "files/ModelChecks.h"
#include "files/FileIO.h"
#include "files/ViewClamp.h"
#include "model/Block.h"
#include "model/Document.h"
#include "platform/text/TokenReader.h"

namespace kelvor {

namespace {

using files::FieldText;
using files::FileTokens;
using files::ReadParams;
using R = BlockDataRecord;


// Value i (from 0) of a parameter list, 0 where the list is shorter than its count.
double ParamAt(const std::vector<double>& list, int i)
{
    // A negative i becomes a huge size_t after the cast, so it also yields 0 rather than reading
    // outside the list.
    return static_cast<std::size_t>(i) < list.size() ? list[static_cast<std::size_t>(i)] : 0.0;
}

// Everything a companion file holds, read before any of it is applied.
struct CompanionData {
    // Stays 4 unless ReadOlderLayout sets it to 2 or 3.
    int version = 4; // 4, 3 or 2
    BlockDataRecord templ;
    std::string faceName;
    int smallButtons = 0;
    int timeBasedStop = 1;
    double stopValue = 0.0;  // SimLength or SimFailures
    double statsStart = 0.0; // StatsStartTime or StatsStartFailures
    double simRuns = 0.0;
    double timeSlice = 0.0;
    int graphicsOn = 0;
    // The older layout reads no streams, so a version 3 file puts these default values into
    // doc.SystemStreams.
    std::array<int, 4> streams{7, 8, 9, 10};
    double zoom = 25.0;
    double viewX = 0.0;
    double viewY = 0.0;
    int negDrawWarningOff = 0;
    double yMin = 0.0;
    double yMax = 1.0;
};

// Distribution codes, parameter counts and streams of the template, in the order
// of the record's integers 1 to 6.
void ReadDistributions(FileTokens& t, BlockDataRecord& r)
{
    auto& n = r.Integers;
    n[R::IntFailureDist] = files::ReadDistCode(t, "the template's failure distribution");
    n[R::IntFailureParamCount] = files::ReadParamCount(t, "the template's failure parameter count");
    n[R::IntFailureStream] = files::ReadStream(t, "the template's failure stream");
    n[R::IntRepairDist] = files::ReadDistCode(t, "the template's repair distribution");
    n[R::IntRepairParamCount] = files::ReadParamCount(t, "the template's repair parameter count");
    n[R::IntRepairStream] = files::ReadStream(t, "the template's repair stream");
}

// New blocks are copies of the template, and it is saved as a plain block: both
// its distributions need their parameters.
void CheckTemplateParamCounts(const FileTokens& t, const BlockDataRecord& r)
{
    const auto& n = r.Integers;
    files::CheckParamCount(t, n[R::IntFailureDist], n[R::IntFailureParamCount],
                           "the template's failure parameter count");
    files::CheckParamCount(t, n[R::IntRepairDist], n[R::IntRepairParamCount],
                           "the template's repair parameter count");
}

// The stop rule, the run counts, the time slice and the animation, alike in
// both layouts.
void ReadRunSettings(FileTokens& t, CompanionData& d)
{
    // Only the exact word "TimeSim" selects a time-based stop, and any other word means a stop by
    // failures. Likewise only "management" turns the animation on. The writer emits "FailSim" and
    // "scientific" for the other cases.
    d.timeBasedStop = t.Word("the stop rule") == "TimeSim" ? 1 : 0;
    d.stopValue = t.Real("the stop value");
    d.statsStart = t.Real("the statistics start");
    d.simRuns = t.Real("the number of runs");
    d.timeSlice = t.Real("the time slice");
    d.graphicsOn = t.Word("the animation word") == "management" ? 1 : 0;
}

void ReadVersion4(FileTokens& t, CompanionData& d)
{
    BlockDataRecord& r = d.templ;
    r.Texts[R::TextBlockName] = t.Name("the template's block name");
    r.Texts[R::TextSparePoolName] = t.Name("the template's pool name");
    r.Texts[R::TextResourcePoolName] = t.Name("the template's resource pool name");
    r.SparingType = SparingCode(t.Word("the template's sparing word"), SparingWordSet::TemplateFile);
    // Only a token of exactly 1 sets a flag; a 2 reads as 0.
    for (int i = 0; i < 8; ++i) {
        const int token = t.Int("the template's flag " + std::to_string(i + 1));
        r.Flags[static_cast<std::size_t>(i)] = token == 1 ? 1 : 0;
    }
    // The fourth place holds the tool-bar choice; the template is a plain block.
    d.smallButtons = r.Flags[R::FlagIsEvent];
    r.Flags[R::FlagIsEvent] = 0;

    ReadDistributions(t, r);
    auto& n = r.Integers;
    n[R::IntInitialStock] = t.Int("the template's initial stock");
    n[R::IntNewSpares] = t.Int("the template's new spares");
    n[R::IntResourcesNeeded] = t.Int("the template's resources needed");
    // The reals before the initial cost are read as plain numbers in index order. The four costs
    // that follow go through ReadCost instead.
    for (int i = 0; i < R::RealInitialCost; ++i)
        r.Reals[static_cast<std::size_t>(i)] = t.Real("the template's real " + std::to_string(i + 1));
    r.Reals[R::RealInitialCost] = files::ReadCost(t, "the template's initial cost");
    r.Reals[R::RealOperatingCost] = files::ReadCost(t, "the template's operating cost");
    r.Reals[R::RealRepairCost] = files::ReadCost(t, "the template's repair cost");
    r.Reals[R::RealSpareCost] = files::ReadCost(t, "the template's spare cost");
    // The lists take their lengths from the counts just read. CheckTemplateParamCounts then checks
    // those counts against the distribution codes.
    r.FailureParams = ReadParams(t, n[R::IntFailureParamCount], "the template's failure parameter");
    r.RepairParams = ReadParams(t, n[R::IntRepairParamCount], "the template's repair parameter");
    CheckTemplateParamCounts(t, r);

    d.faceName = t.Name("the face set");
    // The writer begins the second line with this fixed token, and any other token there fails the
    // read.
    t.Expect("oldFrozenBoolean");
    ReadRunSettings(t, d);
    for (int i = 0; i < 4; ++i)
        d.streams[static_cast<std::size_t>(i)] = files::ReadStream(t, "system stream " + std::to_string(i + 1));
    // The writer puts a 0 here; it is read and dropped.
    t.Int("the fixed 0");
    d.zoom = t.Real("the zoom");
    // Because the test is negated, a NaN zoom fails too. A small margin above 120 is still
    // accepted.
    if (!(d.zoom > 0.0 && d.zoom <= 120.000001))
        t.Fail("the zoom must be above 0 and at most 120");
    d.viewX = t.Real("the view origin x");
    d.viewY = t.Real("the view origin y");
    d.negDrawWarningOff = t.Int("the negative-draw warning switch") != 0 ? 1 : 0;
    d.yMin = t.Real("the graph's y minimum");
    d.yMax = t.Real("the graph's y maximum");
}

void ReadOlderLayout(FileTokens& t, CompanionData& d)
{
    BlockDataRecord& r = d.templ;
    auto& n = r.Integers;
    // This token is read and discarded.
    t.Word("the second token");
    // Counts in this layout are stored as reals and are truncated to whole numbers.
    n[R::IntInitialStock] = files::TruncatedCount(t, t.Real("the template's initial stock"),
                                                  "the template's initial stock");
    r.Reals[R::RealArrivalInterval] = t.Real("the template's arrival interval");
    r.Reals[R::RealLogisticsDelay] = t.Real("the template's logistics delay");
    n[R::IntNewSpares] = files::TruncatedCount(t, t.Real("the template's new spares"),
                                               "the template's new spares");
    r.Reals[R::RealEmergencyTime] = t.Real("the template's emergency time");
    ReadDistributions(t, r);
    // The sense of this flag is inverted: a token of 0 marks the template as depending on the
    // system, and any other value clears it.
    r.Flags[R::FlagDependsOnSystem] = t.Int("the template's dependency flag") == 0 ? 1 : 0;
    r.Flags[R::FlagInfiniteSpares] = t.Int("the template's infinite-spares flag") == 1 ? 1 : 0;
    r.Texts[R::TextBlockName] = t.Name("the template's block name");
    r.FailureParams = ReadParams(t, n[R::IntFailureParamCount], "the template's failure parameter");
    r.RepairParams = ReadParams(t, n[R::IntRepairParamCount], "the template's repair parameter");
    // If nothing follows the first line, the file is version 2. This return skips
    // CheckTemplateParamCounts, and Apply ignores a version 2 template anyway.
    t.SkipLine();
    if (t.AtEnd()) {
        d.version = 2;
        return;
    }
    d.version = 3;
    r.Flags[R::FlagIsEvent] = t.Int("the template's event flag") == 1 ? 1 : 0;
    t.Real("the ignored real");
    r.SparingType = SparingCode(t.Word("the template's sparing word"), SparingWordSet::TemplateFile);
    r.Texts[R::TextSparePoolName] = t.Name("the template's pool name");
    r.Texts[R::TextResourcePoolName] = t.Name("the template's resource pool name");
    r.Flags[R::FlagUsesResources] = t.Int("the template's resources flag") == 1 ? 1 : 0;
    n[R::IntResourcesNeeded] = t.Int("the template's resources needed");
    CheckTemplateParamCounts(t, r);

    // Fields the older layout does not hold.
    r.Flags[R::FlagAutoSwitch] = 1;
    r.Flags[R::FlagManualSwitch] = 0;
    r.Flags[R::FlagUsesPhases] = 0;
    r.Flags[R::FlagDegradationOn] = 0;
    r.Reals[R::RealAutoSwitchProb] = 1.0;
    r.Reals[R::RealAutoSwitchTime] = 0.0;
    r.Reals[R::RealManualSwitchTime] = 0.0;
    // Every real whose index lies from RealDegradationFactor through RealSpareCost is set to 1.0.
    for (int i = R::RealDegradationFactor; i <= R::RealSpareCost; ++i)
        r.Reals[static_cast<std::size_t>(i)] = 1.0;

    t.Word("the ignored word");
    ReadRunSettings(t, d);
}

// The text is taken by value and moved into the reader. Any FileFormatError from the reading
// functions propagates to ReadDefText.
CompanionData Parse(std::string text)
{
    text::TokenReader reader(std::move(text));
    FileTokens t(reader);
    CompanionData d;
    const std::string tag = t.Word("the tag 'Version4'");
    // Any other first token starts the older layout; the tag behind a
    // byte-order mark would fail there on a word where a number belongs.
    if (tag == "Version4")
        ReadVersion4(t, d);
    else if (tag == std::string(files::ByteOrderMark) + "Version4")
        t.Fail("expected the tag 'Version4', found " + files::Quoted(tag));
    else
        ReadOlderLayout(t, d);
    return d;
}

void Apply(Document& doc, const CompanionData& d)
{
    // Both markers are cleared first, so a document that was earlier read from an older layout
    // loses its marker.
    doc.FileFromVersion2 = 0;
    doc.FileFromVersion3 = 0;
    if (d.version == 2) {
        doc.Companion.FaceName = "Face";
        doc.FileFromVersion2 = 1;
        return;
    }
    // For version 3, the fields that layout lacks were already filled in by ReadOlderLayout.
    doc.DefaultBlock->SetBlockData(d.templ);
    doc.Sim.TimeBasedStop = d.timeBasedStop;
    // Only the pair that matches the stop rule is written. For example, "FailSim 50 5" sets
    // SimFailures to 50 and StatsStartFailures to 5, while SimLength and StatsStartTime keep their
    // earlier values.
    if (d.timeBasedStop) {
        doc.Sim.SimLength = d.stopValue;
        doc.Sim.StatsStartTime = d.statsStart;
    } else {
        doc.Sim.SimFailures = d.stopValue;
        doc.Sim.StatsStartFailures = d.statsStart;
    }
    doc.Sim.SimRuns = d.simRuns;
    doc.Sim.TimeSlice = d.timeSlice;
    doc.Sim.GraphicsOn = d.graphicsOn;
    doc.SystemStreams = d.streams;
    if (d.version == 3) {
        // The view stays where it is.
        doc.Companion.FaceName = "Face";
        // Version 3 holds no zoom, so the zoom is reset to 25.
        doc.Companion.Zoom = 25.0;
        doc.FileFromVersion3 = 1;
        return;
    }
    doc.Companion.FaceName = d.faceName;
    doc.Companion.SmallButtons = d.smallButtons;
    doc.Companion.Zoom = d.zoom;
    // The origin read from the file is clamped for the zoom before it is stored.
    const ViewOrigin view = ClampViewOrigin(d.zoom, d.viewX, d.viewY);
    doc.Companion.ViewOriginX = view.x;
    doc.Companion.ViewOriginY = view.y;
    doc.Companion.NegDrawWarningOff = d.negDrawWarningOff;
    doc.Companion.AoGraphYMin = d.yMin;
    doc.Companion.AoGraphYMax = d.yMax;
}

} // namespace

// Writes the flags, the nine integers and the reals in the order ReadVersion4 reads them back, so
// a file written here reads back as version 4.
std::string DefFileText(const Document& doc)
{
    const RBDBlockObj& b = *doc.DefaultBlock;
    FieldText f;
    f.Text("Version4 ");
    f.Text(files::NameToken(b.BlockName) + " ");
    f.Text(files::NameToken(b.SparePoolName) + " ");
    f.Text(files::NameToken(b.ResourcePoolName) + " ");
    f.Text(SparingWord(b.SparingType, SparingWordSet::TemplateFile));
    f.Text(" ");
    // The fourth flag written is the document's SmallButtons, not the block's event flag.
    // ReadVersion4 takes it from that place and resets the template's event flag to 0.
    for (int flag : {b.DependsOnSystem, b.InfiniteSpares, b.UsesResources, doc.Companion.SmallButtons,
                     b.AutoSwitch, b.ManualSwitch, b.UsesPhases, b.DegradationOn})
        f.Int(flag, 3);
    const std::array<std::pair<int, int>, 9> integers{{
        {b.FailureDist, 3}, {b.FailureParamCount, 4}, {b.FailureStream, 3},
        {b.RepairDist, 3}, {b.RepairParamCount, 4}, {b.RepairStream, 3},
        {b.InitialStock, 7}, {b.NewSpares, 7}, {b.ResourcesNeeded, 6},
    }};
    for (const auto& [value, width] : integers) {
        f.Int(value, width);
        f.Text(" ");
    }
    for (double value : {b.ArrivalInterval, b.EmergencyTime, b.LogisticsDelay, b.AutoSwitchProb,
                         b.AutoSwitchTime, b.ManualSwitchTime, b.DegradationFactor,
                         b.InitialCost, b.OperatingCost, b.RepairCost, b.SpareCost}) {
        f.Real(value, 20, 6);
        f.Text(" ");
    }
    // Exactly FailureParamCount values are written; when the list is shorter, ParamAt pads it with
    // 0. For example, a count of 3 with a list of two values writes a third value of 0, so the
    // reader finds as many values as the count says.
    for (int i = 0; i < b.FailureParamCount; ++i) {
        f.Real(ParamAt(b.FailureParams, i), 20, 6);
        f.Text(" ");
    }
    for (int i = 0; i < b.RepairParamCount; ++i) {
        f.Real(ParamAt(b.RepairParams, i), 20, 6);
        f.Text(" ");
    }
    f.Text(files::NameToken(doc.Companion.FaceName) + " ");
    f.Ln();

    f.Text("oldFrozenBoolean ");
    f.Text(doc.Sim.TimeBasedStop ? "TimeSim " : "FailSim ");
    // As on reading, only the pair of the active stop rule is saved.
    f.Real(doc.Sim.TimeBasedStop ? doc.Sim.SimLength : doc.Sim.SimFailures, 15, 6);
    f.Text(" ");
    f.Real(doc.Sim.TimeBasedStop ? doc.Sim.StatsStartTime : doc.Sim.StatsStartFailures, 15, 6);
    f.Text(" ");
    f.Real(doc.Sim.SimRuns, 15, 6);
    f.Text(" ");
    f.Real(doc.Sim.TimeSlice, 15, 6);
    f.Text(" ");
    f.Text(doc.Sim.GraphicsOn ? "management" : "scientific");
    for (int stream : doc.SystemStreams)
        f.Int(stream, 3);
    f.Int(0, 6);
    f.Real(doc.Companion.Zoom, 15, 6);
    f.Real(doc.Companion.ViewOriginX, 15, 6);
    f.Real(doc.Companion.ViewOriginY, 15, 6);
    f.Int(doc.Companion.NegDrawWarningOff, 6);
    f.Real(doc.Companion.AoGraphYMin, 15, 6);
    f.Real(doc.Companion.AoGraphYMax, 15, 6);
    // ReadVersion4 stops after the y maximum and never consumes this trailing 0.
    f.Int(0, 6);
    return f.Take();
}

std::string WriteDefFile(const Document& doc, const std::string& folder,
                         const std::string& companionName)
{
    return files::WriteFilesTogether({{FilePath(folder, companionName), DefFileText(doc)}});
}

// Only a FileFormatError is caught here. In that case the document is left unchanged and the
// error's text is returned with Malformed.
DefReadResult ReadDefText(Document& doc, std::string text)
{
    CompanionData data;
    try {
        data = Parse(std::move(text));
    } catch (const files::FileFormatError& e) {
        return {DefReadStatus::Malformed, e.what()};
    }
    Apply(doc, data);
    return {data.version == 2 ? DefReadStatus::Version2 : DefReadStatus::Read, {}};
}

DefReadResult ReadDefFile(Document& doc, const std::string& folder,
                          const std::string& companionName)
{
    std::string text;
    // A file that cannot be read returns NotOpened, and neither the document nor ModelDir changes.
    if (!files::ReadWholeFile(FilePath(folder, companionName), text))
        return {DefReadStatus::NotOpened, {}};
    DefReadResult result = ReadDefText(doc, std::move(text));
    // ModelDir is set both for a normal read and for version 2, since both have applied the file
    // to the document.
    if (result.status != DefReadStatus::Malformed)
        doc.ModelDir = FolderWithSeparator(folder);
    return result;
}

} // namespace kelvor
