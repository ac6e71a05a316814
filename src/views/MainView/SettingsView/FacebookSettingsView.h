#pragma once

#include "View.h"

// The social-account screen; its one action is the logout.
class FacebookSettingsView : public View
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens are created by their view stack")
    Q_CLASSINFO("look", "views/MainView/SettingsView/FacebookSettingsView.qml")
public:
    Q_INVOKABLE explicit FacebookSettingsView(QObject *parent = nullptr);

    Q_INVOKABLE void logoutClicked();
    Q_INVOKABLE void backPressed();
};
