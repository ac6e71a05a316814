/*
 * Expands the screen table into a list of names, built on first call.
 */
#include "Screens.h"

namespace Screens {

const QStringList &table()
{
#define KESTRANA_SCREEN_ENTRY(name) name,
    static const QStringList names { KESTRANA_SCREENS(KESTRANA_SCREEN_ENTRY) };
#undef KESTRANA_SCREEN_ENTRY
    return names;
}

} // namespace Screens
