#pragma once
// TermText: fills the Text on its object from the localisation table whenever the object is
// enabled, so every on-screen text comes from the table and follows the current language.
//
//   { "type": "TermText", "term": "Start" }
//
// A term without text in the current language leaves the authored text in place.
#include "engine/core/Component.h"

#include <string>

class TermText : public engine::Behaviour {
 public:
  std::string term;

  void OnEnable() override;
  /// Reads the term again (after a change of language).
  void Refresh();
};
