/*
 * Setters for the three texts of a row; each stores and signals only when the text differs, so QML
 * bindings do not run again for an unchanged value.
 */
#include "StatsRow.h"

StatsRow::StatsRow(QObject *parent)
    : QObject(parent)
{
}

void StatsRow::setStatName(const QString &statName)
{
    if (m_statName == statName)
        return;
    m_statName = statName;
    Q_EMIT statNameChanged();
}

void StatsRow::setHomeStat(const QString &homeStat)
{
    if (m_homeStat == homeStat)
        return;
    m_homeStat = homeStat;
    Q_EMIT homeStatChanged();
}

void StatsRow::setAwayStat(const QString &awayStat)
{
    if (m_awayStat == awayStat)
        return;
    m_awayStat = awayStat;
    Q_EMIT awayStatChanged();
}
