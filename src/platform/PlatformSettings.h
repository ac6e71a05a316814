#pragma once

#include <QString>
#include <QUrl>

class Timers;

// The values of the build's configuration that the desktop services need. The application hands
// the configured values to Platform::configure() at start; these defaults are the development
// ones and must stay the same as the configuration file's defaults.
struct PlatformSettings
{
    // The social network's application id: the sign-on callback scheme is "fb" + this + "://".
    QString signOnAppId;
    // The development social-network account that the development server accepts.
    QString developmentEmail = QStringLiteral("fan@kestrana.local");
    QString developmentAccessToken = QStringLiteral("DEVFBTOKEN-kestrana-local");
    // The development server's root (e.g. http://127.0.0.1:3000/), which stands in for the social
    // network's graph; empty outside local mode.
    QUrl developmentServerUrl;
    // The application's timers: the desktop services stamp their records with this clock, not
    // with their own. Not owned; without them, the system clock.
    Timers *timers = nullptr;
};
