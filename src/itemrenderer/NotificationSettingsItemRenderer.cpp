/*
 * Copies a record's stored values into local switch state when the record is set, then lets taps
 * flip that local state and pass the new value on by name. The record is not written back, so a
 * flipped look lasts until a different record is set.
 */
#include "NotificationSettingsItemRenderer.h"

#include "NotificationSettingRow.h"

NotificationSettingsItemRenderer::NotificationSettingsItemRenderer(QObject *parent)
    : QObject(parent)
{
}

void NotificationSettingsItemRenderer::setRecord(NotificationSettingRow *record)
{
    if (m_record == record)
        return;
    m_record = record;
    // Only a stored 1 counts as on, and a null record turns both switches off.
    m_deviceOn = record && record->device() == 1;
    m_hasEmail = record && record->email().isValid();
    m_emailOn = m_hasEmail && record->email().toInt() == 1;
    emit recordChanged();
    emit switchesChanged();
}

void NotificationSettingsItemRenderer::setHost(QObject *host)
{
    if (m_host == host)
        return;
    m_host = host;
    emit hostChanged();
}

void NotificationSettingsItemRenderer::deviceTapped()
{
    m_deviceOn = !m_deviceOn;
    emit switchesChanged();
    tell("deviceChanged", m_deviceOn ? 1 : 0);
}

void NotificationSettingsItemRenderer::emailTapped()
{
    m_emailOn = !m_emailOn;
    emit switchesChanged();
    tell("emailChanged", m_emailOn ? 1 : 0);
}

void NotificationSettingsItemRenderer::tell(const char *callback, int value)
{
    // A destroyed host or record reads as null through its QPointer; the tap then flips the look
    // but tells nobody.
    if (m_host && m_record)
        QMetaObject::invokeMethod(m_host, callback, Q_ARG(int, m_record->id()), Q_ARG(int, value));
}
