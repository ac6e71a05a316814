#pragma once

#include <QList>
#include <QString>

#include <optional>

// The fixed texts of the About pages, the same in every language: the
// introduction and the eleven topics, each with its heading and its page in the
// small HTML the pages show.
namespace AboutPages {

struct Topic
{
    QString tag;
    QString heading;
    QString html;
};

QString introduction();
QList<Topic> topics();
// The topic of that tag, or none for a tag outside the eleven.
std::optional<Topic> topic(const QString &tag);
// The page of that tag, or empty for a tag outside the eleven.
QString page(const QString &tag);

// The version the application declares.
QString applicationVersion();
// The About screen's heading and the pages' version line.
QString heading();
QString versionLine();
// Opens a link of an About text: web pages, e-mail and telephone only.
void openLink(const QString &link);

} // namespace AboutPages
