/*
 * Brings up the real window in a fixed order: the application object is made unstarted, the window
 * is shown, then the application starts and the language changes.
 */
#include "AppWindow.h"

#include "Config.h"
#include "Kestrana.h"
#include "LocalizedStrings.h"
#include "LookHelpers.h"

namespace looks {

bool AppWindow::start(const QString &locale)
{
    app = env.app(false);
    window = showAppWindow(app, engine);
    if (!window)
        return false;
    app->start();
    if (!locale.isEmpty())
        setLanguage(locale);
    return true;
}

void setLanguage(const QString &locale)
{
    LocalizedStrings::setLocaleChain({ locale });
    Config::getInstance()->setLocale(locale);
}

} // namespace looks
