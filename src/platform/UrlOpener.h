#pragma once

#include <QUrl>

// Opens an address in the system browser or store.
class UrlOpener
{
public:
    virtual ~UrlOpener() = default;

    // false when the address is refused or nothing could open it; the caller may then try another.
    virtual bool openUrl(const QUrl &url) = 0;

    // The schemes the application opens: web pages, e-mail, telephone numbers and the two stores.
    static bool isAllowed(const QUrl &url);
};
