#include "figures/Scene.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace figures {

namespace {

// Liberation Sans's advance widths in font units (2048 to the em), read from the hmtx tables of
// LiberationSans-Regular.ttf and -Bold.ttf (fonts-liberation2), a row of 16 code points each:
// printable ASCII from U+0020 (U+007F, DEL, has none), then Latin-1 from U+00A0 (the soft
// hyphen U+00AD shows only where a line breaks, never within one: none either).
constexpr double kUnitsPerEm = 2048;

struct TFace {
    std::array<std::uint16_t, 96> ascii;
    std::array<std::uint16_t, 96> latin1;
};

// clang-format off
constexpr TFace kRegular{
    {
        /* 0x20 */  569,  569,  727, 1139, 1139, 1821, 1366,  391,  682,  682,  797, 1196,  569,  682,  569,  569,
        /* 0x30 */ 1139, 1139, 1139, 1139, 1139, 1139, 1139, 1139, 1139, 1139,  569,  569, 1196, 1196, 1196, 1139,
        /* 0x40 */ 2079, 1366, 1366, 1479, 1479, 1366, 1251, 1593, 1479,  569, 1024, 1366, 1139, 1706, 1479, 1593,
        /* 0x50 */ 1366, 1593, 1479, 1366, 1251, 1479, 1366, 1933, 1366, 1366, 1251,  569,  569,  569,  961, 1139,
        /* 0x60 */  682, 1139, 1139, 1024, 1139, 1139,  569, 1139, 1139,  455,  455, 1024,  455, 1706, 1139, 1139,
        /* 0x70 */ 1139, 1139,  682, 1024,  569, 1139, 1024, 1479, 1024, 1024, 1024,  684,  532,  684, 1196,    0,
    },
    {
        /* 0xa0 */  569,  682, 1139, 1139, 1139, 1139,  532, 1139,  682, 1509,  758, 1139, 1196,    0, 1509, 1131,
        /* 0xb0 */  819, 1124,  682,  682,  682, 1180, 1100,  682,  682,  682,  748, 1139, 1708, 1708, 1708, 1251,
        /* 0xc0 */ 1366, 1366, 1366, 1366, 1366, 1366, 2048, 1479, 1366, 1366, 1366, 1366,  569,  569,  569,  569,
        /* 0xd0 */ 1479, 1479, 1593, 1593, 1593, 1593, 1593, 1196, 1593, 1479, 1479, 1479, 1479, 1366, 1366, 1251,
        /* 0xe0 */ 1139, 1139, 1139, 1139, 1139, 1139, 1821, 1024, 1139, 1139, 1139, 1139,  569,  569,  569,  569,
        /* 0xf0 */ 1139, 1139, 1139, 1139, 1139, 1139, 1139, 1124, 1251, 1139, 1139, 1139, 1139, 1024, 1139, 1024,
    },
};

constexpr TFace kBold{
    {
        /* 0x20 */  569,  682,  971, 1139, 1139, 1821, 1479,  487,  682,  682,  797, 1196,  569,  682,  569,  569,
        /* 0x30 */ 1139, 1139, 1139, 1139, 1139, 1139, 1139, 1139, 1139, 1139,  682,  682, 1196, 1196, 1196, 1251,
        /* 0x40 */ 1997, 1479, 1479, 1479, 1479, 1366, 1251, 1593, 1479,  569, 1139, 1479, 1251, 1706, 1479, 1593,
        /* 0x50 */ 1366, 1593, 1479, 1366, 1251, 1479, 1366, 1933, 1366, 1366, 1251,  682,  569,  682, 1196, 1139,
        /* 0x60 */  682, 1139, 1251, 1139, 1251, 1139,  682, 1251, 1251,  569,  569, 1139,  569, 1821, 1251, 1251,
        /* 0x70 */ 1251, 1251,  797, 1139,  682, 1251, 1139, 1593, 1139, 1139, 1024,  797,  573,  797, 1196,    0,
    },
    {
        /* 0xa0 */  569,  682, 1139, 1139, 1139, 1139,  573, 1139,  682, 1509,  758, 1139, 1196,    0, 1509, 1131,
        /* 0xb0 */  819, 1124,  682,  682,  682, 1180, 1139,  682,  682,  682,  748, 1139, 1708, 1708, 1708, 1251,
        /* 0xc0 */ 1479, 1479, 1479, 1479, 1479, 1479, 2048, 1479, 1366, 1366, 1366, 1366,  569,  569,  569,  569,
        /* 0xd0 */ 1479, 1479, 1593, 1593, 1593, 1593, 1593, 1196, 1593, 1479, 1479, 1479, 1479, 1366, 1366, 1251,
        /* 0xe0 */ 1139, 1139, 1139, 1139, 1139, 1139, 1821, 1139, 1139, 1139, 1139, 1139,  569,  569,  569,  569,
        /* 0xf0 */ 1251, 1251, 1251, 1251, 1251, 1251, 1251, 1124, 1251, 1251, 1251, 1251, 1251, 1139, 1251, 1139,
    },
};
// clang-format on

// The other code points the figures write (Greek for quantities, dashes, arrows, subscripts), by
// code point: regular and bold widths.
struct TOtherGlyph {
    char32_t codePoint;
    std::uint16_t regular;
    std::uint16_t bold;
};

constexpr std::array kOtherGlyphs{
    TOtherGlyph{0x0394, 1368, 1472}, // Δ
    TOtherGlyph{0x03B1, 1184, 1259}, // α
    TOtherGlyph{0x03B5, 913, 972},   // ε
    TOtherGlyph{0x03B7, 1139, 1251}, // η
    TOtherGlyph{0x03BB, 1024, 1139}, // λ
    TOtherGlyph{0x03C1, 1165, 1267}, // ρ
    TOtherGlyph{0x03C6, 1328, 1465}, // φ
    TOtherGlyph{0x2013, 1139, 1139}, // –
    TOtherGlyph{0x2014, 2048, 2048}, // —
    TOtherGlyph{0x2022, 717, 717},   // •
    TOtherGlyph{0x2026, 2048, 2048}, // …
    TOtherGlyph{0x2080, 850, 923},   // ₀
    TOtherGlyph{0x2081, 691, 847},   // ₁
    TOtherGlyph{0x2082, 795, 910},   // ₂
    TOtherGlyph{0x2192, 2048, 2048}, // →
    TOtherGlyph{0x2212, 1196, 1196}, // −
    TOtherGlyph{0x2264, 1124, 1124}, // ≤
    TOtherGlyph{0x2265, 1124, 1124}, // ≥
};

// Any other code point: a digit's width, about the font's average, so that a box is rarely short.
constexpr std::uint16_t kFallback = 1139;

std::uint16_t advance(char32_t c, bool bold) {
    const TFace& face = bold ? kBold : kRegular;
    if (c >= 0x20 && c < 0x80)
        return face.ascii[c - 0x20];
    if (c >= 0xA0 && c < 0x100)
        return face.latin1[c - 0xA0];
    const auto* glyph = std::find_if(kOtherGlyphs.begin(), kOtherGlyphs.end(),
                                     [c](const TOtherGlyph& g) { return g.codePoint == c; });
    if (glyph != kOtherGlyphs.end())
        return bold ? glyph->bold : glyph->regular;
    return kFallback;
}

// The next code point of UTF-8 text from `i`, which it moves past; a malformed byte is taken alone
// (as U+FFFD would be, at the fallback width).
char32_t nextCodePoint(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    int length = lead < 0x80           ? 1
                 : (lead >> 5) == 0x6  ? 2
                 : (lead >> 4) == 0xE  ? 3
                 : (lead >> 3) == 0x1E ? 4
                                       : 0;
    if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
        ++i;
        return 0xFFFD;
    }
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        c = (c << 6) | (byte(i + k) & 0x3F);
    }
    i += static_cast<std::size_t>(length);
    return c;
}

} // namespace

double textWidth(std::string_view text, double size, bool bold) {
    double units = 0;
    for (std::size_t i = 0; i < text.size();)
        units += advance(nextCodePoint(text, i), bold);
    return units / kUnitsPerEm * size;
}

} // namespace figures
