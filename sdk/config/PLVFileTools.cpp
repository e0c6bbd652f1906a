#include "sdk/config/PLVFileTools.h"

#include "engine/core/Application.h"
#include "sdk/config/UrlFile.h"
#include "sdk/util/PLVDebugger.h"

namespace Palvo {

std::string PLVFileTools::GetFileURL(const std::string& fileName) {
  return "jar:file://" + engine::Application::dataPath().string() + "!/assets/" + fileName;
}

std::string PLVFileTools::KinroWebRequestFile(const std::string& fileName) {
  const std::string url = GetFileURL(fileName);
  PLVDebugger::LogError(
      "Warning: If an exception occurs, check whether the 「Assets/StreamingAssets/Configs/plv_config.properties」 "
      "file exists : " +
      url);
  // Local files are read synchronously, so the request is done when the read returns.
  return FetchUrlFile(url).value_or(std::string());
}

}  // namespace Palvo
