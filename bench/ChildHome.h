#pragma once

#include <QByteArray>
#include <QTemporaryDir>

#include <cstdlib>

// The programs a benchmark starts keep their settings, caches and runtime files
// in a folder of their own, gone with this object; without a display they use
// the offscreen platform.
class ChildHome
{
public:
    ChildHome()
    {
        const QByteArray root = m_dir.path().toLocal8Bit();
        setenv("XDG_CONFIG_HOME", (root + "/config").constData(), 1);
        setenv("XDG_DATA_HOME", (root + "/data").constData(), 1);
        setenv("XDG_CACHE_HOME", (root + "/cache").constData(), 1);
        setenv("XDG_RUNTIME_DIR", root.constData(), 1);
        if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }

private:
    QTemporaryDir m_dir;
};
