// The prediction screen and its dialogs: what an activation loads and when the
// busy dialog goes, the stake rule, the dialogs' refusals, the form that goes to
// the server and what each answer leads to; and one prediction made through the
// real window, from the match list to the stars in the side menu.
#include "AppWindow.h"
#include "BetDialog.h"
#include "ChooseScoreView.h"
#include "Config.h"
#include "ConfirmDialog.h"
#include "DevServer.h"
#include "EventPrediction.h"
#include "EventPredictionType.h"
#include "FakeAnalytics.h"
#include "Kestrana.h"
#include "LocalizedStrings.h"
#include "LookHelpers.h"
#include "Match.h"
#include "Member.h"
#include "ModalDialog.h"
#include "Multiplier.h"
#include "PopUpComponent.h"
#include "PredictEventCountDialog.h"
#include "Prediction.h"
#include "PredictionEventGroup.h"
#include "ProgressDialog.h"
#include "Screens.h"
#include "SideMenuEffect.h"
#include "TestEnvironment.h"
#include "TimezoneDialog.h"
#include "ViewStack.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTimeZone>

namespace {
using devserver::DevServer;

// Method, blank and path: the form in which the server's calls for delays, forced answers and
// logged requests name a route.
const QString kMultipliers = QStringLiteral("GET multipliers");
const QString kPrediction = QStringLiteral("GET predictions");
const QString kKinds = QStringLiteral("GET event_prediction_types");
const QString kEventPredictions = QStringLiteral("GET event_predictions");
const QString kSubmit = QStringLiteral("POST predictions");
const QString kProfile = QStringLiteral("GET members/profile");
// One text for two cases: a failed load in loadFaults() and a submission answer that can't be used
// in answers().
const QString kFault = QStringLiteral("We're sorry but something went wrong");

// Looks the text up as the application does, so expectations follow the string table and not a
// wording fixed here.
QString str(const char *key)
{
    return LocalizedStrings::getString(QString::fromLatin1(key));
}

// Empty when there is no dialog and also when it exists but is closed, so tests can wait for a
// text or check that none is up.
QString messageShown()
{
    PopUpComponent *p = PopUpComponent::dialog();
    return p && p->isOpen() ? p->messageText() : QString();
}

// Both halves are needed: the dialog may be absent, and one that exists need not be open.
bool progressShown()
{
    ProgressDialog *d = ProgressDialog::dialog();
    return d && d->isOpen();
}

QString progressText()
{
    return progressShown() ? ProgressDialog::dialog()->messageText() : QString();
}

// Tests that look at the closing time pass their own kick-off; the others use the default, for
// which just the id matters.
Ref<Match> matchRecord(int id, const QString &datetime = QStringLiteral("2030-06-01T15:00:00+00:00"))
{
    auto match = ValueObject::create<Match>();
    match->set_id(id);
    match->set_state(QStringLiteral("open"));
    match->set_match_datetime(datetime);
    return match;
}

// A signed-in member on the prediction screen of one match, over the landing
// screen; the server's member holds the stars given.
struct PredictionFixture
{
    // Declared first because the constructor body and member() both draw on its server.
    TestEnvironment env;
    Kestrana *app = nullptr;

    // A negative number of points leaves the server's own stars as they are. With points given,
    // both numbers are set, and this has to happen before member() copies them into the session.
    explicit PredictionFixture(int points = -1, int pointsNet = -1)
    {
        app = env.app();
        if (points >= 0)
            env.server().setMemberPoints(points, pointsNet);
        Config *config = Config::getInstance();
        config->setApiToken(env.server().issueTokenForTests());
        // newPredictionForAMatchNotYetPredicted() expects this id as the user of a prediction made
        // on the screen.
        config->setUser_id(501);
        config->setMe(member());
        app->goToMain();
        env.advance(100);
        TimezoneDialog::closeDialog();
        // Clears what the way to the landing screen has caused, so request counts and event lists
        // start from zero when a test opens the prediction screen.
        env.server().clearLog();
        env.analytics->clear();
    }

    // Copies the server's stars so that both sides agree at the start. The screen takes the
    // difference of the two numbers as stars on bet: 100 and 70 give 30.
    Ref<Member> member()
    {
        auto m = ValueObject::create<Member>();
        m->set_first_name(QStringLiteral("Alex"));
        m->set_points(env.server().memberPoints());
        m->set_points_net(env.server().memberPointsNet());
        m->set_time_zone(QStringLiteral("London"));
        return m;
    }

    // Returns once the screen is active, which can be well before its answers are in. Use this one
    // to look at the load itself, or to give the match a kick-off of its own, and loaded() for the
    // rest.
    ChooseScoreView *open(const Ref<Match> &match)
    {
        View *v = app->mainNav()->pushView(ViewStack::viewClass(Screens::ChooseScoreView),
            QVariantMap { { QStringLiteral("match"), QVariant::fromValue(ValueObjectRef(match)) } });
        auto *view = qobject_cast<ChooseScoreView *>(v);
        if (view && !QTest::qWaitFor([view] { return view->isActive(); }, 5000))
            return nullptr;
        return view;
    }
    ChooseScoreView *open(int matchId) { return open(matchRecord(matchId)); }

    // Open and loaded: the busy dialog has gone.
    ChooseScoreView *loaded(int matchId)
    {
        // The multipliers are no part of this condition, so a test that needs them has to wait for
        // them itself. If the prediction or the event predictions don't arrive, the wait runs out
        // after five seconds and the result is null.
        ChooseScoreView *view = open(matchId);
        if (!view
            || !QTest::qWaitFor(
                [view] { return view->prediction() && view->eventPredictionsDict() && !progressShown(); }, 5000))
            return nullptr;
        return view;
    }

    // The cast lets QCOMPARE take the result next to plain int literals, since it wants both sides
    // of one type.
    int requests(const QString &route) { return int(env.server().requestsFor(route).size()); }
};

// Closes the acceptance or refusal message a stake leaves open.
void dismissMessage()
{
    // Does nothing when no message was ever put up, so it can be called before the first stake as
    // well.
    if (PopUpComponent *p = PopUpComponent::dialog())
        p->buttonClicked();
}

// One stake through its dialog: "s25" stakes 25 on the score, "e1:4:20" counts 4
// of kind 1 with 20 stars on it.
void stake(ChooseScoreView *view, const QString &step)
{
    // A failed check in this helper returns from the helper alone; the test is marked as failed
    // but its function goes on.
    if (step.startsWith(QLatin1Char('s'))) {
        view->betBox_clickHandler();
        BetDialog *d = BetDialog::dialog();
        QVERIFY(d);
        d->setBetValue(step.mid(1));
        d->onOK();
        return;
    }
    // For "e1:4:20" the part after the letter splits into "1", "4" and "20": kind, count and
    // stake.
    const QStringList parts = step.mid(1).split(QLatin1Char(':'));
    // Null for a kind without a row, hence the check before the click.
    PredictionEventGroup *row = view->eventRow(parts.at(0).toInt());
    QVERIFY(row);
    row->click();
    PredictEventCountDialog *d = PredictEventCountDialog::dialog();
    QVERIFY(d);
    d->setCountValue(parts.at(1));
    d->setBetValue(parts.at(2));
    d->onOK();
}

// The point is in scene coordinates, which is what the mouse functions expect when they are given
// the window.
QPoint centreOf(QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

} // namespace

// Most tests build a PredictionFixture, open the screen on a match of the development server and
// drive it through its handlers; the two dialog tests do without a server, and the last two work
// on a real window. Forced answers, delays and faults are set before the request they are meant
// for. Since answers arrive through the event loop, tests wait with QTRY checks, and drain the
// network before claiming that something did not happen.
class TestPrediction : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    // Loading
    void activationLoadsEverything();
    void busyDialogWaitsForTheLastOfThree_data();
    void busyDialogWaitsForTheLastOfThree();
    void newPredictionForAMatchNotYetPredicted();
    void firstPredictionAndLastOfAKind();
    void loadFaults_data();
    void loadFaults();
    void eventPredictionsWaitForTheKinds();
    void leavingDuringTheLoadClosesTheBusyDialog();
    void dialogsGoWithTheScreen_data();
    void dialogsGoWithTheScreen();

    // Editing
    void scorePicker();
    void stakeRule_data();
    void stakeRule();
    void refusedEventStakeChangesNothing();
    void betDialog_data();
    void betDialog();
    void eventCountDialog_data();
    void eventCountDialog();
    void eventCountDialogStartsAfresh();
    void backControl();

    // Submission
    void formAsSent();
    void formBytesOnTheWire();
    void closingTime_data();
    void closingTime();
    void answers_data();
    void answers();
    void oneSubmissionAtATime();
    void profileFaultAfterSuccessStillPops();
    void answerAfterTheScreenWentIsDropped();
    void lateMatchIsRefusedByTheServer();

    // Through the window
    void leaveQuestionIsTheSameInEveryLanguage_data();
    void leaveQuestionIsTheSameInEveryLanguage();
    void throughTheWindow_data();
    void throughTheWindow();
};

// The dialogs are reached through static functions and not through a fixture, so a test that stops
// early leaves them behind. Closing all six kinds keeps one failure from spilling into the next
// test.
void TestPrediction::cleanup()
{
    BetDialog::closeDialog();
    PredictEventCountDialog::closeDialog();
    ConfirmDialog::closeDialog();
    PopUpComponent::closeDialog();
    ProgressDialog::closeDialog();
    TimezoneDialog::closeDialog();
    TestEnvironment::settle();
}

// ---------------------------------------------------------------------------
// Loading

