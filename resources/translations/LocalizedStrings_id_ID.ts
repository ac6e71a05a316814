<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="id_ID" sourcelanguage="en_US">
<context>
    <name></name>
    <message id="ABOUT">
        <source>About</source>
        <translation>Tentang</translation>
    </message>
    <message id="BACK">
        <source>Back</source>
        <translation>Kembali</translation>
    </message>
    <message id="BUY.STARS">
        <source>Buy stars</source>
        <translation>Beli bintang</translation>
    </message>
    <message id="CANCEL">
        <source>Cancel</source>
        <translation>Batal</translation>
    </message>
    <message id="CANNOT.BET.0.STAR">
        <source>You cannot bet 0 stars.</source>
        <translation>Anda tidak dapat memasang 0 bintang.</translation>
    </message>
    <message id="CHANGE">
        <source>Change</source>
        <translation>Ubah</translation>
    </message>
    <message id="CHANGE.ANSWER">
        <source>Change answer</source>
        <translation>Ubah jawaban</translation>
    </message>
    <message id="CHECKING.WITH.FACEBOOK">
        <source>Checking with Facebook...</source>
        <translation>Memeriksa dengan Facebook...</translation>
    </message>
    <message id="CHOOSE.TEAM">
        <source>Choose team</source>
        <translation>Pilih tim</translation>
    </message>
    <message id="CHOOSE.YOUR.TEAM">
        <source>Choose your team</source>
        <translation>Pilih tim Anda</translation>
    </message>
    <message id="CHOOSE.YOUR.TIME.ZONE">
        <source>Choose your time zone</source>
        <translation>Pilih zona waktu Anda</translation>
    </message>
    <message id="CONTINUE">
        <source>Continue</source>
        <translation>Lanjutkan</translation>
    </message>
    <message id="COUNT">
        <source>Count</source>
        <translation>Jumlah</translation>
    </message>
    <message id="DAYS.SHORT">
        <source>D</source>
        <translation>H</translation>
    </message>
    <message id="EDIT.PROFILE">
        <source>Edit profile</source>
        <translation>Ubah profil</translation>
    </message>
    <message id="EMAIL">
        <source>E-mail</source>
        <translation>Email</translation>
    </message>
    <message id="END.OF.MATCH">
        <source>End of match</source>
        <translation>Selesai</translation>
    </message>
    <message id="EVENT.PREDICTIONS">
        <source>EVENT PREDICTIONS</source>
        <translation>TEBAKAN KEJADIAN</translation>
    </message>
    <message id="FACEBOOK.SETTINGS">
        <source>Facebook Settings</source>
        <translation>Pengaturan Facebook</translation>
    </message>
    <message id="FAVOURITE.TEAM">
        <source>Favourite team</source>
        <translation>Tim favorit</translation>
    </message>
    <message id="FEEDBACK">
        <source>Feedback</source>
        <translation>Masukan</translation>
    </message>
    <message id="FEEDBACK.MESSAGE.REQUIRED">
        <source>Please enter your message.</source>
        <translation>Silakan isi pesan Anda.</translation>
    </message>
    <message id="FIRST.NAME">
        <source>First name</source>
        <translation>Nama depan</translation>
    </message>
    <message id="FROM">
        <source>From</source>
        <translation>Dari</translation>
    </message>
    <message id="GETTING.READY">
        <source>Getting ready...</source>
        <translation>Bersiap-siap...</translation>
    </message>
    <message id="GO.TO.MATCHES">
        <source>Take me straight to the matches</source>
        <translation>Langsung ke pertandingan</translation>
    </message>
    <message id="HI">
        <source>Hi</source>
        <translation>Hai</translation>
    </message>
    <message id="INVITE">
        <source>Invite</source>
        <translation>Undang</translation>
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
    <message id="LANGUAGE">
        <source>Language</source>
        <translation>Bahasa</translation>
    </message>
    <message id="LAST.NAME">
        <source>Last name</source>
        <translation>Nama belakang</translation>
    </message>
    <message id="LEFT.IN.STOCK">
        <source>left</source>
        <translation>tersisa</translation>
    </message>
    <message id="LOCATION">
        <source>Where you're from</source>
        <translation>Asal Anda</translation>
    </message>
    <message id="LOG.IN">
        <source>Log in</source>
        <translation>Masuk</translation>
    </message>
    <message id="LOG.OUT">
        <source>Log out</source>
        <translation>Keluar</translation>
    </message>
    <message id="LOGGED.IN">
        <source>Logged in</source>
        <translation>Berhasil masuk</translation>
    </message>
    <message id="LOGGING.IN.TO.KESTRANA">
        <source>Logging in to Kestrana...</source>
        <translation>Masuk ke Kestrana...</translation>
    </message>
    <message id="LOGOUT.HINT">
        <source>Logging out ends your Facebook session on this device. Your stars and predictions stay with your account.</source>
        <translation>Keluar mengakhiri sesi Facebook Anda di perangkat ini. Bintang dan prediksi Anda tetap tersimpan di akun Anda.</translation>
    </message>
    <message id="MATCH.CENTRE.EVENTS">
        <source>LIVE</source>
        <translation>LANGSUNG</translation>
    </message>
    <message id="MATCH.CENTRE.RESULTS">
        <source>MY RESULTS</source>
        <translation>HASILKU</translation>
    </message>
    <message id="MATCH.CENTRE.STATS">
        <source>STATS</source>
        <translation>STATISTIK</translation>
    </message>
    <message id="MATCH.EVENTS">
        <source>Match Events</source>
        <translation>Kejadian Pertandingan</translation>
    </message>
    <message id="MATCH.EVENTS.COMING.SOON">
        <source>No events yet. They appear here as the match goes on.</source>
        <translation>Belum ada kejadian. Kejadian muncul di sini selama pertandingan berlangsung.</translation>
    </message>
    <message id="MATCH.IN.PROGRESS">
        <source>Match in progress</source>
        <translation>Berlangsung</translation>
    </message>
    <message id="MATCH.LIST.FOOTER">
        <source>Predict the score, stake your stars and climb the table.</source>
        <translation>Tebak skornya, pasang bintang Anda dan naiki klasemen.</translation>
    </message>
    <message id="MATCH.NOT.STARTED">
        <source>This match has not started yet.</source>
        <translation>Pertandingan ini belum dimulai.</translation>
    </message>
    <message id="MATCH.REMINDERS">
        <source>Match Reminders</source>
        <translation>Pengingat Pertandingan</translation>
    </message>
    <message id="MATCH.STATS">
        <source>Match Stats</source>
        <translation>Statistik Laga</translation>
    </message>
    <message id="MATCHDAY">
        <source>Matchday</source>
        <translation>Hari pertandingan</translation>
    </message>
    <message id="MATCHES">
        <source>Matches</source>
        <translation>Pertandingan</translation>
    </message>
    <message id="MESSAGE">
        <source>Message</source>
        <translation>Pesan</translation>
    </message>
    <message id="MINUTE">
        <source>Minute</source>
        <translation>Menit</translation>
    </message>
    <message id="MULTIPLIER.BOTH">
        <source>Exact score</source>
        <translation>Skor tepat</translation>
    </message>
    <message id="MULTIPLIER.ONE">
        <source>One team's score right</source>
        <translation>Skor satu tim tepat</translation>
    </message>
    <message id="MULTIPLIER.WINNER">
        <source>Right winner</source>
        <translation>Pemenang tepat</translation>
    </message>
    <message id="MY.PROFILE">
        <source>My Profile</source>
        <translation>Profil Saya</translation>
    </message>
    <message id="NEVER.POST.WITHOUT.ASKING">
        <source>We never post anything without asking you.</source>
        <translation>Kami tidak pernah memposting apa pun tanpa izin Anda.</translation>
    </message>
    <message id="NEW.MATCH.REPORTS">
        <source>New Match Reports</source>
        <translation>Laporan Pertandingan Baru</translation>
    </message>
    <message id="NO.KICKOFF.IN.24.HOURS">
        <source>No kick-off in the next 24 hours. Get your predictions in early.</source>
        <translation>Belum ada kick-off dalam 24 jam ke depan. Kirim prediksi Anda lebih awal.</translation>
    </message>
    <message id="NO.MATCHES">
        <source>No matches scheduled right now. Check back soon.</source>
        <translation>Belum ada pertandingan terjadwal. Periksa lagi nanti.</translation>
    </message>
    <message id="NO.PREVIOUS.MATCHES">
        <source>No previous matches yet.</source>
        <translation>Belum ada pertandingan sebelumnya.</translation>
    </message>
    <message id="NO.PRIZES">
        <source>No prizes right now</source>
        <translation>Belum ada hadiah</translation>
    </message>
    <message id="NO.TRIVIA">
        <source>There is no trivia question to show.</source>
        <translation>Tidak ada pertanyaan kuis untuk ditampilkan.</translation>
    </message>
    <message id="NO.UPDATES">
        <source>No updates yet. Pull down to check again.</source>
        <translation>Belum ada kabar terbaru. Tarik ke bawah untuk memeriksa lagi.</translation>
    </message>
    <message id="NOT.ENOUGH.STARS.YOU.PLACED">
        <source>Not enough stars. You placed</source>
        <translation>Bintang tidak cukup. Anda memasang</translation>
    </message>
    <message id="NOTIFICATION.SETTINGS">
        <source>Notification Settings</source>
        <translation>Pengaturan Notifikasi</translation>
    </message>
    <message id="OK">
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message id="PHONE">
        <source>Phone</source>
        <translation>Ponsel</translation>
    </message>
    <message id="PICK.YOUR.CLUB">
        <source>Pick the club you support</source>
        <translation>Pilih klub yang Anda dukung</translation>
    </message>
    <message id="PREDICT">
        <source>Predict</source>
        <translation>Tebak</translation>
    </message>
    <message id="PRIZES">
        <source>Prizes</source>
        <translation>Hadiah</translation>
    </message>
    <message id="PUBLIC.PROFILE.PERMISSION">
        <source>Kestrana would like to use your public profile and e-mail address.</source>
        <translation>Kestrana ingin memakai profil publik dan alamat e-mail Anda.</translation>
    </message>
    <message id="RATE.OUR.APP">
        <source>Rate Our App</source>
        <translation>Beri Nilai Aplikasi Kami</translation>
    </message>
    <message id="REDEEM">
        <source>Redeem</source>
        <translation>Tukarkan</translation>
    </message>
    <message id="REDEEM.THIS.PRIZE">
        <source>Redeem this prize?</source>
        <translation>Tukarkan hadiah ini?</translation>
    </message>
    <message id="REMAINING">
        <source>remaining</source>
        <translation>tersisa</translation>
    </message>
    <message id="SAVE">
        <source>Save</source>
        <translation>Simpan</translation>
    </message>
    <message id="SCORERS">
        <source>Scorers</source>
        <translation>Pencetak gol</translation>
    </message>
    <message id="SECOND.SCREEN.FOOTBALL">
        <source>Second screen football</source>
        <translation>Layar kedua sepak bola</translation>
    </message>
    <message id="SELECT">
        <source>Select</source>
        <translation>Pilih</translation>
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
    <message id="SEND">
        <source>Send</source>
        <translation>Kirim</translation>
    </message>
    <message id="SETTINGS">
        <source>Settings</source>
        <translation>Pengaturan</translation>
    </message>
    <message id="SIGNED.IN.WITH.FACEBOOK">
        <source>Signed in with Facebook</source>
        <translation>Sudah masuk dengan Facebook</translation>
    </message>
    <message id="STAKE">
        <source>Stake</source>
        <translation>Taruhan</translation>
    </message>
    <message id="STAKE.YOUR.STARS">
        <source>STAKE YOUR STARS</source>
        <translation>PASANG BINTANG ANDA</translation>
    </message>
    <message id="STARS">
        <source>stars</source>
        <translation>bintang</translation>
    </message>
    <message id="STARS.TO.STAKE">
        <source>STARS TO STAKE</source>
        <translation>BINTANG YANG DIPASANG</translation>
    </message>
    <message id="STATISTICS">
        <source>Statistics</source>
        <translation>Statistik</translation>
    </message>
    <message id="SUBJECT">
        <source>Subject</source>
        <translation>Subjek</translation>
    </message>
    <message id="SUBJECT.REQUIRED">
        <source>Please enter a subject.</source>
        <translation>Silakan isi subjek.</translation>
    </message>
    <message id="SUBMIT">
        <source>Submit</source>
        <translation>Kirim</translation>
    </message>
    <message id="SUBMITTING">
        <source>Submitting</source>
        <translation>Mengirim</translation>
    </message>
    <message id="THIS.WEEKS.MATCHES">
        <source>This week's matches</source>
        <translation>Pertandingan minggu ini</translation>
    </message>
    <message id="TIMEZONE.SETTINGS">
        <source>Time Zone Settings</source>
        <translation>Pengaturan Zona Waktu</translation>
    </message>
    <message id="TRIVIA">
        <source>Trivia</source>
        <translation>Kuis</translation>
    </message>
    <message id="TRIVIA.NOTICE">
        <source>Pick one of the four answers before the final whistle. You can change your answer while the question is open; your last answer counts. Right answers win stars, added to your results at the end of the game.</source>
        <translation>Pilih satu dari empat jawaban sebelum peluit akhir. Anda dapat mengubah jawaban selama pertanyaan masih dibuka; jawaban terakhir Anda yang dihitung. Jawaban yang benar memenangkan bintang, yang ditambahkan ke hasil Anda di akhir pertandingan.</translation>
    </message>
    <message id="TRIVIA.NOTICE.LINK">
        <source>How trivia works</source>
        <translation>Cara kerja kuis</translation>
    </message>
    <message id="TRIVIA.QUESTIONS">
        <source>Trivia Questions</source>
        <translation>Pertanyaan Kuis</translation>
    </message>
    <message id="TRIVIA.RESULT.TEXT">
        <source>Your trivia answers are settled at the end of the game. Tap the picture to go back.</source>
        <translation>Jawaban kuis Anda dihitung di akhir pertandingan. Ketuk gambar untuk kembali.</translation>
    </message>
    <message id="TRIVIA.RESULT.TITLE">
        <source>Thanks for playing</source>
        <translation>Terima kasih telah bermain</translation>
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
    <message id="UPDATES">
        <source>Updates</source>
        <translation>Kabar Terbaru</translation>
    </message>
    <message id="WELCOME.BACK">
        <source>Welcome back,</source>
        <translation>Selamat datang kembali,</translation>
    </message>
    <message id="YOU.HAVE">
        <source>You have</source>
        <translation>Anda memiliki</translation>
    </message>
    <message id="YOUR.SCORE">
        <source>YOUR SCORE PREDICTION</source>
        <translation>TEBAKAN SKOR ANDA</translation>
    </message>
    <message id="YOUR.STARS">
        <source>Your stars</source>
        <translation>Bintang Anda</translation>
    </message>
</context>
</TS>
