/*
 * Hands the decoder a snapshot of the last reading, and swaps records by putting an edited copy in
 * its place, so a reuse() taken before standFor() still sees the old records.
 */
#include "ListMemo.h"

namespace services {

QSharedPointer<ListMemo> ListMemo::create(const QByteArray &countdownMember, Clock clock)
{
    QSharedPointer<ListMemo> memo(new ListMemo);
    memo->m_countdownMember = countdownMember;
    memo->m_clock = std::move(clock);
    return memo;
}

ValueObjectDecoder::Reuse ListMemo::reuse() const
{
    ValueObjectDecoder::Reuse r;
    r.previous = m_last;
    r.countdownMember = m_countdownMember;
    r.arrivedMs = m_clock ? m_clock() : 0;
    return r;
}

void ListMemo::standFor(const QHash<const ValueObject *, ValueObjectRef> &substitutes)
{
    // With nothing remembered or nothing to swap, copying the whole list is spared.
    if (!m_last || substitutes.isEmpty())
        return;
    auto copy = QSharedPointer<ValueObjectDecoder::ListReading>::create(*m_last);
    for (ValueObjectDecoder::ListReading::Element &e : copy->elements) {
        const auto it = substitutes.constFind(e.record.data());
        if (it != substitutes.cend())
            e.record = it.value();
    }
    m_last = copy;
}

} // namespace services