void TestPrediction::activationLoadsEverything()
{
    PredictionFixture f;
    ChooseScoreView *view = f.open(DevServer::kOpenMatchId);
    QVERIFY(view);
    // Read right after activation, with no waiting: the busy dialog must be up from the start of
    // the load.
    QCOMPARE(progressText(), QStringLiteral("Loading.."));
    QTRY_VERIFY(!progressShown());
    // Needs a wait of its own, because the busy dialog closes without regard to the multipliers.
    QTRY_VERIFY(view->multiplier());

    QCOMPARE(f.requests(kMultipliers), 1);
    QCOMPARE(f.requests(kKinds), 1);
    const auto prediction = f.env.server().requestsFor(kPrediction);
    QCOMPARE(prediction.size(), 1);
    QCOMPARE(prediction.first().queryValue(QStringLiteral("match_id")), QString::number(DevServer::kOpenMatchId));
    const auto events = f.env.server().requestsFor(kEventPredictions);
    QCOMPARE(events.size(), 1);
    QCOMPARE(events.first().queryValue(QStringLiteral("match_id")), QString::number(DevServer::kOpenMatchId));

    // The member's stored prediction: 2-1 with 25 stars; corner kicks 10, the
    // first goal's minute 23.
    QCOMPARE(view->homeTeamScore(), 2);
    QCOMPARE(view->visitingTeamScore(), 1);
    QCOMPARE(view->wagerLabel(), QStringLiteral("25"));
    QCOMPARE(view->multiplier()->both(), 10);
    // Stars on bet are the member's stars less the net stars, widened to 64 bits to match the type
    // of the view's result.
    QCOMPARE(view->pointsOnBet(), qint64(f.env.server().memberPoints() - f.env.server().memberPointsNet()));
    QCOMPARE(view->points(), qint64(f.env.server().memberPoints()));

    // One row per kind, in the server's order.
    const QJsonArray kinds = QJsonDocument::fromJson([&] {
        // Reads the list of kinds from the server's own data file, so a kind added there needs no
        // change here. The macro must be a string literal, as it is joined with the file name at
        // compile time.
        QFile file(QStringLiteral(KESTRANA_DEVSERVER_DATA "/event_prediction_types.json"));
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }())
                                 .array();
    QCOMPARE(view->eventRows().size(), kinds.size());
    // The row's id is a fixed prefix plus the kind's id, not its position: the row of kind 11 is
    // "eventPredictionGroup_11" wherever it stands.
    for (int i = 0; i < kinds.size(); ++i)
        QCOMPARE(view->eventRows().at(i)->id(),
            QStringLiteral("eventPredictionGroup_") + QString::number(kinds.at(i)[QStringLiteral("id")].toInt()));
    QCOMPARE(view->eventRow(1)->countText(), QStringLiteral("10"));
    QCOMPARE(view->eventRow(11)->countText(), QStringLiteral("23"));
    // Kind 2 has no stored event prediction, so its row shows the invitation to predict instead of
    // a number.
    QCOMPARE(view->eventRow(2)->countText(), str("PREDICT"));
    // Filling the screen from the answers must not count as an edit, or the back control would ask
    // its question on an untouched screen.
    QVERIFY(!view->isDirty());
}

void TestPrediction::busyDialogWaitsForTheLastOfThree_data()
{
    QTest::addColumn<QString>("slow");
    QTest::newRow("prediction last") << kPrediction;
    // The event predictions are requested once the kinds are in, so delaying the kinds pushes both
    // of them behind the prediction.
    QTest::newRow("kinds last") << kKinds;
    QTest::newRow("event predictions last") << kEventPredictions;
}

// Whichever of the three answers comes last closes the busy dialog; the
// multipliers are not waited for.
void TestPrediction::busyDialogWaitsForTheLastOfThree()
{
    QFETCH(QString, slow);
    PredictionFixture f;
    // The delay makes the chosen answer arrive after the others.
    f.env.server().setDelay(slow, 300);
    // The multipliers are held back for the whole test, so the busy dialog can close only if it
    // doesn't depend on them.
    f.env.server().setNoAnswer(kMultipliers);
    QPointer<ChooseScoreView> view;
    int closings = 0;
    bool completeWhenClosed = false;
    // The connection below lives as long as this object. Declared after the variables the lambda
    // captures by reference, it is destroyed before them, so the lambda can't run on dead
    // variables.
    QObject context;
    QObject::connect(PopUpManager::instance(), &PopUpManager::dialogClosed, &context, [&](ModalDialog *d) {
        // Asks the stack for the view, because the variable above is still null until open()
        // returns and the dialog may close before that.
        auto *v = qobject_cast<ChooseScoreView *>(f.app->mainNav()->activeView());
        if (!qobject_cast<ProgressDialog *>(d) || !v)
            return;
        ++closings;
        // Recorded at the moment of closing. Looked at later, the three parts would be there even
        // if the dialog had gone too early.
        completeWhenClosed = v->prediction() && v->eventPredictionTypes() && v->eventPredictionsDict();
    });
    view = f.open(DevServer::kOpenMatchId);
    QVERIFY(view);
    QVERIFY(progressShown());
    QTRY_VERIFY(!progressShown());
    // A second closing would mean that the busy dialog had been reopened or closed piecemeal
    // during the load.
    QCOMPARE(closings, 1);
    QVERIFY(completeWhenClosed);
    QVERIFY(!view->multiplier());
    // Without multipliers the stake dialog opens all the same, without them.
    view->betBox_clickHandler();
    QVERIFY(BetDialog::dialog());
    QVERIFY(!BetDialog::dialog()->multiplier());
}

void TestPrediction::newPredictionForAMatchNotYetPredicted()
{
    PredictionFixture f;
    ChooseScoreView *view = f.loaded(DevServer::kOpenFreeMatchId);
    QVERIFY(view);
    const Ref<Prediction> p = view->prediction();
    QCOMPARE(p->match_id(), DevServer::kOpenFreeMatchId);
    // The user comes from the session that the fixture set up.
    QCOMPARE(p->user_id(), 501);
    QCOMPARE(p->home_team_score(), 0);
    QCOMPARE(p->visiting_team_score(), 0);
    QCOMPARE(p->wager(), 0);
    // Id 0 goes with a prediction made on the screen, which has no record on the server yet.
    QCOMPARE(p->id(), 0);
    QVERIFY(view->eventPredictionsDict()->isEmpty());
    view->betBox_clickHandler();
    // A stake of 0 leaves the field empty instead of showing "0".
    QCOMPARE(BetDialog::dialog()->betValue(), QString());
}

// Of two score predictions the first is used; of two event predictions of one
// kind the later one, which alone is shown and sent again.
void TestPrediction::firstPredictionAndLastOfAKind()
{
    PredictionFixture f;
    // The two records differ in score and stake, so the checks can tell which was used: 3-2 with
    // 5, not 0-0 with 9.
    f.env.server().setForcedBody(kPrediction,
        R"([{"match_id":206,"home_team_score":3,"visiting_team_score":2,"wager":5},)"
        R"({"match_id":206,"home_team_score":0,"visiting_team_score":0,"wager":9}])");
    // Both records are of kind 2. The later one, with count 7 and stake 8, replaces the earlier
    // one in the dictionary.
    f.env.server().setForcedBody(kEventPredictions,
        R"([{"id":1,"event_prediction_type_id":2,"count":4,"wager":6},)"
        R"({"id":2,"event_prediction_type_id":2,"count":7,"wager":8}])");
    ChooseScoreView *view = f.loaded(DevServer::kOpenMatchId);
    QVERIFY(view);
    QCOMPARE(view->homeTeamScore(), 3);
    QCOMPARE(view->wagerLabel(), QStringLiteral("5"));
    QCOMPARE(view->eventPredictionsDict()->size(), 1);
    QCOMPARE(view->eventRow(2)->countText(), QStringLiteral("7"));
    view->submitBtn_clickHandler();
    QTRY_COMPARE(f.requests(kSubmit), 1);
    const devserver::LoggedRequest sent = f.env.server().requestsFor(kSubmit).first();
    QCOMPARE(sent.formValue(QStringLiteral("event_predictions[0][count]")), QStringLiteral("7"));
    QCOMPARE(sent.formValue(QStringLiteral("event_predictions[0][wager]")), QStringLiteral("8"));
    // The replaced record must not travel along as a second triple.
    QVERIFY(!sent.hasForm(QStringLiteral("event_predictions[1][count]")));
    QCOMPARE(sent.formValue(QStringLiteral("wager")), QStringLiteral("5"));
}

void TestPrediction::loadFaults_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<bool>("message");
    QTest::newRow("prediction") << kPrediction << true;
    QTest::newRow("kinds") << kKinds << true;
    QTest::newRow("event predictions") << kEventPredictions << true;
    // Missing multipliers are passed over in silence: no message and no failure event.
    QTest::newRow("multipliers") << kMultipliers << false;
}

