/*
 * Teaches the player's actions with one hint at a time: a line of text and a pointing hand. Game
 * events set a few flags that describe the situation and count the actions done, with the counts
 * kept in PlayerPrefs. Each LateUpdate derives the wanted hint from the flags, the counts and the
 * battle, fades from the old to the new, and places the hand. A hint that has been acted on often
 * enough is not wanted again.
 */
#include "ui/panels/HintCoach.h"

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/storage/Localization.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/battle/MainCamera.h"
#include "ui/panels/ShownGame.h"
#include "game/battle/Box.h"
#include "game/battle/Map.h"
#include "game/battle/Monster.h"
#include "game/battle/MonsterSide.h"
#include "game/battle/Player.h"
#include "game/core/GameManager.h"
#include "game/core/GameSet.h"
#include "ui/roster/BoxItemUI.h"
#include "ui/roster/MonsterBarUI.h"
#include "ui/touch/Event_OnKinroEvent.h"

#include <algorithm>
#include <cmath>

namespace {

using Hint = HintCoach::Hint;

}  // namespace

// The player's progress is stored under these keys: renaming one starts that hint's count again at
// 0. They differ from the text keys in HintTerm.
const char* HintCoach::PrefKey(Hint hint) {
  switch (hint) {
    case Hint::Throw: return "Hint.Throw";
    case Hint::TapSlot: return "Hint.TapSlot";
    case Hint::DragToAim: return "Hint.Drag";
    case Hint::FirstCatch: return "Hint.Catch";
    case Hint::None: break;
  }
  return "";
}

namespace {

/// How many times each hint's action must be done before the hint stops for good.
int Lessons(Hint hint) { return hint == Hint::FirstCatch ? 1 : 2; }

bool Learnt(Hint hint) { return HintCoach::Done(hint) >= Lessons(hint); }

// Corners 0 and 2 lie diagonally opposite, so their mean is the centre.
glm::vec2 CentreOf(engine::GameObject& element) {
  const auto c = engine::RequireRectTransform(element).GetWorldCorners();
  return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
}

/// The roster entry of a slot whose monster waits in its box (filled, open, not on the field).
engine::GameObject* WaitingSlotEntry() {
  const GameSet& game = GameSet::instance();
  const GameManager* manager = game.gameManager.get();
  const Map* map = ShownMap();
  const MonsterBarUI* bar = manager ? manager->monsterBarUI.get() : nullptr;
  // A missing bar, map or settings object means there is no slot to point at.
  if (!bar || !bar->barNode || !map || !game.matter) return nullptr;
  engine::Transform& row = *bar->barNode;
  for (int i = 0; i < row.childCount(); ++i) {
    engine::GameObject& entry = row.GetChild(i)->gameObject();
    const BoxItemUI* item = entry.GetComponent<BoxItemUI>();
    // Entries about to be destroyed are still children of the row, so they are passed over like
    // empty and locked slots.
    if (!item || entry.IsDestroyPending() || item->monsterID.empty() || game.matter->CheckIsLock(item->index)) continue;
    const bool onField = std::any_of(map->allPlayerMonster.begin(), map->allPlayerMonster.end(),
                                     [&](const engine::Ref<Monster>& m) { return m && m->index == item->index; });
    if (!onField) return &entry;
  }
  return nullptr;
}

/// The wild monster nearest the player that is in view, on screen.
std::optional<glm::vec2> NearestWildOnScreen() {
  const Map* map = ShownMap();
  const Player* player = ShownPlayer();
  const engine::Camera* cam = battle::MainCamera();
  if (!map || !player || !cam) return std::nullopt;
  std::optional<glm::vec2> best;
  float bestDistance = 0.0f;
  for (const engine::Ref<Monster>& ref : map->allEnemyMonster) {
    const Monster* m = ref.get();
    if (!m || m->isDie || !m->gameObject().activeInHierarchy() || SideOf(*m) != ShownSide::Wild) continue;
    // Aims 0.6 above the monster's origin, at its body rather than at its feet.
    const glm::vec3 p = cam->WorldToScreenPoint(m->transform().position() + glm::vec3(0.0f, 0.6f, 0.0f));
    // Behind the camera a projected point has no useful x and y.
    if (p.z <= 0.0f) continue;
    // Nearness is measured in the world from the player, not on the screen.
    const float d = glm::distance(m->transform().position(), player->transform().position());
    if (!best || d < bestDistance) {
      best = glm::vec2(p.x, p.y);
      bestDistance = d;
    }
  }
  return best;
}

}  // namespace

