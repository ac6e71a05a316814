#pragma once

#include <QByteArray>
#include <QList>
#include <QMetaObject>
#include <QString>

namespace services {

// One server operation: everything the request builder and the answer decoder need.
struct Operation
{
    enum class Method { Get, Post };
    enum class Decoding { Json, Xml, None };

    struct Argument
    {
        enum class Kind { Int, Real, Text, Object, Records };
        QByteArray name;
        Kind kind = Kind::Text;
        bool inPath = false; // replaces "{name}" in the relative URL instead of being a parameter
        // Records: the integer fields of each record, sent as "name[i][field]".
        QList<QByteArray> fields;
    };

    QString name;
    Method method = Method::Get;
    QByteArray path; // relative to the base URL, with "{name}" for a path parameter
    QList<Argument> arguments;
    Decoding decoding = Decoding::Json;
    // The record type of the answer, or the element type when the answer is a list.
    // Null only for Decoding::None, whose answer is free-form.
    const QMetaObject *answerType = nullptr;
    bool answerIsList = false;
};

} // namespace services
