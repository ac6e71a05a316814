/*
 * Loads the stored notification preferences, builds a row for each kind that has a label, and
 * sends each switch change on its own. The kKinds table ties a kind's id to its label and
 * preference field names, and loading, lookup and sending all go by it. Failures of loading and of
 * sending both end in fault(), which shows a dialog and reloads at most once until a load
 * succeeds.
 */
#include "NotificationSettingsView.h"

#include "Config.h"
#include "MemberPreference.h"
#include "Messages.h"
#include "NotificationSettingRow.h"
#include "PopUpComponent.h"
#include "Response.h"
#include "Shell.h"
#include "ViewStack.h"
#include "services/kestrana/Kestrana.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcNotificationSettings, "kestrana.notificationsettings")

namespace {
// The field names serve twice: as property names on MemberPreference and as keys of the JSON sent
// to the server, so both sides must know them.
struct Kind
{
    int id;
    const char *labelKey; // null: no row
    const char *device;
    const char *email; // null: no e-mail
};
// Rows appear in this order. Kind 5 has no label, so four rows are built, yet devicePreference(5)
// still finds its field.
constexpr Kind kKinds[] = {
    { 1, "TRIVIA.QUESTIONS", "trivia_question_device", "trivia_question_email" },
    { 2, "MATCH.REMINDERS", "match_reminder_device", "match_reminder_email" },
    { 3, "NEW.MATCH.REPORTS", "new_report_device", "new_report_email" },
    { 4, "MATCH.EVENTS", "match_event_device", nullptr },
    { 5, nullptr, "match_comment_device", nullptr },
};

// Null for an id not in the table; the preference lookups turn that into a null string, on which
// the change handlers stop.
const Kind *kind(int id)
{
    for (const Kind &k : kKinds) {
        if (k.id == id)
            return &k;
    }
    return nullptr;
}
} // namespace

NotificationSettingsView::NotificationSettingsView(QObject *parent)
    : View(parent)
{
}

QString NotificationSettingsView::devicePreference(int id)
{
    const Kind *k = kind(id);
    return k ? QString::fromLatin1(k->device) : QString();
}

QString NotificationSettingsView::emailPreference(int id)
{
    const Kind *k = kind(id);
    return k && k->email ? QString::fromLatin1(k->email) : QString();
}

// For example, match_event_device with 0 gives {"match_event_device":0}.
QString NotificationSettingsView::updateText(const QString &field, int value)
{
    return QString::fromUtf8(QJsonDocument(QJsonObject { { field, value } }).toJson(QJsonDocument::Compact));
}

QVariantList NotificationSettingsView::itemObjects() const
{
    QVariantList out;
    out.reserve(m_items.size());
    for (NotificationSettingRow *row : m_items)
        out.append(QVariant::fromValue(row));
    return out;
}

void NotificationSettingsView::onActivate()
{
    load();
}

void NotificationSettingsView::setListVisible(bool visible)
{
    if (m_listVisible == visible)
        return;
    m_listVisible = visible;
    emit listVisibleChanged();
}

// The list is hidden until the values arrive, so no switch can be seen in an outdated state. A
// failed load leaves it hidden.
void NotificationSettingsView::load()
{
    setBusy(true);
    setListVisible(false);
    api()
        ->getMemberPreferences(session()->apiToken())
        ->onResult(this, [this](const Ref<MemberPreference> &preferences) { arrived(preferences); })
        ->onFault(this, [this](const services::Fault &f) {
            qCDebug(lcNotificationSettings) << "preferences not loaded:" << f.kind;
            fault();
        });
}

void NotificationSettingsView::arrived(const Ref<MemberPreference> &preferences)
{
    if (!preferences) {
        fault();
        return;
    }
    m_mp = preferences;
    // A good load allows the next failure its one reload again.
    m_failed = false;
    // The look's delegates may still hold the rows shown before; only the
    // generation before those goes.
    qDeleteAll(m_retired);
    m_retired = m_items;
    m_items.clear();
    for (const Kind &k : kKinds) {
        if (!k.labelKey)
            continue;
        // A kind without e-mail hands its row an invalid QVariant, which keeps it distinct from an
        // e-mail switch that is off.
        const QVariant email = k.email ? m_mp->property(k.email) : QVariant();
        m_items.append(new NotificationSettingRow(
            k.id, QString::fromLatin1(k.labelKey), email, m_mp->property(k.device).toInt(), this));
    }
    emit itemsChanged();
    setBusy(false);
    setListVisible(true);
}

void NotificationSettingsView::deviceChanged(int id, int value)
{
    const QString field = devicePreference(id);
    // Stops for an unknown id, and for a change reported before any preferences have been loaded.
    if (field.isNull() || !m_mp)
        return;
    // The local copy is changed before the server has agreed; if the change fails, the reload
    // started by fault() replaces the whole copy.
    m_mp->setProperty(field.toLatin1().constData(), value);
    send(field, value);
    log(QStringLiteral("NotificationSettingsView device changed %1 %2").arg(id).arg(value));
}

// Works like deviceChanged(), but also ignores known kinds that have no e-mail field, such as 4
// and 5.
void NotificationSettingsView::emailChanged(int id, int value)
{
    const QString field = emailPreference(id);
    if (field.isNull() || !m_mp)
        return;
    m_mp->setProperty(field.toLatin1().constData(), value);
    send(field, value);
    log(QStringLiteral("NotificationSettingsView email changed %1 %2").arg(id).arg(value));
}

void NotificationSettingsView::send(const QString &field, int value)
{
    api()
        ->updateMemberPreferences(session()->apiToken(), updateText(field, value))
        ->onResult(this,
            [this](const Ref<Response> &response) {
                // A refusal leaves the switch showing what was not stored.
                if (!response || !response->isSuccess())
                    fault();
            })
        ->onFault(this, [this](const services::Fault &f) {
            qCDebug(lcNotificationSettings) << "preference not sent:" << f.kind;
            fault();
        });
}

// A refused change sets m_failed and reloads. If that load works, arrived() clears the flag; if it
// fails too, this runs again with the flag set and only shows the dialog, so a dead connection
// does not cause an endless chain of loads.
void NotificationSettingsView::fault()
{
    // Comes before load(), which sets the busy state again for the reload.
    setBusy(false);
    PopUpComponent::showDialog(Messages::somethingWentWrongLower);
    if (!m_failed) {
        m_failed = true;
        load();
    }
    log(QStringLiteral("NotificationSettingsView getPrefsFail"));
}

void NotificationSettingsView::backPressed()
{
    if (navigator())
        navigator()->popView();
}
