// The help pages against the code: every topic that the program can open has
// its page, found by reading the program's own source; every link of every
// page leads to a page (and an anchor) that is there.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "dialogs/Help.h"

namespace kelvor {
namespace {

namespace fs = std::filesystem;

const fs::path SourceRoot = fs::path(KELVOR_TEST_DATA) / ".." / "..";
const fs::path HelpRoot = SourceRoot / "resources" / "help";

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// ---- the program's source, as the scan reads it --------------------------------------------

struct SourceFile {
    fs::path path;
    std::string text; // comments blanked out (C++), or the form as it is (.ui)
};

// The text with its comments replaced by blanks; string and character
// literals are kept.
std::string WithoutComments(const std::string& s)
{
    std::string out = s;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '"' || c == '\'') {
            for (++i; i < s.size() && s[i] != c; ++i)
                if (s[i] == '\\')
                    ++i;
        } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
            for (; i < s.size() && s[i] != '\n'; ++i)
                out[i] = ' ';
        } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
            const std::size_t end = s.find("*/", i + 2);
            const std::size_t stop = end == std::string::npos ? s.size() : end + 2;
            for (; i < stop; ++i)
                if (s[i] != '\n')
                    out[i] = ' ';
            --i;
        }
    }
    return out;
}

// Every source file and form of the program (not its tests, benchmarks,
// build folders or shipped data).
std::vector<SourceFile> ProgramSources()
{
    const std::set<std::string> skipped = {"tests", "bench", "resources", "cmake", "scripts"};
    std::vector<SourceFile> files;
    for (const auto& top : fs::directory_iterator(SourceRoot)) {
        const std::string name = top.path().filename().string();
        if (!top.is_directory() || name.empty() || name[0] == '.' || skipped.count(name) ||
            name.rfind("build", 0) == 0 || fs::exists(top.path() / "CMakeCache.txt"))
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(top.path())) {
            const std::string ext = entry.path().extension().string();
            if (ext == ".cpp" || ext == ".h")
                files.push_back({entry.path(), WithoutComments(ReadFile(entry.path()))});
            else if (ext == ".ui")
                files.push_back({entry.path(), ReadFile(entry.path())});
        }
    }
    std::sort(files.begin(), files.end(),
              [](const SourceFile& a, const SourceFile& b) { return a.path < b.path; });
    return files;
}

std::string Trim(const std::string& s)
{
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return std::string();
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

// The text between the parenthesis at `open` and its partner, and the place
// after the partner; strings, characters and nested brackets are skipped.
bool Balanced(const std::string& s, std::size_t open, std::string& inside, std::size_t& after)
{
    int depth = 0;
    for (std::size_t i = open; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '"' || c == '\'') {
            for (++i; i < s.size() && s[i] != c; ++i)
                if (s[i] == '\\')
                    ++i;
        } else if (c == '(' || c == '{' || c == '[') {
            ++depth;
        } else if (c == ')' || c == '}' || c == ']') {
            if (--depth == 0) {
                inside = s.substr(open + 1, i - open - 1);
                after = i + 1;
                return true;
            }
        }
    }
    return false;
}

// The arguments of a call (or the parameters of a declaration), split at the
// commas outside brackets and literals.
std::vector<std::string> SplitArguments(const std::string& list)
{
    std::vector<std::string> parts;
    std::string current;
    int depth = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const char c = list[i];
        if (c == '"' || c == '\'') {
            const std::size_t start = i;
            for (++i; i < list.size() && list[i] != c; ++i)
                if (list[i] == '\\')
                    ++i;
            current += list.substr(start, i - start + 1);
            continue;
        }
        // Template brackets count, the arrow of a member access does not.
        const bool arrow = c == '>' && i > 0 && list[i - 1] == '-';
        if (c == '(' || c == '{' || c == '[' || c == '<')
            ++depth;
        else if (c == ')' || c == '}' || c == ']' || (c == '>' && !arrow))
            --depth;
        if (c == ',' && depth == 0) {
            parts.push_back(Trim(current));
            current.clear();
        } else {
            current += c;
        }
    }
    if (!Trim(current).empty())
        parts.push_back(Trim(current));
    return parts;
}

std::size_t LineOf(const std::string& text, std::size_t at)
{
    return static_cast<std::size_t>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n')) + 1;
}

// Names that a help topic travels under from one function to the next: a
// function with a parameter of such a name passes on the topic its callers
// give it (ShowHelp itself is one).
const std::set<std::string> TopicParameters = {"topic", "helpTopic", "helpId"};

