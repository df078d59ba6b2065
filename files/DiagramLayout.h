/*
 * Holds the fixed texts and the coordinate scale that the diagram file's writer and reader share;
 * the reader matches each banner and title as one token, so none may contain an inner blank.
 */
#pragma once
// The fixed texts and the coordinate scale of the diagram file, shared by its
// writer and its reader.

namespace kelvor::files {

// Positions are kept in world units and written in file units.
inline constexpr double FileScale = 1.25;
// The inverse of FileScale: the reader multiplies each file coordinate by it, so a position
// written as 125 is read back as 100.
inline constexpr double WorldScale = 0.8;

// Each banner is read between two "/" tokens.
inline constexpr const char* BlockBanner =
    "-----------------------------BLOCK_DATA------------------------------";
inline constexpr const char* NodeBanner =
    "-----------------------------NODE_DATA------------------------------";
inline constexpr const char* LinkBanner =
    "-----------------------------LINK_DATA------------------------------";
inline constexpr const char* PoolBanner =
    "-----------------------------POOL_DATA------------------------------";

// One title per block table, in the order the reader walks them; the first one's leading blanks
// are dropped before it is matched.
inline constexpr const char* BlockTitles[11] = {
    "     ID________xPos___________yPos______isEvent___blockName",
    "Name______________In______Out___SysDep?",
    "Name_______FDist____#FParam___FStream____RDist____#RParam___RStream",
    "Name______UsesRes?___#Res___ResourceName",
    "Name________InfSpares?_______ALDT_______SparingType___PoolName",
    "Name___________InitStock___NewSpares_____ArriveEvery___________EmerTime",
    "Name__________________FParam1_______________FParam2_______________FParam3_______________FParam4",
    "Name__________________RParam1_______________RParam2_______________RParam3_______________RParam4",
    "Name________Phases?_______PhaseValues___->",
    "Name___________Deg?_Factor___Auto?_AProb_______AutoTime____Man?______ManTime",
    "Name___________initCost______opCost_____repCost___spareCost",
};
inline constexpr const char* NodeTitle =
    "____ID___Name______________________xPos________yPos______Type____k_____n____Out";
// The same text as BlockTitles[8]; the reader expects it before the nodes' phase rows.
inline constexpr const char* PhaseTitle = "Name________Phases?_______PhaseValues___->";
inline constexpr const char* LinkTitle = "____ID___FromType___FromID_______ToType_____ToID";
inline constexpr const char* PoolTitle =
    "PoolType___InitStock___NumNew___ArriveEvery______EmergOrder___SpareCost____PoolName";

} // namespace kelvor::files
