#include "engine/render/TextLayout.h"

#include "engine/render/FontMetrics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace engine {

namespace {

// Closing marks, small kana and prolonged sounds: a line never starts with one of these.
constexpr std::u32string_view noLineStart =
    U"、。，．・：；？！‼⁇⁈⁉゛゜ヽヾゝゞ々〻ー―‐゠–〜～…‥）］｝」』】〕〉》〙〗〟’”"
    U"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶㇰㇱㇲㇳㇴㇵㇶㇷㇸㇹㇺㇻㇼㇽㇾㇿ"
    U"｡｣､･ｰｧｨｩｪｫｬｭｮｯ)]},.!?:;%";
// Opening brackets: a line never ends with one of these.
constexpr std::u32string_view noLineEnd = U"（［｛「『【〔〈《〘〖〝‘“([{｢";

// Scripts written without spaces, where a line may end between any two characters.
bool isCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x2FFF) || // radicals, ideographic description
           (c >= 0x3000 && c <= 0x33FF) || // CJK punctuation, kana, compatibility
           (c >= 0x3400 && c <= 0x4DBF) || // extension A
           (c >= 0x4E00 && c <= 0x9FFF) || // unified ideographs
           (c >= 0xF900 && c <= 0xFAFF) || // compatibility ideographs
           (c >= 0xFE30 && c <= 0xFE4F) || // compatibility forms
           (c >= 0xFF00 && c <= 0xFFEF) || // full- and half-width forms
           (c >= 0x20000 && c <= 0x3FFFF); // supplementary ideographs
}

bool isSpace(char32_t c) {
    return c == U' ';
}

// Wrapping is judged to a thousandth of a unit so a text that exactly fills its box stays on one line.
constexpr float widthTolerance = 0.001f;

// Trailing spaces are left out: aligned text must not shift for spaces nobody sees.
float measure(const std::u32string& line, const FontMetrics& metrics) {
    size_t end = line.size();
    while (end > 0 && isSpace(line[end - 1]))
        --end;
    float width = 0;
    for (size_t i = 0; i < end; ++i) {
        if (i > 0)
            width += metrics.getKerning(line[i - 1], line[i]);
        width += metrics.getAdvance(line[i]);
    }
    return width;
}

// The start of the text up to the first character that ends past the width; all of it without a width.
std::u32string_view clipToWidth(std::u32string_view text, const FontMetrics& metrics, float maxWidth) {
    if (maxWidth <= 0)
        return text;
    float pen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        pen += metrics.getAdvance(text[i]) + (i > 0 ? metrics.getKerning(text[i - 1], text[i]) : 0);
        if (pen > maxWidth)
            return text.substr(0, i + 1);
    }
    return text;
}

// Wraps one paragraph into lines, adding none past maxLines.
void wrapParagraph(std::u32string_view text, const FontMetrics& metrics, float wrapWidth, size_t maxLines,
                   std::vector<std::u32string>& lines) {
    if (lines.size() >= maxLines)
        return;
    if (wrapWidth <= 0) {
        lines.emplace_back(text);
        return;
    }
    const size_t before = lines.size();
    const size_t length = text.size();
    size_t lineStart = 0;
    size_t i = 0;
    float pen = 0;
    while (i < length) {
        char32_t c = text[i];
        float step = metrics.getAdvance(c) + (i > lineStart ? metrics.getKerning(text[i - 1], c) : 0);
        // Spaces may hang past the edge: they vanish at the break anyway.
        if (isSpace(c) || i == lineStart || pen + step <= wrapWidth + widthTolerance) {
            pen += step;
            ++i;
            continue;
        }
        size_t cut = i;
        while (cut > lineStart && !TextLayout::canBreakBetween(text[cut - 1], text[cut]))
            --cut;
        if (cut == lineStart) {
            // Nowhere allowed (a long word): cut where it overflows, still pulling a closing mark's
            // neighbour down with it unless that neighbour is a closing mark too.
            cut = i;
            if (TextLayout::isForbiddenAtLineStart(text[cut]) && cut - 1 > lineStart &&
                !TextLayout::isForbiddenAtLineStart(text[cut - 1]))
                --cut;
        }
        size_t end = cut;
        while (end > lineStart && isSpace(text[end - 1]))
            --end;
        lines.emplace_back(text.substr(lineStart, end - lineStart));
        if (lines.size() >= maxLines)
            return;
        lineStart = cut;
        while (lineStart < length && isSpace(text[lineStart]))
            ++lineStart;
        i = lineStart;
        pen = 0;
    }
    if (lineStart < length || lines.size() == before)
        lines.emplace_back(text.substr(lineStart));
}

} // namespace

bool TextLayout::isForbiddenAtLineStart(char32_t c) {
    return noLineStart.find(c) != std::u32string_view::npos;
}

