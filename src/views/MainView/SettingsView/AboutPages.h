#pragma once

#include <QList>
#include <QString>

#include <optional>

// The fixed texts of the About pages, in the two languages of the app: the
// introduction and the eleven topics, each with its heading and its page in the
// small HTML the pages show.
namespace AboutPages {

struct Topic
{
    QString tag;
    QString heading;
    QString html;
};

// "id_ID" gives the Indonesian texts; every other locale the English ones.
QString introduction(const QString &locale);
QList<Topic> topics(const QString &locale);
// The topic of that tag, or none for a tag outside the eleven.
std::optional<Topic> topic(const QString &locale, const QString &tag);
// The page of that tag, or empty for a tag outside the eleven.
QString page(const QString &locale, const QString &tag);

// The version the application declares.
QString applicationVersion();
// The language the About texts are shown in: the first of the strings' locales.
QString textLocale();
// Opens a link of an About text: web pages, e-mail and telephone only.
void openLink(const QString &link);

} // namespace AboutPages
