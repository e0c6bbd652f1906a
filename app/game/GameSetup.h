#pragma once
// Start-up wiring: every component type that scenes and templates may name, registered folder
// by folder (each folder registers its own), and the audio backend. The game executable, its
// tools and the tests that load the real content call these. Registering twice is harmless.

#include "game/core/WorldComponents.h"  // RegisterEngineComponents, RegisterWorldComponents

/// The engine's and the game's component types: root-motion navigation, the core, the battle,
/// the game manager, the panels, the roster bar, the touch panel and the widgets, with the
/// button handlers.
void RegisterGameComponents();

/// RegisterEngineComponents; headless runs stay silent.
void SetUpEngineModules(bool headless);
/// RegisterGameComponents.
void SetUpGameModules();
