#include "files/DiagramReader.h"

#include <array>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "files/DiagramLayout.h"
#include "files/FileTokens.h"
#include "files/ModelChecks.h"
#include "model/Block.h"
#include "model/Distributions.h"
#include "model/Document.h"
#include "model/Link.h"
#include "model/Node.h"
#include "model/Pools.h"
#include "platform/text/TokenReader.h"

namespace kelvor::files {

namespace {

constexpr const char* FirstTokenWhat = "the tag 'Version4' or the number of blocks";

// Any pool type word other than these two is a resource pool.
int PoolType(const std::string& word)
{
    if (word == "SparePool")
        return PoolTypeSpare;
    if (word == "ColdPool")
        return PoolTypeCold;
    return PoolTypeResource;
}

// " of block i", which ends what a read names.
std::string Of(int i)
{
    return " of block " + std::to_string(i);
}

std::string BlockWhat(const char* field, int i)
{
    return field + Of(i);
}

std::string NodeWhat(const char* field, int j)
{
    return std::string(field) + " of node " + std::to_string(j);
}

// Distribution codes, parameter counts and streams of a block; a block draws from
// both distributions, an event block only from its failure (success) draw.
void CheckBlockDistributions(const FileTokens& t, const RBDBlockObj& b, int i)
{
    CheckParamCount(t, b.FailureDist, b.FailureParamCount,
                           BlockWhat("the failure parameter count", i));
    if (b.IsEvent == 0)
        CheckParamCount(t, b.RepairDist, b.RepairParamCount,
                               BlockWhat("the repair parameter count", i));
}

// What a row counts of the links at its element, and the lines it counts them on.
struct RowLinks {
    int in = 0;
    int out = 0;
    int inLine = 0;
    int outLine = 0;
};

constexpr int BlockKind = 0;
constexpr int NodeKind = 1;

// Link numbers by element: [BlockKind] by block number, [NodeKind] by node number.
using LinksByElement = std::array<std::vector<std::vector<int>>, 2>;

void SetLinkPoints(const Document& doc, LinkObj& link)
{
    const RBDBasicObj* from = doc.FindElement(link.FromKind, link.FromId);
    const RBDBasicObj* to = doc.FindElement(link.ToKind, link.ToId);
    link.Route(AnchorOf(*from), AnchorOf(*to));
}

// Builds the diagram of one file into a fresh document through the elements'
// setters, checking every value on the way.
class DiagramReader {
public:
    DiagramReader(Document& doc, FileTokens& t) : doc_(doc), t_(t) {}

    void Read()
    {
        const std::string first = t_.Word(FirstTokenWhat);
        if (first == "Version4") {
            ReadVersion4();
        } else if (first.starts_with(ByteOrderMark)) {
            // Neither the tag nor a count; the message says what stands before it.
            t_.Fail(std::string("expected ") + FirstTokenWhat + ", found " + Quoted(first));
        } else {
            t_.Reader().Rewind();
            ReadOlderLayout();
        }
        if (!t_.AtEnd())
            t_.Fail("unexpected text after the last pool: " + Quoted(t_.Reader().ReadString()));
    }

private:
    // ---- the current layout ----

    void ReadVersion4()
    {
        t_.Expect("Phases=");
        doc_.NumPhases = t_.Int("the number of phases", 0, MaxPhases);
        t_.Expect("Blocks=");
        const int blocks = t_.Int("the number of blocks", 0, MaxElements);
        t_.Expect("Nodes=");
        const int nodes = t_.Int("the number of nodes", 0, MaxElements);
        t_.Expect("Links=");
        const int links = t_.Int("the number of links", 0, MaxElements);
        linksLine_ = t_.Reader().LineNumber();
        t_.Expect("Pools=");
        const int pools = t_.Int("the number of pools", 0, MaxElements);

        doc_.PhaseEndTimes.assign(static_cast<std::size_t>(doc_.NumPhases > 0 ? doc_.NumPhases : 1),
                                  0.0);
        for (int k = 1; k <= doc_.NumPhases; ++k) {
            t_.Expect("Phase" + std::to_string(k));
            doc_.PhaseEndTimes[static_cast<std::size_t>(k - 1)] =
                t_.Real("the end time of phase " + std::to_string(k));
        }
        maxLinks_ = links;

        ExpectBanner(BlockBanner);
        ReadBlocks(blocks);
        ExpectBanner(NodeBanner);
        t_.Expect(NodeTitle);
        ReadNodes(nodes);
        t_.Expect("/");
        t_.Expect(PhaseTitle);
        ReadNodePhases(nodes);
        ExpectBanner(LinkBanner);
        t_.Expect(LinkTitle);
        for (int i = 1; i <= links; ++i)
            ReadLink(i);
        ExpectLinkTableEnd();
        CheckLinkCounts(false);
        t_.Expect(PoolBanner);
        t_.Expect("/");
        t_.Expect(PoolTitle);
        for (int i = 1; i <= pools; ++i)
            ReadPool(i);
        poolCosts_.Apply(doc_);
    }

