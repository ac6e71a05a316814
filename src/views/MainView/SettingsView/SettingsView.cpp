/*
 * Lists the settings entries and carries out the one tapped. The kRows table gives each row a text
 * key and a tag; the label is looked up in the current language, while the tag decides in
 * runAction() whether a view is pushed, the time zone dialog is shown or the store's page is
 * opened. updateUI() runs on activation and on each LOCALE_CHANGED event from the session, and
 * replaces the rows only when they no longer match the table and the language.
 */
#include "SettingsView.h"

#include "Config.h"
#include "DeviceInfo.h"
#include "KestranaEvent.h"
#include "LocalizedStrings.h"
#include "Platform.h"
#include "Screens.h"
#include "SettingsRow.h"
#include "Shell.h"
#include "TimezoneDialog.h"
#include "UrlOpener.h"
#include "ViewStack.h"

#include <QLoggingCategory>

#include <iterator>

Q_LOGGING_CATEGORY(lcSettings, "kestrana.settings")

namespace {
// key is looked up for the label, tag must equal one of the strings tested in runAction(); a row
// whose tag has no branch there does nothing when tapped.
struct RowSpec
{
    const char *key;
    const char *tag;
};
constexpr RowSpec kRows[] = {
    { "MY.PROFILE", "profile" },
    { "NOTIFICATION.SETTINGS", "notification" },
    { "TIMEZONE.SETTINGS", "timezone" },
    { "LANGUAGE", "language" },
    { "RATE.OUR.APP", "rate" },
    { "FEEDBACK", "feedback" },
    { "INVITE.FRIENDS", "invite" },
    { "FACEBOOK.SETTINGS", "facebook" },
};
} // namespace

SettingsView::SettingsView(QObject *parent)
    : View(parent)
{
}

QList<QObject *> SettingsView::itemObjects() const
{
    QList<QObject *> out;
    out.reserve(m_items.size());
    for (SettingsRow *row : m_items)
        out.append(row);
    return out;
}

// Out of range becomes -1: with the eight rows built, 8 is stored as -1. Before the first
// updateUI() there are no rows, so every index ends as -1.
void SettingsView::setSelectedIndex(int index)
{
    if (index < -1 || index >= m_items.size())
        index = -1;
    if (m_selectedIndex == index)
        return;
    m_selectedIndex = index;
    emit selectedIndexChanged();
}

void SettingsView::onActivate()
{
    // Language changes are not heard while the view is inactive, so the texts are brought up to
    // date first.
    updateUI();
    // UniqueConnection keeps a repeated activation from connecting twice. It works only with a
    // member function as the slot, not with a lambda.
    connect(
        session(), &KestranaEventDispatcher::kestranaEvent, this, &SettingsView::onLocaleUpdated, Qt::UniqueConnection);
}

void SettingsView::onDeactivate()
{
    disconnect(session(), &KestranaEventDispatcher::kestranaEvent, this, &SettingsView::onLocaleUpdated);
}

void SettingsView::onLocaleUpdated(const KestranaEvent &event)
{
    if (event.type() == QLatin1String("LOCALE_CHANGED"))
        updateUI();
}

// The rows are children of this view, but updateUI() deletes replaced ones earlier, through
// m_retired.
QList<SettingsRow *> SettingsView::buildItems()
{
    QList<SettingsRow *> rows;
    for (const RowSpec &row : kRows)
        rows.append(new SettingsRow(
            LocalizedStrings::getString(QString::fromLatin1(row.key)), QString::fromLatin1(row.tag), QString(), this));
    return rows;
}

// Compares each shown label with a fresh lookup, so one changed text is enough to rebuild all
// rows. Before the first build the list is empty, the sizes differ and the rows get built.
bool SettingsView::rowsCurrent() const
{
    if (m_items.size() != qsizetype(std::size(kRows)))
        return false;
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        if (m_items[i]->tag() != QLatin1String(kRows[i].tag)
            || m_items[i]->name() != LocalizedStrings::getString(QString::fromLatin1(kRows[i].key)))
            return false;
    }
    return true;
}

void SettingsView::updateUI()
{
    // Resetting the look's model while the uncovering slide ends upsets the
    // animation timer, so the rows are rebuilt only when their texts change.
    if (!rowsCurrent()) {
        // The look's delegates may still hold the rows shown before; only the
        // generation before those goes.
        qDeleteAll(m_retired);
        // The outgoing rows are kept for one more rebuild: those of the first build are deleted at
        // the third, after itemsChanged has long given the look newer ones.
        m_retired = m_items;
        m_items = buildItems();
        emit itemsChanged();
    }
    const QString title = LocalizedStrings::getString(QStringLiteral("SETTINGS"));
    if (title != m_titleText) {
        m_titleText = title;
        emit titleTextChanged();
    }
}

