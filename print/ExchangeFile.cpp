/*
 * Writes a diagram, or a selection of it, as line-per-value exchange text, reads such text back
 * into an ExchangeDiagram, and builds a Document from that. The text is the model name, an element
 * count, a fixed group of lines for each element (blocks first, then nodes), and then pairs of
 * link lines that use the same numbering. Reading goes through LineReader, which throws
 * ExchangeFormatError or ExchangeTooLargeError with a line number; ReadExchangeFile turns these
 * into messages for the user. BuildExchangeDocument creates blocks, then nodes, then links, and
 * recovers start and end nodes from the links.
 */
#include "print/ExchangeFile.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <map>
#include <set>

#include "files/ModelChecks.h"
#include "model/Block.h"
#include "model/Document.h"
#include "model/Link.h"
#include "model/Node.h"
#include "platform/text/FileNameText.h"
#include "platform/text/InputFile.h"
#include "platform/text/NumberText.h"
#include "platform/text/OutStream.h"
#include "platform/text/TokenReader.h"

namespace kelvor {

namespace {

// One value per line: a name must stay one line.
std::string CleanName(const std::string& name)
{
    // Drops every byte below 0x20, including tab, CR and LF, and DEL. Bytes 0x80 and above are
    // kept, so UTF-8 names pass through.
    std::string out;
    for (char c : name)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f)
            out += c;
    return out;
}

void Line(std::string& out, const std::string& text)
{
    out += text;
    out += text::kLineEnd;
}

void IntLine(std::string& out, long long v)
{
    // Integers are written six wide; the reader trims spaces, so the padding reads back.
    Line(out, text::FormatInt(v, 6));
}

long long Truncated(double v)
{
    // Cuts toward zero: 12.9 becomes 12 and -12.9 becomes -12.
    return static_cast<long long>(std::trunc(v));
}

int PhasedFlag(const Document& doc, const RBDBasicObj& e)
{
    // The flag is 1 only when the element uses phases and the document has any.
    return e.UsesPhases && doc.NumPhases > 0 ? 1 : 0;
}

std::string KofNLine(const RBDNodeObj& n)
{
    // A blank or single-space label is written as NoKofNLabel, which the reader turns back into an
    // empty label.
    if (n.KofNText == " " || n.KofNText.empty())
        return NoKofNLabel;
    return CleanName(n.KofNText);
}

void BlockRecord(std::string& out, const Document& doc, const RBDBlockObj& b)
{
    Line(out, CleanName(b.BlockName));
    // The type line is 3 for an event block and 0 for other blocks; nodes write 1 or 2. The reader
    // accepts 0 to 3 and treats 1 and 2 as nodes.
    IntLine(out, b.IsEvent ? 3 : 0);
    IntLine(out, b.ElementNumber);
    IntLine(out, PhasedFlag(doc, b));
    IntLine(out, Truncated(b.PositionX));
    IntLine(out, Truncated(b.PositionY));
}

// The availability as the node shows it (AoDisplayText: three decimals cut,
// not rounded): 0.996 for 0.99687.
double ShownAo(double ao)
{
    const std::string shown = AoDisplayText(ao);
    // "1.00" is mapped to 1.0 directly; other texts are read from their second character as a
    // count of thousandths.
    if (shown == "1.00")
        return 1.0;
    int thousandths = 0;
    std::from_chars(shown.data() + 1, shown.data() + shown.size(), thousandths);
    return thousandths / 1000.0;
}

void NodeRecord(std::string& out, const Document& doc, const RBDNodeObj& n,
                const std::string& valueLine)
{
    Line(out, CleanName(n.NodeName));
    // Connect nodes write 1, and every other node type writes 2, so start and end nodes look the
    // same in the file. StartAndEndNodes tells them apart again from the links.
    IntLine(out, n.NodeType == NodeTypeConnect ? 1 : 2);
    IntLine(out, n.ElementNumber);
    IntLine(out, PhasedFlag(doc, n));
    IntLine(out, Truncated(n.PositionX));
    IntLine(out, Truncated(n.PositionY));
    Line(out, valueLine);
    Line(out, KofNLine(n));
}

int LinkEnd(const Document& doc, const std::string& kind, int id)
{
    // Node ids are shifted by NumBlocks, so block and node numbers do not overlap. With 4 blocks,
    // node 2 becomes 6.
    return kind == "RBDNode" ? doc.NumBlocks + id : id;
}

void LinkRecords(std::string& out, const Document& doc, const std::vector<const LinkObj*>& links)
{
    for (std::size_t i = 0; i < links.size(); ++i) {
        IntLine(out, LinkEnd(doc, links[i]->FromKind, links[i]->FromId));
        // The end of a link is written without a line end; the separator goes only between links,
        // so the last link line closes the text.
        out += text::FormatInt(LinkEnd(doc, links[i]->ToKind, links[i]->ToId), 6);
        if (i + 1 < links.size())
            out += text::kLineEnd;
    }
}

} // namespace

