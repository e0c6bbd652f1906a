#pragma once
// Selectable: the interactive part shared by buttons: the interactable switch (together with
// every canvas group above), the pointer-inside and pressed states, and a colour tint of the
// target graphic for each state.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"

#include <glm/glm.hpp>

namespace engine {

class Graphic;

struct ColorBlock {
  glm::vec4 normalColor{1.0f};
  glm::vec4 highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
  glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1.0f;
  float fadeDuration = 0.1f;
};

class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
 public:
  enum class Transition { None, ColorTint };
  enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

  bool interactable = true;
  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  /// The graphic the tint goes to (the object's own graphic unless set).
  Ref<Graphic> targetGraphic;

  /// The switch above and every enabled canvas group up the tree allow interaction.
  bool IsInteractable() const;
  SelectionState currentSelectionState() const;

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnPointerEnter(PointerEventData& eventData) override;
  void OnPointerExit(PointerEventData& eventData) override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  /// Keeps the tint in step with changes of interactability made anywhere.
  void LateUpdate() override;

 protected:
  void ApplyTint();

 private:
  bool pointerInside_ = false;
  bool pointerDown_ = false;
};

}  // namespace engine