// A load fault closes the busy dialog and says so; what did not arrive stays
// absent, and the controls that need it open nothing.
void TestPrediction::loadFaults()
{
    QFETCH(QString, route);
    QFETCH(bool, message);
    PredictionFixture f;
    f.env.server().setForcedStatus(route, 500);
    ChooseScoreView *view = f.open(DevServer::kOpenMatchId);
    QVERIFY(view);
    QTRY_VERIFY(!progressShown());
    QTRY_COMPARE(f.requests(kMultipliers), 1);
    // Waiting for the busy dialog is not enough, since a fault closes it while other answers may
    // still be on their way. The checks below say that things are absent, which holds only once
    // the network is quiet.
    QVERIFY(f.env.drainNetwork()); // the other answers of the load
    QCOMPARE(messageShown(), message ? kFault : QString());
    // A failed load is logged under the same event name as a failed submission.
    QCOMPARE(f.env.events().contains(QStringLiteral("ChooseScoreView submitFail")), message);
    dismissMessage();

    // Without a prediction the picker, the stake dialog and the form have nothing to work on. The
    // submit tap is still logged, but no request goes out.
    if (route == kPrediction) {
        QVERIFY(!view->prediction());
        view->homeTeamScoreBox_clickHandler();
        QVERIFY(!view->spinnerVisible());
        view->betBox_clickHandler();
        QVERIFY(!BetDialog::dialog());
        view->submitBtn_clickHandler();
        QVERIFY(f.env.events().contains(QStringLiteral("ChooseScoreView submit")));
        QVERIFY(!progressShown());
        QCOMPARE(f.requests(kSubmit), 0);
    } else if (route == kKinds) {
        QVERIFY(view->eventRows().isEmpty());
        // The request for event predictions hangs on the answer with the kinds, so a fault there
        // means it is not sent at all.
        QCOMPARE(f.requests(kEventPredictions), 0);
    } else if (route == kEventPredictions) {
        QVERIFY(!view->eventPredictionsDict());
        QVERIFY(!view->eventRows().isEmpty());
        // The rows come from the kinds and so exist, but without the dictionary of event
        // predictions a click opens no dialog. The click still marks the screen as touched.
        view->eventRows().first()->click();
        QVERIFY(!PredictEventCountDialog::dialog());
        QVERIFY(view->isDirty());
    } else {
        QVERIFY(!view->multiplier());
        QVERIFY(view->prediction());
    }
}

void TestPrediction::eventPredictionsWaitForTheKinds()
{
    {
        PredictionFixture f;
        f.env.server().setNoAnswer(kKinds);
        ChooseScoreView *view = f.open(DevServer::kOpenMatchId);
        QVERIFY(view);
        QTRY_VERIFY(view->prediction());
        // The one held request is the one for the kinds. Waiting for it makes sure it has reached
        // the server before the rest is drained.
        QTRY_COMPARE(f.env.server().heldRequestCount(), 1);
        QVERIFY(f.env.drainAllButHeld());
        // Everything but the held request has been answered by now, so a count of zero is final
        // and not just early.
        QCOMPARE(f.requests(kEventPredictions), 0);
        QVERIFY(progressShown());
    }

    // An empty list of kinds still asks for the member's event predictions (one
    // application at a time: the first world goes before the second is made).
    PredictionFixture g;
    g.env.server().setForcedBody(kKinds, "[]");
    ChooseScoreView *other = g.loaded(DevServer::kOpenMatchId);
    QVERIFY(other);
    QVERIFY(other->eventRows().isEmpty());
    QCOMPARE(g.requests(kEventPredictions), 1);
    // The stored event predictions are kept even though no row can show them; formAsSent() depends
    // on this for kinds missing from the list.
    QCOMPARE(other->eventPredictionsDict()->size(), 2);
}

void TestPrediction::leavingDuringTheLoadClosesTheBusyDialog()
{
    PredictionFixture f;
    // The held answer keeps the busy dialog up, so leaving the screen is the one thing here that
    // can close it.
    f.env.server().setNoAnswer(kPrediction);
    QPointer<ChooseScoreView> view = f.open(DevServer::kOpenMatchId);
    QVERIFY(view);
    QVERIFY(progressShown());
    f.app->pushMainNavTo(Screens::PrizesView);
    // The comma runs settle() on every try before the pointer is tested, and the extra parentheses
    // keep the macro from reading the comma as a separator. The QPointer turns null when the view
    // is destroyed.
    QTRY_VERIFY((TestEnvironment::settle(), !view));
    QVERIFY(!progressShown());
    f.env.server().reset(); // the held answer goes nowhere
    QVERIFY(f.env.drainNetwork());
    // An answer or its failure that comes after the screen has gone must not bring up a message.
    QVERIFY(messageShown().isEmpty());
}

void TestPrediction::dialogsGoWithTheScreen_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::newRow("stake") << "bet";
    QTest::newRow("event count") << "count";
    QTest::newRow("leave confirmation") << "confirm";
}

// Another screen taking the place of this one (a push, the side menu) takes the
// screen's open dialog with it.
void TestPrediction::dialogsGoWithTheScreen()
{
    QFETCH(QString, dialog);
    PredictionFixture f;
    QPointer<ChooseScoreView> view = f.loaded(DevServer::kOpenMatchId);
    QVERIFY(view);
    if (dialog == QLatin1String("bet"))
        view->betBox_clickHandler();
    else if (dialog == QLatin1String("count"))
        view->eventRows().first()->click();
    else
        ConfirmDialog::showDialog(ConfirmDialog::question, {});
    // Makes sure that one dialog really is open; otherwise the last check would pass without
    // proving anything.
    QCOMPARE(PopUpManager::instance()->openCount(), 1);
    f.app->pushMainNavTo(Screens::PrizesView);
    QTRY_VERIFY((TestEnvironment::settle(), !view));
    QVERIFY(!BetDialog::dialog() && !PredictEventCountDialog::dialog() && !ConfirmDialog::dialog());
}

// ---------------------------------------------------------------------------
// Editing

void TestPrediction::scorePicker()
{
    PredictionFixture f;
    ChooseScoreView *view = f.loaded(DevServer::kOpenMatchId);
    QVERIFY(view);
    QCOMPARE(view->scoreOptions(), (QList<int> { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 }));
    view->visitingTeamScoreBox_clickHandler();
    QVERIFY(view->spinnerVisible());
    QVERIFY(!view->selectingHomeTeam());
    // The picker starts from the visiting side's current score, 1 in the stored 2-1.
    QCOMPARE(view->selectedScore(), 1);
    view->scoreList_changeHandler(7);
    // The choice is in the prediction before the select button is used; the button's handler then
    // closes the picker.
    QCOMPARE(view->prediction()->visiting_team_score(), 7); // at once
    // One past the last choice, 10. The value is ignored, not pulled back to 10.
    view->scoreList_changeHandler(11); // not a choice
    QCOMPARE(view->prediction()->visiting_team_score(), 7);
    view->selectButton_clickHandler();
    QVERIFY(!view->spinnerVisible());
    QCOMPARE(view->visitingTeamScore(), 7);
    // Choosing for one side leaves the other side's score alone.
    QCOMPARE(view->homeTeamScore(), 2);

    view->homeTeamScoreBox_clickHandler();
    QVERIFY(view->selectingHomeTeam());
    QCOMPARE(view->selectedScore(), 2);
    view->scoreList_changeHandler(10);
    view->selectButton_clickHandler();
    QCOMPARE(view->homeTeamScore(), 10);
    QCOMPARE(view->visitingTeamScore(), 7);
}

// In each row the steps run in order, and the last one is judged. Stars on bet start at points
// less net points, 30 for the rows with 100 and 70.
void TestPrediction::stakeRule_data()
{
    // The member holds 100 stars, 30 of them on other matches' stakes.
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("pointsNet");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("accepted"); // the last step
    QTest::addColumn<QString>("named"); // the numbers the last message names: "placed,left" or "left"
    QTest::addColumn<qint64>("onBet");
    // Of 70 free stars 25 are staked: 45 are left, and stars on bet go from 30 to 55.
    QTest::newRow("enough") << 100 << 70 << QStringList { "s25" } << true << "45" << qint64(55);
    QTest::newRow("exactly enough") << 100 << 70 << QStringList { "s70" } << true << "0" << qint64(100);
    // A refused stake adds nothing: stars on bet stay at 30.
    QTest::newRow("one too many") << 100 << 70 << QStringList { "s71" } << false << "71,70" << qint64(30);
    // The event stake lifts stars on bet to 50, so 50 are free and a score stake of 50 just fits.
    QTest::newRow("earlier event stake, exactly enough")
        << 100 << 70 << QStringList { "e1:4:20", "s50" } << true << "0" << qint64(100);
    QTest::newRow("earlier event stake, one too many")
        << 100 << 70 << QStringList { "e1:4:20", "s51" } << false << "51,50" << qint64(50);
    // The old stake is given back before the new one is judged. If the 10 were still counted, 60
    // would be free and 70 would be refused.
    QTest::newRow("raising the score stake") << 100 << 70 << QStringList { "s10", "s70" } << true << "0" << qint64(100);
    // The refusal leaves the earlier stake of 10 in place, so stars on bet read 30 + 10 = 40.
    QTest::newRow("raising it one too far")
        << 100 << 70 << QStringList { "s10", "s71" } << false << "71,70" << qint64(40);
    // Lowering from 60 to 20 frees 40 stars: 100 - 30 - 20 leaves 50.
    QTest::newRow("lowering") << 100 << 70 << QStringList { "s60", "s20" } << true << "50" << qint64(50);
    // Staking 20 twice costs 20, not 40.
    QTest::newRow("the same stake again") << 100 << 70 << QStringList { "s20", "s20" } << true << "50" << qint64(50);
    // The same rule for event stakes: 40 replaces 30 on kind 2, giving 30 + 40 = 70 on bet and 30
    // left.
    QTest::newRow("changing an event stake")
        << 100 << 70 << QStringList { "e2:3:30", "e2:5:40" } << true << "30" << qint64(70);
    // The sum 2147483647 + 999999999 = 3147483646 doesn't fit into a 32-bit int. Wrapped around it
    // would turn negative and the stake would look affordable, so the rule has to count in 64
    // bits.
    QTest::newRow("beyond 32 bits") << 2147483647 << 0 << QStringList { "s999999999" } << false << "999999999,0"
                                    << qint64(2147483647);
}

