// Every screen, in both languages and on both phone sizes, fits its texts: no
// visible text runs out of its box or its enclosing item, none lies partly over
// something painted beside it, and none of the app's own words (the strings
// table) is cut short. Server texts may be elided by design. A screen shown while
// the language changes shows none of the old language's words. The checks walk
// the item tree of the real window, so they hold for any screen in the table below.
#include "Config.h"
#include "DevServer.h"
#include "Kestrana.h"
#include "LocalizedStrings.h"
#include "LookHelpers.h"
#include "MatchReport.h"
#include "MatchReportListView.h"
#include "Member.h"
#include "MyProfileView.h"
#include "PopUpComponent.h"
#include "PrizesView.h"
#include "ProgressDialog.h"
#include "RedeemDialog.h"
#include "TestEnvironment.h"
#include "Theme.h"
#include "TimezoneDialog.h"
#include "View.h"
#include "ViewStack.h"
#include "services/kestrana/Call.h"
#include "services/kestrana/Kestrana.h"

#include <QColor>
#include <QFile>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QXmlStreamReader>
#include <functional>

namespace {

QStringList g_warnings;
QtMessageHandler g_previous = nullptr;

void recordWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg && !message.startsWith(QLatin1String("QStandardPaths:")))
        g_warnings.append(message);
    if (g_previous)
        g_previous(type, context, message);
}

const QStringList kLocales = { QStringLiteral("en_US"), QStringLiteral("id_ID") };
const QList<QSize> kSizes = { QSize(320, 480), QSize(320, 568) };

// The texts of the strings table in one language, longest first.
QStringList tableTexts(const QString &locale)
{
    QFile file(QStringLiteral(KESTRANA_TEST_DATA "/../../resources/translations/LocalizedStrings_%1.ts").arg(locale));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList out;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("translation"))
            out.append(xml.readElementText().trimmed());
    }
    std::sort(out.begin(), out.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
    return out;
}

// The app's own words: the strings table's texts with numbers and punctuation,
// nothing else (a name or a server text leaves something over).
bool isOwnText(QString text, const QStringList &table)
{
    for (const QString &own : table) {
        if (!own.isEmpty())
            text.replace(own, QString(), Qt::CaseInsensitive);
    }
    static const QRegularExpression rest(QStringLiteral("[\\d\\s\\p{P}\\p{S}]"));
    return text.remove(rest).isEmpty();
}

bool isText(const QQuickItem *item)
{
    return qstrcmp(item->metaObject()->className(), "QQuickText") == 0;
}

bool shown(const QQuickItem *item)
{
    if (!item->isVisible())
        return false;
    qreal opacity = 1;
    for (const QQuickItem *it = item; it; it = it->parentItem())
        opacity *= it->opacity();
    return opacity > 0.01;
}

// Where a text's glyphs are, in its own coordinates.
QRectF paintedRect(const QQuickItem *text)
{
    const qreal cw = text->property("contentWidth").toReal();
    const qreal ch = text->property("contentHeight").toReal();
    const int h = text->property("effectiveHorizontalAlignment").toInt();
    const int v = text->property("verticalAlignment").toInt();
    qreal x = 0;
    if (h & Qt::AlignRight)
        x = text->width() - cw;
    else if (h & Qt::AlignHCenter)
        x = (text->width() - cw) / 2;
    qreal y = 0;
    if (v & Qt::AlignBottom)
        y = text->height() - ch;
    else if (v & Qt::AlignVCenter)
        y = (text->height() - ch) / 2;
    return QRectF(x, y, cw, ch);
}

