#pragma once

#include "ValueObjectDecoder.h"

#include <QByteArray>
#include <QHash>
#include <QSharedPointer>

#include <functional>

namespace services {

// What a caller that asks for the same list again and again keeps of the last
// answer, so that the next one costs what changed in it: an element whose text
// is the same as last time comes back as the very record it was read into then,
// and only the elements that changed are read (see
// ValueObjectDecoder::decodeListReusing). A call reads against it when asked to
// (Call::reuseRecordsFrom), and a successful answer becomes what it remembers.
//
// The records it hands out again are the caller's: it keeps them as they came,
// save for what it attaches to them itself, so a record still says what its text
// said. Where the caller keeps another record in place of a fresh one (the row it
// already shows, updated to the fresh values), it says so with standFor, and that
// record is handed out for the same text from then on.
class ListMemo
{
public:
    using Clock = std::function<qint64()>;

    // countdownMember: a member of each element that counts seconds down from the
    // moment of the answer (see ValueObjectDecoder::Reuse); clock: the caller's
    // time in milliseconds, read when an answer arrives (without one, countdowns
    // are compared as written).
    static QSharedPointer<ListMemo> create(const QByteArray &countdownMember = {}, Clock clock = {});

    // The remembered elements that were read into one of these records now give
    // the record paired with it.
    void standFor(const QHash<const ValueObject *, ValueObjectRef> &substitutes);
    void forget() { m_last.reset(); }
    qsizetype remembered() const { return m_last ? m_last->elements.size() : 0; }

    // Used by the server interface.
    ValueObjectDecoder::Reuse reuse() const;
    void remember(const QSharedPointer<const ValueObjectDecoder::ListReading> &reading) { m_last = reading; }

private:
    ListMemo() = default;
    QByteArray m_countdownMember;
    Clock m_clock;
    // Shared with a reading in progress on the decoding worker, so never changed
    // in place.
    QSharedPointer<const ValueObjectDecoder::ListReading> m_last;
};

using ListMemoRef = QSharedPointer<ListMemo>;

} // namespace services