void TestPrediction::stakeRule()
{
    QFETCH(int, points);
    QFETCH(int, pointsNet);
    QFETCH(QStringList, steps);
    QFETCH(bool, accepted);
    QFETCH(QString, named);
    QFETCH(qint64, onBet);
    PredictionFixture f(points, pointsNet);
    // This match has no stored prediction, so every stake starts at 0 and the expected numbers
    // follow from the steps alone.
    ChooseScoreView *view = f.loaded(DevServer::kOpenFreeMatchId);
    QVERIFY(view);
    QCOMPARE(view->pointsOnBet(), qint64(points) - pointsNet);
    for (const QString &step : steps) {
        // Closes the message of the step before; the last step's message stays up for the
        // comparison below.
        dismissMessage();
        stake(view, step);
    }
    const QStringList numbers = named.split(QLatin1Char(','));
    // An accepted stake names the stars left. A refused one passes the stake and the shortfall as
    // a negative number: "71,70" gives 71 and -1.
    const QString expected = accepted ? ChooseScoreView::acceptanceMessage(numbers.at(0).toLongLong())
                                      : ChooseScoreView::refusalMessage(numbers.at(0).toLongLong(),
                                          numbers.at(1).toLongLong() - numbers.at(0).toLongLong());
    QCOMPARE(messageShown(), expected);
    QCOMPARE(view->pointsOnBet(), onBet);
    // Looks at the score stake in the prediction. What a refused event stake leaves behind is
    // checked in refusedEventStakeChangesNothing().
    if (steps.last().startsWith(QLatin1Char('s'))) {
        const int placed = steps.last().mid(1).toInt();
        if (accepted)
            QCOMPARE(view->prediction()->wager(), placed);
        else
            QVERIFY(view->prediction()->wager() != placed);
    }
}

void TestPrediction::refusedEventStakeChangesNothing()
{
    PredictionFixture f(100, 70);
    ChooseScoreView *view = f.loaded(DevServer::kOpenFreeMatchId);
    QVERIFY(view);
    // A kind without a record: a refusal creates none.
    stake(view, QStringLiteral("e3:2:71"));
    // 30 of 100 stars are on other matches, so 70 are free and 71 is one too many.
    QCOMPARE(messageShown(), ChooseScoreView::refusalMessage(71, -1));
    QVERIFY(!view->eventPredictionsDict()->contains(3));
    QCOMPARE(view->eventRow(3)->countText(), str("PREDICT"));
    dismissMessage();
    // An accepted one creates exactly one, and a refused change after it keeps
    // both its count and its stake.
    stake(view, QStringLiteral("e3:2:10"));
    QCOMPARE(view->eventPredictionsDict()->size(), 1);
    // Holds the record itself, so the checks after the second stake would see a change made to it.
    const Ref<EventPrediction> entry = view->eventPredictionsDict()->value(3);
    QCOMPARE(entry->event_prediction_type_id(), 3);
    // A record made on the screen has the id 0, like a new prediction.
    QCOMPARE(entry->id(), 0);
    QCOMPARE(view->eventRow(3)->countText(), QStringLiteral("2"));
    dismissMessage();
    stake(view, QStringLiteral("e3:6:71"));
    QCOMPARE(messageShown(), ChooseScoreView::refusalMessage(71, -1)); // 70 is all this kind may take
    QCOMPARE(entry->count(), 2);
    QCOMPARE(entry->wager(), 10);
    QCOMPARE(view->eventRow(3)->countText(), QStringLiteral("2"));
    // The 30 stars from before plus the accepted 10; neither refusal has left a trace.
    QCOMPARE(view->pointsOnBet(), qint64(40));
}

void TestPrediction::betDialog_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("bet"); // 0: refused
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("no number") << "ten" << 0;
    QTest::newRow("negative") << "-5" << 0;
    // Nine digits are the most that is taken: 999999999 passes and 1000000000 is refused.
    QTest::newRow("ten digits") << "1000000000" << 0;
    QTest::newRow("nine digits") << "999999999" << 999999999;
    // The fraction is cut off, not rounded: 12.7 becomes 12.
    QTest::newRow("fraction") << "12.7" << 12;
    QTest::newRow("blanks around") << " 8 " << 8;
}

void TestPrediction::betDialog()
{
    QFETCH(QString, typed);
    QFETCH(int, bet);
    // The dialog is tried by itself with records made here, so no server is started.
    TestEnvironment env({ .server = false });
    auto prediction = ValueObject::create<Prediction>();
    prediction->set_wager(15);
    auto multiplier = ValueObject::create<Multiplier>();
    QList<int> answers;
    BetDialog *d = BetDialog::showDialog(
        prediction, [&answers](int b) { answers.append(b); }, multiplier);
    // The field starts with the stake already in the prediction.
    QCOMPARE(d->betValue(), QStringLiteral("15"));
    QCOMPARE(d->multiplier(), multiplier);
    QVERIFY(d->isOpen());
    d->setBetValue(typed);
    d->onOK();
    // Every refused input ends in the same message. The dialog stays open with the text as typed,
    // and its callback isn't called.
    if (bet == 0) {
        QCOMPARE(messageShown(), str("CANNOT.BET.0.STAR"));
        QVERIFY(answers.isEmpty());
        QCOMPARE(BetDialog::dialog(), d);
        QVERIFY(d->isOpen());
        QCOMPARE(d->betValue(), typed);
        // The message lies above the dialog; closing it returns to the dialog.
        QCOMPARE(PopUpManager::instance()->topDialog(), PopUpComponent::dialog());
        dismissMessage();
        QCOMPARE(PopUpManager::instance()->topDialog(), d);
        return;
    }
    QCOMPARE(answers, QList<int> { bet });
    // An accepted stake takes the dialog away as well as calling back.
    QVERIFY(!BetDialog::dialog());
    d->onOK(); // a second tap on the going dialog answers nothing
    QCOMPARE(answers.size(), 1);
    // A fresh dialog: no prediction, an empty field.
    BetDialog *fresh = BetDialog::showDialog({}, [](int) {});
    QCOMPARE(fresh->betValue(), QString());
}

// Kinds 11, 13 and 15 take a minute from 1 to 45, kinds 12, 14 and 16 one from 46 to 90. The other
// kinds tried here take a plain count without such a range.
void TestPrediction::eventCountDialog_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("bet");
    QTest::addColumn<QString>("refusal"); // empty: accepted
    const QString first = PredictEventCountDialog::firstHalfMessage;
    const QString second = PredictEventCountDialog::secondHalfMessage;
    const QString noStake = PredictEventCountDialog::noStakeMessage;
    QTest::newRow("11: minute 0") << 11 << "0"
                                  << "5" << first;
    QTest::newRow("11: minute 1") << 11 << "1"
                                  << "5"
                                  << "";
    QTest::newRow("11: minute 45") << 11 << "45"
                                   << "5"
                                   << "";
    // One past the end of the first half; the same minute is accepted for kind 12 below.
    QTest::newRow("11: minute 46") << 11 << "46"
                                   << "5" << first;
    // An empty minute is refused just like minute 0.
    QTest::newRow("11: no minute") << 11 << ""
                                   << "5" << first;
    QTest::newRow("13: minute 46") << 13 << "46"
                                   << "5" << first;
    QTest::newRow("15: minute 30") << 15 << "30"
                                   << "5"
                                   << "";
    // Minute 45 belongs to the first half, so the two ranges meet without sharing a minute.
    QTest::newRow("12: minute 45") << 12 << "45"
                                   << "5" << second;
    QTest::newRow("12: minute 46") << 12 << "46"
                                   << "5"
                                   << "";
    QTest::newRow("12: minute 90") << 12 << "90"
                                   << "5"
                                   << "";
    QTest::newRow("12: minute 91") << 12 << "91"
                                   << "5" << second;
    QTest::newRow("14: minute 10") << 14 << "10"
                                   << "5" << second;
    QTest::newRow("16: minute 60") << 16 << "60"
                                   << "5"
                                   << "";
    // Both fields are wrong, and the message is the one about the minute: that check comes before
    // the stake's.
    QTest::newRow("wrong minute and no stake") << 11 << "50"
                                               << "" << first;
    // For a plain count 0 is a proper prediction, unlike a stake of 0.
    QTest::newRow("count 0") << 1 << "0"
                             << "5"
                             << "";
    // Accepted too, with the number that readField() makes of the text.
    QTest::newRow("count that is no number") << 1 << "many"
                                             << "5"
                                             << "";
    // A stake is required for every kind: empty, 0, text and negative numbers all get the same
    // refusal.
    QTest::newRow("empty stake") << 1 << "3"
                                 << "" << noStake;
    QTest::newRow("stake 0") << 1 << "3"
                             << "0" << noStake;
    QTest::newRow("stake that is no number") << 1 << "3"
                                             << "x" << noStake;
    QTest::newRow("negative stake") << 1 << "3"
                                    << "-9" << noStake;
    QTest::newRow("fractional stake") << 2 << "3"
                                      << "12.7"
                                      << "";
}

