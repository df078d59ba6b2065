#pragma once

namespace kelvor::text {

// Result of opening a text file, so callers can report a file that could not be opened.
enum class OpenResult { Ok, CannotOpen };

} // namespace kelvor::text
