/*
 * Holds the state behind one match's screen and hands it to QML through properties without a WRITE
 * accessor. The look therefore acts on it through the invokable tap and scroll handlers and
 * redraws when a notify signal fires. Several properties share one signal, so related values are
 * meant to be changed together before it is emitted. Match, events, statistics, results and
 * comments each have a private handler of their own for the answer.
 */
#pragma once

#include "KestranaEvent.h"
#include "Match.h"
#include "MatchEvent.h"
#include "PredictionResult.h"
#include "PreviousMatchDetailResponse.h"
#include "PullDownRefresh.h"
#include "TimerSource.h"
#include "ValueObject.h"
#include "View.h"

#include <QList>
#include <QLoggingCategory>
#include <QPointer>
#include <QQmlListProperty>

Q_DECLARE_LOGGING_CATEGORY(lcMatchCentre)

class StatGroupContainer;

// The match centre of one match: header with the score, status line, and three
// tabs: the live events (pull-down refresh, re-fetched every 60 s while shown once
// an events answer has come), the statistics (scorers and statistic groups) and
// the member's own results. While the shown match is in progress it follows the
// match's pushes. It stays alive under the event detail and the trivia question.
class ScoreStatsView : public View
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens are created by their view stack")
    Q_CLASSINFO("look", "views/MainView/ScoreView/ScoreStatsView.qml")
    Q_CLASSINFO("keepAliveWhenCovered", "true")
    Q_PROPERTY(Match *match READ matchObject NOTIFY matchChanged)
    Q_PROPERTY(ValueObjectList *matchEvents READ matchEventsModel CONSTANT)
    Q_PROPERTY(ValueObjectList *predictionResults READ predictionResultsModel NOTIFY predictionResultsChanged)
    Q_PROPERTY(QQmlListProperty<QObject> statGroups READ statGroupList NOTIFY statsChanged)
    Q_PROPERTY(QString homeScorerText READ homeScorerText NOTIFY statsChanged)
    Q_PROPERTY(QString awayScorerText READ awayScorerText NOTIFY statsChanged)
    Q_PROPERTY(bool matchStatusVisible READ matchStatusVisible NOTIFY statusChanged)
    Q_PROPERTY(QString matchStatusKey READ matchStatusKey NOTIFY statusChanged)
    Q_PROPERTY(bool matchNotStartedVisible READ matchNotStartedVisible NOTIFY noticesChanged)
    Q_PROPERTY(bool comingSoonVisible READ comingSoonVisible NOTIFY noticesChanged)
    Q_PROPERTY(QString highlightedTab READ highlightedTab NOTIFY highlightedTabChanged)
    Q_PROPERTY(PullDownRefresh *pull READ pull CONSTANT)
public:
    static constexpr int refreshIntervalMs = 60000;
    static constexpr int triviaEventKind = 15;
    // Inline, so several source files can include this header and still share one object. The
    // QString is built at program start, hence const where the numbers above are constexpr.
    static inline const QString noPredictionMessage
        = QStringLiteral("You have not submitted any predictions yet for this match");

    // Q_INVOKABLE makes the constructor callable through QMetaObject::newInstance(), which can
    // build a screen from its staticMetaObject; without the macro newInstance() returns null.
    Q_INVOKABLE explicit ScoreStatsView(QObject *parent = nullptr);
    ~ScoreStatsView() override;

    Ref<Match> match() const { return m_match; }
    // The bare pointer is what the QML property type needs and carries no ownership. C++ code that
    // keeps the match should take the Ref from match().
    Match *matchObject() const { return m_match.data(); }
    ValueObjectListRef matchEvents() const { return m_matchEvents; }
    // Published as CONSTANT, so QML doesn't expect the pointer to change: new events have to go
    // into this same list object. predictionResultsModel() has a notify signal, so its list may be
    // replaced.
    ValueObjectList *matchEventsModel() const { return m_matchEvents.data(); }
    ValueObjectListRef predictionResults() const { return m_predictionResults; }
    ValueObjectList *predictionResultsModel() const { return m_predictionResults.data(); }
    ValueObjectListRef matchComments() const { return m_matchComments; }
    // Returned by reference: a caller that keeps it sees later changes, and must not iterate over
    // it while the groups are being rebuilt.
    const QList<StatGroupContainer *> &statGroupContainers() const { return m_statGroups; }
    QQmlListProperty<QObject> statGroupList();
    QString homeScorerText() const { return m_homeScorerText; }
    QString awayScorerText() const { return m_awayScorerText; }
    bool matchStatusVisible() const { return m_matchStatusVisible; }
    QString matchStatusKey() const { return m_matchStatusKey; }
    // The status line's text in the current language.
    QString matchStatusLabel() const;
    bool matchNotStartedVisible() const { return m_matchNotStartedVisible; }
    bool comingSoonVisible() const { return m_comingSoonVisible; }
    QString highlightedTab() const { return m_highlightedTab; }
    PullDownRefresh *pull() const { return m_pull; }
    bool refreshArmed() const { return m_refreshIntervalId != 0; }
    // The QPointer turns null by itself when the dispatcher is destroyed, so this can become false
    // without a call to removeListeners().
    bool listening() const { return !m_listeningTo.isNull(); }

    // Tabs.
    Q_INVOKABLE void matchinfo_on_clickHandler();
    Q_INVOKABLE void matchchatter_on_clickHandler();
    Q_INVOKABLE void matchmonitor_on_clickHandler();
    // A tap on the event row at that index.
    Q_INVOKABLE void matchMonitorList_clickHandler(int index);
    // The events list's vertical position while it moves, and when the finger is lifted.
    Q_INVOKABLE void onPropertyChange(qreal contentY);
    Q_INVOKABLE void matchMonitorList_mouseUpHandler(qreal contentY);

    // The getEventsAfter flag appears again in matchResult(), because whether the events follow
    // can be settled only once the match has arrived.
    void fetchMatch(const QString &matchId, bool getEventsAfter);
    void populateMatchEvents();
    void fetchEvents();
    void fetchResults();
    void fetchComments();

