#include "tools/kelvor-sim/Lessons.h"

#include "model/Block.h"
#include "model/Distributions.h"
#include "model/Document.h"
#include "model/Link.h"
#include "model/Node.h"
#include "model/Pools.h"

#include <stdexcept>
#include <vector>

namespace kelvor::lessons {

namespace {

// A distribution code with its parameters (p1 first). Times are in hours.
struct Dist {
    int Code;
    std::vector<double> Params;
};

Dist Exponential(double mean) { return {ExponentialDistCode, {mean, 0.0}}; }
Dist LogNormal(double mean, double sd) { return {LognormalDistCode, {mean, sd}}; }
Dist Normal(double mean, double sd) { return {NormalDistCode, {mean, sd}}; }
Dist UniformReal(double low, double high) { return {UniformRealDistCode, {low, high}}; }
Dist Triangular(double low, double mode, double high)
{
    return {TriangularDistCode, {low, mode, high}};
}
Dist Weibull(double shape, double scale) { return {WeibullDistCode, {shape, scale, 0.0}}; }

// Builds a diagram the way the editor does: blocks are copies of the
// default-block template, elements are placed by the centre of their picture
// (the drawing position is its top-left corner), links keep the counts and
// the connection flags that the editor keeps.
class Drawing {
public:
    explicit Drawing(Document& doc) : doc_(doc) {}

    RBDNodeObj& Start(double x, double y)
    {
        RBDNodeObj& n = NewNode(NodeTypeStart, x, y);
        doc_.StartNodeId = n.Id;
        doc_.HasStartNode = 1;
        n.SetNumber(-1);
        return n;
    }
    RBDNodeObj& End(double x, double y)
    {
        RBDNodeObj& n = NewNode(NodeTypeEnd, x, y);
        doc_.EndNodeId = n.Id;
        doc_.HasEndNode = 1;
        n.SetNumber(-2);
        return n;
    }
    RBDNodeObj& Node(const std::string& name, double x, double y)
    {
        RBDNodeObj& n = NewNode(NodeTypeConnect, x, y);
        n.SetNumber(n.Id);
        n.SetName(name);
        return n;
    }

    // A block with the template's data and these distributions.
    RBDBlockObj& Block(const std::string& name, double x, double y, const Dist& failure,
                       const Dist& repair)
    {
        BlockDataRecord r = doc_.DefaultBlock->GetBlockData();
        using R = BlockDataRecord;
        r.Texts[R::TextBlockName] = name;
        r.Integers[R::IntFailureDist] = failure.Code;
        r.Integers[R::IntFailureParamCount] = static_cast<int>(failure.Params.size());
        r.Integers[R::IntRepairDist] = repair.Code;
        r.Integers[R::IntRepairParamCount] = static_cast<int>(repair.Params.size());
        r.FailureParams = failure.Params;
        r.RepairParams = repair.Params;
        return NewBlock(r, x, y);
    }

    // An event block that succeeds with probability p, as the event dialog
    // makes it.
    RBDBlockObj& Event(const std::string& name, double x, double y, double p)
    {
        BlockDataRecord r = doc_.DefaultBlock->GetBlockData();
        using R = BlockDataRecord;
        r.Texts[R::TextBlockName] = name;
        r.Flags[R::FlagIsEvent] = 1;
        r.Integers[R::IntFailureDist] = PointEstimateDistCode;
        r.Integers[R::IntFailureParamCount] = 1;
        r.Integers[R::IntRepairDist] = BetaDistCode;
        r.Integers[R::IntRepairParamCount] = 1;
        r.FailureParams = {p};
        r.RepairParams = {0.0};
        r.SparingType = SparingNone;
        r.Flags[R::FlagInfiniteSpares] = 0;
        return NewBlock(r, x, y);
    }

