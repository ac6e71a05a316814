// The statistics groups shared by the match centre and the previous-match
// detail: rows paired by position over the home group, short or missing away
// sides, the hosts' pairing of the groups, the scorer lines, and the look.
#include "StatGroupContainer.h"
#include "Stat_group.h"
#include "StatsRow.h"
#include "TestEnvironment.h"
#include "Vad_match.h"
#include "ValueObjectDecoder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "LookHelpers.h"

namespace {
// "Shots=4,Corners=7" gives a group of those items.
Ref<Stat_group> group(const QString &name, const QString &items)
{
    QJsonArray list;
    // Skipping empty parts makes "" give a group whose stat_item array is empty, not one item with
    // a blank name. The "without items" cases depend on that.
    for (const QString &pair : items.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // A part without "=" gets an empty value, since value(1) past the end returns an empty
        // string. Values stay JSON strings, so "Passes=007" goes to the decoder as "007".
        const QStringList p = pair.split(QLatin1Char('='));
        list.append(QJsonObject { { QStringLiteral("name"), p.value(0) }, { QStringLiteral("value"), p.value(1) } });
    }
    // Goes through the decoder, as the match documents further down do, so the test groups are
    // built from JSON keys and not by setters.
    return ValueObjectDecoder::fromJson(&Stat_group::staticMetaObject,
        QJsonObject { { QStringLiteral("name"), name }, { QStringLiteral("stat_item"), list } })
        .objectCast<Stat_group>();
}

// Flattens each row to "name|home|away", so one list comparison checks the number of rows, their
// order and all three texts. A missing away value shows as a trailing bar, as in "Corners|7|".
QStringList rowTexts(const StatGroupContainer &container)
{
    QStringList out;
    for (const StatsRow *row : container.rows())
        out.append(row->statName() + QLatin1Char('|') + row->homeStat() + QLatin1Char('|') + row->awayStat());
    return out;
}
} // namespace

class TestStatGroups : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls a slot ending in _data first and then runs the slot of the same name once per
    // newRow. The two names must stay in step.
    void rowsPairByPosition_data();
    void rowsPairByPosition();
    void populateAppendsAgain();
    void settingGroupsLaterDoesNothing();
    void hostsPairGroups_data();
    void hostsPairGroups();
    void scorerText_data();
    void scorerText();
    void look();
};

void TestStatGroups::rowsPairByPosition_data()
{
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("away"); // "-" for no away group
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("same length, home order")
        << "Shots=4,On target=2,Corners=7"
        << "Shots=9,On target=5,Corners=1" << QStringList { "Shots|4|9", "On target|2|5", "Corners|7|1" };
    // The second away item is Cards=1, yet it fills the Fouls row: only its position counts, and
    // the label comes from the home item.
    QTest::newRow("away names not read") << "Shots=4,Fouls=3"
                                         << "Passes=400,Cards=1" << QStringList { "Shots|4|400", "Fouls|3|1" };
    QTest::newRow("shorter away list") << "Shots=4,On target=2,Corners=7"
                                       << "Shots=9" << QStringList { "Shots|4|9", "On target|2|", "Corners|7|" };
    // An empty string still builds a group, while "-" passes a null reference. Both must leave the
    // away text empty and keep every home row.
    QTest::newRow("away group without items") << "Shots=4"
                                              << "" << QStringList { "Shots|4|" };
    QTest::newRow("no away group") << "Shots=4,Corners=7"
                                   << "-" << QStringList { "Shots|4|", "Corners|7|" };
    // The home list sets the number of rows, so Corners=1, which has no home item at index 1, gets
    // no row.
    QTest::newRow("longer away list cut") << "Shots=4"
                                          << "Shots=9,Corners=1" << QStringList { "Shots|4|9" };
    QTest::newRow("home without items") << ""
                                        << "Shots=9" << QStringList {};
    // Values are text from end to end. A trip through a number would turn "007" into 7 and "1e3"
    // into 1000.
    QTest::newRow("values as received") << "Possession (%)=62.5,Passes=007"
                                        << "Possession (%)=37.5,Passes=1e3"
                                        << QStringList { "Possession (%)|62.5|37.5", "Passes|007|1e3" };
}

void TestStatGroups::rowsPairByPosition()
{
    QFETCH(QString, home);
    QFETCH(QString, away);
    QFETCH(QStringList, rows);
    QObject owner;
    // The two groups get different names so that the heading check below can tell which side the
    // heading was taken from.
    StatGroupContainer *container = StatGroupContainer::create(group(QStringLiteral("Attacking"), home),
        away == QLatin1String("-") ? Ref<Stat_group>() : group(QStringLiteral("Other"), away), &owner);
    QCOMPARE(rowTexts(*container), rows);
    QCOMPARE(container->heading(), QStringLiteral("Attacking"));
}

