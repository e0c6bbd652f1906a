#pragma once
// Start-up wiring of the interface: every panel, roster and touch component that scenes and
// templates may name, and the button handlers their buttons bind by name
// ("MainPageUI.StartGameClick", "UI.CloseMe", ...). Call once at start-up, after the engine
// modules; safe to call again.
void RegisterInterfaceComponents();
