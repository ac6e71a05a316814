#pragma once

#include <QString>

// Base64 of texts whose characters stand for bytes: each UTF-16 code unit
// counts as one byte, its low 8 bits (the text is not converted to UTF-8).
class Base64
{
public:
    // Standard alphabet with "=" padding; a line feed follows every 76th output
    // character, also at the very end. An empty text gives the empty text.
    static QString Encode(const QString &text);
    // Skips every character outside the alphabet; each decoded byte becomes the
    // character of that code (0 to 255).
    static QString Decode(const QString &text);
    // The text split at every occurrence of search and joined again with
    // replacement between the pieces.
    static QString StringReplaceAll(const QString &text, const QString &search, const QString &replacement);
};
