#pragma once
// Start-up wiring of the game core: the data-asset loader and every core component type that
// scenes and templates may name ("GameManager", "AudioManager", "AutoDestroy", "aniState",
// and the widgets "LifeBarUI", "UI_anim_Bt", "XAdaptor", "LangIma", "GameFps").
// Call once at start-up, after the engine modules.
void RegisterCoreComponents();
