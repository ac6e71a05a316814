/*
 * Checks the table of texts both at rest and in use. The translation sources and the QML files are
 * parsed from the source tree to find missing, doubled or unfinished texts, and the running
 * look-up is then asked for the same keys in both languages. Further tests cover the locale chain,
 * the key in brackets given when there is no text, and the revision signal that QML bindings
 * follow. Config and LocalizedStrings are shared through static functions, so each test starts and
 * ends by resetting both, with Config reading a settings file in a new temporary directory.
 */
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include "Config.h"
#include "LocalizedStrings.h"

// Links the QML module's static plugin into the test program. Without it the "import Kestrana" in
// qmlBindingsFollowTheLanguage could find no types. The macro has to stand outside any namespace.
Q_IMPORT_QML_PLUGIN(KestranaPlugin)

namespace {

// Every resource key the screens look up.
const QStringList kKeysInUse = {
    // login
    "CHECKING.WITH.FACEBOOK",
    "LOGGING.IN.TO.KESTRANA",
    "GETTING.READY",
    "LOGGED.IN",
    // side menu
    "MATCHES",
    "UPDATES",
    "MATCH.STATS",
    "PRIZES",
    "SETTINGS",
    "ABOUT",
    // back control
    "BACK",
    // match status
    "MATCH.IN.PROGRESS",
    "END.OF.MATCH",
    // prediction and stakes
    "PREDICT",
    "NOT.ENOUGH.STARS.YOU.PLACED",
    "STARS",
    "YOU.HAVE",
    "REMAINING",
    "CANNOT.BET.0.STAR",
    // settings menu
    "MY.PROFILE",
    "NOTIFICATION.SETTINGS",
    "TIMEZONE.SETTINGS",
    "LANGUAGE",
    "RATE.OUR.APP",
    "FEEDBACK",
    "INVITE.FRIENDS",
    "FACEBOOK.SETTINGS",
    // notification preferences
    "TRIVIA.QUESTIONS",
    "MATCH.REMINDERS",
    "NEW.MATCH.REPORTS",
    "MATCH.EVENTS",
    // language and feedback
    "SELECT.LANGUAGE",
    "SUBJECT.REQUIRED",
    "FEEDBACK.MESSAGE.REQUIRED",
    "SUBMITTING",
};

const QStringList kLocales = { "en_US", "id_ID" };

// Adds the locale to a path fixed at compile time, so en_US gives LocalizedStrings_en_US.ts under
// resources/translations. The source tree must therefore be present when the tests run.
QString tsFile(const QString &locale)
{
    return QStringLiteral(KESTRANA_TEST_DATA "/../../resources/translations/LocalizedStrings_%1.ts").arg(locale);
}

struct TsMessage
{
    QString id;
    QString translation;
    // Also set for entries marked vanished or obsolete, since those are no more usable than an
    // unfinished one.
    bool unfinished = false;
};

// Reads the messages of one translation source in file order, duplicates included, so that the
// caller can find them. On failure it sets *error and returns what it had read so far; on success
// it leaves *error untouched, so the caller must pass in an empty string.
QList<TsMessage> readTs(const QString &path, QString *error)
{
    QList<TsMessage> messages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = "cannot open " + path;
        return messages;
    }
    QXmlStreamReader xml(&file);
    TsMessage current;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("message")) {
            // Starting from a new value keeps the last message's text from carrying over: an entry
            // without a translation that follows "Back" ends up empty, not as "Back" again.
            current = TsMessage { xml.attributes().value("id").toString(), QString(), false };
        } else if (xml.isStartElement() && xml.name() == QLatin1String("translation")) {
            // The attributes must be read before readElementText(), which moves the reader on to
            // the end of the element, where they are gone.
            current.unfinished = xml.attributes().value("type") == QLatin1String("unfinished")
                || xml.attributes().value("type") == QLatin1String("vanished")
                || xml.attributes().value("type") == QLatin1String("obsolete");
            // By default this raises an error on a nested element, so a plural form would surface
            // through hasError() below.
            current.translation = xml.readElementText();
        } else if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
            messages.append(current);
        }
    }
    // atEnd() is also true after a parse error, so a broken file leaves the loop just as a
    // complete one does. Only this check tells them apart.
    if (xml.hasError())
        *error = path + ": " + xml.errorString();
    return messages;
}

// A bundle of the test's own: one key with an empty text, one with a text.
class FixtureBundle : public QTranslator
{
public:
    // The key arrives as the source text, as with translations looked up by id; context, comment
    // and number play no part.
    QString translate(const char *, const char *sourceText, const char * = nullptr, int = -1) const override
    {
        const QByteArray id(sourceText);
        // An empty string, unlike the null string returned for unknown ids: the key is there but
        // has no text.
        if (id == "EMPTY.TEXT")
            return QStringLiteral("");
        if (id == "ONLY.HERE")
            return QStringLiteral("fixture text");
        return QString();
    }
    // The base class reports a translator with no loaded file as empty, which this one would be.
    bool isEmpty() const override { return false; }
};

} // namespace

