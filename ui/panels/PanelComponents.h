#pragma once
// Makes the panels and screen feedback available to scenes and templates ("MainPageUI",
// "GameUI", "GameOverUI", "SettingUI", "ToastUI", "ButtonPressFeedback", "CrosshairFeedback",
// "CaptureBarFeedback", "DangerFlash", "LossVignette", "WaveBanner", "TermText"), and the
// button handlers their buttons bind by name ("MainPageUI.StartGameClick", "UI.CloseMe", ...).
// Safe to call again.
void RegisterPanelComponents();
