#pragma once
// The one rule for the names of blocks, event blocks, nodes and pools: a name
// is one word of the diagram file, so it holds no blank, tab, line end or other
// control character. Whether a name may be empty is each dialog's own rule.

#include <string>

namespace kelvor {

// True when `name` holds a blank, a tab or any other control character.
bool HasBlankOrControl(const std::string& name);

} // namespace kelvor
