/*
 * Holds one table row as three independent texts that QML can bind to, each with its own change
 * signal. The values stay strings and are not parsed as numbers here.
 */
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One statistic of a group: its name and the two sides' values, as received.
class StatsRow : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("rows are made by their StatGroupContainer")
    Q_PROPERTY(QString statName READ statName WRITE setStatName NOTIFY statNameChanged)
    Q_PROPERTY(QString homeStat READ homeStat WRITE setHomeStat NOTIFY homeStatChanged)
    Q_PROPERTY(QString awayStat READ awayStat WRITE setAwayStat NOTIFY awayStatChanged)
public:
    explicit StatsRow(QObject *parent = nullptr);

    QString statName() const { return m_statName; }
    void setStatName(const QString &statName);
    QString homeStat() const { return m_homeStat; }
    void setHomeStat(const QString &homeStat);
    QString awayStat() const { return m_awayStat; }
    void setAwayStat(const QString &awayStat);

Q_SIGNALS:
    void statNameChanged();
    void homeStatChanged();
    void awayStatChanged();

private:
    // Null until set. QString treats null and empty as equal, so setting an empty text on a new
    // row sends no signal.
    QString m_statName;
    QString m_homeStat;
    QString m_awayStat;
};
