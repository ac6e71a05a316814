#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// The looks' shared fonts and colours.
class Theme : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Headlines and numbers: Bebas Neue.
    Q_PROPERTY(QString displayFont READ displayFont CONSTANT)
    // Labels and body text: a condensed sans.
    Q_PROPERTY(QString textFont READ textFont CONSTANT)
    Q_PROPERTY(QColor accent READ accent CONSTANT)
    Q_PROPERTY(QColor accentDark READ accentDark CONSTANT)
    Q_PROPERTY(QColor pitch READ pitch CONSTANT)
    Q_PROPERTY(QColor ink READ ink CONSTANT)
    Q_PROPERTY(QColor paper READ paper CONSTANT)
    Q_PROPERTY(QColor muted READ muted CONSTANT)
    Q_PROPERTY(QColor social READ social CONSTANT)
public:
    static Theme *instance();
    static Theme *create(QQmlEngine *, QJSEngine *);

    // Makes the faces available: the installed ones where the system has them,
    // else the copies bundled with the application. The QML singleton calls it
    // when it is made; calls after the first do nothing.
    static void loadFonts();

    QString displayFont() const { return QStringLiteral("Bebas Neue"); }
    QString textFont() const { return QStringLiteral("Roboto Condensed"); }
    QColor accent() const { return QColor(0xF5, 0xC4, 0x00); }
    QColor accentDark() const { return QColor(0xC9, 0x9A, 0x00); }
    QColor pitch() const { return QColor(0x0E, 0x2A, 0x1A); }
    QColor ink() const { return QColor(0x11, 0x14, 0x12); }
    QColor paper() const { return QColor(0xF4, 0xF6, 0xF2); }
    QColor muted() const { return QColor(0x9F, 0xB3, 0xA6); }
    QColor social() const { return QColor(0x3B, 0x59, 0x98); }

private:
    explicit Theme(QObject *parent = nullptr);
};
