#pragma once
// The properties command: the dialog of the one selected block, event block or
// node. The element leaves the selection afterwards, which is then empty.

namespace kelvor {

class Editor;

// Help topic of the block dialog opened as properties of a block in the drawing.
inline constexpr const char* BlockPropertiesHelpTopic = "901";

// Opens the dialog of the selection's one block ("901"), event block or node
// (with its type). Nothing opens when the diagram is empty or the selection
// holds no element or more than one. Afterwards the selection is empty and,
// when the diagram has elements, it is marked modified, except after a
// cancelled dialog, which leaves the diagram as it was.
// The items that need a selection are greyed; the other menu groups are the
// caller's.
void ShowProperties(Editor& editor);

} // namespace kelvor
