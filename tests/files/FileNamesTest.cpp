// Names of the diagram and companion files, and where the view may lie.

#include <gtest/gtest.h>

#include "files/FileNames.h"
#include "files/ViewClamp.h"
#include "tests/files/FilesTestSupport.h"

namespace kelvor {
namespace {

TEST(FileNames, CompanionReplacesTheLastExtension)
{
    // The new extension is upper-case .DEF whatever the case of the old one, a name with no dot
    // gains it, and a name that is only an extension keeps its empty stem.
    const std::pair<const char*, const char*> cases[] = {
        {"PUMP.RBD", "PUMP.DEF"},     {"pump.rbd", "pump.DEF"},   {"x.RBD.bak", "x.RBD.DEF"},
        {"my.plant.RBD", "my.plant.DEF"}, {"NOEXT", "NOEXT.DEF"}, {".RBD", ".DEF"},
    };
    for (const auto& [name, companion] : cases)
        EXPECT_EQ(CompanionName(name), companion) << name;
}

TEST(FileNames, DiagramNamesEndInRBDInAnyCase)
{
    for (const char* name : {"PUMP.RBD", "pump.rbd", "Pump.Rbd", "a.b.RBD"})
        EXPECT_TRUE(IsDiagramFileName(name)) << name;
    // x.RBD.bak fails because only the last extension counts, and RBD without a dot has no
    // extension at all.
    for (const char* name : {"PUMP", "PUMP.RBDX", "x.RBD.bak", "PUMP.DEF", "RBD"})
        EXPECT_FALSE(IsDiagramFileName(name)) << name;
}

TEST(FileNames, ExtensionsAndCaseFreeComparison)
{
    const std::pair<const char*, const char*> extensions[] = {
        {"PUMP.RBD", ".RBD"}, {"x.RBD.bak", ".bak"}, {"pump.", "."}, {"NOEXT", ""}, {"", ""}};
    for (const auto& [name, extension] : extensions)
        EXPECT_EQ(LastExtension(name), extension) << name;
    EXPECT_TRUE(EqualNoCase(".rbd", ".RBD"));
    EXPECT_TRUE(EqualNoCase("", ""));
    EXPECT_FALSE(EqualNoCase(".RBD", ".RBDX"));
    EXPECT_FALSE(EqualNoCase(".RBD", ".DBR"));
    // Only ASCII letters fold: bytes above 127 compare as they are.
    EXPECT_FALSE(EqualNoCase("\xc3\xa9", "\xc3\x89"));
}

TEST(FileNames, CompanionOnDiskMayDifferInTheCaseOfItsExtension)
{
    testing::TempDir dir;
    // With no companion on disk the name is CompanionName's; otherwise only the extension's case
    // may differ: PUMP.def sorts before pump.def byte by byte yet is passed over, and an exact
    // pump.DEF wins once it exists.
    EXPECT_EQ(ResolveCompanionName(dir.Folder(), "pump.rbd"), "pump.DEF"); // none yet
    testing::WriteBytes(dir.Path() / "pump.def", "");
    testing::WriteBytes(dir.Path() / "PUMP.def", "");
    EXPECT_EQ(ResolveCompanionName(dir.Folder(), "pump.rbd"), "pump.def");
    testing::WriteBytes(dir.Path() / "pump.DEF", "");
    EXPECT_EQ(ResolveCompanionName(dir.Folder(), "pump.rbd"), "pump.DEF");
}

// The name a file goes by in its folder when letter case is ignored: the exact
// name first, else the first in name order; a link to nothing counts, as a
// save would replace it.
TEST(FileNames, ExistingNameInAnyCase)
{
    testing::TempDir dir;
    const std::string folder = dir.Folder();
    EXPECT_EQ(ExistingNameNoCase(folder, "Lesson1.RBD"), "");
    EXPECT_FALSE(EntryExists(folder, "Lesson1.RBD"));
    testing::WriteBytes(dir.Path() / "lesson1.rbd", "");
    testing::WriteBytes(dir.Path() / "Lesson1.rbd", "");
    // Both names match without case; Lesson1.rbd is taken as the first in byte order, while
    // EntryExists stays exact and finds no Lesson1.RBD.
    EXPECT_EQ(ExistingNameNoCase(folder, "Lesson1.RBD"), "Lesson1.rbd");
    EXPECT_FALSE(EntryExists(folder, "Lesson1.RBD"));
    EXPECT_EQ(ExistingNameNoCase(folder, "lesson1.rbd"), "lesson1.rbd");
    EXPECT_EQ(ExistingNameNoCase(folder, "Lesson1.RB"), "");
    std::filesystem::create_symlink(dir.Path() / "gone", dir.Path() / "Lesson2.RBD");
    EXPECT_TRUE(EntryExists(folder, "Lesson2.RBD"));
    EXPECT_EQ(ExistingNameNoCase(folder, "LESSON2.rbd"), "Lesson2.RBD");
    EXPECT_FALSE(EntryExists(folder, ""));
    // A folder that does not exist gives an empty name rather than an error.
    EXPECT_EQ(ExistingNameNoCase(folder + "missing/", "Lesson1.rbd"), "");
}

TEST(ViewClamp, KeepsTheViewInsideTheWorld)
{
    // At zoom 24 y 0 rises to 0.05 × 12.75 × 24 = 15.3 and x 110 falls to 96; with both flags set
    // x 50 is kept and the y bound drops to 0.05 × 6.9 × 24 = 8.28.
    ViewOrigin v = ClampViewOrigin(24.0, -5.0, 100.0);
    EXPECT_DOUBLE_EQ(v.x, 0.0);
    EXPECT_DOUBLE_EQ(v.y, 80.0);
    v = ClampViewOrigin(24.0, 110.0, 0.0);
    EXPECT_DOUBLE_EQ(v.x, 96.0);
    EXPECT_DOUBLE_EQ(v.y, 0.05 * 12.75 * 24.0);
    v = ClampViewOrigin(24.0, 50.0, 0.0, true, true);
    EXPECT_DOUBLE_EQ(v.x, 50.0);
    EXPECT_DOUBLE_EQ(v.y, 0.05 * 6.9 * 24.0);
    EXPECT_DOUBLE_EQ(ViewHeightFactor(120.0, false, false), 12.85);
    EXPECT_DOUBLE_EQ(ViewHeightFactor(60.0, true, false), 12.85);
    EXPECT_DOUBLE_EQ(ViewHeightFactor(60.0, false, true), 12.75);
}

} // namespace
} // namespace kelvor
