// The value tree, top down, into one XmlOut.
#include "sdk/plist/PlistXmlWriter.h"

#include <type_traits>

#include "sdk/plist/PlistXmlOut.h"

namespace Palvo::plist_xml {

namespace {

// Picks a branch by the exact stored type and recurses into dictionaries and arrays, so elements
// come out depth first in container order. A stored type without a branch still compiles but
// writes nothing, which inside a dictionary would leave a key with no value after it.
void Compose(XmlOut& out, const PlistValue& value, int level) {
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::nullptr_t>) {
          // A null still writes an element, so a dictionary key before it keeps its value.
          out.EmptyElement("string", level);
        } else if constexpr (std::is_same_v<T, std::string>) {
          out.TextElement("string", v, level);
        } else if constexpr (std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::int64_t>) {
          out.Integer(v, level);
        } else if constexpr (std::is_same_v<T, PlistDictionary>) {
          // On false neither children nor a closing tag follow, so OpenContainer must then leave
          // no element open.
          if (!out.OpenContainer("dict", level, v.size())) return;
          for (const auto& entry : v) {
            // Key and value are siblings: for a root dictionary at level 1, both go out at level
            // 2.
            out.TextElement("key", entry.key, level + 1);
            Compose(out, entry.value, level + 1);
          }
          out.CloseContainer("dict", level);
        } else if constexpr (std::is_same_v<T, PlistArray>) {
          if (!out.OpenContainer("array", level, v.size())) return;
          for (const PlistValue& item : v) Compose(out, item, level + 1);
          out.CloseContainer("array", level);
        } else if constexpr (std::is_same_v<T, PlistData>) {
          out.Data(v, level);
        } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
          // Widening float to double is exact, so both share one call.
          out.Real(static_cast<double>(v), level);
        } else if constexpr (std::is_same_v<T, PlistDate>) {
          out.Date(v, level);
        } else if constexpr (std::is_same_v<T, bool>) {
          out.EmptyElement(v ? "true" : "false", level);
        }
      },
      value.storage());
}

}  // namespace

std::string Write(const PlistValue& value) {
  XmlOut out;
  out.Prolog();
  Compose(out, value, 1);
  out.Epilog();
  return std::move(out.text());
}

}  // namespace Palvo::plist_xml
