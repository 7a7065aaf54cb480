#pragma once
// Text crossing the Java bridge. The game's strings are UTF-8; the JVM's string functions
// (NewStringUTF, GetStringUTFChars) speak "modified UTF-8", which differs in two places:
//   - U+0000 is the two bytes C0 80, so the text never holds a zero byte;
//   - characters above U+FFFF are two UTF-16 surrogates of three bytes each, not one
//     four-byte sequence.
// Handing plain UTF-8 to the JVM garbles emoji and cuts texts at a NUL, so every string is
// converted. Malformed input (stray bytes, overlong forms, lone surrogates) becomes U+FFFD
// instead of reaching the other side broken.
#include <string>
#include <string_view>

std::string ToModifiedUtf8(std::string_view utf8);
std::string FromModifiedUtf8(std::string_view modified);
