#pragma once
// LangIma: an image that shows one of two sprites by the interface language (GameSet::GetLan)
// and takes the sprite's native size. Chosen once, when the scene starts.
//
//   { "type": "LangIma", "CNIma": {"resource": "sprites/title_cn"},
//     "ENIma": {"resource": "sprites/title_en"} }      // after the object's Image
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <memory>

namespace engine {
class Image;
class Sprite;
}  // namespace engine

class LangIma : public engine::Behaviour {
 public:
  engine::Ref<engine::Image> ima;  // the object's own image, taken when the scene starts
  std::shared_ptr<engine::Sprite> CNIma;
  std::shared_ptr<engine::Sprite> ENIma;

  void Start() override;
};