// The last identifier of a parameter declaration ("const std::string& topic"
// gives "topic"), or of an argument ("ctx.Help" gives "Help").
std::string LastName(const std::string& text)
{
    std::string t = text.substr(0, text.find('='));
    t = Trim(t);
    std::size_t end = t.size();
    while (end > 0 && !(std::isalnum(static_cast<unsigned char>(t[end - 1])) || t[end - 1] == '_'))
        --end;
    std::size_t start = end;
    while (start > 0 && (std::isalnum(static_cast<unsigned char>(t[start - 1])) || t[start - 1] == '_'))
        --start;
    return t.substr(start, end - start);
}

// A parameter declaration has a type before its name.
bool DeclaresParameter(const std::string& argument)
{
    const std::string name = LastName(argument);
    const std::string head = Trim(argument.substr(0, argument.find('=')));
    return TopicParameters.count(name) && head.size() > name.size() &&
           std::regex_search(head, std::regex(R"([\w>&*]\s*[&*]?\s*)" + name + "$"));
}

struct Forwarder {
    std::string function;
    std::size_t index; // of the topic among its arguments
};

// Every function (or constructor) that takes a topic parameter.
std::vector<Forwarder> FindForwarders(const std::vector<SourceFile>& files)
{
    std::set<std::pair<std::string, std::size_t>> found;
    const std::regex head(R"(\b(\w+)\s*\()");
    for (const SourceFile& f : files) {
        if (f.path.extension() == ".ui")
            continue;
        for (auto it = std::sregex_iterator(f.text.begin(), f.text.end(), head);
             it != std::sregex_iterator(); ++it) {
            std::string inside;
            std::size_t after = 0;
            const std::size_t open = static_cast<std::size_t>(it->position(0) + it->length(0) - 1);
            if (!Balanced(f.text, open, inside, after))
                continue;
            const std::vector<std::string> params = SplitArguments(inside);
            for (std::size_t i = 0; i < params.size(); ++i)
                if (DeclaresParameter(params[i]))
                    found.insert({(*it)[1].str(), i});
        }
    }
    std::vector<Forwarder> list;
    for (const auto& [name, index] : found)
        list.push_back({name, index});
    return list;
}

// The value of a constant `name` ("= 953;" or "= \"901\";"): looked for in the
// file itself, then in its header or source of the same stem, then anywhere
// when all definitions agree.
bool ConstantValue(const std::vector<SourceFile>& files, const SourceFile& from,
                   const std::string& name, std::string& value)
{
    const std::regex definition("\\b" + name + R"(\s*=\s*("?)(\d+)\1\s*;)");
    auto valuesIn = [&definition](const SourceFile& f) {
        std::set<std::string> values;
        for (auto it = std::sregex_iterator(f.text.begin(), f.text.end(), definition);
             it != std::sregex_iterator(); ++it) {
            // A number is a topic as the program writes it: in decimal.
            const std::string digits = (*it)[2].str();
            values.insert((*it)[1].str().empty() ? std::to_string(std::stol(digits)) : digits);
        }
        return values;
    };
    for (int pass = 0; pass < 3; ++pass) {
        std::set<std::string> values;
        for (const SourceFile& f : files) {
            const bool same = f.path == from.path;
            const bool stem = f.path.parent_path() == from.path.parent_path() &&
                              f.path.stem() == from.path.stem();
            if ((pass == 0 && same) || (pass == 1 && stem) || pass == 2)
                for (const std::string& v : valuesIn(f))
                    values.insert(v);
        }
        if (values.size() == 1) {
            value = *values.begin();
            return true;
        }
        if (values.size() > 1)
            return false;
    }
    return false;
}

struct Scan {
    std::map<std::string, std::set<std::string>> topics; // topic -> where it is given
    std::vector<std::string> unresolved;                 // places whose topic cannot be told
};

// What a topic argument stands for: a topic, a topic passed on (a parameter,
// or the topic a dialog keeps or reads from its help button), or nothing the
// scan can tell.
void ResolveArgument(const std::vector<SourceFile>& files, const SourceFile& f,
                     const std::string& argument, const std::string& place, Scan& scan)
{
    std::string a = Trim(argument);
    const std::regex wrapper(R"(^(?:std::to_string|QString::number|std::string)\s*\((.*)\)$)");
    std::smatch m;
    while (std::regex_match(a, m, wrapper))
        a = Trim(m[1].str());
    if (std::regex_match(a, m, std::regex(R"raw(^"(\d+)"$)raw"))) {
        scan.topics[m[1].str()].insert(place);
        return;
    }
    if (std::regex_match(a, m, std::regex(R"(^(\d+)$)"))) {
        scan.topics[std::to_string(std::stol(m[1].str()))].insert(place);
        return;
    }
    // The topic of a help button's id, or the one a dialog was opened with.
    if (std::regex_search(a, std::regex(R"(\bHelpTopic\s*\()")))
        return;
    if (std::regex_match(a, std::regex(R"(^[\w:.>\-]+$)"))) {
        const std::string name = LastName(a);
        if (TopicParameters.count(name))
            return;
        std::string value;
        if (ConstantValue(files, f, name, value)) {
            scan.topics[value].insert(place);
            return;
        }
    }
    scan.unresolved.push_back(place + ": " + argument);
}

