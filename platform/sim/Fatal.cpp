/*
 * Raises every fatal simulation error as a FatalError carrying its text.
 */
#include "platform/sim/Fatal.h"

namespace kelvor::sim {

void Fatal(const std::string& text)
{
    throw FatalError(text);
}

} // namespace kelvor::sim
