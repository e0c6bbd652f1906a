#pragma once
// Makes the small widgets available to templates and scenes: "LifeBarUI", "UI_anim_Bt",
// "XAdaptor", "LangIma", "GameFps", "TextShadow" (their fields are listed in their headers).
// Safe to call again.
void RegisterWidgetComponents();
