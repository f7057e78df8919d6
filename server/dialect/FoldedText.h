#pragma once

#include <QChar>

#include <string_view>

namespace talvo::server {

// Walks UTF-8 text one case-folded code point at a time, so that comparisons without
// regard to case need no copy of the text. A byte that is no valid UTF-8 reads as
// itself.
class FoldedText {
public:
    explicit FoldedText(std::string_view utf8)
        : m_at(reinterpret_cast<const unsigned char*>(utf8.data())), m_end(m_at + utf8.size())
    {
    }

    bool atEnd() const { return m_at == m_end; }

    char32_t next()
    {
        const char32_t c = readCodePoint();
        if (c < 0x80)
            return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
        return QChar::toCaseFolded(c);
    }

private:
    char32_t readCodePoint()
    {
        const unsigned char lead = *m_at++;
        int following = 0;
        char32_t c = 0;
        if (lead < 0xC0) // ASCII, or a stray continuation byte
            return lead;
        if (lead < 0xE0) {
            following = 1;
            c = lead & 0x1F;
        } else if (lead < 0xF0) {
            following = 2;
            c = lead & 0x0F;
        } else if (lead < 0xF8) {
            following = 3;
            c = lead & 0x07;
        } else {
            return lead;
        }
        if (m_end - m_at < following)
            return lead;
        for (int i = 0; i < following; ++i) {
            if ((m_at[i] & 0xC0) != 0x80)
                return lead;
            c = (c << 6) | (m_at[i] & 0x3F);
        }
        m_at += following;
        return c;
    }

    const unsigned char* m_at;
    const unsigned char* m_end;
};

} // namespace talvo::server
