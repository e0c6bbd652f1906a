#pragma once
// Start-up wiring of the game core: the data-asset loader and every core component type that
// scenes and templates may name ("GameManager", "AudioManager", "AutoDestroy", "aniState").
// Call once at start-up, after the engine modules.
void RegisterCoreComponents();
