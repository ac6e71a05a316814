<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="id_ID" sourcelanguage="en_US">
<context>
    <name></name>
    <message id="CHECKING.WITH.FACEBOOK">
        <source>Checking with Facebook...</source>
        <translation>Memeriksa dengan Facebook...</translation>
    </message>
    <message id="LOGGING.IN.TO.KESTRANA">
        <source>Logging in to Kestrana...</source>
        <translation>Masuk ke Kestrana...</translation>
    </message>
    <message id="GETTING.READY">
        <source>Getting ready...</source>
        <translation>Bersiap-siap...</translation>
    </message>
    <message id="INVITE">
        <source>Invite</source>
        <translation>Undang</translation>
    </message>
    <message id="LOGGED.IN">
        <source>Logged in</source>
        <translation>Berhasil masuk</translation>
    </message>
    <message id="MATCHES">
        <source>Matches</source>
        <translation>Pertandingan</translation>
    </message>
    <message id="UPDATES">
        <source>Updates</source>
        <translation>Kabar Terbaru</translation>
    </message>
    <message id="MATCH.STATS">
        <source>Match Stats</source>
        <translation>Statistik Pertandingan</translation>
    </message>
    <message id="PRIZES">
        <source>Prizes</source>
        <translation>Hadiah</translation>
    </message>
    <message id="SETTINGS">
        <source>Settings</source>
        <translation>Pengaturan</translation>
    </message>
    <message id="ABOUT">
        <source>About</source>
        <translation>Tentang</translation>
    </message>
    <message id="ABOUT.VERSION">
        <source>Version</source>
        <translation>Versi</translation>
    </message>
    <message id="BACK">
        <source>Back</source>
        <translation>Kembali</translation>
    </message>
    <message id="MATCH.IN.PROGRESS">
        <source>Match in progress</source>
        <translation>Pertandingan sedang berlangsung</translation>
    </message>
    <message id="END.OF.MATCH">
        <source>End of match</source>
        <translation>Pertandingan selesai</translation>
    </message>
    <message id="PREDICT">
        <source>Predict</source>
        <translation>Tebak</translation>
    </message>
    <message id="NOT.ENOUGH.STARS.YOU.PLACED">
        <source>Not enough stars. You placed</source>
        <translation>Bintang tidak cukup. Anda memasang</translation>
    </message>
    <message id="STARS">
        <source>stars</source>
        <translation>bintang</translation>
    </message>
    <message id="YOU.HAVE">
        <source>You have</source>
        <translation>Anda memiliki</translation>
    </message>
    <message id="REMAINING">
        <source>remaining</source>
        <translation>tersisa</translation>
    </message>
    <message id="CANNOT.BET.0.STAR">
        <source>You cannot bet 0 stars.</source>
        <translation>Anda tidak dapat memasang 0 bintang.</translation>
    </message>
    <message id="MY.PROFILE">
        <source>My Profile</source>
        <translation>Profil Saya</translation>
    </message>
    <message id="NOTIFICATION.SETTINGS">
        <source>Notification Settings</source>
        <translation>Pengaturan Notifikasi</translation>
    </message>
    <message id="TIMEZONE.SETTINGS">
        <source>Time Zone Settings</source>
        <translation>Pengaturan Zona Waktu</translation>
    </message>
    <message id="LANGUAGE">
        <source>Language</source>
        <translation>Bahasa</translation>
    </message>
    <message id="RATE.OUR.APP">
        <source>Rate Our App</source>
        <translation>Beri Nilai Aplikasi Kami</translation>
    </message>
    <message id="FEEDBACK">
        <source>Feedback</source>
        <translation>Masukan</translation>
    </message>
    <message id="INVITE.FRIENDS">
        <source>Invite Friends</source>
        <translation>Undang Teman</translation>
    </message>
    <message id="INVITE.FRIENDS.INTRO">
        <source>Friends of yours who do not play Kestrana yet. Invite them and predict the matches together.</source>
        <translation>Teman Anda yang belum bermain Kestrana. Undang mereka dan tebak pertandingan bersama.</translation>
    </message>
    <message id="INVITE.FRIENDS.NONE">
        <source>All your friends already play Kestrana.</source>
        <translation>Semua teman Anda sudah bermain Kestrana.</translation>
    </message>
    <message id="FACEBOOK.SETTINGS">
        <source>Facebook Settings</source>
        <translation>Pengaturan Facebook</translation>
    </message>
    <message id="TRIVIA.QUESTIONS">
        <source>Trivia Questions</source>
        <translation>Pertanyaan Kuis</translation>
    </message>
    <message id="TWITTER.ACCOUNT">
        <source>Twitter account</source>
        <translation>Akun Twitter</translation>
    </message>
    <message id="TWITTER.CONNECT">
        <source>Connect</source>
        <translation>Hubungkan</translation>
    </message>
    <message id="TWITTER.CONNECT.HINT">
        <source>Connect your Twitter account to share your predictions with your followers.</source>
        <translation>Hubungkan akun Twitter Anda untuk membagikan tebakan Anda kepada pengikut Anda.</translation>
    </message>
    <message id="TWITTER.LOGOUT">
        <source>Log out</source>
        <translation>Keluar</translation>
    </message>
    <message id="TWITTER.SETTINGS">
        <source>Twitter settings</source>
        <translation>Pengaturan Twitter</translation>
    </message>
    <message id="MATCH.REMINDERS">
        <source>Match Reminders</source>
        <translation>Pengingat Pertandingan</translation>
    </message>
    <message id="NEW.MATCH.REPORTS">
        <source>New Match Reports</source>
        <translation>Laporan Pertandingan Baru</translation>
    </message>
    <message id="MATCH.EVENTS">
        <source>Match Events</source>
        <translation>Kejadian Pertandingan</translation>
    </message>
    <message id="SELECT.LANGUAGE">
        <source>Select Language</source>
        <translation>Pilih Bahasa</translation>
    </message>
    <message id="SELECT.LEAGUE">
        <source>Select league</source>
        <translation>Pilih liga</translation>
    </message>
    <message id="SELECT.LEAGUE.BUTTON">
        <source>Select</source>
        <translation>Pilih</translation>
    </message>
    <message id="SELECT.LEAGUE.LABEL">
        <source>Choose the league whose matches you want to predict.</source>
        <translation>Pilih liga yang pertandingannya ingin Anda tebak.</translation>
    </message>
    <message id="SUBJECT.REQUIRED">
        <source>Please enter a subject.</source>
        <translation>Silakan isi subjek.</translation>
    </message>
    <message id="FEEDBACK.MESSAGE.REQUIRED">
        <source>Please enter your message.</source>
        <translation>Silakan isi pesan Anda.</translation>
    </message>
    <message id="SUBMITTING">
        <source>Submitting</source>
        <translation>Mengirim</translation>
    </message>
</context>
</TS>
