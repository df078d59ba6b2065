#pragma once
// The printable sections of a model, in one table: the tables of the tables
// view and the phase dialog's phasing tables, with the controls that print
// them (the print sections dialog's check boxes, the tables view's print
// buttons) and the names they print under.

#include <vector>

#include "print/CellTable.h"

namespace kelvor {

class TablesView;

// The phase dialog's three phasing tables, filled as the phase dialog fills them.
struct PhasePrintTables {
    CellTable BlockTable;
    CellTable NodeTable;
    CellTable EventTable;
};

struct PrintSection {
    const char* Box;     // its check box in the print sections dialog
    int BoxId;
    const char* Caption; // the check box's text
    int FormPlace;       // the check box's place among them on the form (from 0)
    const char* Title;   // the name it prints under from the print sections dialog
    int ViewButton;      // the tables view's print button; 0: none
    const char* ViewTitle; // the name it prints under from the tables view
    // Its tables, in print order: from the tables view, or (null) the phase
    // dialog's table PhaseTable.
    std::vector<const CellTable*> (*ViewTables)(const TablesView& view);
    CellTable PhasePrintTables::*PhaseTable;

    bool FromPhases() const { return PhaseTable != nullptr; }
    std::vector<const CellTable*> Tables(const TablesView& view,
                                         const PhasePrintTables& phases) const;
};

// Every section, in the order the print sections dialog prints them.
const std::vector<PrintSection>& PrintSectionTable();

// The section the tables view's print button `id` prints; null for none.
const PrintSection* ViewPrintSection(int id);

} // namespace kelvor
