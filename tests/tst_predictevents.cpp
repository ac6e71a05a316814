// The event-prediction list: the five rows drawn from the score prediction, the
// header, what an answer of the per-kind count update changes, its fault, the
// back control; and the list through the window.
#include "Config.h"
#include "DevServer.h"
#include "Home_team.h"
#include "Kestrana.h"
#include "LookHelpers.h"
#include "Match.h"
#include "Member.h"
#include "PopUpComponent.h"
#include "PredictEventsView.h"
#include "Prediction.h"
#include "PredictionEventItemRenderer.h"
#include "PredictionEventResponse.h"
#include "Screens.h"
#include "TestEnvironment.h"
#include "TimezoneDialog.h"
#include "ViewStack.h"
#include "Visiting_team.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

namespace {
using devserver::DevServer;

// The match carries just an id and the two team names. The id is that of the server's open match,
// and updateAnswer and updateFault pass the same id to the count update.
Ref<Match> matchBetween(const QString &home, const QString &visiting)
{
    auto match = ValueObject::create<Match>();
    match->set_id(DevServer::kOpenMatchId);
    auto h = ValueObject::create<Home_team>();
    h->set_name(home);
    auto v = ValueObject::create<Visiting_team>();
    v->set_name(visiting);
    match->set_home_team(h);
    match->set_visiting_team(v);
    return match;
}

// Five ints of one type, so swapped arguments still compile. The order is that of the rows:
// predictionWith(9, 4, 0, 1, 12) gives "1:CORNER KICK=9", "2:YELLOW CARD=4", "3:RED CARD=0",
// "4:PENALTY KICK=1" and "5:SHOT=12".
Ref<Prediction> predictionWith(int corners, int yellow, int red, int penalties, int shots)
{
    auto p = ValueObject::create<Prediction>();
    p->set_corner_kick_count(corners);
    p->set_yellow_card_count(yellow);
    p->set_red_card_count(red);
    p->set_penalty_kick_count(penalties);
    p->set_shots_count(shots);
    return p;
}

// "name=count" for each row, in order.
QStringList rowsOf(const PredictEventsView *view)
{
    // Each entry starts with the row's id, as in "3:RED CARD=0", so comparing two lists checks id,
    // name, count and order at once. A missing count would read as 0, since toInt() of an empty
    // variant is 0.
    QStringList out;
    for (const QVariant &row : view->predictionEvents()) {
        const QVariantMap m = row.toMap();
        out.append(QStringLiteral("%1:%2=%3")
                       .arg(m.value(QStringLiteral("id")).toInt())
                       .arg(m.value(QStringLiteral("name")).toString())
                       .arg(m.value(QStringLiteral("count")).toInt()));
    }
    return out;
}

struct Fixture
{
    // Being a member, the environment is complete before the constructor body runs, which takes
    // both the application and the server's token from it.
    TestEnvironment env;
    Kestrana *app = nullptr;
    Fixture()
    {
        app = env.app();
        Config *config = Config::getInstance();
        config->setApiToken(env.server().issueTokenForTests());
        auto me = ValueObject::create<Member>();
        me->set_first_name(QStringLiteral("Alex"));
        me->set_time_zone(QStringLiteral("London"));
        config->setMe(me);
        app->goToMain();
        env.advance(100);
        // A time zone dialog left open here would lie over the screen that open() pushes next.
        TimezoneDialog::closeDialog();
    }
    // Pushes the screen with its two records and waits up to five seconds for it to become active.
    // A view of another class and a wait that runs out both give null, so callers check the result
    // before using it.
    PredictEventsView *open(const Ref<Match> &match, const Ref<Prediction> &prediction)
    {
        auto *view = qobject_cast<PredictEventsView *>(
            app->mainNav()->pushView(ViewStack::viewClass(Screens::PredictEventsView),
                QVariantMap { { QStringLiteral("match"), QVariant::fromValue(ValueObjectRef(match)) },
                    { QStringLiteral("prediction"), QVariant::fromValue(ValueObjectRef(prediction)) } }));
        if (view && !QTest::qWaitFor([view] { return view->isActive(); }, 5000))
            return nullptr;
        return view;
    }
};

// An absent dialog and a closed one both read as an empty string, which lets a test check
// isEmpty() for "no message".
QString messageShown()
{
    PopUpComponent *p = PopUpComponent::dialog();
    return p && p->isOpen() ? p->messageText() : QString();
}
} // namespace

// Each test builds its own world as a local object, which is gone before cleanup() runs. The tests
// of the update go through the development server, while renderer() needs neither a server nor an
// application.
class TestPredictEvents : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void rowsAndHeader();
    void updateAnswer_data();
    void updateAnswer();
    void updateFault();
    void backPopsOnPress();
    void renderer();
    void throughTheWindow_data();
    void throughTheWindow();
};

