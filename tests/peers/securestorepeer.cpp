// A second process for the encrypted store's tests: it opens the store on the
// folders given, says "ready", waits until the gate file is unlocked (so that
// every peer goes at the same moment), then seals one item.
//   securestorepeer <data folder> <key folder> <item name> <value> <gate file>
#include "DesktopSecureStore.h"

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

int main(int argc, char *argv[])
{
    if (argc != 6)
        return 2;
    DesktopSecureStore store(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    const int gate = ::open(argv[5], O_RDONLY | O_CLOEXEC);
    if (gate < 0)
        return 2;
    std::puts("ready");
    std::fflush(stdout);
    if (::flock(gate, LOCK_SH) != 0)
        return 2;
    return store.setItem(QString::fromLocal8Bit(argv[3]), QByteArray(argv[4])) ? 0 : 1;
}
