/*
 * Copies the source label's text into this object's own Text on enable and again in each
 * LateUpdate.
 */
#include "ui/widgets/TextShadow.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

void TextShadow::OnEnable() { Follow(); }

void TextShadow::LateUpdate() { Follow(); }

void TextShadow::Follow() {
  const engine::Text* from = source.get();
  engine::Text* own = GetComponent<engine::Text>();
  // Assigns only on a difference, so an unchanged label costs one comparison.
  if (from && own && own->text != from->text) own->text = from->text;
}
