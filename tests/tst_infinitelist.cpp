// The paging list: when an over-scroll past the end asks the host for the next
// page, that it asks once until the host clears isLoading, the indicator's texts,
// the pull-down gesture for a host that supplies one, and the tap's selection.
#include "InfiniteListGroup.h"
#include "MatchReport.h"
#include "ValueObject.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// Links the QML module's static plugin into the test, so that the last test can load the list's
// look from the module's resources.
Q_IMPORT_QML_PLUGIN(KestranaPlugin)

namespace {
// Builds n reports with ids 1 to n, so the row at index i has id i + 1; rows(0) gives a list that
// exists but is empty. The groups get the bare pointer from data(), so each test holds the
// returned reference for as long as its group lives.
ValueObjectListRef rows(int n)
{
    ValueObjectListRef list = ValueObjectList::create(&MatchReport::staticMetaObject);
    for (int i = 0; i < n; ++i) {
        auto r = ValueObject::create<MatchReport>();
        r->set_id(i + 1);
        list->append(r);
    }
    return list;
}
} // namespace

// Drives the list group directly, with no view: a test plays the view's part by calling created,
// dragStarted, scrollPositionChanged and mouseUp with heights and positions in pixels. The last
// test alone loads the QML look.
class TestInfiniteList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void overScrollPastTheEnd_data();
    void overScrollPastTheEnd();
    void noSecondLoadWhileLoading();
    void oneLoadPerDrag_data();
    void oneLoadPerDrag();
    void emptyRowsStartNothing();
    void isLoadingNotifiesOnlyRealChanges();
    void pullDownWithHostCallback_data();
    void pullDownWithHostCallback();
    void pullDownIgnoredUnlessEnabled();
    void releasePositionLoadsOnMouseUp();
    void tapSelectsTheRow();
    void loadingIsSetBeforeTheCallback_data();
    void loadingIsSetBeforeTheCallback();
    void theListLayoutReachesTheInnerList();
};

void TestInfiniteList::overScrollPastTheEnd_data()
{
    QTest::addColumn<double>("contentHeight");
    QTest::addColumn<double>("visibleHeight");
    QTest::addColumn<double>("position");
    QTest::addColumn<bool>("loads");

    // Rows taller than the list: the end is contentHeight - visibleHeight = 300.
    QTest::newRow("inside the rows") << 800.0 << 500.0 << 250.0 << false;
    // 360 - 300 is exactly 60, which is not yet enough; the load needs more than 60, as in the
    // next row.
    QTest::newRow("exactly 60 past the end") << 800.0 << 500.0 << 360.0 << false;
    QTest::newRow("61 past the end") << 800.0 << 500.0 << 361.0 << true;
    // Rows shorter than the list: the end is the content height itself.
    QTest::newRow("short rows, 60 past") << 130.0 << 500.0 << 190.0 << false;
    // 191 - 130 = 61. Taking 130 - 500 = -370 for the end instead would make 190, in the row
    // above, count as far past it too.
    QTest::newRow("short rows, 61 past") << 130.0 << 500.0 << 191.0 << true;
}

void TestInfiniteList::overScrollPastTheEnd()
{
    QFETCH(double, contentHeight);
    QFETCH(double, visibleHeight);
    QFETCH(double, position);
    QFETCH(bool, loads);

    const ValueObjectListRef list = rows(2);
    InfiniteListGroup group;
    group.setDataProvider(list.data());
    int calls = 0;
    group.setLoadCallback([&calls] { ++calls; });
    group.created(visibleHeight, 48);

    group.scrollPositionChanged(position, contentHeight, visibleHeight);
    QCOMPARE(calls, loads ? 1 : 0);
    QCOMPARE(group.isLoading(), loads);
    if (loads) {
        QVERIFY(group.indicatorVisible());
        QCOMPARE(group.loadText(), InfiniteListGroup::loadingText);
    }
}

