// The About pages: the eleven topics and their pages, the same in every language,
// the check-points of each visit, the kept-alive About screen, the links a page
// may open, and the side menu's ABOUT row through the window.
#include "AboutDetailView.h"
#include "AboutItem.h"
#include "AboutPages.h"
#include "AboutView.h"
#include "AppWindow.h"
#include "ChooseScoreView.h"
#include "Config.h"
#include "DevServer.h"
#include "FakeUrlOpener.h"
#include "Kestrana.h"
#include "LocalizedStrings.h"
#include "LookHelpers.h"
#include "Member.h"
#include "MenuItem.h"
#include "SideMenuView.h"
#include "TestEnvironment.h"
#include "TimezoneDialog.h"
#include "ViewStack.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>
#include <QTextDocumentFragment>

namespace {
// The order counts as well as the names: pagesKeepToTheirForm compares this whole list with the
// tags of AboutPages::topics(), so a topic added, dropped or moved there fails until the list
// follows.
const QStringList kTags { "whatis", "who", "whatwedo", "diag", "outreach", "adv", "edu", "info", "counsel", "internet",
    "rnd" };

// Signs a member in by filling Config directly, with no sign-in screen, and pushes About on the
// main stack by its class name. The result is null when the stack does not settle or another view
// is on top, so a caller checks it before use.
AboutView *openAbout(TestEnvironment &env, Kestrana *app)
{
    auto m = ValueObject::create<Member>();
    m->set_first_name(QStringLiteral("Alex"));
    m->set_time_zone(QStringLiteral("Europe/London"));
    // The token comes from the server of this same environment, so it has to be issued anew for
    // each TestEnvironment.
    Config::getInstance()->setApiToken(env.server().issueTokenForTests());
    Config::getInstance()->setMe(m);
    app->pushMainNavTo(QStringLiteral("AboutView"));
    env.advance(100);
    if (!TestEnvironment::settled(app->mainNav()))
        return nullptr;
    return qobject_cast<AboutView *>(app->mainNav()->activeView());
}

// Finds a topic by its tag, so a test does not depend on the row order. An unknown tag gives null,
// and the callers hand the result straight to onAboutItemClicked, so they pass tags that are in
// kTags.
AboutItem *topic(AboutView *view, const QString &tag)
{
    for (AboutItem *item : view->items()) {
        if (item->tag() == tag)
            return item;
    }
    return nullptr;
}

// Picks About's own check-points out of all recorded events, in the order they were passed.
// Repeats are kept, which is how a return to About shows as a second VIEWED_ABOUT.
QStringList aboutCheckPoints(TestEnvironment &env)
{
    QStringList out;
    for (const QString &e : env.events()) {
        // "checkPoint_" is 11 characters long, so "checkPoint_VIEWED_ABOUT_adv" is returned as
        // "VIEWED_ABOUT_adv".
        if (e.startsWith(QLatin1String("checkPoint_VIEWED_ABOUT")))
            out.append(e.mid(11));
    }
    return out;
}

// What a page says, as a member reads it.
QString readText(const QString &html)
{
    // Non-breaking spaces become ordinary ones, so a statement typed with plain spaces is found in
    // a page that holds &nbsp; between the words.
    return QTextDocumentFragment::fromHtml(html).toPlainText().replace(QChar::Nbsp, QLatin1Char(' '));
}

// The prediction screen's closing time, as the pages word it.
QString closingWords()
{
    // Each word stands at the index of its own number, so an insertion has to keep that match.
    static const QStringList numbers { "zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine",
        "ten" };
    // Whole minutes, taken from the prediction screen's constant so that a change there changes
    // what the pages must say. A constant of 300 would give "five minutes before kick-off"; 720 is
    // past the end of the list and would give "12 minutes before kick-off".
    const int minutes = ChooseScoreView::closingSeconds / 60;
    return numbers.value(minutes, QString::number(minutes)) + QStringLiteral(" minutes before kick-off");
}

// The app in a real window in that language, signed in, with the side menu closed.
bool signIn(looks::AppWindow &appWindow, const QString &locale)
{
    if (!appWindow.start(locale))
        return false;
    // The names bind by position to the members of AppWindow, by reference, so their order has to
    // follow its declaration.
    auto &[env, engine, app, window] = appWindow;
    auto m = ValueObject::create<Member>();
    m->set_first_name(QStringLiteral("Alex"));
    m->set_time_zone(QStringLiteral("Europe/London"));
    Config::getInstance()->setApiToken(env.server().issueTokenForTests());
    Config::getInstance()->setMe(m);
    app->goToMain();
    env.advance(100);
    // Closed before a test starts to tap, so that no time-zone dialog is left lying over the
    // window.
    TimezoneDialog::closeDialog();
    return TestEnvironment::settled(app->mainNav());
}

// Signed in, in that language, the side menu's ABOUT row tapped in the open
// menu: About shown in the window, the menu closed.
void openAboutFromTheMenu(looks::AppWindow &appWindow, const QString &locale)
{
    // A failed check in this helper leaves only the helper, not the test that called it. Each
    // caller therefore looks at QTest::currentTestFailed() before it goes on.
    QVERIFY(signIn(appWindow, locale));
    auto &[env, engine, app, window] = appWindow;
    app->toggleSideMenu();
    QTRY_VERIFY(app->sideMenuOpen());
    // Until the menu has slid open the main stack lies over the row.
    QTRY_VERIFY(!app->showSideMenuEffect()->isPlaying());
    QQuickItem *mainArea = looks::findItem(window->contentItem(), QStringLiteral("mainArea"));
    QVERIFY(mainArea);
    // The end of the effect is not taken as enough: the main area must also have reached its final
    // x, or the tap below could land on it instead of on the menu.
    QTRY_COMPARE(mainArea->x(), app->mainNavX());
    auto *menu = qobject_cast<SideMenuView *>(app->menuNav()->activeView());
    QVERIFY(menu);
    // ABOUT is expected to be the last row of the menu. A row added after it would be tapped in
    // its place, and the wait for AboutView would then fail.
    const int aboutRow = int(menu->menuItems().size()) - 1;
    QQuickItem *menuList = looks::findItem(window->contentItem(), QStringLiteral("menuList"));
    QVERIFY(menuList);
    // The point is worked out from a row height of 50 rather than from the row's item: with eight
    // rows, ABOUT has index 7 and is tapped at y = 7 * 50 + 25 = 375, its middle. This holds while
    // the rows keep that height and the list is not scrolled.
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
        menuList->mapToScene(QPointF(menuList->width() / 3, aboutRow * 50 + 25)).toPoint());
    QTRY_VERIFY(qobject_cast<AboutView *>(app->mainNav()->activeView()));
    QTRY_VERIFY(!app->sideMenuOpen());
    QVERIFY(TestEnvironment::settled(app->mainNav()));
}