void TestPrediction::eventCountDialog()
{
    QFETCH(int, kind);
    QFETCH(QString, count);
    QFETCH(QString, bet);
    QFETCH(QString, refusal);
    TestEnvironment env({ .server = false });
    auto type = ValueObject::create<EventPredictionType>();
    type->set_id(kind);
    type->set_name(QStringLiteral("Kind %1").arg(kind));
    // Keeps all three values handed to the callback, so the test sees which kind was answered as
    // well as the numbers.
    struct Answer
    {
        Ref<EventPredictionType> kind;
        int count, bet;
    };
    QList<Answer> answers;
    PredictEventCountDialog *d
        = PredictEventCountDialog::showDialog(type, {}, [&answers](const Ref<EventPredictionType> &k, int c, int b) {
              answers.append({ k, c, b });
          });
    QCOMPARE(d->predictMessageText(), type->name());
    // Without an earlier event prediction both fields start empty, not at "0".
    QCOMPARE(d->countValue(), QString());
    QCOMPARE(d->betValue(), QString());
    d->setCountValue(count);
    d->setBetValue(bet);
    d->onOK();
    // A refusal keeps the dialog open with the count as typed, so the member can correct it, and
    // calls nothing back.
    if (!refusal.isEmpty()) {
        QCOMPARE(messageShown(), refusal);
        QVERIFY(answers.isEmpty());
        QVERIFY(d->isOpen());
        QCOMPARE(d->countValue(), count);
        return;
    }
    QVERIFY(messageShown().isEmpty());
    QCOMPARE(answers.size(), 1);
    QCOMPARE(answers.first().kind, type);
    // The expected numbers come from readField() too, so this compares the dialog with the shared
    // way of reading a field; betDialog_data() holds the worked numbers for that.
    QCOMPARE(answers.first().count, BetDialog::readField(count));
    QCOMPARE(answers.first().bet, BetDialog::readField(bet));
    QVERIFY(!PredictEventCountDialog::dialog());
}

void TestPrediction::eventCountDialogStartsAfresh()
{
    PredictionFixture f(100, 70);
    ChooseScoreView *view = f.loaded(DevServer::kOpenFreeMatchId);
    QVERIFY(view);
    stake(view, QStringLiteral("e6:0:0")); // refused stake: the dialog stays
    PredictEventCountDialog *d = PredictEventCountDialog::dialog();
    QVERIFY(d && d->isOpen());
    dismissMessage();
    // Cancel after a refusal leaves no record for the kind and no stars on bet.
    d->onCancel();
    QVERIFY(!PredictEventCountDialog::dialog());
    QVERIFY(!view->eventPredictionsDict()->contains(6));
    QCOMPARE(view->pointsOnBet(), qint64(30));

    // A record with count 0 and no stake: "0" in the count field, an empty stake.
    auto zero = ValueObject::create<EventPrediction>();
    zero->set_event_prediction_type_id(6);
    // Put on the row directly and not into the view's dictionary; the row and the dialog need no
    // more than the record.
    view->eventRow(6)->setEventPrediction(zero);
    // Whether there is a record decides the text, not its count: a record with 0 shows "0", and a
    // row without a record shows the invitation.
    QCOMPARE(view->eventRow(6)->countText(), QStringLiteral("0"));
    PredictEventCountDialog *again
        = PredictEventCountDialog::showDialog(view->eventRow(6)->eventPredictionType(), zero, {});
    QCOMPARE(again->countValue(), QStringLiteral("0"));
    QCOMPARE(again->betValue(), QString());
}

void TestPrediction::backControl()
{
    PredictionFixture f;
    ChooseScoreView *view = f.loaded(DevServer::kOpenMatchId);
    QVERIFY(view);
    // Taken with the prediction screen on the stack, so a pop is a length one less.
    const int length = f.app->mainNav()->length();

    // Only opening the picker and closing it unchanged makes the screen ask.
    view->homeTeamScoreBox_clickHandler();
    view->selectButton_clickHandler();
    QVERIFY(view->isDirty());
    view->backButton_clickHandler();
    ConfirmDialog *d = ConfirmDialog::dialog();
    QVERIFY(d);
    QCOMPARE(d->text(), ConfirmDialog::question);
    d->onCancel();
    QVERIFY(!ConfirmDialog::dialog());
    // Cancel closes the dialog and nothing else; the same view is still active.
    QCOMPARE(f.app->mainNav()->activeView(), view);

    // The dialog asks its own question whatever it is handed.
    QCOMPARE(ConfirmDialog::showDialog(QStringLiteral("Something else?"), {})->text(), ConfirmDialog::question);
    ConfirmDialog::closeDialog();

    // Follows the view's life, as the plain pointer would dangle once the screen has been
    // destroyed.
    QPointer<ChooseScoreView> watched = view;
    view->backButton_clickHandler();
    ConfirmDialog::dialog()->onOK();
    QVERIFY(!ConfirmDialog::dialog());
    // The stack is shorter as soon as OK is handled, while the view itself is destroyed later,
    // which the next line waits for.
    QCOMPARE(f.app->mainNav()->length(), length - 1);
    QTRY_VERIFY((TestEnvironment::settle(), !watched));
    // Leaving throws the edits away; nothing is sent to the server.
    QCOMPARE(f.requests(kSubmit), 0);

    // Untouched, the back control pops at once.
    ChooseScoreView *clean = f.loaded(DevServer::kOpenMatchId);
    // A new view on the same stack, which is now back at the length taken above.
    QVERIFY(clean);
    clean->backButton_clickHandler();
    QVERIFY(!ConfirmDialog::dialog());
    QCOMPARE(f.app->mainNav()->length(), length - 1);
}

// ---------------------------------------------------------------------------
// Submission

// What goes on the wire is the prediction form; untouched event predictions go again,
// also those of a kind the server no longer lists.
void TestPrediction::formAsSent()
{
    PredictionFixture f;
    // Without the first-half goal minute among the kinds.
    QJsonArray kinds;
    kinds.append(QJsonObject { { "id", 1 }, { "name", "Corner kicks" }, { "payout", 3 } });
    kinds.append(QJsonObject { { "id", 2 }, { "name", "Yellow cards" }, { "payout", 3 } });
    f.env.server().setForcedBody(kKinds, QJsonDocument(kinds).toJson());
    ChooseScoreView *view = f.loaded(DevServer::kOpenMatchId);
    QVERIFY(view);
    QCOMPARE(view->eventRows().size(), 2);
    QVERIFY(!view->eventRow(11));
    // Adds a record of kind 2 between the stored kinds 1 and 11. In kind order the triples become
    // [0] for kind 1, [1] for kind 2 and [2] for kind 11.
    stake(view, QStringLiteral("e2:3:5"));
    dismissMessage();
    view->submitBtn_clickHandler();
    // The blank at the start is part of the expected text.
    QCOMPARE(progressText(), QStringLiteral(" Submitting.."));
    QTRY_COMPARE(f.requests(kSubmit), 1);
    const devserver::LoggedRequest sent = f.env.server().requestsFor(kSubmit).first();
    QCOMPARE(sent.contentType, QByteArray("application/x-www-form-urlencoded"));
    QList<QByteArray> names;
    // Takes the names from the raw body, because looking fields up by name would not show their
    // order. They are decoded since brackets travel percent-encoded.
    for (const QByteArray &pair : sent.body.split('&'))
        names.append(QByteArray::fromPercentEncoding(pair.left(pair.indexOf('='))));
    // The five score fields and the first triple, in the order in which they are sent.
    QCOMPARE(names.mid(0, 8),
        (QList<QByteArray> { "token", "home_team_score", "visiting_team_score", "match_id", "wager",
            "event_predictions[0][event_prediction_type_id]", "event_predictions[0][count]",
            "event_predictions[0][wager]" }));
    QCOMPARE(sent.formValue(QStringLiteral("token")), Config::getInstance()->apiToken());
    QCOMPARE(sent.formValue(QStringLiteral("event_predictions[2][event_prediction_type_id]")), QStringLiteral("11"));
    QCOMPARE(sent.formValue(QStringLiteral("event_predictions[2][count]")), QStringLiteral("23"));
    QCOMPARE(sent.formValue(QStringLiteral("event_predictions[0][count]")), QStringLiteral("10"));
    // Three records give the indices 0 to 2, so a fourth triple must not exist.
    QVERIFY(!sent.hasForm(QStringLiteral("event_predictions[3][count]")));
    // The prediction knows its user, but the form leaves that field out.
    QVERIFY(!sent.hasForm(QStringLiteral("user_id")));
}

// The exact bytes the recorder sees for a loaded prediction sent unchanged: the
// score fields, then one triple per event prediction in kind order, everything
// percent-encoded.
void TestPrediction::formBytesOnTheWire()
{
    PredictionFixture f;
    // This match id differs from the one the screen was opened with. The body below carries this
    // one, so the form takes it from the prediction and not from the match.
    f.env.server().setForcedBody(
        kPrediction, R"([{"match_id":2147483647,"home_team_score":10,"visiting_team_score":0,"wager":0,"id":77}])");
    // Listed as kinds 16, 1 and 11 and sent as 1, 11 and 16: the order comes from the kind, not
    // from the answer.
    f.env.server().setForcedBody(kEventPredictions,
        R"([{"id":9016,"event_prediction_type_id":16,"count":90,"wager":999999999},)"
        R"({"id":9001,"event_prediction_type_id":1,"count":0,"wager":1},)"
        R"({"id":9011,"event_prediction_type_id":11,"count":1,"wager":7}])");
    ChooseScoreView *view = f.loaded(DevServer::kOpenMatchId);
    QVERIFY(view);
    // A refusal keeps the screen open, so the test ends with a message and not with a pop.
    f.env.server().setForcedBody(kSubmit, R"({"code":"-1","message":"No."})");
    // Changed after the load, so the loading requests still carry the issued token. Its characters
    // test the encoding: a blank must become %20 and not a plus, the accented letter two UTF-8
    // bytes, and the tilde stays as it is.
    Config::getInstance()->setApiToken(QStringLiteral("a+b&c=d/e f%\u00e9~"));
    view->submitBtn_clickHandler();
    QTRY_COMPARE(f.requests(kSubmit), 1);
    const devserver::LoggedRequest sent = f.env.server().requestsFor(kSubmit).first();
    QCOMPARE(sent.contentType, QByteArray("application/x-www-form-urlencoded"));
    QCOMPARE(sent.body,
        QByteArray("token=a%2Bb%26c%3Dd%2Fe%20f%25%C3%A9~&home_team_score=10&visiting_team_score=0"
                   "&match_id=2147483647&wager=0"
                   "&event_predictions%5B0%5D%5Bevent_prediction_type_id%5D=1"
                   "&event_predictions%5B0%5D%5Bcount%5D=0&event_predictions%5B0%5D%5Bwager%5D=1"
                   "&event_predictions%5B1%5D%5Bevent_prediction_type_id%5D=11"
                   "&event_predictions%5B1%5D%5Bcount%5D=1&event_predictions%5B1%5D%5Bwager%5D=7"
                   "&event_predictions%5B2%5D%5Bevent_prediction_type_id%5D=16"
                   "&event_predictions%5B2%5D%5Bcount%5D=90&event_predictions%5B2%5D%5Bwager%5D=999999999"));
    // Waits until the answer has been dealt with, so that nothing is on its way when the fixture
    // goes.
    QTRY_COMPARE(messageShown(), QStringLiteral("No."));
}