    void Link(RBDBasicObj& from, RBDBasicObj& to)
    {
        LinkObj& link = doc_.NewLink();
        link.SetEnds(from.Id, to.Id, from.RefName, to.RefName);
        from.AdjustLinkCount(1);
        to.AdjustLinkCount(0);
        if (from.RefName == "RBDBlock" && to.RefName == "RBDNode")
            static_cast<RBDBlockObj&>(from).SetConnectsToNode(1);
        const double x1 = from.PositionX + RBDBasicObj::AnchorOffsetX;
        const double y1 = from.PositionY + RBDBasicObj::AnchorOffsetY;
        const double x2 = to.PositionX + RBDBasicObj::AnchorOffsetX;
        const double y2 = to.PositionY + RBDBasicObj::AnchorOffsetY;
        auto& p = link.Points;
        p[0] = {x1, y1};
        p[5] = {x2, y2};
        ComputeArrowHead(to.RefName, x1, y1, x2, y2, p[1].x, p[1].y, p[2].x, p[2].y, p[3].x,
                         p[3].y);
        p[4] = p[1];
    }
    // The number of good paths of a connect node, once its in-links are drawn.
    void SetGoodPaths(RBDNodeObj& node, int k)
    {
        node.SetK(k);
        node.ShowKofN(k, node.InLinks);
    }

private:
    RBDNodeObj& NewNode(int type, double x, double y)
    {
        RBDNodeObj& n = doc_.NewNode();
        n.SetType(type);
        Place(n, x, y);
        return n;
    }
    RBDBlockObj& NewBlock(const BlockDataRecord& r, double x, double y)
    {
        RBDBlockObj& b = doc_.NewBlock();
        b.SetBlockData(r);
        Place(b, x, y);
        return b;
    }
    static void Place(RBDBasicObj& element, double centreX, double centreY)
    {
        element.DrawAt(centreX - RBDBasicObj::AnchorOffsetX, centreY - RBDBasicObj::AnchorOffsetY);
    }

