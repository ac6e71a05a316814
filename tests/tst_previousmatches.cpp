// The previous-match list and detail against the development server: paging,
// an empty and a failed first page, the list living on under a detail, the
// detail's teams, scorers and statistics (a short away side among them), and
// through the window the side menu's MATCH STATS row leading to a match.
#include "AppWindow.h"
#include "Config.h"
#include "DevServer.h"
#include "InfiniteListGroup.h"
#include "Kestrana.h"
#include "LocalizedStrings.h"
#include "LookHelpers.h"
#include "PopUpComponent.h"
#include "Screens.h"
#include "SignIn.h"
#include "StatGroupContainer.h"
#include "StatsRow.h"
#include "TestEnvironment.h"
#include "VADGameReportListItemRenderer.h"
#include "VADMatchReportDetailedView.h"
#include "VADTeamStatsListView.h"
#include "Vad_match.h"
#include "ValueObjectDecoder.h"
#include "ViewStack.h"
#include "WelcomeView.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {
using looks::centreOf;
using looks::findItem;
using looks::shotPath;
using signin::signIn;

// Both keys serve two purposes: they name the route whose answer a test forces, and they pick that
// route's entries out of the server's request log. A key that matched no route would make the
// checks for no requests pass for nothing.
const QString listRoute = QStringLiteral("GET previous_matches");
const QString detailRoute = QStringLiteral("GET previous_match_detail");
// Rows are 85 px high.
constexpr int rowHeight = 85;

// Signs in, then reaches the list by the same call the menu test makes. The result is null if
// another view is active or a wait times out, so callers check the pointer first. A failed first
// page still gives a view, since failing ends the loading too; its matches() is then null.
VADTeamStatsListView *openList(TestEnvironment &env, Kestrana *app)
{
    signIn(env);
    app->pushMainNavTo(Screens::VADTeamStatsListView);
    auto *view = qobject_cast<VADTeamStatsListView *>(app->mainNav()->activeView());
    // Activation is awaited before the loading flag is read: a list that is not loading before its
    // view is active would not prove that the first page had been answered.
    if (!view || !QTest::qWaitFor([view] { return view->isActive(); })
        || !QTest::qWaitFor([view] { return !view->matchReportList()->isLoading(); }))
        return nullptr;
    return view;
}

// Plays a pull past the last row by calling the list group's handlers directly, so no window is
// needed. With 10 rows held the end lies at 85 * 10 = 850 and the position moves to 911, 61 px
// beyond it. With no list held yet, the end counts as 0.
void overScroll(VADTeamStatsListView *view)
{
    const int held = view->matches() ? view->matches()->count() : 0;
    view->matchReportList()->dragStarted(0, rowHeight * held, 0);
    view->matchReportList()->scrollPositionChanged(rowHeight * held + 61, rowHeight * held, 0);
}

// Both values stay text as they were sent, so a test turns its expected offset into a string, 14
// into "14", instead of parsing the query.
QPair<QString, QString> offsetAndLimit(const devserver::LoggedRequest &r)
{
    return { r.queryValue(QStringLiteral("offset")), r.queryValue(QStringLiteral("limit")) };
}

// The match carries its id and nothing else, so whatever teams, goals or statistics the detail
// then shows must have come from the server's answer.
Ref<Vad_match> previousMatch(const QString &gameId)
{
    auto m = ValueObject::create<Vad_match>();
    m->set_game_id(gameId);
    return m;
}

// Opens a detail without going through the list; the caller signs in first. The immediate
// transition makes the new view the active one by the next line. A refused or failed answer also
// ends the busy state, so the view comes back in that case too, with nothing filled in.
VADMatchReportDetailedView *openDetail(Kestrana *app, const QString &gameId)
{
    app->mainNav()->pushView(&VADMatchReportDetailedView::staticMetaObject,
        QVariantMap { { QStringLiteral("item"), QVariant::fromValue(ValueObjectRef(previousMatch(gameId))) } }, {},
        ViewTransition::immediate());
    auto *view = qobject_cast<VADMatchReportDetailedView *>(app->mainNav()->activeView());
    // busy() has to be true straight after the push. Without that check, the wait for the end of
    // the busy state would also succeed on a view that had never asked the server.
    if (!view || !view->busy() || !QTest::qWaitFor([view] { return !view->busy(); }))
        return nullptr;
    return view;
}

