#include "FacebookSettingsView.h"

#include "Shell.h"
#include "ViewStack.h"

FacebookSettingsView::FacebookSettingsView(QObject *parent)
    : View(parent)
{
}

void FacebookSettingsView::logoutClicked()
{
    setBusy(true);
    // The logout empties the view stack, which takes this screen with it.
    Shell *app = View::app();
    if (!app)
        return;
    app->logout();
    app->log(QStringLiteral("FacebookSettingsView logout"));
}

void FacebookSettingsView::backPressed()
{
    if (navigator())
        navigator()->popView();
}
