#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// The choices a few looks make from their host's id.
class LeftAndRightIconButtonSkin
{
public:
    // "left" and "right" give the arrow pictures, any other id none.
    static QString getImageSourceById(const QString &id);
};

class FacebookTwitterIconButtonSkin
{
public:
    // "facebook" and "twitter" give the round share pictures, any other id none.
    static QString getImageSourceById(const QString &id);
};

class EndMatchTabButtonSkin
{
public:
    // The label colour of a match-centre tab by its id: grey when on, white when
    // off, black for any other id.
    static QColor getFontColorByState(const QString &id);
};

// The same choices for the looks.
class SkinRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static SkinRules *create(QQmlEngine *, QJSEngine *);

    // Picture names ("assets/images/...png") as the drawn pictures that stand for them.
    Q_INVOKABLE static QString pictureSource(const QString &assetPath);
    Q_INVOKABLE static QString leftAndRightImageSource(const QString &id);
    Q_INVOKABLE static QString facebookTwitterImageSource(const QString &id);
    Q_INVOKABLE static QColor endMatchTabFontColor(const QString &id);

private:
    explicit SkinRules(QObject *parent = nullptr);
};
