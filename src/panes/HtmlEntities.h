#pragma once

#include <QString>

struct THtmlEntity
{
    char32_t codePoint;
    const char* name;
};

// The HTML 4 entity name of a character ("eacute" for U+00E9), or nullptr when it has none.
const char* HtmlEntityName(char32_t codePoint);
// The character an HTML 4 entity name stands for (case-sensitive); 0 when the name is unknown.
char32_t HtmlEntityCodePoint(const QString& name);

// The whole table, ordered by code point.
const THtmlEntity* HtmlEntitiesBegin();
const THtmlEntity* HtmlEntitiesEnd();
