#pragma once

#include "UrlOpener.h"

#include <QList>
#include <QSet>

// Records what would have been opened; schemes a test marks as unhandled fail like a missing store app.
class FakeUrlOpener : public UrlOpener
{
public:
    bool openUrl(const QUrl &url) override
    {
        if (!isAllowed(url) || m_unhandledSchemes.contains(url.scheme().toLower()))
            return false;
        m_opened.append(url);
        return true;
    }

    void setUnhandledScheme(const QString &scheme) { m_unhandledSchemes.insert(scheme.toLower()); }
    const QList<QUrl> &openedUrls() const { return m_opened; }
    void clear() { m_opened.clear(); }

private:
    QList<QUrl> m_opened;
    QSet<QString> m_unhandledSchemes;
};
