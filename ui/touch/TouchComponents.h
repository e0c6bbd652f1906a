#pragma once
// Makes the touch panel available to scenes and templates: "Event_OnKinroEvent",
// "JoysticksPanel". Safe to call again.
void RegisterTouchComponents();