    void ReadNodePhases(int m)
    {
        for (int j = 1; j <= m; ++j) {
            RBDNodeObj& node = *doc_.FindNode(j);
            t_.Name(NodeWhat("the name", j));
            std::vector<int> values;
            if (ReadPhaseFlag(" of node " + std::to_string(j), values))
                node.SetPhases(1, values.empty() ? nullptr : &values);
        }
    }

    void ReadLink(int i)
    {
        const std::string what = " of link " + std::to_string(i);
        const int number = ReadLinkNumber(i);
        // "Block" is a block; any other word a node.
        const bool fromBlock = t_.Word("the start kind" + what) == "Block";
        const int fromId = t_.Int("the start" + what);
        const bool toBlock = t_.Word("the end kind" + what) == "Block";
        const int toId = t_.Int("the end" + what);
        AddLink(number, fromBlock ? "RBDBlock" : "RBDNode", fromId, toBlock ? "RBDBlock" : "RBDNode",
                toId);
    }

    void ReadPool(int i)
    {
        const std::string what = " of pool " + std::to_string(i);
        const int type = PoolType(t_.Word("the type" + what));
        const int units = t_.Int("the units" + what);
        const int newSpares = t_.Int("the new spares" + what);
        const double arrival = t_.Real("the arrival interval" + what);
        const double emergency = t_.Real("the emergency time" + what);
        const double cost = ReadCost(t_, "the cost" + what);
        const std::string name = t_.Name("the name" + what);
        SparePoolObj::SetPoolData(doc_, name, type, units, newSpares, arrival, emergency, cost,
                                  &poolCosts_);
    }

    void ExpectBanner(const char* banner)
    {
        t_.Expect("/");
        t_.Expect(banner);
        t_.Expect("/");
    }

    void NextTable(int table)
    {
        if (table > 0)
            t_.Expect("/");
        // The first title starts with blanks, which are not part of its token.
        std::string_view title = BlockTitles[table];
        title.remove_prefix(title.find_first_not_of(' '));
        t_.Expect(title);
    }

    // Reads a phase flag and, when it is 1 and there are phases, one value per
    // phase. True when the flag is 1. `owner` ends what a read names
    // (" of block 5": "phase value 2 of block 5").
    bool ReadPhaseFlag(const std::string& owner, std::vector<int>& values)
    {
        if (t_.Int("the phase flag" + owner) != 1)
            return false;
        for (int k = 1; k <= doc_.NumPhases; ++k)
            values.push_back(t_.Int("phase value " + std::to_string(k) + owner));
        return true;
    }

    void ReadBlocks(int n)
    {
        NextTable(0);
        for (int i = 1; i <= n; ++i)
            ReadBlockPosition(i);
        doc_.NumBlocks = n;
        for (int table = 1; table < 11; ++table) {
            NextTable(table);
            for (int i = 1; i <= n; ++i) {
                RBDBlockObj& b = *doc_.FindBlock(i);
                // The rows go in block order; their names only help the reader.
                t_.Name(BlockWhat("the name", i));
                ReadBlockRow(table, b, i);
            }
        }
    }