std::string ExchangeFileText(const Document& doc)
{
    std::string out;
    Line(out, CleanName(doc.ModelName));
    IntLine(out, doc.NumBlocks + doc.NumNodes);
    // Indices from 1 to NumBlocks that FindBlock does not find write nothing.
    for (int i = 1; i <= doc.NumBlocks; ++i)
        if (const RBDBlockObj* b = doc.FindBlock(i))
            BlockRecord(out, doc, *b);
    for (int i = 1; i <= doc.NumNodes; ++i)
        if (const RBDNodeObj* n = doc.FindNode(i))
            NodeRecord(out, doc, *n,
                       text::FormatReal(doc.Flags.NodeAoShown && n->NodeType != NodeTypeStart
                                            ? n->AoValue
                                            : 2.0,
                                        7, 5));
    std::vector<const LinkObj*> links;
    for (int i = 1; i <= doc.NumLinks; ++i)
        if (const LinkObj* l = doc.FindLink(i))
            links.push_back(l);
    LinkRecords(out, doc, links);
    // The last line has no line end.
    if (links.empty() && out.size() >= text::kLineEnd.size())
        out.resize(out.size() - text::kLineEnd.size());
    return out;
}

std::string SelectionExchangeText(const Document& doc,
                                  const std::vector<const RBDBasicObj*>& selection,
                                  const std::vector<const LinkObj*>& links)
{
    std::string out;
    Line(out, CleanName(doc.ModelName));
    IntLine(out, static_cast<long long>(selection.size()));
    for (const RBDBasicObj* e : selection) {
        if (const auto* b = dynamic_cast<const RBDBlockObj*>(e))
            BlockRecord(out, doc, *b);
        else if (const auto* n = dynamic_cast<const RBDNodeObj*>(e))
            // Three decimals: the value the node shows on the screen.
            NodeRecord(out, doc, *n,
                       text::FormatReal(doc.Flags.NodeAoShown && n->NodeType == NodeTypeConnect
                                            ? ShownAo(n->AoValue)
                                            : 2.0,
                                        5, 3));
    }
    // The links are written exactly as given. With no links, the text keeps its final line end;
    // the reader accepts this, since the text is at its end after the last line.
    LinkRecords(out, doc, links);
    return out;
}

// ---- reading ------------------------------------------------------------------------