// Flattens a group into one string per row, name, home value and away value parted by bars. A
// missing away value therefore shows as a trailing bar: "Shots|12|" has a home value of 12 and no
// away value.
QStringList rows(const StatGroupContainer *container)
{
    QStringList out;
    for (const StatsRow *row : container->rows())
        out.append(row->statName() + QLatin1Char('|') + row->homeStat() + QLatin1Char('|') + row->awayStat());
    return out;
}

// The first visible text item showing exactly that text.
QQuickItem *findText(QQuickItem *root, const QString &text)
{
    // A hidden item ends the search of its whole branch, so a tap is not aimed at an equal text
    // inside a view that is out of sight.
    if (!root || !root->isVisible())
        return nullptr;
    // An item without a text property gives an invalid variant, which reads as an empty string, so
    // plain containers are passed over as long as the wanted text is not empty.
    if (root->property("text").toString() == text)
        return root;
    const QList<QQuickItem *> children = root->childItems();
    for (QQuickItem *child : children) {
        if (QQuickItem *hit = findText(child, text))
            return hit;
    }
    return nullptr;
}

} // namespace

class TestPreviousMatches : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after each test function and each data row, failed ones included. The dialog and the
    // locale chain are reached by static calls rather than through a test's environment, so a
    // message left open or a locale set by one row would otherwise be met by the next.
    void cleanup()
    {
        PopUpComponent::closeDialog();
        LocalizedStrings::setLocaleChain({ QStringLiteral("en_US") });
    }

    void pagesThroughPreviousMatches();
    void emptyFirstAnswer();
    void failedFirstPage();
    void listLivesOnUnderADetail();
    void row();
    void detailShowsBothSides();
    void shortAwaySide();
    void detailFaultIsSilent();
    void sameMatchTwice();
    void throughTheSideMenu_data();
    void throughTheSideMenu();
};

// Follows the offset through three requests: 0, 10 and 14. The offset is the number of rows held,
// not a page number times ten, which is why a short second page leads to 14 and not to 20.
void TestPreviousMatches::pagesThroughPreviousMatches()
{
    TestEnvironment env;
    Kestrana *app = env.app();
    VADTeamStatsListView *view = openList(env, app);
    QVERIFY(view);
    auto sent = env.server().requestsFor(listRoute);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(offsetAndLimit(sent.at(0)), qMakePair(QStringLiteral("0"), QStringLiteral("10")));
    QCOMPARE(view->matches()->count(), 10);
    const Ref<Vad_match> first = view->matches()->valueAs<Vad_match>(0);
    QCOMPARE(first->game_id(), QStringLiteral("00191"));

    // A short page ends nothing: the next over-scroll asks again at the rows held.
    const QList<QPair<int, int>> pages { { 10, 14 }, { 14, 14 } };
    // The first pair asks at 10 and receives four rows, making 14. The second asks at 14 and
    // receives none, so the total stays 14 although a request did go out.
    for (const auto &[offset, total] : pages) {
        overScroll(view);
        // Checked without waiting: the load must have begun inside the scroll handler's own call.
        // This also keeps the next line from passing before anything was asked.
        QVERIFY(view->matchReportList()->isLoading());
        QTRY_VERIFY(!view->matchReportList()->isLoading());
        sent = env.server().requestsFor(listRoute);
        QCOMPARE(offsetAndLimit(sent.last()), qMakePair(QString::number(offset), QStringLiteral("10")));
        QCOMPARE(view->matches()->count(), total);
    }
    // The handle taken before paging must still equal row 0, so later pages are appended behind
    // the rows held. Index 10 is the first row of the second page.
    QCOMPARE(view->matches()->valueAs<Vad_match>(0), first);
    QCOMPARE(view->matches()->valueAs<Vad_match>(10)->game_id(), QStringLiteral("00185"));
    // Previous matches are never a matter for a message.
    QVERIFY(!PopUpComponent::dialog() || !PopUpComponent::dialog()->isOpen());
}

