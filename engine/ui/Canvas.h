#pragma once
// Canvas: the root of a screen-space user interface. Its rectangle covers the screen
// (Device::screenWidth/Height) in canvas units, scaled by the object's CanvasScaler, and its
// world space is screen pixels with the origin at the bottom-left corner. Elements are drawn
// in tree order: a parent before its children, children in their order; canvases by
// sortingOrder, higher on top.
#include "engine/core/Component.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

class Graphic;

class Canvas : public Behaviour {
 public:
  int sortingOrder = 0;

  /// Screen pixels per canvas unit.
  float scaleFactor() const { return scale_; }

  /// Sizes the canvas to the current screen; cheap when nothing changed.
  void Refresh();

  /// One graphic as it will be drawn or hit.
  struct Element {
    const Graphic* graphic;
    glm::mat4 localToScreen;  // the element's local space to screen pixels
    float groupAlpha;         // product of the canvas groups above it
    bool blocksRaycasts;
    bool interactable;
  };
  /// The enabled graphics of active objects below this canvas, back to front. Brings every
  /// layout on the way up to date.
  void CollectElements(std::vector<Element>& out) const;

  /// Enabled canvases of active objects that have no canvas above them, refreshed, back to
  /// front (by sortingOrder, then creation order; the persistent scene's after the active
  /// one's at the same sortingOrder). Read from the registry of enabled canvases that
  /// OnEnable and OnDisable keep, not from a search of the scenes.
  static std::vector<Canvas*> ScreenCanvases();
  /// The same into `out` (cleared first), without allocating once `out` has grown.
  static void ScreenCanvases(std::vector<Canvas*>& out);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  float scale_ = 1.0f;
  glm::vec2 appliedScreen_{-1.0f};
};

}  // namespace engine
