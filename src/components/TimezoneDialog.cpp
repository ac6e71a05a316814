/*
 * Lets a member pick a time zone from the server's list and sends the choice back. showDialog
 * keeps one dialog in g_dialog and starts load; zonesArrived fills the list and preselects an
 * entry; onOK sends the selected zone and, on success, stores it in the session's member and
 * closes. The answers come through handlers bound to the dialog, which may have been reopened or
 * closed by then: loadings are told apart by m_load, and closing depends on g_dialog.
 */
#include "TimezoneDialog.h"

#include "Config.h"
#include "Member.h"
#include "Messages.h"
#include "PopUpComponent.h"
#include "Response.h"
#include "Timezone.h"
#include "services/kestrana/Kestrana.h"

#include <QDateTime>
#include <QPointer>

namespace {
// Turns null by itself if the dialog is deleted through its parent, so the next showDialog builds
// a new one.
QPointer<TimezoneDialog> g_dialog;

std::function<int()> g_offsetSource;

} // namespace

TimezoneDialog::TimezoneDialog(QObject *parent)
    : ModalDialog(parent)
{
}

TimezoneDialog *TimezoneDialog::dialog()
{
    return g_dialog;
}

TimezoneDialog *TimezoneDialog::showDialog(
    services::Kestrana *api, Config *session, const Timers *timers, CloseHandler closeHandler)
{
    if (!g_dialog)
        g_dialog = new TimezoneDialog(PopUpManager::instance());
    TimezoneDialog *d = g_dialog;
    // Set before load, which reads them. A reused dialog takes over the new caller's values.
    d->m_kestrana = api;
    d->m_session = session;
    d->m_timers = timers;
    d->m_closeHandler = std::move(closeHandler);
    d->load();
    d->open();
    return d;
}

void TimezoneDialog::closeDialog()
{
    TimezoneDialog *d = g_dialog;
    if (!d)
        return;
    // Forgotten before closing, so a close call made meanwhile finds another g_dialog and does not
    // enter closeDialog a second time.
    g_dialog = nullptr;
    d->m_selectedTz.reset();
    d->ModalDialog::close();
    // Deleted later because the call can come from one of the dialog's own handlers, such as the
    // answer in onOK.
    d->deleteLater();
}

void TimezoneDialog::close()
{
    if (g_dialog == this)
        closeDialog();
    else
        ModalDialog::close();
}

QString TimezoneDialog::offsetText(int minutesEastOfUtc)
{
    // The sign is split off first, as / and % would give negative parts. For -210 the magnitude is
    // 210, 210 / 60 = 3 and 210 % 60 = 30, so the text is "-0330".
    const int magnitude = minutesEastOfUtc < 0 ? -minutesEastOfUtc : minutesEastOfUtc;
    const QChar sign = minutesEastOfUtc < 0 ? QLatin1Char('-') : QLatin1Char('+');
    return sign
        + QStringLiteral("%1%2")
              .arg(magnitude / 60, 2, 10, QLatin1Char('0'))
              .arg(magnitude % 60, 2, 10, QLatin1Char('0'));
}

int TimezoneDialog::deviceOffsetMinutes(const Timers *timers)
{
    if (g_offsetSource)
        return g_offsetSource();
    // offsetFromUtc counts seconds: 19800 / 60 = 330 minutes. The date of "now" matters, since
    // daylight saving changes the offset.
    return timersNow(timers).toLocalTime().offsetFromUtc() / 60;
}

void TimezoneDialog::setDeviceOffsetSource(std::function<int()> source)
{
    g_offsetSource = std::move(source);
}

QStringList TimezoneDialog::timezoneLabels() const
{
    QStringList out;
    out.reserve(m_timezones.size());
    for (const auto &zone : m_timezones)
        out.append(QStringLiteral("GMT") + zone->label() + QLatin1Char(' ') + zone->name());
    return out;
}

