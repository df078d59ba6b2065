#pragma once
// Builds the text of a model file field by field. Numbers are right-aligned in
// fixed widths through the locale-free number text; a number that fills its
// field (or overflows it) would touch the text before it and be read back as
// one token with it, so such a number gets one separating blank. Values that fit
// their field are written exactly as wide as the field.

#include <string>
#include <string_view>

#include "platform/text/NumberText.h"
#include "platform/text/OutStream.h"

namespace kelvor::files {

class FieldText {
public:
    void Text(std::string_view text) { out_.append(text); }
    void Int(long long value, int width)
    {
        const std::size_t start = out_.size();
        text::AppendInt(out_, value, width);
        Separate(start);
    }
    void Real(double value, int width, int decimals)
    {
        const std::size_t start = out_.size();
        text::AppendReal(out_, value, width, decimals);
        Separate(start);
    }
    // A value the dialogs keep as typed, in a field of fewer decimals than they
    // take: written as Real where `decimals` give the value back exactly, and
    // otherwise with as many more decimals, up to six, as it needs to read
    // back as the same number.
    void RealAsTyped(double value, int width, int decimals)
    {
        Real(value, width, text::RoundTripDecimals(value, decimals, TypedDecimals));
    }
    void Ln() { out_.append(text::kLineEnd); }

    // The most decimals a dialog keeps of a typed number.
    static constexpr int TypedDecimals = 6;

    const std::string& Str() const { return out_; }
    std::string Take() { return std::move(out_); }

private:
    // Puts a blank in front of the field just appended at `start` when neither
    // the field nor the text before it has one.
    void Separate(std::size_t start)
    {
        if (start == 0 || start >= out_.size())
            return;
        const char before = out_[start - 1];
        const bool blankBefore = before == ' ' || before == '\n' || before == '\r' || before == '\t';
        if (!blankBefore && out_[start] != ' ')
            out_.insert(start, 1, ' ');
    }

    std::string out_;
};

// A name as one token of a model file: names are read back as whitespace-separated
// tokens, so blanks inside a name become '_' and an empty name becomes "unnamed".
std::string NameToken(const std::string& name);

// A name cut or padded with blanks to `width` characters (UTF-8), so that a
// name of non-ASCII letters keeps as many letters as an ASCII one and the
// columns after it line up by characters.
std::string FixedName(const std::string& name, std::size_t width);

} // namespace kelvor::files