    void ReadBlockPosition(int i)
    {
        const int number = t_.Int(BlockWhat("the number", i), i, i);
        const double x = ReadCoordinate(t_, BlockWhat("the x position", i));
        const double y = ReadCoordinate(t_, BlockWhat("the y position", i));
        const int isEvent = t_.Int(BlockWhat("the event flag", i));
        const std::string name = t_.Name(BlockWhat("the name", i));
        RBDBlockObj& b = doc_.AddBlock(std::make_unique<RBDBlockObj>());
        b.SetIdentity("RBDBlock", number, i);
        b.DrawAt(WorldScale * x, WorldScale * y);
        b.SetName(name, {isEvent});
    }

    void ReadBlockRow(int table, RBDBlockObj& b, int i)
    {
        switch (table) {
        case 1: ReadLinksAndDependency(b, i); break;
        case 2: ReadDistributions(b, i); break;
        case 3: ReadResources(b, i); break;
        case 4: ReadSparing(b, i); break;
        case 5: ReadSpareData(b, i); break;
        case 6: b.SetFailParams(ReadParams(t_, b.FailureParamCount, "failure parameter", Of(i))); break;
        case 7: b.SetRepairParams(ReadParams(t_, b.RepairParamCount, "repair parameter", Of(i))); break;
        case 8: ReadBlockPhases(b, i); break;
        case 9: ReadSwitchAndDegradation(b, i); break;
        default: ReadCosts(b, i); break;
        }
    }

    void ReadLinksAndDependency(RBDBlockObj& b, int i)
    {
        RowLinks row;
        row.in = ReadLinkCount(BlockWhat("the in-links", i), row.inLine);
        row.out = ReadLinkCount(BlockWhat("the out-links", i), row.outLine);
        const int dependency = t_.Int(BlockWhat("the dependency flag", i));
        CountRow(b, BlockKind, i, row);
        b.SetDependency({dependency});
    }

    void ReadDistributions(RBDBlockObj& b, int i)
    {
        std::vector<int> integers(6);
        integers[0] = ReadDistCode(t_, BlockWhat("the failure distribution", i));
        integers[1] = ReadParamCount(t_, BlockWhat("the failure parameter count", i));
        integers[2] = ReadStream(t_, BlockWhat("the failure stream", i));
        integers[3] = ReadDistCode(t_, BlockWhat("the repair distribution", i));
        integers[4] = ReadParamCount(t_, BlockWhat("the repair parameter count", i));
        integers[5] = ReadStream(t_, BlockWhat("the repair stream", i));
        b.SetDistroData(integers);
        CheckBlockDistributions(t_, b, i);
    }

    void ReadResources(RBDBlockObj& b, int i)
    {
        const int uses = t_.Int(BlockWhat("the resources flag", i));
        const int units = t_.Int(BlockWhat("the resources needed", i));
        const std::string pool = t_.Name(BlockWhat("the resource pool", i));
        b.SetResources({uses, units}, {pool});
    }

    void ReadSparing(RBDBlockObj& b, int i)
    {
        const int infinite = t_.Int(BlockWhat("the infinite-spares flag", i));
        const double delay = t_.Real(BlockWhat("the logistics delay", i));
        const std::string word = t_.Word(BlockWhat("the sparing word", i));
        const std::string pool = t_.Name(BlockWhat("the spare pool", i));
        b.SetSparing({infinite}, {delay}, {word, pool});
    }

    void ReadSpareData(RBDBlockObj& b, int i)
    {
        const int stock = t_.Int(BlockWhat("the initial stock", i));
        const int newSpares = t_.Int(BlockWhat("the new spares", i));
        const double arrival = t_.Real(BlockWhat("the arrival interval", i));
        const double emergency = t_.Real(BlockWhat("the emergency time", i));
        b.SetSpareData({stock, newSpares}, {arrival, emergency});
    }

    void ReadBlockPhases(RBDBlockObj& b, int i)
    {
        std::vector<int> values;
        if (ReadPhaseFlag(Of(i), values))
            b.SetPhases(1, values.empty() ? nullptr : &values);
    }

