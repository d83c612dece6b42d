/*
 * Turns the quiz's JSON text into categories of checked questions. The short Load finds the file
 * and calls the longer one, which reads the bytes and passes them to Parse; Parse walks the
 * categories and has Read fill one question at a time. Failures come in two sizes: a document that
 * is not a quiz returns nothing with `error` set, while a bad category or question is logged and
 * the rest goes on.
 */
#include "content/quiz_file.h"

#include <nlohmann/json.hpp>

#include "platform/engine/log.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/paths.h"

namespace vz {
namespace {

using json = nlohmann::json;

// A word's position is the value of Question::type, and from 1 on the word is also the name of the
// field that holds the medium's file, so both depend on this order.
constexpr const char* kTypes[] = {"text", "image", "audio", "video"};

// "Question 3 of category 0 ("Which catchphrase is this?")", for the log.
std::string Name(std::size_t category, std::size_t index, const json& question) {
  std::string text;
  if (question.is_object() && question.contains("info") && question["info"].is_string())
    text = " (\"" + question["info"].get<std::string>() + "\")";
  // The question is counted from 1 but the category from 0, as in the log line for a category
  // without questions.
  return "Quiz question " + std::to_string(index + 1) + " of category " + std::to_string(category) + text;
}

// The file that `field` of `object` names under the assets folder: nothing when the field is not
// a text; empty when it names nothing; a path that would climb out of the assets names nothing of
// ours and is refused too.
std::optional<std::filesystem::path> AssetPath(const json& object, const char* field,
                                               const std::filesystem::path& assets) {
  // A const json object must not be indexed with a missing key, so contains comes first; it is
  // false for anything but an object.
  if (!object.contains(field) || !object[field].is_string()) return std::nullopt;
  const std::filesystem::path named = object[field].get<std::string>();
  // Normalising folds the inner steps first: "a/../../b" becomes "../b" and is caught by its first
  // part, while "a/../b" is just "b" and passes.
  if (named.empty() || named.is_absolute() || *named.lexically_normal().begin() == "..")
    return std::filesystem::path();
  return assets / named.lexically_normal();
}

// Why the question is not one we can read, or empty when it is.
std::string Read(const json& q, const std::filesystem::path& assets, QuizFile::Question& out) {
  // Fields are written to `out` as they pass, so once a reason is returned `out` is half filled
  // and must be dropped, as Parse does.
  if (!q.is_object()) return "is not an object";
  if (!q.contains("info") || !q["info"].is_string()) return "has no text (\"info\")";
  out.info = q["info"].get<std::string>();
  if (!q.contains("type") || !q["type"].is_string()) return "has no type";
  const std::string type = q["type"].get<std::string>();
  // Question's own default of 0 would let an unknown type pass as a text question, so -1 stands
  // for "not found" until a word matches.
  out.type = -1;
  for (int i = 0; i < 4; ++i)
    if (type == kTypes[i]) out.type = i;
  if (out.type < 0) return "has the unknown type \"" + type + "\"";
  if (out.type > 0) {
    const char* field = kTypes[out.type];
    auto medium = AssetPath(q, field, assets);
    if (!medium || medium->empty()) return std::string("names no ") + field + " file of the assets (\"" + field + "\")";
    out.medium = *medium;
  }
  if (!q.contains("options") || !q["options"].is_array()) return "has no options";
  for (const json& option : q["options"]) {
    if (!option.is_string()) return "has an option that is not a text";
    out.options.push_back(option.get<std::string>());
  }
  if (!q.contains("correct") || !q["correct"].is_string()) return "has no right answer (\"correct\")";
  out.correct = q["correct"].get<std::string>();
  return {};
}

}  // namespace

std::optional<QuizFile::Quiz> QuizFile::Load(std::string& error) {
  const std::filesystem::path assets = Paths::AssetsDir();
  return Load(assets / "Quiz" / "quiz.json", assets, error);
}

std::optional<QuizFile::Quiz> QuizFile::Load(const std::filesystem::path& file, const std::filesystem::path& assets,
                                             std::string& error) {
  ReadProblem problem = ReadProblem::None;
  auto bytes = ReadWholeFile(file, kMaxFileBytes, Links::Follow, &problem);
  if (!bytes) {
    error = file.filename().string() + " is " + std::string(Describe(problem));
    return std::nullopt;
  }
  // The view points into `bytes`, which lives until Parse returns; the quiz holds its own copies
  // of the texts.
  return Parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), assets, error);
}

std::optional<QuizFile::Quiz> QuizFile::Parse(std::string_view text, const std::filesystem::path& assets,
                                              std::string& error) {
  // With exceptions turned off, bad JSON comes back as a discarded value, which is tested next.
  json document = json::parse(text, nullptr, false);
  if (document.is_discarded()) {
    error = "the quiz is not valid JSON";
    return std::nullopt;
  }
  if (!document.is_object() || !document.contains("categories") || !document["categories"].is_array()) {
    error = "the quiz has no categories";
    return std::nullopt;
  }
  Quiz quiz;
  // Missing or refused music is not an error: either way quiz.music ends up empty.
  if (auto music = AssetPath(document, "music", assets)) quiz.music = *music;
  std::vector<Category>& categories = quiz.categories;
  const json& list = document["categories"];
  for (std::size_t c = 0; c < list.size(); ++c) {
    Category category;
    const json& entry = list[c];
    if (entry.is_object() && entry.contains("name") && entry["name"].is_string())
      category.name = entry["name"].get<std::string>();
    if (!entry.is_object() || !entry.contains("questions") || !entry["questions"].is_array()) {
      Log::Error("Quiz category " + std::to_string(c) + " has no questions");
      categories.push_back(std::move(category));  // keeps the numbers of the categories after it
      continue;
    }
    const json& questions = entry["questions"];
    for (std::size_t i = 0; i < questions.size(); ++i) {
      // A new question each turn, so what a refused one left behind cannot reach the next.
      Question question;
      std::string why = Read(questions[i], assets, question);
      if (why.empty())
        category.questions.push_back(std::move(question));
      else
        Log::Error(Name(c, i, questions[i]) + " left out: it " + why);
    }
    categories.push_back(std::move(category));
  }
  return quiz;
}

}  // namespace vz
