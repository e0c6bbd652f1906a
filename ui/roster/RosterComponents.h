#pragma once
// Makes the roster bar available to scenes and templates: "MonsterBarUI", "BoxItemUI",
// "RosterGrid". Safe to call again.
void RegisterRosterComponents();
