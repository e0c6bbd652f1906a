#pragma once
// Makes the canvas components available to templates and scenes, and sprites to Resources.
// Call once at start-up, before loading any scene or template; safe to call again.
//
//   { "type": "RectTransform", "anchorMin": [0,0], "anchorMax": [1,1], "pivot": [0.5,0.5],
//     "anchoredPosition": [0,0], "sizeDelta": [100,100], "offsetMin": [0,0], "offsetMax": [0,0],
//     "stretch": true }                        (stretch: anchors at the corners, size delta 0)
//   { "type": "Canvas", "sortingOrder": 0 }
//   { "type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize" | "ConstantPixelSize",
//     "referenceResolution": [1080,1920], "matchWidthOrHeight": 0, "scaleFactor": 1 }
//   { "type": "CanvasGroup", "alpha": 1, "interactable": true, "blocksRaycasts": true,
//     "ignoreParentGroups": false }
//   { "type": "Image", "sprite": {"resource": "sprites/icon"}, "color": [r,g,b,a],
//     "raycastTarget": true, "imageType": "Simple" | "Sliced" | "Filled",
//     "sliceBorder": [left, bottom, right, top],
//     "fillMethod": "Horizontal" | "Vertical" | "Radial360", "fillAmount": 1, "fillOrigin": 0,
//     "fillClockwise": true, "preserveAspect": false, "nativeSize": false }
//   { "type": "Text", "text": "Level 1", "fontSize": 48, "color": [r,g,b,a],
//     "alignment": "MiddleCenter", "wrap": true, "font": "fonts/Title.ttf", "raycastTarget": true }
//                                          (fontSize: 1 to kMaxFontSize; others are a DataError)
//   { "type": "Button", "interactable": true, "transition": "ColorTint" | "None",
//     "targetGraphic": {"ref": "Panel/Start"}, "normalColor": [..], "highlightedColor": [..],
//     "pressedColor": [..], "disabledColor": [..],
//     "onClick": {"ref": "Canvas/MainPage", "method": "MainPageUI.StartGameClick"} }
//   { "type": "HorizontalLayoutGroup" | "VerticalLayoutGroup", "spacing": 0,
//     "padding": [left, right, top, bottom], "childAlignment": "UpperLeft" }
namespace engine {

/// The largest "fontSize" a Text may ask for, in reference pixels.
inline constexpr int kMaxFontSize = 512;

void RegisterUIComponents();

}  // namespace engine
