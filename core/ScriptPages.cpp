#include "core/ScriptPages.h"

#include <algorithm>

int ScriptPages::count(const std::string& text) {
    // Lines of 0 or 1 byte, which the cut drops, can never hold a marker, so only the chunks matter.
    int pages = 0;
    size_t chunkStart = 0;
    while (chunkStart < text.size()) {
        size_t chunkEnd = std::min(text.find(PAGE_END, chunkStart), text.size());
        size_t lineStart = chunkStart;
        while (lineStart < chunkEnd) {
            size_t lineEnd = std::min(text.find('\n', lineStart), chunkEnd);
            if (text.substr(lineStart, lineEnd - lineStart).find(PAGE_START) != std::string::npos)
                ++pages;
            lineStart = lineEnd + 1;
        }
        chunkStart = chunkEnd + PAGE_END.size();
    }
    return pages;
}
