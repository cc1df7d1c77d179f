// How the columns compare texts: case-blind, accents breaking ties, as the Spanish desktop orders names.
#include "platform/db/ColumnStore.h"

namespace db::detail {

static inline char16_t fold(char16_t c)
{
    if (c < 128)
        return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
    return QChar::toCaseFolded(c);
}

// Order of a folded character: accented Latin letters next to their base letter, ñ between n and
// o, as the Spanish desktop orders names; other characters after ASCII in code order.
static inline std::uint32_t primary(char16_t f)
{
    if (f < 128)
        return std::uint32_t(f) * 2;
    if (f >= 0xE0 && f <= 0xFF) {
        static constexpr char base[] = "aaaaaaaceeeeiiiidnooooo\0ouuuuy\0y";
        const char b = base[f - 0xE0];
        if (f == 0xF1) // ñ
            return std::uint32_t(u'n') * 2 + 1;
        if (b != 0)
            return std::uint32_t(b) * 2;
    }
    return (std::uint32_t(f) + 256) * 2;
}

// Texts compare without regard to case; accents only break ties ("Gomez" < "Gómez" < "Gomeza").
int compareText(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    const char16_t* pa = a.utf16();
    const char16_t* pb = b.utf16();
    int tie = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t ca = pa[i], cb = pb[i];
        if (ca == cb)
            continue;
        const char16_t fa = fold(ca), fb = fold(cb);
        if (fa == fb)
            continue;
        const std::uint32_t wa = primary(fa), wb = primary(fb);
        if (wa != wb)
            return wa < wb ? -1 : 1;
        if (tie == 0)
            tie = fa < fb ? -1 : 1;
    }
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return tie;
}

bool startsWithText(QStringView s, QStringView prefix)
{
    return s.size() >= prefix.size() && compareText(s.first(prefix.size()), prefix) == 0;
}

bool containsText(QStringView s, QStringView needle)
{
    return s.contains(needle, Qt::CaseInsensitive);
}

} // namespace db::detail
