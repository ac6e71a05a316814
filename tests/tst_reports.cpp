// The match-report list and report screen: paging against the development
// server, faults, the list living on under a report, the report's text reduced to
// the markup the screen renders, and the back controls.
#include "AppWindow.h"
#include "Config.h"
#include "DevServer.h"
#include "FakeUrlOpener.h"
#include "GameReportListItemRenderer.h"
#include "Helpers.h"
#include "InfiniteListGroup.h"
#include "Kestrana.h"
#include "LocalizedStrings.h"
#include "LookHelpers.h"
#include "MatchReport.h"
#include "MatchReportDetailedView.h"
#include "MatchReportListView.h"
#include "MenuItem.h"
#include "PopUpComponent.h"
#include "SideMenuEffect.h"
#include "SideMenuView.h"
#include "TestEnvironment.h"
#include "ViewStack.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTextDocument>

namespace {
using looks::findItem;
using looks::saveShot;
using looks::shotPath;

// One key for both uses: picking the list's requests out of the log and forcing an answer on them.
const QString route = QStringLiteral("GET matches/reports");

// Signed in, on the report list with its first answer in.
MatchReportListView *openList(TestEnvironment &env, Kestrana *app, bool waitForAnswer = true)
{
    // The league is set before the push because the first request goes out with the screen and
    // carries it. The log is cleared for the same reason: that first request is then number one.
    Config *config = Config::getInstance();
    config->setApiToken(env.server().issueTokenForTests());
    config->setDefaultLeagueId(devserver::DevServer::kLeagueId);
    env.server().clearLog();
    app->pushMainNavTo(QStringLiteral("MatchReportListView"));
    auto *view = qobject_cast<MatchReportListView *>(app->mainNav()->activeView());
    // A failed first page also ends this wait, since the view then has a list with no rows and is
    // no longer loading. Null is returned only if the wait times out or another screen is active,
    // so a test that forces a fault gets a usable view too.
    if (view && waitForAnswer
        && !QTest::qWaitFor([view] { return view->reports() && !view->matchReportList()->isLoading(); }))
        return nullptr;
    return view;
}

// A new drag pushes the rows more than 60 px past their end.
void overScroll(MatchReportListView *view)
{
    // Works with rows 65 px high. With ten rows the end is at 650 and the position goes to 711,
    // one more than the 60 px that are still tolerated. The drag has to be started first, because
    // a drag asks for at most one page and an earlier one may have used up its turn.
    view->matchReportList()->dragStarted(0, 65 * view->reports()->count(), 0);
    view->matchReportList()->scrollPositionChanged(
        65 * view->reports()->count() + 61, 65 * view->reports()->count(), 0);
}

// Both stay text, as they stood in the query, so they are compared with "0" and "10" and not with
// numbers.
QPair<QString, QString> offsetAndLimit(const devserver::LoggedRequest &r)
{
    return { r.queryValue(QStringLiteral("offset")), r.queryValue(QStringLiteral("limit")) };
}

// outer and inner elements, each around the next, times deep, around the text.
QString nested(const QString &outer, const QString &inner, int times, const QString &text)
{
    // Two elements for each repetition: ul, li, 2 and x give
    // <ul><li><ul><li>x</li></ul></li></ul>, four levels deep. The closing tags are put in reverse
    // order to keep the markup well formed.
    const QString open = QStringLiteral("<%1><%2>").arg(outer, inner);
    const QString close = QStringLiteral("</%1></%2>").arg(inner, outer);
    return open.repeated(times) + text + close.repeated(times);
}

// What the text area shows of html, line by line, as Qt's own rich text lays it
// out: each line's blanks folded, empty lines left out.
QStringList shownLines(const QString &html)
{
    // Serves as the yardstick for the reduction: the original and the reduced HTML both go through
    // it, and the lines must match. The zero-width spaces have to go because the reduction puts
    // them into very long words and the original has none.
    QTextDocument document;
    document.setHtml(html);
    QStringList lines;
    for (const QString &line : document.toPlainText().split(QLatin1Char('\n'))) {
        const QString folded = QString(line).remove(QChar(0x200B)).simplified();
        if (!folded.isEmpty())
            lines.append(folded);
    }
    return lines;
}

// The row's preview of what Qt shows of html: its lines as one, cut as a row cuts it.
QString previewOfShown(const QString &html)
{
    // Works out the expected preview from Qt's layout alone, without the renderer's code, so the
    // two ways can be held against each other. Exactly previewLength characters stay whole; one
    // more brings the cut and the dots.
    const QString text = shownLines(html).join(QLatin1Char(' '));
    return text.size() > GameReportListItemRenderer::previewLength
        ? text.left(GameReportListItemRenderer::previewLength) + QStringLiteral("...")
        : text;
}

// A long report of ordinary paragraphs, the given number of characters of HTML.
QString longReport(int characters)
{
    // Adds numbered paragraphs until the next one would pass the wanted length, then fills the
    // rest so that the total is exact.
    QString text;
    for (int p = 0;; ++p) {
        const QString paragraph
            = QStringLiteral("<p>In minute %1 <b>Chelsea</b> pressed again and <i>Arsenal</i> answered on the break.</p>")
                  .arg(p);
        if (text.size() + paragraph.size() > characters)
            break;
        text += paragraph;
    }
    // An empty <p></p> takes 7 characters, so a rest of 20 becomes a paragraph of 13 letters. A
    // rest of 7 or less has no room for a paragraph with text and is filled with blanks, which
    // show nothing.
    const qsizetype rest = characters - text.size();
    return text + (rest > 7 ? QStringLiteral("<p>%1</p>").arg(QString(rest - 7, QLatin1Char('w'))) : QString(rest, u' '));
}

// The server's first page: ten reports, the first with that text, the others ordinary.
void serveFirstReport(TestEnvironment &env, const QString &text)
{
    // Has to run before the list is opened, since the first request goes out with the screen. The
    // forced body answers every request on the route whatever its offset, so it suits tests that
    // load one page.
    QJsonArray page;
    for (int i = 0; i < 10; ++i)
        page.append(QJsonObject { { "id", 600 + i }, { "title", QStringLiteral("Report %1").arg(i) },
            { "report_text", i == 0 ? text : QStringLiteral("<p>An <b>ordinary</b> report.</p>") } });
    env.server().setForcedBody(route, QJsonDocument(page).toJson(QJsonDocument::Compact));
}

// The title is passed on as it is, null or empty, which the missing title test relies on.
Ref<MatchReport> report(const QString &title, const QString &text)
{
    auto r = ValueObject::create<MatchReport>();
    r->set_title(title);
    r->set_report_text(text);
    return r;
}
} // namespace

