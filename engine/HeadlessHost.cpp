/*
 * Gives the engine a host with no screen: each host call is recorded in a public member and
 * answered from the policy fields set beforehand. Chart points are kept in one list, which
 * ClearChartData prunes and Points filters. AskOutputFileName takes queued names first, then a
 * name built in OutputFolder, then "NoFile".
 */
#include "engine/HeadlessHost.h"

#include <algorithm>
#include <string>

namespace kelvor {

namespace {

// "Event Log File Name" -> "EventLog.OUT": the prompt without its blanks and
// without the words "File Name".
std::string NameFromPrompt(const std::string& title)
{
    std::string stem = title;
    const std::string tail = " File Name";
    // Only a trailing " File Name" is cut; a title without it keeps every word, so "Node Report"
    // gives "NodeReport.OUT".
    if (stem.size() >= tail.size() && stem.compare(stem.size() - tail.size(), tail.size(), tail) == 0)
        stem.erase(stem.size() - tail.size());
    stem.erase(std::remove(stem.begin(), stem.end(), ' '), stem.end());
    return stem + ".OUT";
}

} // namespace

std::vector<HeadlessHost::ChartPoint> HeadlessHost::Points(ChartId chart, int dataSet) const
{
    std::vector<ChartPoint> points;
    // A linear scan; remove_if in ClearChartData keeps the other points in order, so the result
    // stays in the order added.
    for (const ChartPoint& p : ChartPoints)
        if (p.chart == chart && p.dataSet == dataSet)
            points.push_back(p);
    return points;
}

std::vector<std::string> HeadlessHost::AlertTexts() const
{
    std::vector<std::string> texts;
    for (const Alert& a : Alerts)
        texts.push_back(a.lines.empty() ? std::string() : a.lines.front());
    return texts;
}

int HeadlessHost::ShowAlert(const std::vector<std::string>& lines, bool offerCancel, bool yesNo,
                            bool isError)
{
    Alerts.push_back({lines, offerCancel, yesNo, isError});
    // The same answer whatever offerCancel or yesNo ask for.
    return AlertAnswer;
}

std::string HeadlessHost::AskOutputFileName(const std::string& title)
{
    // The title is recorded even when the answer comes from the queue.
    FilePrompts.push_back(title);
    if (!OutputFileNames.empty()) {
        std::string name = OutputFileNames.front();
        OutputFileNames.pop_front();
        return name;
    }
    if (!OutputFolder.empty())
        return (OutputFolder / NameFromPrompt(title)).string();
    return "NoFile";
}

void HeadlessHost::SetStatusPane(int pane, const std::string& text)
{
    StatusPanes[pane] = text;
    PaneTexts.emplace_back(pane, text);
}

void HeadlessHost::SetFace(int face)
{
    Faces.push_back(face);
}

void HeadlessHost::ClearChartData(ChartId chart, int dataSet)
{
    // The clear is recorded even when no point matched.
    ChartClears.emplace_back(chart, dataSet);
    ChartPoints.erase(std::remove_if(ChartPoints.begin(), ChartPoints.end(),
                                     [&](const ChartPoint& p) {
                                         return p.chart == chart && p.dataSet == dataSet;
                                     }),
                      ChartPoints.end());
}

void HeadlessHost::AddChartPoint(ChartId chart, int dataSet, double x, double y)
{
    ChartPoints.push_back({chart, dataSet, x, y});
}

void HeadlessHost::RedrawChart(ChartId /*chart*/)
{
    ++ChartRedraws;
}

bool HeadlessHost::ShowNegativeDrawWarning()
{
    ++NegativeDrawWarnings;
    return NegativeDrawDontShow;
}

void HeadlessHost::Step(double dueTime)
{
    if (OnStep)
        OnStep(dueTime);
}

} // namespace kelvor
