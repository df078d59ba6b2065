/*
 * Flags names holding a space, a control byte or DEL; bytes above 0x7f pass.
 */
#include "dialogs/NameRule.h"

namespace kelvor {

bool HasBlankOrControl(const std::string& name)
{
    for (const unsigned char c : name)
        if (c <= ' ' || c == 0x7f)
            return true;
    return false;
}

} // namespace kelvor