namespace {

// The text's lines one at a time, each taken only when asked for: a reader
// that stops early has not split the rest.
class LineReader {
public:
    // Only a reference to the text is kept, so the text must outlive the reader.
    explicit LineReader(const std::string& text) : text_(text) {}
    bool AtEnd() const { return at_ >= text_.size(); }
    int LineNumber() const { return line_; }
    std::string Text(const char* what)
    {
        // This names line_ + 1, the line that was expected; Fail names line_, the line read last.
        if (AtEnd())
            throw ExchangeFormatError("line " + std::to_string(line_ + 1) +
                                      ": the file ends where " + what + " was expected");
        // Lines are split at LF, and one CR before the LF is dropped, so LF and CR LF files read
        // alike. A lone CR stays in the line.
        std::size_t end = text_.find('\n', at_);
        std::string line;
        if (end == std::string::npos) {
            line = text_.substr(at_);
            at_ = text_.size();
        } else {
            line = text_.substr(at_, end - at_);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            at_ = end + 1;
        }
        ++line_;
        return line;
    }
    long long Int(const char* what, long long low, long long high)
    {
        return IntOf(Text(what), what, low, high);
    }
    // The line `t`, taken last, as an integer from low to high.
    long long IntOf(const std::string& t, const char* what, long long low, long long high) const
    {
        // Only spaces are trimmed, not tabs. A line of spaces only, or an empty line, fails as
        // empty.
        std::size_t a = t.find_first_not_of(' ');
        std::size_t b = t.find_last_not_of(' ');
        if (a == std::string::npos)
            Fail(std::string(what) + " is empty");
        const std::string digits = t.substr(a, b - a + 1);
        long long v = 0;
        std::size_t i = 0;
        bool negative = false;
        if (digits[0] == '-' || digits[0] == '+') {
            negative = digits[0] == '-';
            i = 1;
        }
        // A sign with no digits after it, "-" or "+", is not a whole number.
        if (i >= digits.size())
            Fail(std::string(what) + " is not a whole number");
        for (; i < digits.size(); ++i) {
            // Checking v before appending a digit keeps v * 10 + 9 within long long. Any digit
            // after the value has passed 10^9 fails: "12345678901" fails at its last digit,
            // because v is then 1234567890.
            if (digits[i] < '0' || digits[i] > '9' || v > 1000000000LL)
                Fail(std::string(what) + " is not a whole number");
            v = v * 10 + (digits[i] - '0');
        }
        v = negative ? -v : v;
        // The range is checked after the sign has been applied, so low may be negative.
        if (v < low || v > high)
            Fail(std::string(what) + " is out of range");
        return v;
    }
    double Real(const char* what)
    {
        const std::string t = Text(what);
        // Reuses TokenReader's locale-free parse of one token. AtEnd refuses a second token on the
        // line, and isfinite refuses "inf" and "nan", which the parse accepts.
        text::TokenReader reader(t);
        const double v = reader.ReadReal();
        if (reader.Failed() || !reader.AtEnd() || !std::isfinite(v))
            Fail(std::string(what) + " is not a number");
        return v;
    }
    // Fails at the line read last.
    [[noreturn]] void Fail(const std::string& why) const
    {
        throw ExchangeFormatError("line " + std::to_string(line_) + ": " + why);
    }
    // Fails at the line read last, which passed a diagram's bounds.
    [[noreturn]] void FailTooLarge(const std::string& why) const
    {
        throw ExchangeTooLargeError("line " + std::to_string(line_) + ": " + why);
    }

private:
    const std::string& text_;
    std::size_t at_ = 0; // where the next line starts
    int line_ = 0;       // lines taken so far
};

// A diagram holds at most this many blocks, nodes and links each; the file's
// element numbers count the blocks first, then the nodes.
constexpr long long MaxOfAKind = files::MaxElements;
// Blocks and nodes share one numbering, blocks first, so the highest element number is twice the
// bound for one kind.
constexpr long long MaxElementNumber = 2 * MaxOfAKind;
constexpr long long MaxCoordinate = 1000000;

// Fails at the line read last when `count` exceeds what a diagram can hold.
void CheckCount(const LineReader& in, long long count, const char* what)
{
    if (count > MaxOfAKind)
        in.FailTooLarge(std::string("more ") + what + " than a diagram can have (" +
                std::to_string(MaxOfAKind) + ")");
}

std::string ViewerHowTo()
{
    return "\n\nThe viewer shows and prints the exchange file that KELVOR 4 writes for it "
           "when it hands a diagram over (fromRBD.rbp, in the user's KELVOR 4 settings "
           "folder), and KELVOR 4 starts it itself. To see a diagram here, open it in "
           "KELVOR 4 and choose File > Print..., then \"Text file\" and \"Show the diagram "
           "in the viewer\"; \"Printer\" and \"Print the diagram\" print it on the pages "
           "chosen, and File > Print Selected... prints the selected elements.";
}

} // namespace

