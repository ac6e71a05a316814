/*
 * Builds friend objects from query rows and normalises their ids to decimal text, whatever variant
 * type the id arrives in. Later changes go through setters that signal only when the value
 * differs.
 */
#include "FacebookFriend.h"

#include "Helpers.h"

#include <QRegularExpression>

FacebookFriend::FacebookFriend(QObject *parent)
    : QObject(parent)
{
}

QString FacebookFriend::idText(const QVariant &value)
{
    // Ids are positive whole numbers; anything else is no friend to address.
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        return value.toLongLong() > 0 ? QString::number(value.toLongLong()) : QString();
    // Unsigned values are read separately, since one above the signed 64-bit maximum would turn
    // negative in the branch above.
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return value.toULongLong() > 0 ? QString::number(value.toULongLong()) : QString();
    case QMetaType::QString: {
        // Takes 1 to 20 digits with no leading zero: " 42 " is trimmed and gives "42", while "042"
        // and "-5" give an empty id.
        static const QRegularExpression digits(QStringLiteral("^[1-9][0-9]{0,19}$"));
        const QString text = value.toString().trimmed();
        return digits.match(text).hasMatch() ? text : QString();
    }
    case QMetaType::Double: {
        // Only a double that still holds every digit of the id is taken.
        const double d = value.toDouble();
        constexpr double kExactLimit = 9007199254740992.0; // 2^53
        // The range is tested first so that the cast to qint64 fits; then 12.5 fails because it
        // casts to 12.
        if (d >= 1 && d <= kExactLimit && d == double(qint64(d)))
            return QString::number(qint64(d));
        return {};
    }
    default:
        return {};
    }
}

FacebookFriend *FacebookFriend::fromRow(const QVariantMap &row, QObject *parent)
{
    // The parent owns the new object; with a null parent, the caller must delete it.
    auto *f = new FacebookFriend(parent);
    f->m_uid = idText(row.value(QStringLiteral("uid")));
    f->m_name = row.value(QStringLiteral("name")).toString();
    // Pictures only from web addresses.
    f->m_pic_square = Helpers::webPicture({ row.value(QStringLiteral("pic_square")).toString() });
    // Equal only at this point: setUid and setFacebookId later change their own field alone.
    f->m_facebookId = f->m_uid;
    return f;
}

void FacebookFriend::setUid(const QString &uid)
{
    if (m_uid == uid)
        return;
    m_uid = uid;
    emit uidChanged();
}

void FacebookFriend::setName(const QString &name)
{
    if (m_name == name)
        return;
    m_name = name;
    emit nameChanged();
}

void FacebookFriend::setPic_square(const QString &picture)
{
    if (m_pic_square == picture)
        return;
    m_pic_square = picture;
    emit pic_squareChanged();
}

void FacebookFriend::setFacebookId(const QString &id)
{
    if (m_facebookId == id)
        return;
    m_facebookId = id;
    emit facebookIdChanged();
}
