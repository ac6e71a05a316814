/*
 * Maps ids from the looks to picture names and colours by exact, case-sensitive comparison. The
 * three skin classes hold the choices and keep no state between calls; SkinRules exposes them to
 * QML and passes each picture name through Helpers::pictureSource(), while a colour goes back as
 * it is. An unknown id is not an error: it gives a null name or the fallback colour.
 */
#include "SkinRules.h"

#include "Helpers.h"

#include <QQmlEngine>

QString LeftAndRightIconButtonSkin::getImageSourceById(const QString &id)
{
    if (id == QLatin1String("left"))
        return QStringLiteral("assets/images/left-button.png");
    if (id == QLatin1String("right"))
        return QStringLiteral("assets/images/right-button.png");
    return {};
}

QString FacebookTwitterIconButtonSkin::getImageSourceById(const QString &id)
{
    if (id == QLatin1String("facebook"))
        return QStringLiteral("assets/images/facebook-round-blue.png");
    if (id == QLatin1String("twitter"))
        return QStringLiteral("assets/images/twitter-round-blue.png");
    return {};
}

QColor EndMatchTabButtonSkin::getFontColorByState(const QString &id)
{
    static const QStringList on { QStringLiteral("matchinfo_on"), QStringLiteral("feed_on"),
        QStringLiteral("matchchatter_on"), QStringLiteral("matchmonitor_on") };
    static const QStringList off { QStringLiteral("matchinfo_off"), QStringLiteral("feed_off"),
        QStringLiteral("matchchatter_off"), QStringLiteral("matchmonitor_off") };
    // The whole id must match, so "feed_on" is on, while plain "feed" is in neither list and ends
    // up black.
    if (on.contains(id))
        return QColor(QRgb(0x777777));
    if (off.contains(id))
        return QColor(QRgb(0xFFFFFF));
    return QColor(QRgb(0x000000));
}

SkinRules::SkinRules(QObject *parent)
    : QObject(parent)
{
}

SkinRules *SkinRules::create(QQmlEngine *, QJSEngine *)
{
    static SkinRules *rules = new SkinRules;
    // The one object is handed out again on later calls, so the QML engine must not delete it.
    QQmlEngine::setObjectOwnership(rules, QQmlEngine::CppOwnership);
    return rules;
}

QString SkinRules::pictureSource(const QString &assetPath)
{
    return Helpers::pictureSource(assetPath);
}

QString SkinRules::leftAndRightImageSource(const QString &id)
{
    return pictureSource(LeftAndRightIconButtonSkin::getImageSourceById(id));
}

QString SkinRules::facebookTwitterImageSource(const QString &id)
{
    return pictureSource(FacebookTwitterIconButtonSkin::getImageSourceById(id));
}

QColor SkinRules::endMatchTabFontColor(const QString &id)
{
    return EndMatchTabButtonSkin::getFontColorByState(id);
}
