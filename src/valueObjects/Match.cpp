#include "Match.h"

QString Match::monthAbbreviation(int month)
{
    static const char *const names[]
        = { "JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC" };
    if (month < 1 || month > 12)
        return QString(QLatin1String(""));
    return QString::fromLatin1(names[month - 1]);
}

// Reads the month from its two digits; anything else gives 0, which names no month.
static int monthNumber(QStringView piece)
{
    if (piece.isEmpty())
        return 0;
    int n = 0;
    for (QChar c : piece) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
        n = n * 10 + (c.unicode() - '0');
    }
    return n;
}

void Match::deriveLabels()
{
    const QString text = match_datetime();
    if (text.isNull()) {
        // No kick-off: no labels either.
        set_matchDateLabel(QString());
        set_matchHourLabel(QString());
        return;
    }
    // Positions as the W3C form puts them: YYYY-MM-DDThh:mm...; a piece past the
    // end of a short text is shortened or empty.
    const QStringView view(text);
    const QString day = view.mid(8, 2).toString();
    const QString month = monthAbbreviation(monthNumber(view.mid(5, 2)));
    QString date = day;
    if (!month.isEmpty())
        date = day.isEmpty() ? month : day + QLatin1Char(' ') + month;
    if (date.isNull())
        date = QLatin1String("");
    QString hour = view.mid(11, 5).toString();
    if (hour.isNull())
        hour = QLatin1String("");
    set_matchDateLabel(date);
    set_matchHourLabel(hour);
}
