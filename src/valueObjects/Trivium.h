/*
 * Declares a trivia question with its four answer texts and three whole-number awards; the
 * answered field is text, not a flag.
 */
#pragma once

#include "ValueObject.h"

class Trivium : public ValueObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("records come from the server")
    KV_RECORD_TYPE(Trivium)
    KV_INT(award_3)
    KV_INT(id)
    KV_INT(award_2)
    KV_INT(match_id)
    KV_TEXT(answered)
    KV_INT(award_1)
    KV_TEXT(question)
    KV_TEXT(answer_a)
    KV_TEXT(answer_b)
    KV_TEXT(answer_c)
    KV_TEXT(answer_d)
};
