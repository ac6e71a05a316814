/*
 * Runs the tweet account screen, which starts in the loggedOut state and hands text to the tweet
 * extension only where it is supported.
 */
#include "TwitterSettingsView.h"

#include "IOSTwitter.h"
#include "ViewStack.h"

TwitterSettingsView::TwitterSettingsView(QObject *parent)
    : View(parent)
{
    setCurrentState(QStringLiteral("loggedOut"));
}

void TwitterSettingsView::onActivate()
{
    if (IOSTwitter::isSupported())
        IOSTwitter::sendTweet(QString(""));
}

void TwitterSettingsView::connectClicked()
{
    if (IOSTwitter::isSupported())
        IOSTwitter::sendTweet(TEST_TWEET);
}

void TwitterSettingsView::backPressed()
{
    // The screen pops itself only while on top, so a late press cannot remove another.
    if (ViewStack *stack = navigator(); stack && stack->activeView() == this)
        stack->popView();
}
