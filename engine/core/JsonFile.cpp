#include "engine/core/JsonFile.h"

#include "engine/core/Assets.h"
#include "engine/core/DataError.h"

#include <string>
#include <system_error>
#include <vector>

namespace engine {

namespace {

using Json = nlohmann::json;

// Builds the document like nlohmann's own DOM parser and keeps the JSON path of the value
// being read, so that a fault found by the parser (an overflowing number, a syntax error)
// names where it is, and nesting is bounded before it costs anything.
class PathTrackingSax {
 public:
  PathTrackingSax(Json& root, const std::string& file) : dom_(root, true), file_(file) {}

  bool null() { return Value(dom_.null()); }
  bool boolean(bool value) { return Value(dom_.boolean(value)); }
  bool number_integer(Json::number_integer_t value) { return Value(dom_.number_integer(value)); }
  bool number_unsigned(Json::number_unsigned_t value) { return Value(dom_.number_unsigned(value)); }
  bool number_float(Json::number_float_t value, const Json::string_t& text) {
    return Value(dom_.number_float(value, text));
  }
  bool string(Json::string_t& value) { return Value(dom_.string(value)); }
  bool binary(Json::binary_t& value) { return Value(dom_.binary(value)); }

  bool start_object(std::size_t size) {
    Open(false);
    return dom_.start_object(size);
  }
  bool key(Json::string_t& name) {
    levels_.back().key = name;
    return dom_.key(name);
  }
  bool end_object() { return Close(dom_.end_object()); }
  bool start_array(std::size_t size) {
    Open(true);
    return dom_.start_array(size);
  }
  bool end_array() { return Close(dom_.end_array()); }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) {
    std::string what = error.what();
    what = (error.id == 406 ? "number does not fit any field: " : "not valid JSON: ") + what;
    throw DataError(file_, Path(), what);
  }

 private:
  struct Level {
    bool array;
    std::size_t index = 0;  // of the element being read
    std::string key;        // of the member being read
  };

  bool Value(bool result) {
    if (!levels_.empty() && levels_.back().array) ++levels_.back().index;
    return result;
  }
  void Open(bool array) {
    if (levels_.size() >= kMaxJsonNesting)
      throw DataError(file_, Path(), "arrays and objects nested deeper than " + std::to_string(kMaxJsonNesting) + " levels");
    levels_.push_back(Level{array, 0, {}});
  }
  bool Close(bool result) {
    levels_.pop_back();
    return Value(result);
  }

  // JSON Pointer of the value being read ("~" and "/" in keys escaped as "~0" and "~1").
  std::string Path() const {
    std::string path;
    for (const Level& level : levels_) {
      path += '/';
      if (level.array) {
        path += std::to_string(level.index);
        continue;
      }
      for (char c : level.key) {
        if (c == '~') path += "~0";
        else if (c == '/') path += "~1";
        else path += c;
      }
    }
    return path;
  }

  nlohmann::detail::json_sax_dom_parser<Json> dom_;
  const std::string& file_;
  std::vector<Level> levels_;
};

}  // namespace

nlohmann::json ParseJsonText(const std::string& text, const std::string& fileName) {
  Json root;
  PathTrackingSax sax(root, fileName);
  Json::sax_parse(text, &sax);
  return root;
}

nlohmann::json ReadJsonFile(const std::filesystem::path& path) {
  std::string text;
  try {
    text = ReadAsset(path);
  } catch (const AssetError& e) {
    throw DataError(e.where(), "", e.reason());
  }
  return ParseJsonText(text, AssetLocation(path));
}

}  // namespace engine