    void ReadSwitchAndDegradation(RBDBlockObj& b, int i)
    {
        const int degradation = t_.Int(BlockWhat("the degradation flag", i));
        const double factor = t_.Real(BlockWhat("the degradation factor", i));
        const int autoSwitch = t_.Int(BlockWhat("the automatic switch flag", i));
        const double probability = t_.Real(BlockWhat("the switch probability", i));
        const double autoTime = t_.Real(BlockWhat("the automatic switch time", i));
        const int manual = t_.Int(BlockWhat("the manual switch flag", i));
        const double manualTime = t_.Real(BlockWhat("the manual switch time", i));
        b.SetSwitchAndDegradation(
            {degradation == 1 ? 1 : 0, autoSwitch == 1 ? 1 : 0, manual == 1 ? 1 : 0},
            {factor, probability, autoTime, manualTime});
    }

    void ReadCosts(RBDBlockObj& b, int i)
    {
        // An event's second and third costs are those of a success and a failure.
        const bool event = b.IsEvent != 0;
        std::vector<double> costs(4);
        costs[0] = ReadCost(t_, BlockWhat("the initial cost", i));
        costs[1] = ReadCost(t_, BlockWhat(event ? "the cost per success" : "the operating cost", i));
        costs[2] = ReadCost(t_, BlockWhat(event ? "the cost per failure" : "the repair cost", i));
        costs[3] = ReadCost(t_, BlockWhat("the spare cost", i));
        b.SetCosts(costs);
        if (b.IsEvent == 0)
            b.ComputeMeans();
    }

    void ReadNodes(int m)
    {
        for (int j = 1; j <= m; ++j) {
            const int number = t_.Int(NodeWhat("the number", j), j, j);
            RBDNodeObj& node = NewNode(number, j);
            node.SetName(t_.Name(NodeWhat("the name", j)));
            const double x = ReadCoordinate(t_, NodeWhat("the x position", j));
            const double y = ReadCoordinate(t_, NodeWhat("the y position", j));
            node.DrawAt(WorldScale * x, WorldScale * y);
            const int type = ReadNodeType(j);
            const int k = t_.Int(NodeWhat("k", j));
            RowLinks row;
            row.in = ReadLinkCount(NodeWhat("the in-links", j), row.inLine);
            row.out = ReadLinkCount(NodeWhat("the out-links", j), row.outLine);
            node.SetType(type);
            node.SetK(k);
            CountRow(node, NodeKind, j, row);
            NumberNode(node, number, j);
            if (row.in > 1 && k != 0)
                node.ShowKofN(k, row.in);
            node.ShowAo();
        }
    }

    RBDNodeObj& NewNode(int number, int j)
    {
        RBDNodeObj& node = doc_.AddNode(std::make_unique<RBDNodeObj>());
        node.SetIdentity("RBDNode", number, doc_.NumBlocks + j);
        doc_.NumNodes = j;
        return node;
    }

    // The start and end node take their fixed numbers; there is one of each at
    // most. Of two, either may be the wrong one: the refusal names both.
    void NumberNode(RBDNodeObj& node, int number, int j)
    {
        const auto once = [&](int& id, int& line, const char* role) {
            if (id != NoNodeId)
                t_.FailAt(typeLine_, "node " + std::to_string(j) + " is a second " + role +
                                         " node; line " + std::to_string(line) + " makes node " +
                                         std::to_string(id) + " the " + role + " node");
            id = number;
            line = typeLine_;
        };
        if (node.NodeType == NodeTypeStart) {
            once(doc_.StartNodeId, startNodeLine_, "start");
            node.SetNumber(-1);
        } else if (node.NodeType == NodeTypeEnd) {
            once(doc_.EndNodeId, endNodeLine_, "end");
            node.SetNumber(-2);
        } else {
            node.SetNumber(number);
        }
    }

