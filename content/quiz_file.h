#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vz {

// The quiz's questions as the makers write them: assets/Quiz/quiz.json, read when the quiz scene
// loads. The file holds categories, each with its questions:
//
//   {"music": "Audio/Musics/level_up_loop.ogg",
//    "categories": [{"name": "The soundboard", "questions": [
//     {"info": "Which catchphrase is this?", "type": "audio", "audio": "Audio/Sounds/epic.ogg",
//      "options": ["Epic", "Pro", "Easy", "Cool"], "correct": "Epic"}, ...]}]}
//
// "type" is "text", "image", "audio" or "video"; an image, audio or video question names its
// medium's file relative to the assets folder, here made absolute. A question that is not of
// this shape is left out with one error line naming it (its category, number and text); the
// game's own rules (as many options as answer buttons, the right answer among them) are the
// game's to check.
class QuizFile {
 public:
  static constexpr std::size_t kMaxFileBytes = 4u << 20;

  struct Question {
    std::string info;
    int type = 0;  // 0 text, 1 image, 2 audio, 3 video
    std::filesystem::path medium;  // the image, audio or video file; empty for a text question
    std::vector<std::string> options;
    std::string correct;
  };
  struct Category {
    std::string name;
    std::vector<Question> questions;
  };
  struct Quiz {
    std::filesystem::path music;  // the menu's music; empty when the file names none
    std::vector<Category> categories;
  };

  // The quiz of assets/Quiz/quiz.json; nothing, with `error` set, when the file cannot be read or
  // is not a quiz at all.
  static std::optional<Quiz> Load(std::string& error);
  static std::optional<Quiz> Load(const std::filesystem::path& file, const std::filesystem::path& assets,
                                  std::string& error);
  static std::optional<Quiz> Parse(std::string_view json, const std::filesystem::path& assets, std::string& error);
};

}  // namespace vz
