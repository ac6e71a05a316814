#pragma once

#include "EventPrediction.h"
#include "EventPredictionType.h"
#include "Match.h"
#include "Messages.h"
#include "Multiplier.h"
#include "Prediction.h"
#include "PredictionEventGroup.h"
#include "ValueObject.h"
#include "View.h"
#include "services/kestrana/Call.h"

#include <QList>
#include <QLoggingCategory>
#include <QMap>
#include <QPointer>
#include <QQmlListProperty>
#include <QTimeZone>
#include <optional>

Q_DECLARE_LOGGING_CATEGORY(lcPrediction)

class ProgressDialog;

// The prediction game for one open match: the final score (0 to 10 a side) with
// a stake of stars, and a count (or minute) with a stake for each event kind.
// Every stake change is checked against the member's stars here; nothing reaches
// the server before the submit button sends the whole prediction in one form.
// After an accepted submission the member's profile is read again and the
// screen pops; the submission and that reload go on if the screen goes first.
class ChooseScoreView : public View
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens are created by their view stack")
    Q_CLASSINFO("look", "views/MainView/ScoreView/ChooseScoreView.qml")
    Q_PROPERTY(Match *match READ matchObject NOTIFY matchChanged)
    Q_PROPERTY(QString homeTeamName READ homeTeamName NOTIFY matchChanged)
    Q_PROPERTY(QString visitingTeamName READ visitingTeamName NOTIFY matchChanged)
    Q_PROPERTY(bool hasPrediction READ hasPrediction NOTIFY valuesChanged)
    Q_PROPERTY(int homeTeamScore READ homeTeamScore NOTIFY valuesChanged)
    Q_PROPERTY(int visitingTeamScore READ visitingTeamScore NOTIFY valuesChanged)
    Q_PROPERTY(QString wagerLabel READ wagerLabel NOTIFY valuesChanged)
    Q_PROPERTY(QQmlListProperty<PredictionEventGroup> eventRows READ eventRowsProperty NOTIFY eventRowsChanged)
    Q_PROPERTY(QList<int> scoreOptions READ scoreOptions CONSTANT)
    Q_PROPERTY(bool spinnerVisible READ spinnerVisible NOTIFY spinnerChanged)
    Q_PROPERTY(bool selectingHomeTeam READ selectingHomeTeam NOTIFY spinnerChanged)
    Q_PROPERTY(int selectedScore READ selectedScore NOTIFY spinnerChanged)
    Q_PROPERTY(bool isDirty READ isDirty NOTIFY isDirtyChanged)
