/*
 * Picks the sprite once: ENIma for EN, CNIma for any other language, nothing without an Image.
 */
#include "ui/widgets/LangIma.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/core/GameSet.h"

void LangIma::Start() {
  ima = GetComponent<engine::Image>();
  if (!ima) return;
  ima->sprite = GameSet::instance().GetLan() == Lan::EN ? ENIma : CNIma;
  ima->SetNativeSize();
}
