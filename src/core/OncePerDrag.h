#pragma once

// The next-page rule of the paging lists: a drag that reaches the end asks for
// one page, however long it goes on and whatever the answer brings; the list asks
// again only in a new drag that starts inside its rows, not in one that takes
// hold of them while they are still past their end.
class OncePerDrag
{
public:
    // A drag (or another movement of the list) begins at that scroll position;
    // end is the greatest position inside the rows.
    void dragStarted(double position, double end)
    {
        if (position <= end + kTolerance)
            m_mayAsk = true;
    }
    bool mayAsk() const { return m_mayAsk; }
    void asked() { m_mayAsk = false; }

private:
    // Scroll positions are reals: a rest a fraction of a pixel off the end is at the end.
    static constexpr double kTolerance = 1.0;
    bool m_mayAsk = true;
};
