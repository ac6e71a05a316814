/*
 * Carries one topic row to QML and on to the detail screen. Each setter stores and signals only a
 * real change, so a binding that writes the same value back starts no signal loop.
 */
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One topic of the About pages: its display name (the heading in capitals) and
// the tag that picks its page.
class AboutItem : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("topics are built by the About screen")
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString tag READ tag WRITE setTag NOTIFY tagChanged)
public:
    explicit AboutItem(QObject *parent = nullptr)
        : QObject(parent)
    {
    }
    // Sets both texts without a signal, as nothing can be connected yet; a parent, if given, owns
    // the item.
    AboutItem(const QString &name, const QString &tag, QObject *parent)
        : QObject(parent)
        , m_name(name)
        , m_tag(tag)
    {
    }

    QString name() const { return m_name; }
    void setName(const QString &name)
    {
        if (m_name == name)
            return;
        m_name = name;
        emit nameChanged();
    }
    QString tag() const { return m_tag; }
    void setTag(const QString &tag)
    {
        if (m_tag == tag)
            return;
        m_tag = tag;
        emit tagChanged();
    }

Q_SIGNALS:
    void nameChanged();
    void tagChanged();

private:
    QString m_name;
    QString m_tag;
};