ExchangeDiagram ReadExchangeText(const std::string& text)
{
    LineReader in(text);
    ExchangeDiagram d;
    d.ModelName = in.Text("the model name");
    // A count past the bound is a file too large, however many digits it has.
    const std::string countLine = in.Text("the number of elements");
    const std::size_t first = countLine.find_first_not_of(' ');
    const std::size_t last = countLine.find_last_not_of(' ');
    if (first != std::string::npos) {
        std::string digits = countLine.substr(first, last - first + 1);
        const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
        if (std::all_of(digits.begin(), digits.end(), isDigit)) {
            // Leading zeros are stripped. When every digit is zero, find_first_not_of gives npos
            // and the min keeps the last digit, so "000" becomes "0".
            digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
            const std::string most = std::to_string(MaxElementNumber);
            if (digits.size() > most.size() || (digits.size() == most.size() && digits > most))
                in.FailTooLarge("the file holds " + digits +
                                " elements, more than a diagram can have (" + most + ")");
        }
    }
    const long long count = in.IntOf(countLine, "the number of elements", 0, MaxElementNumber);
    std::map<int, std::size_t> byNumber;
    long long blocks = 0;
    long long nodes = 0;
    // Each element is a fixed group of lines: name, type, number, phase flag, X and Y, then a
    // value and a k-of-n label for nodes only.
    for (long long i = 0; i < count; ++i) {
        ExchangeElement e;
        e.Name = in.Text("an element name");
        e.Kind = static_cast<int>(in.Int("an element type", 0, 3));
        e.IsNode = e.Kind == 1 || e.Kind == 2;
        // Blocks and nodes are counted separately as they are read. A file whose total count is
        // within the limit still fails as too large when one kind passes MaxOfAKind.
        if (e.IsNode)
            CheckCount(in, ++nodes, "nodes");
        else
            CheckCount(in, ++blocks, "blocks");
        e.Number = static_cast<int>(in.Int("an element number", 1, MaxElementNumber));
        e.Phased = static_cast<int>(in.Int("a phase flag", 0, 1));
        e.X = static_cast<int>(in.Int("a position", -MaxCoordinate, MaxCoordinate));
        e.Y = static_cast<int>(in.Int("a position", -MaxCoordinate, MaxCoordinate));
        if (e.IsNode) {
            e.Ao = in.Real("a node value");
            e.KofN = in.Text("a k-of-n label");
            if (e.KofN == NoKofNLabel)
                e.KofN.clear();
        }
        // byNumber maps each element number to its index; a number seen a second time fails at the
        // line read last.
        if (!byNumber.emplace(e.Number, d.Elements.size()).second)
            in.Fail("element number " + std::to_string(e.Number) + " appears twice");
        d.Elements.push_back(std::move(e));
    }
    // Everything after the elements is link pairs until the text ends. An extra empty line is read
    // as a link start and fails as empty.
    while (!in.AtEnd()) {
        ExchangeLink l;
        l.From = static_cast<int>(in.Int("a link start", 1, MaxElementNumber));
        // The link bound is checked after the start line has been read, so the error names that
        // line.
        CheckCount(in, static_cast<long long>(d.Links.size()) + 1, "links");
        l.To = static_cast<int>(in.Int("a link end", 1, MaxElementNumber));
        // Both ends must be elements of this file; BuildExchangeDocument relies on this when it
        // looks them up.
        if (!byNumber.count(l.From) || !byNumber.count(l.To))
            in.Fail("a link names an element that is not in the file");
        d.Links.push_back(l);
    }
    return d;
}

ExchangeFileRead ReadExchangeFile(const std::string& path)
{
    ExchangeFileRead read;
    std::string text;
    const text::InputFileResult input = text::ReadInputFile(path, text);
    if (!input.Ok()) {
        read.Message = path + " cannot be read: " + input.Reason() + "." + ViewerHowTo();
        return read;
    }
    try {
        // Any other exception is not caught here and passes to the caller.
        read.Diagram = ReadExchangeText(text);
    } catch (const ExchangeTooLargeError& e) {
        read.Message = path + " is too large for a diagram (" + e.what() + ")." + ViewerHowTo();
    } catch (const ExchangeFormatError& e) {
        read.Message = NotAnExchangeFileMessage(path, text, e.what());
    }
    return read;
}

std::string NotAnExchangeFileMessage(const std::string& path, const std::string& text,
                                     const std::string& reason)
{
    std::string lower = path;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The text counts as a diagram file when it starts with "Version4" or when the path ends in
    // ".rbd" in any letter case.
    const bool diagram = text.rfind("Version4", 0) == 0 ||
                         (lower.size() >= 4 && lower.compare(lower.size() - 4, 4, ".rbd") == 0);
    std::string message =
        diagram ? path + " is a diagram file; the viewer does not read diagram files."
                : path + " is not an exchange file (" + reason + ").";
    return message + ViewerHowTo();
}