    Document& doc_;
};

// Stop by time after `hours`, statistics from the start, `runs` runs.
void SetRuns(Document& doc, double hours, int runs)
{
    doc.Sim.TimeBasedStop = 1;
    doc.Sim.SimLength = hours;
    doc.Sim.StatsStartTime = 0.0;
    doc.Sim.SimRuns = runs;
}

void SetCosts(RBDBlockObj& b, double initial, double operating, double repair, double spare)
{
    b.SetCosts({initial, operating, repair, spare});
}

// A year of a small water intake: a filter in series with two pumps in
// parallel, a motor and its controller.
void Lesson1(Document& doc)
{
    Drawing d(doc);
    RBDNodeObj& start = d.Start(2.0, 73.0);
    RBDBlockObj& filter = d.Block("Intake_Filter", 5.0, 73.0, Exponential(2000.0),
                                  LogNormal(8.0, 3.0));
    RBDBlockObj& pumpA = d.Block("Pump_A", 8.0, 75.0, Weibull(1.2, 1500.0), LogNormal(24.0, 8.0));
    RBDBlockObj& pumpB = d.Block("Pump_B", 8.0, 71.0, Weibull(1.2, 1500.0), LogNormal(24.0, 8.0));
    RBDNodeObj& join = d.Node("Pump_Join", 11.0, 73.0);
    RBDBlockObj& motor = d.Block("Motor", 14.0, 73.0, Weibull(2.0, 6000.0), Normal(16.0, 4.0));
    RBDBlockObj& controller = d.Block("Controller", 17.0, 73.0, Exponential(10000.0),
                                      Triangular(1.0, 2.0, 6.0));
    RBDNodeObj& end = d.End(20.0, 73.0);

    d.Link(start, filter);
    d.Link(filter, pumpA);
    d.Link(filter, pumpB);
    d.Link(pumpA, join);
    d.Link(pumpB, join);
    d.Link(join, motor);
    d.Link(motor, controller);
    d.Link(controller, end);
    d.SetGoodPaths(join, 1);
    SetRuns(doc, 8760.0, 100);
}

// A year of a small power station: two of three generators must run, and
// three of four cooling fans. Repairs wait for a logistics delay first: a
// technician's journey, a transformer shipped from the maker.
void Lesson2(Document& doc)
{
    Drawing d(doc);
    RBDNodeObj& start = d.Start(1.5, 73.0);
    RBDBlockObj& fuel = d.Block("Fuel_Supply", 4.2, 73.0, Exponential(4000.0),
                                LogNormal(6.0, 2.0));
    std::vector<RBDBlockObj*> gens;
    const double genY[] = {75.5, 73.0, 70.5};
    for (int i = 0; i < 3; ++i)
        gens.push_back(&d.Block("Gen_" + std::to_string(i + 1), 6.9, genY[i],
                                Exponential(1200.0), LogNormal(30.0, 10.0)));
    RBDNodeObj& bus = d.Node("Gen_Bus", 9.6, 73.0);
    RBDBlockObj& transformer = d.Block("Transformer", 12.3, 73.0, Weibull(2.5, 30000.0),
                                       LogNormal(72.0, 24.0));
    std::vector<RBDBlockObj*> fans;
    const double fanY[] = {75.4, 73.8, 72.2, 70.6};
    for (int i = 0; i < 4; ++i)
        fans.push_back(&d.Block("Fan_" + std::to_string(i + 1), 15.0, fanY[i],
                                Exponential(2500.0), UniformReal(2.0, 6.0)));
    RBDNodeObj& cooling = d.Node("Cooling", 17.7, 73.0);
    RBDNodeObj& end = d.End(20.4, 73.0);

    fuel.LogisticsDelay = 2.0;
    for (RBDBlockObj* g : gens)
        g->LogisticsDelay = 24.0;
    transformer.LogisticsDelay = 168.0;
    for (RBDBlockObj* f : fans)
        f->LogisticsDelay = 8.0;

    d.Link(start, fuel);
    for (RBDBlockObj* g : gens) {
        d.Link(fuel, *g);
        d.Link(*g, bus);
    }
    d.Link(bus, transformer);
    for (RBDBlockObj* f : fans) {
        d.Link(transformer, *f);
        d.Link(*f, cooling);
    }
    d.Link(cooling, end);
    d.SetGoodPaths(bus, 2);
    d.SetGoodPaths(cooling, 3);
    SetRuns(doc, 8760.0, 100);
}

// A year of a compressor station. The generator has a cold standby that an
// automatic switch takes over (manually when the switch fails); the pumps
// share a pool of spares restocked every quarter; the compressor keeps its own
// spare; two technicians do every repair.
void Lesson3(Document& doc)
{
    Drawing d(doc);
    RBDNodeObj& start = d.Start(2.0, 73.0);
    RBDBlockObj& generator = d.Block("Main_Generator", 5.5, 73.0, Exponential(1500.0),
                                     LogNormal(48.0, 16.0));
    RBDBlockObj& pumpA = d.Block("Pump_A", 9.5, 75.0, Weibull(1.5, 2000.0), LogNormal(12.0, 4.0));
    RBDBlockObj& pumpB = d.Block("Pump_B", 9.5, 71.0, Weibull(1.5, 2000.0), LogNormal(12.0, 4.0));
    RBDNodeObj& join = d.Node("Pump_Join", 13.0, 73.0);
    RBDBlockObj& compressor = d.Block("Compressor", 16.5, 73.0, Exponential(3000.0),
                                      LogNormal(24.0, 6.0));
    RBDNodeObj& end = d.End(20.0, 73.0);

    generator.SetSparing({0}, {0.0}, {"Cold", "Standby_Gens"});
    generator.SetSwitchAndDegradation({0, 1, 1}, {1.0, 0.9, 0.1, 2.0});
    SetCosts(generator, 40000.0, 12.0, 150.0, 15000.0);
    for (RBDBlockObj* pump : {&pumpA, &pumpB}) {
        pump->SetSparing({0}, {4.0}, {"Spare", "Pump_Spares"});
        SetCosts(*pump, 3000.0, 0.5, 60.0, 1200.0);
    }
    compressor.SetSparing({0}, {0.0}, {"Custom", "unnamed"});
    compressor.SetSpareData({1, 1}, {4380.0, 168.0});
    SetCosts(compressor, 20000.0, 2.0, 80.0, 5000.0);
    generator.SetResources({1, 1}, {"Technicians"});
    pumpA.SetResources({1, 1}, {"Technicians"});
    pumpB.SetResources({1, 1}, {"Technicians"});
    compressor.SetResources({1, 2}, {"Technicians"});

    SparePoolObj::SetPoolData(doc, "Pump_Spares", PoolTypeSpare, 1, 1, 2190.0, 96.0, 1200.0);
    SparePoolObj::SetPoolData(doc, "Technicians", PoolTypeResource, 2, 0, 0.0, 0.0, 95.0);
    SparePoolObj::SetPoolData(doc, "Standby_Gens", PoolTypeCold, 1, 0, 0.0, 0.0, 15000.0);
    RebuildPoolNameLists(doc, doc.SparePoolNames, doc.ColdPoolNames, doc.ResourcePoolNames);

    d.Link(start, generator);
    d.Link(generator, pumpA);
    d.Link(generator, pumpB);
    d.Link(pumpA, join);
    d.Link(pumpB, join);
    d.Link(join, compressor);
    d.Link(compressor, end);
    d.SetGoodPaths(join, 1);
    SetRuns(doc, 8760.0, 100);
}

// Sorties of a patrol aircraft, 12 hours each: turnaround on the ground,
// take-off, cruise and landing, repeated. The engines start (an event) at
// every take-off and the landing gear comes down (an event) at every landing;
// the engines work harder at take-off and landing and rest on the ground; two
// engines are needed at take-off and landing, one in cruise; the radar is only
// used in cruise. Each cycle ends with a landing, so the last one ends with the
// simulation.
void Lesson4(Document& doc)
{
    doc.NumPhases = 4;
    doc.PhaseEndTimes = {3.0, 3.5, 11.5, 12.0};

    Drawing d(doc);
    RBDNodeObj& start = d.Start(1.2, 73.0);
    RBDBlockObj& engineStart = d.Event("Engine_Start", 3.8, 73.0, 0.995);
    RBDBlockObj& engineL = d.Block("Engine_L", 6.4, 75.0, Exponential(3000.0),
                                   LogNormal(10.0, 3.0));
    RBDBlockObj& engineR = d.Block("Engine_R", 6.4, 71.0, Exponential(3000.0),
                                   LogNormal(10.0, 3.0));
    RBDNodeObj& engines = d.Node("Engines", 9.0, 73.0);
    RBDBlockObj& hydraulics = d.Block("Hydraulics", 11.6, 73.0, Weibull(1.8, 5000.0),
                                      LogNormal(6.0, 2.0));
    RBDBlockObj& radar = d.Block("Radar", 14.2, 73.0, Exponential(1500.0), UniformReal(1.0, 3.0));
    RBDBlockObj& avionics = d.Block("Avionics", 16.8, 73.0, Exponential(6000.0),
                                    LogNormal(4.0, 1.0));
    RBDBlockObj& gear = d.Event("Gear_Deploy", 19.4, 73.0, 0.998);
    RBDNodeObj& end = d.End(22.0, 73.0);

    d.Link(start, engineStart);
    d.Link(engineStart, engineL);
    d.Link(engineStart, engineR);
    d.Link(engineL, engines);
    d.Link(engineR, engines);
    d.Link(engines, hydraulics);
    d.Link(hydraulics, radar);
    d.Link(radar, avionics);
    d.Link(avionics, gear);
    d.Link(gear, end);
    d.SetGoodPaths(engines, 2);

    // Phase values: stress in per cent (0: not in use, counted as up) for
    // blocks, 2 fire / 1 keep / 0 not in use for events, k for nodes.
    const std::vector<int> engineStress{0, 200, 100, 150};
    const std::vector<int> hydraulicsStress{0, 150, 100, 150};
    const std::vector<int> radarUse{0, 0, 100, 0};
    const std::vector<int> startFires{0, 2, 1, 1};
    const std::vector<int> gearFires{0, 0, 0, 2};
    const std::vector<int> enginesNeeded{1, 2, 1, 2};
    engineL.SetPhases(1, &engineStress);
    engineR.SetPhases(1, &engineStress);
    hydraulics.SetPhases(1, &hydraulicsStress);
    radar.SetPhases(1, &radarUse);
    engineStart.SetPhases(1, &startFires);
    gear.SetPhases(1, &gearFires);
    engines.SetPhases(1, &enginesNeeded);

    SetRuns(doc, 1200.0, 100);
}

} // namespace

std::string LessonFileName(int number)
{
    return "Lesson" + std::to_string(number) + ".rbd";
}

void BuildLesson(int number, Document& doc)
{
    switch (number) {
    case 1: Lesson1(doc); break;
    case 2: Lesson2(doc); break;
    case 3: Lesson3(doc); break;
    case 4: Lesson4(doc); break;
    default: throw std::out_of_range("there is no lesson " + std::to_string(number));
    }
    doc.ModelName = LessonFileName(number);
}

SaveResult WriteLesson(int number, const std::string& folder)
{
    Document doc;
    BuildLesson(number, doc);
    return WriteRBDFile(doc, folder, LessonFileName(number));
}

} // namespace kelvor::lessons
