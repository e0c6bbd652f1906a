#pragma once
// Start-up wiring of the game core: the data-asset loader and the core component types that
// scenes and templates may name ("AudioManager", "AutoDestroy", "aniState"). The game manager
// registers with the interface (RegisterGameManager, GameManager.h). Call once at start-up,
// after the engine modules.
void RegisterCoreComponents();
