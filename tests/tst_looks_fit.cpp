// Every screen, in both languages and on both phone sizes, fits its texts: no
// visible text runs out of its box or its enclosing item, none lies partly over
// something painted beside it, none stands on a stretch of its own colour, and
// none of the app's own words (the strings table) is cut short. Server texts may be elided by design. A screen shown while
// the language changes shows none of the old language's words. The checks walk
// the item tree of the real window, so they hold for any screen in the table below.
#include "AboutItem.h"
#include "AboutView.h"
#include "BetDialog.h"
#include "BuyPointsView.h"
#include "ChooseScoreView.h"
#include "Config.h"
#include "ConfirmDialog.h"
#include "DevServer.h"
#include "EditProfileView.h"
#include "FeaturedMatchView.h"
#include "InfiniteListGroup.h"
#include "InviteFriendsView.h"
#include "Kestrana.h"
#include "LocalizedStrings.h"
#include "LookHelpers.h"
#include "Match.h"
#include "MatchEvent.h"
#include "MatchEventType.h"
#include "MatchReport.h"
#include "MatchReportListView.h"
#include "Member.h"
#include "MyProfileView.h"
#include "NotificationSettingsView.h"
#include "PopUpComponent.h"
#include "PredictEventCountDialog.h"
#include "PredictionEventGroup.h"
#include "PrizesView.h"
#include "ProgressDialog.h"
#include "RedeemDialog.h"
#include "ScoreStatsView.h"
#include "Screens.h"
#include "SelectLeagueView.h"
#include "SocialNetwork.h"
#include "TestEnvironment.h"
#include "Theme.h"
#include "TimezoneDialog.h"
#include "TriviaListView.h"
#include "TriviaPredictResultView.h"
#include "TwitterSettingsView.h"
#include "VADMatchReportDetailedView.h"
#include "VADTeamStatsListView.h"
#include "View.h"
#include "ViewStack.h"
#include "ViewStackHost.h"
#include "ViewTransition.h"
#include "services/kestrana/Call.h"
#include "services/kestrana/Kestrana.h"

#include <QColor>
#include <QFile>
#include <QQmlApplicationEngine>
#include <QFont>
#include <QJSValue>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QXmlStreamReader>
#include <cmath>
#include <functional>

namespace {

// Filled by recordWarnings, emptied before each row and checked after it, so a warning logged
// while a screen is shown fails that row.
QStringList g_warnings;
// The handler that was in place before: messages are passed on to it, and it is put back at the
// end.
QtMessageHandler g_previous = nullptr;

// Keeps warnings and anything worse, but not debug or info output, nor the messages of
// QStandardPaths. All messages still reach the previous handler, so the test's normal output is
// complete.
void recordWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg && !message.startsWith(QLatin1String("QStandardPaths:")))
        g_warnings.append(message);
    if (g_previous)
        g_previous(type, context, message);
}

// The order matters: the first language is the one a row starts in and is reset to, and its words
// are those searched for after the change to the next.
const QStringList kLocales = { QStringLiteral("en_US"), QStringLiteral("id_ID") };
// The width is the same and the height differs. Screens are opened at the first size and then
// resized to the second.
const QList<QSize> kSizes = { QSize(320, 480), QSize(320, 568) };

// The texts of the strings table in one language, longest first.
QStringList tableTexts(const QString &locale)
{
    // A file that cannot be opened gives an empty list. The test refuses an empty table, because
    // with one no text would count as the app's own and those checks would pass unseen.
    QFile file(QStringLiteral(KESTRANA_TEST_DATA "/../../resources/translations/LocalizedStrings_%1.ts").arg(locale));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList out;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        // readElementText() also moves the reader past the closing tag, so the loop goes on with
        // the next element.
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("translation"))
            out.append(xml.readElementText().trimmed());
    }
    // Longest first, so that isOwnText removes a whole phrase before a shorter text contained in
    // it. With "Bet" and "Bet now" the other way round, "Bet now" would leave "now" over and pass
    // for a foreign text.
    std::sort(out.begin(), out.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
    return out;
}

// The app's own words: the strings table's texts, as they are or in capitals,
// with numbers and punctuation, nothing else (a name or a server text leaves
// something over, also one that reads like a text of the table in other
// capitals, such as a server's "Corner kick"). A text of one letter in the table
// is a unit written after a number ("5D"); a letter standing alone elsewhere (a
// trivia answer's "D") is none of its words.
bool isOwnText(QString text, const QStringList &table)
{
    // Works on its own copy of the text and eats it away entry by entry; what is left at the end
    // decides.
    for (const QString &own : table) {
        if (own.isEmpty())
            continue;
        for (const QString &form : { own, own.toUpper() }) {
            // A one-letter entry is removed after a digit alone. With "D" in the table, "5D"
            // becomes "5" and counts as own; a single "D" stays and does not.
            if (form.size() == 1)
                text.replace(
                    QRegularExpression(QStringLiteral("(?<=\\d)") + QRegularExpression::escape(form)), QString());
            else
                text.replace(form, QString());
        }
    }
    // Digits, blanks, punctuation and symbols are dropped last. A text made of nothing else, such
    // as "12:30", therefore counts as own in any language.
    static const QRegularExpression rest(QStringLiteral("[\\d\\s\\p{P}\\p{S}]"));
    return text.remove(rest).isEmpty();
}

