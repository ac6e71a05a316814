// The trivia screens against the development server: which navigation data
// fetches a question, the answered view, answering, changing, a refusal and a
// transport fault of the submission, the trivia list, and through the window a
// trivia push opening its question and an answer sent.
#include "AppWindow.h"
#include "ChooseScoreView.h"
#include "Config.h"
#include "DevServer.h"
#include "EditProfileView.h"
#include "FeedbackView.h"
#include "Kestrana.h"
#include "LocalizedStrings.h"
#include "LookHelpers.h"
#include "Match.h"
#include "Notification.h"
#include "NotificationsManager.h"
#include "PopUpComponent.h"
#include "ProgressDialog.h"
#include "SignIn.h"
#include "TestEnvironment.h"
#include "TriviaDetailView.h"
#include "TriviaListView.h"
#include "TriviaPredictResultView.h"
#include "Trivium.h"
#include "ViewStack.h"
#include "WelcomeView.h"
#include "services/kestrana/Kestrana.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {
using looks::centreOf;
using looks::findItem;
using looks::shotPath;
using signin::signIn;

// These patterns name the routes in both directions: the tests use them to read the server's log
// of requests and to force a status, a body or no answer at all. The id placeholder stands for any
// question, so a test that cares which one was asked for has to look at the path too.
const QString getRoute = QStringLiteral("GET trivia/{trivium_id}");
const QString answerRoute = QStringLiteral("POST trivia_answers");
const QString listRoute = QStringLiteral("GET trivia");
// A question of match 203, in progress in the fixtures, not answered yet.
constexpr int openQuestion = 302;

// Builds the question in memory, without the server. An empty text stands for not answered yet.
// The answer texts matter to answeredView(), whose labels expect "Manchester United" for "b" and
// "Arsenal" for "c".
Ref<Trivium> question(const QString &answered)
{
    auto t = ValueObject::create<Trivium>();
    t->set_id(openQuestion);
    t->set_question(QStringLiteral("Which club won the first Premier League title in 1992-93?"));
    t->set_answer_a(QStringLiteral("Blackburn Rovers"));
    t->set_answer_b(QStringLiteral("Manchester United"));
    t->set_answer_c(QStringLiteral("Arsenal"));
    t->set_answer_d(QStringLiteral("Leeds United"));
    t->set_answered(answered);
    return t;
}

// Pushes without an animation, so the new screen can be read from the stack on the next line. The
// result is null if another class of screen is on top, which callers check.
TriviaDetailView *openQuestionScreen(Kestrana *app, const QVariantMap &data)
{
    app->mainNav()->pushView(&TriviaDetailView::staticMetaObject, data, {}, ViewTransition::immediate());
    return qobject_cast<TriviaDetailView *>(app->mainNav()->activeView());
}

// The question shown with its answer buttons, fetched by its id.
TriviaDetailView *openFetched(TestEnvironment &env, Kestrana *app, int id = openQuestion)
{
    // Null comes back when the screen did not open or was still busy at the end of the wait. A
    // screen that is no longer busy need not have a question: after a failed load it is returned
    // as well, with trivium() null.
    TriviaDetailView *view = openQuestionScreen(app, { { QStringLiteral("triviaId"), id } });
    if (!view || !QTest::qWaitFor([view] { return !view->busy(); }))
        return nullptr;
    Q_UNUSED(env);
    return view;
}

// Signed in, on the open question, with answer "c" sent and held by the server.
TriviaDetailView *answerHeld(TestEnvironment &env, Kestrana *app)
{
    signIn(env);
    TriviaDetailView *view = openFetched(env, app);
    if (!view)
        return nullptr;
    // Has to be set before the answer is sent, or the reply could arrive and end the submission
    // that the callers want to find still running.
    env.server().setNoAnswer(answerRoute);
    view->submitAnswer(QStringLiteral("c"));
    // Waits until the request has reached the server, so callers start from exactly one held
    // request and can compare later counts with it.
    if (!QTest::qWaitFor([&env] { return env.server().heldRequestCount() == 1; }))
        return nullptr;
    return view;
}

// Gives an empty text both when there is no dialog and when it is closed. Comparing with QString()
// therefore checks that nothing is shown, and QTRY_COMPARE can poll it before the dialog exists.
QString shownMessage()
{
    PopUpComponent *d = PopUpComponent::dialog();
    return d && d->isOpen() ? d->messageText() : QString();
}

// The dialog object may be missing or may exist while closed; both count as not shown.
bool submittingShown()
{
    ProgressDialog *d = ProgressDialog::dialog();
    return d && d->isOpen();
}

// The class of the active screen: a screen that is covered is rebuilt when shown
// again, so its object is no way to recognise it.
QString activeClass(Kestrana *app)
{
    // Asks the stack for the class and not for the object. With no class to report, the name is
    // empty instead of a null pointer being read.
    const QMetaObject *mo = app->mainNav()->activeViewClass();
    return mo ? QString::fromLatin1(mo->className()) : QString();
}

} // namespace

