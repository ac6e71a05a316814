/*
 * Gives QML a visibility flag and a fixed picture address; writes from QML and C++ both go through
 * setVisible, which signals only real changes.
 */
#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The header picture over the main view stack. Screens show or hide it.
class HeaderImage : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the application")
    Q_PROPERTY(bool visible READ isVisible WRITE setVisible NOTIFY visibleChanged)
    Q_PROPERTY(QString source READ source CONSTANT)
public:
    explicit HeaderImage(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    bool isVisible() const { return m_visible; }
    void setVisible(bool visible)
    {
        if (m_visible == visible)
            return;
        m_visible = visible;
        emit visibleChanged();
    }
    QString source() const { return QStringLiteral("qrc:/images/header.svg"); }

Q_SIGNALS:
    void visibleChanged();

private:
    // Shown from the start, so a screen without the header has to hide it.
    bool m_visible = true;
};