// Asks for the class name because the text class has no public C++ header. The name has to match
// exactly.
bool isText(const QQuickItem *item)
{
    return qstrcmp(item->metaObject()->className(), "QQuickText") == 0;
}

// isVisible() already takes the parents into account, opacity() does not, so the factors are
// multiplied up to the root. An item at 0.1 inside one at 0.05 comes to 0.005 and counts as
// hidden.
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
    // The box and the glyphs differ in size, so the glyphs' place follows from the alignment. In a
    // box 100 wide, a text 40 wide starts at 30 when centred and at 60 when right-aligned. A text
    // of 120 centred in it starts at -10, so the overflow shows on both sides.
    const qreal cw = text->property("contentWidth").toReal();
    const qreal ch = text->property("contentHeight").toReal();
    // The effective alignment is the one after mirroring for right-to-left layouts, so it says
    // where the text really lies.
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

// Scene coordinates make items from different branches of the tree comparable, with scaling and
// position of all parents included.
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
    // Plain containers lack the contents flag and paint nothing, so they add no rectangle, though
    // their children may. A text adds the area of its glyphs, not its whole box, which may be
    // mostly empty.
    if ((item->flags() & QQuickItem::ItemHasContents) && item->width() > 0 && item->height() > 0) {
        const QRectF r = (isText(item) ? item->mapRectToScene(paintedRect(item)) : sceneRect(item)).intersected(clip);
        if (r.width() > 0 && r.height() > 0)
            out.append(r);
    }
    // The clip is narrowed for the children. It is passed by value, so an item's clip does not
    // reach its siblings. The default is so large that it cuts nothing.
    if (item->clip())
        clip = clip.intersected(sceneRect(item));
    for (const QQuickItem *child : item->childItems())
        paintedRegion(child, out, clip);
}

// Siblings in the order they are painted.
QList<QQuickItem *> paintOrder(const QQuickItem *parent)
{
    QList<QQuickItem *> children = parent->childItems();
    // Higher z is painted later; items of equal z keep their order in the tree, for which the sort
    // has to be stable.
    std::stable_sort(children.begin(), children.end(), [](QQuickItem *a, QQuickItem *b) { return a->z() < b->z(); });
    return children;
}

bool contains(const QRectF &outer, const QRectF &inner)
{
    // One pixel of slack on each side absorbs rounding: a text from -0.5 to 100.5 still counts as
    // inside a box from 0 to 100.
    return outer.adjusted(-1, -1, 1, 1).contains(inner);
}

// An item painted over the rectangle hides it: a rectangle (or one of its
// descendants) of a colour that lets little through, over the whole of it.
bool covers(const QQuickItem *item, const QRectF &rect)
{
    if (!shown(item))
        return false;
    // The limit applies to the alpha of the rectangle's colour: 0.7 hides what lies beneath, 0.5
    // lets it show through. Images do not count as a cover.
    if (qstrcmp(item->metaObject()->className(), "QQuickRectangle") == 0
        && item->property("color").value<QColor>().alphaF() > 0.6 && contains(sceneRect(item), rect))
        return true;
    const auto children = item->childItems();
    return std::any_of(children.begin(), children.end(), [&](const QQuickItem *c) { return covers(c, rect); });
}

bool overlaps(const QRectF &a, const QRectF &b)
{
    // Items that touch, or share a strip of up to one pixel, do not overlap. Rectangles that are
    // apart give an empty intersection and so no overlap either.
    const QRectF both = a.intersected(b);
    return both.width() > 1 && both.height() > 1;
}

QString describe(const QQuickItem *text)
{
    // The text is cut to 40 characters to keep a report line short; the object name leads to the
    // item in the QML.
    QString name = text->property("text").toString().left(40);
    if (!text->objectName().isEmpty())
        name += QStringLiteral(" (") + text->objectName() + QLatin1Char(')');
    return QLatin1Char('"') + name + QLatin1Char('"');
}

