#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// One friend of the member on the social network, as the friends query answers
// it, with facebookId (the id the invitation is addressed to) equal to uid.
class FacebookFriend : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("friends come from the friends query")
    Q_PROPERTY(QString uid READ uid WRITE setUid NOTIFY uidChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString pic_square READ pic_square WRITE setPic_square NOTIFY pic_squareChanged)
    Q_PROPERTY(QString facebookId READ facebookId WRITE setFacebookId NOTIFY facebookIdChanged)
public:
    explicit FacebookFriend(QObject *parent = nullptr);

    // A row of the query's answer. The uid is kept as the exact decimal text of
    // its 64-bit value; an id that is no positive whole number gives an empty uid.
    static FacebookFriend *fromRow(const QVariantMap &row, QObject *parent);
    static QString idText(const QVariant &value);

    QString uid() const { return m_uid; }
    void setUid(const QString &uid);
    QString name() const { return m_name; }
    void setName(const QString &name);
    QString pic_square() const { return m_pic_square; }
    void setPic_square(const QString &picture);
    QString facebookId() const { return m_facebookId; }
    void setFacebookId(const QString &id);

Q_SIGNALS:
    void uidChanged();
    void nameChanged();
    void pic_squareChanged();
    void facebookIdChanged();

private:
    QString m_uid;
    QString m_name;
    QString m_pic_square;
    QString m_facebookId;
};
