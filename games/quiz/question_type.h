#pragma once

namespace vz {

// The medium that goes with a question's text.
enum class QuestionType { TEXT = 0, IMAGE = 1, AUDIO = 2, VIDEO = 3 };

}  // namespace vz
