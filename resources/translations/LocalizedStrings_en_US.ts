<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="en_US">
<context>
    <name></name>
    <message id="CHECKING.WITH.FACEBOOK">
        <source>Checking with Facebook...</source>
        <translation>Checking with Facebook...</translation>
    </message>
    <message id="LOGGING.IN.TO.KESTRANA">
        <source>Logging in to Kestrana...</source>
        <translation>Logging in to Kestrana...</translation>
    </message>
    <message id="GETTING.READY">
        <source>Getting ready...</source>
        <translation>Getting ready...</translation>
    </message>
    <message id="INVITE">
        <source>Invite</source>
        <translation>Invite</translation>
    </message>
    <message id="LOGGED.IN">
        <source>Logged in</source>
        <translation>Logged in</translation>
    </message>
    <message id="MATCHES">
        <source>Matches</source>
        <translation>Matches</translation>
    </message>
    <message id="UPDATES">
        <source>Updates</source>
        <translation>Updates</translation>
    </message>
    <message id="MATCH.STATS">
        <source>Match Stats</source>
        <translation>Match Stats</translation>
    </message>
    <message id="PRIZES">
        <source>Prizes</source>
        <translation>Prizes</translation>
    </message>
    <message id="SETTINGS">
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message id="ABOUT">
        <source>About</source>
        <translation>About</translation>
    </message>
    <message id="ABOUT.VERSION">
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message id="BACK">
        <source>Back</source>
        <translation>Back</translation>
    </message>
    <message id="MATCH.IN.PROGRESS">
        <source>Match in progress</source>
        <translation>Match in progress</translation>
    </message>
    <message id="END.OF.MATCH">
        <source>End of match</source>
        <translation>End of match</translation>
    </message>
    <message id="PREDICT">
        <source>Predict</source>
        <translation>Predict</translation>
    </message>
    <message id="NOT.ENOUGH.STARS.YOU.PLACED">
        <source>Not enough stars. You placed</source>
        <translation>Not enough stars. You placed</translation>
    </message>
    <message id="STARS">
        <source>stars</source>
        <translation>stars</translation>
    </message>
    <message id="YOU.HAVE">
        <source>You have</source>
        <translation>You have</translation>
    </message>
    <message id="REMAINING">
        <source>remaining</source>
        <translation>remaining</translation>
    </message>
    <message id="CANNOT.BET.0.STAR">
        <source>You cannot bet 0 stars.</source>
        <translation>You cannot bet 0 stars.</translation>
    </message>
    <message id="MY.PROFILE">
        <source>My Profile</source>
        <translation>My Profile</translation>
    </message>
    <message id="NOTIFICATION.SETTINGS">
        <source>Notification Settings</source>
        <translation>Notification Settings</translation>
    </message>
    <message id="TIMEZONE.SETTINGS">
        <source>Time Zone Settings</source>
        <translation>Time Zone Settings</translation>
    </message>
    <message id="LANGUAGE">
        <source>Language</source>
        <translation>Language</translation>
    </message>
    <message id="RATE.OUR.APP">
        <source>Rate Our App</source>
        <translation>Rate Our App</translation>
    </message>
    <message id="FEEDBACK">
        <source>Feedback</source>
        <translation>Feedback</translation>
    </message>
    <message id="INVITE.FRIENDS">
        <source>Invite Friends</source>
        <translation>Invite Friends</translation>
    </message>
    <message id="INVITE.FRIENDS.INTRO">
        <source>Friends of yours who do not play Kestrana yet. Invite them and predict the matches together.</source>
        <translation>Friends of yours who do not play Kestrana yet. Invite them and predict the matches together.</translation>
    </message>
    <message id="INVITE.FRIENDS.NONE">
        <source>All your friends already play Kestrana.</source>
        <translation>All your friends already play Kestrana.</translation>
    </message>
    <message id="FACEBOOK.SETTINGS">
        <source>Facebook Settings</source>
        <translation>Facebook Settings</translation>
    </message>
    <message id="TRIVIA.QUESTIONS">
        <source>Trivia Questions</source>
        <translation>Trivia Questions</translation>
    </message>
    <message id="TWITTER.ACCOUNT">
        <source>Twitter account</source>
        <translation>Twitter account</translation>
    </message>
    <message id="TWITTER.CONNECT">
        <source>Connect</source>
        <translation>Connect</translation>
    </message>
    <message id="TWITTER.CONNECT.HINT">
        <source>Connect your Twitter account to share your predictions with your followers.</source>
        <translation>Connect your Twitter account to share your predictions with your followers.</translation>
    </message>
    <message id="TWITTER.LOGOUT">
        <source>Log out</source>
        <translation>Log out</translation>
    </message>
    <message id="TWITTER.SETTINGS">
        <source>Twitter settings</source>
        <translation>Twitter settings</translation>
    </message>
    <message id="MATCH.REMINDERS">
        <source>Match Reminders</source>
        <translation>Match Reminders</translation>
    </message>
    <message id="NEW.MATCH.REPORTS">
        <source>New Match Reports</source>
        <translation>New Match Reports</translation>
    </message>
    <message id="MATCH.EVENTS">
        <source>Match Events</source>
        <translation>Match Events</translation>
    </message>
    <message id="SELECT.LANGUAGE">
        <source>Select Language</source>
        <translation>Select Language</translation>
    </message>
    <message id="SELECT.LEAGUE">
        <source>Select league</source>
        <translation>Select league</translation>
    </message>
    <message id="SELECT.LEAGUE.BUTTON">
        <source>Select</source>
        <translation>Select</translation>
    </message>
    <message id="SELECT.LEAGUE.LABEL">
        <source>Choose the league whose matches you want to predict.</source>
        <translation>Choose the league whose matches you want to predict.</translation>
    </message>
    <message id="SUBJECT.REQUIRED">
        <source>Please enter a subject.</source>
        <translation>Please enter a subject.</translation>
    </message>
    <message id="FEEDBACK.MESSAGE.REQUIRED">
        <source>Please enter your message.</source>
        <translation>Please enter your message.</translation>
    </message>
    <message id="SUBMITTING">
        <source>Submitting</source>
        <translation>Submitting</translation>
    </message>
</context>
</TS>
