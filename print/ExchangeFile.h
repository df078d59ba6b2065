#pragma once
// The exchange file through which the editor hands a diagram to the viewer
// "kelvorv": one value per line (names, then integers and reals right-aligned
// in fixed widths), written for the whole diagram or for a selection, and read
// back by the viewer with every value checked.

#include <stdexcept>
#include <string>
#include <vector>

namespace kelvor {

class Document;
class RBDBasicObj;
class LinkObj;

// The exchange file's name, for writing and on the viewer's command line.
inline constexpr const char* ExchangeFileName = "fromRBD.rbp";
// The k-of-n line of a node that shows no k-of-n label.
inline constexpr const char* NoKofNLabel = "Teyo can't program";

// The whole diagram: blocks by number, nodes by number, links by number; the
// last line has no line end.
std::string ExchangeFileText(const Document& doc);

// The selected blocks and nodes in the order given (the editor's selection
// order) and the links given (the selection's links with both ends selected,
// in the order they joined that group); without links the file ends with a
// line end.
std::string SelectionExchangeText(const Document& doc,
                                  const std::vector<const RBDBasicObj*>& selection,
                                  const std::vector<const LinkObj*>& links);

// ---- reading (the viewer) ---------------------------------------------------

struct ExchangeElement {
    std::string Name;
    bool IsNode = false;
    int Kind = 0;          // block: 0, or 3 for an event; node: 1 connect, 2 start or end
    int Number = 0;        // object number; links refer to it
    int Phased = 0;
    int X = 0;
    int Y = 0;
    double Ao = 2.0;       // node: its availability, 2.0 when none is shown
    std::string KofN;      // node: its k-of-n label, empty when none
};

struct ExchangeLink {
    int From = 0;
    int To = 0;
};

struct ExchangeDiagram {
    std::string ModelName;
    std::vector<ExchangeElement> Elements;
    std::vector<ExchangeLink> Links;
};

class ExchangeFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A text of more elements, blocks, nodes or links than a diagram can have.
class ExchangeTooLargeError : public ExchangeFormatError {
public:
    using ExchangeFormatError::ExchangeFormatError;
};

// Reads the exchange text (LF or CR LF line ends). Records are told apart by
// their type line (0 or 3: a block of 6 lines; 1 or 2: a node of 8 lines); what
// follows the records are link pairs that must name recorded elements. A
// damaged text throws ExchangeFormatError with the line it stopped at. A text
// of more blocks, nodes or links than a diagram can have, or whose count line
// says so, throws ExchangeTooLargeError at the line where the bound is passed,
// without reading further.
ExchangeDiagram ReadExchangeText(const std::string& text);

struct ExchangeFileRead {
    ExchangeDiagram Diagram;
    std::string Message; // what the viewer shows instead; empty when read
    bool Ok() const { return Message.empty(); }
};

// Reads the exchange file at `path` as the viewer does. A file that cannot be
// read at all gives the system's reason, or what it is when it is no plain
// file (a named pipe is not waited on); one past a diagram's bounds says that
// it is too large, with the line and the bound; a damaged one gives
// NotAnExchangeFileMessage.
ExchangeFileRead ReadExchangeFile(const std::string& path);

// What the viewer says of a file it cannot read (`reason`: the reader's
// message): that it is a diagram file or not an exchange file, what the viewer
// reads instead and how to get it from the program.
std::string NotAnExchangeFileMessage(const std::string& path, const std::string& text,
                                     const std::string& reason);

// Builds a document that shows the exchanged diagram: blocks, nodes and links
// routed between them. The type line tells connect nodes from start and end
// nodes; of those, a node without in-links is the start node and one without
// out-links the end node, and one without links takes the part that no other
// node of the file has (the end node's when both are free and it bears the
// program's name for an end node, "end" in any letter case).
void BuildExchangeDocument(const ExchangeDiagram& diagram, Document& doc);

} // namespace kelvor