// The topic row of that name on the shown About screen.
QQuickItem *topicRow(QQuickItem *scroller, const QString &name)
{
    // Walks the whole item tree below the scroller without stopping at a match, so with equal
    // names the last one visited is returned, and null when there is none. The text is compared
    // exactly, so the name has to be given as the row shows it, in capitals.
    QQuickItem *found = nullptr;
    const std::function<void(QQuickItem *)> find = [&](QQuickItem *item) {
        if (item->objectName() == QLatin1String("nameLabel") && item->property("text").toString() == name)
            found = item;
        for (QQuickItem *child : item->childItems())
            find(child);
    };
    find(scroller);
    return found;
}
} // namespace

// Two kinds of test live here. Those with a plain TestEnvironment call the views' methods and read
// their properties; those with looks::AppWindow load the QML in a window and send it mouse events,
// so they also cover layout and hit areas.
class TestAbout : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void pagesKeepToTheirForm();
    void pagesRunFromAbout300ToAbout4100Characters();
    void pagesAgreeWithTheApp_data();
    void pagesAgreeWithTheApp();
    void noPageTellsAnotherClosingTime();
    void shortestAndLongestPagesThroughTheWindow_data();
    void shortestAndLongestPagesThroughTheWindow();
    void textsAreTheSameInEveryLanguage_data();
    void textsAreTheSameInEveryLanguage();
    void visitPassesCheckPoints();
    void detailWithoutOrWithUnknownData_data();
    void detailWithoutOrWithUnknownData();
    void pageMarkupReduced_data();
    void pageMarkupReduced();
    void linksOpenOnlyWebMailAndPhone_data();
    void linksOpenOnlyWebMailAndPhone();
    void looks();
};

