/*
 * Writes a diagram document as fixed-column text (a header of counts and phase ends, then eleven
 * block tables, node and phase tables, links and pools) and saves it beside its companion settings
 * file, and reads the pair back. A save checks name lengths and element counts, builds both texts,
 * refuses a diagram text over the byte limit and hands both to files::WriteFilesTogether. An open
 * reads the diagram file (checking its head first), then the companion file, and parses both into
 * a fresh Document that starts from the open document's settings. Only when both parse does
 * MoveDiagram hand the result to the open document, so a failed open leaves it as it was. Alert
 * lines are built here and returned to the editor, which shows them.
 */
#include "files/RBDFile.h"

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <utility>

#include "files/DefFile.h"
#include "files/DiagramLayout.h"
#include "files/DiagramReader.h"
#include "files/FieldText.h"
#include "files/FileIO.h"
#include "files/FileNames.h"
#include "files/FileTokens.h"
#include "files/LeftCopies.h"
#include "files/ModelChecks.h"
#include "model/Block.h"
#include "model/Document.h"
#include "model/DocumentEdit.h"
#include "model/Link.h"
#include "model/Node.h"
#include "model/Pools.h"
#include "platform/text/InputFile.h"

namespace kelvor {

namespace {

using files::BlockTitles;
using files::FieldText;
using files::FileFormatError;
using files::FileScale;

// The sparing word in its column: three blanks, the word padded to 14.
std::string SparingColumn(int code)
{
    // The column is always 17 characters: three blanks, then the word padded with blanks. The
    // resize also cuts a word longer than 14. Example: a 5-letter word is followed by 9 blanks.
    std::string column = "   ";
    column += SparingWord(code, SparingWordSet::DiagramFile);
    column.resize(17, ' ');
    return column;
}

// Each word is padded to 11 characters. Any type that is neither spare nor cold is written as a
// resource pool.
const char* PoolTypeWord(int type)
{
    switch (type) {
    case PoolTypeSpare: return "SparePool  ";
    case PoolTypeCold: return "ColdPool   ";
    default: return "Resource   ";
    }
}

// A negative i converts to a very large size_t, so it also falls past the end and gives 0.0, as an
// index beyond the list does.
double ValueAt(const std::vector<double>& list, int i)
{
    return static_cast<std::size_t>(i) < list.size() ? list[static_cast<std::size_t>(i)] : 0.0;
}

std::string N10(const std::string& name)
{
    return files::FixedName(files::NameToken(name), 10);
}

// ---- writing ----------------------------------------------------------------------

// A node without a name goes by its number text.
std::string NodeNameToken(const RBDNodeObj& node)
{
    return files::NameToken(node.NodeName.empty() ? node.NumberText : node.NodeName);
}

// Blocks are looked up by their numbers 1 to NumBlocks. A gap throws runtime_error, which
// WriteRBDFile turns into a failed-save alert before anything is written.
RBDBlockObj& BlockNumbered(const Document& doc, int i)
{
    RBDBlockObj* block = doc.FindBlock(i);
    if (!block)
        throw std::runtime_error("Block " + std::to_string(i) + " of the diagram is missing.");
    return *block;
}

RBDNodeObj& NodeNumbered(const Document& doc, int i)
{
    RBDNodeObj* node = doc.FindNode(i);
    if (!node)
        throw std::runtime_error("Node " + std::to_string(i) + " of the diagram is missing.");
    return *node;
}

// Writes the phase flag and, when it is set, one value per phase: the element's
// own values, or the defaults where it holds fewer than there are phases.
void WritePhaseRow(FieldText& f, const RBDBasicObj& element, int numPhases, int fallback,
                   int firstFallback)
{
    // The flag is always written. Phase values follow only when it is exactly 1.
    f.Int(element.UsesPhases, 6);
    if (element.UsesPhases != 1)
        return;
    f.Text(" ");
    for (int k = 0; k < numPhases; ++k) {
        const auto i = static_cast<std::size_t>(k);
        // Example: with 3 phases and one stored value v the row is v, fallback, fallback. With
        // none stored it is firstFallback, fallback, fallback.
        const int value = i < element.PhaseValues.size() ? element.PhaseValues[i]
                                                          : (k == 0 ? firstFallback : fallback);
        f.Int(value, 10);
    }
}

// Each of the eleven tables lists every block from 1 to NumBlocks, one line each, under its title
// from BlockTitles. The table number picks the columns. The document is not const because table 8
// may give a block default phase values.
void WriteBlockTables(FieldText& f, Document& doc)
{
    const int n = doc.NumBlocks;
    const int phases = doc.NumPhases;
    f.Text("/");
    f.Ln();
    f.Text(files::BlockBanner);
    f.Ln();
    f.Text("/");
    f.Ln();
    // The first table follows the banner's closing "/". Each later table is preceded by its own
    // "/" separator line.
    for (int table = 0; table < 11; ++table) {
        if (table > 0) {
            f.Text("/");
            f.Ln();
        }
        f.Text(BlockTitles[table]);
        f.Ln();
        for (int i = 1; i <= n; ++i) {
            RBDBlockObj& b = BlockNumbered(doc, i);
            switch (table) {
            case 0:
                f.Int(b.Id, 6);
                // Positions are scaled by FileScale on the way out.
                f.Real(b.PositionX * FileScale, 15, 6);
                f.Real(b.PositionY * FileScale, 15, 6);
                f.Int(b.IsEvent, 8);
                f.Text("      " + files::NameToken(b.BlockName) + " ");
                break;
            case 1:
                f.Text(N10(b.BlockName) + "  ");
                f.Int(b.InLinks, 8);
                f.Int(b.OutLinks, 8);
                f.Int(b.DependsOnSystem, 8);
                break;
            case 2:
                f.Text(N10(b.BlockName) + "  ");
                f.Int(b.FailureDist, 2);
                f.Int(b.FailureParamCount, 10);
                f.Int(b.FailureStream, 10);
                f.Int(b.RepairDist, 10);
                f.Int(b.RepairParamCount, 10);
                f.Int(b.RepairStream, 10);
                break;
            case 3:
                f.Text(N10(b.BlockName) + "  ");
                f.Int(b.UsesResources, 2);
                f.Int(b.ResourcesNeeded, 10);
                f.Text("    " + files::NameToken(b.ResourcePoolName) + " ");
                break;
            case 4:
                f.Text(N10(b.BlockName) + " ");
                f.Int(b.InfiniteSpares, 6);
                f.Real(b.LogisticsDelay, 20, 6);
                f.Text(SparingColumn(b.SparingType));
                f.Text(files::NameToken(b.SparePoolName));
                break;
            case 5:
                f.Text(N10(b.BlockName) + " ");
                f.Int(b.InitialStock, 10);
                f.Int(b.NewSpares, 10);
                f.Real(b.ArrivalInterval, 20, 6);
                f.Real(b.EmergencyTime, 20, 6);
                break;
            case 6:
                f.Text(N10(b.BlockName) + "  ");
                // Exactly FailureParamCount values are written. Any the list lacks are written as
                // 0 by ValueAt.
                for (int k = 0; k < b.FailureParamCount; ++k)
                    f.Real(ValueAt(b.FailureParams, k), 20, 6);
                break;
            case 7:
                f.Text(N10(b.BlockName) + "  ");
                for (int k = 0; k < b.RepairParamCount; ++k)
                    f.Real(ValueAt(b.RepairParams, k), 20, 6);
                break;
            case 8:
                // A block whose phase flag is set but that holds no values gets its defaults here,
                // before its row. The write therefore changes the document itself.
                if (b.UsesPhases == 1 && b.PhaseValues.empty())
                    b.SetPhases(1, nullptr);
                f.Text(N10(b.BlockName) + "  ");
                // An event defaults to 2 in the first phase and 1 in each later one. Any other
                // block defaults to 100 in every phase.
                WritePhaseRow(f, b, phases, b.IsEvent ? 1 : 100, b.IsEvent ? 2 : 100);
                break;
            case 9:
                f.Text(N10(b.BlockName) + " ");
                f.Int(b.DegradationOn, 6);
                // The typed-value fields keep up to six decimals when the value was typed with
                // more than the field's three.
                f.RealAsTyped(b.DegradationFactor, 8, 3);
                f.Int(b.AutoSwitch, 6);
                f.RealAsTyped(b.AutoSwitchProb, 8, 3);
                f.Real(b.AutoSwitchTime, 16, 6);
                f.Int(b.ManualSwitch, 6);
                f.Real(b.ManualSwitchTime, 16, 6);
                break;
            default:
                f.Text(N10(b.BlockName) + " ");
                f.RealAsTyped(b.InitialCost, 12, 2);
                f.RealAsTyped(b.OperatingCost, 12, 2);
                f.RealAsTyped(b.RepairCost, 12, 2);
                f.RealAsTyped(b.SpareCost, 12, 2);
                break;
            }
            f.Ln();
        }
    }
}

// Writes the node table, then the node phase table. Both list nodes 1 to NumNodes, and a missing
// node throws, as it does for blocks.
void WriteNodeTables(FieldText& f, Document& doc)
{
    const int m = doc.NumNodes;
    f.Text("/");
    f.Ln();
    f.Text(files::NodeBanner);
    f.Ln();
    f.Text("/");
    f.Ln();
    f.Text(files::NodeTitle);
    f.Ln();
    for (int j = 1; j <= m; ++j) {
        const RBDNodeObj& node = NodeNumbered(doc, j);
        f.Int(node.Id, 6);
        // The name is fixed to 20 columns here but to 10 in the phase table below.
        f.Text("  " + files::FixedName(NodeNameToken(node), 20) + "  ");
        f.Real(node.PositionX * FileScale, 12, 6);
        f.Real(node.PositionY * FileScale, 12, 6);
        f.Int(node.NodeType, 6);
        f.Int(node.NodeK, 6);
        f.Int(node.InLinks, 6);
        f.Int(node.OutLinks, 6);
        f.Ln();
    }
    f.Text("/");
    f.Ln();
    f.Text(files::PhaseTitle);
    f.Ln();
    for (int j = 1; j <= m; ++j) {
        RBDNodeObj& node = NodeNumbered(doc, j);
        if (node.UsesPhases == 1 && node.PhaseValues.empty())
            node.SetPhases(1, nullptr);
        f.Text(files::FixedName(NodeNameToken(node), 10) + "  ");
        // A node's phase values default to its NodeK in every phase, the first included.
        WritePhaseRow(f, node, doc.NumPhases, node.NodeK, node.NodeK);
        f.Ln();
    }
}

// A missing link number throws, which aborts the save like a missing block.
void WriteLinkTable(FieldText& f, const Document& doc)
{
    f.Text("/");
    f.Ln();
    f.Text(files::LinkBanner);
    f.Ln();
    f.Text("/");
    f.Ln();
    f.Text(files::LinkTitle);
    f.Ln();
    for (int i = 1; i <= doc.NumLinks; ++i) {
        const LinkObj* link = doc.FindLink(i);
        if (!link)
            throw std::runtime_error("Link " + std::to_string(i) + " of the diagram is missing.");
        f.Int(link->Id, 6);
        // An end is written as a Block only when its kind is exactly "RBDBlock"; any other kind is
        // written as a Node.
        f.Text(link->FromKind == "RBDBlock" ? "    Block  " : "    Node   ");
        f.Int(link->FromId, 6);
        f.Text(link->ToKind == "RBDBlock" ? "          Block  " : "          Node   ");
        f.Int(link->ToId, 6);
        f.Ln();
    }
}

void WritePoolTable(FieldText& f, const Document& doc)
{
    f.Text("/");
    f.Ln();
    f.Text(files::PoolBanner);
    f.Ln();
    f.Text("/");
    f.Ln();
    f.Text(files::PoolTitle);
    f.Ln();
    // Pools are written in PoolGroup order, not by number, and their count in the header is
    // PoolGroup's size.
    for (const auto& pool : doc.PoolGroup) {
        f.Text(PoolTypeWord(pool->PoolType));
        f.Int(pool->PoolUnits, 6);
        f.Int(pool->PoolNewSpares, 10);
        f.Real(pool->PoolArrivalInterval, 16, 6);
        f.Real(pool->PoolEmergencyTime, 16, 6);
        f.RealAsTyped(pool->PoolCost, 12, 2);
        f.Text("    " + files::NameToken(pool->PoolName) + " ");
        f.Ln();
    }
}

// The settings that a document keeps apart from its files, and those of the
// companion file, from one document to another: a read starts from the open
// document's values (an older companion file leaves some of them alone). The
// file's folder and version marks are set by every read.
void CopySettings(const Document& from, Document& to)
{
    to.Sim = from.Sim;
    to.Companion = from.Companion;
    to.SystemStreams = from.SystemStreams;
}

// Hands the diagram read into `from` over to `to`, whose elements and pools go.
// The elements change hands through an edit, so whoever shows `to` drops the
// old pictures and adds the new ones; stacking and list order stay as read.
void MoveDiagram(Document& from, Document& to)
{
    CopySettings(from, to);
    to.ModelDir = from.ModelDir;
    to.FileFromVersion2 = from.FileFromVersion2;
    to.FileFromVersion3 = from.FileFromVersion3;
    to.NumBlocks = from.NumBlocks;
    to.NumNodes = from.NumNodes;
    to.NumLinks = from.NumLinks;
    to.StartNodeId = from.StartNodeId;
    to.EndNodeId = from.EndNodeId;
    to.NumPhases = from.NumPhases;
    to.PhaseEndTimes = from.PhaseEndTimes;

    // The swap gives `to` the pools that were read and leaves its old pools in `from`, which
    // discards them along with itself.
    to.PoolGroup.swap(from.PoolGroup);
    to.NumSparePools = from.NumSparePools;
    to.NumColdPools = from.NumColdPools;
    to.NumResourcePools = from.NumResourcePools;
    to.SparePoolNames = from.SparePoolNames;
    to.ColdPoolNames = from.ColdPoolNames;
    to.ResourcePoolNames = from.ResourcePoolNames;

    {
        // The edit is scoped so that it ends before the totals and flags below are set.
        DocumentEdit edit(to);
        edit.RemoveAllElements();
        // The template has no picture: it simply changes places.
        to.DefaultBlock.swap(from.DefaultBlock);
        // After the swap, each template's Doc pointer must point back at the document that now
        // holds it.
        to.DefaultBlock->Doc = &to;
        from.DefaultBlock->Doc = &from;
        for (auto& block : from.Blocks)
            edit.AddBlock(std::move(block));
        for (auto& node : from.Nodes)
            edit.AddNode(std::move(node));
        for (auto& link : from.Links)
            edit.AddLink(std::move(link));
        // The moved-from element lists are emptied, so that `from` holds no null entries.
        from.Blocks.clear();
        from.Nodes.clear();
        from.Links.clear();
        to.ChildOrder.swap(from.ChildOrder);
        // `from` is left with a child order that holds only its own template.
        from.ChildOrder.Reset(from.DefaultBlock.get());
        edit.Restacked();
        edit.SettingsChanged();
    }

    // The derived totals and start/end flags are recomputed from the counts and node ids that were
    // read. The change flags are cleared because the document now matches its files.
    to.NumObjects = to.NumBlocks + to.NumNodes;
    to.HasStartNode = to.StartNodeId != NoNodeId ? 1 : 0;
    to.HasEndNode = to.EndNodeId != NoNodeId ? 1 : 0;
    to.DiagramModified = 0;
    to.OptionsModified = 0;
}

// Builds a failed open result. isError is false only for the version 2.0 alert, which is
// information.
DiagramOpenResult Refused(DiagramOpenStatus status, std::vector<std::string> lines,
                          bool isError = true)
{
    DiagramOpenResult result;
    result.status = status;
    result.alertLines = std::move(lines);
    result.alertIsError = isError;
    return result;
}

std::vector<std::string> CannotOpenLines(const std::string& folder, const std::string& name)
{
    return {"KELVOR cannot open the document '" + folder + name + "'.",
            "It may have been moved or deleted from the current directory.     "};
}

// A diagram or companion file (`file`: how the second line names it) that
// exists but cannot be read.
std::vector<std::string> CannotReadLines(const std::string& folder, const std::string& name,
                                         const std::string& file,
                                         const text::InputFileResult& read)
{
    return {"KELVOR cannot open the document '" + folder + name + "'.",
            file + " cannot be read: " + read.Reason() + ".     "};
}

std::vector<std::string> DamagedLines(const std::string& folder, const std::string& document,
                                      const std::string& file, const std::string& detail)
{
    return {"KELVOR cannot read the document '" + folder + document + "'.",
            "The file '" + file + "' is damaged at " + detail + ".     "};
}

std::vector<std::string> Version2Lines(const std::string& name)
{
    return {"The document '" + name + "' is a KELVOR 2.0 file.     ",
            "This version of KELVOR cannot read files     ", "of version 2.0.     ",
            "Please choose another document.     "};
}

// Every name the files hold whole must read back: one longer than a reader
// takes is refused here, before anything is written.
void CheckNameLengths(const Document& doc)
{
    // Names are measured in characters by files::CharacterCount, not in bytes. The first name that
    // is too long throws, naming what it belongs to.
    auto check = [](const std::string& name, const std::string& what) {
        const std::size_t length = files::CharacterCount(name);
        if (length > files::MaxNameChars)
            throw std::runtime_error(what + " is " + std::to_string(length) +
                                     " characters long; a name may have " +
                                     std::to_string(files::MaxNameChars) + " at most.");
    };
    // The checks run in this order: each block's three names, then the pools, the template block,
    // and the face set's name.
    for (const auto& block : doc.Blocks) {
        const std::string of = " of block " + std::to_string(block->Id);
        check(block->BlockName, "The name" + of);
        check(block->SparePoolName, "The spare pool name" + of);
        check(block->ResourcePoolName, "The resource pool name" + of);
    }
    for (const auto& pool : doc.PoolGroup)
        check(pool->PoolName, "The name of a pool");
    const RBDBlockObj& templ = *doc.DefaultBlock;
    check(templ.BlockName, "The default block's name");
    check(templ.SparePoolName, "The default block's spare pool name");
    check(templ.ResourcePoolName, "The default block's resource pool name");
    check(doc.Companion.FaceName, "The face set's name");
}

// Counts the reader would refuse are refused before anything is written.
void CheckElementCounts(const Document& doc)
{
    // Each count is compared with MaxElements as a size_t. The first count that is too large
    // throws.
    auto check = [](std::size_t count, const char* what) {
        if (count > static_cast<std::size_t>(files::MaxElements))
            throw std::runtime_error("The diagram has " + std::to_string(count) + " " + what +
                                     "; KELVOR opens a diagram of at most " +
                                     std::to_string(files::MaxElements) + " " + what + ".");
    };
    check(static_cast<std::size_t>(doc.NumBlocks), "blocks");
    check(static_cast<std::size_t>(doc.NumNodes), "nodes");
    check(static_cast<std::size_t>(doc.NumLinks), "links");
    check(doc.PoolGroup.size(), "pools");
}

} // namespace

std::string DiagramFileText(Document& doc)
{
    FieldText f;
    // The header is the "Version4" tag, then five labelled counts of width 6, then one line per
    // phase end.
    f.Text("Version4");
    f.Ln();
    const std::pair<const char*, long long> header[] = {
        {"Phases=  ", doc.NumPhases},
        {"Blocks=  ", doc.NumBlocks},
        {"Nodes=   ", doc.NumNodes},
        {"Links=   ", doc.NumLinks},
        {"Pools=   ", static_cast<long long>(doc.PoolGroup.size())},
    };
    for (const auto& [label, value] : header) {
        f.Text(label);
        f.Int(value, 6);
        f.Ln();
    }
    for (int k = 1; k <= doc.NumPhases; ++k) {
        f.Text("Phase" + std::to_string(k) + "  ");
        // The end of phase k is PhaseEndTimes[k-1], or 0 when the list is shorter.
        f.RealAsTyped(ValueAt(doc.PhaseEndTimes, k - 1), 20, 3);
        f.Ln();
    }
    // The tables follow the header in this order: blocks, nodes, links, pools.
    WriteBlockTables(f, doc);
    WriteNodeTables(f, doc);
    WriteLinkTable(f, doc);
    WritePoolTable(f, doc);
    return f.Take();
}

SaveResult WriteRBDFile(Document& doc, const std::string& folder, const std::string& name,
                        const files::PlacedHook& afterPlaced, std::size_t maxDiagramBytes)
{
    const std::string dir = FolderWithSeparator(folder);
    // Every failure is reported as the same two-line alert. The reason ends with the same trailing
    // blanks as the other alert lines.
    auto failed = [&](const std::string& reason) {
        return SaveResult{false,
                          {"KELVOR cannot save the document '" + dir + name + "'.",
                           reason + "     "}};
    };
    std::vector<files::FileContent> contents;
    // The checks and both texts are built before anything is written. A runtime_error from any of
    // them (a name too long, too many elements, a missing element) becomes the failure's reason.
    try {
        CheckNameLengths(doc);
        CheckElementCounts(doc);
        // The diagram takes its place first: a save cut short between the two
        // renames leaves the new diagram in place and only its settings in a
        // temporary file, which the next open names.
        contents.push_back({FilePath(dir, name), DiagramFileText(doc)});
        // What would not open again is not written.
        if (contents.back().bytes.size() > maxDiagramBytes)
            return failed("The diagram file would be larger than " +
                          text::SizeText(maxDiagramBytes) + ", the most that KELVOR can open.");
        // The companion file name is resolved in the target folder, so it sits beside the diagram.
        contents.push_back({FilePath(dir, ResolveCompanionName(dir, name)), DefFileText(doc)});
    } catch (const std::runtime_error& e) {
        return failed(e.what());
    }
    // An empty string from WriteFilesTogether means both files were put in place.
    const std::string error = files::WriteFilesTogether(contents, afterPlaced);
    if (!error.empty())
        return failed(error);
    // The change flags are cleared only after both files are in place; every failure returns
    // earlier and leaves them set.
    doc.DiagramModified = 0;
    doc.OptionsModified = 0;
    return {};
}

namespace {

// The first `count` bytes of `path`, fewer when it is shorter. Nothing when it
// is no regular file of at most `limit` bytes or cannot be read: the read of
// the whole file then says why.
std::string HeadOf(const std::filesystem::path& path, std::size_t count, std::size_t limit)
{
    std::string head;
    // Any failed read yields an empty head. ReadRBDFile then skips the head check, and the full
    // read reports the fault.
    if (!text::ReadInputFile(path, head, limit, count).Ok())
        head.clear();
    return head;
}

// `diagramError`, when not empty, is the diagram file's fault found before its
// text was read (which is then empty); it is told where a fault of the text
// would be.
DiagramOpenResult ReadTexts(Document& doc, std::string companionText, std::string diagramText,
                            const std::string& folder, const std::string& name,
                            const std::string& companion, const std::string& diagramError = {})
{
    const std::string dir = FolderWithSeparator(folder);
    // Parsing goes into a separate Document, so the open one changes only after both texts have
    // parsed.
    Document fresh;
    CopySettings(doc, fresh);
    // The flags are copied because the setters called while parsing read the editor's state
    // through them.
    fresh.Flags = doc.Flags; // the setters read the editor's state

    // The companion text is parsed first. Its version 2.0 status becomes an information alert; a
    // malformed companion names the companion file.
    const DefReadResult def = ReadDefText(fresh, std::move(companionText));
    if (def.status == DefReadStatus::Version2)
        return Refused(DiagramOpenStatus::Version2, Version2Lines(name), false);
    if (def.status == DefReadStatus::Malformed)
        return Refused(DiagramOpenStatus::Malformed, DamagedLines(dir, name, companion, def.error));

    // A fault found in the diagram's head is reported only after the companion parses. The alert
    // names the diagram file and the detail.
    if (!diagramError.empty())
        return Refused(DiagramOpenStatus::Malformed, DamagedLines(dir, name, name, diagramError));
    try {
        // Only FileFormatError becomes a Malformed result. Any other exception passes on to the
        // caller.
        files::ReadDiagramText(fresh, std::move(diagramText));
    } catch (const FileFormatError& e) {
        return Refused(DiagramOpenStatus::Malformed, DamagedLines(dir, name, name, e.what()));
    }

    // ModelDir is the folder with its separator. ModelName is set only after the move, so it
    // changes only on success.
    fresh.ModelDir = dir;
    MoveDiagram(fresh, doc);
    doc.ModelName = name;
    return {};
}

} // namespace

DiagramOpenResult ReadRBDTexts(Document& doc, std::string companionText, std::string diagramText,
                               const std::string& folder, const std::string& name)
{
    // The companion name comes from CompanionName(name) alone, while ReadRBDFile resolves it
    // against the folder.
    return ReadTexts(doc, std::move(companionText), std::move(diagramText), folder, name,
                     CompanionName(name));
}

DiagramOpenResult ReadRBDFile(Document& doc, const std::string& folder, const std::string& name,
                              std::size_t maxDiagramBytes)
{
    const std::string dir = FolderWithSeparator(folder);
    const std::string companion = ResolveCompanionName(dir, name);
    // The diagram first, so that a missing diagram is never reported as its
    // missing companion file. A first token too long to be the file's tag or
    // count is seen in the file's head; the rest, which may be hundreds of
    // megabytes, is then left unread.
    std::string diagramText;
    std::string headError;
    // The head is checked only when a full DiagramHeadBytes of it was read. A shorter file cannot
    // hold an over-long first token.
    if (const std::string head =
            HeadOf(FilePath(dir, name), files::DiagramHeadBytes, maxDiagramBytes);
        head.size() == files::DiagramHeadBytes)
        headError = files::OverLongFirstToken(head);
    // When the head has a fault, the full read is skipped and the fault goes to ReadTexts instead.
    const text::InputFileResult diagram =
        headError.empty() ? text::ReadInputFile(FilePath(dir, name), diagramText, maxDiagramBytes)
                          : text::InputFileResult{};
    // A missing diagram gets the moved-or-deleted alert. Any other read failure names the file and
    // the reason the read gives.
    if (diagram.status == text::InputFileStatus::Missing)
        return Refused(DiagramOpenStatus::CannotOpen, CannotOpenLines(dir, name));
    if (!diagram.Ok())
        return Refused(DiagramOpenStatus::CannotOpen,
                       CannotReadLines(dir, name, "The file '" + dir + name + "'", diagram));
    std::string companionText;
    // The companion file is read with ReadInputFile's default size limit, not maxDiagramBytes.
    const text::InputFileResult settings =
        text::ReadInputFile(FilePath(dir, companion), companionText);
    const std::string companionFile = "Its companion file '" + dir + companion + "'";
    // A missing companion gets its own alert, so the user is told which of the two files is gone.
    if (settings.status == text::InputFileStatus::Missing)
        return Refused(DiagramOpenStatus::CannotOpen,
                       {"KELVOR cannot open the document '" + dir + name + "'.",
                        companionFile +
                            " may have been moved or deleted from the current directory.     "});
    if (!settings.Ok())
        return Refused(DiagramOpenStatus::CannotOpen,
                       CannotReadLines(dir, name, companionFile, settings));
    DiagramOpenResult result = ReadTexts(doc, std::move(companionText), std::move(diagramText), dir,
                                         name, companion, headError);
    // Notice lines about temporary files left by an interrupted save are gathered only after a
    // successful open.
    if (result.status == DiagramOpenStatus::Opened)
        result.noticeLines = files::LeftBehindLines(dir, name, companion, maxDiagramBytes);
    return result;
}

} // namespace kelvor
