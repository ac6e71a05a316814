#pragma once

#include "ValueObject.h"

// The member's notification preferences, 1 on and 0 off per kind and channel.
class MemberPreference : public ValueObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("records come from the server")
    KV_RECORD_TYPE(MemberPreference)
    KV_INT(match_event_device)
    KV_INT(new_report_device)
    KV_INT(match_reminder_device)
    KV_INT(trivia_question_device)
    KV_INT(new_report_email)
    KV_INT(match_comment_device)
    KV_INT(match_reminder_email)
    KV_INT(trivia_question_email)
    KV_INT(member_id)
};