// The tests come in two kinds. Some drive the views' methods directly, others open a window and
// use the mouse, which also covers the QML between the pointer and the view. Both kinds talk to
// the development server through the TestEnvironment they create.
class TestReports : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The popup is reached through a static accessor and would stay open after a fault test, while
    // other tests check that none is open.
    void cleanup() { PopUpComponent::closeDialog(); }

    void pagesThroughTheLeaguesReports();
    void noSecondRequestWhileLoading();
    void faultKeepsRowsAndStopsLoading();
    void emptyFirstAnswer();
    void listLivesOnUnderAReport();
    void onlyAFailedFirstPageIsAskedForAgain_data();
    void onlyAFailedFirstPageIsAskedForAgain();
    void choosingUpdatesAgainOnlyClosesTheMenu_data();
    void choosingUpdatesAgainOnlyClosesTheMenu();
    void preview_data();
    void preview();
    void sanitizedText_data();
    void sanitizedText();
    void markupIsBounded_data();
    void markupIsBounded();
    void blocksStayApartAsTheTextAreaShowsThem_data();
    void blocksStayApartAsTheTextAreaShowsThem();
    void reportScreenShowsOnlyTheSubset();
    void missingTitle_data();
    void missingTitle();
    void linksOpenOnlyWebAddresses();
    void shareButtons();
    void backControlsPopTheReport();
    void scrollingPastTheEndInTheLookLoads();
    void oneRequestPerDragPastTheEnd();
    void pullingTheEmptyListInTheLook_data();
    void pullingTheEmptyListInTheLook();
    void aHostileReportShowsInTheLook_data();
    void aHostileReportShowsInTheLook();
    void aReportShowsWholeAndApartInTheLook_data();
    void aReportShowsWholeAndApartInTheLook();
};

// Walks through all 23 reports and one request beyond them, checking offset, row count and loading
// state at each step.
void TestReports::pagesThroughTheLeaguesReports()
{
    TestEnvironment env;
    Kestrana *app = env.app();
    MatchReportListView *view = openList(env, app);
    QVERIFY(view);

    auto sent = env.server().requestsFor(route);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(offsetAndLimit(sent.at(0)), qMakePair(QStringLiteral("0"), QStringLiteral("10")));
    QCOMPARE(sent.at(0).queryValue(QStringLiteral("league_id")), QString::number(devserver::DevServer::kLeagueId));
    QCOMPARE(view->reports()->count(), 10);
    // Kept to show at the end that later pages are added to the same list: a rebuilt list would
    // hold another record in its first row.
    const Ref<MatchReport> first = view->reports()->valueAs<MatchReport>(0);

    // Each page starts at the number of rows held and is appended; there is no
    // end-of-list mark, so past the 23rd report a further over-scroll still asks.
    const QList<QPair<int, int>> pages { { 10, 20 }, { 20, 23 }, { 23, 23 } };
    for (const auto &[offset, total] : pages) {
        overScroll(view);
        // The loading state is set in the same call as the scroll, before any answer can come, so
        // it can be checked without waiting.
        QVERIFY(view->matchReportList()->isLoading());
        QTRY_VERIFY(!view->matchReportList()->isLoading());
        sent = env.server().requestsFor(route);
        // In the last round the offset is 23, the answer is empty and the count stays at 23.
        QCOMPARE(offsetAndLimit(sent.last()), qMakePair(QString::number(offset), QStringLiteral("10")));
        QCOMPARE(view->reports()->count(), total);
    }
    // The first page and one request for each of the three rounds.
    QCOMPARE(sent.size(), 4);
    QCOMPARE(view->reports()->valueAs<MatchReport>(0), first);
    QVERIFY(!view->noReportsVisible());
    QVERIFY(!PopUpComponent::dialog() || !PopUpComponent::dialog()->isOpen());
}

// The second page is never answered, so the group stays in its loading state while a further
// over-scroll and a release arrive.
void TestReports::noSecondRequestWhileLoading()
{
    TestEnvironment env;
    Kestrana *app = env.app();
    MatchReportListView *view = openList(env, app);
    env.server().setNoAnswer(route);
    overScroll(view);
    overScroll(view);
    view->matchReportList()->mouseUp();
    // Waits until the request has reached the server and is being held; settle() then gives a
    // wrongly sent further request the chance to show up in the log.
    QTRY_COMPARE(env.server().heldRequestCount(), 1);
    TestEnvironment::settle();
    // The first page and the held one.
    QCOMPARE(env.server().requestsFor(route).size(), 2);
    QVERIFY(view->matchReportList()->isLoading());
}

// A fault on a later page opens the popup but leaves the ten rows, and the no-reports label stays
// hidden because there are reports to show.
void TestReports::faultKeepsRowsAndStopsLoading()
{
    TestEnvironment env;
    Kestrana *app = env.app();
    MatchReportListView *view = openList(env, app);
    env.server().setForcedStatus(route, 500);
    overScroll(view);
    QTRY_VERIFY(!view->matchReportList()->isLoading());
    QVERIFY(PopUpComponent::dialog() && PopUpComponent::dialog()->isOpen());
    QCOMPARE(PopUpComponent::dialog()->messageText(), QStringLiteral("We're sorry but something went wrong."));
    QVERIFY(env.events().contains(QStringLiteral("MatchReportListView get reports fail")));
    QCOMPARE(view->reports()->count(), 10);
    QVERIFY(!view->noReportsVisible());

    // The same page can be asked for again.
    PopUpComponent::closeDialog();
    // Lifts the forced status, so the same over-scroll now gets its page.
    env.server().reset();
    overScroll(view);
    QTRY_VERIFY(!view->matchReportList()->isLoading());
    // The offset is again 10: it follows the rows held, not the number of pages asked for, so a
    // failed page leaves no gap.
    QCOMPARE(
        offsetAndLimit(env.server().requestsFor(route).last()), qMakePair(QStringLiteral("10"), QStringLiteral("10")));
    QCOMPARE(view->reports()->count(), 20);
}

// Tried with both a new drag and a plain scroll far past the end: with no rows held, neither asks
// for a page. Otherwise every pull on an empty list would repeat the question.
void TestReports::emptyFirstAnswer()
{
    TestEnvironment env;
    Kestrana *app = env.app();
    env.server().setForcedBody(route, "[]");
    MatchReportListView *view = openList(env, app);
    QVERIFY(view->noReportsVisible());
    QCOMPARE(view->reports()->count(), 0);
    overScroll(view);
    view->matchReportList()->scrollPositionChanged(500, 0, 400);
    QVERIFY(!view->matchReportList()->isLoading());
    QCOMPARE(env.server().requestsFor(route).size(), 1);
}

// The report screen gets the very record the list holds, and the list is only covered, not
// deleted, so going back needs no request and keeps the rows.
void TestReports::listLivesOnUnderAReport()
{
    TestEnvironment env;
    Kestrana *app = env.app();
    MatchReportListView *view = openList(env, app);
    // Turns null if the stack deletes the list while the report lies over it; a plain pointer
    // could not show that.
    QPointer<MatchReportListView> alive(view);
    const Ref<MatchReport> third = view->reports()->valueAs<MatchReport>(2);

    // Rows count from zero, so 2 is the third report.
    view->matchReportList()->rowClicked(2);
    auto *detail = qobject_cast<MatchReportDetailedView *>(app->mainNav()->activeView());
    QVERIFY(detail);
    QTRY_VERIFY(detail->isActive());
    QCOMPARE(detail->report(), third); // the list's own record
    QVERIFY(env.events().contains(QStringLiteral("MatchReportListView report item clicked")));

    app->mainNav()->popView(ViewTransition::immediate());
    env.settle();
    QVERIFY(alive);
    QCOMPARE(app->mainNav()->activeView(), view);
    QCOMPARE(view->reports()->count(), 10);
    QCOMPARE(env.server().requestsFor(route).size(), 1);
}

