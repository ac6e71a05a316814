#pragma once

#include "View.h"

// The tweet account screen: two labels and a connect button that sends a test
// tweet through the tweet extension, where the device has one.
class TwitterSettingsView : public View
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens are created by their view stack")
    Q_CLASSINFO("look", "views/MainView/SettingsView/TwitterSettingsView.qml")
public:
    Q_INVOKABLE explicit TwitterSettingsView(QObject *parent = nullptr);

    static inline const QString TEST_TWEET = QStringLiteral("test message");

    Q_INVOKABLE void connectClicked();
    Q_INVOKABLE void backPressed();

protected:
    void onActivate() override;
};
