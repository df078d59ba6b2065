// The records of a simulation that do more than hold values: the filter of
// repeated alerts, the generators by stream, the pools by index and the
// event log.

#include "engine/RunRecords.h"

#include "engine/ReportText.h"
#include "engine/Simulation.h"

#include "platform/random/RandomStream.h"
#include "platform/text/NumberText.h"

#include <algorithm>
#include <stdexcept>

namespace kelvor {

namespace {

// Widths of the time and name columns of an event log line.
constexpr std::size_t kTimeColumn = 12;
constexpr std::size_t kNameColumn = 20;

} // namespace

// ---- RepeatAlertFilter ------------------------------------------------------------------

int RepeatAlertFilter::ShowAlert(const std::vector<std::string>& lines, bool offerCancel,
                                 bool yesNo, bool isError)
{
    // Only an exact match of every line counts as a repeat; it returns 1 without reaching the
    // host, and the shown list grows with each distinct alert until Clear.
    if (std::find(shown_.begin(), shown_.end(), lines) != shown_.end())
        return 1;
    shown_.push_back(lines);
    return target_.ShowAlert(lines, offerCancel, yesNo, isError);
}

// ---- Generators -------------------------------------------------------------------------------

void Generators::SetUp(const Document& doc, const std::vector<RBDBlockObj*>& blocks)
{
    // Each of the four system streams gets a new generator, seeded from the stream number the
    // document stores for it.
    for (int k = 0; k < kSystemStreams; ++k)
        system_[static_cast<std::size_t>(k)] =
            NewGen(doc.SystemStreams[static_cast<std::size_t>(k)]);
    // Cleared before resizing so every entry of a new setup starts null instead of keeping
    // generators of earlier blocks.
    failure_.clear();
    repair_.clear();
    failure_.resize(blocks.size());
    repair_.resize(blocks.size());
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const RBDBlockObj& b = *blocks[i];
        // A stream of 7 or above gets no own generator; its entry stays null and Of looks for a
        // shared one instead.
        if (b.FailureStream < kFirstSystemStream)
            failure_[i] = NewGen(b.FailureStream);
        if (b.RepairStream < kFirstSystemStream)
            repair_[i] = NewGen(b.RepairStream);
    }
}

void Generators::Dispose()
{
    for (auto& gen : system_)
        gen.reset();
    failure_.clear();
    repair_.clear();
}

std::unique_ptr<RandomGenObj> Generators::NewGen(int stream)
{
    // Every generator reports through the repeat filter, so a draw error is shown once per
    // simulation.
    auto gen = std::make_unique<RandomGenObj>(&Alerts);
    gen->SetSeed(rnd::FetchSeed(stream));
    return gen;
}

RandomGenObj& Generators::Of(const RBDBlockObj& block, int stream, Owned& own)
{
    // A system stream picks its shared generator by stream - 7; any other stream picks the block's
    // own entry at Id - 1. An Id outside the list, a null entry (such as a stream above 10) or an
    // unset system generator throws.
    if (IsSystemStream(stream)) {
        if (auto& gen = system_[static_cast<std::size_t>(stream - kFirstSystemStream)])
            return *gen;
    } else if (block.Id >= 1 && static_cast<std::size_t>(block.Id) <= own.size()) {
        if (auto& gen = own[static_cast<std::size_t>(block.Id - 1)])
            return *gen;
    }
    throw std::logic_error("block " + block.BlockName + " has no generator for stream " +
                           std::to_string(stream));
}

// ---- PoolRuns ---------------------------------------------------------------------------------

PoolObj& PoolRuns::Unit(int poolIndex)
{
    auto& pool = RunPathState::Entry(Units, poolIndex, "run-time pool");
    // A pool index without run-time units throws instead of returning a null reference.
    if (!pool)
        throw std::logic_error("pool " + std::to_string(poolIndex) + " has no run-time units");
    return *pool;
}

const SparePoolObj& PoolRuns::Record(int poolIndex) const
{
    const SparePoolObj* record = RunPathState::Entry(Table, poolIndex, "pool record");
    if (!record)
        throw std::logic_error("pool " + std::to_string(poolIndex) + " has no record");
    return *record;
}

void PoolRuns::UpdateLevel(int poolIndex)
{
    auto& level = RunPathState::Entry(Levels, poolIndex, "level of pool");
    // Pools without a monitored level are skipped.
    if (level)
        *level = Unit(poolIndex).FreeUnits();
}

double& PoolRuns::SpareCostOf(int poolIndex)
{
    return RunPathState::Entry(SpareCost, poolIndex, "spare cost of pool");
}

void PoolRuns::Tell(sim::Kernel& kernel, int poolIndex, const PoolMethod& method, double delay)
{
    PoolObj* pool = &Unit(poolIndex);
    // The closure keeps the pool pointer, the member function and the index, so the kernel's later
    // call runs that method on that pool.
    const auto run = method.Run;
    kernel.TellMethod(pool, method.Name, delay,
                      [pool, run, poolIndex] { return (pool->*run)(poolIndex); });
}

// ---- the event log ----------------------------------------------------------------------------

const char* EventLog::SystemColourWord() const
{
    // Without a system object the status is taken as -1, which, like any status other than 0 to 2,
    // gives an empty word.
    switch (system_ ? system_->Status : -1) {
    case 0: return "Green";
    case 1: return "Yellow";
    case 2: return "Red";
    default: return "";
    }
}

void EventLog::Line(const std::string& name, const std::string& message, bool withSystem)
{
    // With the log off, no line is built or written.
    if (!On())
        return;
    std::string line;
    line.reserve(kTimeColumn + kNameColumn + message.size() + 24);
    // Time with six decimals, padded with blanks or cut to its column.
    text::AppendReal(line, kernel_.SimTime(), 0, 6);
    // For example, a time written as "12.500000" (9 characters) gets 3 blanks to fill the
    // 12-character column.
    line.resize(kTimeColumn, ' ');
    // The name cut by characters, never inside one, and made printable.
    AppendNameColumn(line, name, kNameColumn);
    line += message;
    if (withSystem) {
        line += "  System=";
        line += SystemColourWord();
    }
    line += text::kLineEnd;
    file_.Write(line);
}

} // namespace kelvor