class TestLocalizedStrings : public QObject
{
    Q_OBJECT

private:
    // Replaced in init() for each test; the old directory is deleted with its object.
    QScopedPointer<QTemporaryDir> m_dir;

    // Writes to the file that init() named to Config. QSettings saves when it is destroyed at the
    // end of the function, so a Config made after the call finds the value, while one already made
    // has to be reset.
    void storeLocale(const QString &locale)
    {
        QSettings s(m_dir->filePath("settings.ini"), QSettings::IniFormat);
        s.setValue("locale", locale);
    }

private Q_SLOTS:
    // Runs once, before the first test. Test mode keeps the standard paths away from the user's
    // real data, and the variables are cleared so that the shell's values do not reach the tests.
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        qunsetenv("KESTRANA_LOCAL");
        qunsetenv("KESTRANA_CONFIG");
    }

    // The file name is set before the reset and getInstance(), so that the new Config reads the
    // temporary file and not the usual settings. If the QVERIFY fails, Qt Test does not run the
    // test itself.
    void init()
    {
        m_dir.reset(new QTemporaryDir);
        QVERIFY(m_dir->isValid());
        Config::setSettingsFile(m_dir->filePath("settings.ini"));
        Config::resetForTesting();
        LocalizedStrings::resetForTesting();
        // The settings are read before any text is, as at start-up.
        Config::getInstance();
    }

    // Also drops the settings path, which points into a directory that the next init() deletes.
    void cleanup()
    {
        LocalizedStrings::resetForTesting();
        Config::resetForTesting();
        Config::setSettingsFile(QString());
    }

    // --- the bundle ---

    void bundlesAreInTheResources()
    {
        for (const QString &locale : kLocales)
            QVERIFY2(QFile::exists(":/i18n/LocalizedStrings_" + locale + ".qm"), qPrintable(locale));
    }

    void bothLocalesHoldTheSameKeysWithTexts()
    {
        QMap<QString, QSet<QString>> idsByLocale;
        for (const QString &locale : kLocales) {
            QString error;
            const QList<TsMessage> messages = readTs(tsFile(locale), &error);
            QVERIFY2(error.isEmpty(), qPrintable(error));
            // With no messages the loop below would check nothing and pass.
            QVERIFY(!messages.isEmpty());
            QSet<QString> ids;
            for (const TsMessage &m : messages) {
                QVERIFY2(!m.id.isEmpty(), qPrintable(locale + ": a message without id"));
                // A set drops duplicates silently, so the key is looked for before it is inserted.
                QVERIFY2(!ids.contains(m.id), qPrintable(locale + ": twice " + m.id));
                QVERIFY2(!m.translation.trimmed().isEmpty(), qPrintable(locale + ": no text for " + m.id));
                QVERIFY2(!m.unfinished, qPrintable(locale + ": unfinished " + m.id));
                ids.insert(m.id);
            }
            idsByLocale.insert(locale, ids);
        }
        QCOMPARE(idsByLocale.value("en_US"), idsByLocale.value("id_ID"));
        // Both sets are equal by now, so looking in the English one covers Indonesian too.
        for (const QString &key : kKeysInUse)
            QVERIFY2(idsByLocale.value("en_US").contains(key), qPrintable("missing " + key));
    }

    // The looks write no words of their own: every text they show that is not
    // the server's comes from the table, and every key they ask for is in it.
    void theLooksTakeTheirWordsFromTheTable()
    {
        // Words the product gives as they stand in every language.
        const QStringList fixed = { "KESTRANA", "DEBUG" };
        // Finds only literals that directly follow the colon: text: "Back" is caught, while text:
        // LocalizedStrings.getString("BACK") is not, as no quote comes right after the colon.
        static const QRegularExpression literal(QStringLiteral("\\b(?:text|label)\\s*:\\s*\"([^\"]*)\""));
        // Takes a key written as the first argument, with or without more behind it; a key held in
        // a variable is not seen.
        static const QRegularExpression asked(QStringLiteral("getString\\(\"([^\"]+)\""));
        // Two letters in a row make a word, so "x" or "12:30" may stand in a look but "OK" is
        // reported.
        static const QRegularExpression words(QStringLiteral("[A-Za-z]{2,}"));
        QStringList looks;
        QDirIterator it(QStringLiteral(KESTRANA_TEST_DATA "/../../src"), { QStringLiteral("*.qml") }, QDir::Files,
            QDirIterator::Subdirectories);
        while (it.hasNext())
            looks.append(it.next());
        // A wrong path would give an empty list and a test that passes without opening a file.
        QVERIFY(looks.size() > 10);
        for (const QString &path : std::as_const(looks)) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString source = QString::fromUtf8(file.readAll());
            for (const QRegularExpressionMatch &m : literal.globalMatch(source)) {
                // A character written as an escape (the ball of a row) is no word.
                const QString text = m.captured(1).remove(QRegularExpression(QStringLiteral("\\\\u[0-9A-Fa-f]{4}")));
                // A style sheet in front of rich text is no word for the member.
                const bool markup = text.startsWith(QLatin1Char('<'));
                QVERIFY2(markup || !words.match(text).hasMatch() || fixed.contains(text),
                    qPrintable(QFileInfo(path).fileName() + ": writes \"" + text + "\" itself"));
            }
            for (const QRegularExpressionMatch &m : asked.globalMatch(source)) {
                for (const QString &locale : kLocales) {
                    LocalizedStrings::setLocaleChain({ locale });
                    const QString key = m.captured(1);
                    // A failed look-up returns the key in brackets, so that form is the sign of a
                    // missing text.
                    QVERIFY2(LocalizedStrings::getString(key) != "[" + key + "]",
                        qPrintable(QFileInfo(path).fileName() + ": no " + locale + " text for " + key));
                }
            }
        }
    }

    // Asks the running look-up, where bothLocalesHoldTheSameKeysWithTexts reads the sources; a key
    // lost on the way into the bundles shows only here.
    void everyKeyHasATextAtRunTime()
    {
        for (const QString &locale : kLocales) {
            LocalizedStrings::setLocaleChain({ locale });
            for (const QString &key : kKeysInUse) {
                const QString text = LocalizedStrings::getString(key);
                QVERIFY2(!text.isEmpty() && text != "[" + key + "]", qPrintable(locale + " " + key));
            }
        }
        // The two languages really differ.
        LocalizedStrings::setLocaleChain({ "en_US" });
        const QString english = LocalizedStrings::getString("SETTINGS");
        LocalizedStrings::setLocaleChain({ "id_ID" });
        QVERIFY(LocalizedStrings::getString("SETTINGS") != english);
    }

    // --- look-up ---

    void getString_data()
    {
        QTest::addColumn<QStringList>("chain");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");

        QTest::newRow("English") << QStringList { "en_US" } << "BACK"
                                 << "Back";
        QTest::newRow("Indonesian") << QStringList { "id_ID" } << "BACK"
                                    << "Kembali";
        QTest::newRow("message parts") << QStringList { "en_US" } << "YOU.HAVE"
                                       << "You have";
        QTest::newRow("missing key") << QStringList { "en_US" } << "NO.SUCH.KEY"
                                     << "[NO.SUCH.KEY]";
        QTest::newRow("empty key") << QStringList { "en_US" } << ""
                                   << "[]";
        // There is no silent fall-back to English: a chain whose locales have no bundle gives the
        // key in brackets.
        QTest::newRow("locale without a bundle") << QStringList { "fr_FR" } << "BACK"
                                                 << "[BACK]";
        // The name ends in a locale that has a bundle, but it must not be followed as a path to
        // it.
        QTest::newRow("not a locale name") << QStringList { "../en_US" } << "BACK"
                                           << "[BACK]";
        QTest::newRow("empty chain") << QStringList {} << "BACK"
                                     << "[BACK]";
        // fr_FR has no bundle, so the search goes on to id_ID and finds "Kembali".
        QTest::newRow("second locale of a chain") << QStringList { "fr_FR", "id_ID" } << "BACK"
                                                  << "Kembali";
    }

    void getString()
    {
        QFETCH(QStringList, chain);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        LocalizedStrings::setLocaleChain(chain);
        QCOMPARE(LocalizedStrings::getString(key), expected);
    }

    void anEmptyTextGivesTheKeyInBrackets()
    {
        // The bundle is registered under a made-up locale, and the chain then names that locale
        // alone, so no text of the real bundles can answer. BACK therefore comes back in brackets
        // although both languages have it.
        LocalizedStrings::setBundleForTesting("xx_XX", new FixtureBundle);
        LocalizedStrings::setLocaleChain({ "xx_XX" });
        QCOMPARE(LocalizedStrings::getString("ONLY.HERE"), QString("fixture text"));
        QCOMPARE(LocalizedStrings::getString("EMPTY.TEXT"), QString("[EMPTY.TEXT]"));
        QCOMPARE(LocalizedStrings::getString("BACK"), QString("[BACK]"));
    }

    // --- locale chain ---

    void theFirstUseTakesTheChainFromConfig_data()
    {
        QTest::addColumn<QString>("storedLocale");
        QTest::addColumn<QString>("back");
        // A null string means that nothing is written to the file, while the empty string further
        // down is stored as a value. Both must lead to English.
        QTest::newRow("nothing stored") << QString() << "Back";
        QTest::newRow("Indonesian stored") << "id_ID"
                                           << "Kembali";
        QTest::newRow("empty locale stored") << ""
                                             << "Back";
        // The stored locale is taken as it is, not replaced by English, so the look-up finds no
        // bundle.
        QTest::newRow("unknown locale stored") << "de_DE"
                                               << "[BACK]";
    }

    void theFirstUseTakesTheChainFromConfig()
    {
        QFETCH(QString, storedLocale);
        QFETCH(QString, back);
        if (!storedLocale.isNull())
            storeLocale(storedLocale);
        // init() has already made a Config, before the locale was stored. It has to go so that the
        // next one reads the file again.
        Config::resetForTesting();
        Config::getInstance();

        QCOMPARE(LocalizedStrings::getString("BACK"), back);
        QCOMPARE(LocalizedStrings::localeChain(), QStringList { Config::getInstance()->locale() });

        // Only the first use reads the setting.
        Config::getInstance()->setLocale(storedLocale == "id_ID" ? "en_US" : "id_ID");
        // With id_ID stored, the setting has just moved to en_US, yet BACK must still read
        // "Kembali": the chain changes through setLocaleChain(), not through the setting.
        QCOMPARE(LocalizedStrings::getString("BACK"), back);
    }

    void switchingTheChainSwitchesTheTexts()
    {
        QSignalSpy revision(LocalizedStrings::instance(), &LocalizedStrings::revisionChanged);
        LocalizedStrings::setLocaleChain({ "en_US" });
        QCOMPARE(LocalizedStrings::getString("SELECT.LANGUAGE"), QString("Select Language"));
        LocalizedStrings::setLocaleChain({ "id_ID" });
        QCOMPARE(LocalizedStrings::getString("SELECT.LANGUAGE"), QString("Pilih Bahasa"));
        QCOMPARE(LocalizedStrings::localeChain(), QStringList { "id_ID" });
        // The chain was unset after init(), so setting en_US counts as a change as well: en_US and
        // then id_ID make 2.
        QCOMPARE(revision.count(), 2);

        LocalizedStrings::setLocaleChain({ "id_ID" });
        // Setting the same chain again sends no signal, so bindings are not evaluated for nothing.
        QCOMPARE(revision.count(), 2);
    }

    void listenersOfLocaleChangedReadTheNewLanguage()
    {
        // The language screen's order: the chain first, then the setting.
        QCOMPARE(LocalizedStrings::getString("SETTINGS"), QString("Settings"));
        QString seen;
        // Serves as the connection's context. It is destroyed before seen, which ends the
        // connection, so the lambda cannot write to a string that is gone.
        QObject listener;
        connect(Config::getInstance(), &KestranaEventDispatcher::kestranaEvent, &listener, [&](const KestranaEvent &e) {
            if (e.type() == KestranaEvent::LOCALE_CHANGED)
                seen = LocalizedStrings::getString("SETTINGS");
        });
        // setLocale() sends the event while it runs, so the chain must already be Indonesian. In
        // the other order the listener would read "Settings".
        LocalizedStrings::setLocaleChain({ "id_ID" });
        Config::getInstance()->setLocale("id_ID");
        QCOMPARE(seen, QString("Pengaturan"));
    }

    void qmlBindingsFollowTheLanguage()
    {
        QQmlEngine engine;
        QQmlComponent component(&engine);
        // A binding is evaluated again only when a property it has read changes, and a plain
        // function call is not one. Passing revision as an argument makes the text depend on it;
        // without that, back would stay "Back" after the switch.
        component.setData("import QtQml\n"
                          "import Kestrana\n"
                          "QtObject {\n"
                          "  property string back: LocalizedStrings.getString(\"BACK\", LocalizedStrings.revision)\n"
                          "  property string locale: Config.locale\n"
                          "}\n",
            QUrl("qrc:/test/Binding.qml"));
        QScopedPointer<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        QCOMPARE(object->property("back").toString(), QString("Back"));
        QCOMPARE(object->property("locale").toString(), QString("en_US"));

        LocalizedStrings::setLocaleChain({ "id_ID" });
        Config::getInstance()->setLocale("id_ID");
        // Compared at once, without running the event loop: the bindings must have followed during
        // the two calls above.
        QCOMPARE(object->property("back").toString(), QString("Kembali"));
        QCOMPARE(object->property("locale").toString(), QString("id_ID"));
        object.reset();
    }
};

QTEST_MAIN(TestLocalizedStrings)
#include "tst_localizedstrings.moc"