// Qt Test runs this after each test function and after each data row, failed ones included. By
// then the test's local TestEnvironment is destroyed, so only static calls are made here.
void TestAbout::cleanup()
{
    TimezoneDialog::closeDialog();
    TestEnvironment::settle();
}

// Only the small subset; each page opens with its heading in bold.
void TestAbout::pagesKeepToTheirForm()
{
    const auto topics = AboutPages::topics();
    QStringList tags;
    // Captures the name from opening and closing tags alike: both "<a href=..." and "</a>" give
    // "a". The names are compared with the allowed list in their exact case, so "<B>" would fail.
    static const QRegularExpression tag(QStringLiteral("<\\s*/?\\s*([a-zA-Z0-9]+)"));
    static const QRegularExpression href(QStringLiteral("href=\"([^\"]*)\""));
    const QStringList allowed { "b", "u", "br", "a", "ul", "li", "style" };
    QStringList pages { AboutPages::introduction() };
    for (const auto &t : topics) {
        tags.append(t.tag);
        pages.append(t.html);
        // These two pages start directly with their heading; the other topics have one line break
        // before it.
        const QString opening = (t.tag == QLatin1String("whatis") || t.tag == QLatin1String("counsel"))
            ? QStringLiteral("<b>")
            : QStringLiteral("<br/><b>");
        QVERIFY2(t.html.startsWith(opening + t.heading + QStringLiteral("</b>")), qPrintable(t.tag));
        // The next test accepts a shortest page of up to 330 characters, so the two together hold
        // its length between 300 and 330.
        QVERIFY(t.html.size() >= 300);
    }
    QCOMPARE(tags, kTags);
    for (const QString &page : pages) {
        for (auto it = tag.globalMatch(page); it.hasNext();)
            QVERIFY2(allowed.contains(it.next().captured(1)), qPrintable(page.left(40)));
        // The lazy (.*?) ends at the first closing tag, so two links in one paragraph are checked
        // one by one and not as a single long match.
        static const QRegularExpression link(QStringLiteral("<a [^>]*>(.*?)</a>"));
        for (auto it = link.globalMatch(page); it.hasNext();) {
            const QString shown = it.next().captured(1);
            // The underline has to be written inside the link and enclose all of its text.
            QVERIFY2(
                shown.startsWith(QLatin1String("<u>")) && shown.endsWith(QLatin1String("</u>")), qPrintable(shown));
        }
        for (auto it = href.globalMatch(page); it.hasNext();) {
            // Only these three kinds of target may stand in a page; linksOpenOnlyWebMailAndPhone
            // checks what happens when a link is activated.
            const QString target = it.next().captured(1);
            QVERIFY2(target.startsWith(QLatin1String("https://")) || target.startsWith(QLatin1String("mailto:"))
                    || target.startsWith(QLatin1String("tel:")),
                qPrintable(target));
        }
    }
    QVERIFY(AboutPages::introduction().startsWith(QLatin1String("<b>Kestrana</b>")));
}

// The pages run from about 300 to about 4,100 characters of HTML; the
// introduction is about 650 in three paragraphs.
void TestAbout::pagesRunFromAbout300ToAbout4100Characters()
{
    // Starts from the largest value, so if there were no topics it would stay there and the range
    // check below would fail instead of passing on nothing.
    qsizetype shortest = std::numeric_limits<qsizetype>::max();
    qsizetype longest = 0;
    for (const auto &t : AboutPages::topics()) {
        shortest = qMin(shortest, t.html.size());
        longest = qMax(longest, t.html.size());
    }
    // About a tenth either way: 300 gives 270 to 330, and 650 for the introduction gives 585 to
    // 715. For the longest page, 4,100 is taken as 3,700 to 4,500. The sizes count the markup too,
    // not only the text a member reads.
    QVERIFY2(shortest >= 270 && shortest <= 330, qPrintable(QString::number(shortest)));
    QVERIFY2(longest >= 3700 && longest <= 4500, qPrintable(QString::number(longest)));
    const QString intro = AboutPages::introduction();
    QVERIFY2(intro.size() >= 585 && intro.size() <= 715, qPrintable(QString::number(intro.size())));
    // Two double breaks part three paragraphs.
    QCOMPARE(intro.count(QStringLiteral("<br/><br/>")), 2);
}