// The help buttons of the forms whose pick reaches the dialog base, which opens
// the button's id as its topic (973: the first two characters of label 97).
// A form whose help button the code connects itself, or whose button row the
// code gives its topic, gets its topic from that code instead.
void ScanForms(const std::vector<SourceFile>& files, Scan& scan)
{
    const std::regex button(R"re(<widget class="[^"]*" name="HelpButton">)re");
    const std::regex id(R"re(<property name="id"[^>]*>\s*<number>(\d+)</number>)re");
    for (const SourceFile& form : files) {
        if (form.path.extension() != ".ui")
            continue;
        const std::string uiHeader = "ui_" + form.path.stem().string() + ".h";
        bool wiredInCode = false;
        for (const SourceFile& f : files)
            if (f.path.extension() != ".ui" && f.text.find(uiHeader) != std::string::npos &&
                std::regex_search(f.text, std::regex(R"(HelpButton\s*,\s*&QPushButton::clicked|\.\s*HelpTopic\s*=)")))
                wiredInCode = true;
        if (wiredInCode)
            continue;
        for (auto it = std::sregex_iterator(form.text.begin(), form.text.end(), button);
             it != std::sregex_iterator(); ++it) {
            const std::size_t start = static_cast<std::size_t>(it->position(0));
            const std::size_t next = form.text.find("<widget", start + 1);
            const std::string body = form.text.substr(start, next - start);
            std::smatch m;
            if (!std::regex_search(body, m, id))
                continue;
            const int number = std::stoi(m[1].str());
            std::string topic = HelpTopicForButton(number, "");
            if (number == RunTimeHelpButtonId) {
                std::smatch label;
                const std::regex label97(
                    R"re(name="label">\s*<property name="id"[^>]*>\s*<number>97</number>\s*</property>\s*<property name="text">\s*<string>([^<]*)</string>)re");
                if (!std::regex_search(form.text, label, label97)) {
                    scan.unresolved.push_back(form.path.string() + ": help button 973 without label 97");
                    continue;
                }
                topic = HelpTopicForButton(number, label[1].str());
            }
            scan.topics[topic].insert(form.path.filename().string() + " (help button)");
        }
    }
}

Scan ScanProgram()
{
    const std::vector<SourceFile> files = ProgramSources();
    Scan scan;
    ScanForms(files, scan);
    for (const Forwarder& fw : FindForwarders(files)) {
        // Calls, and objects made with arguments ("DetailsBoxObj box(...)").
        const std::regex call("\\b" + fw.function + R"(\s*(?:\w+\s*)?\()");
        for (const SourceFile& f : files) {
            if (f.path.extension() == ".ui")
                continue;
            for (auto it = std::sregex_iterator(f.text.begin(), f.text.end(), call);
                 it != std::sregex_iterator(); ++it) {
                std::string inside;
                std::size_t after = 0;
                const std::size_t open =
                    static_cast<std::size_t>(it->position(0) + it->length(0) - 1);
                if (!Balanced(f.text, open, inside, after))
                    continue;
                const std::vector<std::string> args = SplitArguments(inside);
                if (args.size() <= fw.index || DeclaresParameter(args[fw.index]))
                    continue;
                const std::string place =
                    fs::relative(f.path, SourceRoot).string() + ":" +
                    std::to_string(LineOf(f.text, static_cast<std::size_t>(it->position(0))));
                ResolveArgument(files, f, args[fw.index], place, scan);
            }
        }
    }
    // A dialog's button row names its help topic by assignment
    // ("row.HelpId = 953;", "row.HelpTopic = TablesViewHelpTopic;").
    const std::regex assignment(R"(\.\s*(?:HelpId|HelpTopic)\s*=\s*([^;,}]+)[;,}])");
    for (const SourceFile& f : files) {
        if (f.path.extension() == ".ui")
            continue;
        for (auto it = std::sregex_iterator(f.text.begin(), f.text.end(), assignment);
             it != std::sregex_iterator(); ++it) {
            const std::string place =
                fs::relative(f.path, SourceRoot).string() + ":" +
                std::to_string(LineOf(f.text, static_cast<std::size_t>(it->position(0))));
            ResolveArgument(files, f, (*it)[1].str(), place, scan);
        }
    }
    return scan;
}

// ---- the pages ---------------------------------------------------------------------------------

std::vector<fs::path> AllPages()
{
    std::vector<fs::path> pages;
    for (const auto& entry : fs::recursive_directory_iterator(HelpRoot))
        if (entry.path().extension() == ".htm")
            pages.push_back(entry.path());
    std::sort(pages.begin(), pages.end());
    return pages;
}

std::string PageName(const fs::path& page)
{
    return fs::relative(page, HelpRoot).generic_string();
}

// Every topic that the code opens has its page, and every dialog page is a
// topic that the code opens. A dialog added with a help button (or a ShowHelp
// call) whose page is missing fails here, and so does a help topic that the
// scan cannot read from the code.
TEST(HelpPagesTest, EveryTopicTheCodeOpensHasItsPage)
{
    const Scan scan = ScanProgram();
    EXPECT_TRUE(scan.unresolved.empty())
        << "help topics the scan cannot read (write them as a number, a \"digits\" text or a "
           "constant):\n"
        << [&scan] {
               std::string all;
               for (const std::string& u : scan.unresolved)
                   all += "  " + u + "\n";
               return all;
           }();
    // The scan reaches the topics of the main menu, the graph window, the
    // dialogs and the forms alike.
    for (const char* known : {"000", "001", "002", "550", "840", "900", "901", "902", "953",
                              "954", "980"})
        EXPECT_EQ(scan.topics.count(known), 1u) << "the scan missed topic " << known;

    const std::string programDir = HelpRoot.parent_path().string() + "/";
    std::set<std::string> dialogPages;
    for (const auto& [topic, places] : scan.topics) {
        const fs::path page = HelpPagePath(programDir, topic);
        const std::string text = ReadFile(page);
        EXPECT_NE(text.find("<h1>"), std::string::npos)
            << "topic " << topic << " (" << *places.begin() << ") has no page " << page;
        if (topic != "000")
            dialogPages.insert(page.filename().string());
    }
    std::set<std::string> onDisk;
    for (const auto& entry : fs::directory_iterator(HelpRoot / "dboxhelp"))
        onDisk.insert(entry.path().filename().string());
    EXPECT_EQ(dialogPages, onDisk) << "a dialog page that no code opens, or the reverse";
}

// Every page is a complete page with its title and heading, and every link
// leads to a page of the help (and to an anchor on it) that is there; no page
// reaches outside the help folder.
TEST(HelpPagesTest, EveryLinkLeadsToAPageThatIsThere)
{
    const std::vector<fs::path> pages = AllPages();
    ASSERT_GE(pages.size(), 20u);
    const std::regex href(R"re(\b(?:href|src)="([^"]*)")re");
    const std::regex anchor(R"re(\b(?:id|name)="([^"]*)")re");
    std::map<std::string, std::set<std::string>> anchors;
    for (const fs::path& page : pages) {
        const std::string text = ReadFile(page);
        for (auto it = std::sregex_iterator(text.begin(), text.end(), anchor);
             it != std::sregex_iterator(); ++it)
            anchors[fs::weakly_canonical(page).string()].insert((*it)[1].str());
    }
    for (const fs::path& page : pages) {
        const std::string text = ReadFile(page);
        const std::string name = PageName(page);
        EXPECT_EQ(text.rfind("<!DOCTYPE html>", 0), 0u) << name;
        EXPECT_NE(text.find("<title>KELVOR 4 Help: "), std::string::npos) << name;
        EXPECT_NE(text.find("<h1>"), std::string::npos) << name;
        EXPECT_NE(text.find("</html>"), std::string::npos) << name;
        EXPECT_EQ(text.find("<script"), std::string::npos) << name;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), href);
             it != std::sregex_iterator(); ++it) {
            const std::string link = (*it)[1].str();
            EXPECT_EQ(link.find(':'), std::string::npos) << name << " reaches outside: " << link;
            const std::string file = link.substr(0, link.find('#'));
            const fs::path target =
                fs::weakly_canonical(file.empty() ? page : page.parent_path() / file);
            EXPECT_TRUE(fs::is_regular_file(target)) << name << " links to missing " << link;
            EXPECT_EQ(target.string().rfind(fs::weakly_canonical(HelpRoot).string(), 0), 0u)
                << name << " links outside the help: " << link;
            if (link.find('#') != std::string::npos && target.extension() == ".htm") {
                EXPECT_EQ(anchors[target.string()].count(link.substr(link.find('#') + 1)), 1u)
                    << name << " links to a missing anchor: " << link;
            }
        }
    }
}

// Every page can be reached from the contents page by following links.
TEST(HelpPagesTest, EveryPageIsReachedFromTheContents)
{
    const std::regex href(R"re(\bhref="([^"#]+)[^"]*")re");
    std::set<std::string> reached;
    std::vector<fs::path> todo{fs::weakly_canonical(HelpRoot / "help000.htm")};
    while (!todo.empty()) {
        const fs::path page = todo.back();
        todo.pop_back();
        if (!reached.insert(page.string()).second)
            continue;
        const std::string text = ReadFile(page);
        for (auto it = std::sregex_iterator(text.begin(), text.end(), href);
             it != std::sregex_iterator(); ++it) {
            const fs::path target = fs::weakly_canonical(page.parent_path() / (*it)[1].str());
            if (target.extension() == ".htm" && fs::exists(target))
                todo.push_back(target);
        }
    }
    for (const fs::path& page : AllPages())
        EXPECT_EQ(reached.count(fs::weakly_canonical(page).string()), 1u) << PageName(page);
}

// A page's text as the reader sees it: without its tags, the blanks of each
// run of white space made one.
std::string ReadableText(const std::string& html)
{
    return std::regex_replace(std::regex_replace(html, std::regex("<[^>]*>"), ""),
                              std::regex("\\s+"), " ");
}

// The contents page's paragraph on paths, as the reader sees it: parallel
// paths start from a connect node, since the start node takes one link out
// (the link rule of the link tool).
TEST(HelpPagesTest, ParallelPathsStartFromAConnectNode)
{
    const std::string page = ReadFile(HelpRoot / "help000.htm");
    const std::size_t from = page.find("<li><b>Paths.</b>");
    ASSERT_NE(from, std::string::npos);
    const std::string item = page.substr(from, page.find("</li>", from) - from);
    const std::string text = ReadableText(item);
    EXPECT_EQ(text,
              "Paths. Every block has exactly one link coming in, and the start node has exactly "
              "one link going out. Parallel paths start from a connect node: to put blocks side "
              "by side, link the element before them to a connect node, link that node to each "
              "of them and link each of them to a second connect node, which joins the paths "
              "again; that node's k says how many must work. Blocks in a row are in series.");
}

// Every reason the results headline gives for runs that end short of their
// failures is written in the program as it is here, and is explained on the
// results page; the simulation page says when a run ends short.
TEST(HelpPagesTest, EveryReasonARunEndsShortIsExplained)
{
    const std::string table = ReadFile(SourceRoot / "engine" / "ResultsTable.cpp");
    const std::string results = ReadableText(ReadFile(HelpRoot / "results.htm"));
    EXPECT_NE(results.find("Unable to complete n failure/repair cycles on at least one run"),
              std::string::npos);
    for (const char* why :
         {"out of spares", "system can no longer fail", "out of spares; system can no longer fail"}) {
        SCOPED_TRACE(why);
        EXPECT_NE(table.find('"' + std::string(why) + '"'), std::string::npos);
        EXPECT_NE(results.find('(' + std::string(why) + "):"), std::string::npos);
    }
    const std::string simulation = ReadableText(ReadFile(HelpRoot / "simulation.htm"));
    EXPECT_NE(simulation.find("a run also ends, short of its failures, when its system is lost for "
                              "good or can no longer fail"),
              std::string::npos);
    const std::string options = ReadableText(ReadFile(HelpRoot / "dboxhelp" / "help840.htm"));
    EXPECT_NE(options.find("or when it is down for good or can no longer fail."), std::string::npos);
}

// A spare is ordered not only by a failure that finds none: each page that
// tells of emergency orders says that a block finding none free after its
// logistics delay orders one too, and when it does not.
TEST(HelpPagesTest, EverySparesPageTellsOfTheOrderAfterTheLogisticsDelay)
{
    const fs::path pages[] = {HelpRoot / "simulation.htm", HelpRoot / "dboxhelp" / "help550.htm",
                              HelpRoot / "dboxhelp" / "help901.htm"};
    for (const fs::path& page : pages) {
        SCOPED_TRACE(page.filename().string());
        const std::string text = ReadableText(ReadFile(page));
        EXPECT_NE(text.find("unless more spares are already on order than blocks waiting for one"),
                  std::string::npos);
    }
}

} // namespace
} // namespace kelvor