// The closing time is the kick-off less five minutes, written in the device's zone: 15:03 gives
// 14:58.
void TestPrediction::closingTime_data()
{
    QTest::addColumn<QString>("kickoff");
    QTest::addColumn<int>("zoneOffset"); // seconds east of UTC of the device
    QTest::addColumn<QString>("expected");
    QTest::newRow("afternoon") << "2026-12-27T15:03:00+07:00" << 7 * 3600 << "Sun Dec 27 14:58:00";
    // Five minutes before 00:02 lies on the day before, so the date has to be worked out after the
    // subtraction.
    QTest::newRow("just after midnight") << "2026-12-28T00:02:00+07:00" << 7 * 3600 << "Sun Dec 27 23:57:00";
    // The text keeps a length of 19 characters. A one-digit day needs 18, so a blank stands at its
    // end, and the comparison includes it.
    QTest::newRow("one-digit day") << "2027-01-05T10:00:00Z" << 0 << "Tue Jan 5 09:55:00 ";
    // The text says 15:03 at offset zero. Less five minutes that is 14:58, and five hours to the
    // west it reads 09:58.
    QTest::newRow("another zone than the text's") << "2026-12-27T15:03:00+00:00" << -5 * 3600 << "Sun Dec 27 09:58:00";
    // The step back crosses a year, and the 30 seconds are kept.
    QTest::newRow("new year") << "2027-01-01T00:04:30+00:00" << 0 << "Thu Dec 31 23:59:30";
    // Milliseconds are read without trouble and dropped from the result.
    QTest::newRow("with milliseconds") << "2026-12-27T15:03:00.250+07:00" << 7 * 3600 << "Sun Dec 27 14:58:00";
    // A kick-off that can't be read as a date gives an empty text.
    QTest::newRow("no date") << "soon" << 0 << QString();
}

void TestPrediction::closingTime()
{
    QFETCH(QString, kickoff);
    QFETCH(int, zoneOffset);
    QFETCH(QString, expected);
    // The zone is passed in, so the result doesn't depend on the machine the test runs on.
    QCOMPARE(ChooseScoreView::closingTimeText(kickoff, QTimeZone(zoneOffset)), expected);
}

void TestPrediction::answers_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message"); // empty: success; "*closing*" stands for the closing time
    // The code may come as text or as a number; both forms mean success, as the next row shows.
    QTest::newRow("0 as text") << QByteArray(R"({"code":"0","message":"Saved."})") << 200 << "";
    QTest::newRow("0 as a number") << QByteArray(R"({"code":0,"message":"Saved."})") << 200 << "";
    // Code -2 is the one case here in which the closing time is added, in brackets on a line of
    // its own.
    QTest::newRow("-2") << QByteArray(R"({"code":"-2","message":"Too late."})") << 200 << "Too late.\n(*closing*)";
    QTest::newRow("-2 as a number") << QByteArray(R"({"code":-2,"message":"Too late."})") << 200
                                    << "Too late.\n(*closing*)";
    // Other codes show the server's message as it is, with nothing added.
    QTest::newRow("another code") << QByteArray(R"({"code":"-1","message":"Not enough stars."})") << 200
                                  << "Not enough stars.";
    // Answers that aren't an object with a code get the general fault text, not their own content.
    QTest::newRow("not JSON") << QByteArray("<html>Bad gateway</html>") << 200 << kFault;
    QTest::newRow("no code") << QByteArray(R"({"message":"Saved."})") << 200 << kFault;
    QTest::newRow("a list") << QByteArray(R"([{"code":"0"}])") << 200 << kFault;
    // The HTTP status counts before the body: the success code inside a 500 or a 302 is not
    // believed.
    QTest::newRow("transport fault") << QByteArray(R"({"code":"0"})") << 500 << kFault;
    QTest::newRow("a redirect carrying success") << QByteArray(R"({"code":"0"})") << 302 << kFault;
}

void TestPrediction::answers()
{
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QString, message);
    PredictionFixture f;
    f.env.server().setForcedBody(kSubmit, body, status);
    // The test needs a kick-off it knows, which is why it calls open() and waits for the load
    // itself; loaded() makes its own match.
    const QString datetime = QStringLiteral("2030-06-01T15:03:00+00:00");
    ChooseScoreView *view = f.open(matchRecord(DevServer::kOpenMatchId, datetime));
    QVERIFY(view);
    QTRY_VERIFY(view->eventPredictionsDict() && !progressShown());
    const int length = f.app->mainNav()->length();
    QPointer<ChooseScoreView> watched = view;
    // These edits differ from the stored 2-1 with 25 stars, so the checks at the end can tell kept
    // edits from reloaded data.
    view->visitingTeamScoreBox_clickHandler();
    view->scoreList_changeHandler(4);
    view->selectButton_clickHandler();
    stake(view, QStringLiteral("s30"));
    dismissMessage();
    const qint64 onBet = view->pointsOnBet();
    view->submitBtn_clickHandler();
    QVERIFY(progressShown());

    // On success the screen goes by itself and the profile is asked for once. The server's
    // "Saved." is not shown to the member.
    if (message.isEmpty()) {
        QTRY_VERIFY(!watched);
        QCOMPARE(f.app->mainNav()->length(), length - 1);
        QCOMPARE(f.requests(kProfile), 1);
        QVERIFY(!progressShown());
        QVERIFY(messageShown().isEmpty());
        const QStringList events = f.env.events();
        QVERIFY(events.contains(QStringLiteral("ChooseScoreView submitSuccess")));
        QVERIFY(events.contains(QStringLiteral("checkPoint_PREDICTION_SUBMITTED")));
        return;
    }
    QString expected = message;
    // Filled in with the device's own zone, which the data table can't know beforehand.
    expected.replace(QStringLiteral("*closing*"), ChooseScoreView::closingTimeText(datetime));
    QTRY_COMPARE(messageShown(), expected);
    QVERIFY(!progressShown());
    QVERIFY(watched);
    QCOMPARE(f.app->mainNav()->activeView(), view);
    QCOMPARE(f.requests(kProfile), 0);
    // A clear refusal by the server is not logged as a failure; just the answers that end in the
    // general fault text are.
    QCOMPARE(f.env.events().contains(QStringLiteral("ChooseScoreView submitFail")), message == kFault);
    QVERIFY(!f.env.events().contains(QStringLiteral("checkPoint_PREDICTION_SUBMITTED")));
    // Every edit is kept, and the member may send again.
    QCOMPARE(view->visitingTeamScore(), 4);
    QCOMPARE(view->prediction()->wager(), 30);
    QCOMPARE(view->pointsOnBet(), onBet);
    dismissMessage();
    // A second form reaching the server shows that the screen has left its submitting state after
    // a refusal.
    view->submitBtn_clickHandler();
    QTRY_COMPARE(f.requests(kSubmit), 2);
}

// Taps while the form or the profile is out send nothing more and pop nothing
// more; the busy dialog stays until the profile is in.
void TestPrediction::oneSubmissionAtATime()
{
    PredictionFixture f;
    ChooseScoreView *view = f.loaded(DevServer::kOpenMatchId);
    QVERIFY(view);
    const int length = f.app->mainNav()->length();
    QPointer<ChooseScoreView> watched = view;
    // The delays keep each request out long enough for a tap to fall into its time: the second tap
    // while the form is out, the third while the profile is.
    f.env.server().setDelay(kSubmit, 200);
    f.env.server().setDelay(kProfile, 400);
    view->submitBtn_clickHandler();
    view->submitBtn_clickHandler();
    QTRY_COMPARE(f.requests(kProfile), 1);
    // The form has been answered by now, but the member's new stars are not in yet, so the busy
    // dialog must still stand.
    QVERIFY(progressShown());
    QVERIFY(watched);
    view->submitBtn_clickHandler();
    QTRY_VERIFY(!watched);
    QVERIFY(!progressShown());
    // Without this an extra request might still be on its way when the counts are compared.
    QVERIFY(f.env.drainNetwork());
    QCOMPARE(f.requests(kSubmit), 1);
    QCOMPARE(f.requests(kProfile), 1);
    QCOMPARE(f.app->mainNav()->length(), length - 1);
    // All three taps are logged although one form is sent: the event stands for the tap, not for
    // the request.
    QCOMPARE(f.env.events().count(QStringLiteral("ChooseScoreView submit")), 3);
    // The new profile is the session's, and the stars follow the server.
    QCOMPARE(Config::getInstance()->me()->points_net(), f.env.server().memberPointsNet());
}