// What the pages say of the game is what the app does.
void TestAbout::pagesAgreeWithTheApp_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("statement");
    // The closing time is put into the expected sentences from closingWords(), so these rows
    // follow the prediction screen's constant and only the pages need rewording when it changes.
    const QString closing = closingWords();
    QTest::newRow("closing, what is") << "whatis" << QStringLiteral("Predictions close ") + closing;
    QTest::newRow("closing, how to play") << "whatwedo" << QStringLiteral("Predictions close ") + closing;
    QTest::newRow("closing, terms") << "counsel" << QStringLiteral("Predictions close ") + closing;
    QTest::newRow("a late prediction is refused")
        << "diag" << QStringLiteral("A prediction sent later than ") + closing + QStringLiteral(" is refused");
    QTest::newRow("trivia: the last answer counts") << "whatis"
                                                    << "you may change it while the question is open, and your "
                                                       "last answer counts";
    // The range is written out here and not read from the app, so this row has to be changed by
    // hand along with the page.
    QTest::newRow("scores from 0 to 10") << "whatis"
                                         << "from 0 to 10 goals for each side";
}

void TestAbout::pagesAgreeWithTheApp()
{
    QFETCH(QString, tag);
    QFETCH(QString, statement);
    // Searched in the plain text, since a tag in the middle of a sentence would otherwise split
    // the statement and hide it.
    QVERIFY2(readText(AboutPages::page(tag)).contains(statement), qPrintable(tag));
}

// Every sentence that puts predicting or closing beside kick-off gives the
// prediction screen's closing time.
void TestAbout::noPageTellsAnotherClosingTime()
{
    static const QRegularExpression sentenceEnd(QStringLiteral("[.!?:;]\\s|\\n"));
    QStringList pages { AboutPages::introduction() };
    for (const auto &t : AboutPages::topics())
        pages.append(t.html);
    // Counts the sentences that were checked. Without it the test would pass when the filter below
    // matched nothing at all.
    int told = 0;
    for (const QString &page : std::as_const(pages)) {
        for (const QString &sentence : readText(page).split(sentenceEnd)) {
            const QString s = sentence.toLower();
            // A sentence is checked when it has "kick-off" together with "predict" or "close", as
            // parts of words too: "Predictions", "predicting" and "closed" all count.
            if (!s.contains(QLatin1String("kick-off"))
                || !(s.contains(QLatin1String("predict")) || s.contains(QLatin1String("close"))))
                continue;
            // closingWords() is in lower case throughout, so it can be sought in the lowered
            // sentence; the failure message shows the sentence as it is written.
            QVERIFY2(s.contains(closingWords()), qPrintable(sentence));
            ++told;
        }
    }
    // The four closing rows of pagesAgreeWithTheApp_data ask for one such sentence each, on four
    // different pages, so fewer than four means that the filter no longer finds them.
    QVERIFY(told >= 4);
}

// Through the window, in both languages: the shortest and the longest page open
// from their rows, show whole (the longest scrolls to its version line) and
// unchanged by the markup reduction.
void TestAbout::shortestAndLongestPagesThroughTheWindow_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("longest");
    for (const char *locale : { "en_US", "id_ID" }) {
        QTest::addRow("%s, shortest", locale) << QString::fromLatin1(locale) << false;
        QTest::addRow("%s, longest", locale) << QString::fromLatin1(locale) << true;
    }
}