// A failed first page leaves no report: the next activation, or a pull on the
// empty list, asks for the first page again. An empty first answer is the list's
// answer: neither asks again. A full list stays as it is.
void TestReports::onlyAFailedFirstPageIsAskedForAgain_data()
{
    QTest::addColumn<bool>("failed");
    QTest::addColumn<bool>("byPull");
    QTest::newRow("failed, next activation") << true << false;
    QTest::newRow("failed, pull") << true << true;
    QTest::newRow("empty, next activation") << false << false;
    QTest::newRow("empty, pull") << false << true;
}

// Both cases start with no rows and differ only in how the first answer ended; that difference has
// to be remembered by the view, since the row count can't tell them apart.
void TestReports::onlyAFailedFirstPageIsAskedForAgain()
{
    QFETCH(bool, failed);
    QFETCH(bool, byPull);
    TestEnvironment env;
    Kestrana *app = env.app();
    if (failed)
        env.server().setForcedStatus(route, 500);
    else
        env.server().setForcedBody(route, "[]");
    MatchReportListView *view = openList(env, app);
    QVERIFY(view);
    QCOMPARE(view->reports()->count(), 0);
    // The label claims that there are no reports, so it is shown for an empty answer but not after
    // a fault.
    QCOMPARE(view->noReportsVisible(), !failed);
    PopUpComponent::closeDialog();

    // From here the server answers normally and the log is empty, so a request found later was
    // sent by the steps below.
    env.server().reset();
    env.server().clearLog();
    // Captures by reference, so changing byPull between calls switches the same helper from one
    // way of asking to the other.
    const auto again = [&] {
        if (byPull) {
            // Calls the view directly; the real drag that leads here is tested through the window
            // further down.
            view->reloadIfFirstPageFailed();
        } else {
            // Covering the list and uncovering it again gives it a new activation. The immediate
            // transition makes that happen within these two calls.
            app->mainNav()->pushView(
                ViewStack::viewClass(QStringLiteral("LanguageView")), {}, {}, ViewTransition::immediate());
            app->mainNav()->popView(ViewTransition::immediate());
            QCOMPARE(app->mainNav()->activeView(), view);
        }
    };
    again();
    // The network is drained before looking, so an unwanted request would have had time to be
    // logged.
    if (!failed) {
        QVERIFY(env.drainNetwork());
        QVERIFY(env.server().requestsFor(route).isEmpty());
        QCOMPARE(view->reports()->count(), 0);
        QVERIFY(view->noReportsVisible());
        return;
    }
    QTRY_COMPARE(view->reports()->count(), 10);
    QVERIFY(!view->noReportsVisible());
    QCOMPARE(env.server().requestsFor(route).size(), 1);
    QCOMPARE(
        offsetAndLimit(env.server().requestsFor(route).last()), qMakePair(QStringLiteral("0"), QStringLiteral("10")));

    // Held reports are kept: neither an activation nor a pull asks again.
    byPull = !byPull;
    // The first call uses the way not yet tried, the second the original one. With ten rows held,
    // neither may add to the single request.
    again();
    byPull = !byPull;
    again();
    QVERIFY(env.drainNetwork());
    QCOMPARE(env.server().requestsFor(route).size(), 1);
}

// Through the window: UPDATES chosen in the side menu while the list is shown
// only closes the menu; the same screen keeps its rows and asks for nothing, also
// when its first page failed (that list asks again on a pull or a new activation).
void TestReports::choosingUpdatesAgainOnlyClosesTheMenu_data()
{
    QTest::addColumn<bool>("firstPageFailed");
    QTest::newRow("two pages held") << false;
    QTest::newRow("first page failed") << true;
}

// Compares the state before and after the menu choice: same view object, same rows, same number of
// requests and a stack of one.
void TestReports::choosingUpdatesAgainOnlyClosesTheMenu()
{
    QFETCH(bool, firstPageFailed);
    looks::AppWindow appWindow;
    // The names are bound by reference to the window helper's members, so they are valid only as
    // long as appWindow lives.
    auto &[env, engine, app, window] = appWindow;
    QVERIFY(appWindow.start());
    env.signIn(); // the menu opens for a member only
    if (firstPageFailed)
        env.server().setForcedStatus(route, 500);
    MatchReportListView *view = openList(env, app);
    QVERIFY(view);
    if (firstPageFailed) {
        PopUpComponent::closeDialog();
        // Makes the server answer normally again. If choosing UPDATES did reload the list, it
        // would now gain rows and the checks at the end would fail.
        env.server().reset();
    } else {
        overScroll(view);
        QTRY_COMPARE(view->reports()->count(), 20);
    }
    const int rows = view->reports()->count();
    const qsizetype sent = env.server().requestsFor(route).size();
    QPointer<MatchReportListView> alive(view);
    // A click during a transition could miss its target, so the test waits for the stack and the
    // menu to rest.
    QTRY_VERIFY(!app->sideMenuOpen() && !app->mainNav()->transitionRunning());

    QQuickItem *menuButton = findItem(window->contentItem(), QStringLiteral("sideMenuButton"));
    QVERIFY(menuButton);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, looks::centreOf(menuButton));
    QTRY_VERIFY(app->sideMenuOpen() && !app->showSideMenuEffect()->isPlaying());
    QVERIFY(looks::waitUntilStill(window));
    QQuickItem *menuList = findItem(window->contentItem(), QStringLiteral("menuList"));
    QVERIFY(menuList);
    const int updatesRow = 1;
    // Menu rows are 50 px high here, so row 1 is hit at 75 px, its middle.
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
        menuList->mapToScene(QPointF(menuList->width() / 3, updatesRow * 50 + 25)).toPoint());
    auto *menu = qobject_cast<SideMenuView *>(app->menuNav()->activeView());
    QVERIFY(menu);
    // Proves that the click landed on the intended row; without it a missed click that merely
    // closed the menu would pass.
    QTRY_VERIFY(menu->menuItems().at(updatesRow)->selected());
    QTRY_VERIFY(!app->sideMenuOpen());
    QVERIFY(env.drainNetwork());

    QVERIFY(alive);
    QCOMPARE(app->mainNav()->activeView(), view);
    // No second list was pushed over the first.
    QCOMPARE(app->mainNav()->length(), 1);
    QVERIFY(!view->matchReportList()->isLoading());
    QCOMPARE(view->reports()->count(), rows);
    QCOMPARE(env.server().requestsFor(route).size(), sent);
    QVERIFY(saveShot(window, QStringLiteral("reports-chosen-again")));
}