void TimezoneDialog::setSelectedIndex(int index)
{
    // An index outside the list means no selection: with 5 zones, both 5 and -2 become -1.
    if (index < -1 || index >= m_timezones.size())
        index = -1;
    if (m_selectedIndex == index)
        return;
    m_selectedIndex = index;
    emit selectedIndexChanged();
}

void TimezoneDialog::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

void TimezoneDialog::load()
{
    Config *config = m_session;
    setBusy(true);
    // Only the latest loading's answer is shown when the dialog is reopened while one is out.
    const quint64 load = ++m_load;
    if (!m_kestrana || !config) {
        setBusy(false);
        return;
    }
    m_kestrana->getTimezones(config->apiToken())
        ->onResult(this,
            [this, load](const ValueObjectListRef &list) {
                if (load == m_load)
                    zonesArrived(list);
            })
        ->onFault(this, [this, load](const services::Fault &) {
            if (load != m_load)
                return;
            setBusy(false);
            QPointer<TimezoneDialog> self(this);
            PopUpComponent::showDialog(Messages::somethingWentWrongLower, -1, [self]() {
                // The notice can outlive the dialog, so it holds a guarded pointer and closes the
                // dialog only while that is still the held one.
                if (self && g_dialog == self)
                    closeDialog();
            });
        });

    const Ref<Member> me = config->me();
    // A null zone, not an empty one, selects matching by offset; zonesArrived makes the same
    // distinction.
    if (!me || me->time_zone().isNull())
        m_strOffset = offsetText(deviceOffsetMinutes(m_timers));
    else
        m_strOffset = QString();
}

void TimezoneDialog::zonesArrived(const ValueObjectListRef &list)
{
    setBusy(false);
    m_timezones.clear();
    if (list) {
        for (int i = 0; i < list->count(); ++i) {
            if (const auto zone = list->valueAs<Timezone>(i))
                m_timezones.append(zone);
        }
    }
    // The old index means nothing in the new list. The labels are announced first and the
    // selection after them, so a look has the entries before it is told which one to show.
    m_selectedIndex = -1;
    emit timezonesChanged();

    const Ref<Member> me = m_session ? m_session->me() : Ref<Member>();
    const QString memberZone = me ? me->time_zone() : QString();
    int index = -1;
    for (int i = 0; i < m_timezones.size() && index < 0; ++i) {
        // The first match wins. A member's zone that is not in the list leaves -1; the offset is
        // not tried instead.
        if (memberZone.isNull() ? m_timezones[i]->label() == m_strOffset : m_timezones[i]->name() == memberZone)
            index = i;
    }
    m_selectedIndex = -2; // force the notice even when the index stays -1
    setSelectedIndex(index);
}

void TimezoneDialog::onOK()
{
    // One update at a time: a second OK while one is out would race it.
    if (m_updating)
        return;
    if (m_selectedIndex < 0 || m_selectedIndex >= m_timezones.size()) {
        closeDialog();
        return;
    }
    m_selectedTz = m_timezones[m_selectedIndex];
    const QString name = m_selectedTz->name();
    // The dialog stays open after a refusal, and clearing m_updating lets OK be pressed again.
    auto refused = [this]() {
        m_updating = false;
        PopUpComponent::showDialog(Messages::somethingWentWrongLower);
    };
    if (!m_kestrana || !m_session) {
        refused();
        return;
    }
    m_updating = true;
    // The name is captured by value, so picking another zone while the request is out does not
    // change what the member gets.
    m_kestrana->updateTimezone(m_session->apiToken(), name)
        ->onResult(this,
            [this, name, refused](const Ref<Response> &response) {
                if (!response || !response->isSuccess()) {
                    refused();
                    return;
                }
                m_updating = false;
                if (const Ref<Member> me = m_session ? m_session->me() : Ref<Member>())
                    me->set_time_zone(name);
                if (g_dialog == this)
                    closeDialog();
            })
        ->onFault(this, [refused](const services::Fault &) { refused(); });
}
