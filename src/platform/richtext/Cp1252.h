#pragma once

#include <QChar>

namespace bv::richtext {

// Code page 1252, bytes 0x80 to 0x9F; the rest of the high half is Latin-1.
inline constexpr char16_t kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                             0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                             0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                             0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

inline QChar fromCp1252(unsigned char c)
{
    if (c >= 0x80 && c < 0xA0)
        return QChar(kCp1252High[c - 0x80]);
    return QChar(c);
}

// The code page 1252 byte of a character, or 0 when it has none.
inline int toCp1252(char16_t u)
{
    if (u >= 0xA0 && u <= 0xFF)
        return u;
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] == u)
            return 0x80 + i;
    return 0;
}

} // namespace bv::richtext
