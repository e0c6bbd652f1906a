#pragma once
// Start-up wiring of the engine modules the game uses: every component type that scenes and
// templates may name, and the audio backend.

/// Registers the component loaders of every engine module (UI, render, physics, audio,
/// particles, navigation, animation, root-motion navigation). Headless runs stay silent.
void SetUpEngineModules(bool headless);

/// Registers the game's own component types (core, battle, interface) and button handlers.
void SetUpGameModules();