// An empty answer differs from a failed one: the list object exists and holds zero rows, while
// after a failure it is null.
void TestPreviousMatches::emptyFirstAnswer()
{
    TestEnvironment env;
    Kestrana *app = env.app();
    env.server().setForcedBody(listRoute, R"({"message":"OK","vad_match":[],"code":0})");
    VADTeamStatsListView *view = openList(env, app);
    QVERIFY(view && view->matches());
    QCOMPARE(view->matches()->count(), 0);
    // With no rows the end lies at 0 and the helper moves to 61; the next call goes further still,
    // to 500. Neither may start a load, because an empty first answer leaves nothing to page on
    // from.
    overScroll(view);
    view->matchReportList()->scrollPositionChanged(500, 0, 400);
    QVERIFY(!view->matchReportList()->isLoading());

    // Covered and shown again, the held (empty) list is kept.
    app->mainNav()->pushView(&VADMatchReportDetailedView::staticMetaObject, {}, {}, ViewTransition::immediate());
    app->mainNav()->popView(ViewTransition::immediate());
    // Settling gives a reload started by the list's return the chance to go out before the
    // requests are counted. The count of one then shows that coming back asked nothing.
    TestEnvironment::settle();
    QCOMPARE(app->mainNav()->activeView(), view);
    QCOMPARE(env.server().requestsFor(listRoute).size(), 1);

    // An answer without the list appends nothing.
    env.server().setForcedBody(listRoute, R"({"message":"OK","code":0})");
    // loadNext() is called directly because, as shown above, over-scrolling an empty list does not
    // ask.
    view->loadNext();
    QTRY_VERIFY(!view->matchReportList()->isLoading());
    QCOMPARE(view->matches()->count(), 0);
}

// A failed first page leaves matches() null and shows no message, and the same view must be able
// to load later without being rebuilt.
void TestPreviousMatches::failedFirstPage()
{
    TestEnvironment env;
    Kestrana *app = env.app();
    env.server().setForcedStatus(listRoute, 500);
    VADTeamStatsListView *view = openList(env, app);
    QVERIFY(view);
    QVERIFY(!view->matches());
    QVERIFY(!PopUpComponent::dialog() || !PopUpComponent::dialog()->isOpen());

    // The reset lifts the forced 500, so the next request gets the server's ordinary answer.
    env.server().reset();
    view->loadNext();
    QVERIFY(view->matchReportList()->isLoading());
    QTRY_VERIFY(!view->matchReportList()->isLoading());
    // The failed attempt brought no rows, so the retry starts at offset 0 again. Reading the last
    // log entry keeps the check independent of any earlier request.
    QCOMPARE(offsetAndLimit(env.server().requestsFor(listRoute).last()),
        qMakePair(QStringLiteral("0"), QStringLiteral("10")));
    QCOMPARE(view->matches()->count(), 10);
}

// The detail is pushed over the list and not put in its place, so going back must find the same
// view object with its ten rows and cause no second list request.
void TestPreviousMatches::listLivesOnUnderADetail()
{
    TestEnvironment env;
    Kestrana *app = env.app();
    VADTeamStatsListView *view = openList(env, app);
    QVERIFY(view);
    // A QPointer turns null when its object is destroyed, which a bare address comparison could
    // not reveal.
    QPointer<VADTeamStatsListView> alive(view);
    const Ref<Vad_match> third = view->matches()->valueAs<Vad_match>(2);

    view->matchReportList()->rowClicked(2);
    auto *detail = qobject_cast<VADMatchReportDetailedView *>(app->mainNav()->activeView());
    QVERIFY(detail);
    // The detail receives the very match the list holds at index 2, handed over under the key
    // "item"; openDetail() fills the same key by hand.
    QCOMPARE(detail->data().toMap().value(QStringLiteral("item")).value<ValueObjectRef>(), ValueObjectRef(third));
    // The request reaches the server through the event loop, so its arrival is awaited. Reading
    // the first entry is valid only after this line has passed.
    QTRY_COMPARE(env.server().requestsFor(detailRoute).size(), 1);
    QCOMPARE(env.server().requestsFor(detailRoute).first().queryValue(QStringLiteral("game_id")), third->game_id());

    detail->pop();
    QTRY_COMPARE(app->mainNav()->activeView(), view);
    QVERIFY(alive);
    QCOMPARE(view->matches()->count(), 10);
    QCOMPARE(env.server().requestsFor(listRoute).size(), 1);

    // Chosen again from the menu while shown, the list stays as it is.
    app->pushMainNavTo(Screens::VADTeamStatsListView);
    TestEnvironment::settle();
    QCOMPARE(app->mainNav()->activeView(), view);
    QCOMPARE(env.server().requestsFor(listRoute).size(), 1);

    // A click with no row chosen opens nothing.
    view->matchReportList()->setSelectedIndex(-1);
    view->matchReportList_clickHandler();
    QCOMPARE(app->mainNav()->activeView(), view);
}

