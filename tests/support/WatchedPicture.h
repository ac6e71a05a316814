#pragma once

#include <QString>
#include <QTemporaryDir>
#include <QUrl>

// A small picture on this machine, in a folder of its own, that a test can see
// being opened (by anyone, while it lives; Linux): the target of a redirect that
// must not be followed.
class WatchedPicture
{
public:
    WatchedPicture();
    ~WatchedPicture();
    WatchedPicture(const WatchedPicture &) = delete;
    WatchedPicture &operator=(const WatchedPicture &) = delete;

    bool isValid() const { return m_watch >= 0; }
    QString path() const { return m_path; }
    QUrl url() const { return QUrl::fromLocalFile(m_path); }
    // Whether it was opened or read since it was made, or since the last call.
    bool opened() const;

private:
    QTemporaryDir m_folder;
    QString m_path;
    int m_fd = -1;
    int m_watch = -1;
};
