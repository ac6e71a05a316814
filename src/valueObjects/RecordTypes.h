#pragma once

#include <QList>
#include <QMetaObject>
#include <QStringView>

// Every record type of the server's answers, for code that picks a type by name
// (an operation table, tools, tests).
class RecordTypes
{
public:
    static const QList<const QMetaObject *> &all();
    // The record type of that entity name, or null.
    static const QMetaObject *byName(QStringView entityName);
};
