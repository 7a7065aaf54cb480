#pragma once
// The web page's touches as the event system's input. In a browser build the page script
// sends every touch event of the canvas as a text message to the object named
// "EventSystem" ("OnWebGLTouchStart" and its three siblings, "identifier,x,y,timeStamp"
// with x and y already in the game's screen pixels, origin bottom-left); this component
// keeps its own table of those touches and answers every query the event system makes
// from it: touches only, no mouse, no axes, no buttons.
//
// Whether it runs in a browser is decided once, when it is created. Everywhere else (the
// desktop window, headless runs, the play-testing harness) it stays passive: messages are
// ignored and the event system keeps reading engine/input. Tests force the decision with
// ForceWebGL.
//
// One source per process: a second copy removes itself. A touch that ends stays in the
// table, reading Ended or Canceled, until this component's next frame update, so the
// event system and the HUD's router both see the lift.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/ui/ui.h"

struct TouchData {
    lumo::Touch touch;
    lumo::Vec2 lastPosition;   // of this finger's previous message
    int64_t lastUpdateTime = 0;  // 100 ns ticks since 0001-01-01 UTC
};

class KoWebGLTouchInputOverride : public lumo::BaseInput {
public:
    std::vector<TouchData> _touches;  // in arrival order
    lumo::Ref<lumo::EventSystem> _standaloneInputModule;
    bool _isInitialized = false;
    int _touchStartCount = 0, _touchMoveCount = 0, _touchEndCount = 0, _touchCancelCount = 0;
    bool _isWebGLPlatform = false;

    static KoWebGLTouchInputOverride* Instance() { return _instance.Get(); }

    // The platform test used at creation: true in a browser build. A forced value (tests)
    // wins until cleared with std::nullopt.
    static bool GetIsWebGL();
    static void ForceWebGL(std::optional<bool> webgl);

    // The page's messages: "identifier,x,y,timeStamp".
    void OnWebGLTouchStart(const std::string& data);
    void OnWebGLTouchMove(const std::string& data);
    void OnWebGLTouchEnd(const std::string& data);
    void OnWebGLTouchCancel(const std::string& data);
    void OnWebGLTouchStart(int identifier, float x, float y, int64_t timeStamp);
    void OnWebGLTouchMove(int identifier, float x, float y, int64_t timeStamp);
    void OnWebGLTouchEnd(int identifier, float x, float y, int64_t timeStamp);
    void OnWebGLTouchCancel(int identifier, float x, float y, int64_t timeStamp);

    // What the event system asks.
    bool TouchSupported() const override;
    bool MousePresent() const override;
    int TouchCount() const override;
    lumo::Touch GetTouch(int index) const override;
    lumo::Vec2 MousePosition() const override;
    bool GetMouseButton(int button) const override;
    bool GetMouseButtonDown(int button) const override;
    bool GetMouseButtonUp(int button) const override;
    float GetAxisRaw(const std::string& axisName) const override;
    bool GetButtonDown(const std::string& buttonName) const override;

    void ResetCounters();
    void PrintTouchStats() const;
    TouchData* FindTouchData(int identifier);
    TouchData& FindOrCreateTouchData(int identifier);
    // The page script delivers its messages on its own; nothing to set up in the game.
    void InitializeWebGLTouches() {}
    void RegisterTouchCallbacks() {}
    static void KoWebglTouchStaic() {}

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    bool WantsUpdate() const override { return true; }

private:
    enum class Kind { Start, Move, End, Cancel };
    void ParseTouchData(const std::string& data, Kind kind);
    void Handle(Kind kind, int identifier, float x, float y);
    void LogCounters() const;
    static lumo::Ref<KoWebGLTouchInputOverride> _instance;
};
