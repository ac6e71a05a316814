// The table of screens opened by name: every name leads to a screen with a look,
// and no code spells a screen's name outside the table.

#include "Screens.h"
#include "TestEnvironment.h"
#include "View.h"
#include "ViewStack.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

// Checks the table of screens from two sides. One test takes each name in it to a class and on to
// a look in the resources; the other scans the source tree for quoted screen names written
// anywhere but in the table.
class TestScreens : public QObject
{
    Q_OBJECT

private slots:
    void namesResolve_data();
    void namesResolve();
    void namesAreSpelledOnlyInTheTable();
};

void TestScreens::namesResolve_data()
{
    QTest::addColumn<QString>("name");
    for (const QString &name : Screens::table())
        QTest::newRow(qPrintable(name)) << name;
}

void TestScreens::namesResolve()
{
    QFETCH(QString, name);
    TestEnvironment env({ .server = false });
    const QMetaObject *cls = ViewStack::viewClass(name);
    QVERIFY2(cls, "no screen class of that name");
    // Guards against a lookup that answers with some other class: the one found must carry the
    // very name asked for.
    QCOMPARE(QString::fromLatin1(cls->className()), name);
    const QString look = View::lookOf(cls);
    QVERIFY2(!look.isEmpty(), "the screen class names no look");
    QVERIFY2(QFile::exists(QStringLiteral(":/qt-project.org/imports/Kestrana/") + look), qPrintable(look));
}

void TestScreens::namesAreSpelledOnlyInTheTable()
{
    const QSet<QString> names(Screens::table().cbegin(), Screens::table().cend());
    // Takes a whole quoted word with a leading capital and View at its end: "MatchView" is caught,
    // "matchView" and "MatchView.qml" are not.
    static const QRegularExpression literal(QStringLiteral("\"([A-Z][A-Za-z0-9]*View)\""));
    QStringList found;
    QDirIterator it(QStringLiteral(KESTRANA_SOURCE_DIR),
        { QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.qml") }, QDir::Files,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(QLatin1String("/core/Screens.h")))
            continue;
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        for (auto m = literal.globalMatch(text); m.hasNext();) {
            const QString name = m.next().captured(1);
            // The + 1 also drops the slash after the source directory, which leaves a relative
            // path. Hits are gathered rather than failed one by one, so a single run lists them
            // all.
            found.append(QStringLiteral("%1: %2%3")
                             .arg(path.mid(int(qstrlen(KESTRANA_SOURCE_DIR)) + 1), name,
                                 names.contains(name) ? QStringLiteral(" (use Screens::") + name + u')'
                                                      : QStringLiteral(" (not in the table)")));
        }
    }
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral("\n"))));
}

QTEST_MAIN(TestScreens)
#include "tst_screens.moc"