void TestAbout::shortestAndLongestPagesThroughTheWindow()
{
    QFETCH(QString, locale);
    QFETCH(bool, longest);
    // The pattern matches a warning with any character in it. It is set before the window is made,
    // so warnings from loading the QML fail the test as well.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    auto topics = AboutPages::topics();
    // The two pages are chosen by size at run time, so an edit that makes another page the longest
    // or shortest moves the test to it. The list sorted is a local copy.
    std::sort(topics.begin(), topics.end(), [](const auto &a, const auto &b) { return a.html.size() < b.html.size(); });
    const AboutPages::Topic topic = longest ? topics.last() : topics.first();

    looks::AppWindow appWindow;
    openAboutFromTheMenu(appWindow, locale);
    if (QTest::currentTestFailed())
        return;
    auto &[env, engine, app, window] = appWindow;
    QQuickItem *scroller = nullptr;
    // The assignment sits inside the macro so that the search is repeated until the item exists; a
    // single search could come before the QML has made it.
    QTRY_VERIFY((scroller = looks::findItem(window->contentItem(), QStringLiteral("aboutScroller"))));
    QQuickItem *row = nullptr;
    // The rows show the headings in capitals, while AboutPages keeps them as the pages word them.
    QTRY_VERIFY((row = topicRow(scroller, topic.heading.toUpper())));
    // The row scrolled into view once the introduction is laid out, then tapped.
    QVERIFY(looks::waitUntilStill(window));
    // mapToItem gives the row's place within the visible part, so contentY is added to get its
    // place in the whole content.
    const qreal rowY = row->mapToItem(scroller, QPointF(0, 0)).y() + scroller->property("contentY").toReal();
    // Puts the row at half height, held within the range the content allows. With the row at 900,
    // a view 500 high and content of 1,000, the wish is 650 and the result 500. The inner qMax
    // keeps the upper bound from falling below 0 when the content is shorter than the view.
    scroller->setProperty("contentY",
        qBound<qreal>(0, rowY - scroller->height() / 2,
            qMax<qreal>(0, scroller->property("contentHeight").toReal() - scroller->height())));
    QVERIFY(looks::waitUntilStill(window));
    // A click outside the window would reach no row, and the test would then fail only later, at
    // the wait for the detail view, with a less clear message.
    QVERIFY(window->contentItem()->contains(looks::centreOf(row)));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, looks::centreOf(row));
    QTRY_VERIFY(qobject_cast<AboutDetailView *>(app->mainNav()->activeView()));
    auto *detail = qobject_cast<AboutDetailView *>(app->mainNav()->activeView());
    QVERIFY(TestEnvironment::settled(app->mainNav()));
    QCOMPARE(detail->tag(), topic.tag);
    // An exact match: the markup reduction must leave the app's own pages as they are, while
    // pageMarkupReduced shows what it takes out of others.
    QCOMPARE(detail->htmlText(), topic.html);

    QQuickItem *text = nullptr;
    QTRY_VERIFY((text = looks::findItem(window->contentItem(), QStringLiteral("textArea"))));
    // Only the end is compared, which leaves room for something set before the page's own HTML in
    // the text item.
    QVERIFY(text->property("text").toString().endsWith(topic.html));
    QQuickItem *page = looks::findItem(window->contentItem(), QStringLiteral("aboutPageScroller"));
    QVERIFY(page);
    const QString name = QStringLiteral("about-%1-%2").arg(longest ? "longest" : "shortest", locale);
    QVERIFY(looks::saveShot(window, name));
    const qreal overflow = page->property("contentHeight").toReal() - page->height();
    // Checked in both directions: the longest page must need scrolling and the shortest must not.
    // Content of 1,400 in a view of 500 leaves 900, which is also the contentY of its end.
    QCOMPARE(overflow > 0, longest);
    if (longest) {
        page->setProperty("contentY", overflow);
        QVERIFY(looks::saveShot(window, name + QStringLiteral("-end")));
    }
    // The version line follows the whole page, within sight at its end.
    QQuickItem *version = looks::findItem(window->contentItem(), QStringLiteral("versionLine"));
    QVERIFY(version);
    // Mapped to the visible part of the page and measured after the scrolling above, so for the
    // longest page these are the positions at its end.
    const QRectF versionRect = version->mapRectToItem(page, QRectF(0, 0, version->width(), version->height()));
    // The line must start below the text and end within the view. One pixel is allowed either way
    // for fractional layout sizes.
    QVERIFY2(versionRect.top() >= text->mapRectToItem(page, QRectF(0, 0, text->width(), text->height())).bottom() - 1
            && versionRect.bottom() <= page->height() + 1,
        qPrintable(QStringLiteral("%1 in %2").arg(versionRect.bottom()).arg(page->height())));
}