QString rectText(const QRectF &r)
{
    return QStringLiteral("[%1,%2 %3x%4]").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// A text a member can see, and the part of the window where it shows.
struct SeenText
{
    QQuickItem *item;
    QRectF seen;
};

void checkText(
    QQuickItem *text, const QRectF &window, const QStringList &table, QStringList &problems, QList<SeenText> &seenTexts)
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
    seenTexts.append({ text, seen });

    if (text->property("truncated").toBool() && isOwnText(content, table))
        problems.append(describe(text) + QStringLiteral(" is cut short"));
    // A text of the strings table that shrinks to fit stays readable: at most 2 px
    // below its own size, the size its English words are shown at.
    if (text->property("fontSizeMode").toInt() != 0 && isOwnText(content, table)) {
        const int designed = text->property("font").value<QFont>().pixelSize();
        const int shownSize = text->property("fontInfo").value<QJSValue>().property("pixelSize").toInt();
        if (designed > 0 && shownSize < designed - 2)
            problems.append(describe(text) + QStringLiteral(" shrinks to %1 px of %2").arg(shownSize).arg(designed));
    }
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

void walk(
    QQuickItem *item, const QRectF &window, const QStringList &table, QStringList &problems, QList<SeenText> &seenTexts)
{
    if (!shown(item))
        return;
    if (isText(item))
        checkText(item, window, table, problems, seenTexts);
    for (QQuickItem *child : item->childItems())
        walk(child, window, table, problems, seenTexts);
}

// The contrast of two colours, from 1 (the same) to 21 (black on white).
qreal contrast(const QColor &a, const QColor &b)
{
    const auto luminance = [](const QColor &c) {
        const auto linear = [](qreal v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    const qreal la = luminance(a);
    const qreal lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

// Anything painted after the text across it (a dialog's dimming, a shadow's
// text): the text's colour is then not the colour it shows in.
bool paintedOver(QQuickItem *text, const QRectF &rect)
{
    for (QQuickItem *level = text; level->parentItem(); level = level->parentItem()) {
        const QList<QQuickItem *> siblings = paintOrder(level->parentItem());
        for (qsizetype i = siblings.indexOf(level) + 1; i < siblings.size(); ++i) {
            QList<QRectF> region;
            paintedRegion(siblings.at(i), region);
            if (std::any_of(region.begin(), region.end(), [&](const QRectF &r) { return overlaps(r, rect); }))
                return true;
        }
    }
    return false;
}

// A text laid over a stretch of its own colour (a band of the picture behind
// it, a panel of the same colour) cannot be read there: the window is drawn once
// more without its texts, and what lies beneath each text that shows in its
// own colour is compared with that colour.
void ownColourBeneath(QQuickWindow *window, const QList<SeenText> &texts, QStringList &problems)
{
    QList<SeenText> checked;
    for (const SeenText &text : texts) {
        if (!paintedOver(text.item, text.seen))
            checked.append(text);
    }
    QList<qreal> opacities;
    for (const SeenText &text : std::as_const(checked)) {
        opacities.append(text.item->opacity());
        text.item->setOpacity(0);
    }
    const QImage beneath = window->grabWindow();
    for (qsizetype i = 0; i < checked.size(); ++i)
        checked.at(i).item->setOpacity(opacities.at(i));
    const qreal scale = beneath.width() / qMax<qreal>(1, window->width());
    for (const SeenText &text : std::as_const(checked)) {
        const QColor colour = text.item->property("color").value<QColor>();
        const QRect area
            = QRectF(text.seen.topLeft() * scale, text.seen.size() * scale).toAlignedRect().intersected(beneath.rect());
        if (area.isEmpty())
            continue;
        qsizetype alike = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                if (contrast(beneath.pixelColor(x, y), colour) < 1.6)
                    ++alike;
            }
        }
        const qreal share = qreal(alike) / (qreal(area.width()) * area.height());
        if (share > 0.2)
            problems.append(describe(text.item)
                + QStringLiteral(" lies on its own colour over %1% of it").arg(qRound(share * 100)));
    }
}

// Texts still in the language before a change: words of the old table that the
// new one does not have.
void staleTexts(QQuickItem *item, const QStringList &before, const QStringList &now, QStringList &out)
{
    if (!shown(item))
        return;
    if (isText(item)) {
        const QString content = item->property("text").toString();
        // Both tables have to be asked. A word spelt the same in both languages, or a text of
        // digits alone, is own in either one and so is not stale.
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
    // Goes by the object name first and then by the type. The class name is compared by its
    // beginning, because the QML engine adds a suffix to the names of types written in QML.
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
    // Declared first and so destroyed last: the environment outlives the engine, whose items show
    // the app's objects. The app and the window are plain pointers that this struct does not
    // delete.
    TestEnvironment env;
    Kestrana *app = nullptr;
    QQmlApplicationEngine engine;
    QQuickWindow *window = nullptr;
    // Kept so that signIn() can restore the session after a row that logged out.
    QString token;

    View *active() const { return app->mainNav()->activeView(); }
    // True when nothing is moving or loading: the top screen is active and idle, no transition
    // runs, the side menu is closed and no progress dialog is open. Measuring earlier would catch
    // items halfway to their places.
    bool settled() const
    {
        View *view = active();
        return view && view->isActive() && !view->busy() && !app->mainNav()->transitionRunning() && !app->sideMenuOpen()
            && (!ProgressDialog::dialog() || !ProgressDialog::dialog()->isOpen());
    }
    // The member's answers first, so the screens show the server's data.
    bool serverCall(const services::CallRef &call)
    {
        // Waits up to five seconds for the call to finish and gives false after that. The content
        // of the answer is not looked at.
        QSignalSpy done(call.data(), &services::Call::finished);
        return done.wait(5000);
    }
    // The development member with a time zone (no chooser on every screen) and
    // the league's longest club name as the favourite team.
    bool prepareMember()
    {
        // Clearing the member makes the next signIn() load the profile again, so that the screens
        // see the time zone and the team set below. If the first update does not finish, the
        // second is not sent.
        token = env.server().issueTokenForTests();
        Config::getInstance()->setApiToken(token);
        Config::getInstance()->setMe({});
        return serverCall(app->kestrana()->updateTimezone(token, QStringLiteral("Jakarta")))
            && serverCall(app->kestrana()->updateFavoriteTeam(token, 20));
    }
    void closeDialogs()
    {
        // These dialogs belong to no single screen. One left open by a row would lie over the next
        // row's screen, so all are closed before a new screen is opened.
        PopUpComponent::closeDialog();
        ProgressDialog::closeDialog();
        TimezoneDialog::closeDialog();
        RedeemDialog::closeDialog();
        BetDialog::closeDialog();
        PredictEventCountDialog::closeDialog();
        ConfirmDialog::closeDialog();
    }
    // Back on the main part with the profile loaded.
    void signIn()
    {
        closeDialogs();
        // The profile is loaded just when it is missing: after a logout, or after prepareMember()
        // cleared it. Other rows reuse the member they find.
        if (!Config::getInstance()->me()) {
            Config::getInstance()->setApiToken(token);
            app->kestrana()->getProfile(token)->onResult(
                app, [](const ValueObjectRef &member) { Config::getInstance()->setMe(member.objectCast<Member>()); });
            QTRY_VERIFY_WITH_TIMEOUT(Config::getInstance()->me(), 5000);
        }
        // Going to the main part is needed when screens are stacked up, when none is active, or
        // when the login screen is on top. Otherwise the single root screen can be replaced
        // directly.
        if (app->mainNav()->length() > 1 || !active() || active()->inherits("LoginView"))
            app->goToMain();
    }
    void openRoot(const QString &screen)
    {
        signIn();
        app->pushMainNavTo(screen);
        // Waits for the right class as well as for rest, because the screen before may still be on
        // top and settled when the wait begins.
        QTRY_VERIFY_WITH_TIMEOUT(
            active() && active()->metaObject()->className() == screen.toLatin1() && settled(), 10000);
    }
    void push(const QMetaObject *screen, const QVariantMap &data = {},
        const ViewTransition &transition = ViewTransition::defaultPush())
    {
        // A name that matches no screen arrives here as null and fails the row at once instead of
        // running into the wait below.
        QVERIFY(screen);
        app->mainNav()->pushView(screen, data, {}, transition);
        QTRY_VERIFY_WITH_TIMEOUT(active() && active()->metaObject() == screen && settled(), 10000);
    }
    void push(const QString &screen, const QVariantMap &data = {},
        const ViewTransition &transition = ViewTransition::defaultPush())
    {
        push(ViewStack::viewClass(screen), data, transition);
    }
    // Null when a different type of screen is on top.
    template <typename T> T *shownAs() const { return qobject_cast<T *>(active()); }
    // A screen of one match, opened with the match list's record as a tap on its row does.
    void openMatch(const QString &screen, int matchId)
    {
        openRoot(Screens::FeaturedMatchView);
        auto *list = shownAs<FeaturedMatchView>();
        QVERIFY(list);
        ValueObjectRef match;
        // The list fills after its screen is shown, so the search is repeated until the record is
        // there.
        QTRY_VERIFY_WITH_TIMEOUT((match = listed(list, matchId)), 5000);
        push(screen, { { QStringLiteral("match"), QVariant::fromValue(match) } });
    }
    static ValueObjectRef listed(FeaturedMatchView *list, int matchId)
    {
        // The list may still be null while it loads, so it is asked for in the loop condition. The
        // empty reference returned then reads as false in the caller's retry.
        for (int i = 0; list->matches() && i < list->matches()->count(); ++i) {
            if (list->matches()->valueAs<Match>(i)->id() == matchId)
                return list->matches()->valueAs<Match>(i);
        }
        return {};
    }
    // The prediction screen of the open match with the member's stakes, loaded.
    ChooseScoreView *openPrediction()
    {
        openMatch(Screens::ChooseScoreView, devserver::DevServer::kOpenMatchId);
        auto *view = shownAs<ChooseScoreView>();
        // qWaitFor() is used here because the QTRY macros return without a value and cannot stand
        // in a function that has a result. Callers check for null. The prediction and the event
        // stakes are both awaited before the screen counts as loaded.
        if (!view || !QTest::qWaitFor([view] { return view->prediction() && view->eventPredictionsDict(); }, 5000))
            return nullptr;
        return view;
    }
    // The live match's centre on its events, settled.
    ScoreStatsView *openCentre()
    {
        openMatch(Screens::ScoreStatsView, devserver::DevServer::kInProgressMatchId);
        auto *view = shownAs<ScoreStatsView>();
        // Asks for settled() once more, since the events arrive after the screen itself had
        // already come to rest.
        if (!view || !QTest::qWaitFor([this, view] { return view->matchEvents()->count() > 0 && settled(); }, 5000))
            return nullptr;
        return view;
    }
    // The list of previous matches, its first page loaded.
    VADTeamStatsListView *openPreviousMatches()
    {
        openRoot(Screens::VADTeamStatsListView);
        auto *list = shownAs<VADTeamStatsListView>();
        if (!list
            || !QTest::qWaitFor(
                [this, list] {
                    // Loaded, not empty and without the indicator: each can lag behind the other,
                    // and the indicator would be reported as overlapping the rows.
                    return !list->matchReportList()->isLoading() && list->matches() && list->matches()->count() > 0
                        && pagingIndicatorGone();
                },
                5000))
            return nullptr;
        return list;
    }
    // Finds an item by object name anywhere in the window, so it also reaches what lies over the
    // active screen.
    QQuickItem *item(const QString &name) const { return looks::findItem(window->contentItem(), name); }
    // The paging list's indicator has faded out after its page arrived (it lies
    // over the last rows while it shows).
    bool pagingIndicatorGone() const
    {
        // Searches the active screen's look alone, so an indicator in another screen of the stack
        // does not count. No indicator at all counts as gone.
        QQuickItem *indicator = looks::findItem(activeLook(), QStringLiteral("loadingGroup"));
        return !indicator || !indicator->isVisible();
    }
    // The look of the active screen.
    QQuickItem *activeLook() const { return lookOf(window->contentItem()); }
    QQuickItem *lookOf(QQuickItem *item) const
    {
        // Walks down until a stack host knows the item for the active view. A host without one is
        // searched further, since another host may lie inside it.
        if (auto *host = qobject_cast<ViewStackHost *>(item)) {
            if (QQuickItem *look = host->itemFor(active()))
                return look;
        }
        for (QQuickItem *child : item->childItems()) {
            if (QQuickItem *look = lookOf(child))
                return look;
        }
        return nullptr;
    }
};

// What holds a screen's top corner: the side-menu button on the screens the
// menu opens (and the menu's own), the shared back control on the match's
// screens that are opened over them. A screen of fixed content that its own
// picture closes has neither.
enum class Corner { MenuButton, BackControl, None };

bool hasBackControl(const QQuickItem *item)
{
    // A back control that is hidden does not count, so a screen that merely contains one fails the
    // corner check.
    if (!shown(item))
        return false;
    if (QByteArray(item->metaObject()->className()).startsWith("BackButton"))
        return true;
    const auto children = item->childItems();
    return std::any_of(children.begin(), children.end(), [](const QQuickItem *c) { return hasBackControl(c); });
}

struct ScreenCase
{
    // Names the test row and is part of the picture's file name, so it has to be unique and fit
    // for a file name.
    const char *name;
    // Called once per language, from whatever screen was left before. It therefore has to reach
    // its screen from any state, which openRoot() and the logout at the start of the login rows
    // provide.
    std::function<void(LooksFixture &)> open;
    // A message shown at a moment keeps the words it was shown with.
    bool followsLanguage = true;
    // The menu button is the rule, so rows without it say so at their end.
    Corner corner = Corner::MenuButton;
};

// Adding a screen is one line: its name and how a member gets there.
const QList<ScreenCase> kScreens = {
    { "login",
        [](LooksFixture &f) {
            f.closeDialogs();
            // The logout drops the member. Rows that follow get it back through signIn(), with the
            // token kept in the fixture.
            f.app->logout();
            QTRY_COMPARE(f.active()->currentState(), QStringLiteral("loggedOut"));
        } },
    { "web-login",
        [](LooksFixture &f) {
            f.closeDialogs();
            f.app->logout();
            QTRY_COMPARE(f.active()->currentState(), QStringLiteral("loggedOut"));
            // Called by name, so the general View pointer is enough and no cast is needed.
            QMetaObject::invokeMethod(f.active(), "facebookLogin");
            QTRY_VERIFY(f.item(QStringLiteral("webLoginAccept")));
        } },
    { "welcome", [](LooksFixture &f) { f.openRoot(QStringLiteral("WelcomeView")); } },
    { "side-menu",
        [](LooksFixture &f) {
            f.openRoot(QStringLiteral("WelcomeView"));
            f.app->toggleSideMenu();
            // The menu counts as open when the main part has moved more than 200 to the side and
            // the effect has ended; the position alone would already be reached during the slide.
            QTRY_VERIFY(f.app->mainNavX() > 200 && !f.app->showSideMenuEffect()->isPlaying());
        } },
    { "match-list", [](LooksFixture &f) { f.openRoot(QStringLiteral("FeaturedMatchView")); } },
    { "match-list-end",
        [](LooksFixture &f) {
            f.openRoot(QStringLiteral("FeaturedMatchView"));
            // The last rows are measured as well, since a list creates and lays out its rows as
            // they come into view.
            QMetaObject::invokeMethod(f.item(QStringLiteral("matchesList")), "positionViewAtEnd");
        } },
    { "reports",
        [](LooksFixture &f) {
            f.openRoot(QStringLiteral("MatchReportListView"));
            auto *list = qobject_cast<MatchReportListView *>(f.active());
            // Waits for the rows and for the paging indicator to go, as the indicator would
            // overlap the last rows.
            QTRY_VERIFY(list->reports() && list->reports()->count() > 0 && !list->matchReportList()->isLoading()
                && f.pagingIndicatorGone());
        } },
    { "reports-empty",
        [](LooksFixture &f) {
            f.env.server().setForcedBody(QStringLiteral("GET matches/reports"), "[]");
            f.openRoot(QStringLiteral("MatchReportListView"));
            // Loads again with the forced empty answer in place, so the notice does not depend on
            // what the list held before.
            qobject_cast<MatchReportListView *>(f.active())->reload();
            QTRY_VERIFY(qobject_cast<MatchReportListView *>(f.active())->noReportsVisible());
            f.env.server().reset();
            // After the reset the member is prepared anew with a fresh token, time zone and team,
            // so the rows that follow find the same state as before this one.
            QVERIFY(f.prepareMember());
        } },
    { "report",
        [](LooksFixture &f) {
            f.openRoot(QStringLiteral("MatchReportListView"));
            auto *list = qobject_cast<MatchReportListView *>(f.active());
            QTRY_VERIFY(list->reports() && list->reports()->count() > 0);
            // The record is wrapped in the general reference type, because a variant keeps the
            // exact type it was made from and that is the type the screens are given throughout
            // this table.
            f.push(QStringLiteral("MatchReportDetailedView"),
                { { QStringLiteral("report"),
                    QVariant::fromValue(ValueObjectRef(list->reports()->valueAs<MatchReport>(0))) } });
        } },
    { "profile", [](LooksFixture &f) { f.openRoot(QStringLiteral("MyProfileView")); } },
    { "profile-from-settings",
        [](LooksFixture &f) {
            f.openRoot(QStringLiteral("SettingsView"));
            // Differs from the profile row by the backable value, which is why the same screen is
            // listed twice.
            f.push(QStringLiteral("MyProfileView"), { { QStringLiteral("backable"), true } });
        } },
    { "team-picker",
        [](LooksFixture &f) {
            f.openRoot(QStringLiteral("MyProfileView"));
            auto *profile = qobject_cast<MyProfileView *>(f.active());
            profile->favTeamGroupClicked();
            // The picker is measured after the progress dialog has closed, since that would lie
            // over it.
            QTRY_VERIFY(profile->spinnerVisible() && !ProgressDialog::dialog()->isOpen());
        } },
    { "prizes", [](LooksFixture &f) { f.openRoot(QStringLiteral("PrizesView")); } },
    { "redeem-dialog",
        [](LooksFixture &f) {
            f.openRoot(QStringLiteral("PrizesView"));
            // Calls the screen's own handler instead of a click, so the row does not depend on
            // where the button lies.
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
            TimezoneDialog::showDialog(f.app->kestrana(), Config::getInstance(), f.app->mainNav()->dependencies().timers);
            QTRY_VERIFY(TimezoneDialog::dialog() && !TimezoneDialog::dialog()->busy());
        } },
    { "message",
        [](LooksFixture &f) {
            f.openRoot(QStringLiteral("SettingsView"));
            // A fixed text, shown once and not translated afterwards, hence the false at the end
            // of this row.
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
    { "prediction", [](LooksFixture &f) { QVERIFY(f.openPrediction()); }, true, Corner::BackControl },
    { "prediction-end",
        [](LooksFixture &f) {
            QVERIFY(f.openPrediction());
            QQuickItem *scroller = f.item(QStringLiteral("predictionScroller"));
            QVERIFY(scroller);
            // The furthest position is the content height less the visible height: 900 in a window
            // of 480 gives 420. Content that fits would give a negative number, so zero is the
            // least.
            scroller->setProperty(
                "contentY", qMax<qreal>(0, scroller->property("contentHeight").toReal() - scroller->height()));
        },
        true, Corner::BackControl },
    { "score-picker",
        [](LooksFixture &f) {
            ChooseScoreView *view = f.openPrediction();
            QVERIFY(view);
            view->visitingTeamScoreBox_clickHandler();
            QTRY_VERIFY(f.item(QStringLiteral("selectButton")));
        },
        true, Corner::BackControl },
    { "bet-dialog",
        [](LooksFixture &f) {
            ChooseScoreView *view = f.openPrediction();
            QVERIFY(view);
            view->betBox_clickHandler();
            // The multipliers appear in the dialog besides its button, and both have to exist
            // before it is measured.
            QTRY_VERIFY(f.item(QStringLiteral("betOkButton")) && f.item(QStringLiteral("multipliers")));
        },
        true, Corner::BackControl },
    { "count-dialog",
        [](LooksFixture &f) {
            ChooseScoreView *view = f.openPrediction();
            // The row is checked before it is clicked. This one opens the dialog for a count; the
            // minute dialog below comes from row 11.
            QVERIFY(view && view->eventRow(1));
            view->eventRow(1)->click();
            QTRY_VERIFY(f.item(QStringLiteral("eventOkButton")));
        },
        true, Corner::BackControl },
    { "minute-dialog",
        [](LooksFixture &f) {
            ChooseScoreView *view = f.openPrediction();
            QVERIFY(view && view->eventRow(11));
            view->eventRow(11)->click();
            QTRY_VERIFY(f.item(QStringLiteral("eventOkButton")));
        },
        true, Corner::BackControl },
    { "confirm-dialog",
        [](LooksFixture &f) {
            QVERIFY(f.openPrediction());
            ConfirmDialog::showDialog(ConfirmDialog::question, {});
            QTRY_VERIFY(f.item(QStringLiteral("confirmOkButton")));
        },
        true, Corner::BackControl },
    { "predict-events",
        [](LooksFixture &f) {
            ChooseScoreView *view = f.openPrediction();
            QVERIFY(view);
            f.push(Screens::PredictEventsView,
                { { QStringLiteral("match"), QVariant::fromValue(ValueObjectRef(view->match())) },
                    { QStringLiteral("prediction"), QVariant::fromValue(ValueObjectRef(view->prediction())) } },
                // Sliding in over the prediction screen just as it has settled, the
                // offscreen window's animation timer warns that it is not running.
                ViewTransition::immediate());
        },
        true, Corner::BackControl },
    { "centre-events", [](LooksFixture &f) { QVERIFY(f.openCentre()); }, true, Corner::BackControl },
    { "centre-stats",
        [](LooksFixture &f) {
            ScoreStatsView *view = f.openCentre();
            QVERIFY(view);
            // The handler's name does not tell where it leads: it switches to the "matchStats"
            // state, and the wait goes by that state and the first heading.
            view->matchchatter_on_clickHandler();
            QTRY_VERIFY(view->currentState() == QLatin1String("matchStats")
                && f.item(QStringLiteral("statGroupHeading")) && f.settled());
        },
        true, Corner::BackControl },
    { "centre-results",
        [](LooksFixture &f) {
            ScoreStatsView *view = f.openCentre();
            QVERIFY(view);
            // This handler leads to the "predictionResult" state. The result may show as a message
            // or as a panel with a button, so either one ends the wait.
            view->matchmonitor_on_clickHandler();
            QTRY_VERIFY(view->currentState() == QLatin1String("predictionResult") && f.settled()
                && (f.item(QStringLiteral("resultMessage")) || f.item(QStringLiteral("popUpButton"))));
        },
        true, Corner::BackControl },
    { "event-detail",
        [](LooksFixture &f) {
            ScoreStatsView *view = f.openCentre();
            QVERIFY(view);
            // The event with the longest text.
            Ref<MatchEvent> longest;
            for (int i = 0; i < view->matchEvents()->count(); ++i) {
                const Ref<MatchEvent> e = view->matchEvents()->valueAs<MatchEvent>(i);
                // Trivia events are left out. Of the others the one with the longest comment is
                // kept: lengths of 12, 40 and 25 pick the 40, and of two equal ones the first
                // stays.
                if (e && e->matchEventType() && e->matchEventType()->id() != ScoreStatsView::triviaEventKind
                    && (!longest || e->comments().size() > longest->comments().size()))
                    longest = e;
            }
            QVERIFY(longest);
            f.push(Screens::MatchEventDetailView,
                { { QStringLiteral("matchEvent"), QVariant::fromValue(ValueObjectRef(longest)) } });
        },
        true, Corner::BackControl },
    { "trivia-question",
        [](LooksFixture &f) {
            f.openRoot(Screens::FeaturedMatchView);
            // Trivia 303 has to be unanswered for this member, so that the answers are offered.
            // The row below uses 304, which shows the button for changing an answer and so has to
            // be answered already.
            f.push(Screens::TriviaDetailView, { { QStringLiteral("triviaId"), 303 } });
            QTRY_VERIFY(f.item(QStringLiteral("answer_d")));
        },
        true, Corner::BackControl },
    { "trivia-answered",
        [](LooksFixture &f) {
            f.openRoot(Screens::FeaturedMatchView);
            f.push(Screens::TriviaDetailView, { { QStringLiteral("triviaId"), 304 } });
            QTRY_VERIFY(f.item(QStringLiteral("changeAnswerButton")));
        },
        true, Corner::BackControl },
    { "trivia-list",
        [](LooksFixture &f) {
            f.openRoot(Screens::FeaturedMatchView);
            f.push(&TriviaListView::staticMetaObject);
            QTRY_VERIFY(f.item(QStringLiteral("triviaQuestion")));
        },
        true, Corner::BackControl },
    { "trivia-result",
        [](LooksFixture &f) {
            f.openRoot(Screens::FeaturedMatchView);
            f.push(&TriviaPredictResultView::staticMetaObject);
            // The one row that expects neither corner control.
            QTRY_VERIFY(f.item(QStringLiteral("triviaResultPicture")));
        },
        true, Corner::None },
    { "previous-matches",
        [](LooksFixture &f) {
            VADTeamStatsListView *list = f.openPreviousMatches();
            QVERIFY(list);
        } },
    { "previous-match",
        [](LooksFixture &f) {
            VADTeamStatsListView *list = f.openPreviousMatches();
            QVERIFY(list);
            // The record is taken from the loaded list, so openPreviousMatches() has to have
            // succeeded first.
            f.push(&VADMatchReportDetailedView::staticMetaObject,
                { { QStringLiteral("item"), QVariant::fromValue(list->matches()->value(0)) } });
            QTRY_VERIFY(f.item(QStringLiteral("statGroupHeading")));
        },
        true, Corner::BackControl },
    { "buy-stars",
        [](LooksFixture &f) {
            f.openRoot(Screens::MyProfileView);
            f.push(Screens::BuyPointsView);
            QTRY_VERIFY(f.shownAs<BuyPointsView>()->productsVisible());
        } },
    { "edit-profile",
        [](LooksFixture &f) {
            f.openRoot(Screens::MyProfileView);
            f.push(Screens::EditProfileView);
            QTRY_VERIFY(f.shownAs<EditProfileView>()->me());
        } },
    { "notification-settings",
        [](LooksFixture &f) {
            f.openRoot(Screens::SettingsView);
            f.push(Screens::NotificationSettingsView);
            QTRY_VERIFY(f.shownAs<NotificationSettingsView>()->listVisible());
        } },
    { "invite-friends",
        [](LooksFixture &f) {
            f.openRoot(Screens::SettingsView);
            // The friends come from the social network, so the member is signed in there before
            // the screen opens. The web login is accepted at once and no sheet has to be clicked.
            f.env.social->webLogin({ QStringLiteral("email") }, nullptr, {});
            f.env.social->acceptWebLogin();
            f.push(Screens::InviteFriendsView);
            QTRY_VERIFY(!f.shownAs<InviteFriendsView>()->facebookFriends().isEmpty() && f.settled());
        } },
    // The About texts read the same in every language.
    { "about", [](LooksFixture &f) { f.openRoot(Screens::AboutView); }, false },
    { "about-page",
        [](LooksFixture &f) {
            f.openRoot(Screens::AboutView);
            auto *about = f.shownAs<AboutView>();
            QVERIFY(about && !about->items().isEmpty());
            // Opens the first entry through the handler of the list, and the wait below goes by
            // the type of the screen that follows.
            about->onAboutItemClicked(about->items().first());
            QTRY_VERIFY(f.active()->inherits("AboutDetailView") && f.settled());
        },
        false },
    { "select-league",
        [](LooksFixture &f) {
            f.openRoot(Screens::SettingsView);
            f.push(&SelectLeagueView::staticMetaObject);
            QTRY_VERIFY(!f.shownAs<SelectLeagueView>()->leagueNames().isEmpty());
        } },
    { "tweet-account",
        [](LooksFixture &f) {
            f.openRoot(Screens::SettingsView);
            f.push(&TwitterSettingsView::staticMetaObject);
        } },
};

class TestLooksFit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    // Runs before each row and so also drops what was logged while the fixture was being built.
    void init() { g_warnings.clear(); }
    // Runs after each row and fails it if a warning came up, even when all texts fit.
    void cleanup() { QVERIFY2(g_warnings.isEmpty(), qPrintable(g_warnings.join(QLatin1Char('\n')))); }

    void everyScreenFitsItsTexts_data();
    void everyScreenFitsItsTexts();

private:
    // Built in initTestCase() and not with the class, because the fonts and the message handler
    // have to be in place first. All rows share it, which saves a new sign-in for each.
    std::unique_ptr<LooksFixture> m_f;
};

void TestLooksFit::initTestCase()
{
    // Text widths depend on the fonts, so they are loaded before anything is laid out.
    Theme::loadFonts();
    // Installed before the fixture is built, so that messages from loading the QML pass through
    // it.
    g_previous = qInstallMessageHandler(recordWarnings);
    m_f = std::make_unique<LooksFixture>();
    // Built without starting, so that the window exists before the first screen comes up.
    m_f->app = m_f->env.app(false);
    m_f->window = looks::showAppWindow(m_f->app, m_f->engine);
    QVERIFY(m_f->window);
    m_f->app->start();
    // The silent login without a session has to end first; its late answer could otherwise move
    // the view after the member has been set up.
    QTRY_COMPARE(m_f->active()->currentState(), QStringLiteral("loggedOut"));

    Config::getInstance()->setDefaultLeagueId(devserver::DevServer::kLeagueId);
    QVERIFY(m_f->prepareMember());
}

void TestLooksFit::cleanupTestCase()
{
    // The fixture goes before the handler is put back, so messages from its destruction still pass
    // through recordWarnings.
    m_f.reset();
    qInstallMessageHandler(g_previous);
}

void TestLooksFit::everyScreenFitsItsTexts_data()
{
    // The rows carry an index into kScreens, since a test column takes types known to Qt's type
    // system and a plain number is one.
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
            QList<SeenText> seenTexts;
            walk(f.window->contentItem(), QRectF(QPointF(0, 0), QSizeF(size)), table, found, seenTexts);
            ownColourBeneath(f.window, seenTexts, found);
            backControls(f.window->contentItem(), found);
            // Every screen of the main stack but the login screen has the menu
            // button, or the back control where the case says so.
            QQuickItem *look = f.activeLook();
            if (!look)
                found.append(QStringLiteral("no look for the active screen"));
            else if (!f.active()->inherits("LoginView")) {
                if (shown.corner == Corner::MenuButton && !looks::findItem(look, QStringLiteral("sideMenuButton")))
                    found.append(QStringLiteral("no side-menu button"));
                if (shown.corner == Corner::BackControl && !hasBackControl(look))
                    found.append(QStringLiteral("no back control"));
            }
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