    void AddLink(int number, const std::string& fromKind, int fromId, const std::string& toKind,
                 int toId)
    {
        const std::string what = "link " + std::to_string(number);
        if (fromId < 1 || !doc_.FindElement(fromKind, fromId))
            t_.Fail(what + " starts at " + ElementText(KindOf(fromKind), fromId) + ", which does not exist");
        if (toId < 1 || !doc_.FindElement(toKind, toId))
            t_.Fail(what + " ends at " + ElementText(KindOf(toKind), toId) + ", which does not exist");
        // The editor draws no link out of the end node, and a run would pass
        // paths on through one as through any other node.
        if (fromKind == "RBDNode" && doc_.FindNode(fromId)->NodeType == NodeTypeEnd)
            t_.Fail(what + " starts at " + ElementText(KindOf(fromKind), fromId) + ", which line " +
                    std::to_string(endNodeLine_) +
                    " makes the end node; no link may start at the end node");
        linkLines_.push_back(t_.Reader().LineNumber());
        LinksAt(linksFrom_, KindOf(fromKind), fromId).push_back(number);
        LinksAt(linksInto_, KindOf(toKind), toId).push_back(number);
        LinkObj& link = doc_.AddLink(std::make_unique<LinkObj>());
        link.SetIdentity("RBDLink", number);
        doc_.NumLinks = number;
        link.SetEnds(fromId, toId, fromKind, toKind);
        if (fromKind == "RBDBlock" && toKind == "RBDNode")
            doc_.FindBlock(fromId)->SetConnectsToNode(1);
        SetLinkPoints(doc_, link);
    }

    // ---- the older untagged layout ----

    void ReadOlderLayout()
    {
        doc_.NumPhases = 0;
        doc_.PhaseEndTimes.assign(1, 0.0);
        const int blocks = t_.Int("the number of blocks", 0, MaxElements);
        const int nodes = t_.Int("the number of nodes", 0, MaxElements);
        const int links = t_.Int("the number of links", 0, MaxElements);
        linksLine_ = t_.Reader().LineNumber();
        const int pools = t_.Int("the number of pools", 0, MaxElements);
        maxLinks_ = links;

        for (int i = 1; i <= blocks; ++i)
            ReadOlderBlock(i);
        doc_.NumBlocks = blocks;
        for (int j = 1; j <= nodes; ++j)
            ReadOlderNode(j);
        for (int i = 1; i <= links; ++i)
            ReadOlderLink(i);
        // Nothing marks the end of the link table: the header's count may be
        // the wrong one too.
        CheckLinkCounts(true);
        for (int i = 1; i <= pools; ++i)
            ReadOlderPool(i);
        poolCosts_.Apply(doc_);
    }

    void ReadOlderNode(int j)
    {
        const int number = t_.Int(NodeWhat("the number", j), j, j);
        RBDNodeObj& node = NewNode(number, j);
        const double x = ReadCoordinate(t_, NodeWhat("the x position", j));
        const double y = ReadCoordinate(t_, NodeWhat("the y position", j));
        node.DrawAt(WorldScale * x, WorldScale * y);
        const int type = ReadNodeType(j);
        RowLinks row;
        row.in = ReadLinkCount(NodeWhat("the in-links", j), row.inLine);
        row.out = ReadLinkCount(NodeWhat("the out-links", j), row.outLine);
        const int k = t_.Int(NodeWhat("k", j));
        node.SetType(type);
        CountRow(node, NodeKind, j, row);
        NumberNode(node, number, j);
        // Older files leave k unset; a node then needs one good input.
        const int kept = k < 1 ? 1 : k;
        node.SetK(kept);
        if (row.in > 1)
            node.ShowKofN(kept, row.in);
    }

    void ReadOlderLink(int i)
    {
        const std::string what = " of link " + std::to_string(i);
        const int number = ReadLinkNumber(i);
        // Kind 4 is a block; any other kind a node.
        const int fromCode = t_.Int("the start kind" + what);
        const int toCode = t_.Int("the end kind" + what);
        const int fromId = t_.Int("the start" + what);
        const int toId = t_.Int("the end" + what);
        AddLink(number, fromCode == 4 ? "RBDBlock" : "RBDNode", fromId,
                toCode == 4 ? "RBDBlock" : "RBDNode", toId);
    }

    void ReadOlderPool(int i)
    {
        const std::string what = " of pool " + std::to_string(i);
        const int type = PoolType(t_.Word("the type" + what));
        const std::string name = t_.Name("the name" + what);
        const int units = t_.Int("the units" + what);
        const int newSpares = t_.Int("the new spares" + what);
        const double arrival = t_.Real("the arrival interval" + what);
        const double emergency = t_.Real("the emergency time" + what);
        // Older files keep no cost per item.
        SparePoolObj::SetPoolData(doc_, name, type, units, newSpares, arrival, emergency, 1.0,
                                  &poolCosts_);
    }