// One set of texts, fixed in the app: opened in either language, and kept
// through a change of language while the screens are shown.
void TestAbout::textsAreTheSameInEveryLanguage_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("switchTo");
    QTest::newRow("English, then Indonesian") << "en_US"
                                              << "id_ID";
    QTest::newRow("Indonesian, then English") << "id_ID"
                                              << "en_US";
}

void TestAbout::textsAreTheSameInEveryLanguage()
{
    QFETCH(QString, locale);
    QFETCH(QString, switchTo);
    TestEnvironment env;
    // Set before About is opened, so that the screens are built in the first language.
    looks::setLanguage(locale);
    AboutView *view = openAbout(env, env.app());
    QVERIFY(view);
    QCOMPARE(view->items().size(), 11);
    QCOMPARE(view->items().first()->name(), QStringLiteral("WHAT IS KESTRANA?"));
    QCOMPARE(view->items().last()->name(), QStringLiteral("WHAT'S NEXT"));
    QVERIFY(view->introVisible());
    QCOMPARE(view->introText(), AboutPages::introduction());
    QVERIFY(!view->version().isEmpty());
    view->onAboutItemClicked(topic(view, QStringLiteral("info")));
    QVERIFY(TestEnvironment::settled(env.app()->mainNav()));
    auto *detail = qobject_cast<AboutDetailView *>(env.app()->mainNav()->activeView());
    QVERIFY(detail);
    QCOMPARE(detail->htmlText(), AboutPages::page(QStringLiteral("info")));
    QCOMPARE(detail->titleText(), QStringLiteral("PRIVACY"));

    // The detail view stays on top during the change, and the same object is read again below, so
    // the check covers a shown page and not one opened afresh.
    looks::setLanguage(switchTo);
    TestEnvironment::settle();
    QCOMPARE(detail->titleText(), QStringLiteral("PRIVACY"));
    QCOMPARE(detail->htmlText(), AboutPages::page(QStringLiteral("info")));
    detail->pop();
    QVERIFY(TestEnvironment::settled(env.app()->mainNav()));
    // The same object, not merely another AboutView: returning must not build a new one.
    QCOMPARE(env.app()->mainNav()->activeView(), view);
    QCOMPARE(view->items().first()->name(), QStringLiteral("WHAT IS KESTRANA?"));
    QCOMPARE(view->introText(), AboutPages::introduction());
}

// About, the "adv" topic, back: the three check-points; About itself is kept alive.
void TestAbout::visitPassesCheckPoints()
{
    TestEnvironment env;
    Kestrana *app = env.app();
    AboutView *view = openAbout(env, app);
    QVERIFY(view);
    // Becomes null if the view is destroyed. It is checked while the topic lies on top, since a
    // comparison of plain pointers at the end could not show that About lived on meanwhile.
    QPointer<AboutView> guard(view);
    view->onAboutItemClicked(topic(view, QStringLiteral("adv")));
    QVERIFY(TestEnvironment::settled(app->mainNav()));
    auto *detail = qobject_cast<AboutDetailView *>(app->mainNav()->activeView());
    QVERIFY(detail);
    QVERIFY(detail->textAreaVisible());
    QVERIFY(guard);
    detail->pop();
    QVERIFY(TestEnvironment::settled(app->mainNav()));
    QCOMPARE(app->mainNav()->activeView(), view);
    // The exact order is expected: the return from the topic passes About's check-point again,
    // though no new view is made.
    QCOMPARE(aboutCheckPoints(env), QStringList({ "VIEWED_ABOUT", "VIEWED_ABOUT_adv", "VIEWED_ABOUT" }));
}

void TestAbout::detailWithoutOrWithUnknownData_data()
{
    QTest::addColumn<QVariant>("data");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("checkPoint");
    // With no data the tag is empty, so the check-point ends in its underscore, which sets it
    // apart from About's own "VIEWED_ABOUT".
    QTest::newRow("no data") << QVariant() << ""
                             << "VIEWED_ABOUT_";
    // The same shape of data with a tag that has no page: the title still comes from the name
    // given, while AboutPages::page() has to yield an empty text for it.
    const QVariantMap unknown { { QStringLiteral("aboutItem"),
                                    QVariantMap { { QStringLiteral("name"), QStringLiteral("CAREERS") },
                                        { QStringLiteral("tag"), QStringLiteral("careers") } } },
        { QStringLiteral("htmlText"), AboutPages::page(QStringLiteral("careers")) } };
    QTest::newRow("a tag outside the eleven") << QVariant(unknown) << "CAREERS"
                                              << "VIEWED_ABOUT_careers";
}

