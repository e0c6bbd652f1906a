#pragma once
// Layout groups: place the children of an element in a row (HorizontalLayoutGroup) or a
// column (VerticalLayoutGroup), in child order, each at its own size, with padding, spacing
// between them and an alignment of the whole run inside the element. Inactive children and
// children about to be destroyed take no place. The canvas applies the layout whenever it
// draws or is hit, so a rebuilt list shows in order on the same frame.
//
//   { "type": "HorizontalLayoutGroup", "spacing": 20, "padding": [left, right, top, bottom],
//     "childAlignment": "MiddleLeft" }
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace engine {

class LayoutGroup : public Behaviour {
 public:
  struct Padding {
    float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
  };
  Padding padding;
  float spacing = 0.0f;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  /// Places the children now.
  void ApplyLayout() const;

 protected:
  explicit LayoutGroup(bool horizontal) : horizontal_(horizontal) {}

 private:
  bool horizontal_;
};

class HorizontalLayoutGroup : public LayoutGroup {
 public:
  HorizontalLayoutGroup() : LayoutGroup(true) {}
};

class VerticalLayoutGroup : public LayoutGroup {
 public:
  VerticalLayoutGroup() : LayoutGroup(false) {}
};

}  // namespace engine
