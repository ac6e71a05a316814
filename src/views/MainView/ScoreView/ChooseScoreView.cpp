#include "ChooseScoreView.h"

#include "BetDialog.h"
#include "Config.h"
#include "ConfirmDialog.h"
#include "LocalizedStrings.h"
#include "Member.h"
#include "Messages.h"
#include "PopUpComponent.h"
#include "PredictEventCountDialog.h"
#include "PredictionEventGroup.h"
#include "ProgressDialog.h"
#include "Shell.h"
#include "ViewStack.h"
#include "services/kestrana/Kestrana.h"

#include <QJsonObject>
#include <QLocale>

// With the warning threshold, the debug and info lines of this category stay silent unless a
// logging rule turns them on.
Q_LOGGING_CATEGORY(lcPrediction, "kestrana.prediction", QtWarningMsg)

namespace {
const QString kRowIdPrefix = QStringLiteral("eventPredictionGroup_");

QString text(const char *key)
{
    return LocalizedStrings::getString(QString::fromLatin1(key));
}

// The answer's code compared by value: the text "0" and the number 0 are alike.
std::optional<QString> codeOf(const QJsonObject &answer)
{
    const QJsonValue code = answer.value(QStringLiteral("code"));
    if (code.isString())
        return code.toString();
    // JSON numbers are doubles; 17 significant digits keep distinct values distinct, while whole
    // numbers stay short: 0 gives "0" and -2 gives "-2", the forms compared against below.
    if (code.isDouble())
        return QString::number(code.toDouble(), 'g', 17);
    return std::nullopt;
}

// The code of the form's answer; none unless it is a JSON object carrying one.
std::optional<QString> codeOf(const QVariant &answer)
{
    // Without this test an answer of another type would become an empty map and hide what really
    // arrived.
    if (answer.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return codeOf(QJsonObject::fromVariantMap(answer.toMap()));
}

// Takes the shell as an argument because the submission's handler may log after the screen is
// gone.
void logTo(Shell *shell, const QString &text)
{
    qCDebug(lcPrediction) << text;
    if (shell)
        shell->log(text);
}
} // namespace

ChooseScoreView::ChooseScoreView(QObject *parent)
    : View(parent)
{
    // The total is read once, here, and stays the basis of the stake checks for this screen's
    // life; without a member it is 0 and any raised stake is refused.
    if (const Ref<Member> me = session()->me())
        m_points = me->points();
}

ChooseScoreView::~ChooseScoreView()
{
    closeProgress();
}

QString ChooseScoreView::homeTeamName() const
{
    return m_match && m_match->home_team() ? m_match->home_team()->name() : QString();
}

QString ChooseScoreView::visitingTeamName() const
{
    return m_match && m_match->visiting_team() ? m_match->visiting_team()->name() : QString();
}

QString ChooseScoreView::wagerLabel() const
{
    return QString::number(m_prediction ? m_prediction->wager() : 0);
}

QQmlListProperty<PredictionEventGroup> ChooseScoreView::eventRowsProperty()
{
    // The property reads m_rows directly, so eventRowsChanged() has to follow a change to that
    // list.
    return QQmlListProperty<PredictionEventGroup>(this, &m_rows);
}

PredictionEventGroup *ChooseScoreView::eventRow(int kindId) const
{
    // Rows are found by their text id: kind 7 is looked up as "eventPredictionGroup_7".
    const QString id = kRowIdPrefix + QString::number(kindId);
    for (PredictionEventGroup *row : m_rows) {
        if (row->id() == id)
            return row;
    }
    return nullptr;
}

QList<int> ChooseScoreView::scoreOptions() const
{
    QList<int> options;
    for (int i = 0; i <= highestScore; ++i)
        options.append(i);
    return options;
}

// ---------------------------------------------------------------------------
// Loading

void ChooseScoreView::onActivate()
{
    // Uncovered with changes not sent (kept alive for them): they stay as they are.
    if (m_isDirty)
        return;
    m_match = View::data().toMap().value(QStringLiteral("match")).value<ValueObjectRef>().objectCast<Match>();
    emit matchChanged();
    m_dialog = ProgressDialog::showDialog(Messages::loading);

    const QString token = session()->apiToken();
    const int matchId = m_match ? m_match->id() : 0;
    api()->getMultipliers(token)->onResult(
        this, [this](const Ref<Multiplier> &multiplier) { m_multiplier = multiplier; });
    api()
        ->getPrediction(matchId, token)
        ->onResult(this, [this](const ValueObjectListRef &list) { getPredictionResult(list); })
        ->onFault(this, [this] { loadFault(QStringLiteral("getPrediction")); });
    api()
        ->getEventPredictionTypes(token)
        ->onResult(this, [this](const ValueObjectListRef &list) { getEventPredictionTypesResult(list); })
        ->onFault(this, [this] { loadFault(QStringLiteral("getEventPredictionTypes")); });

    if (const Ref<Member> me = session()->me())
        m_pointsOnBet = qint64(me->points()) - qint64(me->points_net());
}

void ChooseScoreView::onDeactivate()
{
    // Leaving during a load or a submission: nothing of this screen may keep
    // spinning, and its dialogs go with it.
    closeProgress();
    BetDialog::closeDialog();
    PredictEventCountDialog::closeDialog();
    ConfirmDialog::closeDialog();
}

void ChooseScoreView::getPredictionResult(const ValueObjectListRef &list)
{
    Ref<Prediction> prediction = list ? list->valueAs<Prediction>(0) : Ref<Prediction>();
    // No earlier prediction is a normal case: the member starts from 0 - 0 with no stake, bound to
    // this user and match.
    if (!prediction) {
        prediction = ValueObject::create<Prediction>();
        prediction->set_user_id(session()->user_id());
        prediction->set_match_id(m_match ? m_match->id() : 0);
        prediction->set_home_team_score(0);
        prediction->set_visiting_team_score(0);
        prediction->set_wager(0);
    }
    m_prediction = prediction;
    emit valuesChanged();
    checkDone();
}

void ChooseScoreView::getEventPredictionTypesResult(const ValueObjectListRef &list)
{
    QList<Ref<EventPredictionType>> kinds;
    if (list) {
        for (int i = 0; i < list->count(); ++i) {
            if (const Ref<EventPredictionType> kind = list->valueAs<EventPredictionType>(i))
                kinds.append(kind);
        }
    }
    // Stored even when empty: the optional being set is what tells checkDone() that this answer
    // has arrived.
    m_eventPredictionTypes = kinds;
    for (const Ref<EventPredictionType> &kind : std::as_const(kinds)) {
        auto *row = new PredictionEventGroup(kRowIdPrefix + QString::number(kind->id()), kind, this);
        row->setOnClick([this](const Ref<EventPredictionType> &k) { onEventPredictionClick(k); });
        m_rows.append(row);
    }
    emit eventRowsChanged();

    // Asked for only now because updateEventPredictionGroup() fills existing rows; an answer that
    // came before them would have nothing to fill.
    api()
        ->getEventPredictions(session()->apiToken(), QString::number(m_match ? m_match->id() : 0))
        ->onResult(this, [this](const ValueObjectListRef &l) { getEventPredictionsResult(l); })
        ->onFault(this, [this] { loadFault(QStringLiteral("getEventPredictions")); });
    checkDone();
}

void ChooseScoreView::getEventPredictionsResult(const ValueObjectListRef &list)
{
    QMap<int, Ref<EventPrediction>> dict;
    if (list) {
        for (int i = 0; i < list->count(); ++i) {
            // Keyed by event kind, so if a kind occurs twice the later entry replaces the earlier
            // one.
            if (const Ref<EventPrediction> e = list->valueAs<EventPrediction>(i))
                dict.insert(e->event_prediction_type_id(), e);
        }
    }
    m_eventPredictionsDict = dict;
    updateEventPredictionGroup();
    checkDone();
}

void ChooseScoreView::checkDone()
{
    // Tests that each part has arrived, not that it holds anything. A late load answer must not
    // close the dialog that a submission has put up, hence the last condition.
    if (m_prediction && m_eventPredictionTypes && m_eventPredictionsDict && !m_submitting)
        closeProgress();
}

void ChooseScoreView::updateEventPredictionGroup()
{
    if (!m_eventPredictionsDict)
        return;
    for (PredictionEventGroup *row : std::as_const(m_rows)) {
        // The kind's number is the part after the last underscore, so this depends on kRowIdPrefix
        // ending in one. Rows whose kind has no prediction are left as they are.
        const int kindId = row->id().section(QLatin1Char('_'), -1).toInt();
        const auto found = m_eventPredictionsDict->constFind(kindId);
        if (found != m_eventPredictionsDict->cend())
            row->setEventPrediction(*found);
    }
}

void ChooseScoreView::loadFault(const QString &what)
{
    qCInfo(lcPrediction) << what << "failed";
    // The first failure ends the wait. The part that failed stays unset, and the edit handlers
    // that need it return early.
    closeProgress();
    PopUpComponent::showDialog(faultMessage);
    log(QStringLiteral("ChooseScoreView submitFail"));
}

// ---------------------------------------------------------------------------
// Editing

bool ChooseScoreView::holdsUnsentInput() const
{
    const auto open = [](const ModalDialog *d) { return d && d->isOpen(); };
    return m_isDirty || open(BetDialog::dialog()) || open(PredictEventCountDialog::dialog());
}

void ChooseScoreView::setDirty()
{
    // The flag goes up once and is not lowered again in this class; from then on the back button
    // asks before leaving. Opening an editor is enough to raise it.
    if (m_isDirty)
        return;
    m_isDirty = true;
    emit isDirtyChanged();
}

void ChooseScoreView::homeTeamScoreBox_clickHandler()
{
    openPicker(true);
}

void ChooseScoreView::visitingTeamScoreBox_clickHandler()
{
    openPicker(false);
}

void ChooseScoreView::openPicker(bool home)
{
    setDirty();
    if (!m_prediction)
        return;
    // Remembers which side the wheel edits, since its change events carry only a number. Starting
    // from the current score means that confirming without moving the wheel changes nothing.
    m_selectingHomeTeam = home;
    m_selectedScore = home ? m_prediction->home_team_score() : m_prediction->visiting_team_score();
    m_spinnerVisible = true;
    emit spinnerChanged();
}

void ChooseScoreView::scoreList_changeHandler(int score)
{
    // Drops changes that arrive after the wheel has closed and scores outside 0 to 10. Accepted
    // ones are written at once, so the score follows the wheel before it is confirmed.
    if (!m_spinnerVisible || score < 0 || score > highestScore)
        return;
    m_selectedScore = score;
    emit spinnerChanged();
    writeSelectedScore(score);
}

void ChooseScoreView::selectButton_clickHandler()
{
    if (!m_spinnerVisible)
        return;
    m_spinnerVisible = false;
    emit spinnerChanged();
    writeSelectedScore(m_selectedScore);
}

void ChooseScoreView::writeSelectedScore(int score)
{
    if (!m_prediction)
        return;
    if (m_selectingHomeTeam)
        m_prediction->set_home_team_score(score);
    else
        m_prediction->set_visiting_team_score(score);
    emit valuesChanged();
}

ChooseScoreView::StakeCheck ChooseScoreView::checkStake(
    qint64 points, qint64 pointsOnBet, qint64 oldStake, qint64 newStake)
{
    StakeCheck check;
    // Only the difference counts, as the old stake is already part of pointsOnBet. With 100
    // points, 30 on bet and a stake going from 10 to 25, the change is 15 and 55 remain. Going to
    // 90 instead gives a change of 80 and a remainder of -10, which is refused.
    check.change = newStake - oldStake;
    check.remainder = points - (pointsOnBet + check.change);
    return check;
}

QString ChooseScoreView::refusalMessage(qint64 newStake, qint64 remainder)
{
    // The remainder is negative here, so adding it to the refused stake gives the most that could
    // have been placed: 90 and -10 give 80.
    return text("NOT.ENOUGH.STARS.YOU.PLACED") + QLatin1Char(' ') + QString::number(newStake) + QLatin1Char(' ')
        + text("STARS") + QStringLiteral(", ") + text("YOU.HAVE") + QLatin1Char(' ')
        + QString::number(newStake + remainder) + QLatin1Char(' ') + text("STARS") + QLatin1Char(' ')
        + text("REMAINING") + QLatin1Char('.');
}

QString ChooseScoreView::acceptanceMessage(qint64 remainder)
{
    return text("YOU.HAVE") + QLatin1Char(' ') + QString::number(remainder) + QLatin1Char(' ') + text("STARS")
        + QLatin1Char(' ') + text("REMAINING") + QLatin1Char('.');
}

bool ChooseScoreView::applyStake(qint64 oldStake, qint64 newStake)
{
    const StakeCheck check = checkStake(m_points, m_pointsOnBet, oldStake, newStake);
    // A refusal leaves the running total alone, so callers must stop on false and keep the old
    // stake; otherwise total and stakes would drift apart.
    if (!check.accepted()) {
        PopUpComponent::showDialog(refusalMessage(newStake, check.remainder));
        return false;
    }
    m_pointsOnBet += check.change;
    PopUpComponent::showDialog(acceptanceMessage(check.remainder));
    return true;
}

void ChooseScoreView::betBox_clickHandler()
{
    setDirty();
    if (!m_prediction)
        return;
    // The dialog can answer after this screen has been destroyed, so its callback holds a guarded
    // pointer instead of a bare this.
    BetDialog::showDialog(
        m_prediction,
        [self = QPointer<ChooseScoreView>(this)](int bet) {
            if (self)
                self->betDialog_closeHandler(bet);
        },
        m_multiplier);
}

void ChooseScoreView::betDialog_closeHandler(int bet)
{
    if (!m_prediction)
        return;
    // The old wager has to be read before it is overwritten below, because the change is worked
    // out from it.
    if (!applyStake(m_prediction->wager(), bet))
        return;
    m_prediction->set_wager(bet);
    emit valuesChanged();
}

void ChooseScoreView::onEventPredictionClick(const Ref<EventPredictionType> &kind)
{
    setDirty();
    if (!m_eventPredictionsDict || !kind)
        return;
    // For a kind without a prediction the lookup yields a null reference and adds nothing to the
    // map.
    PredictEventCountDialog::showDialog(kind, m_eventPredictionsDict->value(kind->id()),
        [self = QPointer<ChooseScoreView>(this)](const Ref<EventPredictionType> &k, int count, int bet) {
            if (self)
                self->eventDialog_closeHandler(k, count, bet);
        });
}

void ChooseScoreView::eventDialog_closeHandler(const Ref<EventPredictionType> &kind, int count, int bet)
{
    if (!m_eventPredictionsDict || !kind)
        return;
    Ref<EventPrediction> entry = m_eventPredictionsDict->value(kind->id());
    if (!applyStake(entry ? entry->wager() : 0, bet))
        return;
    // Created only after the stake was accepted, so a refused first stake leaves no empty entry to
    // be submitted.
    if (!entry) {
        entry = ValueObject::create<EventPrediction>();
        entry->set_event_prediction_type_id(kind->id());
        m_eventPredictionsDict->insert(kind->id(), entry);
    }
    entry->set_count(count);
    entry->set_wager(bet);
    updateEventPredictionGroup();
}

// ---------------------------------------------------------------------------
// Leaving

void ChooseScoreView::backButton_clickHandler()
{
    ViewStack *stack = navigator();
    // A second click while the screen is already leaving would otherwise pop the view beneath it.
    if (!stack || stack->activeView() != this)
        return;
    if (!m_isDirty) {
        stack->popView();
        return;
    }
    // The answer comes later, so the callback checks again that the screen still exists and is
    // still on top.
    ConfirmDialog::showDialog(ConfirmDialog::question, [self = QPointer<ChooseScoreView>(this)] {
        if (self && self->navigator() && self->navigator()->activeView() == self)
            self->navigator()->popView();
    });
}

// ---------------------------------------------------------------------------
// Submission

QString ChooseScoreView::closingTimeText(const QString &matchDatetime, const QTimeZone &zone)
{
    QDateTime kickoff = QDateTime::fromString(matchDatetime, Qt::ISODateWithMs);
    // The null text tells the caller to leave the closing time out of its message.
    if (!kickoff.isValid())
        return {};
    // A kick-off at 15:03:00 closes at 14:58:00, shown in the wanted zone, or in UTC if that zone
    // is invalid.
    const QDateTime closing = kickoff.addSecs(-closingSeconds).toTimeZone(zone.isValid() ? zone : QTimeZone::utc());
    const QLocale c = QLocale::c();
    const QDate date = closing.date();
    // Whole minutes, split into hours and minutes with the sign set apart: -330 gives "GMT-0530".
    const int offset = closing.offsetFromUtc() / 60;
    const QString offsetText = QStringLiteral("GMT%1%2%3")
                                   .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                                   .arg(qAbs(offset) / 60, 2, 10, QLatin1Char('0'))
                                   .arg(qAbs(offset) % 60, 2, 10, QLatin1Char('0'));
    const QString full = QStringList { c.dayName(date.dayOfWeek(), QLocale::ShortFormat),
        c.monthName(date.month(), QLocale::ShortFormat), QString::number(date.day()),
        closing.time().toString(QStringLiteral("HH:mm:ss")), offsetText, QString::number(date.year()) }
                             .join(QLatin1Char(' '));
    // With a two-digit day, weekday, month, day and time fill exactly 19 characters, so the cut
    // drops the offset and the year. The C locale keeps the names in English whatever the device's
    // language.
    return full.left(19);
}

void ChooseScoreView::submitBtn_clickHandler()
{
    log(QStringLiteral("ChooseScoreView submit"));
    if (!m_prediction || m_submitting)
        return;
    // Set before sending: it blocks a second submission and keeps checkDone() from closing the
    // dialog shown next.
    m_submitting = true;
    m_dialog = ProgressDialog::showDialog(submittingMessage);
    sendPrediction();
}

void ChooseScoreView::sendPrediction()
{
    services::Kestrana *server = api();
    // The first result handler uses these locals and not the screen's members, since it may run
    // after the screen is gone. The guarded pointer lets it notice that the session object has
    // gone as well.
    const QPointer<Config> config = session();
    Shell *shell = app();
    const QList<Ref<EventPrediction>> events
        = m_eventPredictionsDict ? m_eventPredictionsDict->values() : QList<Ref<EventPrediction>>();
    const services::CallRef call = server->submitPrediction(config->apiToken(), m_prediction->home_team_score(),
        m_prediction->visiting_team_score(), m_prediction->match_id(), m_prediction->wager(), events);

    // The submission outlives the screen: once the server has taken the stakes the
    // member's stars are read again, whether or not this screen is still there.
    // The shell owns the server interface, so both are alive while it is.
    auto profile = QSharedPointer<services::CallRef>::create();
    call->onResult(server, [server, config, shell, profile](const QVariant &answer) {
        // An answer without a code is an empty optional, which also differs from "0", so it stops
        // here too.
        if (codeOf(answer) != QLatin1String("0") || !config)
            return;
        logTo(shell, QStringLiteral("ChooseScoreView submitSuccess"));
        if (shell)
            shell->passCheckPoint(QStringLiteral("PREDICTION_SUBMITTED"));
        *profile = server->getProfile(config->apiToken());
        (*profile)->onResult(server, [config](const Ref<Member> &member) {
            if (member && config)
                config->setMe(member);
        });
    });
    // Handlers run in the order attached: the profile call exists by now.
    call->onResult(this, [this, profile](const QVariant &answer) { predictionAnswered(answer, *profile); })
        ->onFault(this, [this](const services::Fault &fault) {
            qCInfo(lcPrediction).noquote() << "the prediction form failed:" << fault.message;
            submitFault();
        });
}

void ChooseScoreView::predictionAnswered(const QVariant &result, const services::CallRef &profile)
{
    // Three outcomes: no code counts as a failed submission, "0" as accepted, and any other code
    // as a refusal explained by the server's message.
    const std::optional<QString> code = codeOf(result);
    if (!code) {
        qCInfo(lcPrediction) << "the prediction form's answer carries no code";
        submitFault();
        return;
    }
    // On success m_submitting stays set, so nothing can be sent again while the profile loads. A
    // failed profile request finishes the same way, because the prediction itself was accepted.
    if (*code == QLatin1String("0")) {
        // The busy dialog stays until the profile is in and the screen goes.
        if (profile)
            profile->onResult(this, [this] { submissionDone(); })->onFault(this, [this] { submissionDone(); });
        else
            submissionDone();
        return;
    }
    closeProgress();
    m_submitting = false;
    QString message = QJsonObject::fromVariantMap(result.toMap()).value(QStringLiteral("message")).toString();
    // This code's message gets a second line with the closing time, such as "(Sun Dec 27
    // 14:58:00)", when the kick-off can be read.
    if (*code == QLatin1String("-2")) {
        const QString closing = m_match ? closingTimeText(m_match->match_datetime()) : QString();
        if (!closing.isNull())
            message += QStringLiteral("\n(") + closing + QLatin1Char(')');
    }
    PopUpComponent::showDialog(message.isEmpty() ? faultMessage : message);
}

void ChooseScoreView::submitFault()
{
    closeProgress();
    // Lowered so that the member can submit again; the edited values are still in place.
    m_submitting = false;
    PopUpComponent::showDialog(faultMessage);
    log(QStringLiteral("ChooseScoreView submitFail"));
}

void ChooseScoreView::submissionDone()
{
    closeProgress();
    ViewStack *stack = navigator();
    // The member may have moved on while the profile was loading, and popping then would remove
    // another view.
    if (stack && stack->activeView() == this)
        stack->popView();
}

void ChooseScoreView::closeProgress()
{
    // The guarded pointer is null once the dialog is destroyed, and it is cleared below, so the
    // several paths that end here may call this repeatedly.
    if (m_dialog)
        m_dialog->close();
    m_dialog = nullptr;
}

void ChooseScoreView::log(const QString &text)
{
    logTo(View::app(), text);
}
