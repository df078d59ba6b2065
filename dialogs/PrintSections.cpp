/*
 * Holds the single static list of printable sections and resolves a section to its tables. The
 * list order is the print order of the print sections dialog, while FormPlace sets each check
 * box's place on the form, so General prints third but sits first.
 */
#include "dialogs/PrintSections.h"

#include "dialogs/TablesView.h"

namespace kelvor {

const std::vector<PrintSection>& PrintSectionTable()
{
    using Tables = std::vector<const CellTable*>;
    // The list is built on the first call, and the pointers handed out stay valid afterwards. The
    // three phasing sections have no view button, view title or view function; they name a member
    // of PhasePrintTables instead.
    static const std::vector<PrintSection> sections = {
        {"BlockFailBox", 105, "D&istributions", 1, "Distribution Table", 973,
         "Distribution Table", [](const TablesView& v) { return Tables{&v.DistroTable}; }, nullptr},
        {"RepStratBox", 106, "&Replacement strategy", 2, "Replacement Strategy Table", 974,
         "Replacement Strategy Table", [](const TablesView& v) { return Tables{&v.RepTable}; },
         nullptr},
        {"GenBlockBox", 104, "&General", 0, "General Table", 972, "General Table",
         [](const TablesView& v) { return Tables{&v.GenTable}; }, nullptr},
        {"EventsBox", 107, "&Events", 3, "Events Table", 975, "Events Table",
         [](const TablesView& v) { return Tables{&v.EventsTable}; }, nullptr},
        {"CostBox", 101, "&Costs", 4, "Cost Table", 977, "Block Cost Table",
         [](const TablesView& v) { return Tables{&v.CostTable}; }, nullptr},
        // The results and the spares after them, under the one name.
        {"ResultsBox", 108, "Res&ults and sparing", 5, "RESULTS", 976, "RESULTS",
         [](const TablesView& v) { return Tables{&v.Results.Results, &v.Results.Spares}; },
         nullptr},
        {"BlockPhaseBox", 109, "&Block phasing", 6, "Block_Phasing_Table", 0, nullptr, nullptr,
         &PhasePrintTables::BlockTable},
        {"NodePhaseBox", 110, "&Node phasing", 7, "Node_Phasing_Table", 0, nullptr, nullptr,
         &PhasePrintTables::NodeTable},
        {"EventPhaseBox", 111, "E&vent phasing", 8, "Event_Phasing_Table", 0, nullptr, nullptr,
         &PhasePrintTables::EventTable},
    };
    return sections;
}

std::vector<const CellTable*> PrintSection::Tables(const TablesView& view,
                                                   const PhasePrintTables& phases) const
{
    // A phasing section reads its member of the given PhasePrintTables; any other section calls
    // its view function.
    if (FromPhases())
        return {&(phases.*PhaseTable)};
    return ViewTables(view);
}

const PrintSection* ViewPrintSection(int id)
{
    for (const PrintSection& s : PrintSectionTable())
        if (s.ViewButton != 0 && s.ViewButton == id)
            return &s;
    return nullptr;
}

} // namespace kelvor