    void ReadOlderBlock(int i)
    {
        using R = BlockDataRecord;
        BlockDataRecord r;
        auto& n = r.Integers;
        const int number = t_.Int(BlockWhat("the number", i), i, i);
        RowLinks row;
        row.in = ReadLinkCount(BlockWhat("the in-links", i), row.inLine);
        n[R::IntFailureStream] = ReadStream(t_, BlockWhat("the failure stream", i));
        n[R::IntRepairStream] = ReadStream(t_, BlockWhat("the repair stream", i));
        n[R::IntFailureDist] = ReadDistCode(t_, BlockWhat("the failure distribution", i));
        n[R::IntFailureParamCount] =
            ReadParamCount(t_, BlockWhat("the failure parameter count", i));
        n[R::IntRepairDist] = ReadDistCode(t_, BlockWhat("the repair distribution", i));
        n[R::IntRepairParamCount] =
            ReadParamCount(t_, BlockWhat("the repair parameter count", i));
        row.out = ReadLinkCount(BlockWhat("the out-links", i), row.outLine);
        n[R::IntResourcesNeeded] = t_.Int(BlockWhat("the resources needed", i));
        const double x = ReadCoordinate(t_, BlockWhat("the x position", i));
        const double y = ReadCoordinate(t_, BlockWhat("the y position", i));
        n[R::IntInitialStock] = TruncatedCount(t_, t_.Real(BlockWhat("the initial stock", i)),
                                                      BlockWhat("the initial stock", i));
        r.Reals[R::RealArrivalInterval] = t_.Real(BlockWhat("the arrival interval", i));
        r.Reals[R::RealEmergencyTime] = t_.Real(BlockWhat("the emergency time", i));
        r.Reals[R::RealLogisticsDelay] = t_.Real(BlockWhat("the logistics delay", i));
        n[R::IntNewSpares] = TruncatedCount(t_, t_.Real(BlockWhat("the new spares", i)),
                                                   BlockWhat("the new spares", i));
        // The older layout stores "independent of the system" here.
        r.Flags[R::FlagDependsOnSystem] = t_.Int(BlockWhat("the dependency flag", i)) == 0 ? 1 : 0;
        r.Flags[R::FlagInfiniteSpares] = t_.Int(BlockWhat("the infinite-spares flag", i)) == 1 ? 1 : 0;
        r.Flags[R::FlagUsesResources] = t_.Int(BlockWhat("the resources flag", i)) == 1 ? 1 : 0;
        r.Texts[R::TextBlockName] = t_.Name(BlockWhat("the name", i));
        r.Texts[R::TextSparePoolName] = t_.Name(BlockWhat("the spare pool", i));
        r.Texts[R::TextResourcePoolName] = t_.Name(BlockWhat("the resource pool", i));
        r.SparingType = SparingCode(t_.Word(BlockWhat("the sparing word", i)),
                                    SparingWordSet::DiagramFile);
        r.FailureParams = ReadParams(t_, n[R::IntFailureParamCount], "failure parameter", Of(i));
        r.RepairParams = ReadParams(t_, n[R::IntRepairParamCount], "repair parameter", Of(i));

        const bool isEvent = n[R::IntFailureDist] == PointEstimateDistCode;
        r.Flags[R::FlagIsEvent] = isEvent ? 1 : 0;
        r.Flags[R::FlagAutoSwitch] = 1;
        r.Reals[R::RealAutoSwitchProb] = 1.0;
        for (int k = R::RealDegradationFactor; k <= R::RealSpareCost; ++k)
            r.Reals[static_cast<std::size_t>(k)] = 1.0;

        RBDBlockObj& b = doc_.AddBlock(std::make_unique<RBDBlockObj>());
        b.SetIdentity("RBDBlock", number, i);
        b.DrawAt(WorldScale * x, WorldScale * y);
        b.SetBlockData(r);
        CheckBlockDistributions(t_, b, i);
        CountRow(b, BlockKind, i, row);
    }

    // ---- the links of the rows and of the link table ----

    // "no in-links", "1 out-link", "7 links".
    static std::string Counted(long long count, const char* noun)
    {
        if (count == 0)
            return std::string("no ") + noun + "s";
        return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
    }