// The renderer is used alone, without a window: a match goes in through setMatch() and the texts
// are read back at once.
void TestPreviousMatches::row()
{
    TestEnvironment env;
    Kestrana *app = env.app();
    VADTeamStatsListView *view = openList(env, app);
    QVERIFY(view);
    VADGameReportListItemRenderer renderer;
    renderer.setMatch(view->matches()->valueAs<Vad_match>(0));
    QCOMPARE(renderer.homeTeamName(), QStringLiteral("Liverpool"));
    QCOMPARE(renderer.awayTeamName(), QStringLiteral("Chelsea"));
    QCOMPARE(renderer.homeGoals(), QStringLiteral("2"));
    QCOMPARE(renderer.awayGoals(), QStringLiteral("0"));
    // Only the end of the address is compared, as what stands before the path belongs to the
    // server the test runs against.
    QVERIFY(renderer.homeTeamImage().endsWith(QLatin1String("/images/teams/liv_medium.png")));

    // Only web addresses are loaded as pictures.
    auto odd = ValueObjectDecoder::decode<Vad_match>(
        R"j({"home":{"image_url":"file:///etc/passwd","team_name":"X"},"away":{"image_url":"javascript:x()"}})j");
    // Both picture addresses are dropped for their scheme, but the home name of the same match
    // still shows, so a refused picture does not cost the row its text.
    renderer.setMatch(odd);
    QCOMPARE(renderer.homeTeamImage(), QString());
    QCOMPARE(renderer.awayTeamImage(), QString());
    QCOMPARE(renderer.homeTeamName(), QStringLiteral("X"));
    // A null match has to clear the row; otherwise a reused renderer would go on showing "X" from
    // the match before.
    renderer.setMatch({});
    QCOMPARE(renderer.homeTeamName(), QString());
}

void TestPreviousMatches::detailShowsBothSides()
{
    TestEnvironment env;
    Kestrana *app = env.app();
    signIn(env);
    VADMatchReportDetailedView *view = openDetail(app, QStringLiteral("00191"));
    QVERIFY(view);
    QCOMPARE(view->homeTeamName(), QStringLiteral("Liverpool"));
    QCOMPARE(view->awayTeamName(), QStringLiteral("Chelsea"));
    QCOMPARE(view->homeTeamScore(), QStringLiteral("2"));
    QCOMPARE(view->awayTeamScore(), QStringLiteral("0"));
    QVERIFY(view->homeTeamImageURL().endsWith(QLatin1String("/images/teams/liv_medium.png")));
    QVERIFY(view->awayTeamImageURL().endsWith(QLatin1String("/images/teams/che_medium.png")));
    // One line per goal, each closed by a newline, the last included. Two goals by one player make
    // two lines, and a side without goals gives an empty string rather than a newline.
    QCOMPARE(view->homeScorerText(), QStringLiteral("Oren Whitlock (71')\nOren Whitlock (82')\n"));
    QCOMPARE(view->awayScorerText(), QString());
    QStringList headings;
    for (const StatGroupContainer *c : view->statsVGroup())
        headings.append(c->heading());
    QCOMPARE(headings, (QStringList { "Attacking", "Passing", "Defending", "Discipline" }));
    QCOMPARE(rows(view->statsVGroup().first()).size(), 4);
    // The home value is fixed at 12, while the away value is read from the away side's own first
    // item. The check is thus that row 0 pairs the items standing at index 0 on both sides,
    // whatever the away figure is. The lambda is called on the spot to supply it.
    QCOMPARE(
        rows(view->statsVGroup().first()).first(), QStringLiteral("Shots|12|") + [&] {
            return view->statsVGroup().first()->awayStatGroup()->stat_item()->valueAs<Stat_item>(0)->value();
        }());
}

// The away side's feed of 00183 is short: the rows follow the home side, the
// missing away values stay empty.
void TestPreviousMatches::shortAwaySide()
{
    TestEnvironment env;
    Kestrana *app = env.app();
    signIn(env);
    VADMatchReportDetailedView *view = openDetail(app, QStringLiteral("00183"));
    QVERIFY(view);
    QCOMPARE(view->statsVGroup().size(), 4);
    const QStringList attacking = rows(view->statsVGroup().at(0));
    // Four rows appear although the away side has fewer items: row 1 still has its away value,
    // rows 2 and 3 have none. Had the shorter side set the length, the corners and offsides would
    // be lost.
    QCOMPARE(attacking.size(), 4);
    QVERIFY(!attacking.at(1).endsWith(QLatin1Char('|')));
    QVERIFY(attacking.at(2).startsWith(QLatin1String("Corners|")) && attacking.at(2).endsWith(QLatin1Char('|')));
    QVERIFY(attacking.at(3).startsWith(QLatin1String("Offsides|")) && attacking.at(3).endsWith(QLatin1Char('|')));
    // In the last group the away side is missing as a whole, so the pointer is null and anything
    // reading awayStatGroup() must allow for that. The home rows are still built, with empty away
    // values.
    QVERIFY(!view->statsVGroup().at(3)->awayStatGroup());
    for (const QString &r : rows(view->statsVGroup().at(3)))
        QVERIFY2(r.endsWith(QLatin1Char('|')), qPrintable(r));
}

// A failed detail leaves its texts and groups empty and opens no message. openDetail() still
// returns the view, because the fault ends the busy state.
void TestPreviousMatches::detailFaultIsSilent()
{
    TestEnvironment env;
    Kestrana *app = env.app();
    signIn(env);
    env.server().setForcedStatus(detailRoute, 500);
    VADMatchReportDetailedView *view = openDetail(app, QStringLiteral("00191"));
    QVERIFY(view);
    QCOMPARE(view->homeTeamName(), QString());
    QCOMPARE(view->homeScorerText(), QString());
    QVERIFY(view->statsVGroup().isEmpty());
    QVERIFY(!PopUpComponent::dialog() || !PopUpComponent::dialog()->isOpen());

    // Without a match in the navigation data nothing is asked.
    env.server().clearLog();
    app->mainNav()->pushView(&VADMatchReportDetailedView::staticMetaObject, {}, {}, ViewTransition::immediate());
    view = qobject_cast<VADMatchReportDetailedView *>(app->mainNav()->activeView());
    // Here the view must not be busy even straight after the push, the reverse of what
    // openDetail() demands. Settling afterwards leaves room for a late request to show up in the
    // log.
    QVERIFY(view && !view->busy());
    TestEnvironment::settle();
    QVERIFY(env.server().requestsFor(detailRoute).isEmpty());
}

// Each visit asks the server afresh, hence two requests for two rounds. The second must show two
// scorer lines and four groups again, not four lines and eight groups, which would mean that
// results had piled up in the shared match.
void TestPreviousMatches::sameMatchTwice()
{
    TestEnvironment env;
    Kestrana *app = env.app();
    VADTeamStatsListView *list = openList(env, app);
    QVERIFY(list);
    for (int i = 0; i < 2; ++i) {
        list->matchReportList()->rowClicked(0);
        auto *view = qobject_cast<VADMatchReportDetailedView *>(app->mainNav()->activeView());
        QVERIFY(view);
        QTRY_VERIFY(view->isActive() && !view->busy());
        QCOMPARE(view->homeScorerText(), QStringLiteral("Oren Whitlock (71')\nOren Whitlock (82')\n"));
        QCOMPARE(view->statsVGroup().size(), 4);
        view->pop();
        // The list must be active again before the next round clicks its row, since going back
        // runs a transition.
        QTRY_COMPARE(app->mainNav()->activeView(), list);
    }
    QCOMPARE(env.server().requestsFor(detailRoute).size(), 2);
}

// The shared helper supplies the locale column that the test fetches, one run per row.
void TestPreviousMatches::throughTheSideMenu_data()
{
    signin::addLocaleRows();
}

// As a member taps it: the side menu's MATCH STATS row, the list, a match with a
// short away side, its statistics scrolled into view, back to the list as it was.
void TestPreviousMatches::throughTheSideMenu()
{
    QFETCH(QString, locale);
    // Created before the window, so warnings raised while the interface is first built are
    // collected as well.
    looks::QmlWarnings warnings;
    looks::AppWindow appWindow;
    auto &[env, engine, app, window] = appWindow;
    QVERIFY(appWindow.start());
    QVERIFY(signin::landIn(env, app, locale));
    const QString suffix = QLatin1Char('-') + locale;

    QQuickItem *menuButton = findItem(window->contentItem(), QStringLiteral("sideMenuButton"));
    QVERIFY(menuButton);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centreOf(menuButton));
    QTRY_VERIFY(app->sideMenuOpen());
    QTRY_VERIFY(!app->showSideMenuEffect()->isPlaying());
    QQuickItem *statsRow = nullptr;
    // The label is looked up in the current locale's strings, so the same search works whichever
    // language the row runs in.
    QTRY_VERIFY(
        (statsRow = findText(window->contentItem(), LocalizedStrings::getString(QStringLiteral("MATCH.STATS")))));
    QVERIFY(looks::waitUntilStill(window)); // the menu's slide has ended
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centreOf(statsRow));

    VADTeamStatsListView *list = nullptr;
    QTRY_VERIFY((list = qobject_cast<VADTeamStatsListView *>(app->mainNav()->activeView())));
    QTRY_VERIFY(!app->sideMenuOpen());
    // The count must reach exactly 10 here, because the wait for 14 further down is what proves
    // that scrolling fetched the second page.
    QTRY_VERIFY(list->matches() && list->matches()->count() == 10);
    QQuickItem *theList = nullptr;
    QTRY_VERIFY((theList = findItem(window->contentItem(), QStringLiteral("theList"))));
    QTRY_VERIFY(findItem(window->contentItem(), QStringLiteral("awayTeamName")));
    QVERIFY(looks::waitUntilStill(window));
    window->grabWindow().save(shotPath(QStringLiteral("previous-matches") + suffix));

    // 00183 is the ninth row: scroll it into view (which pulls the rows past
    // their end, so the next page comes too) and tap it.
    theList->setProperty("contentY", 8 * rowHeight - 60);
    // The tap waits for the second page, so the target is looked up and its centre taken after the
    // list has grown.
    QTRY_COMPARE(list->matches()->count(), 14);
    QQuickItem *target = nullptr;
    QTRY_VERIFY((target = findText(window->contentItem(), QStringLiteral("Crystal Palace"))));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centreOf(target));
    VADMatchReportDetailedView *detail = nullptr;
    QTRY_VERIFY((detail = qobject_cast<VADMatchReportDetailedView *>(app->mainNav()->activeView())));
    QTRY_VERIFY(detail->isActive() && !detail->busy());
    QTRY_VERIFY(!app->mainNav()->transitionRunning());
    QCOMPARE(detail->homeTeamName(), QStringLiteral("Crystal Palace"));
    QTRY_VERIFY(findItem(window->contentItem(), QStringLiteral("awayStat")));
    QVERIFY(looks::waitUntilStill(window)); // team pictures load asynchronously from the server
    window->grabWindow().save(shotPath(QStringLiteral("previous-match-detail") + suffix));
    // One locale is enough for the small layout. The window is not resized back, so in this locale
    // the scrolling and the tap on the back control below run at 320x480.
    if (locale == QLatin1String("en_US")) {
        window->resize(320, 480);
        QTRY_COMPARE(window->contentItem()->height(), 480.0);
        window->grabWindow().save(shotPath(QStringLiteral("previous-match-detail-320x480")));
    }
    QQuickItem *scroller = findItem(window->contentItem(), QStringLiteral("detailScroller"));
    QVERIFY(scroller);
    // The furthest scroll position is the content's height less the visible height: content of
    // 1200 in a scroller of 400 would give 800. It must be above zero, or there would be nothing
    // to scroll.
    const qreal bottom = scroller->property("contentHeight").toReal() - scroller->height();
    QVERIFY(bottom > 0);
    scroller->setProperty("contentY", bottom);
    QTRY_COMPARE(scroller->property("contentY").toReal(), bottom);
    window->grabWindow().save(shotPath(QStringLiteral("previous-match-stats") + suffix));

    QQuickItem *back = findItem(window->contentItem(), QStringLiteral("backButton"));
    QVERIFY(back);
    // The back control acts on the completed tap, not on the press.
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, centreOf(back));
    QCOMPARE(app->mainNav()->activeView(), detail);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, centreOf(back));
    // After the return the 14 rows are still held, and the log shows two list requests in all: the
    // first page and the one pulled in by scrolling.
    QTRY_COMPARE(app->mainNav()->activeView(), list);
    QCOMPARE(list->matches()->count(), 14);
    QCOMPARE(env.server().requestsFor(listRoute).size(), 2);

    QVERIFY2(warnings.list().isEmpty(), qPrintable(warnings.text()));
}

// Supplies main() with a GUI application. The moc output is included below because the Q_OBJECT
// class is declared in this source file and not in a header.
QTEST_MAIN(TestPreviousMatches)
#include "tst_previousmatches.moc"