// Each test sets up its own environment or window, so the request counts it checks are its own.
// The dialogs and the locale chain are reached through static functions and would pass from one
// test to the next, which is why cleanup() puts them back.
class TestTrivia : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QTest runs this after every test function and every data row, also after a failed one, when
    // the local environment of the test is already gone.
    void cleanup()
    {
        PopUpComponent::closeDialog();
        ProgressDialog::closeDialog();
        // Several tests compare English texts, such as "Submitting..", so the locale of one row
        // must not reach the next test.
        LocalizedStrings::setLocaleChain({ QStringLiteral("en_US") });
    }

    void navigationData_data();
    void navigationData();
    void faultWhileLoadingShowsNothing();
    void answeredView_data();
    void answeredView();
    void submission_data();
    void submission();
    void changedAnswerIsTheOneHeld();
    void secondTapWhileSubmittingSendsNothing();
    void screenGoneWhileSubmitting();
    void listFetchesAndOpens();
    void emptyListCloses();
    void resultScreenClosesOnPicturePress();
    void pushOpensQuestionAndAnswerIsSent_data();
    void pushOpensQuestionAndAnswerIsSent();
    void inputKeptUnderTheQuestion_data();
    void inputKeptUnderTheQuestion();
    void debugButtonOpensTheTestQuestion_data();
    void debugButtonOpensTheTestQuestion();
};

void TestTrivia::navigationData_data()
{
    QTest::addColumn<QVariantMap>("data");
    QTest::addColumn<QString>("fetched"); // the id text asked for, empty for no request
    QTest::addColumn<bool>("shown");

    // The id 5 is there as a trap: if the screen preferred it to the question, a request would
    // appear in the log, while the row expects none.
    QTest::newRow("question wins over id")
        << QVariantMap { { "trivium", QVariant::fromValue(ValueObjectRef(question(QString()))) }, { "triviaId", 5 } }
        << QString() << true;
    // Three types of the same id must end in the same path, "trivia/302". The whole real in
    // particular must not be written with a decimal part.
    QTest::newRow("id as number") << QVariantMap { { "triviaId", openQuestion } } << "302" << true;
    QTest::newRow("id as text") << QVariantMap { { "triviaId", "302" } } << "302" << true;
    QTest::newRow("id as whole real") << QVariantMap { { "triviaId", 302.0 } } << "302" << true;
    // Zero, as number or as text, and an empty text count as no id: nothing is requested and the
    // screen stays without question and buttons.
    QTest::newRow("id 0") << QVariantMap { { "triviaId", 0 } } << QString() << false;
    QTest::newRow("id text 0") << QVariantMap { { "triviaId", "0" } } << QString() << false;
    QTest::newRow("empty id") << QVariantMap { { "triviaId", "" } } << QString() << false;
    QTest::newRow("neither key") << QVariantMap {} << QString() << false;
    // The key is present but holds an invalid variant, so it must not pass for a question. The
    // screen is left with the id, which is empty here.
    QTest::newRow("no question with id") << QVariantMap { { "trivium", QVariant() }, { "triviaId", "" } } << QString()
                                         << false;
}

void TestTrivia::navigationData()
{
    QFETCH(QVariantMap, data);
    QFETCH(QString, fetched);
    QFETCH(bool, shown);
    TestEnvironment env;
    Kestrana *app = env.app();
    signIn(env);
    TriviaDetailView *view = openQuestionScreen(app, data);
    QVERIFY(view);
    if (!fetched.isEmpty()) {
        // Checked before the event loop runs again: the fetch begins with the opening of the
        // screen. Without this, the wait below could pass on a screen that never asked for
        // anything.
        QVERIFY(view->busy());
        QTRY_VERIFY(!view->busy());
        const auto sent = env.server().requestsFor(getRoute);
        QCOMPARE(sent.size(), 1);
        // The log was searched by pattern, which matches any id, so only the path shows that the
        // right question was asked for: 302.0 in the data has to give "trivia/302".
        QCOMPARE(sent.first().path, QStringLiteral("trivia/") + fetched);
    } else {
        // The absence of a request cannot be waited for, so pending work gets its chance to run
        // before the log is found empty.
        TestEnvironment::settle();
        QVERIFY(env.server().requestsFor(getRoute).isEmpty());
        QVERIFY(!view->busy());
    }
    // The question and its buttons go together: either both are there or neither. The answered
    // view stays hidden in all rows, as no question used here has an answer yet.
    QCOMPARE(view->trivium() != nullptr, shown);
    QCOMPARE(view->answersVisible(), shown);
    QVERIFY(!view->answeredVisible());
}

void TestTrivia::faultWhileLoadingShowsNothing()
{
    TestEnvironment env;
    Kestrana *app = env.app();
    signIn(env);
    // Forced for this route only, and after the sign-in but before the screen opens, so that the
    // first fetch of the question already meets the fault.
    env.server().setForcedStatus(getRoute, 500);
    TriviaDetailView *view = openFetched(env, app);
    QVERIFY(view);
    // The failed load ends the busy state, which openFetched() waited for, and leaves the screen
    // blank: no question, neither group of controls and no message.
    QVERIFY(!view->trivium());
    QVERIFY(!view->answersVisible() && !view->answeredVisible());
    QCOMPARE(shownMessage(), QString());
}