// The length is counted in visible words after the markup is gone, so tags and entities don't use
// up the 50 characters.
void TestReports::preview_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    const QString fifty = QString(50, QLatin1Char('x'));
    QTest::newRow("50 whole") << fifty << fifty;
    QTest::newRow("51 cut") << fifty + QLatin1Char('y') << fifty + QStringLiteral("...");
    // The preview is the report's words: markup goes before the cut.
    QTest::newRow("markup removed before the cut") << QStringLiteral("<p>") + fifty + QStringLiteral("</p>") << fifty;
    QTest::newRow("bold names") << QStringLiteral("<b>Liverpool</b> and <b>Chelsea</b> met")
                                << QStringLiteral("Liverpool and Chelsea met");
    // 45 letters, one blank and four more letters make 50; the other four letters are replaced by
    // the dots.
    QTest::newRow("long markup cut in the words") << QStringLiteral("<p><b>") + QString(45, QLatin1Char('x'))
            + QStringLiteral("</b> yyyyyyyy</p>") << QString(45, QLatin1Char('x')) + QStringLiteral(" yyyy...");
    // Entities are decoded for the preview, which is plain text, while the report screen's
    // reduction keeps them as markup.
    QTest::newRow("entities") << QStringLiteral("Spurs &amp; Arsenal &lt;3") << QStringLiteral("Spurs & Arsenal <3");
    // Each block end or break becomes a single blank; otherwise the words on either side would run
    // together.
    QTest::newRow("breaks and paragraphs are blanks")
        << QStringLiteral("<p>One</p><p>two<br>three</p>") << QStringLiteral("One two three");
    QTest::newRow("script dropped") << QStringLiteral("Hi<script>alert('x')</script>!") << QStringLiteral("Hi!");
    QTest::newRow("none") << QString() << QString();
    // Only the start is read, however deep or long the rest.
    QTest::newRow("words under deep lists") << nested(QStringLiteral("ul"), QStringLiteral("li"), 20000,
        QStringLiteral("Goal in the ninetieth minute, and the home crowd went wild"))
                                            << QStringLiteral("Goal in the ninetieth minute, and the home crowd w...");
    // 1 << 20 is 1,048,576 characters with no blank to break at, so the cut falls inside the word.
    QTest::newRow("a word of a megabyte") << QString(1 << 20, QLatin1Char('x'))
                                          << QString(50, QLatin1Char('x')) + QStringLiteral("...");
}

// The renderer is built without a window, so only its text is tested here.
void TestReports::preview()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    GameReportListItemRenderer row;
    row.setReport(report(QStringLiteral("T"), text));
    QCOMPARE(row.getText(), expected);
}

// Each row pairs a piece of HTML with the exact text the reduction must give, down to letter case
// and quotes: tag names come out in lower case, a break as <br/> and link addresses in double
// quotes.
void TestReports::sanitizedText_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("expected");

    QTest::newRow("kept markup") << QStringLiteral("<p>A <b>bold</b> <EM>move</EM><br>on</p>")
                                 << QStringLiteral("<p>A <b>bold</b> <em>move</em><br/>on</p>");
    // A script goes together with its content, whereas an unknown tag such as div loses only the
    // tag.
    QTest::newRow("script and content dropped")
        << QStringLiteral("Hi<script>alert('x')</script>!") << QStringLiteral("Hi!");
    QTest::newRow("style dropped") << QStringLiteral("<style>p{color:red}</style>ok") << QStringLiteral("ok");
    QTest::newRow("remote picture dropped")
        << QStringLiteral("a<img src=\"http://evil.example/t.png\">b") << QStringLiteral("ab");
    // The scheme decides: a link that isn't a web address loses its element, but its words stay in
    // the report.
    QTest::newRow("script link loses its link")
        << QStringLiteral("<a href=\"javascript:alert(1)\">tap</a>") << QStringLiteral("tap");
    QTest::newRow("web link kept, attributes dropped")
        << QStringLiteral("<a onclick=\"x()\" href='https://club.example/r?id=1'>more</a>")
        << QStringLiteral("<a href=\"https://club.example/r?id=1\">more</a>");
    QTest::newRow("unknown tag keeps its text")
        << QStringLiteral("<div class=\"x\">Goal</div>") << QStringLiteral("Goal");
    QTest::newRow("attributes on kept tags dropped")
        << QStringLiteral("<p style=\"background:url(http://x/y)\">x</p>") << QStringLiteral("<p>x</p>");
    // An ampersand that starts an entity is left as written, and a lone one is escaped. Escaping
    // both would show "&amp;" to the reader.
    QTest::newRow("entities kept, stray ampersand escaped")
        << QStringLiteral("Smith &amp; Jones & co &eacute;") << QStringLiteral("Smith &amp; Jones &amp; co &eacute;");
    QTest::newRow("comment dropped") << QStringLiteral("a<!-- <img src=x> -->b") << QStringLiteral("ab");
    // "<b" has no closing bracket, so it can't be a tag and is escaped like the other "<".
    QTest::newRow("unclosed tag is text") << QStringLiteral("3 < 4 <b") << QStringLiteral("3 &lt; 4 &lt;b");
    // An element still open at the end of the input is closed, so the result is well formed on its
    // own.
    QTest::newRow("open link closed") << QStringLiteral("<a href=\"http://a.example/\">x")
                                      << QStringLiteral("<a href=\"http://a.example/\">x</a>");
}

void TestReports::sanitizedText()
{
    QFETCH(QString, html);
    QFETCH(QString, expected);
    QCOMPARE(Helpers::reduceReportHtml(html), expected);
}