void TestInfiniteList::noSecondLoadWhileLoading()
{
    const ValueObjectListRef list = rows(10);
    InfiniteListGroup group;
    group.setDataProvider(list.data());
    int calls = 0;
    group.setLoadCallback([&calls] { ++calls; });

    // With 650 px of rows in 300 px the end is 350. 400 is 50 past and asks nothing, 420 is 70
    // past and asks; the rest, 450 and 410 included, come while loading and are ignored.
    for (double p : { 400.0, 420.0, 450.0, 300.0, 410.0 })
        group.scrollPositionChanged(p, 650, 300);
    QCOMPARE(calls, 1);
    QVERIFY(group.isLoading());
    QCOMPARE(group.loadText(), InfiniteListGroup::loadingText);
    group.mouseUp();
    QCOMPARE(calls, 1);

    // Once the host has cleared it, the next drag's over-scroll asks again.
    group.setIsLoading(false);
    QVERIFY(!group.indicatorVisible());
    // A new drag is needed because the group also remembers that it has asked; clearing isLoading
    // alone would not be enough. This one starts at 300, inside the rows.
    group.dragStarted(300, 650, 300);
    group.scrollPositionChanged(420, 650, 300);
    QCOMPARE(calls, 2);
}

void TestInfiniteList::oneLoadPerDrag_data()
{
    QTest::addColumn<double>("contentHeight");
    // A negative value stands for no second drag.
    QTest::addColumn<double>("nextDragStartsAt");
    QTest::addColumn<int>("calls");
    // 650 px of rows in a 300 px list end at 350; a page brings nothing, so the end stays.
    QTest::newRow("no new drag") << 650.0 << -1.0 << 1;
    QTest::newRow("new drag at the end") << 650.0 << 350.0 << 2;
    QTest::newRow("new drag inside the rows") << 650.0 << 100.0 << 2;
    // Half a pixel past the end still counts as starting at it, while 30 px past, in the next row,
    // does not.
    QTest::newRow("new drag within a pixel of the end") << 650.0 << 350.5 << 2;
    QTest::newRow("new drag taking hold past the end") << 650.0 << 380.0 << 1;
    // Rows shorter than the list end at their own height.
    QTest::newRow("short rows, new drag at rest") << 130.0 << 0.0 << 2;
    // The end is 130 here, so a drag from 150 takes hold 20 px past it and does not ask again.
    QTest::newRow("short rows, new drag past the end") << 130.0 << 150.0 << 1;
}

// However long a drag past the end goes on, and also after the host's answer has
// come, it asks once; only a new drag that starts inside the rows asks again.
void TestInfiniteList::oneLoadPerDrag()
{
    QFETCH(double, contentHeight);
    QFETCH(double, nextDragStartsAt);
    QFETCH(int, calls);
    const ValueObjectListRef list = rows(2);
    InfiniteListGroup group;
    group.setDataProvider(list.data());
    group.created(300, 48);
    int asked = 0;
    // A host whose answer (with nothing new) comes at once.
    group.setLoadCallback([&] {
        // The host clears isLoading inside the callback, so isLoading cannot hold back the further
        // positions of the drag: what keeps asked at 1 has to be the group's memory of the drag.
        ++asked;
        group.setIsLoading(false);
    });
    // Mirrors the group's rule for the end: 650 gives 350, 130 gives 130.
    const double end = contentHeight > 300 ? contentHeight - 300 : contentHeight;
    group.dragStarted(end, contentHeight, 300);
    for (double past : { 61.0, 80.0, 120.0, 70.0, 100.0, 61.0 })
        group.scrollPositionChanged(end + past, contentHeight, 300);
    QCOMPARE(asked, 1);
    if (nextDragStartsAt >= 0) {
        group.dragStarted(nextDragStartsAt, contentHeight, 300);
        for (double past : { 61.0, 90.0, 75.0 })
            group.scrollPositionChanged(end + past, contentHeight, 300);
    }
    QCOMPARE(asked, calls);
}