void TestAbout::detailWithoutOrWithUnknownData()
{
    QFETCH(QVariant, data);
    QFETCH(QString, title);
    QFETCH(QString, checkPoint);
    TestEnvironment env;
    Kestrana *app = env.app();
    QVERIFY(openAbout(env, app));
    // Pushed directly with its data, since no row of About leads to either case.
    app->mainNav()->pushView(&AboutDetailView::staticMetaObject, data);
    QVERIFY(TestEnvironment::settled(app->mainNav()));
    auto *detail = qobject_cast<AboutDetailView *>(app->mainNav()->activeView());
    QVERIFY(detail);
    QCOMPARE(detail->titleText(), title);
    QVERIFY(detail->htmlText().isEmpty());
    QVERIFY(!detail->textAreaVisible());
    // openAbout has already passed About's own check-point, so the list is not empty when all goes
    // well and the last entry is the detail's.
    QCOMPARE(aboutCheckPoints(env).last(), checkPoint);
}

void TestAbout::pageMarkupReduced_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("shown");
    QTest::newRow("e-mail link kept") << R"(<a href="mailto:a@kestrana.example">a</a>)"
                                      << R"(<a href="mailto:a@kestrana.example">a</a>)";
    QTest::newRow("telephone link kept") << R"(<a href="tel:+442079460123">call</a>)"
                                         << R"(<a href="tel:+442079460123">call</a>)";
    // Only the link goes; its text stays readable.
    QTest::newRow("script link dropped") << R"x(<a href="javascript:alert(1)">x</a>)x"
                                         << "x";
    QTest::newRow("file link dropped") << R"(<a href="file:///etc/passwd">x</a>)"
                                       << "x";
    // The script is dropped together with its content, while the bold text and the &nbsp; entity
    // come through unchanged.
    QTest::newRow("picture and script dropped")
        << R"x(<b>Hi</b><img src="http://x/y.png"><script>alert(1)</script>&nbsp;there)x"
        << "<b>Hi</b>&nbsp;there";
}

void TestAbout::pageMarkupReduced()
{
    QFETCH(QString, html);
    QFETCH(QString, shown);
    TestEnvironment env;
    Kestrana *app = env.app();
    QVERIFY(openAbout(env, app));
    // Only htmlText is given, without an aboutItem, so what the view holds can come from this text
    // alone and not from one of the eleven pages.
    app->mainNav()->pushView(&AboutDetailView::staticMetaObject, QVariantMap { { QStringLiteral("htmlText"), html } });
    QVERIFY(TestEnvironment::settled(app->mainNav()));
    auto *detail = qobject_cast<AboutDetailView *>(app->mainNav()->activeView());
    QVERIFY(detail);
    QCOMPARE(detail->htmlText(), shown);
}

void TestAbout::linksOpenOnlyWebMailAndPhone_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("opened");
    QTest::newRow("web page") << "https://www.kestrana.example" << true;
    QTest::newRow("e-mail") << "mailto:privacy@kestrana.example" << true;
    QTest::newRow("telephone") << "tel:+442079460123" << true;
    QTest::newRow("local file") << "file:///etc/passwd" << false;
    QTest::newRow("script") << "javascript:alert(1)" << false;
    QTest::newRow("store") << "market://details?id=x" << false;
    // An allowed scheme alone is not enough: there is nobody to write to.
    QTest::newRow("e-mail without an address") << "mailto:" << false;
}

void TestAbout::linksOpenOnlyWebMailAndPhone()
{
    QFETCH(QString, link);
    QFETCH(bool, opened);
    TestEnvironment env;
    AboutView *view = openAbout(env, env.app());
    QVERIFY(view);
    // Emptied so that the count below holds this link only.
    env.urls->clear();
    view->linkActivated(link);
    // FakeUrlOpener records a link only when isAllowed() accepts it, so 0 stands for a refusal by
    // the view and by the opener alike.
    QCOMPARE(env.urls->openedUrls().size(), opened ? 1 : 0);
}

