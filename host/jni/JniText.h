#pragma once

#include <jni.h>
#include <string>

// Texts across the JNI boundary. The game's texts are UTF-8 and Java's are UTF-16; JNI's own "UTF"
// calls use a modified UTF-8 that differs for characters outside the basic plane (emoji), so the glue
// converts through UTF-16 itself. Invalid UTF-8 turns into U+FFFD rather than into a broken string.
class JniText {
public:
    // A new local reference; null only when the JVM is out of memory (an exception is then pending).
    static jstring createJavaString(JNIEnv* env, const std::string& text);
    // The text as UTF-8; a null string gives "".
    static std::string getUtf8(JNIEnv* env, jstring text);

    static std::u16string convertToUtf16(const std::string& text);
    static std::string convertToUtf8(const std::u16string& text);
};
