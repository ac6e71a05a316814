#pragma once

#include "KestranaEvent.h"
#include "Match.h"
#include "Messages.h"
#include "Prediction.h"
#include "PullDownRefresh.h"
#include "SecondClock.h"
#include "TimerSource.h"
#include "ValueObject.h"
#include "View.h"

#include <QHash>
#include <QLoggingCategory>
#include <QPointer>

Q_DECLARE_LOGGING_CATEGORY(lcMatchList)

namespace services {
class Call;
class Kestrana;
using CallRef = QSharedPointer<Call>;
}

// The match list of the member's league: refreshed every 30 s and on match
// pushes while it is shown, with the member's predictions attached to the listed
// matches. A tap opens the prediction screen for an open match and the match
// centre for any other. Navigation data {viewAfter, viewAfterParams} asks for one
// screen to be pushed over the list as soon as an answer lists a match.
class FeaturedMatchView : public View
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens are created by their view stack")
    Q_CLASSINFO("look", "views/MainView/ScoreView/FeaturedMatchView.qml")
    Q_CLASSINFO("keepAliveWhenCovered", "true")
    Q_PROPERTY(double matchStartSecondsBuffer READ matchStartSecondsBuffer CONSTANT)
    // What the rows count down on.
    Q_PROPERTY(SecondClock *clock READ clock CONSTANT)
    Q_PROPERTY(ValueObjectList *matches READ matchesModel NOTIFY matchesChanged)
    Q_PROPERTY(QString matchIds READ matchIds NOTIFY matchIdsChanged)
    Q_PROPERTY(QString currentPoints READ currentPoints NOTIFY currentPointsChanged)
    Q_PROPERTY(QString firstName READ getUserFirstName NOTIFY currentPointsChanged)
    Q_PROPERTY(bool noMatchVisible READ noMatchVisible NOTIFY noMatchVisibleChanged)
    Q_PROPERTY(QString bottomLabel READ bottomLabel NOTIFY bottomLabelChanged)
    Q_PROPERTY(bool loadingGroupVisible READ loadingGroupVisible NOTIFY pullChanged)
    Q_PROPERTY(qreal loadingGroupOffset READ loadingGroupOffset NOTIFY pullChanged)
    Q_PROPERTY(int arrowRotation READ arrowRotation NOTIFY pullChanged)
    Q_PROPERTY(QString loadText READ loadText NOTIFY pullChanged)
public:
    static constexpr int refreshIntervalMs = 30000;
    static inline const QString &faultMessage = Messages::weAreSorry;
    // Until the server gives a footer text the look shows its own, in the member's language.
    static inline const QString defaultBottomLabel;

    Q_INVOKABLE explicit FeaturedMatchView(QObject *parent = nullptr);
    ~FeaturedMatchView() override;

    ValueObjectListRef matches() const { return m_matches; }
    ValueObjectList *matchesModel() const { return m_matches.data(); }
    QString matchIds() const { return m_matchIds; }
    QString currentPoints() const { return m_currentPoints; }
    bool noMatchVisible() const { return m_noMatchVisible; }
    QString bottomLabel() const { return m_bottomLabel; }
    bool loadingGroupVisible() const { return m_pull->isVisible(); }
    qreal loadingGroupOffset() const { return m_pull->offset(); }
    int arrowRotation() const { return m_pull->arrowRotation(); }
    QString loadText() const { return m_pull->loadText(); }
    bool refreshArmed() const { return m_matchRefreshIntervalId != 0; }
    // Requests sent and not answered yet, shown or not.
    bool isFetching() const { return m_fetching > 0; }

    // The member's stars as the header shows them.
    QString myFormatter(int points) const;
    // What the rows add to the server's count before kick-off.
    double matchStartSecondsBuffer() const;
    // The signed-in social-network user's first name in upper case (the member's
    // own when the social network gives none).
    QString getUserFirstName() const;

    // Fetches the list, with the busy indicator showing until its answer.
    Q_INVOKABLE void getMatches(int gameweekNumber = -1);
    void getPredictions(const QString &matchIds);
    void resultHandler(const ValueObjectListRef &list);
    void getPredictionsResult_resultHandler(const ValueObjectListRef &list);
    void attachPredictionToMatch(const Ref<Prediction> &prediction);
    void faultHandler(const QString &fetch);

    // A tap on the row at that index.
    Q_INVOKABLE void matchesList_clickHandler(int index);
    void onMatchSelected(const Ref<Match> &match);
    void showInfo(const Ref<Match> &match);

    // The pull-down: the list's vertical content position while it moves, and
    // when the finger is lifted.
    Q_INVOKABLE void onPropertyChange(qreal contentY);
    Q_INVOKABLE void matchesList_mouseUpHandler(qreal contentY);

public Q_SLOTS:
    void onPushEvent(const KestranaEvent &event);

Q_SIGNALS:
    // An answer was applied to the list (which stays the same list model).
    void matchesChanged();
    // A predictions answer was attached to the list.
    void predictionsApplied();
    void matchIdsChanged();
    void currentPointsChanged();
    void noMatchVisibleChanged();
    void bottomLabelChanged();
    void pullChanged();

protected:
    void onActivate() override;
    void onDeactivate() override;

private:
    // Counts the call as due until its answer or fault, which goes to onList or
    // to the fault handler naming the fetch.
    void track(const services::CallRef &call, void (FeaturedMatchView::*onList)(const ValueObjectListRef &),
        const QString &fetch);
    void takeMatches(const ValueObjectListRef &list);
    void releaseSpent();
    void setMatchIds(const QString &ids);
    void onMatchStartedNotification();
    void onMatchEndedNotification();
    void armRefresh();
    void stopRefresh();
    void setNoMatchVisible(bool visible);
    bool handOff();

    QPointer<KestranaEventDispatcher> m_listeningTo;
    ValueObjectListRef m_matches;
    // The first listed match of each id, where predictions attach.
    QHash<int, Ref<Match>> m_matchById;
    // Records of earlier answers left to free.
    QList<ValueObjectRef> m_spent;
    QString m_matchIds;
    int m_fetching = 0;
    QString m_currentPoints;
    QString m_bottomLabel = defaultBottomLabel;
    bool m_noMatchVisible = false;
    TimerSource::Id m_matchRefreshIntervalId = 0;
    PullDownRefresh *m_pull = nullptr;
};