// Whatever a server sends, what is kept stays small: deeper elements give only
// their text, and a page longer than the length ends in "...".
void TestReports::markupIsBounded_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<int>("length"); // 0: the default
    QTest::addColumn<QString>("expected");
    // Limits and costs are taken from Helpers, not written out, so the rows stay valid when a
    // limit is changed. The halves below assume that the depth is an even number.
    const int d = Helpers::markupDepthLimit;
    const QString x = QStringLiteral("x");
    // Each repetition opens two elements, so d / 2 of them fill the depth of d. The deeper lists
    // leave no tags, only the text inside them.
    QTest::newRow("nested lists flattened past the depth")
        << nested(QStringLiteral("ul"), QStringLiteral("li"), 20000, x) << 0
        << nested(QStringLiteral("ul"), QStringLiteral("li"), d / 2, x);
    QTest::newRow("emphasis flattened past the depth")
        << nested(QStringLiteral("b"), QStringLiteral("i"), 200000, x) << 0
        << nested(QStringLiteral("b"), QStringLiteral("i"), d / 2, x);
    QTest::newRow("quotes flattened past the depth")
        << nested(QStringLiteral("blockquote"), QStringLiteral("blockquote"), 1000, x) << 0
        << nested(QStringLiteral("blockquote"), QStringLiteral("blockquote"), d / 2, x);
    // Two elements more than the depth are opened. They leave no tags, and neither do their
    // closings, so "b" ends up outside all the kept elements.
    QTest::newRow("text after the flattened part")
        << QStringLiteral("<b>").repeated(d + 2) + QStringLiteral("a") + QStringLiteral("</b>").repeated(d + 2)
            + QStringLiteral("b")
        << 0 << QStringLiteral("<b>").repeated(d) + QStringLiteral("a") + QStringLiteral("</b>").repeated(d)
            + QStringLiteral("b");
    // A word longer than any real one may wrap (a zero-width space) after every
    // wordLengthLimit characters; each such place costs one.
    const QString wordPart = QString(Helpers::wordLengthLimit, QLatin1Char('x')) + QChar(0x200B);
    // The zero-width spaces count towards the page. If a word part held 9 letters and the page 25
    // characters, each part would take 10, two would fit, and 5 letters would fill the rest before
    // the dots.
    const int parts = int(Helpers::pageLengthLimit / wordPart.size());
    QTest::newRow("a long word cut")
        << QString(1 << 20, QLatin1Char('x')) << 0
        << wordPart.repeated(parts) + QString(Helpers::pageLengthLimit % wordPart.size(), QLatin1Char('x'))
            + QStringLiteral("...");
    // Two full parts and one letter over: a place to wrap follows each full part, and the last "x"
    // stands alone.
    QTest::newRow("a long word may wrap")
        << QStringLiteral("a ") + QString(2 * Helpers::wordLengthLimit + 1, QLatin1Char('x')) + QStringLiteral(" b")
        << 0 << QStringLiteral("a ") + wordPart.repeated(2) + QStringLiteral("x b");
    // The two elements use up their cost and leave 10 for the text, so 10 of the 100 letters
    // remain. The dots are added on top, and the open elements are still closed after them.
    QTest::newRow("cut inside its elements")
        << QStringLiteral("<p><b>") + QString(100, QLatin1Char('y')) + QStringLiteral("</b></p>")
        << int(2 * Helpers::markupElementCost + 10)
        << QStringLiteral("<p><b>") + QString(10, QLatin1Char('y')) + QStringLiteral("...</b></p>");
    // The break is charged as an element and as a line break. Two bold elements, the break and the
    // "1" use the whole length, so nothing is left for the "2" and the dots take its place.
    QTest::newRow("elements and line breaks count")
        << QStringLiteral("<b>1</b><br><b>2</b>") << int(3 * Helpers::markupElementCost + Helpers::lineBreakCost + 1)
        << QStringLiteral("<b>1</b><br/><b>...</b>");
    // The two items past the limit lose their element but not their text; a break keeps them apart
    // from each other.
    QTest::newRow("a list shows its first items")
        << QStringLiteral("<ul>") + QStringLiteral("<li>i</li>").repeated(Helpers::listItemLimit + 2)
            + QStringLiteral("</ul>")
        << 0
        << QStringLiteral("<ul>") + QStringLiteral("<li>i</li>").repeated(Helpers::listItemLimit)
            + QStringLiteral("i<br/>i</ul>");
    // Four entities and a length of 3: the fourth is cut. Counting their written characters
    // instead would cut after the first few signs.
    QTest::newRow("an entity counts one")
        << QStringLiteral("&amp;&eacute;&#233;&#xE9;") << 3 << QStringLiteral("&amp;&eacute;&#233;...");
    // Blanks at the end fold into one as well and are not trimmed.
    QTest::newRow("blanks fold into one") << QStringLiteral("a \n\t  b\r\n") << 0 << QStringLiteral("a b ");
    QTest::newRow("unclosed elements closed") << QStringLiteral("<p><b>x") << 0 << QStringLiteral("<p><b>x</b></p>");
    QTest::newRow("stray closings dropped") << QStringLiteral("x</b></ul></a>") << 0 << QStringLiteral("x");
    // Closing the outer element first closes the inner one, so the tags never overlap. The later
    // </i> then finds nothing open and is dropped, which leaves "y" plain.
    QTest::newRow("crossed elements closed in order")
        << QStringLiteral("<b><i>x</b>y</i>") << 0 << QStringLiteral("<b><i>x</i></b>y");
    // An li closes the item before it, as HTML allows, and the end of the list closes the last
    // one.
    QTest::newRow("an item ends the open item")
        << QStringLiteral("<ul><li>a<li>b</ul>") << 0 << QStringLiteral("<ul><li>a</li><li>b</li></ul>");
    QTest::newRow("a paragraph ends the open one")
        << QStringLiteral("<p>a<p>b<h2>c") << 0 << QStringLiteral("<p>a</p><p>b</p><h2>c</h2>");
    // Links can't lie inside each other, so the second one ends the first.
    QTest::newRow("a link ends the open link")
        << QStringLiteral("<a href=\"http://a.example/\">x<a href=\"http://b.example/\">y")
        << 0 << QStringLiteral("<a href=\"http://a.example/\">x</a><a href=\"http://b.example/\">y</a>");
    // The address is too long to keep, so the link is treated like one with a refused scheme: the
    // element goes and the text stays.
    QTest::newRow("an overlong link address is only text")
        << QStringLiteral("<a href=\"https://a.example/") + QString(3000, QLatin1Char('p')) + QStringLiteral("\">t</a>")
        << 0 << QStringLiteral("t");
    // Each <div> has 5 characters, so one more than a fifth of the limit passes it before "late"
    // is reached. Nothing visible was read, and the dots alone say that something was left out.
    QTest::newRow("read up to its limit")
        << QStringLiteral("<div>").repeated(Helpers::markupReadLimit / 5 + 1) + QStringLiteral("late") << 0
        << QStringLiteral("...");
    // 2000 unknown tags and a length of 2: "ok" still fits, because a dropped tag takes nothing
    // from the page length. Only the reading limit of the row above applies to it.
    QTest::newRow("unknown markup costs nothing")
        << QStringLiteral("<div><span>").repeated(1000) + QStringLiteral("ok") << 2 << QStringLiteral("ok");
}

// A length of 0 means calling without that argument, so the default length is tested too. Rows
// with a link address are checked for reports only; the others must come out the same for the
// About pages.
void TestReports::markupIsBounded()
{
    QFETCH(QString, html);
    QFETCH(int, length);
    QFETCH(QString, expected);
    const QString reduced = length ? Helpers::reduceReportHtml(html, length) : Helpers::reduceReportHtml(html);
    QCOMPARE(reduced, expected);
    // The About pages are reduced by the same rules.
    if (!html.contains(QLatin1String("href")))
        QCOMPARE(length ? Helpers::reduceAboutHtml(html, length) : Helpers::reduceAboutHtml(html), expected);
}

// Where Qt's rich text lays an element out as a block or a cell, its text stays on
// lines of its own after the reduction too, on the report screen and in the row's
// preview; inline elements keep the line together.
void TestReports::blocksStayApartAsTheTextAreaShowsThem_data()
{
    // There is no expected column: what each row should show is worked out by Qt's own rich text
    // while the test runs. A new row therefore needs only its HTML.
    QTest::addColumn<QString>("html");
    QTest::newRow("divisions and a table") << QStringLiteral(
        "<p>Lead</p><div>First block</div><div>Second block</div><table><tr><td>Home</td><td>2</td></tr></table>");
    QTest::newRow("header and rows") << QStringLiteral("<table><caption>Table</caption><tr><th>Team</th><th>Goals</th>"
                                                       "</tr><tr><td>Chelsea</td><td>2</td></tr></table>After");
    // The line ends and indents between the tags are not text, and they must not turn into lines
    // or stray blanks.
    QTest::newRow("blanks between cells")
        << QStringLiteral("<table>\n <tr>\n  <td> Home </td>\n  <td> 2 </td>\n </tr>\n</table>\nAway");
    QTest::newRow("paragraphs in cells")
        << QStringLiteral("<table><tr><td><p>One</p></td><td><b>Two</b> and</td></tr></table>");
    QTest::newRow("headings five and six") << QStringLiteral("Top<h5>Minor</h5>text<h6>Least</h6>end");
    // The comparison folds blanks, so this row checks that the two lines stay apart, not that the
    // double blank survives.
    QTest::newRow("preformatted lines") << QStringLiteral("Intro<pre>line one\nline  two</pre>after");
    QTest::newRow("definition list")
        << QStringLiteral("<dl><dt>Man of the match</dt><dd>Hazard</dd><dt>Crowd</dt><dd>41,000</dd></dl>");
    QTest::newRow("centred, a rule, a break") << QStringLiteral("<center>Full time</center><hr>Next<br>Last");
    // Both edges of a division matter: the text before it and the text after it.
    QTest::newRow("a division runs into what follows") << QStringLiteral("a<div>b</div>c");
    QTest::newRow("nested divisions") << QStringLiteral("<div><div>One</div> <div>Two</div></div><p>Three</p>");
    QTest::newRow("inline elements keep the line")
        << QStringLiteral("<span>Chelsea</span> <font color=red>2</font><code>-1</code> <section>City</section>");
    QTest::newRow("list items, a quote") << QStringLiteral("<ul><li>One<li>Two</ul><blockquote>Said</blockquote>x");
    QString deep;
    // Twelve lists and twelve items, none of them closed, make 24 elements inside one another.
    // Items whose tags are dropped must still begin on a line of their own.
    for (int level = 0; level < 12; ++level)
        deep += QStringLiteral("<ul><li>Level %1").arg(level);
    QTest::newRow("items deeper than the depth") << deep;
    QString many = QStringLiteral("<ol>");
    // Five items more than a list may keep: they lose their markup, yet each has to stay on its
    // own line, and "Done" after them.
    for (int item = 0; item < Helpers::listItemLimit + 5; ++item)
        many += QStringLiteral("<li>Item %1</li>").arg(item);
    QTest::newRow("a list past its items") << many + QStringLiteral("</ol>Done");
}

