/*
 * Turns the live game objects into one BotView per call: which panel is on top and for how long,
 * where its buttons are in screen pixels, the beam's crosshair and bar, the roster and the
 * monsters. The panel flags come first because the later blocks depend on them, and the roster bar
 * trims the touch area found just before it. Only lastPanel_ and panelSince_ carry over between
 * calls, so a panel change is dated to the call that first sees it. Whatever is absent keeps the
 * view's default.
 */
#include "bot/BotEyes.h"

#include "game/battle/Monster.h"
#include "game/core/GameManager.h"
#include "game/core/GameSet.h"
#include "ui/panels/GameOverUI.h"
#include "ui/panels/GameUI.h"
#include "ui/panels/MainPageUI.h"
#include "ui/panels/SettingUI.h"
#include "ui/roster/BoxItemUI.h"
#include "ui/roster/MonsterBarUI.h"
#include "ui/touch/JoysticksPanel.h"

#include "engine/anim/Animation.h"
#include "engine/core/Camera.h"
#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace {

// Null counts as not shown, so a true result also proves the pointer can be used; Look() relies on
// this before it dereferences panels. A hidden ancestor hides the component too.
bool Shown(const engine::Component* c) { return c && c->gameObject().activeInHierarchy(); }
bool Shown(const engine::GameObject* g) { return g && g->activeInHierarchy(); }

// Screen-space canvases put their elements at screen pixels in world space.
std::optional<ScreenRect> RectOf(const engine::GameObject& g) {
  const auto* rt = g.GetComponent<engine::RectTransform>();
  if (!rt) return std::nullopt;
  const auto corners = rt->GetWorldCorners();
  // Starting from a real corner and widening over all of them gives an upright box even when the
  // element is rotated or mirrored.
  ScreenRect r{glm::vec2(corners[0]), glm::vec2(corners[0])};
  for (const glm::vec3& c : corners) {
    r.min = glm::min(r.min, glm::vec2(c));
    r.max = glm::max(r.max, glm::vec2(c));
  }
  return r;
}

std::string Lower(std::string s) {
  // tolower is undefined for negative values, which a plain char can hold for non-ASCII bytes,
  // hence the cast to unsigned char.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The first button on screen under `root` whose object's name mentions `word` (the label a
// person reads on it); an empty word takes any button that can be pressed.
std::optional<ScreenRect> ButtonUnder(const engine::GameObject* root, const std::string& word) {
  if (!Shown(root)) return std::nullopt;
  for (engine::Button* b : root->GetComponentsInChildren<engine::Button>()) {
    if (!b->IsInteractable()) continue;
    if (!word.empty() && Lower(b->gameObject().name).find(word) == std::string::npos) continue;
    // A button squeezed to a pixel or less in either direction is passed over, and the search goes
    // on to the next one.
    if (auto r = RectOf(b->gameObject()); r && r->size().x > 1.0f && r->size().y > 1.0f) return r;
  }
  return std::nullopt;
}

// The middle of a body's shape, in its own space.
glm::vec3 BodyCentre(const engine::Collider& c) {
  // A shape of another kind falls back to the collider's own origin.
  if (auto* capsule = dynamic_cast<const engine::CapsuleCollider*>(&c)) return capsule->center();
  if (auto* box = dynamic_cast<const engine::BoxCollider*>(&c)) return box->center();
  if (auto* sphere = dynamic_cast<const engine::SphereCollider*>(&c)) return sphere->center();
  return glm::vec3(0.0f);
}

bool IsWhite(const glm::vec4& c) { return c.r > 0.95f && c.g > 0.95f && c.b > 0.95f; }

}  // namespace

// The pointer leads into this view's roster, so it must not outlive the view or a change to the
// roster. Null means no entry is selected.
const SeenRosterEntry* BotView::Hand() const {
  for (const SeenRosterEntry& e : roster)
    if (e.selected) return &e;
  return nullptr;
}

bool BotView::BoxInFlight() const {
  return std::any_of(roster.begin(), roster.end(), [](const SeenRosterEntry& e) { return e.blocked; });
}