void TestTrivia::answeredView_data()
{
    // The label is a fixed text, a line break and the text of the chosen answer, so "b" gives
    // "Your answer: \nManchester United". The letter is matched exactly: "B" and "e" belong to no
    // answer and leave the second line empty, yet the question still counts as answered.
    QTest::addColumn<QString>("answered");
    QTest::addColumn<QString>("label");
    QTest::newRow("b") << "b"
                       << "Your answer: \nManchester United";
    QTest::newRow("c") << "c"
                       << "Your answer: \nArsenal";
    QTest::newRow("upper case B") << "B"
                                  << "Your answer: \n";
    QTest::newRow("e") << "e"
                       << "Your answer: \n";
}

void TestTrivia::answeredView()
{
    QFETCH(QString, answered);
    QFETCH(QString, label);
    TestEnvironment env;
    Kestrana *app = env.app();
    // No sign-in is needed, because the question is handed over complete and nothing is fetched.
    TriviaDetailView *view
        = openQuestionScreen(app, { { "trivium", QVariant::fromValue(ValueObjectRef(question(answered))) } });
    QVERIFY(view);
    QVERIFY(view->answeredVisible());
    QVERIFY(!view->answersVisible());
    QCOMPARE(view->answeredLabel(), label);
    // Changing only swaps the answered view for the buttons. Nothing goes to the server until
    // another answer is submitted, as the empty log at the end shows.
    view->changeAnswer();
    QVERIFY(!view->answeredVisible());
    QVERIFY(view->answersVisible());
    QVERIFY(env.server().requestsFor(answerRoute).isEmpty());
}

void TestTrivia::submission_data()
{
    // The first column selects how submission() prepares the server. The last two tell whether the
    // success events are logged and whether the screen closes once the message is confirmed.
    QTest::addColumn<QString>("how"); // "accepted", "closed", "refusedQuietly", "fault"
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("counted");
    QTest::addColumn<bool>("pops");

    QTest::newRow("accepted") << "accepted" << TriviaDetailView::submittedMessage << true << true;
    // A refusal that carries its own message shows that message. The next two rows, a refusal with
    // a code alone and a failed request, share one general text.
    QTest::newRow("refused, closed question") << "closed"
                                              << "This question is closed." << false << false;
    QTest::newRow("refused without a message") << "refusedQuietly"
                                               << "We're sorry but something went wrong." << false << false;
    QTest::newRow("transport fault") << "fault"
                                     << "We're sorry but something went wrong." << false << false;
}

void TestTrivia::submission()
{
    QFETCH(QString, how);
    QFETCH(QString, message);
    QFETCH(bool, counted);
    QFETCH(bool, pops);
    TestEnvironment env;
    Kestrana *app = env.app();
    signIn(env);
    // Taken before the question is opened, to recognise the screen that has to be back on top
    // after an accepted answer.
    const QString below = activeClass(app);
    // Question 302 belongs to match 203, so finishing the match closes the question. It still
    // loads with its buttons; the refusal comes only when the answer is sent.
    if (how == QLatin1String("closed"))
        QVERIFY(env.server().setMatchState(203, QStringLiteral("finished")));
    else if (how == QLatin1String("refusedQuietly"))
        env.server().setForcedBody(answerRoute, R"({"code":"-9"})");
    else if (how == QLatin1String("fault"))
        env.server().setForcedStatus(answerRoute, 503);
    TriviaDetailView *view = openFetched(env, app);
    QVERIFY(view && view->answersVisible());
    // An accepted answer ends with the screen destroyed. The guarded pointer turns null then,
    // where the plain one would be left dangling.
    QPointer<TriviaDetailView> alive(view);

    view->submitAnswer(QStringLiteral("b"));
    // Tested right after the call, with no return to the event loop, so the busy dialog must open
    // inside submitAnswer() and not with the reply.
    QVERIFY(submittingShown());
    QCOMPARE(ProgressDialog::dialog()->messageText(), QStringLiteral("Submitting.."));
    QVERIFY(env.events().contains(QStringLiteral("TriviaDetailView submitAnswer")));
    QTRY_COMPARE(shownMessage(), message);
    // By the time the outcome is shown the busy dialog must be gone, for a refusal and a fault as
    // much as for a success.
    QVERIFY(!submittingShown());

    const auto sent = env.server().requestsFor(answerRoute);
    QCOMPARE(sent.size(), 1);
    // The form carries the id of the question and the letter of the answer, not the answer's text.
    QCOMPARE(sent.first().formValue(QStringLiteral("trivia_id")), QStringLiteral("302"));
    QCOMPARE(sent.first().formValue(QStringLiteral("answer")), QStringLiteral("b"));
    // Both events depend on the outcome: they are logged for an accepted answer and must be
    // missing for the other three rows.
    QCOMPARE(env.events().contains(QStringLiteral("TriviaDetailView submitSuccess")), counted);
    QCOMPARE(env.events().contains(QStringLiteral("checkPoint_TRIVIA_ANSWERED")), counted);

    // Stands in for the press on the dialog's button. Whether the screen closes is judged from
    // here on.
    PopUpComponent::dialog()->buttonClicked();
    TestEnvironment::settle();
    if (pops) {
        QTRY_COMPARE(activeClass(app), below);
        // It is not enough that another screen is on top: the question screen must have been
        // destroyed as well.
        QTRY_VERIFY(!alive);
    } else {
        QCOMPARE(app->mainNav()->activeView(), view);
        // The answers stay to be tried again.
        QVERIFY(view->answersVisible());
        // The letter that was refused or lost must not be kept on the question, or it would pass
        // for answered.
        QVERIFY(view->trivium()->answered().isEmpty());
    }
}

