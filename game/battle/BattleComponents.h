#pragma once
// Start-up wiring of the battle: registers "Map", "Monster", "Player", "Box", "MonsterPose"
// and "StatePose" with the component registry. Call once at start-up, after the engine
// modules and the core (RegisterCoreComponents).
void RegisterBattleComponents();
