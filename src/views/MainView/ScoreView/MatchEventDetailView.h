#pragma once

#include "MatchEvent.h"
#include "View.h"

#include <QString>

// One event of the match centre's live feed: its title by kind, its minute, side,
// player and text.
class MatchEventDetailView : public View
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens are created by their view stack")
    Q_CLASSINFO("look", "views/MainView/ScoreView/MatchEventDetailView.qml")
    Q_PROPERTY(MatchEvent *matchEvent READ matchEventObject NOTIFY matchEventChanged)
    Q_PROPERTY(QString titleLabel READ titleLabel NOTIFY matchEventChanged)
public:
    static constexpr int startingLineupKind = 22;
    static constexpr int commentaryKind = 14;

    Q_INVOKABLE explicit MatchEventDetailView(QObject *parent = nullptr);

    Ref<MatchEvent> matchEvent() const { return m_matchEvent; }
    MatchEvent *matchEventObject() const { return m_matchEvent.data(); }
    QString titleLabel() const { return m_titleLabel; }

    // "Starting Lineup", "Commentary", else the kind's name; empty without a kind.
    static QString titleFor(const MatchEvent &event);


Q_SIGNALS:
    void matchEventChanged();

protected:
    void onActivate() override;

private:
    Ref<MatchEvent> m_matchEvent;
    QString m_titleLabel;
};