std::string HintTerm(Hint hint) {
  switch (hint) {
    case Hint::Throw: return "HintThrow";
    case Hint::TapSlot: return "HintTapSlot";
    case Hint::DragToAim: return "DragToAim";
    case Hint::FirstCatch: return "HintCatch";
    case Hint::None: break;
  }
  return "";
}

int HintCoach::Done(Hint hint) { return hint == Hint::None ? 0 : engine::PlayerPrefs::GetInt(PrefKey(hint), 0); }

// Saved at once, so a lesson learnt survives a sudden end of the session.
void HintCoach::Count(Hint hint) {
  engine::PlayerPrefs::SetInt(PrefKey(hint), Done(hint) + 1);
  engine::PlayerPrefs::Save();
}

void HintCoach::Awake() {
  GameEvents& events = GameSet::instance().events;
  events.beamProgress.Subscribe(*this, [this](const BeamProgress& beam) {
    // Each event without a target adds one fixed step, so beamIdle_ amounts to seconds when one
    // event comes per fixed step. Finding a target or switching the beam off starts it again at 0.
    if (beam.on && !beam.target) {
      beamIdle_ += engine::Time::fixedDeltaTime();
      if (beamIdle_ >= idleBeam) wantDrag_ = true;
    } else {
      beamIdle_ = 0.0f;
      if (beam.target) wantDrag_ = false;  // it found something to aim at
    }
  });
  events.captureMade.Subscribe(*this, [this](Monster&, std::int32_t) {
    // The catch is counted and also opens the way for the throw hint, as the player now holds a
    // box to throw.
    Count(Hint::FirstCatch);
    holdingCatch_ = true;
  });
  events.boxThrown.Subscribe(*this, [this](Box&) {
    // Only a throw that follows a catch counts as a lesson.
    if (holdingCatch_) Count(Hint::Throw);
  });
  // A box that flies back still holds the catch: the hint comes back with it.
  events.boxLanded.Subscribe(*this, [this](Box&, Monster&) {
    holdingCatch_ = false;
    handEmpty_ = true;
  });
  events.boxTaken.Subscribe(*this, [this](Box&) {
    // Counts only after a box has landed and left the hand empty; a box taken at other times
    // teaches nothing about the slots.
    if (handEmpty_) Count(Hint::TapSlot);
    handEmpty_ = false;
  });
  // A new map drops what the last one left behind; the stored counts stay.
  events.mapBuilt.Subscribe(*this, [this](Map&) {
    beamIdle_ = 0.0f;
    wantDrag_ = holdingCatch_ = handEmpty_ = false;
  });
  if (engine::GameObject* area = touchArea.get())
    Event_OnKinroEvent::Add(*area)->OnBeginDragEvent.Subscribe(*this, [this](engine::PointerEventData&) {
      Count(Hint::DragToAim);
      wantDrag_ = false;
    });
}

// Starts hidden, so a hint left over from the last showing does not flash up.
void HintCoach::OnEnable() {
  shown_ = Hint::None;
  if (auto* group = GetComponent<engine::CanvasGroup>()) group->alpha = 0.0f;
  if (engine::Transform* h = hand.get()) h->gameObject().SetActive(false);
}

// The order is the priority: what to do with a box in hand or an empty hand comes before aiming,
// and aiming before the first catch.
HintCoach::Hint HintCoach::Wanted() const {
  if (!GameSet::instance().canFight) return Hint::None;
  const Player* player = ShownPlayer();
  const Box* box = player ? player->usingBox.get() : nullptr;
  // While the box flies there is nothing to do, so the hint waits and returns if the box comes
  // back.
  if (holdingCatch_ && box && !box->isThrowing && !Learnt(Hint::Throw)) return Hint::Throw;
  // The slot search comes last, so it runs only while this hint can still be wanted.
  if (handEmpty_ && !Learnt(Hint::TapSlot) && WaitingSlotEntry()) return Hint::TapSlot;
  if (wantDrag_ && !Learnt(Hint::DragToAim)) return Hint::DragToAim;
  if (GameSet::instance().userData.Level == 0 && !Learnt(Hint::FirstCatch) && NearestWildOnScreen())
    return Hint::FirstCatch;
  return Hint::None;
}