void TestPrediction::profileFaultAfterSuccessStillPops()
{
    PredictionFixture f;
    ChooseScoreView *view = f.loaded(DevServer::kOpenMatchId);
    QVERIFY(view);
    const int length = f.app->mainNav()->length();
    // Kept to show that the failed reload leaves the session's member as it was.
    const Ref<Member> before = Config::getInstance()->me();
    f.env.server().setForcedStatus(kProfile, 500);
    QPointer<ChooseScoreView> watched = view;
    view->submitBtn_clickHandler();
    // The prediction is saved at this point, so a failed profile request must not hold the screen
    // back or bring up a message.
    QTRY_VERIFY(!watched);
    QCOMPARE(f.app->mainNav()->length(), length - 1);
    QVERIFY(!progressShown());
    QVERIFY(messageShown().isEmpty());
    QCOMPARE(Config::getInstance()->me(), before);
}

// A screen covered while its form is out goes; the submission does not: its
// answer still reloads the member's stars, and only the screen's own reactions
// (message, pop) are dropped.
void TestPrediction::answerAfterTheScreenWentIsDropped()
{
    PredictionFixture f;
    ChooseScoreView *view = f.loaded(DevServer::kOpenMatchId);
    QVERIFY(view);
    // The stored stake is 25. Another stake is needed, or the net stars would come back unchanged
    // and the reload could not be seen.
    stake(view, QStringLiteral("s30"));
    dismissMessage();
    const int netBefore = Config::getInstance()->me()->points_net();
    f.env.server().setNoAnswer(kSubmit);
    QPointer<ChooseScoreView> watched = view;
    view->submitBtn_clickHandler();
    QVERIFY(progressShown());
    // The form must have reached the server before the screen is covered; otherwise the test would
    // not be about an answer that comes late.
    QTRY_COMPARE(f.requests(kSubmit), 1);
    f.app->pushMainNavTo(Screens::PrizesView);
    QTRY_VERIFY((TestEnvironment::settle(), !watched));
    QVERIFY(!progressShown());
    // Lets the held answer go now that the view has been destroyed, so whatever handles it can't
    // depend on the view.
    QVERIFY(f.env.deliverHeld());
    QTRY_COMPARE(f.requests(kProfile), 1);
    QTRY_COMPARE(Config::getInstance()->me()->points_net(), f.env.server().memberPointsNet());
    // Proves that the stars were really reloaded, and not just equal to the server's from the
    // start.
    QVERIFY(Config::getInstance()->me()->points_net() != netBefore);
    QVERIFY(f.env.drainNetwork());
    QVERIFY(messageShown().isEmpty());
    QVERIFY(!progressShown());
    QVERIFY(f.env.events().contains(QStringLiteral("checkPoint_PREDICTION_SUBMITTED")));
    // The late success must not pop the screen that has taken this one's place.
    QCOMPARE(f.app->mainNav()->activeViewClass(), ViewStack::viewClass(Screens::PrizesView));
}

// The server's own refusal of a match that kicks off within five minutes.
void TestPrediction::lateMatchIsRefusedByTheServer()
{
    PredictionFixture f;
    // Two minutes ahead is inside the five minutes before kick-off in which predictions are
    // closed.
    const QDateTime kickoff = QDateTime::currentDateTimeUtc().addSecs(120);
    QVERIFY(f.env.server().setMatchKickoff(DevServer::kOpenFreeMatchId, kickoff));
    // Written with an offset of one hour, so the closing time has to be read by its offset and not
    // by its digits.
    const QString datetime = kickoff.toOffsetFromUtc(3600).toString(Qt::ISODate);
    const int net = f.env.server().memberPointsNet();
    ChooseScoreView *view = f.open(matchRecord(DevServer::kOpenFreeMatchId, datetime));
    QVERIFY(view);
    QTRY_VERIFY(view->eventPredictionsDict() && !progressShown());
    // A stake makes the last check meaningful: if the server took the form after all, the net
    // stars would fall.
    stake(view, QStringLiteral("s10"));
    dismissMessage();
    view->submitBtn_clickHandler();
    QTRY_VERIFY(!messageShown().isEmpty());
    const QString closing = ChooseScoreView::closingTimeText(datetime);
    QVERIFY(messageShown().endsWith(QStringLiteral("\n(") + closing + QLatin1Char(')')));
    // The 3 stands for the line break and the two brackets; anything beyond that is the server's
    // own text.
    QVERIFY(messageShown().length() > closing.length() + 3); // the server's text comes first
    QCOMPARE(f.env.server().memberPointsNet(), net);
}

// ---------------------------------------------------------------------------
// Through the window

void TestPrediction::leaveQuestionIsTheSameInEveryLanguage_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("en_US") << "en_US";
    QTest::newRow("id_ID") << "id_ID";
}

// Through the window: the leave question reads the same in every language.
void TestPrediction::leaveQuestionIsTheSameInEveryLanguage()
{
    QFETCH(QString, locale);
    looks::AppWindow appWindow;
    // Bound by reference, so the names below refer to the window's own members and show what
    // start() has put into them.
    auto &[env, engine, app, window] = appWindow;
    QVERIFY(appWindow.start(locale));
    // The text passed here differs from the question expected below, as the dialog shows its own.
    ConfirmDialog::showDialog(QStringLiteral("Leave?"), {});
    QQuickItem *label = nullptr;
    // The assignment sits inside the check and is repeated until the label exists; the second pair
    // of parentheses marks it as meant.
    QTRY_VERIFY((label = looks::findItem(window->contentItem(), QStringLiteral("confirmLabel"))));
    QCOMPARE(label->property("text").toString(),
        QStringLiteral("Are you sure you want to leave this screen without submitting predictions?"));
    ConfirmDialog::closeDialog();
}

void TestPrediction::throughTheWindow_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QSize>("size");
    QTest::newRow("en_US 320x568") << "en_US" << QSize(320, 568);
    QTest::newRow("id_ID 320x480") << "id_ID" << QSize(320, 480);
}

