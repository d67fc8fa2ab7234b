/*
 * Converts text between UTF-8 and UTF-16 and makes or reads Java strings on top of that. Towards
 * Java, decodeUtf8 yields one code point at a time and convertToUtf16 splits those above U+FFFF
 * into surrogate pairs; on the way back convertToUtf8 joins the pairs and appendUtf8 writes the
 * bytes. Bad input gives U+FFFD in both directions, not an error.
 */
#include "host/jni/JniText.h"

#include <vector>

namespace {

constexpr char32_t replacement = 0xFFFD;

// The code point starting at text[index]; advances index past it. Overlong forms, surrogates and
// values beyond U+10FFFF are invalid and give one replacement per bad byte.
char32_t decodeUtf8(const std::string& text, size_t& index) {
    // Plain char may be signed, and bytes from 0x80 up would then compare as negative.
    auto byte = [&](size_t at) { return static_cast<unsigned char>(text[at]); };
    unsigned char lead = byte(index);
    if (lead < 0x80) {
        ++index;
        return lead;
    }
    int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    // Length 0 is a stray continuation byte. The size test keeps the loop below inside the text.
    if (length == 0 || lead > 0xF4 || index + length > text.size()) {
        ++index;
        return replacement;
    }
    // The mask keeps the lead's payload bits. For E3 81 82 the length is 3 and the value goes 0x3,
    // 0xC1, 0x3042.
    char32_t value = lead & (0x7F >> length);
    for (int offset = 1; offset < length; ++offset) {
        unsigned char next = byte(index + offset);
        if ((next & 0xC0) != 0x80) {
            // Skips only the lead, so the byte that broke the sequence is read again: E3 41 42
            // gives U+FFFD, A, B.
            ++index;
            return replacement;
        }
        value = (value << 6) | (next & 0x3F);
    }
    // Indexed by length: the smallest value that needs that many bytes. C0 80 decodes to 0, below
    // 0x80, and is refused.
    static constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < smallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        ++index;
        return replacement;
    }
    index += length;
    return value;
}

// Checks nothing itself; convertToUtf8 replaces lone surrogates before calling it.
void appendUtf8(std::string& out, char32_t value) {
    if (value < 0x80) {
        out += static_cast<char>(value);
    } else if (value < 0x800) {
        out += static_cast<char>(0xC0 | (value >> 6));
        out += static_cast<char>(0x80 | (value & 0x3F));
    } else if (value < 0x10000) {
        out += static_cast<char>(0xE0 | (value >> 12));
        out += static_cast<char>(0x80 | ((value >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (value & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (value >> 18));
        out += static_cast<char>(0x80 | ((value >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((value >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (value & 0x3F));
    }
}

} // namespace

std::u16string JniText::convertToUtf16(const std::string& text) {
    std::u16string out;
    // Always enough: no UTF-8 byte gives more than one unit.
    out.reserve(text.size());
    size_t index = 0;
    while (index < text.size()) {
        char32_t value = decodeUtf8(text, index);
        if (value >= 0x10000) {
            // U+1F600 leaves 0xF600, which splits into D83D and DE00.
            value -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (value >> 10));
            out += static_cast<char16_t>(0xDC00 + (value & 0x3FF));
        } else {
            out += static_cast<char16_t>(value);
        }
    }
    return out;
}

std::string JniText::convertToUtf8(const std::u16string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t index = 0; index < text.size(); ++index) {
        char32_t unit = text[index];
        if (unit >= 0xD800 && unit <= 0xDBFF && index + 1 < text.size() && text[index + 1] >= 0xDC00 &&
            text[index + 1] <= 0xDFFF) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (text[index + 1] - 0xDC00));
            // Steps over the low half, which would otherwise be read again as a lone surrogate.
            ++index;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            // A lone surrogate cannot be written in UTF-8.
            appendUtf8(out, replacement);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

jstring JniText::createJavaString(JNIEnv* env, const std::string& text) {
    std::u16string units = convertToUtf16(text);
    static_assert(sizeof(jchar) == sizeof(char16_t));
    // The length is passed along, so a U+0000 inside the text does not end the string.
    return env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
}

std::string JniText::getUtf8(JNIEnv* env, jstring text) {
    if (!text)
        return std::string();
    jsize length = env->GetStringLength(text);
    std::u16string units(static_cast<size_t>(length), u'\0');
    // Copies into our buffer: no pinned array to release.
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
    return convertToUtf8(units);
}