void TestTrivia::changedAnswerIsTheOneHeld()
{
    TestEnvironment env;
    Kestrana *app = env.app();
    signIn(env);
    TriviaDetailView *view = openFetched(env, app);
    QVERIFY(view);
    // The first answer is "a" and the later one "b", so the label tells which of the two the
    // server holds.
    view->submitAnswer(QStringLiteral("a"));
    QTRY_COMPARE(shownMessage(), TriviaDetailView::submittedMessage);
    PopUpComponent::dialog()->buttonClicked();

    // Opened again, the question shows the answer the server holds; changed, the
    // new answer replaces it.
    view = openFetched(env, app);
    QVERIFY(view && view->answeredVisible());
    // The texts come from the server's own question 302, not from question() above: there answer
    // "a" reads "18" and answer "b" reads "22".
    QCOMPARE(view->answeredLabel(), QStringLiteral("Your answer: \n18"));
    view->changeAnswer();
    view->submitAnswer(QStringLiteral("b"));
    QTRY_COMPARE(shownMessage(), TriviaDetailView::submittedMessage);
    PopUpComponent::dialog()->buttonClicked();
    view = openFetched(env, app);
    QVERIFY(view);
    QCOMPARE(view->answeredLabel(), QStringLiteral("Your answer: \n22"));
    // A change uses the same route as a first answer, so the log holds one request for "a" and one
    // for "b".
    QCOMPARE(env.server().requestsFor(answerRoute).size(), 2);
}

// A tap while an answer is out sends nothing, but is logged like every tap.
void TestTrivia::secondTapWhileSubmittingSendsNothing()
{
    TestEnvironment env;
    Kestrana *app = env.app();
    TriviaDetailView *view = answerHeld(env, app);
    QVERIFY(view);
    // Another letter than the "c" that is held.
    view->submitAnswer(QStringLiteral("d"));
    TestEnvironment::settle();
    // Both counts are needed: the held one shows that the first answer is still out, the log that
    // no second request was made and finished in the meantime.
    QCOMPARE(env.server().heldRequestCount(), 1);
    QCOMPARE(env.server().requestsFor(answerRoute).size(), 1);
    QVERIFY(submittingShown());
    // Every tap is logged, the one that sends nothing too.
    QCOMPARE(env.events().count(QStringLiteral("TriviaDetailView submitAnswer")), 2);
}

// A second trivia push replaces the screen while its answer is out: the busy
// dialog goes with it instead of locking the application.
void TestTrivia::screenGoneWhileSubmitting()
{
    TestEnvironment env;
    Kestrana *app = env.app();
    TriviaDetailView *view = answerHeld(env, app);
    QVERIFY(view);
    QPointer<TriviaDetailView> first(view);
    // Another question, 301, so a screen of the same class goes on top. Since the class cannot
    // tell the two apart, the pointers are compared.
    TriviaDetailView *second = openQuestionScreen(app, { { QStringLiteral("triviaId"), 301 } });
    QVERIFY(second && second != view);
    TestEnvironment::settle();
    // The first screen is destroyed although its answer never got a reply. The busy dialog is not
    // part of that screen's object, so its closing is checked separately.
    QVERIFY(!first);
    QVERIFY(!submittingShown());
}

void TestTrivia::listFetchesAndOpens()
{
    TestEnvironment env;
    Kestrana *app = env.app();
    signIn(env);
    app->mainNav()->pushView(&TriviaListView::staticMetaObject, {}, {}, ViewTransition::immediate());
    auto *list = qobject_cast<TriviaListView *>(app->mainNav()->activeView());
    QVERIFY(list);
    // As with a single question, the request starts with the opening of the screen, so the wait
    // that follows ends with a finished load.
    QVERIFY(list->busy());
    QTRY_VERIFY(!list->busy());
    auto sent = env.server().requestsFor(listRoute);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().queryValue(QStringLiteral("match_id")), QStringLiteral("-1"));
    QCOMPARE(sent.first().queryValue(QStringLiteral("league_id")), QString::number(devserver::DevServer::kLeagueId));
    // Row 1 is tapped below, and rows count from zero, so the fixtures must supply at least two
    // questions.
    QVERIFY(list->trivia() && list->trivia()->count() > 1);
    // Taken before the tap, because the list screen does not survive being covered.
    const Ref<Trivium> second = list->trivia()->valueAs<Trivium>(1);

    list->triviaList_clickHandler(1);
    auto *detail = qobject_cast<TriviaDetailView *>(app->mainNav()->activeView());
    QVERIFY(detail);
    QTRY_VERIFY(detail->isActive());
    // The detail screen gets the very object from the list. That is why no request for a single
    // question may appear in the log.
    QCOMPARE(detail->trivium(), second);
    QVERIFY(env.server().requestsFor(getRoute).isEmpty());

    // The return from the question asks for the list again; the list itself is
    // not kept while covered.
    detail->pop();
    // The old list pointer is no longer valid here, so it is assigned anew on each try until the
    // rebuilt screen is on top.
    QTRY_VERIFY((list = qobject_cast<TriviaListView *>(app->mainNav()->activeView())));
    // One request from the first opening and one from the return.
    QTRY_COMPARE(env.server().requestsFor(listRoute).size(), 2);

    // A tap where there is no question opens the question screen with none.
    QTRY_VERIFY(!list->busy());
    // Far beyond the end of the list. The wait before it makes sure that the list is loaded, so
    // the missing question is due to the row and not to a list still on its way.
    list->triviaList_clickHandler(99);
    detail = qobject_cast<TriviaDetailView *>(app->mainNav()->activeView());
    QVERIFY(detail);
    TestEnvironment::settle();
    QVERIFY(!detail->trivium());
    QVERIFY(!detail->answersVisible());
    QVERIFY(env.server().requestsFor(getRoute).isEmpty());
}

