/*
 * Starts a player only when none was started yet or a recorded one has finished, dropping that
 * one; a failed start (negative handle) records nothing.
 */
#include "editor/Sounds.h"

namespace kelvor {

bool SafeSound::MayStart()
{
    if (started_.empty())
        return true;
    for (auto it = started_.begin(); it != started_.end(); ++it) {
        if (launcher_.Finished(*it)) {
            // Returning right after the erase keeps the invalidated iterator from being advanced.
            started_.erase(it);
            return true;
        }
    }
    return false;
}

bool SafeSound::PlaySound(const QString& file)
{
    if (!MayStart())
        return false;
    const int handle = launcher_.Start(file);
    if (handle < 0)
        return false;
    started_.push_back(handle);
    return true;
}

} // namespace kelvor