void TestStatGroups::populateAppendsAgain()
{
    QObject owner;
    StatGroupContainer *container = StatGroupContainer::create(group(QStringLiteral("G"), QStringLiteral("A=1,B=2")),
        group(QStringLiteral("G"), QStringLiteral("A=3")), &owner);
    // create() has already filled the rows, so this second call adds the same two again instead of
    // replacing them. Code that populates a container twice gets four rows here, not two.
    container->populateValues();
    QCOMPARE(rowTexts(*container), (QStringList { "A|1|3", "B|2|", "A|1|3", "B|2|" }));
}

void TestStatGroups::settingGroupsLaterDoesNothing()
{
    StatGroupContainer container;
    // Called by hand because no QML engine builds this object. With neither group set it must cope
    // with null groups and add no rows.
    container.componentComplete();
    QVERIFY(container.rows().isEmpty());
    // The setters only store the groups. Rows appear once populateValues() is called, which then
    // pairs A=1 with A=2 into "A|1|2".
    container.setHomeStatGroup(group(QStringLiteral("G"), QStringLiteral("A=1")));
    container.setAwayStatGroup(group(QStringLiteral("G"), QStringLiteral("A=2")));
    QVERIFY(container.rows().isEmpty());
    container.populateValues();
    QCOMPARE(rowTexts(container), QStringList { "A|1|2" });
}

void TestStatGroups::hostsPairGroups_data()
{
    QTest::addColumn<QByteArray>("match");
    QTest::addColumn<QStringList>("headings");
    QTest::addColumn<QStringList>("lastRows");

    // Two objects joined by a comma without the enclosing brackets, so each case can splice them
    // into its own stat_group array.
    const QByteArray twoGroups = R"({"name":"Attacking","stat_item":[{"name":"Shots","value":"4"}]},
        {"name":"Discipline","stat_item":[{"name":"Fouls","value":"11"},{"name":"Cards","value":"2"}]})";
    QTest::newRow("two and two") << QByteArray(R"({"home":{"stat_group":[)" + twoGroups + R"(]},
        "away":{"stat_group":[{"name":"Attacking","stat_item":[{"name":"Shots","value":"6"}]},
        {"name":"Discipline","stat_item":[{"name":"Fouls","value":"8"},{"name":"Cards","value":"0"}]}]}})")
                                 << QStringList { "Attacking", "Discipline" }
                                 << QStringList { "Fouls|11|8", "Cards|2|0" };
    // The home group at index 1 has no away partner. It still gets a container, with its away
    // texts empty.
    QTest::newRow("away one group fewer")
        << QByteArray(R"({"home":{"stat_group":[)" + twoGroups + R"(]},
        "away":{"stat_group":[{"name":"Attacking","stat_item":[{"name":"Shots","value":"6"}]}]}})")
        << QStringList { "Attacking", "Discipline" } << QStringList { "Fouls|11|", "Cards|2|" };
    // Here the away object exists but has no stat_group, while the next case has no away object at
    // all. They take different branches in the test and must end alike.
    QTest::newRow("away without list") << QByteArray(R"({"home":{"stat_group":[)" + twoGroups + R"(]},"away":{}})")
                                       << QStringList { "Attacking", "Discipline" }
                                       << QStringList { "Fouls|11|", "Cards|2|" };
    QTest::newRow("no away side") << QByteArray(R"({"home":{"stat_group":[)" + twoGroups + R"(]}})")
                                  << QStringList { "Attacking", "Discipline" }
                                  << QStringList { "Fouls|11|", "Cards|2|" };
    // An away group with no home group at its index makes no container, just as a surplus away
    // item makes no row.
    QTest::newRow("home without groups") << QByteArray(R"({"home":{"stat_group":[]},
        "away":{"stat_group":[{"name":"Attacking","stat_item":[]}]}})")
                                         << QStringList {} << QStringList {};
    QTest::newRow("home without list") << QByteArray(R"({"home":{},"away":{}})") << QStringList {} << QStringList {};
}

void TestStatGroups::hostsPairGroups()
{
    QFETCH(QByteArray, match);
    QFETCH(QStringList, headings);
    QFETCH(QStringList, lastRows);
    const Ref<Vad_match> m = ValueObjectDecoder::decode<Vad_match>(match);
    QVERIFY(m);
    QObject owner;
    // A side may be absent from the document, so it is tested before its list is read, and an
    // empty list reference stands in for it.
    const QList<StatGroupContainer *> containers
        = StatGroupContainer::pairGroups(m->home() ? m->home()->stat_group() : ValueObjectListRef(),
            m->away() ? m->away()->stat_group() : ValueObjectListRef(), &owner);
    QStringList shown;
    for (const StatGroupContainer *c : containers)
        shown.append(c->heading());
    QCOMPARE(shown, headings);
    // Only the last container's rows are compared, as that is where a short away side shows. The
    // emptiness test comes first because last() must not be called on an empty list.
    QCOMPARE(containers.isEmpty() ? QStringList() : rowTexts(*containers.last()), lastRows);
}

