#pragma once
// Registers every component type the game scene and its templates name: the engine modules,
// the game core, the battle and the interface.
void RegisterGameModulesForTests();