    static int KindOf(const std::string& kind) { return kind == "RBDBlock" ? BlockKind : NodeKind; }

    // "block 3", "node 2".
    static std::string ElementText(int kind, int id)
    {
        return (kind == BlockKind ? "block " : "node ") + std::to_string(id);
    }

    // Where the header gives the number of links: "line 5 gives 7 links".
    std::string HeaderLinks() const
    {
        return "line " + std::to_string(linksLine_) + " gives " + Counted(maxLinks_, "link");
    }

    int ReadNodeType(int j)
    {
        const int type = t_.Int(NodeWhat("the type", j), NodeTypeStart, NodeTypeEnd);
        typeLine_ = t_.Reader().LineNumber();
        return type;
    }

    // Stops the read with the refusal `e`, naming the header's number of links
    // too: the refusals below may be the header's fault as well.
    [[noreturn]] void FailNamingHeaderLinks(const FileFormatError& e) const
    {
        throw FileFormatError(e.what() + ("; " + HeaderLinks()));
    }

    // A row's count of in- or out-links, and the line it stands on. No element
    // can have more links than the file.
    int ReadLinkCount(const std::string& what, int& line)
    {
        try {
            const int count = t_.Int(what, 0, maxLinks_);
            line = t_.Reader().LineNumber();
            return count;
        } catch (const FileFormatError& e) {
            if (t_.Reader().Failed())
                throw; // no number at all
            FailNamingHeaderLinks(e);
        }
    }

    // The number of a link row. Where no number stands here, the table may
    // hold fewer rows than the header gives.
    int ReadLinkNumber(int i)
    {
        try {
            return t_.Int("the number of link " + std::to_string(i), i, i);
        } catch (const FileFormatError& e) {
            if (!t_.Reader().Failed())
                throw; // a number, but not this row's
            FailNamingHeaderLinks(e);
        }
    }

    // The first token of the pool banner, which ends the link table where the
    // header says it does.
    void ExpectLinkTableEnd()
    {
        try {
            t_.Expect("/");
        } catch (const FileFormatError& e) {
            FailNamingHeaderLinks(e);
        }
    }

    // Takes what a row counts. The element counts its links through its setter
    // while the rows together claim no more link ends than the file has links;
    // a file whose rows claim more has a row that disagrees with the link
    // table, and CheckLinkCounts refuses it once the table is read.
    void CountRow(RBDBasicObj& element, int kind, int id, const RowLinks& row)
    {
        std::vector<RowLinks>& rows = rows_[static_cast<std::size_t>(kind)];
        if (rows.size() <= static_cast<std::size_t>(id))
            rows.resize(static_cast<std::size_t>(id) + 1);
        rows[static_cast<std::size_t>(id)] = row;
        inEnds_ += row.in;
        outEnds_ += row.out;
        if (inEnds_ > maxLinks_ || outEnds_ > maxLinks_)
            return;
        for (int k = 0; k < row.out; ++k)
            element.AdjustLinkCount(1);
        for (int k = 0; k < row.in; ++k)
            element.AdjustLinkCount(0);
    }

    // The numbers of the links read so far that start (`links` = linksFrom_)
    // or end (linksInto_) at an element.
    std::vector<int>& LinksAt(LinksByElement& links, int kind, int id)
    {
        std::vector<std::vector<int>>& of = links[static_cast<std::size_t>(kind)];
        if (of.empty())
            of.resize(static_cast<std::size_t>(kind == BlockKind ? doc_.NumBlocks : doc_.NumNodes) + 1);
        return of[static_cast<std::size_t>(id)];
    }

    // "none", "1 (link 9 at line 111)", "2 (link 2 at line 92, link 3 at line 93)".
    std::string LinkList(const std::vector<int>& links) const
    {
        if (links.empty())
            return "none";
        constexpr std::size_t named = 6;
        std::string text = std::to_string(links.size()) + " (";
        for (std::size_t k = 0; k < links.size() && k < named; ++k)
            text += (k > 0 ? ", link " : "link ") + std::to_string(links[k]) + " at line " +
                    std::to_string(linkLines_[static_cast<std::size_t>(links[k] - 1)]);
        if (links.size() > named)
            text += ", and " + std::to_string(links.size() - named) + " more";
        return text + ")";
    }

