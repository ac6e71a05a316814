#pragma once

#include "Stat_group.h"
#include "StatsRow.h"
#include "ValueObject.h"

#include <QList>
#include <QObject>
#include <QQmlListProperty>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One statistics group of a match: the home side's and the away side's values
// paired by position, one row per item of the home group. The away group may be
// shorter than the home group, or absent: its missing values are empty.
class StatGroupContainer : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(
        Stat_group *homeStatGroup READ homeStatGroupObject WRITE setHomeStatGroupObject NOTIFY homeStatGroupChanged)
    Q_PROPERTY(
        Stat_group *awayStatGroup READ awayStatGroupObject WRITE setAwayStatGroupObject NOTIFY awayStatGroupChanged)
    Q_PROPERTY(QString heading READ heading NOTIFY homeStatGroupChanged)
    Q_PROPERTY(QQmlListProperty<StatsRow> rows READ rowList NOTIFY rowsChanged)
public:
    explicit StatGroupContainer(QObject *parent = nullptr);
    ~StatGroupContainer() override;

    // Made by a host in code: the groups set, then completed as a look would be.
    static StatGroupContainer *create(
        const Ref<Stat_group> &homeStatGroup, const Ref<Stat_group> &awayStatGroup, QObject *parent);
    // One container per group of the home side's list, each with the away side's
    // group at the same position; the away list is read only at those positions.
    static QList<StatGroupContainer *> pairGroups(
        const ValueObjectListRef &homeGroups, const ValueObjectListRef &awayGroups, QObject *parent);

    Ref<Stat_group> homeStatGroup() const { return m_homeStatGroup; }
    Stat_group *homeStatGroupObject() const { return m_homeStatGroup.data(); }
    void setHomeStatGroup(const Ref<Stat_group> &group);
    void setHomeStatGroupObject(Stat_group *group);
    Ref<Stat_group> awayStatGroup() const { return m_awayStatGroup; }
    Stat_group *awayStatGroupObject() const { return m_awayStatGroup.data(); }
    void setAwayStatGroup(const Ref<Stat_group> &group);
    void setAwayStatGroupObject(Stat_group *group);

    // The home group's name.
    QString heading() const;
    const QList<StatsRow *> &rows() const { return m_rows; }
    QQmlListProperty<StatsRow> rowList();

    // Appends one row per item of the home group; each call appends them again.
    Q_INVOKABLE void populateValues();

    void classBegin() override { }
    void componentComplete() override;

Q_SIGNALS:
    void homeStatGroupChanged();
    void awayStatGroupChanged();
    void rowsChanged();

private:
    Ref<Stat_group> m_homeStatGroup;
    Ref<Stat_group> m_awayStatGroup;
    QList<StatsRow *> m_rows;
};

// A side's scorer text: "name (minute')" and a line feed for each scorer, in order.
QString scorerLines(const ValueObjectListRef &scorers);
