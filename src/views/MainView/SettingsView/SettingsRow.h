#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One row of the settings lists: the label, the action (or locale) it stands
// for and whether it is marked. Observable, so a change of the mark re-draws
// the row that shows it.
class SettingsRow : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("rows are built by their screen")
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString tag READ tag CONSTANT)
    Q_PROPERTY(QString locale READ locale CONSTANT)
    Q_PROPERTY(bool selected READ selected WRITE setSelected NOTIFY selectedChanged)
public:
    SettingsRow(const QString &name, const QString &tag, const QString &locale, QObject *parent)
        : QObject(parent)
        , m_name(name)
        , m_tag(tag)
        , m_locale(locale)
    {
    }

    QString name() const { return m_name; }
    QString tag() const { return m_tag; }
    QString locale() const { return m_locale; }
    bool selected() const { return m_selected; }
    void setSelected(bool selected)
    {
        if (m_selected == selected)
            return;
        m_selected = selected;
        emit selectedChanged();
    }

Q_SIGNALS:
    void selectedChanged();

private:
    QString m_name;
    QString m_tag;
    QString m_locale;
    bool m_selected = false;
};