void TestInfiniteList::emptyRowsStartNothing()
{
    const ValueObjectListRef empty = rows(0);
    InfiniteListGroup group;
    int calls = 0;
    group.setLoadCallback([&calls] { ++calls; });
    group.setDataProvider(empty.data());
    // Rows of height 0 put the end at 0, so 500 is far past it; the empty list is what stops the
    // load.
    group.scrollPositionChanged(500, 0, 300);
    QCOMPARE(calls, 0);
    QVERIFY(!group.isLoading());

    // No rows list at all does not stop it.
    group.setDataProvider(nullptr);
    group.scrollPositionChanged(500, 0, 300);
    QCOMPARE(calls, 1);
}

void TestInfiniteList::isLoadingNotifiesOnlyRealChanges()
{
    InfiniteListGroup group;
    QSignalSpy spy(&group, &InfiniteListGroup::isLoadingChanged);
    // false is the starting value, so setting it is no change and must not signal.
    group.setIsLoading(false);
    QCOMPARE(spy.count(), 0);
    group.setIsLoading(true);
    QVERIFY(!group.arrowVisible());
    group.setIsLoading(true);
    QCOMPARE(spy.count(), 1);
    group.setIsLoading(false);
    QCOMPARE(spy.count(), 2);
    QVERIFY(group.arrowVisible());
    QVERIFY(!group.indicatorVisible());
}

void TestInfiniteList::pullDownWithHostCallback_data()
{
    QTest::addColumn<double>("position");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("refreshesOnRelease");

    QTest::newRow("pulled 60") << -60.0 << false << QString() << false;
    QTest::newRow("pulled 61") << -61.0 << true << InfiniteListGroup::pullText << false;
    QTest::newRow("pulled 100") << -100.0 << true << InfiniteListGroup::pullText << false;
    // Both thresholds are exclusive: more than 60 px shows the indicator, more than 100 turns it
    // to the release text, and only then does letting go refresh.
    QTest::newRow("pulled 101") << -101.0 << true << InfiniteListGroup::releaseText << true;
}

void TestInfiniteList::pullDownWithHostCallback()
{
    QFETCH(double, position);
    QFETCH(bool, shown);
    QFETCH(QString, text);
    QFETCH(bool, refreshesOnRelease);

    const ValueObjectListRef list = rows(3);
    InfiniteListGroup group;
    group.setDataProvider(list.data());
    group.setPullDownEnabled(true);
    int refreshes = 0;
    int loads = 0;
    group.setPullDownCallback([&refreshes] { ++refreshes; });
    group.setLoadCallback([&loads] { ++loads; });
    QSignalSpy fadeIn(&group, &InfiniteListGroup::fadeIn);

    group.scrollPositionChanged(position, 200, 300);
    QCOMPARE(group.indicatorVisible(), shown);
    QCOMPARE(fadeIn.count(), shown ? 1 : 0);
    if (shown) {
        QCOMPARE(group.loadText(), text);
        QCOMPARE(group.indicatorY(), 20.0);
        QCOMPARE(group.arrowRotation(), refreshesOnRelease ? 0 : 180);
    }
    // The refresh waits for the release and depends on the last position reported. No load
    // follows, although the group has a load callback.
    group.mouseUp();
    QCOMPARE(refreshes, refreshesOnRelease ? 1 : 0);
    QCOMPARE(group.isLoading(), refreshesOnRelease);
    QCOMPARE(loads, 0);
}

void TestInfiniteList::pullDownIgnoredUnlessEnabled()
{
    const ValueObjectListRef list = rows(3);
    InfiniteListGroup group;
    group.setDataProvider(list.data());
    int refreshes = 0;
    group.setPullDownCallback([&refreshes] { ++refreshes; });
    // 150 px is beyond both thresholds, so the missing setPullDownEnabled is the one thing that
    // holds the gesture back.
    group.scrollPositionChanged(-150, 200, 300);
    QVERIFY(!group.indicatorVisible());
    QVERIFY(!group.isInPullDownReleasePosition());
    group.mouseUp();
    QCOMPARE(refreshes, 0);
    QVERIFY(!group.isLoading());
}

