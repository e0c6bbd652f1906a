#pragma once
// Every component type the battle's scenes and templates name below the interface: the
// engine's modules the game links (canvas, rendering, physics, audio, particles, navigation,
// animation), then the game's root-motion navigation, core and battle. The game executable
// adds the interface's own on top; the game's tests call this alone. Registering twice is
// harmless.

/// The engine's component types.
void RegisterEngineComponents();
/// The engine's component types, then the game's own below the interface.
void RegisterWorldComponents();
