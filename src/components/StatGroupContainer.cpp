/*
 * Pairs two statistics groups by position and turns them into rows for QML. QML sets the two group
 * properties and its engine then calls componentComplete; create does the same steps in code. Both
 * ways end in populateValues, which builds the rows from the groups held at that moment, so the
 * groups have to be set first. scorerLines stands apart and formats a list of scorers as text.
 */
#include "StatGroupContainer.h"

#include "Scorer.h"
#include "Stat_item.h"
#include "StatsRow.h"

StatGroupContainer::StatGroupContainer(QObject *parent)
    : QObject(parent)
{
}

StatGroupContainer::~StatGroupContainer() = default;

StatGroupContainer *StatGroupContainer::create(
    const Ref<Stat_group> &homeStatGroup, const Ref<Stat_group> &awayStatGroup, QObject *parent)
{
    auto *container = new StatGroupContainer(parent);
    container->setHomeStatGroup(homeStatGroup);
    container->setAwayStatGroup(awayStatGroup);
    container->componentComplete();
    return container;
}

QList<StatGroupContainer *> StatGroupContainer::pairGroups(
    const ValueObjectListRef &homeGroups, const ValueObjectListRef &awayGroups, QObject *parent)
{
    QList<StatGroupContainer *> out;
    if (!homeGroups)
        return out;
    // The home list alone sets the count: 2 home groups and 3 away groups give 2 containers, and
    // the third away group is not read.
    for (int i = 0; i < homeGroups->count(); ++i) {
        const Ref<Stat_group> away = awayGroups ? awayGroups->valueAs<Stat_group>(i) : Ref<Stat_group>();
        out.append(create(homeGroups->valueAs<Stat_group>(i), away, parent));
    }
    return out;
}

void StatGroupContainer::setHomeStatGroup(const Ref<Stat_group> &group)
{
    if (m_homeStatGroup == group)
        return;
    // Other references may keep the old group alive; without this its changes would still be
    // reported as this container's.
    if (m_homeStatGroup)
        disconnect(m_homeStatGroup.data(), nullptr, this, nullptr);
    m_homeStatGroup = group;
    if (m_homeStatGroup)
        connect(m_homeStatGroup.data(), &ValueObject::changed, this, &StatGroupContainer::homeStatGroupChanged);
    Q_EMIT homeStatGroupChanged();
}

void StatGroupContainer::setHomeStatGroupObject(Stat_group *group)
{
    setHomeStatGroup(ValueObject::sharedFrom(group));
}

void StatGroupContainer::setAwayStatGroup(const Ref<Stat_group> &group)
{
    if (m_awayStatGroup == group)
        return;
    m_awayStatGroup = group;
    Q_EMIT awayStatGroupChanged();
}

void StatGroupContainer::setAwayStatGroupObject(Stat_group *group)
{
    setAwayStatGroup(ValueObject::sharedFrom(group));
}

QString StatGroupContainer::heading() const
{
    return m_homeStatGroup ? m_homeStatGroup->name() : QString();
}

QQmlListProperty<StatsRow> StatGroupContainer::rowList()
{
    return QQmlListProperty<StatsRow>(this, &m_rows);
}

void StatGroupContainer::populateValues()
{
    const ValueObjectListRef homeItems = m_homeStatGroup ? m_homeStatGroup->stat_item() : ValueObjectListRef();
    if (!homeItems || homeItems->isEmpty())
        return;
    const ValueObjectListRef awayItems = m_awayStatGroup ? m_awayStatGroup->stat_item() : ValueObjectListRef();
    for (int i = 0; i < homeItems->count(); ++i) {
        const Ref<Stat_item> home = homeItems->valueAs<Stat_item>(i);
        const Ref<Stat_item> away = awayItems ? awayItems->valueAs<Stat_item>(i) : Ref<Stat_item>();
        // The container is the row's parent and deletes it; m_rows only lists the rows.
        auto *row = new StatsRow(this);
        // A null home entry still gives a row, with empty texts, so the rows after it stay level
        // with the away list.
        row->setStatName(home ? home->name() : QString());
        row->setHomeStat(home ? home->value() : QString());
        row->setAwayStat(away ? away->value() : QString());
        m_rows.append(row);
    }
    Q_EMIT rowsChanged();
}

void StatGroupContainer::componentComplete()
{
    // A side may come without the group at this position: its values stay empty
    // rather than the whole group going missing.
    if (m_homeStatGroup)
        populateValues();
}

QString scorerLines(const ValueObjectListRef &scorers)
{
    QString text;
    if (!scorers)
        return text;
    for (const ValueObjectRef &item : scorers->items()) {
        // Null entries and those of another type are skipped. A scorer named Ann with minute 12
        // gives "Ann (12')" and a line feed, which also follows the last scorer.
        if (const Ref<Scorer> scorer = item.objectCast<Scorer>())
            text += scorer->name() + QStringLiteral(" (") + scorer->minute() + QStringLiteral("')\n");
    }
    return text;
}
