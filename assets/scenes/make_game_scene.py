#!/usr/bin/env python3
"""Writes the game scene (game.json) and the interface templates it spawns.

Outputs, relative to assets/:
  scenes/game.json              the one game scene
  templates/ui/Toast.json       a toast (Matter.toastUI)
  templates/ui/BoxItem.json     one roster entry
  templates/ui/AddBoxItem.json  the roster's add-slot button
  templates/ui/CaptureRefused.json  the crosshair's capture-refused clip

Layouts are in canvas units of the 1080 x 1920 reference (the canvas matches the screen's
width, so a 540 x 960 phone shows them at half size): touch targets are at least 144 units
(72 px there) with gaps of 24 units or more. The player's tree is taken from
templates/player/Player.json when it exists, so the scene's references can name its parts.

Run from anywhere: python3 make_game_scene.py (ARENA_ASSETS chooses another assets folder)
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.environ.get("ARENA_ASSETS", os.path.dirname(HERE))

# Okabe-Ito colours (colour-blind safe) and a few neutrals.
ORANGE = [0.90, 0.62, 0.00, 1]
SKY = [0.34, 0.71, 0.91, 1]
GREEN = [0.00, 0.62, 0.45, 1]
YELLOW = [0.94, 0.89, 0.26, 1]
BLUE = [0.00, 0.45, 0.70, 1]
VERMILION = [0.84, 0.37, 0.00, 1]
WHITE = [1, 1, 1, 1]
INK = [0.06, 0.07, 0.12, 1]
PANEL = [0.10, 0.12, 0.20, 0.96]
SLOT = [0.18, 0.22, 0.34, 0.96]
GREY = [0.42, 0.45, 0.52, 1]
CLEAR = [0, 0, 0, 0]


def rect(anchor_min=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5), pos=(0, 0), size=(100, 100)):
    return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max or anchor_min),
            "pivot": list(pivot), "sizeDelta": list(size), "anchoredPosition": list(pos)}


def stretch(inset=0):
    r = {"type": "RectTransform", "stretch": True}
    if inset:
        r["offsetMin"] = [inset, inset]
        r["offsetMax"] = [-inset, -inset]
    return r


def node(name, components=None, children=None, active=True):
    n = {"name": name, "components": components or []}
    if children:
        n["children"] = children
    if not active:
        n["active"] = False
    return n


def image(color, sprite=None, raycast=False, sliced=False, **extra):
    c = {"type": "Image", "color": color, "raycastTarget": raycast}
    if sprite:
        c["sprite"] = {"resource": "sprites/" + sprite}
    if sliced:
        c["imageType"] = "Sliced"
        c["sliceBorder"] = [36, 36, 36, 36] if sprite == "panel" else [20, 20, 20, 20]
    c.update(extra)
    return c


def text(value, size, color=WHITE, align="MiddleCenter", term=None):
    comps = [{"type": "Text", "text": value, "fontSize": size, "color": color, "alignment": align,
              "raycastTarget": False}]
    if term:
        comps.append({"type": "TermText", "term": term})
    return comps


def label(name, value, size, layout, color=WHITE, term=None, shadow=True, align="MiddleCenter"):
    """A text with a dark copy under it, so it reads over any arena colour."""
    kids = []
    if shadow:
        kids.append(node("Shadow", [{"type": "RectTransform", "stretch": True, "offsetMin": [4, -6],
                                     "offsetMax": [4, -6]}] + text(value, size, [0, 0, 0, 0.65], align, term)))
    return node(name, [layout] + text(value, size, color, align, term), kids) if not shadow else \
        node(name, [layout], kids + [node("Text", [stretch()] + text(value, size, color, align, term))])


def button(name, layout, color, caption, size, method=None, target=None, term=None, text_color=WHITE, extra=None):
    b = {"type": "Button", "transition": "ColorTint", "pressedColor": [0.8, 0.8, 0.8, 1]}
    if method:
        b["onClick"] = {"ref": target, "method": method}
    kids = [node("Label", [stretch(8)] + text(caption, size, text_color, term=term))]
    return node(name, [layout, image(color, "button", raycast=True, sliced=True), b, {"type": "ButtonPressFeedback"}],
                kids + (extra or []))


def notch_adaptor(panel_node):
    """On a screen with a notch the panel's content starts below it: its top-anchored
    elements (buttons, title, hints) move down, the dimmed background still covers the screen."""
    content = next(c for c in panel_node["children"] if c["name"] == "Content")
    content["components"].append({"type": "XAdaptor", "OffsetY": 65})


def panel(name, component, content, dim_alpha, dim_blocks, active=True):
    """A panel root: the dimmed background `Dim` (the opacity group) and the scaled `Content`."""
    comp = dict(component)
    comp.setdefault("allUI", {"ref": ""})
    return node(name, [stretch(), comp], [
        node("Dim", [stretch(), {"type": "CanvasGroup"}, image([0, 0, 0, dim_alpha], raycast=dim_blocks)]),
        node("Content", [stretch()], content),
    ], active=active)


def crosshair():
    """White core, dark outline: four ticks and a dot, readable on every map."""
    kids = []
    for name, (x, y), (w, h) in [("Up", (0, 52), (14, 44)), ("Down", (0, -52), (14, 44)),
                                 ("Left", (-52, 0), (44, 14)), ("Right", (52, 0), (44, 14))]:
        kids.append(node(name + "Outline", [rect(pos=(x, y), size=(w + 10, h + 10)), image(INK)]))
        kids.append(node(name, [rect(pos=(x, y), size=(w, h)), image(WHITE)]))
    kids.append(node("DotOutline", [rect(size=(26, 26)), image(INK, "circle")]))
    kids.append(node("Dot", [rect(size=(14, 14)), image(WHITE, "circle")]))
    # The refused capture: a red cross that pops out and shakes (CaptureRefused clip).
    kids.append({"name": "Error", "scale": [0, 0, 0],
                 "components": [rect(size=(150, 150)),
                                {"type": "Animation", "clips": ["templates/ui/CaptureRefused"],
                                 "clip": "CaptureRefused", "playAutomatically": False}],
                 "children": [cross("Cross", 150, 24, [0.92, 0.16, 0.12, 1], INK)]})
    return node("Crosshair", [rect(pos=(0, 120), size=(160, 160)), {"type": "CanvasGroup"}, {"type": "CrosshairFeedback",
                                                                    "errorMark": {"ref": "Canvas/GamePanel/Content/Crosshair/Error"}}],
                kids)


def pointing_hand():
    """A hand pointing up (HintCoach turns it): a finger over a palm, white on a dark outline."""
    parts = [("Palm", (0, -36), (84, 70)), ("Finger", (-18, 26), (30, 84)), ("Thumb", (30, -18), (26, 44))]
    kids = [node(name + "Outline", [rect(pos=pos, size=(w + 12, h + 12)), image(INK, "button", sliced=True)])
            for name, pos, (w, h) in parts]
    kids += [node(name, [rect(pos=pos, size=(w, h)), image(WHITE, "button", sliced=True)]) for name, pos, (w, h) in parts]
    return node("Hand", [rect(size=(120, 160))], kids, active=False)


def edge_arrows():
    """Arrows at the screen's edge toward enemies coming for the player from off screen (EdgeArrows
    turns each one): a vermilion chevron pointing right, on a dark outline."""
    def arrow(i):
        bars = []
        for name, angle, y in (("Upper", -40, 17), ("Lower", 40, -17)):
            bars.append({"name": name + "Outline", "rotation": [0, 0, angle],
                         "components": [rect(pos=(-8, y), size=(74, 30)), image(INK)]})
        for name, angle, y in (("Upper", -40, 17), ("Lower", 40, -17)):
            bars.append({"name": name, "rotation": [0, 0, angle],
                         "components": [rect(pos=(-8, y), size=(64, 20)), image(VERMILION)]})
        return node("Arrow%d" % i, [rect(size=(90, 90))], bars, active=False)
    return node("EdgeArrows", [stretch(), {"type": "EdgeArrows"}], [arrow(i) for i in range(4)])


def game_panel():
    stick = node("Stick", [rect((0, 0), pivot=(0.5, 0.5), pos=(540, 640), size=(240, 240)),
                           # The play screen uses the stick only as a touch area: a drawn stick
                           # would stay where the last tap left it, over the arena.
                           image(CLEAR, "circle"),
                           {"type": "JoysticksPanel", "isMove": True, "rectTransform": {"ref": "Canvas/GamePanel/Content/TouchArea/Stick"},
                            "handlerbarRect": {"ref": "Canvas/GamePanel/Content/TouchArea/Handle"},
                            "barRect": {"ref": "Canvas/GamePanel/Content/TouchArea/Knob"},
                            "mainCanvas": {"ref": "Canvas"}}])
    handle = node("Handle", [rect((0, 0), pos=(540, 640), size=(40, 40)), image(CLEAR)])
    knob = node("Knob", [rect((0, 0), pos=(540, 640), size=(110, 110)), image(CLEAR, "circle")])
    touch = node("TouchArea", [stretch(), image(CLEAR, raycast=True)], [stick, handle, knob])
    # Seen only while filling: an empty bar would lie across the monsters under the crosshair.
    capture = node("CaptureBar", [rect(pos=(0, -10), size=(320, 30)), {"type": "CanvasGroup", "alpha": 0},
                                  {"type": "CaptureBarFeedback", "fill": {"ref": "Canvas/GamePanel/Content/CaptureBar/Fill"}}], [
        node("Back", [stretch(), image([0.06, 0.07, 0.12, 0.4], "button", sliced=True)]),
        node("Fill", [stretch(5), image(YELLOW, imageType="Filled", fillMethod="Horizontal", fillAmount=0)]),
    ])
    # One hint at a time (HintCoach), high on the screen, clear of the crosshair and the fight;
    # its pointing hand goes where the hint points.
    content = "Canvas/GamePanel/Content/"
    hint = node("Hints", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -120), size=(980, 120)), {"type": "CanvasGroup", "alpha": 0},
                          {"type": "HintCoach", "label": {"ref": content + "Hints/Text"}, "hand": {"ref": content + "Hints/Hand"},
                           "touchArea": {"ref": content + "TouchArea"}, "crosshair": {"ref": content + "Crosshair"}}], [
        node("Back", [stretch(), image([0.06, 0.07, 0.12, 0.72], "button", sliced=True)]),
        label("Text", "", 46, stretch(12), color=WHITE, shadow=False),
        pointing_hand()])
    # A wave's last enemy fell and the next wave follows: a short banner, high above the crosshair.
    banner = node("WaveBanner", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -330), size=(900, 130)),
                                 {"type": "CanvasGroup", "alpha": 0}, {"type": "WaveBanner"}], [
        node("Back", [stretch(), image([0.06, 0.07, 0.12, 0.72], "button", sliced=True)]),
        label("Caption", "Wave cleared", 64, stretch(), color=YELLOW, term="WaveCleared")])
    game = panel("GamePanel", {"type": "GameUI", "allUI": {"ref": "Canvas/GamePanel/Content"},
                               "bg": {"ref": "Canvas/GamePanel/Dim"},
                               "touch": {"ref": "Canvas/GamePanel/Content/TouchArea/Stick"},
                               "starUI": {"ref": "Canvas/GamePanel/Content/Crosshair"},
                               "bar": {"ref": "Canvas/GamePanel/Content/CaptureBar/Fill"},
                               "errorAni": {"ref": "Canvas/GamePanel/Content/Crosshair/Error"}},
                 [touch, crosshair(), capture, hint, banner, edge_arrows(),
                  node("StrikeWarning", [{"type": "StrikeWarning"}])], 0.0, False)
    notch_adaptor(game)
    return game


def gear():
    """A cog drawn from shapes (a glyph would depend on the font)."""
    teeth = [{"name": "Tooth%d" % i, "rotation": [0, 0, a],
              "components": [rect(size=(96, 24)), image(WHITE)]} for i, a in enumerate((0, 45, 90, 135))]
    return node("Gear", [rect(size=(96, 96))], teeth + [
        node("Ring", [rect(size=(70, 70)), image(WHITE, "circle")]),
        node("Hole", [rect(size=(30, 30)), image(SLOT, "circle")])])


def cross(name, size, thickness, colour, outline=None):
    """An X from two turned bars, with an optional dark outline."""
    bars = []
    if outline:
        bars += [{"name": "OutlineA", "rotation": [0, 0, 45], "components": [rect(size=(size + 10, thickness + 10)), image(outline)]},
                 {"name": "OutlineB", "rotation": [0, 0, -45], "components": [rect(size=(size + 10, thickness + 10)), image(outline)]}]
    bars += [{"name": "BarA", "rotation": [0, 0, 45], "components": [rect(size=(size, thickness)), image(colour)]},
             {"name": "BarB", "rotation": [0, 0, -45], "components": [rect(size=(size, thickness)), image(colour)]}]
    return node(name, [rect(size=(size, size))], bars)


def main_page():
    root = "Canvas/MainPage"
    settings = button("Settings", rect((1, 1), pivot=(1, 1), pos=(-40, -60), size=(160, 160)), SLOT, "", 10,
                      "MainPageUI.OpenSettingClick", root, extra=[gear()])
    start = button("Start", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 520), size=(620, 200)), GREEN, "Start", 88,
                   "MainPageUI.StartGameClick", root, term="Start")
    title = label("Title", "Capture Arena", 84, rect((0.5, 1), pivot=(0.5, 1), pos=(0, -250), size=(1000, 110)),
                  term="Title")
    level = node("LevelLab", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -380), size=(900, 170))] +
                 text("Level 1", 136, YELLOW))
    # The level is written into LevelLab at run time; its shadow copies it.
    level_shadow = node("LevelShadow", [rect((0.5, 1), pivot=(0.5, 1), pos=(4, -386), size=(900, 170))] +
                        text("Level 1", 136, [0, 0, 0, 0.65]) +
                        [{"type": "TextShadow", "source": {"ref": root + "/Content/LevelLab"}}])
    page = panel("MainPage", {"type": "MainPageUI", "allUI": {"ref": root + "/Content"}, "bg": {"ref": root + "/Dim"},
                              "levelLab": {"ref": root + "/Content/LevelLab"}},
                 [title, level_shadow, level, start, settings], 0.18, False)
    notch_adaptor(page)
    return page


def toggle(name, method, root, term, caption, y):
    def state(node_name, colour, state_term, state_text):
        return node(node_name, [stretch()], [
            node("Back", [stretch(), image(colour, "button", sliced=True)]),
            node("Label", [rect((0, 0), (1, 1), (0, 0.5), (48, 0), (-300, 0))] + text(caption, 60, align="MiddleLeft", term=term)),
            node("State", [rect((1, 0.5), pivot=(1, 0.5), pos=(-24, 0), size=(200, 120)), image([0, 0, 0, 0.25], "button", sliced=True)],
                 [node("Text", [stretch()] + text(state_text, 60, term=state_term))])])
    on = state("On", GREEN, "On", "On")
    off = state("Off", GREY, "Off", "Off")
    return node(name, [rect((0.5, 1), pivot=(0.5, 1), pos=(0, y), size=(720, 170)), image(CLEAR, raycast=True),
                       {"type": "Button", "transition": "None", "onClick": {"ref": root, "method": method}}],
                [on, off])


def settings_panel():
    root = "Canvas/SettingPanel"
    body = node("Body", [rect(pos=(0, 110), size=(900, 1260)), image(PANEL, "panel", raycast=True, sliced=True)], [
        node("Title", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -50), size=(700, 110))] +
             text("Settings", 76, term="Settings")),
        toggle("Sound", "SettingUI.ChangeAudioClick", root, "Sound", "Sound", -210),
        toggle("Haptics", "SettingUI.ChangeShakeClick", root, "Haptics", "Haptics", -410),
        button("Privacy", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -610), size=(720, 160)), BLUE, "Privacy policy", 56,
               "SettingUI.InFoClick", root, term="Privacy"),
        # Wide enough for "Previous level" on one line, as "Next level" is.
        button("LastLevel", rect((0.5, 1), pivot=(1, 1), pos=(-16, -830), size=(420, 160)), SLOT, "Previous level", 48,
               "SettingUI.LastLevel", root, term="PreviousLevel"),
        button("NextLevel", rect((0.5, 1), pivot=(0, 1), pos=(16, -830), size=(420, 160)), SLOT, "Next level", 48,
               "SettingUI.NextLevel", root, term="NextLevel"),
        button("Close", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 60), size=(460, 160)), VERMILION, "Close", 60,
               "UI.CloseMe", root, term="Close"),
    ])
    return panel("SettingPanel", {"type": "SettingUI", "allUI": {"ref": root + "/Content"}, "bg": {"ref": root + "/Dim"},
                                  "audioOnNode": {"ref": root + "/Content/Body/Sound/On"},
                                  "audioOffNode": {"ref": root + "/Content/Body/Sound/Off"},
                                  "shakeOnNode": {"ref": root + "/Content/Body/Haptics/On"},
                                  "shakeOffNode": {"ref": root + "/Content/Body/Haptics/Off"}},
                 [body], 0.62, True, active=False)


def game_over_panel():
    root = "Canvas/GameOverPanel"

    def portrait(name, y, ring):
        """A monster's portrait on a round plate with a ring of the side's colour."""
        return node(name, [rect(pos=(0, y), size=(220, 220))], [
            node("Ring", [rect(size=(220, 220)), image(ring, "circle")]),
            node("Plate", [rect(size=(196, 196)), image(SLOT, "circle")]),
            node("Portrait", [rect(size=(168, 168)), image(WHITE, preserveAspect=True)])])

    def line(name, y, height, size, colour, wrap_width=840):
        return node(name, [rect(pos=(0, y), size=(wrap_width, height))] + text("", size, colour))

    def variant(name, title, title_term, colour, caption, caption_term, method, accent, report):
        return node(name, [stretch()], [
            # Opaque: the crosshair and the capture bar stood out through a see-through body.
            node("Body", [rect(size=(900, 1120)), image(PANEL[:3] + [1.0], "panel", raycast=True, sliced=True)], [
                node("Band", [rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -40), (780, 12)), image(accent)]),
                node("Title", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -90), size=(840, 150))] +
                     text(title, 100, colour, term=title_term)),
            ] + report + [
                button("Continue", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 80), size=(620, 190)), GREEN, caption, 76,
                       method, root, term=caption_term),
            ])])

    # What the level came to (LevelReport fills the texts and portraits).
    win_report = [line("Level", 280, 80, 60, WHITE), line("Stats", 200, 64, 44, [0.80, 0.84, 0.92, 1]),
                  portrait("Hero", 20, GREEN), line("HeroName", -160, 70, 50, YELLOW)]
    lose_report = [portrait("Foe", 170, VERMILION), line("Reason", -10, 80, 58, WHITE),
                   line("Tip", -150, 150, 42, [0.80, 0.84, 0.92, 1], 800)]
    win = variant("Win", "Level complete!", "LevelWon", YELLOW, "Continue", "Continue",
                  "GameOverUI.WinBackToMainClick", YELLOW, win_report)
    lose = variant("Lose", "Level failed", "LevelLost", [1.0, 0.55, 0.45, 1],
                   "Try again", "TryAgain", "GameOverUI.LoseBackToMainClick", VERMILION, lose_report)
    body = root + "/Content/%s/Body/%s"
    report = {"type": "LevelReport", "levelLab": {"ref": body % ("Win", "Level")},
              "statsLab": {"ref": body % ("Win", "Stats")}, "winPortrait": {"ref": body % ("Win", "Hero/Portrait")},
              "heroLab": {"ref": body % ("Win", "HeroName")}, "reasonLab": {"ref": body % ("Lose", "Reason")},
              "losePortrait": {"ref": body % ("Lose", "Foe/Portrait")}, "tipLab": {"ref": body % ("Lose", "Tip")}}
    over = panel("GameOverPanel", {"type": "GameOverUI", "allUI": {"ref": root + "/Content"}, "bg": {"ref": root + "/Dim"},
                                   "winNode": {"ref": root + "/Content/Win"}, "loseNode": {"ref": root + "/Content/Lose"}},
                 [win, lose], 0.62, True, active=False)
    over["components"].append(report)
    # A lost level: red edges fade in over the dimmed arena, behind the panel's body. It takes
    # no touches, and hides with the panel.
    vignette = node("LossVignette", [stretch(), image([0.78, 0.04, 0.03, 0], "edge_glow", sliced=True, sliceBorder=[100] * 4),
                                     {"type": "LossVignette", "image": {"ref": root + "/LossVignette"},
                                      "loseNode": {"ref": root + "/Content/Lose"}}])
    over["children"].insert(1, vignette)  # over Dim, under Content
    return over


def roster_bar():
    return node("RosterBar", [rect((0, 0), (1, 0), (0.5, 0), (0, 0), (0, 420)), image([0.04, 0.05, 0.10, 0.55], raycast=True),
                              {"type": "MonsterBarUI", "barNode": {"ref": "Canvas/RosterBar/Row"},
                               "addBoxItemUI": {"resource": "templates/ui/AddBoxItem"},
                               "boxItemUI": {"resource": "templates/ui/BoxItem"}}],
                [node("Row", [stretch(), {"type": "RosterGrid", "cellSize": [168, 168], "spacing": [28, 24],
                                          "columns": 5, "paddingBottom": 30, "maxHeight": 500,
                                          "minScale": 0.6}])])


def box_item():
    overlay = lambda name, colour, kids=None, raycast=False, active=False: node(
        name, [stretch(), image(colour, "button", raycast=raycast, sliced=True)], kids, active=active)
    lock_icon = [node("Shackle", [rect(pos=(0, 38), size=(52, 52)), image(GREY, "circle")], [
                     node("Hole", [rect(size=(30, 30)), image([0.08, 0.08, 0.12, 1], "circle")])]),
                 node("Body", [rect(pos=(0, 8), size=(70, 52)), image(GREY, "button", sliced=True)]),
                 node("Tips", [rect((0.5, 0), pivot=(0.5, 0), pos=(0, 8), size=(164, 48))] +
                      text("Level 2", 34, YELLOW))]
    return {"name": "BoxItem",
            "components": [rect(size=(168, 168)), image(CLEAR, raycast=True),
                           {"type": "Button", "transition": "ColorTint", "targetGraphic": {"ref": "Frame"},
                            "pressedColor": [0.75, 0.75, 0.75, 1]}, {"type": "ButtonPressFeedback"},
                           {"type": "BoxItemUI", "isSelectNode": {"ref": "Select"}, "boxIconNode": {"ref": "Box"},
                            "boxColorIma": {"ref": "Box/Body"}, "headImaNode": {"ref": "Head"},
                            "headIma": {"ref": "Head/Portrait"}, "isDieNode": {"ref": "Die"},
                            "relifeBtn": {"ref": "Die/Revive"}, "isLockNode": {"ref": "Lock"},
                            "lockTipsLab": {"ref": "Lock/Tips"}, "removeNode": {"ref": "Remove"},
                            "removeBtn": {"ref": "Remove"}, "ClickBtn": {"ref": ""}, "HideNode": {"ref": "Blocker"}}],
            "children": [
                node("Select", [stretch(-10), image(YELLOW, "button", sliced=True)], active=False),
                node("Frame", [stretch(), image(SLOT, "button", sliced=True)]),
                node("Box", [stretch()], [
                    node("Body", [rect(pos=(0, -8), size=(104, 84)), image(WHITE, "button", sliced=True)]),
                    node("Lid", [rect(pos=(0, 38), size=(116, 26)), image([0.12, 0.13, 0.2, 1], "button", sliced=True)]),
                    node("Latch", [rect(pos=(0, 22), size=(26, 26)), image(INK, "circle")]),
                ], active=False),
                node("Head", [stretch()], [node("Portrait", [rect(size=(128, 128)), image(WHITE)])], active=False),
                overlay("Lock", [0, 0, 0, 0.62], lock_icon),
                overlay("Die", [0.35, 0.0, 0.0, 0.35], [
                    node("Revive", [stretch(), image(CLEAR, raycast=True), {"type": "Button", "transition": "None"}], [
                        node("Badge", [rect((0.5, 0), pivot=(0.5, 0), pos=(0, 6), size=(156, 54)),
                                       image(ORANGE, "button", sliced=True)],
                             [node("Label", [stretch(2)] + text("Revive", 34, INK, term="Revive"))]),
                        node("Fallen", [rect((1, 1), pivot=(0.5, 0.5), pos=(-28, -28), size=(48, 48))],
                             [cross("X", 44, 10, [1, 0.3, 0.25, 1], INK)]),
                    ])]),
                node("Remove", [stretch(), image(CLEAR, raycast=True), {"type": "Button", "transition": "None"}], [
                    node("Badge", [rect((1, 1), pivot=(0.5, 0.5), pos=(-14, -14), size=(60, 60)), image(VERMILION, "circle")],
                         [cross("X", 34, 8, WHITE)])], active=False),
                # A button without a handler, so a press on the blocker goes no further.
                node("Blocker", [stretch(), image([0, 0, 0, 0.5], "button", raycast=True, sliced=True),
                                 {"type": "Button", "transition": "None"}], active=False),
            ]}


def add_box_item():
    return {"name": "AddBoxItem",
            "components": [rect(size=(168, 168)), image(BLUE, "button", raycast=True, sliced=True),
                           {"type": "Button", "transition": "ColorTint", "pressedColor": [0.75, 0.75, 0.75, 1]},
                           {"type": "ButtonPressFeedback"}],
            "children": [
                node("Plus", [rect(pos=(0, 14), size=(160, 120))] + text("+", 110)),
                node("Badge", [rect((0.5, 0), pivot=(0.5, 0), pos=(0, 8), size=(96, 40)), image(ORANGE, "button", sliced=True)],
                     [node("Play", [rect(size=(40, 40))] + text("\u25b6", 28, INK))]),
            ]}


def toast():
    return {"name": "Toast",
            "components": [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -560), size=(1040, 150)), {"type": "CanvasGroup"},
                           {"type": "ToastUI", "allUI": {"ref": "Panel"}, "bg": {"ref": ""}, "msg": {"ref": "Panel/Msg"}}],
            "children": [node("Panel", [stretch(), image([0.08, 0.09, 0.15, 0.94], "panel", sliced=True)], [
                node("Msg", [stretch(20)] + text("", 42))])]}


def capture_refused_clip():
    keys = lambda pairs: [{"time": t, "value": v} for t, v in pairs]
    return {"name": "CaptureRefused", "length": 0.9, "wrapMode": "Once", "curves": [
        {"path": "", "property": "localScale",
         "keys": keys([(0, [0, 0, 0]), (0.1, [1.25, 1.25, 1]), (0.18, [1, 1, 1]), (0.7, [1, 1, 1]), (0.9, [0, 0, 0])])},
        {"path": "", "property": "localPosition",
         "keys": keys([(0, [0, 0, 0]), (0.22, [0, 0, 0]), (0.28, [-18, 0, 0]), (0.34, [16, 0, 0]), (0.40, [-12, 0, 0]),
                       (0.46, [8, 0, 0]), (0.52, [0, 0, 0])])}]}


def rebase_refs(value, root):
    """Template references count from the template's root; in the scene they count from the
    scene's roots, so each one gains the root's name in front."""
    if isinstance(value, dict):
        if set(value) == {"ref"} and isinstance(value["ref"], str):
            return {"ref": root + ("/" + value["ref"] if value["ref"] else "")}
        return {k: rebase_refs(v, root) for k, v in value.items()}
    if isinstance(value, list):
        return [rebase_refs(v, root) for v in value]
    return value


def player_tree():
    path = os.path.join(ASSETS, "templates", "player", "Player.json")
    if os.path.exists(path):
        with open(path) as f:
            tree = json.load(f)
        tree["name"] = "Player"
        return rebase_refs(tree, "Player")
    return None


def scene():
    objects = []
    player = player_tree()
    manager = {"type": "GameManager",
               "mainPageUI": {"ref": "Canvas/MainPage"}, "settingUI": {"ref": "Canvas/SettingPanel"},
               "gameOverUI": {"ref": "Canvas/GameOverPanel"}, "gameUI": {"ref": "Canvas/GamePanel"},
               "monsterBarUI": {"ref": "Canvas/RosterBar"}, "BGM": {"ref": "Audio/BGM"},
               "mapNode": {"ref": "MapNode"}, "TopUINode": {"ref": "Canvas/Top"}}
    if player:
        manager["player"] = {"ref": "Player"}
        manager["mainCam"] = {"ref": PLAYER_CAMERA}
    else:
        manager["mainCam"] = {"ref": "CamRig/Main Camera"}
        objects.append(node("CamRig", [], [{"name": "Main Camera", "tag": "MainCamera", "components": [
            {"type": "Camera", "fieldOfView": 75, "backgroundColor": [0.45, 0.66, 0.86, 1]}]}]))
    # The back key (Android's back button, Escape on desktop) acts on the panels from here.
    objects.append(node("GameManager", [manager, {"type": "BackKey"}]))
    objects.append(node("Audio", [{"type": "AudioManager", "source": {"ref": "Audio/Sfx"}}], [
        node("Sfx", [{"type": "AudioSource", "playOnAwake": False}]),
        node("BGM", [{"type": "AudioSource", "clip": {"resource": "sounds/bgm"}, "loop": True, "playOnAwake": False,
                      "volume": 0.6}])]))
    if player:
        objects.append(player)
    objects.append(node("MapNode"))
    objects.append(node("Canvas", [{"type": "Canvas"},
                                   {"type": "CanvasScaler", "referenceResolution": [1080, 1920], "screenMatchMode": "Expand"}],
                        # The top layer (life bars, toasts) draws over the play screen, the main
                        # page and the roster bar, and under the modal panels, which dim and cover
                        # it as they cover the arena. The frame counter is not in the scene: the
                        # game adds it with --fps.
                        # Top's notch adaptor keeps the toasts under the main page's moved texts
                        # on a notched screen (life bars are placed by screen position).
                        [game_panel(), main_page(), roster_bar(), node("Top", [stretch(), {"type": "XAdaptor", "OffsetY": 65}, {"type": "LifeBarLayout"}]), settings_panel(),
                         game_over_panel(), danger_flash()]))
    return {"objects": objects}


def danger_flash():
    """Red screen edges that flash when an enemy reaches the player; over every panel, so the
    flash of the blow that loses the level still shows as the game-over panel opens. It takes no
    touches."""
    return node("DangerFlash", [stretch(), image([0.9, 0.08, 0.06, 0], "edge_glow", sliced=True, sliceBorder=[100] * 4),
                                {"type": "DangerFlash", "image": {"ref": "Canvas/DangerFlash"}}])


# Where the player's camera sits inside its tree (the node the camera shakes move).
PLAYER_CAMERA = "Player/View/CameraMount/Main Camera"


def write(rel, data):
    path = os.path.join(ASSETS, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1, ensure_ascii=False)
        f.write("\n")


if __name__ == "__main__":
    write("scenes/game.json", scene())
    write("templates/ui/Toast.json", toast())
    write("templates/ui/BoxItem.json", box_item())
    write("templates/ui/AddBoxItem.json", add_box_item())
    write("templates/ui/CaptureRefused.json", capture_refused_clip())