void TestTrivia::emptyListCloses()
{
    TestEnvironment env;
    Kestrana *app = env.app();
    signIn(env);
    const QString below = activeClass(app);
    // An empty array is a valid reply, unlike the fault further down: only this one brings the
    // message and closes the screen.
    env.server().setForcedBody(listRoute, "[]");
    app->mainNav()->pushView(&TriviaListView::staticMetaObject, {}, {}, ViewTransition::immediate());
    QTRY_COMPARE(shownMessage(), QStringLiteral("TRIVIA NOT YET AVAILABLE"));
    PopUpComponent::dialog()->buttonClicked();
    QTRY_COMPARE(activeClass(app), below);

    // A fault keeps the screen, without a message.
    env.server().reset();
    env.server().setForcedStatus(listRoute, 500);
    app->mainNav()->pushView(&TriviaListView::staticMetaObject, {}, {}, ViewTransition::immediate());
    auto *list = qobject_cast<TriviaListView *>(app->mainNav()->activeView());
    QVERIFY(list);
    QTRY_VERIFY(!list->busy());
    QCOMPARE(shownMessage(), QString());
    // The same pointer as after the push, so the screen was neither closed nor replaced.
    QCOMPARE(app->mainNav()->activeView(), list);
}

void TestTrivia::resultScreenClosesOnPicturePress()
{
    TestEnvironment env;
    Kestrana *app = env.app();
    const QString below = activeClass(app);
    app->mainNav()->pushView(&TriviaPredictResultView::staticMetaObject, {}, {}, ViewTransition::immediate());
    auto *view = qobject_cast<TriviaPredictResultView *>(app->mainNav()->activeView());
    QVERIFY(view);
    QTRY_VERIFY(view->isActive());
    // Calls the handler directly. The real mouse press on the picture is covered by
    // pushOpensQuestionAndAnswerIsSent().
    view->picture_pressHandler();
    QTRY_COMPARE(activeClass(app), below);
}

void TestTrivia::pushOpensQuestionAndAnswerIsSent_data()
{
    signin::addLocaleRows();
}

