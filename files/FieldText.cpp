/*
 * Fits names into model file fields: NameToken makes a name one whitespace-free token, and
 * FixedName cuts or pads it to a column width counted in UTF-8 characters.
 */
#include "files/FieldText.h"

#include "files/FileTokens.h"
#include "platform/text/Utf8Text.h"

namespace kelvor::files {

std::string NameToken(const std::string& name)
{
    if (name.empty())
        return "unnamed";
    std::string token = name;
    for (char& c : token) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v')
            c = '_';
    }
    return token;
}

std::string FixedName(const std::string& name, std::size_t width)
{
    // The cut is a byte length covering at most `width` characters, so the padding below counts
    // characters rather than bytes.
    std::string field = name.substr(0, text::Utf8CutChars(name, width));
    const std::size_t chars = CharacterCount(field);
    if (chars < width)
        field.append(width - chars, ' ');
    return field;
}

} // namespace kelvor::files