public:
    static inline const QString faultMessage = Messages::weAreSorryNoPeriod;
    // With its leading blank, as the busy dialog shows it here.
    static inline const QString submittingMessage = QLatin1Char(' ') + Messages::submitting;
    static constexpr int closingSeconds = 5 * 60;
    static constexpr int highestScore = 10;

    Q_INVOKABLE explicit ChooseScoreView(QObject *parent = nullptr);
    ~ChooseScoreView() override;

    // The stake rule: a new stake in place of an old one is accepted while the
    // member's total stars cover every stake, that one included.
    struct StakeCheck
    {
        qint64 change = 0;
        qint64 remainder = 0;
        bool accepted() const { return remainder >= 0; }
    };
    static StakeCheck checkStake(qint64 points, qint64 pointsOnBet, qint64 oldStake, qint64 newStake);
    static QString refusalMessage(qint64 newStake, qint64 remainder);
    static QString acceptanceMessage(qint64 remainder);

    // When predictions close (kick-off less five minutes) as the refusal shows it:
    // "Sun Dec 27 14:58:00" in that zone; null when the kick-off cannot be read.
    static QString closingTimeText(const QString &matchDatetime, const QTimeZone &zone = QTimeZone::systemTimeZone());

    Ref<Match> match() const { return m_match; }
    Match *matchObject() const { return m_match.data(); }
    QString homeTeamName() const;
    QString visitingTeamName() const;
    Ref<Prediction> prediction() const { return m_prediction; }
    bool hasPrediction() const { return bool(m_prediction); }
    int homeTeamScore() const { return m_prediction ? m_prediction->home_team_score() : 0; }
    int visitingTeamScore() const { return m_prediction ? m_prediction->visiting_team_score() : 0; }
    QString wagerLabel() const;
    std::optional<QList<Ref<EventPredictionType>>> eventPredictionTypes() const { return m_eventPredictionTypes; }
    std::optional<QMap<int, Ref<EventPrediction>>> eventPredictionsDict() const { return m_eventPredictionsDict; }
    Ref<Multiplier> multiplier() const { return m_multiplier; }
    qint64 points() const { return m_points; }
    qint64 pointsOnBet() const { return m_pointsOnBet; }
    bool isDirty() const { return m_isDirty; }
    // Changes not submitted, or a stake or count being typed in its dialog.
    bool holdsUnsentInput() const override;
    bool submitting() const { return m_submitting; }

    QList<PredictionEventGroup *> eventRows() const { return m_rows; }
    QQmlListProperty<PredictionEventGroup> eventRowsProperty();
    // The row of that kind, or nullptr.
    PredictionEventGroup *eventRow(int kindId) const;

    QList<int> scoreOptions() const;
    bool spinnerVisible() const { return m_spinnerVisible; }
    bool selectingHomeTeam() const { return m_selectingHomeTeam; }
    int selectedScore() const { return m_selectedScore; }

    // The controls.
    Q_INVOKABLE void homeTeamScoreBox_clickHandler();
    Q_INVOKABLE void visitingTeamScoreBox_clickHandler();
    Q_INVOKABLE void scoreList_changeHandler(int score);
    Q_INVOKABLE void selectButton_clickHandler();
    Q_INVOKABLE void betBox_clickHandler();
    Q_INVOKABLE void submitBtn_clickHandler();
    Q_INVOKABLE void backButton_clickHandler();
    void onEventPredictionClick(const Ref<EventPredictionType> &kind);

    // The dialogs' answers.
    void betDialog_closeHandler(int bet);
    void eventDialog_closeHandler(const Ref<EventPredictionType> &kind, int count, int bet);

Q_SIGNALS:
    void matchChanged();
    void valuesChanged();
    void eventRowsChanged();
    void spinnerChanged();
    void isDirtyChanged();

protected:
    void onActivate() override;
    void onDeactivate() override;

private:
    void setDirty();
    void openPicker(bool home);
    void writeSelectedScore(int score);

    void getPredictionResult(const ValueObjectListRef &list);
    void getEventPredictionTypesResult(const ValueObjectListRef &list);
    void getEventPredictionsResult(const ValueObjectListRef &list);
    void checkDone();
    void updateEventPredictionGroup();
    void loadFault(const QString &what);

    // Applies the stake rule; true when the stake was accepted.
    bool applyStake(qint64 oldStake, qint64 newStake);
    void sendPrediction();
    void predictionAnswered(const QVariant &answer, const services::CallRef &profile);
    void submitFault();
    void submissionDone();
    void closeProgress();
    void log(const QString &text);

    Ref<Match> m_match;
    Ref<Prediction> m_prediction;
    std::optional<QList<Ref<EventPredictionType>>> m_eventPredictionTypes;
    std::optional<QMap<int, Ref<EventPrediction>>> m_eventPredictionsDict;
    Ref<Multiplier> m_multiplier;
    qint64 m_points = 0;
    qint64 m_pointsOnBet = 0;
    bool m_isDirty = false;
    bool m_selectingHomeTeam = true;
    bool m_spinnerVisible = false;
    int m_selectedScore = 0;
    QList<PredictionEventGroup *> m_rows;
    QPointer<ProgressDialog> m_dialog;
    bool m_submitting = false;
};
