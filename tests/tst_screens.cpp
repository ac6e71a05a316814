// The table of screens opened by name: every built name leads to a screen with a
// look, every name not built yet leads nowhere, and no code spells a screen's
// name outside the table.

#include "Screens.h"
#include "TestEnvironment.h"
#include "View.h"
#include "ViewStack.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

class TestScreens : public QObject
{
    Q_OBJECT

private slots:
    void builtNamesResolve_data();
    void builtNamesResolve();
    void notBuiltNamesLeadNowhere_data();
    void notBuiltNamesLeadNowhere();
    void namesAreSpelledOnlyInTheTable();
};

void TestScreens::builtNamesResolve_data()
{
    QTest::addColumn<QString>("name");
    for (const Screens::Entry &e : Screens::table()) {
        if (e.built)
            QTest::newRow(qPrintable(e.name)) << e.name;
    }
}

void TestScreens::builtNamesResolve()
{
    QFETCH(QString, name);
    TestEnvironment env({ .server = false });
    const QMetaObject *cls = ViewStack::viewClass(name);
    QVERIFY2(cls, "no screen class of that name: build it, or mark it NotBuilt");
    QCOMPARE(QString::fromLatin1(cls->className()), name);
    const QString look = View::lookOf(cls);
    QVERIFY2(!look.isEmpty(), "the screen class names no look");
    QVERIFY2(QFile::exists(QStringLiteral(":/qt-project.org/imports/Kestrana/") + look), qPrintable(look));
}

void TestScreens::notBuiltNamesLeadNowhere_data()
{
    QTest::addColumn<QString>("name");
    for (const Screens::Entry &e : Screens::table()) {
        if (!e.built)
            QTest::newRow(qPrintable(e.name)) << e.name;
    }
}

void TestScreens::notBuiltNamesLeadNowhere()
{
    if (!QTest::currentDataTag())
        QSKIP("every screen of the table is built");
    QFETCH(QString, name);
    TestEnvironment env({ .server = false });
    QVERIFY2(!ViewStack::viewClass(name), "built now: mark it Built in the table");
}

void TestScreens::namesAreSpelledOnlyInTheTable()
{
    QSet<QString> names;
    for (const Screens::Entry &e : Screens::table())
        names.insert(e.name);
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
