/*
 * Copies the term's current translation into the Text on the same object; an empty term, a missing
 * Text or an empty result leaves the label alone.
 */
#include "ui/panels/TermText.h"

#include "engine/core/GameObject.h"
#include "engine/storage/Localization.h"
#include "engine/ui/Text.h"

void TermText::OnEnable() { Refresh(); }

void TermText::Refresh() {
  if (term.empty()) return;
  engine::Text* label = GetComponent<engine::Text>();
  if (!label) return;
  const std::string text = engine::Localization::Get(term);
  if (!text.empty()) label->text = text;
}
