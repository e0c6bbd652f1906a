#pragma once
// Every component type the game's scenes and templates name, registered with the component
// registry in one place: the engine's (canvas, rendering, physics, audio, particles,
// navigation, animation) and the game's (root-motion navigation, core, battle, interface).
// The game executable, its tools and the tests that load the real scene all call this.
// Registering twice is harmless.

/// The engine's component types.
void RegisterEngineComponents();
/// The engine's and the game's component types.
void RegisterGameComponents();
