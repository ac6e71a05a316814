#pragma once

#include <QList>
#include <QVariant>
#include <QVariantList>

// Turns a value into a plain list.
class VectorUtil
{
public:
    // A value that counts as false (invalid, a null object, the number 0,
    // not-a-number, false, the empty text) gives a new empty list; a typed
    // sequence gives a new list of the same elements in the same order; a
    // plain list gives its elements (the list is shared, not copied); any other
    // value gives a list holding just that value.
    static QVariantList toArray(const QVariant &value);

    // A plain list held by the caller is that very list: a change through the
    // result is a change of the argument.
    static QVariantList &toArray(QVariantList &list) { return list; }

    // A typed sequence gives a new list holding the same elements (shared
    // pointers are shared, not copied).
    template <class T> static QVariantList toArray(const QList<T> &vector)
    {
        QVariantList list;
        list.reserve(vector.size());
        for (const T &element : vector)
            list.append(QVariant::fromValue(element));
        return list;
    }

    static bool isFalse(const QVariant &value);
};
