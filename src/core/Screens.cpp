#include "Screens.h"

namespace Screens {

const QList<Entry> &table()
{
    static constexpr bool Built = true;
    // Every screen may be built: the name then goes unused.
    [[maybe_unused]] static constexpr bool NotBuilt = false;
#define KESTRANA_SCREEN_ENTRY(name, status) Entry { name, status },
    static const QList<Entry> entries { KESTRANA_SCREENS(KESTRANA_SCREEN_ENTRY) };
#undef KESTRANA_SCREEN_ENTRY
    return entries;
}

} // namespace Screens