// Runs after a failed test too. A check that fails leaves its function at once, so dialogs it had
// open are closed here instead of reaching the next test.
void TestPredictEvents::cleanup()
{
    PopUpComponent::closeDialog();
    TimezoneDialog::closeDialog();
    TestEnvironment::settle();
}

void TestPredictEvents::rowsAndHeader()
{
    Fixture f;
    PredictEventsView *view
        = f.open(matchBetween(QStringLiteral("Arsenal"), QStringLiteral("Chelsea")), predictionWith(0, 0, 0, 0, 0));
    QVERIFY(view);
    QCOMPARE(view->title(), QStringLiteral("PredictEventsView"));
    // The names are joined by "VS" with three blanks on either side.
    QCOMPARE(view->headerText(), QStringLiteral("Arsenal   VS   Chelsea"));
    QCOMPARE(rowsOf(view),
        (QStringList { "1:CORNER KICK=0", "2:YELLOW CARD=0", "3:RED CARD=0", "4:PENALTY KICK=0", "5:SHOT=0" }));
    // Index 2 is the red card row. A click on it changes nothing: its count is still 0 afterwards.
    view->predictionEventList_clickHandler(2);
    QCOMPARE(rowsOf(view).at(2), QStringLiteral("3:RED CARD=0"));
}

void TestPredictEvents::updateAnswer_data()
{
    // Every row starts from the counts 9, 4, 0, 1, 12 and sends the count 2 for its kind.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("red cards") << 3
                               << QStringList { "1:CORNER KICK=9", "2:YELLOW CARD=4", "3:RED CARD=2",
                                      "4:PENALTY KICK=1", "5:SHOT=12" };
    // The count sent replaces the old one and is not added to it: 12 becomes 2, not 14.
    QTest::newRow("shots") << 5
                           << QStringList { "1:CORNER KICK=9", "2:YELLOW CARD=4", "3:RED CARD=0", "4:PENALTY KICK=1",
                                  "5:SHOT=2" };
    // Kind 6 has no row, so the five counts stay as they were. The change signal is expected all
    // the same, because updateAnswer() waits for it in this case too.
    QTest::newRow("a kind outside the five")
        << 6 << QStringList { "1:CORNER KICK=9", "2:YELLOW CARD=4", "3:RED CARD=0", "4:PENALTY KICK=1", "5:SHOT=12" };
}

// The answer of the development server: its kind and count go into the
// prediction, and the rows are built again.
void TestPredictEvents::updateAnswer()
{
    QFETCH(int, kind);
    QFETCH(QStringList, rows);
    Fixture f;
    const Ref<Prediction> prediction = predictionWith(9, 4, 0, 1, 12);
    PredictEventsView *view = f.open(matchBetween(QStringLiteral("A"), QStringLiteral("B")), prediction);
    QVERIFY(view);
    QSignalSpy rebuilt(view, &PredictEventsView::predictionEventsChanged);
    view->updatePredictionCount(DevServer::kOpenMatchId, kind, 2);
    // wait() sees just those signals that arrive while it runs, so the rows must change when the
    // answer comes in and not inside the call above.
    QVERIFY(rebuilt.wait(5000));
    QCOMPARE(rowsOf(view), rows);
    QCOMPARE(view->headerText(), QStringLiteral("A   VS   B"));
    const auto sent = f.env.server().requestsFor(QStringLiteral("POST predictions/update_count"));
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().formValue(QStringLiteral("event_type_id")), QString::number(kind));
    QCOMPARE(sent.first().formValue(QStringLiteral("count")), QStringLiteral("2"));
    QVERIFY(messageShown().isEmpty());
}

void TestPredictEvents::updateFault()
{
    Fixture f;
    // Set before the screen opens, so the update meets the fault at its first request.
    f.env.server().setForcedStatus(QStringLiteral("POST predictions/update_count"), 500);
    PredictEventsView *view
        = f.open(matchBetween(QStringLiteral("A"), QStringLiteral("B")), predictionWith(1, 2, 3, 4, 5));
    QVERIFY(view);
    const QStringList before = rowsOf(view);
    // The count 7 differs from the 1 that corner kicks start with, so a change made in spite of
    // the fault would show in the rows.
    view->updatePredictionCount(DevServer::kOpenMatchId, 1, 7);
    QTRY_COMPARE(messageShown(), QStringLiteral("Something went wrong"));
    QCOMPARE(rowsOf(view), before);
}