QRectF sceneRect(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// The rectangles an item and its shown descendants paint, as far as the items
// that clip them let them be seen.
void paintedRegion(const QQuickItem *item, QList<QRectF> &out, QRectF clip = QRectF(-1e6, -1e6, 2e6, 2e6))
{
    if (!shown(item))
        return;
    if ((item->flags() & QQuickItem::ItemHasContents) && item->width() > 0 && item->height() > 0) {
        const QRectF r = (isText(item) ? item->mapRectToScene(paintedRect(item)) : sceneRect(item)).intersected(clip);
        if (r.width() > 0 && r.height() > 0)
            out.append(r);
    }
    if (item->clip())
        clip = clip.intersected(sceneRect(item));
    for (const QQuickItem *child : item->childItems())
        paintedRegion(child, out, clip);
}

// Siblings in the order they are painted.
QList<QQuickItem *> paintOrder(const QQuickItem *parent)
{
    QList<QQuickItem *> children = parent->childItems();
    std::stable_sort(children.begin(), children.end(), [](QQuickItem *a, QQuickItem *b) { return a->z() < b->z(); });
    return children;
}

bool contains(const QRectF &outer, const QRectF &inner)
{
    return outer.adjusted(-1, -1, 1, 1).contains(inner);
}

// An item painted over the rectangle hides it: a rectangle (or one of its
// descendants) of a colour that lets little through, over the whole of it.
bool covers(const QQuickItem *item, const QRectF &rect)
{
    if (!shown(item))
        return false;
    if (qstrcmp(item->metaObject()->className(), "QQuickRectangle") == 0
        && item->property("color").value<QColor>().alphaF() > 0.6 && contains(sceneRect(item), rect))
        return true;
    const auto children = item->childItems();
    return std::any_of(children.begin(), children.end(), [&](const QQuickItem *c) { return covers(c, rect); });
}

bool overlaps(const QRectF &a, const QRectF &b)
{
    const QRectF both = a.intersected(b);
    return both.width() > 1 && both.height() > 1;
}

QString describe(const QQuickItem *text)
{
    QString name = text->property("text").toString().left(40);
    if (!text->objectName().isEmpty())
        name += QStringLiteral(" (") + text->objectName() + QLatin1Char(')');
    return QLatin1Char('"') + name + QLatin1Char('"');
}

QString rectText(const QRectF &r)
{
    return QStringLiteral("[%1,%2 %3x%4]").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

void checkText(QQuickItem *text, const QRectF &window, const QStringList &table, QStringList &problems)
{
    const QString content = text->property("text").toString();
    if (content.trimmed().isEmpty())
        return;
    const QRectF own = paintedRect(text);
    QRectF painted = text->mapRectToScene(own);
    // Only what can be seen counts: clipped away by a list or off the window is fine.
    QRectF seen = painted.intersected(window);
    for (const QQuickItem *it = text->parentItem(); it; it = it->parentItem()) {
        if (it->clip())
            seen = seen.intersected(sceneRect(it));
    }
    if (seen.width() < 1 || seen.height() < 1)
        return;
    // A list may scroll a row partly out of view; anything else that clips a
    // text cuts it.
    bool scrollsAcross = false;
    bool scrollsDown = false;
    for (const QQuickItem *it = text->parentItem(); it; it = it->parentItem()) {
        if (it->inherits("QQuickFlickable")) {
            scrollsAcross = scrollsAcross || it->property("contentWidth").toReal() > it->width() + 1;
            scrollsDown = scrollsDown || it->property("contentHeight").toReal() > it->height() + 1;
        }
        if (!it->clip())
            continue;
        const QRectF box = sceneRect(it);
        const bool cutAcross = painted.left() < box.left() - 1 || painted.right() > box.right() + 1;
        const bool cutDown = painted.top() < box.top() - 1 || painted.bottom() > box.bottom() + 1;
        if ((cutAcross && !scrollsAcross) || (cutDown && !scrollsDown)) {
            problems.append(describe(text) + QStringLiteral(" is cut by ") + it->metaObject()->className()
                + QLatin1Char(' ') + it->objectName() + QLatin1Char(' ') + rectText(painted) + QStringLiteral(" in ")
                + rectText(box));
            break;
        }
    }

    // Beneath something opaque painted over it (a dialog's dimming, the login
    // sheet, the team picker) it cannot be seen.
    for (QQuickItem *level = text; level->parentItem(); level = level->parentItem()) {
        const QList<QQuickItem *> siblings = paintOrder(level->parentItem());
        for (qsizetype i = siblings.indexOf(level) + 1; i < siblings.size(); ++i) {
            if (covers(siblings.at(i), seen))
                return;
        }
    }

    if (text->property("truncated").toBool() && isOwnText(content, table))
        problems.append(describe(text) + QStringLiteral(" is cut short"));
    if (!text->property("truncated").toBool()) {
        if (own.width() > text->width() + 1)
            problems.append(describe(text) + QStringLiteral(" is wider than its box"));
        // Rich text lays out its own blocks; its height follows them.
        if (own.height() > text->height() + 1 && text->property("textFormat").toInt() != Qt::RichText)
            problems.append(describe(text) + QStringLiteral(" is taller than its box"));
    }

    // Inside the nearest item that has a size of its own.
    for (const QQuickItem *box = text->parentItem(); box; box = box->parentItem()) {
        if (box->width() <= 0 || box->height() <= 0)
            continue;
        if (!contains(sceneRect(box), painted))
            problems.append(describe(text) + QStringLiteral(" runs out of its ") + box->metaObject()->className()
                + QLatin1Char(' ') + box->objectName() + QLatin1Char(' ') + rectText(painted) + QStringLiteral(" in ")
                + rectText(sceneRect(box)));
        break;
    }

    // Partly over anything painted beside it, at any level: what lies wholly
    // beneath or over the text is its background (a panel, a button), and hides
    // whatever lies further beneath.
    bool backed = false;
    for (QQuickItem *level = text; level->parentItem() && !backed; level = level->parentItem()) {
        const QList<QQuickItem *> siblings = paintOrder(level->parentItem());
        const qsizetype at = siblings.indexOf(level);
        auto check = [&](QQuickItem *sibling, bool below) {
            QList<QRectF> region;
            paintedRegion(sibling, region);
            for (const QRectF &r : region) {
                if (contains(r, seen)) {
                    backed = backed || below;
                    continue;
                }
                if (overlaps(r, seen)) {
                    problems.append(describe(text) + QStringLiteral(" overlaps ") + sibling->metaObject()->className()
                        + QLatin1Char(' ') + sibling->objectName() + QLatin1Char(' ') + rectText(seen)
                        + QStringLiteral(" / ") + rectText(r));
                    return;
                }
            }
        };
        for (qsizetype i = at + 1; i < siblings.size(); ++i)
            check(siblings.at(i), false);
        for (qsizetype i = at - 1; i >= 0 && !backed; --i)
            check(siblings.at(i), true);
        const QQuickItem *parent = level->parentItem();
        if ((parent->flags() & QQuickItem::ItemHasContents) && contains(sceneRect(parent), seen))
            backed = true;
    }
}

void walk(QQuickItem *item, const QRectF &window, const QStringList &table, QStringList &problems)
{
    if (!shown(item))
        return;
    if (isText(item))
        checkText(item, window, table, problems);
    for (QQuickItem *child : item->childItems())
        walk(child, window, table, problems);
}

// Texts still in the language before a change: words of the old table that the
// new one does not have.
void staleTexts(QQuickItem *item, const QStringList &before, const QStringList &now, QStringList &out)
{
    if (!shown(item))
        return;
    if (isText(item)) {
        const QString content = item->property("text").toString();
        if (!content.trimmed().isEmpty() && isOwnText(content, before) && !isOwnText(content, now))
            out.append(describe(item) + QStringLiteral(" stays in the language before"));
    }
    for (QQuickItem *child : item->childItems())
        staleTexts(child, before, now, out);
}

// One back control everywhere: every shown control named as one is the shared
// BackButton.
void backControls(QQuickItem *item, QStringList &out)
{
    if (!shown(item))
        return;
    if (item->objectName().startsWith(QLatin1String("back"), Qt::CaseInsensitive)
        && !QByteArray(item->metaObject()->className()).startsWith("BackButton"))
        out.append(item->objectName() + QStringLiteral(" is not the shared back control"));
    for (QQuickItem *child : item->childItems())
        backControls(child, out);
}

} // namespace

// One signed-in application in a real window, shared by every screen of the table.
struct LooksFixture
{
    TestEnvironment env;
    Kestrana *app = nullptr;
    QQmlApplicationEngine engine;
    QQuickWindow *window = nullptr;
    QString token;

    View *active() const { return app->mainNav()->activeView(); }
    bool settled() const
    {
        View *view = active();
        return view && view->isActive() && !view->busy() && !app->mainNav()->transitionRunning() && !app->sideMenuOpen()
            && (!ProgressDialog::dialog() || !ProgressDialog::dialog()->isOpen());
    }
    // The member's answers first, so the screens show the server's data.
    bool serverCall(const services::CallRef &call)
    {
        QSignalSpy done(call.data(), &services::Call::finished);
        return done.wait(5000);
    }
    // The development member with a time zone (no chooser on every screen) and
    // the league's longest club name as the favourite team.
    bool prepareMember()
    {
        token = env.server().issueTokenForTests();
        Config::getInstance()->setApiToken(token);
        Config::getInstance()->setMe({});
        return serverCall(app->kestrana()->updateTimezone(token, QStringLiteral("Jakarta")))
            && serverCall(app->kestrana()->updateFavoriteTeam(token, 20));
    }
    void closeDialogs()
    {
        PopUpComponent::closeDialog();
        ProgressDialog::closeDialog();
        TimezoneDialog::closeDialog();
        RedeemDialog::closeDialog();
    }
    // Back on the main part with the profile loaded.
    void signIn()
    {
        closeDialogs();
        if (!Config::getInstance()->me()) {
            Config::getInstance()->setApiToken(token);
            app->kestrana()->getProfile(token)->onResult(
                app, [](const ValueObjectRef &member) { Config::getInstance()->setMe(member.objectCast<Member>()); });
            QTRY_VERIFY_WITH_TIMEOUT(Config::getInstance()->me(), 5000);
        }
        if (app->mainNav()->length() > 1 || !active() || active()->inherits("LoginView"))
            app->goToMain();
    }
    void openRoot(const QString &screen)
    {
        signIn();
        app->pushMainNavTo(screen);
        QTRY_VERIFY_WITH_TIMEOUT(
            active() && active()->metaObject()->className() == screen.toLatin1() && settled(), 10000);
    }
    void push(const QString &screen, const QVariantMap &data = {})
    {
        app->mainNav()->pushView(ViewStack::viewClass(screen), data);
        QTRY_VERIFY_WITH_TIMEOUT(
            active() && active()->metaObject()->className() == screen.toLatin1() && settled(), 10000);
    }
    QQuickItem *item(const QString &name) const { return looks::findItem(window->contentItem(), name); }
};

struct ScreenCase
{
    const char *name;
    std::function<void(LooksFixture &)> open;
    // A message shown at a moment keeps the words it was shown with.
    bool followsLanguage = true;
};

// Adding a screen is one line: its name and how a member gets there.
const QList<ScreenCase> kScreens = {
    { "login",
        [](LooksFixture &f) {
            f.closeDialogs();
            f.app->logout();
            QTRY_COMPARE(f.active()->currentState(), QStringLiteral("loggedOut"));
        } },
    { "web-login",
        [](LooksFixture &f) {
            f.closeDialogs();
            f.app->logout();
            QTRY_COMPARE(f.active()->currentState(), QStringLiteral("loggedOut"));
            QMetaObject::invokeMethod(f.active(), "facebookLogin");
            QTRY_VERIFY(f.item(QStringLiteral("webLoginAccept")));
        } },
    { "welcome", [](LooksFixture &f) { f.openRoot(QStringLiteral("WelcomeView")); } },
    { "side-menu",
        [](LooksFixture &f) {
            f.openRoot(QStringLiteral("WelcomeView"));
            f.app->toggleSideMenu();
            QTRY_VERIFY(f.app->mainNavX() > 200 && !f.app->showSideMenuEffect()->isPlaying());
        } },
    { "match-list", [](LooksFixture &f) { f.openRoot(QStringLiteral("FeaturedMatchView")); } },
    { "match-list-end",
        [](LooksFixture &f) {
            f.openRoot(QStringLiteral("FeaturedMatchView"));
            QMetaObject::invokeMethod(f.item(QStringLiteral("matchesList")), "positionViewAtEnd");
        } },
    { "reports", [](LooksFixture &f) { f.openRoot(QStringLiteral("MatchReportListView")); } },
    { "reports-empty",
        [](LooksFixture &f) {
            f.env.server().setForcedBody(QStringLiteral("GET matches/reports"), "[]");
            f.openRoot(QStringLiteral("MatchReportListView"));
            qobject_cast<MatchReportListView *>(f.active())->reload();
            QTRY_VERIFY(qobject_cast<MatchReportListView *>(f.active())->noReportsVisible());
            f.env.server().reset();
            QVERIFY(f.prepareMember());
        } },
    { "report",
        [](LooksFixture &f) {
            f.openRoot(QStringLiteral("MatchReportListView"));
            auto *list = qobject_cast<MatchReportListView *>(f.active());
            QTRY_VERIFY(list->reports() && list->reports()->count() > 0);
            f.push(QStringLiteral("MatchReportDetailedView"),
                { { QStringLiteral("report"),
                    QVariant::fromValue(ValueObjectRef(list->reports()->valueAs<MatchReport>(0))) } });
        } },
    { "profile", [](LooksFixture &f) { f.openRoot(QStringLiteral("MyProfileView")); } },
    { "profile-from-settings",
        [](LooksFixture &f) {
            f.openRoot(QStringLiteral("SettingsView"));
            f.push(QStringLiteral("MyProfileView"), { { QStringLiteral("backable"), true } });
        } },
    { "team-picker",
        [](LooksFixture &f) {
            f.openRoot(QStringLiteral("MyProfileView"));
            auto *profile = qobject_cast<MyProfileView *>(f.active());
            profile->favTeamGroupClicked();
            QTRY_VERIFY(profile->spinnerVisible() && !ProgressDialog::dialog()->isOpen());
        } },
    { "prizes", [](LooksFixture &f) { f.openRoot(QStringLiteral("PrizesView")); } },
    { "redeem-dialog",
        [](LooksFixture &f) {
            f.openRoot(QStringLiteral("PrizesView"));
            qobject_cast<PrizesView *>(f.active())->confirm();
            QTRY_VERIFY(f.item(QStringLiteral("redeemOkButton")));
        } },
    { "settings", [](LooksFixture &f) { f.openRoot(QStringLiteral("SettingsView")); } },
    { "language",
        [](LooksFixture &f) {
            f.openRoot(QStringLiteral("SettingsView"));
            f.push(QStringLiteral("LanguageView"));
        } },
    { "feedback",
        [](LooksFixture &f) {
            f.openRoot(QStringLiteral("SettingsView"));
            f.push(QStringLiteral("FeedbackView"));
        } },
    { "facebook-settings",
        [](LooksFixture &f) {
            f.openRoot(QStringLiteral("SettingsView"));
            f.push(QStringLiteral("FacebookSettingsView"));
        } },
    { "time-zone",
        [](LooksFixture &f) {
            f.openRoot(QStringLiteral("SettingsView"));
            TimezoneDialog::showDialog(f.app->kestrana());
            QTRY_VERIFY(TimezoneDialog::dialog() && !TimezoneDialog::dialog()->busy());
        } },
    { "message",
        [](LooksFixture &f) {
            f.openRoot(QStringLiteral("SettingsView"));
            PopUpComponent::showDialog(QStringLiteral("We're sorry but something went wrong."));
        },
        false },
    { "busy",
        [](LooksFixture &f) {
            f.openRoot(QStringLiteral("SettingsView"));
            ProgressDialog::showDialog(
                LocalizedStrings::getString(QStringLiteral("SUBMITTING")) + QStringLiteral(".."));
        },
        false },
};

class TestLooksFit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init() { g_warnings.clear(); }
    void cleanup() { QVERIFY2(g_warnings.isEmpty(), qPrintable(g_warnings.join(QLatin1Char('\n')))); }

    void everyScreenFitsItsTexts_data();
    void everyScreenFitsItsTexts();

private:
    std::unique_ptr<LooksFixture> m_f;
};

