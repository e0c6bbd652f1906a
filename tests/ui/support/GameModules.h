#pragma once
// Registers every component type the game scene and its templates name: the engine modules,
// the game core, the battle (once it is in the tree) and the interface.
void RegisterGameModulesForTests();