void TestStatGroups::scorerText_data()
{
    QTest::addColumn<QByteArray>("scorers");
    QTest::addColumn<QString>("text");
    // Every scorer ends with a newline, the last one too, and the minute is kept as text, so
    // "90+2" comes out as (90+2').
    QTest::newRow("two, in order") << QByteArray(
        R"([{"name":"Oren Whitlock","minute":"71"},{"name":"Kai Doran","minute":"90+2"}])")
                                   << QStringLiteral("Oren Whitlock (71')\nKai Doran (90+2')\n");
    QTest::newRow("none") << QByteArray("[]") << QString();
}

void TestStatGroups::scorerText()
{
    QFETCH(QByteArray, scorers);
    QFETCH(QString, text);
    const Ref<Vad_match> m = ValueObjectDecoder::decode<Vad_match>(R"({"home":{"scorer":)" + scorers + "}}");
    QCOMPARE(scorerLines(m->home()->scorer()), text);
    // A null list reference must give the same empty text as an empty array. This does not depend
    // on the data row.
    QCOMPARE(scorerLines(ValueObjectListRef()), QString());
}

// The groups as a screen shows them: headings, the three texts of each row, an
// empty away value where the away side is short, and no warning.
void TestStatGroups::look()
{
    // Declared before the engine so that it is already there when the QML loads and outlives the
    // engine.
    looks::QmlWarnings warnings;
    TestEnvironment env(TestEnvironment::Options { true, false, false, false });
    QObject owner;
    // Home and away come from two separate documents. Both decoded matches are temporaries that
    // end with this statement, so the containers must themselves hold whatever they need later.
    const QList<StatGroupContainer *> containers
        = StatGroupContainer::pairGroups(ValueObjectDecoder::decode<Vad_match>(R"({"home":{"stat_group":[
            {"name":"Attacking","stat_item":[{"name":"Shots","value":"4"},{"name":"Corners","value":"7"}]},
            {"name":"Passing","stat_item":[{"name":"Passes","value":"595"}]}]}})")
                                             ->home()
                                             ->stat_group(),
            ValueObjectDecoder::decode<Vad_match>(R"({"away":{"stat_group":[
            {"name":"Attacking","stat_item":[{"name":"Shots","value":"9"}]}]}})")
                ->away()
                ->stat_group(),
            &owner);
    QList<QObject *> objects(containers.cbegin(), containers.cend());

    QQmlApplicationEngine engine;
    // Initial properties are applied while the root object is created, so they must be set before
    // loadData().
    engine.setInitialProperties({ { QStringLiteral("groups"), QVariant::fromValue(objects) } });
    engine.loadData(R"(
import QtQuick
import Kestrana
Window {
    id: w
    property list<StatGroupContainer> groups
    width: 320; height: 480; visible: true; color: Theme.pitch
    StatGroupsColumn { objectName: "groups"; width: parent.width; containers: w.groups }
})",
        QUrl(QStringLiteral("qrc:/qt-project.org/imports/Kestrana/components/StatGroupsLookTest.qml")));
    // A QML error leaves no root object, so this check has to come before first().
    QCOMPARE(engine.rootObjects().size(), 1);
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    QVERIFY(window && QTest::qWaitForWindowExposed(window));

    QStringList texts;
    // A std::function, because the lambda calls itself by name. It visits a parent before its
    // children, in childItems() order, so the texts come out in item tree order.
    std::function<void(QQuickItem *)> collect = [&](QQuickItem *item) {
        const QString name = item->objectName();
        if (name == QLatin1String("statGroupHeading") || name == QLatin1String("homeStat")
            || name == QLatin1String("statName") || name == QLatin1String("awayStat"))
            texts.append(item->property("text").toString());
        const QList<QQuickItem *> children = item->childItems();
        for (QQuickItem *child : children)
            collect(child);
    };
    // The rows may not exist as soon as the window is exposed, so this retries until one away text
    // is found. The tree is then read once.
    QTRY_VERIFY(looks::findItem(window->contentItem(), QStringLiteral("awayStat")));
    collect(window->contentItem());
    // Each row reads home, name, away here, unlike rowTexts(). Corners is empty because the away
    // group has one item, Passes because there is no second away group.
    QCOMPARE(
        texts, (QStringList { "Attacking", "4", "Shots", "9", "7", "Corners", "", "Passing", "595", "Passes", "" }));
    window->grabWindow().save(looks::shotPath(QStringLiteral("stat-groups")));
    // Checked last so that warnings from loading, showing and grabbing the window all count. The
    // picture is saved by then, even if this fails.
    QVERIFY2(warnings.list().isEmpty(), qPrintable(warnings.text()));
}

QTEST_MAIN(TestStatGroups)
#include "tst_statgroups.moc"