void TestLooksFit::initTestCase()
{
    Theme::loadFonts();
    g_previous = qInstallMessageHandler(recordWarnings);
    m_f = std::make_unique<LooksFixture>();
    m_f->app = m_f->env.app(false);
    m_f->window = looks::showAppWindow(m_f->app, m_f->engine);
    QVERIFY(m_f->window);
    m_f->app->start();
    QTRY_COMPARE(m_f->active()->currentState(), QStringLiteral("loggedOut"));

    Config::getInstance()->setDefaultLeagueId(devserver::DevServer::kLeagueId);
    QVERIFY(m_f->prepareMember());
}

void TestLooksFit::cleanupTestCase()
{
    m_f.reset();
    qInstallMessageHandler(g_previous);
}

void TestLooksFit::everyScreenFitsItsTexts_data()
{
    QTest::addColumn<int>("screen");
    for (int i = 0; i < kScreens.size(); ++i)
        QTest::newRow(kScreens.at(i).name) << i;
}

void TestLooksFit::everyScreenFitsItsTexts()
{
    QFETCH(int, screen);
    const ScreenCase &shown = kScreens.at(screen);
    LooksFixture &f = *m_f;
    QStringList problems;
    for (const QString &locale : kLocales) {
        LocalizedStrings::setLocaleChain({ locale });
        Config::getInstance()->setLocale(locale);
        const QStringList table = tableTexts(locale);
        QVERIFY(!table.isEmpty());
        if (locale != kLocales.first() && shown.followsLanguage) {
            // The screen of the first language is still shown: its texts follow at once.
            f.window->grabWindow();
            QStringList stale;
            staleTexts(f.window->contentItem(), tableTexts(kLocales.first()), table, stale);
            for (const QString &p : std::as_const(stale))
                problems.append(locale + QStringLiteral(" in place: ") + p);
        }
        f.window->resize(kSizes.first());
        shown.open(f);
        if (QTest::currentTestFailed())
            return;
        for (const QSize &size : kSizes) {
            f.window->resize(size);
            QTRY_COMPARE(f.window->contentItem()->size(), QSizeF(size));
            // Grabbing lays the window out and draws it.
            const QImage image = f.window->grabWindow();
            QVERIFY(image.save(looks::shotPath(QStringLiteral("fit-%1-%2-%3x%4")
                                                   .arg(QLatin1String(shown.name), locale)
                                                   .arg(size.width())
                                                   .arg(size.height()))));
            QStringList found;
            walk(f.window->contentItem(), QRectF(QPointF(0, 0), QSizeF(size)), table, found);
            backControls(f.window->contentItem(), found);
            // Every screen of the main stack but the login screen has the menu button.
            if (!f.active()->inherits("LoginView") && !f.item(QStringLiteral("sideMenuButton")))
                found.append(QStringLiteral("no side-menu button"));
            for (const QString &p : std::as_const(found))
                problems.append(QStringLiteral("%1 %2x%3: ").arg(locale).arg(size.width()).arg(size.height()) + p);
        }
    }
    f.closeDialogs();
    LocalizedStrings::setLocaleChain({ kLocales.first() });
    Config::getInstance()->setLocale(kLocales.first());
    problems.removeDuplicates();
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestLooksFit)
#include "tst_looks_fit.moc"