BotView BotEyes::Look() {
  BotView v;
  v.screenSize = {static_cast<float>(engine::Device::screenWidth()), static_cast<float>(engine::Device::screenHeight())};
  GameManager* manager = GameSet::instance().gameManager.get();
  // Without a manager only the screen size is filled in, and the panel timer is left alone.
  if (!manager) return v;

  // The casts give null for an empty slot or a panel of another type, which the flags below then
  // report as not shown.
  auto* mainPage = dynamic_cast<MainPageUI*>(manager->mainPageUI.get());
  auto* settings = dynamic_cast<SettingUI*>(manager->settingUI.get());
  auto* over = dynamic_cast<GameOverUI*>(manager->gameOverUI.get());
  GameUI* game = manager->gameUI.get();
  v.gameOver = Shown(over);
  v.settings = Shown(settings);
  v.mainPage = Shown(mainPage);
  v.playing = Shown(game);
  if (v.gameOver) v.won = over->winNode && Shown(over->winNode.get());

  // Which screen is on top, and since when.
  const int panel = v.gameOver ? 3 : v.settings ? 2 : v.playing ? 1 : v.mainPage ? 0 : -1;
  // Several panels can be active at once, and the highest number wins: settings opened over the
  // main page count as 2. Closing them goes back to 0 and restarts the age, so the bot waits for
  // the page to settle again.
  if (panel != lastPanel_) {
    lastPanel_ = panel;
    panelSince_ = engine::Time::time();
  }
  v.panelAge = engine::Time::time() - panelSince_;

  if (v.mainPage) {
    if (mainPage->levelLab) {
      const std::string& label = mainPage->levelLab->text;
      // Finds the last character that is not a digit, so the number at the end of the label can be
      // read: in "Level 12" that is index 5, and parsing from 6 gives 12. A label that is all
      // digits or does not end in one leaves levelShown at its default.
      const std::size_t digits = label.find_last_not_of("0123456789");
      if (digits != std::string::npos && digits + 1 < label.size()) v.levelShown = std::atoi(label.c_str() + digits + 1);
    }
    v.startButton = ButtonUnder(&mainPage->gameObject(), "start");
    v.settingsButton = ButtonUnder(&mainPage->gameObject(), "setting");
  }
  if (v.settings) v.nextLevelButton = ButtonUnder(&settings->gameObject(), "next");
  if (v.gameOver) {
    // Searching only the shown variant keeps a button of the other one from being picked; when
    // that node is not set, the whole panel is searched.
    const engine::GameObject* variant = v.won ? over->winNode.get() : over->loseNode.get();
    v.continueButton = ButtonUnder(variant ? variant : &over->gameObject(), "");
  }

  if (v.playing) {
    if (game->starUI) v.crosshair = glm::vec2(game->starUI->position());
    if (game->bar) v.captureFill = game->bar->fillAmount;
    // The cross counts only while its animation plays, not merely because its object is active.
    v.captureRefused = game->errorAni && Shown(game->errorAni.get()) && game->errorAni->isPlaying();
    if (JoysticksPanel* touch = game->touch.get()) {
      const engine::Transform* area = touch->transform().parent();
      if (area) v.touchArea = RectOf(area->gameObject());
    }
  }

  if (MonsterBarUI* bar = manager->monsterBarUI.get(); bar && Shown(bar)) {
    // The bar is drawn over the bottom of the touch area; presses there hit the bar.
    if (auto barRect = RectOf(bar->gameObject()); barRect && v.touchArea) {
      // Screen y grows upward, so the area's lower edge is raised to the bar's top: an area from 0
      // to 1000 under a bar ending at 220 becomes 220 to 1000. A bar that ends below the area or
      // covers its full height changes nothing.
      if (barRect->max.y < v.touchArea->max.y && barRect->max.y > v.touchArea->min.y) v.touchArea->min.y = barRect->max.y;
    }
    const engine::GameObject& row = bar->barNode ? bar->barNode->gameObject() : bar->gameObject();
    for (BoxItemUI* item : row.GetComponentsInChildren<BoxItemUI>()) {
      if (item->gameObject().IsDestroyPending()) continue;
      SeenRosterEntry e;
      const engine::GameObject* buttonObject = item->ClickBtn ? &item->ClickBtn->gameObject() : &item->gameObject();
      if (auto r = RectOf(*buttonObject)) e.button = *r;
      e.locked = Shown(item->isLockNode.get());
      e.selected = Shown(item->isSelectNode.get());
      e.boxShown = Shown(item->boxIconNode.get());
      // The icon's tint is the only sign of a filled box: white is empty, another colour is
      // filled. A hidden box is never reported as filled.
      e.boxFilled = e.boxShown && item->boxColorIma && !IsWhite(item->boxColorIma->color);
      e.onField = Shown(item->headImaNode.get());
      e.fallen = Shown(item->isDieNode.get());
      if (e.fallen && item->relifeBtn && Shown(item->relifeBtn.get())) e.revive = RectOf(item->relifeBtn->gameObject());
      // BoxInFlight() reads this flag, and the bot lifts its finger and waits while an entry has
      // it set.
      e.blocked = Shown(item->HideNode.get());
      v.roster.push_back(e);
    }
  }

  const Matter* matter = GameSet::instance().matter.get();
  if (const engine::Camera* camera = engine::Camera::main(); camera && (v.playing || v.mainPage)) {
    for (Monster* m : engine::FindObjectsOfType<Monster>()) {
      if (!m->enabled() || m->gameObject().IsDestroyPending()) continue;  // the small model in a box
      SeenMonster s;
      s.id = m->gameObject().GetInstanceID();
      const glm::vec3 p = camera->WorldToScreenPoint(m->transform().position());
      s.feet = glm::vec2(p);
      s.screen = s.feet;
      // The collider may sit on another object than the monster, so the centre goes through the
      // collider's own transform. Without a collider the aim point stays at the feet.
      if (const engine::Collider* body = m->col.get())
        s.screen = glm::vec2(camera->WorldToScreenPoint(body->transform().TransformPoint(BodyCentre(*body))));
      // The projected point's z serves as the distance. The bot skips monsters where it is zero or
      // less, and onScreen is false for them.
      s.distance = p.z;
      s.onScreen = p.z > 0.0f && p.x >= 0.0f && p.y >= 0.0f && p.x <= v.screenSize.x && p.y <= v.screenSize.y;
      s.species = m->monsterID;
      s.enemySide = m->index == -1;
      // What the side markers tell apart: a wild monster from an enemy that refuses the beam.
      const MonsterConfig* type = matter ? matter->GetMonsterData(m->monsterID) : nullptr;
      // An enemy whose type has no config is not reported as wild.
      s.wild = s.enemySide && type && type->kind == MonsterKind::Pocket;
      s.fallen = m->isDie;
      v.monsters.push_back(s);
    }
  }
  return v;
}
