#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// One kind of notification on the preferences screen: its number, its label and
// the stored values of its two channels (e-mail absent for a kind without one).
class NotificationSettingRow : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("rows are built by their screen")
    Q_PROPERTY(int id READ id CONSTANT)
    Q_PROPERTY(QString label READ label CONSTANT)
    Q_PROPERTY(QVariant email READ email CONSTANT)
    Q_PROPERTY(int device READ device CONSTANT)
public:
    NotificationSettingRow(int id, const QString &label, const QVariant &email, int device, QObject *parent)
        : QObject(parent)
        , m_id(id)
        , m_label(label)
        , m_email(email)
        , m_device(device)
    {
    }

    int id() const { return m_id; }
    QString label() const { return m_label; }
    // 0 or 1; invalid when the kind has no e-mail.
    QVariant email() const { return m_email; }
    int device() const { return m_device; }

private:
    int m_id;
    QString m_label;
    QVariant m_email;
    int m_device;
};
