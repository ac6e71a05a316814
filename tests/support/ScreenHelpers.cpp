/*
 * Puts a test on the landing screen without a login and reads back what the dialogs and the QML
 * engine say. signInAndLand fills the session in Config before it goes to the main stack, then
 * runs the timers and closes the time-zone dialog. QmlWarnings keeps its list in a variable of the
 * namespace, where the plain handler function can reach it.
 */
#include "ScreenHelpers.h"

#include "Config.h"
#include "DevServer.h"
#include "Member.h"
#include "PopUpComponent.h"
#include "ProgressDialog.h"
#include "TestEnvironment.h"
#include "TimezoneDialog.h"

namespace screens {

Kestrana *signInAndLand(TestEnvironment &env)
{
    Kestrana *app = env.app();
    Config *config = Config::getInstance();
    config->setApiToken(env.server().issueTokenForTests());
    auto me = ValueObject::create<Member>();
    me->set_first_name(QStringLiteral("Alex"));
    me->set_time_zone(QStringLiteral("London"));
    config->setMe(me);
    app->goToMain();
    env.advance(100);
    TimezoneDialog::closeDialog();
    return app;
}

QString messageShown()
{
    PopUpComponent *p = PopUpComponent::dialog();
    // Empty for a closed dialog, but also for an open one without text.
    return p && p->isOpen() ? p->messageText() : QString();
}

QString busyText()
{
    ProgressDialog *d = ProgressDialog::dialog();
    return d && d->isOpen() ? d->messageText() : QString();
}

namespace {
QStringList g_warnings;
QtMessageHandler g_previous = nullptr;

void record(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && (message.contains(QLatin1String(".qml")) || QByteArray(context.category) == "qml"))
        g_warnings.append(message);
    g_previous(type, context, message);
}
} // namespace

QmlWarnings::QmlWarnings()
{
    // The list outlives the object, so what an earlier one collected has to go first.
    g_warnings.clear();
    g_previous = qInstallMessageHandler(record);
}

QmlWarnings::~QmlWarnings()
{
    qInstallMessageHandler(g_previous);
}

QStringList QmlWarnings::warnings() const
{
    return g_warnings;
}

} // namespace screens
