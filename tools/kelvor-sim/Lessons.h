#pragma once
// The example diagrams shipped in resources/examples, which teach the program
// step by step:
//   Lesson1.rbd  blocks in series and in parallel;
//   Lesson2.rbd  k-of-n nodes and logistics delays;
//   Lesson3.rbd  a spare pool, an own stock, a resource pool and a cold standby;
//   Lesson4.rbd  a phased mission with event blocks.
// Each is built here in code and written with the program's own writer, so
// the files are exactly what the program itself saves.

#include "files/RBDFile.h"

#include <string>

namespace kelvor {

class Document;

namespace lessons {

inline constexpr int kLessonCount = 4;

// "Lesson1.rbd" .. "Lesson4.rbd".
std::string LessonFileName(int number);

// Builds lesson `number` (1..kLessonCount) into a new, empty document: its
// diagram, pools, phases and the settings of its companion file.
void BuildLesson(int number, Document& doc);

// Builds lesson `number` and saves it in `folder` with its companion file.
SaveResult WriteLesson(int number, const std::string& folder);

} // namespace lessons
} // namespace kelvor
