#pragma once
// Bad authored data: the message names the file and the JSON path of the fault
// ("assets/templates/Monster.json at /components/1/speed: expected a number").
#include <stdexcept>
#include <string>

namespace engine {

class DataError : public std::runtime_error {
 public:
  DataError(std::string file, std::string jsonPath, const std::string& what)
      : std::runtime_error(file + " at " + (jsonPath.empty() ? "/" : jsonPath) + ": " + what),
        file_(std::move(file)),
        jsonPath_(std::move(jsonPath)) {}
  const std::string& file() const { return file_; }
  const std::string& jsonPath() const { return jsonPath_; }

 private:
  std::string file_;
  std::string jsonPath_;
};

}  // namespace engine
