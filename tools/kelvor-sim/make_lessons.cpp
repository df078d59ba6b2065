// kelvor-lessons FOLDER: writes the example diagrams Lesson1.rbd .. Lesson4.rbd
// with their companion files into FOLDER (resources/examples in the source
// tree keeps the copies that ship with the program).

#include "tools/kelvor-sim/Lessons.h"

#include <filesystem>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "Usage: kelvor-lessons FOLDER\n";
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(argv[1], ec);
    for (int n = 1; n <= kelvor::lessons::kLessonCount; ++n) {
        const kelvor::SaveResult saved = kelvor::lessons::WriteLesson(n, argv[1]);
        if (!saved.ok) {
            for (const std::string& line : saved.alertLines)
                std::cerr << line << '\n';
            return 1;
        }
        std::cout << kelvor::lessons::LessonFileName(n) << '\n';
    }
    return 0;
}