void TestInfiniteList::releasePositionLoadsOnMouseUp()
{
    InfiniteListGroup group;
    group.created(400, 48);
    int calls = 0;
    group.setLoadCallback([&calls] { ++calls; });
    // The release position is set directly, without scrolling or rows, so mouseUp alone starts the
    // load; it also clears the flag.
    group.setIsInReleasePosition(true);
    group.mouseUp();
    QCOMPARE(calls, 1);
    QVERIFY(group.isLoading());
    QVERIFY(!group.isInReleasePosition());
    // 400 - 48 = 352: the two values given to created put the indicator at the bottom edge of the
    // list.
    QCOMPARE(group.indicatorY(), 352.0);
}

void TestInfiniteList::tapSelectsTheRow()
{
    const ValueObjectListRef list = rows(3);
    InfiniteListGroup group;
    group.setDataProvider(list.data());
    QVERIFY(!group.selectedItem());
    QSignalSpy clicked(&group, &InfiniteListGroup::clicked);
    group.rowClicked(2);
    QCOMPARE(clicked.count(), 1);
    auto *picked = qobject_cast<MatchReport *>(group.selectedItem());
    QVERIFY(picked);
    // The same object as in the list, not a copy with equal values. Index 2 is the third row.
    QCOMPARE(picked, list->valueAs<MatchReport>(2).data());
    // Past the three rows: no selection rather than a read beyond the list.
    group.setSelectedIndex(7);
    QVERIFY(!group.selectedItem());
}

// Every path that starts a load is already loading when the host is called, so a
// host whose answer comes at once (and clears isLoading) leaves the list idle.
void TestInfiniteList::loadingIsSetBeforeTheCallback_data()
{
    QTest::addColumn<bool>("byRelease");
    QTest::newRow("over-scroll past the end") << false;
    QTest::newRow("release position at mouse-up") << true;
}

void TestInfiniteList::loadingIsSetBeforeTheCallback()
{
    QFETCH(bool, byRelease);
    const ValueObjectListRef list = rows(10);
    InfiniteListGroup group;
    group.setDataProvider(list.data());
    group.created(300, 48);
    // One entry per call, holding isLoading as the host saw it, so a single comparison checks both
    // that there was one call and that loading was set.
    QList<bool> loadingWhenCalled;
    group.setLoadCallback([&] {
        loadingWhenCalled.append(group.isLoading());
        group.setIsLoading(false);
    });
    if (byRelease) {
        group.setIsInReleasePosition(true);
        group.mouseUp();
    } else {
        group.scrollPositionChanged(420, 650, 300);
    }
    QCOMPARE(loadingWhenCalled, QList<bool> { true });
    QVERIFY(!group.isLoading());
    QVERIFY(!group.indicatorVisible());
    // And the next gesture asks again.
    group.dragStarted(350, 650, 300);
    group.scrollPositionChanged(421, 650, 300);
    QCOMPARE(loadingWhenCalled.size(), 2);
}

void TestInfiniteList::theListLayoutReachesTheInnerList()
{
    QQmlEngine engine;
    const ValueObjectListRef list = rows(3);
    InfiniteListGroup group;
    group.setDataProvider(list.data());
    ListLayout layout;
    layout.setGap(7);
    group.setTheListLayout(&layout);
    QQmlComponent component(
        &engine, QUrl(QStringLiteral("qrc:/qt-project.org/imports/Kestrana/components/InfiniteListGroup.qml")));
    // The group is passed as an initial property, so it is in place when the look's bindings are
    // first evaluated.
    QScopedPointer<QObject> look(
        component.createWithInitialProperties({ { QStringLiteral("group"), QVariant::fromValue(&group) } }));
    QVERIFY2(look, qPrintable(component.errorString()));
    auto *inner = look->findChild<QObject *>(QStringLiteral("theList"));
    QVERIFY(inner);
    QCOMPARE(inner->property("spacing").toDouble(), 7.0);
    // Changed after the look exists, to show that the spacing follows the layout and was not just
    // copied at creation.
    layout.setGap(3);
    QCOMPARE(inner->property("spacing").toDouble(), 3.0);
}

QTEST_MAIN(TestInfiniteList)
#include "tst_infinitelist.moc"