void TestPredictEvents::backPopsOnPress()
{
    Fixture f;
    // Taken before the push: the stack must be back at this length after the pop.
    const int length = f.app->mainNav()->length();
    PredictEventsView *view
        = f.open(matchBetween(QStringLiteral("A"), QStringLiteral("B")), predictionWith(0, 0, 0, 0, 0));
    QVERIFY(view);
    view->pop();
    // Compared without waiting, so the stack has to shrink within pop() itself and not at the end
    // of a transition.
    QCOMPARE(f.app->mainNav()->length(), length);
}

void TestPredictEvents::renderer()
{
    PredictionEventItemRenderer r;
    // No data gives an empty text, while a count of 0 further down gives "0"; the two cases must
    // stay distinct.
    QCOMPARE(r.countText(), QString());
    r.setData(QVariantMap { { "id", 4 }, { "name", "PENALTY KICK" }, { "count", 0 } });
    QCOMPARE(r.nameText(), QStringLiteral("PENALTY KICK"));
    QCOMPARE(r.countText(), QStringLiteral("0"));
}

void TestPredictEvents::throughTheWindow_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QSize>("size");
    QTest::newRow("en_US 320x480") << "en_US" << QSize(320, 480);
    QTest::newRow("id_ID 320x568") << "id_ID" << QSize(320, 568);
}

// The list as the window shows it, sliding in quietly (its rows stand before
// the slide ends, so the animation timer has nothing to complain of); the back
// control goes on the press.
void TestPredictEvents::throughTheWindow()
{
    QFETCH(QString, locale);
    QFETCH(QSize, size);
    // Turns a matching warning into a failure from here to the end of this function, so it has to
    // stand before the window is shown.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("QUnifiedTimer")));
    // Declared outside the block below, so that it also collects warnings given while the engine
    // and the window are taken down.
    looks::QmlWarnings warnings;
    {
        TestEnvironment env;
        Config::getInstance()->setLocale(locale);
        Kestrana *app = env.app(false);
        // Declared after the environment, so it is destroyed first and the QML items go while the
        // application's world still stands.
        QQmlApplicationEngine engine;
        QQuickWindow *window = looks::showAppWindow(app, engine);
        QVERIFY(window);
        window->resize(size);
        app->start();
        Config::getInstance()->setApiToken(env.server().issueTokenForTests());
        // Taken once start() has put up the first screen; the back control must bring the stack
        // back to it.
        const int length = app->mainNav()->length();
        const Ref<Match> match = matchBetween(QStringLiteral("Wolverhampton Wanderers"), QStringLiteral("Brighton"));
        QVariantMap data;
        data.insert(QStringLiteral("match"), QVariant::fromValue(ValueObjectRef(match)));
        data.insert(QStringLiteral("prediction"), QVariant::fromValue(ValueObjectRef(predictionWith(9, 3, 0, 1, 14))));
        app->mainNav()->pushView(ViewStack::viewClass(Screens::PredictEventsView), data);
        QTRY_VERIFY(!app->mainNav()->transitionRunning());
        // Index 4 is the last row, SHOT, with the 14 given last to predictionWith().
        QTRY_VERIFY(looks::findItem(window->contentItem(), QStringLiteral("predictionEventCount_4")));
        QCOMPARE(looks::findItem(window->contentItem(), QStringLiteral("predictionEventCount_4"))
                     ->property("text")
                     .toString(),
            QStringLiteral("14"));
        // The row names read the same in every language.
        const QStringList names { "CORNER KICK", "YELLOW CARD", "RED CARD", "PENALTY KICK", "SHOT" };
        for (int i = 0; i < names.size(); ++i) {
            QQuickItem *name = looks::findItem(window->contentItem(), QStringLiteral("predictionEventName_%1").arg(i));
            QVERIFY(name);
            QCOMPARE(name->property("text").toString(), names.at(i));
        }
        // The screen must be at rest for the picture, and also for the press below, whose point is
        // worked out from the button's position.
        QVERIFY(looks::waitUntilStill(window));
        window->grabWindow().save(looks::shotPath(
            QStringLiteral("predict-events-%1-%2x%3").arg(locale).arg(size.width()).arg(size.height())));
        QQuickItem *back = looks::findItem(window->contentItem(), QStringLiteral("backButton"));
        QVERIFY(back);
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier,
            back->mapToScene(QPointF(back->width() / 2, back->height() / 2)).toPoint());
        // Checked between press and release, which proves that the press alone pops the screen.
        QCOMPARE(app->mainNav()->length(), length);
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier,
            back->mapToScene(QPointF(back->width() / 2, back->height() / 2)).toPoint());
    }
    // Read after the block has ended, so warnings from the teardown count as well.
    QVERIFY2(warnings.list().isEmpty(), qPrintable(warnings.text()));
}

QTEST_MAIN(TestPredictEvents)
#include "tst_predictevents.moc"
