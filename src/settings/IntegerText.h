#pragma once

#include <QString>
#include <cstdint>

// Reads an integer as the settings file and the proxy port are read: an optional sign, then
// decimal digits, or hexadecimal digits after "$", "0x" or "0X". Blanks around the number are
// allowed; anything else, an empty text and a value outside 32 bits are not. Hexadecimal
// values of up to eight digits wrap into the signed range ("$FFFFFFFF" is -1).
bool TryParseInteger(const QString& text, std::int32_t& value);

// A port as the proxy port is read (the rules above) that names a real TCP port, 1 to 65535.
bool IsPortNumber(const QString& text);
