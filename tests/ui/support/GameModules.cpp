/*
 * Passes the tests' registration call on to the application's component setup.
 */
#include "GameModules.h"

#include "app/game/GameSetup.h"

void RegisterGameModulesForTests() { RegisterGameComponents(); }