// No value for the throw and drag hints: the first shows no hand, and the second moves it without
// a target.
std::optional<glm::vec2> HintCoach::Target(Hint hint) const {
  if (hint == Hint::TapSlot) {
    if (engine::GameObject* entry = WaitingSlotEntry()) return CentreOf(*entry);
  } else if (hint == Hint::FirstCatch) {
    return NearestWildOnScreen();
  }
  return std::nullopt;
}

void HintCoach::PlaceHand(Hint hint) {
  engine::Transform* h = hand.get();
  if (!h) return;
  const std::optional<glm::vec2> target = Target(hint);
  const bool drag = hint == Hint::DragToAim;
  h->gameObject().SetActive(target.has_value() || drag);
  const float t = engine::Time::time();
  if (drag) {
    // A finger sweeping sideways low on the play area, well below the crosshair.
    const glm::vec2 at(270.0f + 70.0f * std::sin(t * 3.0f), 330.0f);
    h->SetPosition(glm::vec3(at, 0.0f));
    h->SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
    return;
  }
  if (!target) return;
  // Beside the target, pointing at it, on the side away from the crosshair.
  const glm::vec2 aim = crosshair ? glm::vec2(crosshair->position()) : glm::vec2(-1e4f);
  glm::vec2 offset = hint == Hint::TapSlot ? glm::vec2(0.0f, 95.0f) : glm::vec2(0.0f, -110.0f);
  if (hint == Hint::FirstCatch) {
    // Tries below, then right, then left, and takes the first more than 120 from the crosshair;
    // the last one stands if none is. With the monster right under the crosshair, below is only
    // 110 away, while the right is about 130 and is taken.
    for (const glm::vec2 candidate : {glm::vec2(0.0f, -110.0f), glm::vec2(110.0f, -70.0f), glm::vec2(-110.0f, -70.0f)}) {
      offset = candidate;
      if (glm::distance(*target + candidate, aim) > 120.0f) break;
    }
  }
  // Unit vector from the hand to the target; the hand bobs 10 units either way along it.
  const glm::vec2 toward = -glm::normalize(offset);
  const float bob = 10.0f * std::sin(t * 6.0f);
  h->SetPosition(glm::vec3(*target + offset + toward * bob, 0.0f));
  // At zero rotation the hand points up. Below a target, toward is (0, 1) and the angle 90 - 90 =
  // 0; above a slot it is (0, -1), giving -180, upside down.
  h->SetLocalEulerAngles({0.0f, 0.0f, glm::degrees(std::atan2(toward.y, toward.x)) - 90.0f});
}

void HintCoach::LateUpdate() {
  auto* group = GetComponent<engine::CanvasGroup>();
  if (!group) return;
  const Hint wanted = Wanted();
  // A fade time of 0 gives a full step, which switches hints within one frame.
  const float step = fadeTime > 0.0f ? engine::Time::deltaTime() / fadeTime : 1.0f;
  if (wanted != shown_) {
    group->alpha = std::max(0.0f, group->alpha - step);  // the old one fades out first
    // With nothing shown there is nothing to fade, so the new hint is taken over at once and
    // starts to brighten in the next frame.
    if (group->alpha <= 0.0f || shown_ == Hint::None) {
      shown_ = wanted;
      if (engine::Text* text = label.get()) text->text = engine::Localization::Get(HintTerm(shown_));
    }
  } else if (shown_ != Hint::None) {
    group->alpha = std::min(1.0f, group->alpha + step);
  }
  // Follows the hint shown and not the one wanted, so the hand stays with the old text until it
  // has faded out.
  PlaceHand(shown_);
}