// A member signs in, opens the match list, taps the open match without a
// prediction, picks 2-1, stakes 40, predicts three corner kicks with 15 stars and
// submits: the screen pops, the side menu shows 55 stars fewer, and the match
// opened again shows what was saved.
void TestPrediction::throughTheWindow()
{
    QFETCH(QString, locale);
    QFETCH(QSize, size);
    looks::QmlWarnings warnings;
    {
        TestEnvironment env;
        Config::getInstance()->setLocale(locale);
        // After the sign-in the application is then to go on to the match list, which the test
        // waits for further down.
        Config::getInstance()->setGoToMatches(true);
        Kestrana *app = env.app(false);
        QQmlApplicationEngine engine;
        QQuickWindow *window = looks::showAppWindow(app, engine);
        QVERIFY(window);
        window->resize(size);
        app->start();
        // Searches anew on each call, since items come and go with their screens and a kept
        // pointer could be stale.
        auto item = [window](const QString &name) { return looks::findItem(window->contentItem(), name); };
        // A row below the fold is scrolled into view first, as a member would.
        auto reveal = [window, &item](QQuickItem *target) {
            QQuickItem *scroller = item(QStringLiteral("predictionScroller"));
            if (!scroller || !scroller->isAncestorOf(target))
                return;
            const QRectF inScroller = target->mapRectToItem(scroller, target->boundingRect());
            if (inScroller.top() >= 0 && inScroller.bottom() <= scroller->height())
                return;
            const qreal contentY = scroller->property("contentY").toReal();
            // The furthest the content may scroll; 0 when it is shorter than the view, which keeps
            // the bounds below in order.
            const qreal most = qMax<qreal>(0, scroller->property("contentHeight").toReal() - scroller->height());
            // Puts the target 10 pixels below the top edge as far as the content allows. With
            // contentY 0, top 600, content 900 and height 400 the wish is 590, but the limit of
            // 500 wins.
            scroller->setProperty("contentY", qBound<qreal>(0, contentY + inScroller.top() - 10, most));
            // The caller works out the point to click after this, so the content must have stopped
            // moving.
            QVERIFY(looks::waitUntilStill(window));
        };
        auto tap = [window, &item, &reveal](const QString &name) {
            QQuickItem *target = item(name);
            QVERIFY2(target, qPrintable(name));
            // Has to come before the click, because scrolling changes where the target's centre
            // lies.
            reveal(target);
            QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centreOf(target));
        };
        // Sends single key events, so it suits plain Latin characters; they go to whichever item
        // has the focus.
        auto type = [window](const QString &text) {
            for (QChar c : text)
                QTest::keyClick(window, c.toLatin1());
        };
        auto shot = [window, &locale, &size](const QString &name) {
            QVERIFY(looks::waitUntilStill(window));
            window->grabWindow().save(looks::shotPath(
                QStringLiteral("prediction-%1-%2-%3x%4").arg(name, locale).arg(size.width()).arg(size.height())));
        };

        // Signed in with the development account; the match list follows.
        const int net = env.server().memberPointsNet();
        QTRY_COMPARE(app->mainNav()->activeView()->currentState(), QStringLiteral("loggedOut"));
        tap(QStringLiteral("loginButton"));
        QTRY_VERIFY(item(QStringLiteral("webLoginAccept")));
        tap(QStringLiteral("webLoginAccept"));
        // Signing in takes several steps and requests, so this wait is longer than the usual five
        // seconds.
        QTRY_VERIFY_WITH_TIMEOUT(
            app->mainNav()->activeViewClass() == ViewStack::viewClass(Screens::FeaturedMatchView), 10000);
        // The row of the open match without a prediction, scrolled into view.
        auto openMatchRow = [&]() -> QQuickItem * {
            auto *list = item(QStringLiteral("matchesList"));
            auto *featured = app->mainNav()->activeView();
            if (!list || !featured)
                return nullptr;
            const auto matches = featured->property("matches").value<ValueObjectList *>();
            // Stays at -1 while the match is not in the list, and the null then returned makes the
            // caller's QTRY check try again.
            int row = -1;
            for (int i = 0; matches && i < matches->count(); ++i) {
                if (matches->valueAs<Match>(i)->id() == DevServer::kOpenFreeMatchId)
                    row = i;
            }
            if (row < 0)
                return nullptr;
            // A list view creates items for the rows near the visible part, so the row is brought
            // to the middle first (mode 1 is Center) and its item looked up afterwards.
            QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, row), Q_ARG(int, 1));
            QQuickItem *content = list->property("contentItem").value<QQuickItem *>();
            for (QQuickItem *child : content->childItems()) {
                if (child->property("index").toInt() == row && child->isVisible())
                    return child;
            }
            return nullptr;
        };
        QQuickItem *rowItem = nullptr;
        QTRY_VERIFY((rowItem = openMatchRow()));
        QVERIFY(looks::waitUntilStill(window));
        // Asked for a second time, because positioning the list may have moved the item or
        // replaced it before things came to rest.
        QTRY_VERIFY((rowItem = openMatchRow()));
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centreOf(rowItem));
        QTRY_VERIFY(qobject_cast<ChooseScoreView *>(app->mainNav()->activeView()));
        auto *view = qobject_cast<ChooseScoreView *>(app->mainNav()->activeView());
        QTRY_VERIFY(view->eventPredictionsDict() && !progressShown());
        // During the slide the items still move, and a click aimed at a position would miss.
        QTRY_VERIFY(!app->mainNav()->transitionRunning());
        QTRY_VERIFY(item(QStringLiteral("eventPredictionGroup_1")));
        shot(QStringLiteral("screen"));

        // The score: home 2, visiting 1.
        tap(QStringLiteral("homeTeamScoreBox"));
        QTRY_VERIFY(item(QStringLiteral("scoreOption_2")));
        tap(QStringLiteral("scoreOption_2"));
        shot(QStringLiteral("picker"));
        tap(QStringLiteral("selectButton"));
        // The picker must have gone before the next tap, or it might take the tap meant for the
        // box beneath it.
        QTRY_VERIFY(!item(QStringLiteral("spinnerGroup")));
        tap(QStringLiteral("visitingTeamScoreBox"));
        QTRY_VERIFY(item(QStringLiteral("scoreOption_1")));
        tap(QStringLiteral("scoreOption_1"));
        tap(QStringLiteral("selectButton"));
        QTRY_VERIFY(!item(QStringLiteral("spinnerGroup")));

        // The score stake: a refused 0 first, then 40.
        tap(QStringLiteral("stakeBox"));
        QTRY_VERIFY(item(QStringLiteral("betOkButton")));
        QTRY_VERIFY(BetDialog::dialog() && BetDialog::dialog()->isOpen());
        QTRY_VERIFY(item(QStringLiteral("multipliers")));
        shot(QStringLiteral("bet-dialog"));
        // This match has no stake yet, so the field is empty and OK is refused as a stake of 0.
        tap(QStringLiteral("betOkButton"));
        QTRY_COMPARE(messageShown(), str("CANNOT.BET.0.STAR"));
        // Keys typed while the message is up stay out of the field beneath it.
        type(QStringLiteral("9"));
        QCOMPARE(BetDialog::dialog()->betValue(), QString());
        tap(QStringLiteral("popUpButton"));
        QTRY_VERIFY(messageShown().isEmpty());
        // The keys typed next go to the focused item, so the field must have its focus back after
        // the message has closed.
        QTRY_VERIFY(item(QStringLiteral("betField")) && item(QStringLiteral("betField"))->property("input").value<QQuickItem *>()->hasActiveFocus());
        type(QStringLiteral("4-0"));
        QCOMPARE(BetDialog::dialog()->betValue(), QStringLiteral("40")); // the field takes digits only
        tap(QStringLiteral("betOkButton"));
        // 40 stars fewer than at the start, as this is the first stake on the match.
        QTRY_COMPARE(messageShown(), ChooseScoreView::acceptanceMessage(net - 40));
        shot(QStringLiteral("stake-accepted"));
        tap(QStringLiteral("popUpButton"));
        QTRY_COMPARE(item(QStringLiteral("wagerLabel"))->property("text").toString(), QStringLiteral("40"));

        // Three corner kicks with 15 stars.
        tap(QStringLiteral("eventPredictionGroup_1"));
        QTRY_VERIFY(item(QStringLiteral("eventOkButton")));
        // Typed without tapping a field first, so the count field must have the focus when the
        // dialog opens.
        type(QStringLiteral("3"));
        QTest::keyClick(window, Qt::Key_Tab);
        QTRY_VERIFY(PredictEventCountDialog::dialog()->countValue() == QStringLiteral("3"));
        PredictEventCountDialog::dialog()->setBetValue(QStringLiteral("15"));
        shot(QStringLiteral("count-dialog"));
        tap(QStringLiteral("eventOkButton"));
        // Both stakes count together: 40 on the score and 15 on the corner kicks make 55.
        QTRY_COMPARE(messageShown(), ChooseScoreView::acceptanceMessage(net - 55));
        tap(QStringLiteral("popUpButton"));
        QTRY_COMPARE(view->eventRow(1)->countText(), QStringLiteral("3"));

        // A minute outside its half is refused over the dialog.
        tap(QStringLiteral("eventPredictionGroup_11"));
        QTRY_VERIFY(item(QStringLiteral("eventOkButton")));
        // Kind 11 takes minutes 1 to 45. The stake is still empty, but the minute is judged first,
        // so the message is the one about the half.
        PredictEventCountDialog::dialog()->setCountValue(QStringLiteral("50"));
        tap(QStringLiteral("eventOkButton"));
        QTRY_COMPARE(messageShown(), PredictEventCountDialog::firstHalfMessage);
        shot(QStringLiteral("minute-refused"));
        // The message lies over the dialog and has to go before the dialog's own Cancel can be
        // tapped.
        tap(QStringLiteral("popUpButton"));
        tap(QStringLiteral("eventCancelButton"));
        QTRY_VERIFY(!PredictEventCountDialog::dialog());

        // The back control asks; Cancel stays.
        tap(QStringLiteral("backButton"));
        QTRY_VERIFY(item(QStringLiteral("confirmOkButton")));
        shot(QStringLiteral("confirm-dialog"));
        // The edits make the screen ask. After Cancel they must still be there, as they are
        // submitted next.
        tap(QStringLiteral("confirmCancelButton"));
        QTRY_VERIFY(!ConfirmDialog::dialog());

        // Submit: the screen goes, and the side menu's stars fall by the stakes.
        QPointer<ChooseScoreView> watched = view;
        tap(QStringLiteral("submitBtn"));
        QTRY_VERIFY(!watched);
        QTRY_VERIFY(!app->mainNav()->transitionRunning());
        // The server takes the stakes when the form arrives, not while the member is editing.
        QCOMPARE(env.server().memberPointsNet(), net - 55);
        QVERIFY(messageShown().isEmpty());
        QTRY_VERIFY(item(QStringLiteral("sideMenuButton")));
        tap(QStringLiteral("sideMenuButton"));
        // The menu counts as open before its animation ends, so the effect must have stopped as
        // well before the picture is taken.
        QTRY_VERIFY(app->sideMenuOpen() && !app->showSideMenuEffect()->isPlaying());
        // The number is written in the chosen locale, which decides the separator between the
        // thousands.
        QCOMPARE(
            app->menuNav()->activeView()->property("currentPoints").toString(), QLocale(locale).toString(net - 55));
        shot(QStringLiteral("side-menu"));
        app->toggleSideMenu();
        QTRY_VERIFY(!app->sideMenuOpen());

        // Open again: the prediction as saved.
        QTRY_VERIFY(app->mainNav()->activeViewClass() == ViewStack::viewClass(Screens::FeaturedMatchView));
        QTRY_VERIFY(!app->mainNav()->transitionRunning());
        // The list may have built its items again in the meantime, so the row is looked up anew
        // and the old pointer is not used.
        QTRY_VERIFY((rowItem = openMatchRow()));
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centreOf(rowItem));
        QTRY_VERIFY(qobject_cast<ChooseScoreView *>(app->mainNav()->activeView()));
        // The view from before was destroyed after the submission; this is a new one, filled from
        // the server.
        view = qobject_cast<ChooseScoreView *>(app->mainNav()->activeView());
        QTRY_VERIFY(view->eventPredictionsDict() && !progressShown());
        QCOMPARE(view->homeTeamScore(), 2);
        QCOMPARE(view->visitingTeamScore(), 1);
        QCOMPARE(view->wagerLabel(), QStringLiteral("40"));
        QCOMPARE(view->eventRow(1)->countText(), QStringLiteral("3"));
        QCOMPARE(view->eventPredictionsDict()->value(1)->wager(), 15);
        // The member's stars less what is left after the stakes: stakes on other matches and the
        // 55 of this one together.
        QCOMPARE(view->pointsOnBet(), qint64(env.server().memberPoints() - (net - 55)));
        QTRY_VERIFY(!app->mainNav()->transitionRunning());
        shot(QStringLiteral("saved"));
    }
    // Stands after the block, so warnings given while the engine is taken down are included.
    QVERIFY2(warnings.list().isEmpty(), qPrintable(warnings.text()));
}

QTEST_MAIN(TestPrediction)
#include "tst_prediction.moc"
