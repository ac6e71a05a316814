#pragma once

#include "MatchEvent.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

// A row of the match centre's events: the minute and kind of the event, its text,
// and a share control that tweets the text where the tweet bridge exists.
class ScoreStatsMatchInforListItemRenderer : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MatchEvent *data READ data WRITE setData NOTIFY dataChanged)
    Q_PROPERTY(QString heading READ heading NOTIFY dataChanged)
    Q_PROPERTY(QString comments READ comments NOTIFY dataChanged)
    Q_PROPERTY(bool shareVisible READ shareVisible NOTIFY dataChanged)
public:
    static inline const QString hashTag = QStringLiteral(" #kestrana");

    explicit ScoreStatsMatchInforListItemRenderer(QObject *parent = nullptr);

    MatchEvent *data() const { return m_data; }
    void setData(MatchEvent *data);
    // "67'  Goal": the minute (none before kick-off) and the kind's name.
    QString heading() const;
    QString comments() const;
    // There is nothing to share for an event without text.
    bool shareVisible() const { return !comments().isEmpty(); }

    Q_INVOKABLE void shareGroup_clickHandler();

Q_SIGNALS:
    void dataChanged();

private:
    QPointer<MatchEvent> m_data;
};
