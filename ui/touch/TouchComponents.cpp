/*
 * Registers two touch components by type name: Event_OnKinroEvent with no field reader, and
 * JoysticksPanel with a reader that fills its public fields from the scene or template data.
 */
#include "ui/touch/TouchComponents.h"

#include "engine/core/Template.h"
#include "engine/ui/RectTransform.h"
#include "ui/touch/Event_OnKinroEvent.h"
#include "ui/touch/JoysticksPanel.h"

using engine::FieldReader;

void RegisterTouchComponents() {
  engine::ComponentRegistry::Register<Event_OnKinroEvent>("Event_OnKinroEvent");
  engine::ComponentRegistry::Register<JoysticksPanel>("JoysticksPanel", [](JoysticksPanel& s, const FieldReader& f) {
    f.Get("isMove", s.isMove);
    // Each rectangle is looked up only if its field is present; otherwise the panel's reference is
    // left as it was.
    if (f.Has("handlerbarRect")) s.handlerbarRect = f.Component<engine::RectTransform>("handlerbarRect");
    if (f.Has("barRect")) s.barRect = f.Component<engine::RectTransform>("barRect");
    if (f.Has("rectTransform")) s.rectTransform = f.Component<engine::RectTransform>("rectTransform");
    if (f.Has("mainCanvas")) s.mainCanvas = f.Component<engine::RectTransform>("mainCanvas");
  });
}
