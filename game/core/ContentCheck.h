#pragma once
// The content check: the rules the game relies on in its data asset and in the templates the
// asset names. Each problem names the record it was found in ("allLevel[3]",
// "allMap[1] Canyon wave 2 spawn 0", "box") and says what is wrong.
//
// Rules:
//  - allLevel is not empty, and every level's LevelId names an existing map;
//  - allMonster is not empty; FightAudio is not empty;
//  - allBox is 1 to kMaxBaseSlots (UserData.h): the roster bar's room for base slots;
//  - every roster unlock names a slot from 0 to kMaxRosterSlots - 1 and a level of 0 or more;
//  - every monster type can fight and be beaten: lifeNum and power at least 1 (a monster of no
//    life dies at its first blow and one of no power never ends a fight), atkCD above 0 (it
//    strikes once per cool-down; 0 would strike every step);
//  - every monster template's NavMeshAgent, when it sets them, has speed, angularSpeed and
//    acceleration above 0 and stoppingDistance 0 or more: a monster that cannot move never
//    reaches its target, and the level cannot end;
//  - every template and clip the asset names could be loaded (a missing one is empty);
//  - every map template has a "Map" component whose "allLevelPart" holds at least one wave,
//    every wave ("all") at least one spawn point, and every spawn point's "monsterID" names
//    an existing monster type;
//  - the box template's mesh has at least two materials. The engine's MeshRenderer draws one
//    colour, so a mesh of several materials is one MeshRenderer per material: the one on the
//    object that the "Box" component's "meshRenderer" field names ({"ref": path}), then those
//    on its children, in order (material 1, the one tinted by the monster's colour, is the
//    second of these).
//
// The map and box rules read the templates' JSON, so they hold for any template file that the
// loader accepts, whichever component classes it instantiates.
#include "game/core/Matter.h"

#include <optional>
#include <string>
#include <vector>

struct ContentProblem {
  std::string record;   // where: "allLevel[3]", "allMap[0] Meadow wave 1", "box", ...
  std::string problem;  // what is wrong
};

/// Every rule broken by `matter` and the templates it holds; empty when the content is sound.
std::vector<ContentProblem> CheckContent(const Matter& matter);

/// "record: problem" lines, one per problem.
std::string DescribeProblems(const std::vector<ContentProblem>& problems);

/// The data asset at "config/Matter" read as the game reads it and checked: nullopt when the
/// game can be played with it, else one line saying what is wrong ("<file> at <JSON path>:
/// ..." for a field that cannot be read, "<record>: <problem> (and N more problems)" for a
/// broken rule). Problems of a template the asset names are logged as it loads.
std::optional<std::string> CheckGameContent();