void SettingsView::listTapped()
{
    if (m_selectedIndex < 0 || m_selectedIndex >= m_items.size())
        return;
    // Goes by the tag rather than the label, so the action does not depend on the language.
    runAction(m_items.at(m_selectedIndex)->tag());
}

void SettingsView::runAction(const QString &tag)
{
    if (tag == QLatin1String("profile")) {
        if (navigator()) {
            // The profile view is pushed with its backable property set to true; the other views
            // pushed from here get no properties.
            if (const QMetaObject *cls = ViewStack::viewClass(Screens::MyProfileView))
                navigator()->pushView(cls, QVariantMap { { QStringLiteral("backable"), true } });
        }
        log(QStringLiteral("SettingsView myProfile"));
    } else if (tag == QLatin1String("notification")) {
        pushToView(Screens::NotificationSettingsView);
    } else if (tag == QLatin1String("timezone")) {
        TimezoneDialog::showDialog(api(), session(), timers());
    } else if (tag == QLatin1String("language")) {
        if (navigator()) {
            if (const QMetaObject *cls = ViewStack::viewClass(Screens::LanguageView))
                navigator()->pushView(cls);
        }
        log(QStringLiteral("SettingsView language"));
    } else if (tag == QLatin1String("rate")) {
        rateApp();
    } else if (tag == QLatin1String("feedback")) {
        pushToView(Screens::FeedbackView);
    } else if (tag == QLatin1String("invite")) {
        pushToView(Screens::InviteFriendsView);
    } else if (tag == QLatin1String("facebook")) {
        if (navigator()) {
            if (const QMetaObject *cls = ViewStack::viewClass(Screens::FacebookSettingsView))
                navigator()->pushView(cls);
        }
        log(QStringLiteral("SettingsView facebook"));
    }
}

// Logs the click only once the view has been pushed, unlike the branches of runAction() that push
// for themselves and log in either case.
void SettingsView::pushToView(const QString &className)
{
    const QMetaObject *cls = ViewStack::viewClass(className);
    if (!cls || !navigator()) {
        qCDebug(lcSettings) << "no screen" << className;
        return;
    }
    navigator()->pushView(cls);
    log(QStringLiteral("SettingsView clicked [class %1]").arg(className));
}

// Gives the store address for the platform, or an empty, invalid URL for any other. The test is a
// case-sensitive search for part of the text, so "ANDROID" matches "AND", and "IOS" is tried
// first.
QUrl SettingsView::ratingUrl(const QString &platformText) const
{
    const Config *config = session();
    if (platformText.contains(QLatin1String("IOS"))) {
        QUrl url;
        url.setScheme(QStringLiteral("https"));
        url.setHost(APP_STORE_HOST);
        url.setPath(QStringLiteral("/WebObjects/MZStore.woa/wa/viewContentsUserReviews"));
        // The id is percent-encoded so that characters such as & or = in it cannot split the
        // query.
        url.setQuery(QStringLiteral("pageNumber=0&sortOrdering=1&type=Purple+Software&mt=8&id=")
            + QString::fromLatin1(QUrl::toPercentEncoding(config->ITUNES_APP_ID)));
        return url;
    }
    if (platformText.contains(QLatin1String("AND"))) {
        QUrl url;
        url.setScheme(QStringLiteral("market"));
        url.setHost(QStringLiteral("details"));
        url.setQuery(QStringLiteral("id=") + QString::fromLatin1(QUrl::toPercentEncoding(config->GOOGLE_PLAY_APP_ID)));
        return url;
    }
    return QUrl();
}

void SettingsView::rateApp()
{
    Platform *platform = Platform::instance();
    const QString platformText = platform->deviceInfo()->platformText();
    const QUrl url = ratingUrl(platformText);
    // On a platform without a store address nothing is opened, but the tap is still logged.
    if (url.isValid()) {
        UrlOpener *opener = platform->urlOpener();
        // The market scheme needs an app that handles it; when opening fails, the store's web page
        // is tried instead. A failed https address is not tried again.
        if (!opener->openUrl(url) && url.scheme() == QLatin1String("market")) {
            QUrl web;
            web.setScheme(QStringLiteral("https"));
            web.setHost(PLAY_STORE_HOST);
            web.setPath(QStringLiteral("/store/apps/details"));
            // The query already holds the encoded id, so it is taken over fully encoded and parsed
            // strictly, which keeps the escapes as they are.
            web.setQuery(url.query(QUrl::FullyEncoded), QUrl::StrictMode);
            opener->openUrl(web);
        }
    }
    log(QStringLiteral("SettingsView rateApp"));
}

// Without a Shell the text is dropped, so callers need not check for one.
void SettingsView::log(const QString &text)
{
    if (Shell *app = View::app())
        app->log(text);
}