namespace {

// The node type of every start or end node of the file, by element number.
// The file writes both with the same type line; their links tell them apart,
// since a start node has no in-links and an end node no out-links. A node with
// no links at all (a diagram not linked yet, or a selection that left its
// links out), or with both, which no diagram has, takes the part still free,
// since a diagram has one of each; while both are free, the name the program
// gives an end node ("end", "End") makes it the end node.
std::map<int, int> StartAndEndNodes(const ExchangeDiagram& diagram)
{
    std::set<int> hasIn;
    std::set<int> hasOut;
    for (const ExchangeLink& l : diagram.Links) {
        hasOut.insert(l.From);
        hasIn.insert(l.To);
    }
    std::map<int, int> types;
    std::vector<const ExchangeElement*> untold;
    bool start = false;
    bool end = false;
    for (const ExchangeElement& e : diagram.Elements) {
        // Only type-2 nodes go through here: start and end nodes, which the file writes alike.
        if (!e.IsNode || e.Kind != 2)
            continue;
        const bool in = hasIn.count(e.Number) != 0;
        // A node with in-links only is an end node, and one with out-links only is a start node. A
        // node with neither or both is decided later, once the others are known.
        if (in == (hasOut.count(e.Number) != 0)) {
            untold.push_back(&e);
            continue;
        }
        types[e.Number] = in ? NodeTypeEnd : NodeTypeStart;
        (in ? end : start) = true;
    }
    for (const ExchangeElement* e : untold) {
        // Once a start or end is known, an undecided node is an end only when a start is known and
        // no end is. While neither is known, the name decides. For two unlinked nodes, where the
        // first is named "End": the first becomes the end, then start || end is true with end
        // already taken, so the second becomes the start.
        const bool isEnd = start || end ? start && !end : EqualNoCase(e->Name, "end");
        types[e->Number] = isEnd ? NodeTypeEnd : NodeTypeStart;
        (isEnd ? end : start) = true;
    }
    return types;
}

} // namespace

void BuildExchangeDocument(const ExchangeDiagram& diagram, Document& doc)
{
    doc.ModelName = diagram.ModelName;
    const std::map<int, int> startAndEnd = StartAndEndNodes(diagram);
    std::map<int, RBDBasicObj*> byNumber;
    for (const ExchangeElement& e : diagram.Elements) {
        if (e.IsNode)
            continue;
        // Blocks are created before nodes, and every element is entered in byNumber before any
        // link is made. Phased elements get fill style 5, others 1.
        RBDBlockObj& b = doc.NewBlock();
        b.BlockName = e.Name;
        b.GraphicName = e.Name;
        b.LabelText = e.Name;
        b.LabelHidden = false;
        b.LabelPointSize = doc.Flags.LabelFontSize;
        b.IsEvent = e.Kind == 3 ? 1 : 0;
        b.UsesPhases = e.Phased;
        b.FillStyle = e.Phased ? 5 : 1;
        b.PositionX = e.X;
        b.PositionY = e.Y;
        byNumber[e.Number] = &b;
    }
    for (const ExchangeElement& e : diagram.Elements) {
        if (!e.IsNode)
            continue;
        RBDNodeObj& n = doc.NewNode();
        // at() always finds a kind-2 node, since StartAndEndNodes gives a type to each one.
        n.SetType(e.Kind == 2 ? startAndEnd.at(e.Number) : NodeTypeConnect);
        n.SetName(e.Name);
        n.NumLabelText = e.Name;
        n.NumLabelHidden = false;
        n.NumLabelPointSize = doc.Flags.LabelFontSize;
        n.KofNText = e.KofN;
        n.UsesPhases = e.Phased;
        n.FillStyle = e.Phased ? 5 : 1;
        n.PositionX = e.X;
        n.PositionY = e.Y;
        // A value outside 0 to 1, such as the 2.0 written for no value, leaves the node's value
        // hidden.
        if (e.Ao >= 0.0 && e.Ao <= 1.0) {
            n.AoShown = true;
            n.AoText = AoDisplayText(e.Ao); // as the window shows it
            n.AoPointSize = doc.Flags.LabelFontSize;
        }
        byNumber[e.Number] = &n;
    }
    for (const ExchangeLink& el : diagram.Links) {
        // For a diagram from ReadExchangeText, at() finds both ends, since every link end there
        // was checked against the file's elements.
        const RBDBasicObj* from = byNumber.at(el.From);
        const RBDBasicObj* to = byNumber.at(el.To);
        LinkObj& l = doc.NewLink();
        l.SetEnds(from->Id, to->Id, from->RefName, to->RefName);
        l.Route(AnchorOf(*from), AnchorOf(*to));
    }
}

} // namespace kelvor
