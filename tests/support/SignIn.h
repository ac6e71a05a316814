#pragma once

#include "AppWindow.h"
#include "Member.h"
#include "TestEnvironment.h"

#include <QString>

class Kestrana;

// Being signed in without walking through the login screen.
namespace signin {
// A member as the profile answer would give one: a name, stars and a time zone.
Ref<Member> member(int pointsNet = 1120);
// A fresh token of the development server and that member in the session, in
// the development league; the server's request log cleared.
void signIn(TestEnvironment &env, int pointsNet = 1120);
// The two languages of the looks, as a test's _data table (column "locale").
void addLocaleRows();
// In that language, signed in, and on the landing screen once it has settled.
bool landIn(TestEnvironment &env, Kestrana *app, const QString &locale);

// The application's real window, started, signed in and landed in a language.
struct LandedWindow : looks::AppWindow
{
    // False when the window did not show or the landing screen did not settle.
    bool open(const QString &locale);
};
} // namespace signin
