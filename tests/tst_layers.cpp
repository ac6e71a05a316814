// The layers of src/, from the bottom: an include may run to the same layer or a
// lower one, never upwards. A folder the table does not know fails too, so a new
// folder is given its layer on purpose.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTest>

namespace {

struct Layer
{
    int level;
    const char *name;
    QStringList folders; // first path component under src/; "" for the files at src/ itself
};

const QList<Layer> &layers()
{
    static const QList<Layer> table {
        { 0, "records and platform",
            { QStringLiteral("valueObjects"), QStringLiteral("platform"), QStringLiteral("com") } },
        { 1, "server interface", { QStringLiteral("services") } },
        { 2, "app core",
            { QStringLiteral("classes"), QStringLiteral("events"), QStringLiteral("models"), QStringLiteral("core") } },
        { 3, "components and rows",
            { QStringLiteral("components"), QStringLiteral("itemrenderer"), QStringLiteral("renderers"),
                QStringLiteral("skins") } },
        { 4, "screens", { QStringLiteral("views") } },
        { 5, "shell", { QString() } },
    };
    return table;
}

const Layer *layerOf(const QString &relativePath)
{
    const qsizetype slash = relativePath.indexOf(u'/');
    const QString folder = slash < 0 ? QString() : relativePath.left(slash);
    for (const Layer &l : layers()) {
        if (l.folders.contains(folder))
            return &l;
    }
    return nullptr;
}

const QString kSource = QStringLiteral(KESTRANA_SOURCE_DIR);

QStringList sourceFiles()
{
    QStringList out;
    QDirIterator it(
        kSource, { QStringLiteral("*.h"), QStringLiteral("*.cpp") }, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        out.append(QDir(kSource).relativeFilePath(it.next()));
    out.sort();
    return out;
}

// Includes are found as the compiler finds them: beside the including file, then
// from src/, then by bare name in any header folder.
QString resolve(const QString &including, const QString &include, const QHash<QString, QString> &byName)
{
    const QString beside = QDir::cleanPath(QFileInfo(including).path() + u'/' + include);
    if (QFile::exists(kSource + u'/' + beside))
        return beside;
    if (QFile::exists(kSource + u'/' + include))
        return include;
    return byName.value(QFileInfo(include).fileName());
}

} // namespace

class TestLayers : public QObject
{
    Q_OBJECT

private slots:
    void everyFolderHasALayer();
    void includesRunOnlyDownwards();
    void networkManagersComeFromTheGuard();
    void screensKnowOtherScreensOnlyByClass();
    void processWideInstancesOnlyInTheShell_data();
    void processWideInstancesOnlyInTheShell();
};

void TestLayers::everyFolderHasALayer()
{
    QStringList unknown;
    for (const QString &file : sourceFiles()) {
        if (!layerOf(file))
            unknown.append(file);
    }
    QVERIFY(!sourceFiles().isEmpty());
    QVERIFY2(unknown.isEmpty(), qPrintable(QStringLiteral("no layer for: ") + unknown.join(QStringLiteral(", "))));
}

void TestLayers::includesRunOnlyDownwards()
{
    const QStringList files = sourceFiles();
    QHash<QString, QString> byName;
    for (const QString &f : files)
        byName.insert(QFileInfo(f).fileName(), f);

    static const QRegularExpression include(
        QStringLiteral("^\\s*#\\s*include\\s*\"([^\"]+)\""), QRegularExpression::MultilineOption);
    QStringList upward;
    int checked = 0;
    for (const QString &file : files) {
        const Layer *from = layerOf(file);
        QFile f(kSource + u'/' + file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        for (auto m = include.globalMatch(text); m.hasNext();) {
            const QString target = resolve(file, m.next().captured(1), byName);
            const Layer *to = target.isEmpty() ? nullptr : layerOf(target);
            if (!from || !to)
                continue;
            ++checked;
            if (to->level > from->level)
                upward.append(QStringLiteral("%1 (%2) includes %3 (%4)")
                                  .arg(file, QLatin1String(from->name), target, QLatin1String(to->name)));
        }
    }
    QVERIFY(checked > 0);
    QVERIFY2(upward.isEmpty(), qPrintable(upward.join(u'\n')));
}

// Every request the app makes keeps the network guard's rules: no part of src/
// makes a network access manager of its own, on the heap, on the stack, as a
// member or by deriving from one; the guard alone does.
void TestLayers::networkManagersComeFromTheGuard()
{
    static const QRegularExpression comments(
        QStringLiteral("//[^\n]*|/\\*.*?\\*/"), QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression making(
        QStringLiteral("new\\s+QNetworkAccessManager\\b"
                       "|make_(unique|shared)\\s*<\\s*QNetworkAccessManager\\s*>"
                       "|(public|protected|private)\\s+QNetworkAccessManager\\b"
                       "|\\bQNetworkAccessManager\\s*(\\(|\\{)"
                       "|\\bQNetworkAccessManager\\s+[A-Za-z_]\\w*\\s*(;|\\(|\\{|=)"));
    const QString guard = QStringLiteral("platform/NetworkGuard.cpp");
    QStringList found;
    bool guardMakesOne = false;
    for (const QString &file : sourceFiles()) {
        QFile f(kSource + u'/' + file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString code = QString::fromUtf8(f.readAll()).remove(comments);
        for (auto m = making.globalMatch(code); m.hasNext();) {
            const QString what = m.next().captured(0).simplified();
            if (file == guard)
                guardMakesOne = true;
            else
                found.append(file + QStringLiteral(": ") + what);
        }
    }
    QVERIFY(guardMakesOne); // the pattern still finds what it looks for
    QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
}

// A screen may open another by its class, and that is all it may know of it: no
// calls, no members, no statics of another screen.
void TestLayers::screensKnowOtherScreensOnlyByClass()
{
    static const QRegularExpression screenClass(QStringLiteral("\\bclass\\s+(\\w+)\\s*:\\s*public\\s+View\\b"));
    static const QRegularExpression include(
        QStringLiteral("^\\s*#\\s*include\\s*\"([^\"]+)\"[^\\n]*\\n?"), QRegularExpression::MultilineOption);
    const QStringList files = sourceFiles();
    QHash<QString, QString> byName;
    for (const QString &f : files)
        byName.insert(QFileInfo(f).fileName(), f);
    auto read = [](const QString &file) {
        QFile f(kSource + u'/' + file);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    QStringList reaching;
    int screens = 0;
    for (const QString &file : files) {
        if (!file.startsWith(QLatin1String("views/")))
            continue;
        QString text = read(file);
        QStringList others;
        for (auto m = include.globalMatch(text); m.hasNext();) {
            const QString target = resolve(file, m.next().captured(1), byName);
            if (target.isEmpty() || !target.startsWith(QLatin1String("views/"))
                || QFileInfo(target).completeBaseName() == QFileInfo(file).completeBaseName())
                continue;
            const auto c = screenClass.match(read(target));
            if (c.hasMatch())
                others.append(c.captured(1));
        }
        ++screens;
        text.remove(include);
        for (const QString &other : std::as_const(others)) {
            const QRegularExpression use(QStringLiteral("\\b%1\\b(?!::staticMetaObject)").arg(other));
            if (text.contains(use))
                reaching.append(QStringLiteral("%1 uses %2 beyond its class").arg(file, other));
        }
    }
    QVERIFY(screens > 0);
    QVERIFY2(reaching.isEmpty(), qPrintable(reaching.join(u'\n')));
}

void TestLayers::processWideInstancesOnlyInTheShell_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QStringList>("definitions");
    QTest::newRow("session and push manager")
        << QStringLiteral("\\b(Config|NotificationsManager)::getInstance\\s*\\(")
        << QStringList { QStringLiteral("classes/Config.cpp"), QStringLiteral("classes/Config.h"),
               QStringLiteral("classes/NotificationsManager.cpp"), QStringLiteral("classes/NotificationsManager.h") };
    // The one source of timers and "now": a second one read below the shell could differ.
    QTest::newRow("timers and clock") << QStringLiteral("\\b(TimerSource|SecondClock)::instance\\s*\\(")
                                      << QStringList { QStringLiteral("core/TimerSource.cpp"),
                                             QStringLiteral("core/TimerSource.h") };
    // Wall time only behind the timers.
    QTest::newRow("wall clock")
        << QStringLiteral("\\b(QDateTime::current\\w+|QDate::currentDate|QTime::currentTime)\\s*\\(")
        << QStringList { QStringLiteral("core/TimerSource.cpp"), QStringLiteral("platform/Timers.cpp") };
}

// The session, the push manager, the timers and the clock are handed down from
// the shell: below it nothing asks for a process-wide instance. Their own files
// define it.
void TestLayers::processWideInstancesOnlyInTheShell()
{
    QFETCH(QString, pattern);
    QFETCH(QStringList, definitions);
    static const QRegularExpression comment(QStringLiteral("//[^\\n]*|/\\*.*?\\*/"),
        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpression call(pattern);
    QVERIFY(call.isValid());
    QStringList calls;
    for (const QString &file : sourceFiles()) {
        const Layer *layer = layerOf(file);
        if ((layer && layer->level == layers().constLast().level) || definitions.contains(file))
            continue;
        QFile f(kSource + u'/' + file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll()).remove(comment);
        for (auto m = call.globalMatch(text); m.hasNext();) {
            const auto found = m.next();
            calls.append(QStringLiteral("%1:%2 %3")
                             .arg(file)
                             .arg(text.left(found.capturedStart()).count(u'\n') + 1)
                             .arg(found.captured(1)));
        }
    }
    QVERIFY2(calls.isEmpty(), qPrintable(calls.join(u'\n')));
}

QTEST_GUILESS_MAIN(TestLayers)
#include "tst_layers.moc"