// Lays out the original and the reduced HTML in the same way and compares line by line, then holds
// the row's preview against the same lines joined by blanks.
void TestReports::blocksStayApartAsTheTextAreaShowsThem()
{
    QFETCH(QString, html);
    const QStringList qtShows = shownLines(html);
    // Two empty lists would be equal, so a row that shows nothing would prove nothing.
    QVERIFY(!qtShows.isEmpty());
    QCOMPARE(shownLines(Helpers::reduceReportHtml(html)), qtShows);
    QCOMPARE(GameReportListItemRenderer::preview(html), previewOfShown(html));
}

// Takes a report through the screen and not just through the helper, which shows that the screen
// really applies the reduction to its text and a check to its picture.
void TestReports::reportScreenShowsOnlyTheSubset()
{
    TestEnvironment env;
    Kestrana *app = env.app();
    const Ref<MatchReport> r = report(QStringLiteral("Derby"),
        QStringLiteral("<p>Win</p><script>steal()</script><img src=\"https://cdn.example/p.png\">"
                       "<a href=\"javascript:steal()\">x</a>"));
    // A local file in place of a web address: the screen has to leave its picture source empty.
    r->set_report_picture_medium(QStringLiteral("file:///etc/passwd"));
    // The record travels as a property of the pushed view, wrapped as a ValueObjectRef so that it
    // fits in a QVariant.
    app->mainNav()->pushView(&MatchReportDetailedView::staticMetaObject,
        QVariantMap { { QStringLiteral("report"), QVariant::fromValue(ValueObjectRef(r)) } }, {},
        ViewTransition::immediate());
    auto *detail = qobject_cast<MatchReportDetailedView *>(app->mainNav()->activeView());
    QVERIFY(detail);
    QVERIFY(detail->textAreaVisible());
    const QString shown = detail->formattedText();
    // The script has gone with its content and the picture without a trace, while the refused link
    // leaves its "x".
    QCOMPARE(shown, QStringLiteral("<p>Win</p>x"));
    QVERIFY(detail->pictureSource().isEmpty());
}

// Null and empty differ here: only a null title is replaced by a word, while an empty one is taken
// as the server's own choice.
void TestReports::missingTitle_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("shown");
    QTest::newRow("null becomes UPDATE") << QString() << QStringLiteral("UPDATE");
    QTest::newRow("empty stays empty") << QStringLiteral("") << QStringLiteral("");
}

void TestReports::missingTitle()
{
    QFETCH(QString, title);
    QFETCH(QString, shown);
    TestEnvironment env;
    Kestrana *app = env.app();
    const Ref<MatchReport> r = report(title, QString());
    app->mainNav()->pushView(&MatchReportDetailedView::staticMetaObject,
        QVariantMap { { QStringLiteral("report"), QVariant::fromValue(ValueObjectRef(r)) } }, {},
        ViewTransition::immediate());
    auto *detail = qobject_cast<MatchReportDetailedView *>(app->mainNav()->activeView());
    QVERIFY(detail);
    QCOMPARE(detail->reportTitle(), shown);
    // The record itself holds the title shown, not only the screen.
    QCOMPARE(r->title(), shown);
    // QCOMPARE takes a null and an empty string as equal, so the second row needs this check to
    // show that the title is really empty and not null.
    QVERIFY(!r->title().isNull());
    QCOMPARE(detail->formattedText(), QString());
}

// The view is made on the stack and is never pushed, since following a link needs nothing from the
// screen around it.
void TestReports::linksOpenOnlyWebAddresses()
{
    TestEnvironment env;
    env.app();
    MatchReportDetailedView detail;
    detail.linkActivated(QStringLiteral("javascript:alert(1)"));
    detail.linkActivated(QStringLiteral("file:///etc/passwd"));
    detail.linkActivated(QStringLiteral("https://club.example/report"));
    // Comparing the whole list covers both sides at once: the web address was opened once and the
    // other two were not opened at all.
    QCOMPARE(env.urls->openedUrls(), QList<QUrl> { QUrl(QStringLiteral("https://club.example/report")) });
}

void TestReports::shareButtons()
{
    TestEnvironment env;
    // Pushed without a report, so the share controls have to work while the screen holds none.
    auto *shown = qobject_cast<MatchReportDetailedView *>(env.app()->mainNav()->pushView(
        &MatchReportDetailedView::staticMetaObject, {}, {}, ViewTransition::immediate()));
    QVERIFY(shown);
    MatchReportDetailedView &detail = *shown;
    detail.twitter_clickHandler();
    QVERIFY(env.events().contains(QStringLiteral("MatchReportDetailedView tweet clicked")));
    // Has to be checked before the other button is pressed, because that one opens the popup.
    QVERIFY(!PopUpComponent::dialog() || !PopUpComponent::dialog()->isOpen());
    detail.facebook_clickHandler();
    QVERIFY(PopUpComponent::dialog() && PopUpComponent::dialog()->isOpen());
    QCOMPARE(PopUpComponent::dialog()->messageText(), QStringLiteral("COMING SOON"));
    QVERIFY(env.events().contains(QStringLiteral("MatchReportDetailedView facebook clicked")));
}

