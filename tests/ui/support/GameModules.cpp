/*
 * Gives the fixture and the session one shared way to register components.
 */
#include "GameModules.h"

#include "game/GameComponents.h"

void RegisterGameModulesForTests() { RegisterGameComponents(); }