// Through the window: the side menu's ABOUT row, one topic, the back control's
// completed tap; pictures in both languages.
void TestAbout::looks()
{
    // Any warning of the looks fails the test.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    for (const QString &locale : { QStringLiteral("en_US"), QStringLiteral("id_ID") }) {
        // Made inside the loop, so the window and environment of one language are gone before the
        // next starts, and the check-points compared at the end are from this round only.
        looks::AppWindow appWindow;
        openAboutFromTheMenu(appWindow, locale);
        if (QTest::currentTestFailed())
            return;
        auto &[env, engine, app, window] = appWindow;
        auto *about = qobject_cast<AboutView *>(app->mainNav()->activeView());
        QTRY_VERIFY(looks::findItem(window->contentItem(), QStringLiteral("introArea")));
        QCOMPARE(looks::findItem(window->contentItem(), QStringLiteral("aboutHeading"))->property("text").toString(),
            QStringLiteral("ABOUT"));
        QVERIFY(looks::findItem(window->contentItem(), QStringLiteral("versionLine"))
                    ->property("text")
                    .toString()
                    .startsWith(QLatin1String("Version ")));
        QVERIFY(looks::waitUntilStill(window));
        window->grabWindow().save(looks::shotPath(QStringLiteral("about-") + locale));

        // Scrolled to its rows, the last topic is tapped.
        auto *scroller = looks::findItem(window->contentItem(), QStringLiteral("aboutScroller"));
        QVERIFY(scroller);
        // The furthest scroll position, which brings the last topic into view; a tap on a row
        // outside the window would be lost.
        scroller->setProperty("contentY", scroller->property("contentHeight").toDouble() - scroller->height());
        QVERIFY(looks::waitUntilStill(window));
        window->grabWindow().save(looks::shotPath(QStringLiteral("about-topics-") + locale));
        QQuickItem *lastRow = topicRow(scroller, about->items().last()->name());
        QVERIFY(lastRow);
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
            lastRow->mapToScene(QPointF(lastRow->width() / 2, lastRow->height() / 2)).toPoint());
        QTRY_VERIFY(qobject_cast<AboutDetailView *>(app->mainNav()->activeView()));
        auto *detail = qobject_cast<AboutDetailView *>(app->mainNav()->activeView());
        QVERIFY(TestEnvironment::settled(app->mainNav()));
        // The last of kTags, which shows that the row tapped led to its own page and not to a
        // neighbour's.
        QCOMPARE(detail->tag(), QStringLiteral("rnd"));
        QTRY_VERIFY(looks::findItem(window->contentItem(), QStringLiteral("textArea")));
        QVERIFY(looks::waitUntilStill(window));
        window->grabWindow().save(looks::shotPath(QStringLiteral("about-page-") + locale));
        // The shorter phone too.
        window->resize(320, 480);
        QVERIFY(looks::waitUntilStill(window));
        window->grabWindow().save(looks::shotPath(QStringLiteral("about-page-480-") + locale));
        // Back to the first size before the back control is looked up, so that the point tapped
        // below belongs to the layout now shown.
        window->resize(320, 568);
        QVERIFY(looks::waitUntilStill(window));

        // The press alone does not pop; the completed tap does.
        QQuickItem *back = looks::findItem(window->contentItem(), QStringLiteral("backButton"));
        QVERIFY(back);
        const QPoint backPoint = back->mapToScene(QPointF(back->width() / 2, back->height() / 2)).toPoint();
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, backPoint);
        // Compared at once, without waiting, because a pop on the press would already have changed
        // the active view here.
        QCOMPARE(app->mainNav()->activeView(), detail);
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, backPoint);
        // Waits, as the pop that follows the release may take some time to finish.
        QTRY_COMPARE(app->mainNav()->activeView(), about);
        QTRY_COMPARE(aboutCheckPoints(env), QStringList({ "VIEWED_ABOUT", "VIEWED_ABOUT_rnd", "VIEWED_ABOUT" }));
    }
}

// The class is declared in this .cpp, so its meta-object code has to be included after it; without
// that the Q_OBJECT class does not link.
QTEST_MAIN(TestAbout)
#include "tst_about.moc"