// Through the looks: a tap on a row opens its report, the back control pops it on
// its press, the lower back button on its click.
void TestReports::backControlsPopTheReport()
{
    // Does the trip from list to report and back twice, once with each back control, and finds the
    // same list each time without a new request.
    looks::AppWindow appWindow;
    auto &[env, engine, app, window] = appWindow;
    QVERIFY(appWindow.start());
    MatchReportListView *view = openList(env, app);
    QVERIFY(view);
    QTRY_VERIFY(findItem(window->contentItem(), QStringLiteral("reportPreview")));
    QVERIFY(saveShot(window, QStringLiteral("reports-list")));

    for (const QString &control : { QStringLiteral("backButton"), QStringLiteral("backBtn") }) {
        // The tap lands once the list has come in and its rows stand still.
        QTRY_VERIFY(!app->mainNav()->transitionRunning() && !app->sideMenuOpen()
            && !app->showSideMenuEffect()->isPlaying() && !app->hideSideMenuEffect()->isPlaying());
        // The row's place is read once and then clicked, so a row still moving would be missed.
        QVERIFY(looks::waitUntilStill(window));
        // Looked up again in each round, because the items drawn for the list may have been
        // replaced in the meantime.
        QQuickItem *row = findItem(window->contentItem(), QStringLiteral("reportPreview"));
        QVERIFY(row);
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
            row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint());
        QTRY_VERIFY(qobject_cast<MatchReportDetailedView *>(app->mainNav()->activeView()));
        QTRY_VERIFY(!app->mainNav()->transitionRunning());
        QTRY_VERIFY(findItem(window->contentItem(), control));
        if (control == QLatin1String("backButton")) {
            window->grabWindow().save(shotPath(QStringLiteral("reports-detail")));
            QQuickItem *back = findItem(window->contentItem(), control);
            // The press alone pops.
            QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier,
                back->mapToScene(QPointF(back->width() / 2, back->height() / 2)).toPoint());
            // The list must be back while the button is still down. With a full click the test
            // could not tell a press from a release.
            QTRY_COMPARE(app->mainNav()->activeView(), view);
            // Ends the press, so the next round doesn't start with the button held.
            QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier,
                back->mapToScene(QPointF(back->width() / 2, back->height() / 2)).toPoint());
        } else {
            QQuickItem *back = findItem(window->contentItem(), control);
            QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                back->mapToScene(QPointF(back->width() / 2, back->height() / 2)).toPoint());
            QTRY_COMPARE(app->mainNav()->activeView(), view);
            QVERIFY(env.events().contains(QStringLiteral("MatchReportDetailedView back")));
        }
        QTRY_VERIFY(!app->mainNav()->transitionRunning());
        // Back to the list alone: the control popped the report and did not push another list over
        // it.
        QCOMPARE(app->mainNav()->length(), 1);
    }
    QCOMPARE(env.server().requestsFor(route).size(), 1);
}

// Through the look: the inner list's scroll position reaches the group, so rows
// held past their end ask for the next page (the position is set as a drag would).
void TestReports::scrollingPastTheEndInTheLookLoads()
{
    // Checks the threshold from both sides through the real list item: 60 px past the end do
    // nothing, 61 ask for the next page.
    looks::AppWindow appWindow;
    auto &[env, engine, app, window] = appWindow;
    QVERIFY(appWindow.start());
    MatchReportListView *view = openList(env, app);
    QVERIFY(view);
    QQuickItem *list = nullptr;
    // The inner parentheses hold an assignment, repeated until the item exists; the pointer is
    // then ready for use.
    QTRY_VERIFY((list = findItem(window->contentItem(), QStringLiteral("theList"))));
    // Ten rows of 65 px. The height has to be complete first, because the end of the list is
    // worked out from it.
    QTRY_COMPARE(list->property("contentHeight").toReal(), 650.0);
    const qreal end = 650 - list->height();

    list->setProperty("contentY", end + 60);
    // Gives a request sent too early the time to be logged before the count is read.
    QVERIFY(env.drainNetwork());
    QCOMPARE(env.server().requestsFor(route).size(), 1);
    list->setProperty("contentY", end + 61);
    QVERIFY(view->matchReportList()->isLoading());
    QTRY_COMPARE(view->reports()->count(), 20);
    QCOMPARE(
        offsetAndLimit(env.server().requestsFor(route).last()), qMakePair(QStringLiteral("10"), QStringLiteral("10")));
    // The loading sign must go once the page is in.
    QTRY_VERIFY(!findItem(window->contentItem(), QStringLiteral("loadingGroup")));
}

// Two locales times two kinds of first answer give four rows.
void TestReports::pullingTheEmptyListInTheLook_data()
{
    QTest::addColumn<bool>("failed");
    QTest::addColumn<QString>("locale");
    for (const QString &locale : { QStringLiteral("en_US"), QStringLiteral("id_ID") }) {
        QTest::addRow("first page failed, %s", qPrintable(locale)) << true << locale;
        QTest::addRow("first page empty, %s", qPrintable(locale)) << false << locale;
    }
}

// Through the look: a drag down on the list that holds no report, released, asks
// for a first page that failed again; over the list whose first answer was empty
// it sends nothing, and the no-reports label stays.
void TestReports::pullingTheEmptyListInTheLook()
{
    // The list is opened with the forced answer, which is lifted afterwards, so only what the pull
    // itself sends is seen by the checks.
    QFETCH(bool, failed);
    QFETCH(QString, locale);
    looks::AppWindow appWindow;
    auto &[env, engine, app, window] = appWindow;
    QVERIFY(appWindow.start(locale));
    if (failed)
        env.server().setForcedStatus(route, 500);
    else
        env.server().setForcedBody(route, "[]");
    MatchReportListView *view = openList(env, app);
    QVERIFY(view && view->noReportsVisible() == !failed);
    PopUpComponent::closeDialog();
    QTRY_VERIFY(!app->mainNav()->transitionRunning() && !app->sideMenuOpen());
    QQuickItem *pull = nullptr;
    QTRY_VERIFY((pull = findItem(window->contentItem(), QStringLiteral("emptyPull"))));
    env.server().reset();
    env.server().clearLog();

    // Starts 40 px below the item's top and goes down in twelve steps of 15 px, 180 px in all.
    // Small steps with 16 ms between them are taken as a drag, where a single jump might not be.
    QPoint at = pull->mapToScene(QPointF(pull->width() / 2, 40)).toPoint();
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at);
    for (int i = 0; i < 12; ++i) {
        at.ry() += 15;
        QTest::mouseMove(window, at, 16);
    }
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at, 16);
    if (failed) {
        // Ten rows from one request: the pull asked for the first page and did so only once.
        QTRY_COMPARE(view->reports()->count(), 10);
        QCOMPARE(env.server().requestsFor(route).size(), 1);
        QVERIFY(!view->noReportsVisible());
    } else {
        QVERIFY(env.drainNetwork());
        QVERIFY(env.server().requestsFor(route).isEmpty());
        QVERIFY(view->noReportsVisible());
        QVERIFY(findItem(window->contentItem(), QStringLiteral("noReportsLabel")));
    }
    QVERIFY(saveShot(window,
        QStringLiteral("reports-pulled-%1-%2").arg(failed ? QStringLiteral("failed") : QStringLiteral("empty"), locale)));
}

// The preview column is the same short text a reader would expect from an ordinary report, however
// much markup lies around it.
void TestReports::aHostileReportShowsInTheLook_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("preview");
    const QString words = QStringLiteral("Late winner");
    QTest::newRow("20,000 nested lists")
        << nested(QStringLiteral("ul"), QStringLiteral("li"), 20000, words) << words;
    QTest::newRow("emphasis 200,000 deep")
        << nested(QStringLiteral("b"), QStringLiteral("i"), 200000, words) << words;
    QTest::newRow("a word of a megabyte")
        << QString(1 << 20, QLatin1Char('w')) << QString(50, QLatin1Char('w')) + QStringLiteral("...");
}