public Q_SLOTS:
    void onPushEvent(const KestranaEvent &event);

Q_SIGNALS:
    void matchChanged();
    void predictionResultsChanged();
    // Notifies statGroups and both scorer texts. Emit it after all three are up to date, or QML
    // re-reads a mix of old and new values.
    void statsChanged();
    void statusChanged();
    void noticesChanged();
    void highlightedTabChanged();

protected:
    void onActivate() override;
    void onDeactivate() override;

private:
    void matchResult(const Ref<Match> &match, bool getEventsAfter);
    void eventsResult(const ValueObjectListRef &list);
    void statsResult(const Ref<PreviousMatchDetailResponse> &answer);
    void resultsResult(const Ref<PredictionResult> &answer);
    void commentsResult(const ValueObjectListRef &list);
    void onMatchNotification(const QVariantMap &params);
    void onMatchCommentNotification(const QVariantMap &params);
    void onMatchEndedNotification();
    // Takes a QVariant because push parameters come as a QVariantMap, whose values may hold the id
    // as a number or as text.
    bool isShownMatch(const QVariant &matchId) const;
    void addListeners();
    void removeListeners();
    void armRefresh();
    void stopRefresh();
    void clearStats();
    void highlightButton(const QString &button);
    void setStatus(const QString &key);
    // Takes both flags at once, in keeping with the single noticesChanged() signal they share.
    void setNotices(bool notStarted, bool comingSoon);
    void fault();

    QPointer<KestranaEventDispatcher> m_listeningTo;
    Ref<Match> m_match;
    ValueObjectListRef m_matchEvents;
    ValueObjectListRef m_predictionResults;
    ValueObjectListRef m_matchComments;
    QList<StatGroupContainer *> m_statGroups;
    // QQmlListProperty<QObject> can sit directly on a QList of QObject pointers, but not on
    // m_statGroups: the two list types don't convert into each other. Keep both lists in step.
    QList<QObject *> m_statGroupObjects;
    quint64 m_statsRequest = 0;
    // Zero means no timer. It has to go back to 0 when the timer stops, or refreshArmed() keeps
    // returning true.
    TimerSource::Id m_refreshIntervalId = 0;
    QString m_homeScorerText;
    QString m_awayScorerText;
    bool m_matchStatusVisible = false;
    QString m_matchStatusKey;
    bool m_matchNotStartedVisible = false;
    bool m_comingSoonVisible = false;
    // Starts with a value so that a tab is marked before the first tap.
    QString m_highlightedTab = QStringLiteral("matchinfo_on");
    // The pull property is CONSTANT, so this must be set before QML first reads it; a binding that
    // saw null would not be told of a later value.
    PullDownRefresh *m_pull = nullptr;
};
