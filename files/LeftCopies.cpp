/*
 * Judges each temporary file that an interrupted save left beside a diagram or its companion file,
 * and turns the results into notice lines. JudgeLeftCopy reads a small copy whole and parses it
 * into a scratch Document. For a large diagram copy it reads only a head, for the header counts,
 * and a tail, which must close with the announced pool table after the last link row.
 * LeftBehindLines applies this to the first copies of each file, counts the rest, and picks its
 * advice from the kinds found.
 */
#include "files/LeftCopies.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "files/DefFile.h"
#include "files/DiagramLayout.h"
#include "files/DiagramReader.h"
#include "files/FileIO.h"
#include "files/FileNames.h"
#include "files/ModelChecks.h"
#include "model/Document.h"
#include "platform/text/InputFile.h"
#include "platform/text/TokenReader.h"

namespace kelvor::files {

namespace {

// The beginning of a large diagram copy that is read for its header.
constexpr std::size_t HeadBytes = 1024;

// Reads `length` bytes of the open file `fd` from `offset` into `out`, adding
// them to `total`; false when the file gives fewer.
bool ReadAt(int fd, std::size_t offset, std::size_t length, std::string& out, std::size_t& total)
{
    // The string is sized first and then shrunk to what arrived. A read interrupted by a signal is
    // retried, while end of file (0) or an error stops the loop; the partial count still goes into
    // total.
    out.resize(length);
    std::size_t done = 0;
    while (done < length) {
        const ssize_t n = ::pread(fd, out.data() + done, length - done,
                                  static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    out.resize(done);
    total += done;
    return done == length;
}

bool ReadsWhole(std::string text, bool isCompanion)
{
    // A scratch Document takes the parse, so judging a copy never changes the open diagram.
    Document scratch;
    if (isCompanion)
        return ReadDefText(scratch, std::move(text)).status == DefReadStatus::Read;
    // A diagram copy cut inside its last line can still parse, so it must also end with a line
    // end.
    if (text.empty() || text.back() != '\n')
        return false;
    try {
        ReadDiagramText(scratch, std::move(text));
    } catch (const FileFormatError&) {
        return false;
    }
    return true;
}

struct Header {
    int links = 0;
    int pools = 0;
};

// The counts of a diagram file's header, when `head` starts with one.
std::optional<Header> ReadHeader(std::string head)
{
    text::TokenReader in(std::move(head));
    FileTokens t(in);
    try {
        // The header is "Version4" followed by the five counts in this order, each within its
        // limit. Only Links (index 3) and Pools (index 4) are kept for JudgeEnd. If the head is
        // cut before the last count, Expect or Int fails and the result is nullopt.
        t.Expect("Version4");
        const std::pair<const char*, int> counts[] = {
            {"Phases=", MaxPhases}, {"Blocks=", MaxElements}, {"Nodes=", MaxElements},
            {"Links=", MaxElements}, {"Pools=", MaxElements}};
        int values[5] = {};
        for (int i = 0; i < 5; ++i) {
            t.Expect(counts[i].first);
            values[i] = t.Int("a count", 0, counts[i].second);
        }
        return Header{values[3], values[4]};
    } catch (const FileFormatError&) {
        return std::nullopt;
    }
}

// A pool row: type word, units, new spares, three reals, name.
bool IsPoolRow(std::string_view line)
{
    text::TokenReader in{std::string(line)};
    in.ReadString();
    in.ReadInt();
    in.ReadInt();
    for (int i = 0; i < 3; ++i)
        in.ReadReal();
    const std::string name = in.ReadString();
    // Every field is read in turn. The row passes only when the reader reports no failure, the
    // name is not empty and nothing follows it.
    return !in.Failed() && !name.empty() && in.AtEnd();
}

// The row of link `number`: number, start kind, start, end kind, end.
bool IsLinkRow(std::string_view line, int number)
{
    text::TokenReader in{std::string(line)};
    const long long read = in.ReadInt();
    in.ReadString();
    in.ReadInt();
    in.ReadString();
    in.ReadInt();
    // The row above the pool table must carry the header's link count as its number, such as 3 for
    // Links=3.
    return !in.Failed() && read == number && in.AtEnd();
}

// Judges the end of a diagram copy, `tail`, whose first line may be cut: the
// pool table the header announces, after the row of its last link.
LeftCopyKind JudgeEnd(std::string_view tail, const Header& header)
{
    if (tail.empty() || tail.back() != '\n')
        return LeftCopyKind::Incomplete;
    // Dropping the final line end lets rfind find the start of the last line.
    tail.remove_suffix(1);
    // Whole lines only, last first.
    auto previous = [&tail]() -> std::optional<std::string_view> {
        const std::size_t cut = tail.rfind('\n');
        // With no line end left, the remaining text is the tail's first line, possibly cut where
        // the read began. It is not judged, and the walk reports Unchecked.
        if (cut == std::string_view::npos)
            return std::nullopt;
        std::string_view line = tail.substr(cut + 1);
        tail = tail.substr(0, cut);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        return line;
    };
    for (int i = 0; i < header.pools; ++i) {
        const auto line = previous();
        if (!line)
            return LeftCopyKind::Unchecked;
        if (!IsPoolRow(*line))
            return LeftCopyKind::Incomplete;
    }
    // These are read upward, so in file order the lines above the pool rows are "/", PoolBanner,
    // "/", PoolTitle.
    for (const std::string_view fixed : {PoolTitle, "/", PoolBanner, "/"}) {
        const auto line = previous();
        if (!line)
            return LeftCopyKind::Unchecked;
        if (*line != fixed)
            return LeftCopyKind::Incomplete;
    }
    const auto line = previous();
    if (!line)
        return LeftCopyKind::Unchecked;
    // Example: with Links=3 and Pools=2, the copy is complete when, from the bottom up, it ends
    // with two pool rows, then PoolTitle, "/", PoolBanner, "/" and a link row numbered 3.
    const bool follows = header.links == 0 ? *line == LinkTitle : IsLinkRow(*line, header.links);
    return follows ? LeftCopyKind::Complete : LeftCopyKind::Incomplete;
}

} // namespace

LeftCopyKind JudgeLeftCopy(const std::filesystem::path& copy, bool isCompanion,
                           std::size_t maxDiagramBytes, std::size_t readBytes,
                           std::size_t* bytesRead)
{
    std::size_t total = 0;
    // A lambda, so that every return path still stores the byte count in bytesRead.
    const LeftCopyKind kind = [&] {
        text::InputFileResult refusal;
        const int fd = text::OpenRegularFile(copy, O_RDONLY, refusal);
        // A copy that OpenRegularFile refuses, or that fstat cannot examine, counts as incomplete.
        if (fd < 0)
            return LeftCopyKind::Incomplete;
        const text::ScopedDescriptor file(fd);
        struct stat st {};
        if (::fstat(fd, &st) != 0)
            return LeftCopyKind::Incomplete;
        const auto size = static_cast<std::size_t>(st.st_size);
        // A companion file is never that large; a diagram file larger than an
        // open reads is none.
        if (size > (isCompanion ? readBytes : maxDiagramBytes))
            return LeftCopyKind::Incomplete;
        std::string text;
        if (size <= readBytes)
            return ReadAt(fd, 0, size, text, total) && ReadsWhole(std::move(text), isCompanion)
                       ? LeftCopyKind::Complete
                       : LeftCopyKind::Incomplete;
        // With the default 128 KiB bound, head is 1024 bytes and tail is 130048. Because size
        // exceeds head + tail here, size - tail lies past the head: the two reads never overlap
        // and the offset cannot underflow.
        const std::size_t head = std::min(HeadBytes, readBytes / 2);
        if (!ReadAt(fd, 0, head, text, total))
            return LeftCopyKind::Incomplete;
        const std::optional<Header> header = ReadHeader(std::move(text));
        if (!header)
            return LeftCopyKind::Incomplete;
        const std::size_t tail = readBytes - head;
        std::string end;
        if (!ReadAt(fd, size - tail, tail, end, total))
            return LeftCopyKind::Incomplete;
        return JudgeEnd(end, *header);
    }();
    if (bytesRead)
        *bytesRead = total;
    return kind;
}

std::vector<std::string> LeftBehindLines(const std::string& folder, const std::string& name,
                                         const std::string& companion,
                                         std::size_t maxDiagramBytes)
{
    std::vector<std::string> lines;
    bool anyComplete = false;
    bool anyIncomplete = false;
    bool anyUnchecked = false;
    // Diagram copies come first, then companion copies, and the lines keep that order.
    for (const bool isCompanion : {false, true}) {
        const std::string& file = isCompanion ? companion : name;
        const std::vector<std::filesystem::path> left = LeftTemporaryFiles(FilePath(folder, file));
        // At most MaxLeftCopiesJudged copies per file are opened, which bounds the time.
        // LeftTemporaryFiles gives them in name order, so the first ones by name are judged.
        const std::size_t judged = std::min(left.size(), MaxLeftCopiesJudged);
        for (std::size_t i = 0; i < judged; ++i) {
            const std::string named = "   '" + left[i].string() + "', ";
            switch (JudgeLeftCopy(left[i], isCompanion, maxDiagramBytes)) {
            case LeftCopyKind::Complete:
                anyComplete = true;
                lines.push_back(named + "a copy of '" + file + "' that may be newer     ");
                break;
            case LeftCopyKind::Incomplete:
                anyIncomplete = true;
                lines.push_back(named + "an incomplete copy of '" + file +
                                "' that does not read as a " +
                                (isCompanion ? "companion" : "diagram") + " file     ");
                break;
            case LeftCopyKind::Unchecked:
                anyUnchecked = true;
                lines.push_back(named + "a copy of '" + file +
                                "' too long to check whether it is complete     ");
                break;
            }
        }
        // The rest are only counted. They set anyUnchecked, so the advice about unchecked copies
        // appears.
        if (left.size() > judged) {
            anyUnchecked = true;
            const std::size_t more = left.size() - judged;
            lines.push_back("   and " + std::to_string(more) + " more such " +
                            (more == 1 ? "file" : "files") + " of '" + file +
                            "', not checked     ");
        }
    }
    // With no copies there is no heading either, and the caller gets an empty notice.
    if (lines.empty())
        return lines;
    lines.insert(lines.begin(), "A save of '" + folder + name +
                                    "' did not finish and left these files behind:     ");
    std::string advice;
    // The advice is built from the kinds found. When incomplete copies are also present, the
    // complete ones are singled out as "a copy that may be newer".
    if (anyComplete)
        advice = anyIncomplete ? "To use a copy that may be newer, rename it to the name it is a "
                                 "copy of; otherwise delete it. "
                               : "To use a copy, rename it to the name it is a copy of; "
                                 "otherwise delete it. ";
    if (anyIncomplete)
        advice += "Delete an incomplete copy: it cannot be used, and renaming it over the file "
                  "it is a copy of would replace a whole file with a broken one. ";
    if (anyUnchecked)
        advice += "A copy that was not checked may be complete or cut short: open it under a "
                  "name of its own before putting it in place. ";
    lines.push_back(advice + "KELVOR never writes over these files.     ");
    return lines;
}

} // namespace kelvor::files
