#include "files/FieldText.h"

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
    if (name.size() <= width)
        return name + std::string(width - name.size(), ' ');
    // Back off over UTF-8 continuation bytes to the start of the character, but
    // never to nothing: the name must stay a token.
    std::size_t cut = width;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
        --cut;
    if (cut == 0)
        cut = width;
    return name.substr(0, cut) + std::string(width - cut, ' ');
}

} // namespace kelvor::files
