#pragma once

#include <QStringList>
#include <QString>

// Every screen that code opens by name, declared once. A name resolves to its
// screen class through ViewStack::viewClass().
//
// Adding a screen is one line at its alphabetical place:  X(MyNewView)
// Code then names it Screens::MyNewView. tst_screens checks that every name
// resolves to a screen class whose look exists, and that no code spells a
// screen's name outside this table.
#define KESTRANA_SCREENS(X)                                                                                            \
    X(AboutDetailView)                                                                                                 \
    X(AboutView)                                                                                                       \
    X(BuyPointsView)                                                                                                   \
    X(ChooseScoreView)                                                                                                 \
    X(EditProfileView)                                                                                                 \
    X(FacebookSettingsView)                                                                                            \
    X(FeaturedMatchView)                                                                                               \
    X(FeedbackView)                                                                                                    \
    X(InviteFriendsView)                                                                                               \
    X(LanguageView)                                                                                                    \
    X(LoginView)                                                                                                       \
    X(MatchEventDetailView)                                                                                            \
    X(MatchReportDetailedView)                                                                                         \
    X(MatchReportListView)                                                                                             \
    X(MyProfileView)                                                                                                   \
    X(NotificationSettingsView)                                                                                        \
    X(PredictEventsView)                                                                                               \
    X(PrizesView)                                                                                                      \
    X(ScoreStatsView)                                                                                                  \
    X(SettingsView)                                                                                                    \
    X(SideMenuView)                                                                                                    \
    X(TriviaDetailView)                                                                                                \
    X(VADTeamStatsListView)                                                                                            \
    X(WelcomeView)

namespace Screens {

#define KESTRANA_SCREEN_NAME(name) inline const QString name = QStringLiteral(#name);
KESTRANA_SCREENS(KESTRANA_SCREEN_NAME)
#undef KESTRANA_SCREEN_NAME

// Every name of the table, in its order.
const QStringList &table();

} // namespace Screens