// Through the window, as a member would: a trivia push, "SHOW", the question,
// the notice panel, an answer, the confirmation, back where the member was;
// then the trivia list and the result screen. Screenshots of each, no warning.
void TestTrivia::pushOpensQuestionAndAnswerIsSent()
{
    QFETCH(QString, locale);
    // Declared ahead of the window, so it is in place while the QML is loaded and can be asked at
    // the end about the whole run.
    looks::QmlWarnings warnings;
    looks::AppWindow appWindow;
    // The names are bound to the members themselves and not to copies, so values that start()
    // fills in later are seen through them.
    auto &[env, engine, app, window] = appWindow;
    QVERIFY(appWindow.start());
    QVERIFY(signin::landIn(env, app, locale));
    const QString below = activeClass(app);
    const QString suffix = QLatin1Char('-') + locale;

    // Hands the push straight to the manager. Its values are all text, the id of the question too.
    NotificationsManager::getInstance()->handleNotification(Notification(QStringLiteral("Quiz time!"),
        { { QStringLiteral("type"), QStringLiteral("trivia") }, { QStringLiteral("match_id"), QStringLiteral("203") },
            { QStringLiteral("trivia_id"), QString::number(openQuestion) } }));
    QQuickItem *show = nullptr;
    QTRY_VERIFY((show = findItem(window->contentItem(), QStringLiteral("popUpButton"))));
    // The same text is expected in each locale row.
    QCOMPARE(PopUpComponent::dialog()->closeButtonText(), QStringLiteral("SHOW"));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centreOf(show));

    TriviaDetailView *view = nullptr;
    QTRY_VERIFY((view = qobject_cast<TriviaDetailView *>(app->mainNav()->activeView())));
    // An item that is still sliding has no fixed centre to click on, and a screenshot would catch
    // it halfway. The same wait follows each animated change of screen below.
    QTRY_VERIFY(!app->mainNav()->transitionRunning());
    QQuickItem *answer = nullptr;
    QTRY_VERIFY((answer = findItem(window->contentItem(), QStringLiteral("answer_b"))));
    // The message box has to be gone before the screenshot and before the clicks that are meant
    // for the question beneath it.
    QTRY_VERIFY(!findItem(window->contentItem(), QStringLiteral("popUpButton")));
    window->grabWindow().save(shotPath(QStringLiteral("trivia-question") + suffix));

    QQuickItem *noticeLabel = findItem(window->contentItem(), QStringLiteral("noticeLabel"));
    QVERIFY(noticeLabel);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centreOf(noticeLabel));
    QQuickItem *close = nullptr;
    QTRY_VERIFY((close = findItem(window->contentItem(), QStringLiteral("noticeCloseButton"))));
    window->grabWindow().save(shotPath(QStringLiteral("trivia-notice") + suffix));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centreOf(close));
    // The answer button found earlier is clicked next, so the panel must have left the window
    // first.
    QTRY_VERIFY(!findItem(window->contentItem(), QStringLiteral("noticeGroup")));

    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centreOf(answer));
    QTRY_COMPARE(shownMessage(), TriviaDetailView::submittedMessage);
    QCOMPARE(env.server().requestsFor(answerRoute).size(), 1);
    QCOMPARE(env.server().requestsFor(answerRoute).first().formValue(QStringLiteral("answer")), QStringLiteral("b"));
    QQuickItem *ok = nullptr;
    QTRY_VERIFY((ok = findItem(window->contentItem(), QStringLiteral("popUpButton"))));
    window->grabWindow().save(shotPath(QStringLiteral("trivia-submitted") + suffix));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centreOf(ok));
    QTRY_COMPARE(activeClass(app), below);
    QTRY_VERIFY(!app->mainNav()->transitionRunning());

    // The same question again shows the answer held, with its change button.
    app->mainNav()->pushView(&TriviaDetailView::staticMetaObject,
        QVariantMap { { QStringLiteral("triviaId"), QString::number(openQuestion) } });
    QQuickItem *change = nullptr;
    QTRY_VERIFY((change = findItem(window->contentItem(), QStringLiteral("changeAnswerButton"))));
    QTRY_VERIFY(!app->mainNav()->transitionRunning());
    window->grabWindow().save(shotPath(QStringLiteral("trivia-answered") + suffix));
    // The buttons come back, but the question is then left by the back button without a new
    // answer.
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centreOf(change));
    QTRY_VERIFY(findItem(window->contentItem(), QStringLiteral("answer_d")));
    QQuickItem *back = findItem(window->contentItem(), QStringLiteral("backButton"));
    QVERIFY(back);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centreOf(back));
    QTRY_COMPARE(activeClass(app), below);
    QTRY_VERIFY(!app->mainNav()->transitionRunning());

    app->mainNav()->pushView(&TriviaListView::staticMetaObject, {});
    // A row appears only once the list is loaded, so this waits for the data as well. The row to
    // click is looked up again after the transition.
    QTRY_VERIFY(findItem(window->contentItem(), QStringLiteral("triviaQuestion")));
    QTRY_VERIFY(!app->mainNav()->transitionRunning());
    window->grabWindow().save(shotPath(QStringLiteral("trivia-list") + suffix));
    QQuickItem *row = findItem(window->contentItem(), QStringLiteral("triviaQuestion"));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centreOf(row));
    QTRY_VERIFY(qobject_cast<TriviaDetailView *>(app->mainNav()->activeView()));
    QTRY_VERIFY(!app->mainNav()->transitionRunning());
    back = findItem(window->contentItem(), QStringLiteral("backButton"));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centreOf(back));
    QTRY_VERIFY(qobject_cast<TriviaListView *>(app->mainNav()->activeView()));
    QTRY_VERIFY(!app->mainNav()->transitionRunning());
    // Cleared because it still points to the question screen's button; the list has its own, which
    // has to be found anew.
    back = nullptr;
    QTRY_VERIFY((back = findItem(window->contentItem(), QStringLiteral("backButton"))));
    // Press and release are sent apart to show that the list closes on the press alone. The
    // release follows only after the screen below is back, so the mouse button is not left down
    // for the next step.
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, centreOf(back));
    QTRY_COMPARE(activeClass(app), below);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, centreOf(back));
    QTRY_VERIFY(!app->mainNav()->transitionRunning());

    app->mainNav()->pushView(&TriviaPredictResultView::staticMetaObject, {});
    QQuickItem *picture = nullptr;
    QTRY_VERIFY((picture = findItem(window->contentItem(), QStringLiteral("triviaResultPicture"))));
    QTRY_VERIFY(!app->mainNav()->transitionRunning());
    window->grabWindow().save(shotPath(QStringLiteral("trivia-result") + suffix));
    // The result screen also closes on the press, before any release.
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, centreOf(picture));
    QTRY_COMPARE(activeClass(app), below);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, centreOf(picture));

    // Comes last so that every screen visited above is covered, and prints the warnings if there
    // are some.
    QVERIFY2(warnings.list().isEmpty(), qPrintable(warnings.text()));
}

void TestTrivia::inputKeptUnderTheQuestion_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<bool>("answer");
    // Two locales, three screens and two ways to leave the question give twelve rows.
    for (const char *locale : { "en_US", "id_ID" }) {
        for (const char *screen : { "EditProfileView", "FeedbackView", "ChooseScoreView" }) {
            QTest::addRow("%s, %s, answered", screen, locale) << QString::fromLatin1(locale)
                                                              << QString::fromLatin1(screen) << true;
            QTest::addRow("%s, %s, back", screen, locale) << QString::fromLatin1(locale)
                                                          << QString::fromLatin1(screen) << false;
        }
    }
}

