/*
 * Forwards each read and request of the simulation screen to the attached simulation. With none
 * attached, each read gives a neutral value (0, 0.0 or an empty table) and each setter or request
 * does nothing.
 */
#include "editor/SimRunLink.h"

#include "engine/Simulation.h"

namespace kelvor {

double SimRunLink::SimTime() const
{
    return sim_ ? sim_->Kernel.SimTime() : 0.0;
}

void SimRunLink::SetTimeScale(double scale)
{
    if (sim_)
        sim_->AnimationTimeScale = scale;
}

void SimRunLink::SetChartKind(int kind)
{
    if (sim_)
        sim_->AoGraphKind = kind;
}

void SimRunLink::RequestEarlyEnd()
{
    if (sim_)
        sim_->RequestEarlyEnd();
}

void SimRunLink::RequestAbort()
{
    if (sim_)
        sim_->RequestAbort();
}

int SimRunLink::SystemFace() const
{
    if (!sim_ || !sim_->SimSystem)
        return 0;
    const int status = sim_->SimSystem->Status;
    // Status 0, 1 or 2 becomes face 1, 2 or 3, e.g. status 2 gives 3 (red); any other status, such
    // as -1 or 3, gives 0, no face.
    return status >= 0 && status <= 2 ? status + 1 : 0;
}

std::shared_ptr<TextTable> SimRunLink::FinalResults() const
{
    return sim_ ? sim_->FinalResultsTable : nullptr;
}

int SimRunLink::NumPools() const
{
    return sim_ ? sim_->NumPools() : 0;
}

} // namespace kelvor