// Through the look: the list's first row holds the report, and the report screen
// shows it; the text area is given only the bounded reduction.
void TestReports::aHostileReportShowsInTheLook()
{
    // Shows that the list and the report screen still come up with such a report, and that the
    // text area gets the reduced text and not the server's.
    QFETCH(QString, text);
    QFETCH(QString, preview);
    looks::AppWindow appWindow;
    auto &[env, engine, app, window] = appWindow;
    QVERIFY(appWindow.start());
    serveFirstReport(env, text);
    MatchReportListView *view = openList(env, app);
    QVERIFY(view);
    QCOMPARE(view->reports()->count(), 10);
    QQuickItem *row = nullptr;
    // Waits for the row's text as well as for the row, because the item can exist before its
    // report has been set.
    QTRY_VERIFY((row = findItem(window->contentItem(), QStringLiteral("reportPreview")))
        && row->property("text").toString() == preview);
    QTRY_VERIFY(!app->mainNav()->transitionRunning() && !app->sideMenuOpen());

    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, looks::centreOf(row));
    QTRY_VERIFY(qobject_cast<MatchReportDetailedView *>(app->mainNav()->activeView()));
    auto *detail = qobject_cast<MatchReportDetailedView *>(app->mainNav()->activeView());
    QQuickItem *area = nullptr;
    // A height above zero means that the text area has really been laid out with its text.
    QTRY_VERIFY((area = findItem(window->contentItem(), QStringLiteral("textArea"))) && area->height() > 0);
    QCOMPARE(detail->formattedText(), Helpers::reduceReportHtml(text));
    // The page limit counts visible characters at their cost, while the result also contains tags,
    // so a multiple of it serves as the upper bound for the whole string.
    QVERIFY(detail->formattedText().size() <= 8 * Helpers::pageLengthLimit);
    // Only the end is compared, which leaves room for something placed before the report's own
    // text.
    QVERIFY(area->property("text").toString().endsWith(detail->formattedText()));
    QTRY_VERIFY(!app->mainNav()->transitionRunning());
}

// The long report must come through uncut, so its length has to stay within what the reduction
// keeps on one page.
void TestReports::aReportShowsWholeAndApartInTheLook_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("locale");
    for (const QString &locale : { QStringLiteral("en_US"), QStringLiteral("id_ID") }) {
        QTest::addRow("200,000 characters, %s", qPrintable(locale)) << longReport(200000) << locale;
        QTest::addRow("blocks and cells, %s", qPrintable(locale))
            << QStringLiteral("<p>Lead</p><div>First block</div><div>Second block</div>"
                              "<table><tr><td>Home</td><td>2</td></tr></table>")
            << locale;
    }
}

// Through the window: the first row's preview and the report screen show the
// report as Qt's own rich text shows it: every line of it, blocks apart.
void TestReports::aReportShowsWholeAndApartInTheLook()
{
    // The expected text is taken from the original HTML through Qt's layout, so both the preview
    // and the detail screen are compared with what the report would show unreduced.
    QFETCH(QString, text);
    QFETCH(QString, locale);
    looks::AppWindow appWindow;
    auto &[env, engine, app, window] = appWindow;
    QVERIFY(appWindow.start(locale));
    serveFirstReport(env, text);
    MatchReportListView *view = openList(env, app);
    QVERIFY(view);
    QQuickItem *row = nullptr;
    QTRY_VERIFY((row = findItem(window->contentItem(), QStringLiteral("reportPreview"))));
    QCOMPARE(row->property("text").toString(), previewOfShown(text));
    QTRY_VERIFY(!app->mainNav()->transitionRunning() && !app->sideMenuOpen());
    // Only used to name the pictures: the long report has 200,000 characters and the other stays
    // well under 1000.
    const QString name = text.size() > 1000 ? QStringLiteral("long") : QStringLiteral("blocks");
    QVERIFY(saveShot(window, QStringLiteral("reports-%1-list-%2").arg(name, locale)));

    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, looks::centreOf(row));
    QTRY_VERIFY(qobject_cast<MatchReportDetailedView *>(app->mainNav()->activeView()));
    QQuickItem *area = nullptr;
    QTRY_VERIFY((area = findItem(window->contentItem(), QStringLiteral("textArea"))) && area->height() > 0);
    QTRY_VERIFY(!app->mainNav()->transitionRunning());
    // Read from the item itself, so whatever the QML does with the text on its way is included.
    const QStringList shown = shownLines(area->property("text").toString());
    QCOMPARE(shown, shownLines(text));
    // A cut page would end in dots; the comparison above names the line that differs, and this
    // states the reason.
    QVERIFY(!shown.last().endsWith(QLatin1String("...")));
    QVERIFY(saveShot(window, QStringLiteral("reports-%1-detail-%2").arg(name, locale)));
}

// Through the look, as a member drags: a drag past the end of the rows sends one
// request, also when it goes on after the answer has come; after a page that
// brought nothing, the next drag that starts inside the rows asks once more.
void TestReports::oneRequestPerDragPastTheEnd()
{
    // Uses real mouse moves, because the rule of one request per drag depends on where a drag
    // starts and ends, which setting the position directly would not show.
    looks::AppWindow appWindow;
    auto &[env, engine, app, window] = appWindow;
    QVERIFY(appWindow.start());
    MatchReportListView *view = openList(env, app);
    QVERIFY(view);
    QTRY_VERIFY(!app->mainNav()->transitionRunning() && !app->sideMenuOpen());
    QQuickItem *list = nullptr;
    QTRY_VERIFY((list = findItem(window->contentItem(), QStringLiteral("theList"))));
    // Reads the log anew at each call, so the number is up to date after every drag.
    const auto sent = [&] { return int(env.server().requestsFor(route).size()); };
    // The list may still glide or spring back after the release, so both flags must be off.
    const auto still = [list] { return !list->property("moving").toBool() && !list->property("dragging").toBool(); };

    // From the list at its end, a drag up by 200 px; held past the end, it goes on
    // moving to and fro after the answer has been taken in.
    const auto drag = [&] {
        // Starting at the very end with the list at rest keeps the start of the drag inside the
        // rows; a drag that began past the end would not ask again.
        QMetaObject::invokeMethod(list, "positionViewAtEnd");
        QTRY_VERIFY(still());
        QVERIFY(looks::waitUntilStill(window));
        QPoint at = list->mapToScene(QPointF(list->width() / 2, list->height() - 40)).toPoint();
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at);
        // Ten steps of 20 px make the 200 px, far more than the 60 px needed.
        for (int i = 0; i < 10; ++i) {
            at.ry() -= 20;
            QTest::mouseMove(window, at, 16);
        }
        // The page arrives while the button is still down, which sets up the case under test: a
        // drag going on after its answer.
        QVERIFY(env.drainNetwork());
        for (int i = 0; i < 12; ++i) {
            // Ten down and ten up in turn, so after twelve moves the pointer is back where it was.
            // Draining after each move lets a second request show itself.
            at.ry() += i % 2 ? -10 : 10;
            QTest::mouseMove(window, at, 16);
            QVERIFY(env.drainNetwork());
        }
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at, 16);
        QTRY_VERIFY(still());
        QVERIFY(env.drainNetwork());
    };

    // From here each drag adds exactly one request: 1 to 5 in the log, with 10, 20, 23, 23 and 23
    // rows.
    QCOMPARE(sent(), 1);
    drag();
    QCOMPARE(sent(), 2);
    QCOMPARE(view->reports()->count(), 20);
    drag();
    QCOMPARE(sent(), 3);
    QCOMPARE(view->reports()->count(), 23);
    // The 23 are all: this page brings nothing.
    drag();
    QCOMPARE(sent(), 4);
    QCOMPARE(view->reports()->count(), 23);
    // The empty page has not switched the asking off: this new drag sends offset 23 again.
    drag();
    QCOMPARE(sent(), 5);
    QCOMPARE(
        offsetAndLimit(env.server().requestsFor(route).last()), qMakePair(QStringLiteral("23"), QStringLiteral("10")));
    QVERIFY(!view->matchReportList()->isLoading());
}

// As the test class with Q_OBJECT stands in this source file, its moc code is included below it.
QTEST_MAIN(TestReports)
#include "tst_reports.moc"