// Through the window: the member types or picks on a screen and sends nothing; a
// trivia push's SHOW opens the question over it; once the question is answered
// or left, the screen shows again with the text and the picks as they were.
void TestTrivia::inputKeptUnderTheQuestion()
{
    QFETCH(QString, locale);
    QFETCH(QString, screen);
    QFETCH(bool, answer);
    looks::QmlWarnings warnings;
    signin::LandedWindow landed;
    QVERIFY(landed.open(locale));
    auto &[env, engine, app, window] = landed;
    // Closes whatever dialog is open after landing, so that the taps reach the screen and a later
    // "popUpButton" is the push's own.
    PopUpComponent::closeDialog();
    const auto item = [window](const QString &name) { return findItem(window->contentItem(), name); };
    // Waits for the item to exist before clicking. The checking macros return from the lambda
    // only, so after a failure here the calling code continues, with the test already marked as
    // failed.
    const auto tap = [window, &item](const QString &name) {
        QQuickItem *it = nullptr;
        QTRY_VERIFY2((it = item(name)), qPrintable(name));
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centreOf(it));
    };
    // The tap gives the field its focus, and Ctrl+A selects the text already there, so the first
    // key replaces it. Characters are sent as Latin-1, which limits the texts that can be typed.
    const auto typeInto = [window, &tap, &item](const QString &field, const QString &text) {
        tap(field);
        QTRY_VERIFY(item(field)->hasActiveFocus());
        QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
        for (const QChar c : text)
            QTest::keyClick(window, c.toLatin1());
    };

    // Stays empty for the profile and the feedback screen; the prediction screen is given its
    // match.
    QVariantMap data;
    if (screen == QLatin1String("ChooseScoreView")) {
        // An open match without a prediction yet: 0-0 until the member picks.
        Ref<Match> match;
        env.api()
            ->getMatch(QString::number(devserver::DevServer::kOpenFreeMatchId), Config::getInstance()->apiToken())
            ->onResult(app, [&match](const Ref<Match> &m) { match = m; });
        QTRY_VERIFY(match);
        // Makes sure that the fixture is what the case relies on.
        QCOMPARE(match->state(), QStringLiteral("open"));
        data.insert(QStringLiteral("match"), QVariant::fromValue(ValueObjectRef(match)));
    }
    // Guarded, because the test is about whether this very object survives being covered.
    QPointer<View> view = app->mainNav()->pushView(ViewStack::viewClass(screen), data);
    QVERIFY(view);
    QTRY_VERIFY(view->isActive() && !app->mainNav()->transitionRunning());
    // Requests, busy dialog and movement all have to be over before the input starts; a late reply
    // could otherwise change the fields under the member's hands.
    QVERIFY(env.drainNetwork());
    QTRY_VERIFY(ProgressDialog::dialog() == nullptr || !ProgressDialog::dialog()->isOpen());
    QVERIFY(looks::waitUntilStill(window));

    // What the member leaves unsent, and how to read it back from the window.
    std::function<void(View *)> check;
    if (screen == QLatin1String("EditProfileView")) {
        typeInto(QStringLiteral("firstNameField"), QStringLiteral("Samira"));
        // The screen's property and the field's text are checked separately, here and after the
        // return, since either could be restored without the other.
        QTRY_COMPARE(view->property("firstName").toString(), QStringLiteral("Samira"));
        check = [&](View *shown) {
            QCOMPARE(shown->property("firstName").toString(), QStringLiteral("Samira"));
            QCOMPARE(item(QStringLiteral("firstNameField"))->property("text").toString(), QStringLiteral("Samira"));
        };
    } else if (screen == QLatin1String("FeedbackView")) {
        typeInto(QStringLiteral("subjectField"), QStringLiteral("Stakes"));
        typeInto(QStringLiteral("messageField"), QStringLiteral("More stars please"));
        QTRY_COMPARE(view->property("message").toString(), QStringLiteral("More stars please"));
        check = [&](View *shown) {
            QCOMPARE(shown->property("subject").toString(), QStringLiteral("Stakes"));
            QCOMPARE(item(QStringLiteral("subjectField"))->property("text").toString(), QStringLiteral("Stakes"));
            QCOMPARE(
                item(QStringLiteral("messageField"))->property("text").toString(), QStringLiteral("More stars please"));
        };
    } else {
        auto *prediction = qobject_cast<ChooseScoreView *>(view.data());
        // The stored predictions must have arrived before a score is picked.
        QTRY_VERIFY(prediction->eventPredictionsDict());
        tap(QStringLiteral("homeTeamScoreBox"));
        tap(QStringLiteral("scoreOption_2"));
        tap(QStringLiteral("selectButton"));
        // Only the home score is picked, so the state to find again is 2-0: one value that was
        // changed and one that still has its start value.
        QTRY_COMPARE(prediction->homeTeamScore(), 2);
        QCOMPARE(prediction->visitingTeamScore(), 0);
        check = [&](View *shown) {
            QCOMPARE(shown->property("homeTeamScore").toInt(), 2);
            QCOMPARE(shown->property("visitingTeamScore").toInt(), 0);
            QCOMPARE(item(QStringLiteral("homeTeamScoreBox"))->property("score").toInt(), 2);
            QCOMPARE(item(QStringLiteral("visitingTeamScoreBox"))->property("score").toInt(), 0);
        };
    }
    // The condition for the rest of the test: a covered screen with unsent input has to be kept,
    // whereas the trivia list above is built anew.
    QVERIFY(view->holdsUnsentInput());
    // The requests made while the screen was loading are dropped, so the counts at the end cover
    // only the time from the push onwards.
    env.server().clearLog();

    NotificationsManager::getInstance()->handleNotification(Notification(QStringLiteral("Quiz time!"),
        { { QStringLiteral("type"), QStringLiteral("trivia") }, { QStringLiteral("match_id"), QStringLiteral("203") },
            { QStringLiteral("trivia_id"), QString::number(openQuestion) } }));
    tap(QStringLiteral("popUpButton"));
    QTRY_VERIFY(qobject_cast<TriviaDetailView *>(app->mainNav()->activeView()));
    QTRY_VERIFY(!app->mainNav()->transitionRunning());
    QTRY_VERIFY(item(QStringLiteral("answer_b")));
    const QString suffix = QLatin1Char('-') + screen + (answer ? QStringLiteral("-answered-") : QStringLiteral("-back-"))
        + locale;
    QVERIFY(looks::saveShot(window, QStringLiteral("trivia-over") + suffix));

    if (answer) {
        tap(QStringLiteral("answer_b"));
        // An answered question closes through its confirmation, so the button tapped next belongs
        // to that message and no longer to the push.
        QTRY_COMPARE(shownMessage(), TriviaDetailView::submittedMessage);
        tap(QStringLiteral("popUpButton"));
    } else {
        tap(QStringLiteral("backButton"));
    }
    // Waits by class and not by object, so a screen built anew would pass here and be caught by
    // the pointer comparison below, with a clearer failure.
    QTRY_VERIFY(app->mainNav()->activeViewClass() == ViewStack::viewClass(screen)
        && app->mainNav()->activeView()->isActive() && !app->mainNav()->transitionRunning());
    // A reload started by the return must have finished before the input is checked, or it could
    // overwrite the input unnoticed afterwards.
    QVERIFY(env.drainNetwork());
    View *shown = app->mainNav()->activeView();
    check(shown);
    // A failed comparison inside check() leaves only that lambda, so the failure has to be asked
    // for here to end the test.
    if (QTest::currentTestFailed())
        return;
    QVERIFY(shown->holdsUnsentInput());
    // The very screen the member left, not one built anew.
    QCOMPARE(shown, view.data());
    QVERIFY(looks::saveShot(window, QStringLiteral("input-kept") + suffix));
    // Nothing of it was sent meanwhile, and the prediction was not loaded again over the picks.
    QCOMPARE(env.server().requestsFor(QStringLiteral("POST predictions")).size(), 0);
    // If the screen had loaded its predictions again, the request would be in the log cleared
    // before the push.
    QCOMPARE(env.server().requestsFor(QStringLiteral("GET predictions")).size(), 0);
    QVERIFY2(warnings.list().isEmpty(), qPrintable(warnings.text()));
}