bool TextLayout::isForbiddenAtLineEnd(char32_t c) {
    return noLineEnd.find(c) != std::u32string_view::npos;
}

bool TextLayout::canBreakBetween(char32_t before, char32_t after) {
    if (isSpace(after))
        return false;
    if (isForbiddenAtLineStart(after) || isForbiddenAtLineEnd(before))
        return false;
    if (isSpace(before))
        return true;
    return isCjk(before) || isCjk(after);
}

std::string TextLayout::encodeUtf8(const std::u32string& text) {
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::u32string TextLayout::decodeUtf8(const std::string& utf8) {
    std::u32string text;
    text.reserve(utf8.size());
    auto byteAt = [&utf8](size_t at) { return static_cast<unsigned char>(utf8[at]); };
    size_t i = 0;
    while (i < utf8.size()) {
        unsigned char lead = byteAt(i);
        size_t extra = 0;
        char32_t c = 0;
        if (lead < 0x80) {
            text.push_back(lead);
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            c = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            c = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            c = lead & 0x07;
        } else {
            text.push_back(0xFFFD);
            ++i;
            continue;
        }
        size_t k = 1;
        while (k <= extra && i + k < utf8.size() && (byteAt(i + k) & 0xC0) == 0x80) {
            c = (c << 6) | (byteAt(i + k) & 0x3F);
            ++k;
        }
        if (k <= extra) {
            // A broken sequence: one replacement, then carry on at the byte that broke it.
            text.push_back(0xFFFD);
            i += k;
            continue;
        }
        // Overlong forms, surrogates and values past Unicode are as invalid as broken sequences.
        static constexpr char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
        bool valid = c >= smallest[extra] && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
        text.push_back(valid ? c : char32_t(0xFFFD));
        i += extra + 1;
    }
    return text;
}

TextLayout TextLayout::layOut(const std::string& utf8, const FontMetrics& metrics, const Options& options) {
    TextLayout layout;
    const float lineHeight = metrics.getLineHeight();
    // One line more than fits, so a window that shows part of a line still gets it.
    const size_t maxLines = options.visibleLimit.height > 0 && lineHeight > 0
                                ? size_t(std::ceil(options.visibleLimit.height / lineHeight)) + 1
                                : SIZE_MAX;
    std::u32string text = decodeUtf8(utf8);
    if (!text.empty()) {
        std::u32string paragraph;
        for (size_t i = 0; i <= text.size() && layout.lines.size() < maxLines; ++i) {
            if (i == text.size() || text[i] == U'\n') {
                // An unwrapped paragraph keeps the start a window can show; a wrapped one stops at the limit.
                std::u32string_view shown = paragraph;
                if (options.wrapWidth <= 0)
                    shown = clipToWidth(shown, metrics, options.visibleLimit.width);
                wrapParagraph(shown, metrics, options.wrapWidth, maxLines, layout.lines);
                paragraph.clear();
            } else if (text[i] == U'\t') {
                paragraph.push_back(U' ');
            } else if (text[i] != U'\r') {
                paragraph.push_back(text[i]);
            }
        }
    }

    float widest = 0;
    for (const std::u32string& line : layout.lines) {
        layout.lineWidths.push_back(measure(line, metrics));
        widest = std::max(widest, layout.lineWidths.back());
    }
    layout.textSize = Size(widest, float(layout.lines.size()) * lineHeight);
    layout.size = Size(options.boxWidth > 0 ? options.boxWidth : layout.textSize.width,
                       options.boxHeight > 0 ? options.boxHeight : layout.textSize.height);

    float top = layout.size.height;
    if (options.vAlignment == TextVAlignment::CENTER)
        top = (layout.size.height + layout.textSize.height) / 2;
    else if (options.vAlignment == TextVAlignment::BOTTOM)
        top = layout.textSize.height;

    for (size_t lineIndex = 0; lineIndex < layout.lines.size(); ++lineIndex) {
        const std::u32string& line = layout.lines[lineIndex];
        float free = layout.size.width - layout.lineWidths[lineIndex];
        float pen = 0;
        if (options.hAlignment == TextHAlignment::CENTER)
            pen = free / 2;
        else if (options.hAlignment == TextHAlignment::RIGHT)
            pen = free;
        float baseline = top - metrics.getAscender() - float(lineIndex) * lineHeight;
        for (size_t i = 0; i < line.size(); ++i) {
            if (i > 0)
                pen += metrics.getKerning(line[i - 1], line[i]);
            if (!isSpace(line[i]))
                layout.glyphs.push_back(Glyph{line[i], Vec2(pen, baseline), int(lineIndex)});
            pen += metrics.getAdvance(line[i]);
        }
    }
    return layout;
}

} // namespace engine
