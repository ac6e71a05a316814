#pragma once

#include "LocalizedStrings.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// One kind of notification on the preferences screen: its number, its label (a
// key of the strings table, so the look follows the language) and the stored
// values of its two channels (e-mail absent for a kind without one).
class NotificationSettingRow : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("rows are built by their screen")
    Q_PROPERTY(int id READ id CONSTANT)
    Q_PROPERTY(QString labelKey READ labelKey CONSTANT)
    Q_PROPERTY(QVariant email READ email CONSTANT)
    Q_PROPERTY(int device READ device CONSTANT)
public:
    NotificationSettingRow(int id, const QString &labelKey, const QVariant &email, int device, QObject *parent)
        : QObject(parent)
        , m_id(id)
        , m_labelKey(labelKey)
        , m_email(email)
        , m_device(device)
    {
    }

    int id() const { return m_id; }
    QString labelKey() const { return m_labelKey; }
    // The label in the language of the moment.
    QString label() const { return LocalizedStrings::getString(m_labelKey); }
    // 0 or 1; invalid when the kind has no e-mail.
    QVariant email() const { return m_email; }
    int device() const { return m_device; }

private:
    int m_id;
    QString m_labelKey;
    QVariant m_email;
    int m_device;
};