void TestTrivia::debugButtonOpensTheTestQuestion_data()
{
    signin::addLocaleRows();
}

// Through the window: with the debug setting on, the debug button of the
// application's layout opens the trivia screen for the test question.
void TestTrivia::debugButtonOpensTheTestQuestion()
{
    QFETCH(QString, locale);
    looks::QmlWarnings warnings;
    signin::LandedWindow landed;
    QVERIFY(landed.open(locale));
    auto &[env, engine, app, window] = landed;
    PopUpComponent::closeDialog();
    // With the setting still off there is no button, which shows that the setting brings it up.
    QVERIFY(!findItem(window->contentItem(), QStringLiteral("debugButton")));
    // Switched while the window is open: the button has to appear without a restart.
    Config::getInstance()->setDebug(true);
    QQuickItem *button = nullptr;
    QTRY_VERIFY((button = findItem(window->contentItem(), QStringLiteral("debugButton"))));
    QVERIFY(looks::waitUntilStill(window));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centreOf(button));
    TriviaDetailView *view = nullptr;
    QTRY_VERIFY((view = qobject_cast<TriviaDetailView *>(app->mainNav()->activeView())));
    // The whole map is compared, so the screen gets the id as text and nothing else with it.
    QCOMPARE(view->data().toMap(), (QVariantMap { { QStringLiteral("triviaId"), QStringLiteral("66") } }));
    // The landing screen and the question on top of it: the button pushes and does not replace.
    QCOMPARE(app->mainNav()->length(), 2);
    QVERIFY(env.drainNetwork());
    QVERIFY(looks::saveShot(window, QStringLiteral("trivia-debug-") + locale));
    QVERIFY2(warnings.list().isEmpty(), qPrintable(warnings.text()));
}

// Supplies main() and runs the private slots. The moc output is included below because the class
// with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TestTrivia)
#include "tst_trivia.moc"
