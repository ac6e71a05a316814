#include "PlatformLog.h"

Q_LOGGING_CATEGORY(lcPlatform, "kestrana.platform")

void useQuietLogging()
{
    QLoggingCategory::setFilterRules(QStringLiteral("kestrana.*.debug=false\nkestrana.*.info=false"));
}