    // Every row must count the links that start and end at its element: a run
    // passes paths along an element's counted out-links, and one that no link
    // stands for would cut the element off from the system. Where a row and
    // the link table disagree, the reader cannot tell which of them is wrong:
    // the refusal names each such row with its line and the links at its
    // element with theirs, at the line of the first such row. `headerInDoubt`:
    // nothing after the link table confirmed that it holds the links the
    // header gives, so the header is named too where the rows' totals differ
    // from it.
    void CheckLinkCounts(bool headerInDoubt)
    {
        constexpr std::size_t namedRows = 4;
        std::string message;
        std::size_t named = 0;
        std::size_t more = 0;
        int firstLine = 0;
        for (int kind : {BlockKind, NodeKind}) {
            const std::vector<RowLinks>& rows = rows_[static_cast<std::size_t>(kind)];
            for (std::size_t id = 1; id < rows.size(); ++id) {
                for (const bool out : {false, true}) {
                    const RowLinks& row = rows[id];
                    const int counted = out ? row.out : row.in;
                    const std::vector<int>& links =
                        LinksAt(out ? linksFrom_ : linksInto_, kind, static_cast<int>(id));
                    if (links.size() == static_cast<std::size_t>(counted))
                        continue;
                    if (named == namedRows) {
                        ++more;
                        continue;
                    }
                    const int line = out ? row.outLine : row.inLine;
                    std::string part = "the row of " + ElementText(kind, static_cast<int>(id));
                    if (named++ == 0)
                        firstLine = line;
                    else
                        part = "; " + part + " (line " + std::to_string(line) + ")";
                    message += part + " gives " + Counted(counted, out ? "out-link" : "in-link") +
                               ", the link table " + LinkList(links);
                }
            }
        }
        if (named == 0)
            return;
        if (more > 0)
            message += "; " + std::to_string(more) + (more == 1 ? " more count" : " more counts") +
                       " of the rows " + (more == 1 ? "differs" : "differ") +
                       " from the link table";
        if (headerInDoubt && (inEnds_ != maxLinks_ || outEnds_ != maxLinks_))
            message += "; the rows give " + Counted(inEnds_, "in-link") + " and " +
                       Counted(outEnds_, "out-link") + " in all, " + HeaderLinks();
        FileTokens::FailAt(firstLine, message);
    }

    Document& doc_;
    FileTokens& t_;
    // The pools' costs reach their blocks in one walk after the last pool.
    PendingPoolCosts poolCosts_;
    int maxLinks_ = 0;
    // The lines of the header's number of links, of the type of the node read
    // last, and of the start and end node's types.
    int linksLine_ = 0;
    int typeLine_ = 0;
    int startNodeLine_ = 0;
    int endNodeLine_ = 0;
    // What the rows count, by block [BlockKind] and node [NodeKind] number,
    // and their totals.
    std::array<std::vector<RowLinks>, 2> rows_;
    long long inEnds_ = 0;
    long long outEnds_ = 0;
    // The link table: the line of each link, by number, and the links that
    // start at / end at each element.
    std::vector<int> linkLines_;
    LinksByElement linksFrom_;
    LinksByElement linksInto_;
};

} // namespace

std::string OverLongFirstToken(std::string_view head)
{
    constexpr std::string_view blanks = " \t\n\r\f\v";
    const std::size_t start = head.find_first_not_of(blanks);
    if (start == std::string_view::npos ||
        head.find_first_of(blanks, start) != std::string_view::npos)
        return {};
    if (CharacterCount(head.substr(start)) <= MaxNameChars)
        return {};
    // The line the token starts on, counted as a read counts it.
    text::TokenReader blanksBefore{std::string(head.substr(0, start))};
    blanksBefore.ReadString();
    return "line " + std::to_string(blanksBefore.LineNumber()) + ": expected " + FirstTokenWhat +
           ", found a word too long to be one (more than " + std::to_string(MaxNameChars) +
           " characters)";
}

void ReadDiagramText(Document& fresh, std::string text)
{
    text::TokenReader reader(std::move(text));
    FileTokens tokens(reader);
    DiagramReader(fresh, tokens).Read();
}

} // namespace kelvor::files
