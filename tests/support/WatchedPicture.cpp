/*
 * Saves a small picture and has Linux's inotify report when it is opened or read; if a step fails,
 * m_watch stays negative and isValid() is false.
 */
#include "WatchedPicture.h"

#include <QFile>
#include <QImage>

#include <sys/inotify.h>
#include <unistd.h>

WatchedPicture::WatchedPicture()
    : m_path(m_folder.filePath(QStringLiteral("hostname.png")))
{
    QImage picture(48, 48, QImage::Format_RGB32);
    picture.fill(Qt::red);
    if (!m_folder.isValid() || !picture.save(m_path))
        return;
    m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // Added after saving, so the picture's own writing is not reported.
    if (m_fd >= 0)
        m_watch = ::inotify_add_watch(m_fd, QFile::encodeName(m_path).constData(), IN_OPEN | IN_ACCESS);
}

WatchedPicture::~WatchedPicture()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool WatchedPicture::opened() const
{
    // Reading takes the events out of the queue; with none there, the non-blocking descriptor
    // returns at once.
    char events[4096];
    return m_fd >= 0 && ::read(m_fd, events, sizeof events) > 0;
}
