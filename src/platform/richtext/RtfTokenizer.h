#pragma once
// Splits RTF into its tokens: group marks, control words with their numeric
// parameter, control symbols, \'hh bytes and plain characters. It knows no
// control word; what they mean is the reader's. Kept inline: it runs once
// per character of the text.
#include <QByteArray>
#include <algorithm>
#include <string_view>

namespace bv::richtext::rtfread {

struct Token {
    enum Kind : unsigned char { End, Open, Close, Word, Symbol, Byte, Char };
    Kind kind = End;
    char ch = 0;            // Symbol: the symbol; Char: the character
    unsigned char byte = 0; // Byte: the value of \'hh
    bool hasParam = false;  // Word
    int param = 0;          // Word: clamped to +-1e8
    std::string_view word;  // Word: at most 40 letters
};

class Tokenizer {
public:
    explicit Tokenizer(const QByteArray& in) : s_(in.constData()), n_(int(in.size())) {}

    // The next token, End when the input is spent. Line breaks and NULs
    // outside control words are dropped, and so is a truncated \' escape.
    Token next();

    // Up to n bytes that follow (the data of \binN), taken out of the input.
    std::string_view take(int n)
    {
        const int count = int(std::min<qint64>(n_ - pos_, std::max(0, n)));
        const std::string_view bytes(s_ + pos_, std::size_t(count));
        pos_ += count;
        return bytes;
    }

    static bool isHex(char c)
    {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    }
    static int hexValue(char c) { return c <= '9' ? c - '0' : c <= 'F' ? c - 'A' + 10 : c - 'a' + 10; }

private:
    static bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    static constexpr int kMaxParam = 100000000;
    static constexpr int kMaxWord = 40;

    const char* s_;
    int n_;
    int pos_ = 0;
};

inline Token Tokenizer::next()
{
    Token t;
    while (pos_ < n_) {
        const char c = s_[pos_++];
        switch (c) {
        case '{':
            t.kind = Token::Open;
            return t;
        case '}':
            t.kind = Token::Close;
            return t;
        case '\r':
        case '\n':
        case '\0':
            continue;
        case '\\':
            break;
        default:
            t.kind = Token::Char;
            t.ch = c;
            return t;
        }
        if (pos_ >= n_)
            return t; // a backslash that ends the input
        const char d = s_[pos_];
        if (isLetter(d)) {
            const int start = pos_;
            while (pos_ < n_ && isLetter(s_[pos_]))
                ++pos_;
            t.kind = Token::Word;
            t.word = std::string_view(s_ + start, std::size_t(std::min(pos_ - start, kMaxWord)));
            bool neg = false;
            long long value = 0;
            if (pos_ + 1 < n_ && s_[pos_] == '-' && isDigit(s_[pos_ + 1])) {
                neg = true;
                ++pos_;
            }
            while (pos_ < n_ && isDigit(s_[pos_])) {
                t.hasParam = true;
                if (value < kMaxParam)
                    value = value * 10 + (s_[pos_] - '0');
                ++pos_;
            }
            if (value > kMaxParam)
                value = kMaxParam;
            if (pos_ < n_ && s_[pos_] == ' ')
                ++pos_;
            t.param = int(neg ? -value : value);
            return t;
        }
        if (d == '\'') {
            ++pos_;
            if (pos_ + 1 < n_ && isHex(s_[pos_]) && isHex(s_[pos_ + 1])) {
                t.kind = Token::Byte;
                t.byte = static_cast<unsigned char>(hexValue(s_[pos_]) * 16 + hexValue(s_[pos_ + 1]));
                pos_ += 2;
                return t;
            }
            while (pos_ < n_ && isHex(s_[pos_]))
                ++pos_;
            continue;
        }
        ++pos_;
        t.kind = Token::Symbol;
        t.ch = d;
        return t;
    }
    return t;
}

} // namespace bv::richtext::rtfread
