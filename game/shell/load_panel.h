#pragma once
// The two loading screens: StartPanel on the start screen (it leads to "MenuScene") and
// LoadPanel in front of every level and on the way home (it runs the scene change its
// loading scene hands it).
//
// Both show a loading bar over a background picture that the channel may customise
// ("CustomizeImg" 1 for the start screen, 2 for the loading screen). The bar does not wait
// for the channel: it takes 0.5 s of real time, then a 1 s fade-in of its fill, then two
// steps of loadSpeed seconds (0 -> 0.6 -> 1.0), 3.5 s in all with the default speed. The
// picture may arrive at any moment of that, or never (the background then stays black).
//
// Both panels sit on the persistent canvas, so the loading panel stays on screen while the
// next scene loads and falls out over it.
#include <functional>
#include <memory>

#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game/shell/base_panel.h"

class StartPanel : public BasePanel {
public:
    lumo::Ref<lumo::Slider> slider;  // the loading bar, 0..1
    lumo::Ref<lumo::Image> bgImg;    // full-screen background
    lumo::Ref<lumo::Image> fillImg;  // the bar's fill
    lumo::Ref<lumo::Text> loadText;  // the loading caption
    float loadSpeed = 1.0f;          // seconds of each of the two bar steps

    void Init() override;
    // No pop-in: the start screen is simply there.
    void ShowPanel() override;
    // Loads "MenuScene" and lets the start screen fall out over it.
    void GoMain();
    // The start screen's picture, or none: with one the background shows it (white tint),
    // without it stays black.
    void OnStartImage(std::shared_ptr<lumo::Sprite> image);

private:
    lumo::Routine BarRoutine();
};

class LoadPanel : public BasePanel {
public:
    lumo::Ref<lumo::Slider> slider;
    lumo::Ref<lumo::Image> bgImg;
    lumo::Ref<lumo::Image> fillImg;
    lumo::Ref<lumo::Text> loadText;
    float loadSpeed = 1.0f;

    void Init() override {}
    // No pop-in; the bar starts empty and hidden over a black background.
    void ShowPanel() override;
    // Asks for the loading picture and runs the bar; when it is full, action runs (the
    // scene change), then the panel falls out.
    void GoMain(std::function<void()> action);
    void OnLoadImage(std::shared_ptr<lumo::Sprite> image);

    // The bar's timeline shared by both loading screens: the caption and the fill fade in
    // (1 s, circular ease-out), then the value goes to 0.6 and to 1.0 in loadSpeed seconds
    // each; done runs at the end. The tweens are bound to the slider and run on real time.
    static lumo::Tween PlayBar(lumo::Slider* slider, lumo::Image* fillImg, lumo::Text* loadText, float loadSpeed,
                               std::function<void()> done);
    // Bar at 0 and hidden, background black, fill and caption white and transparent.
    static void ResetBar(lumo::Slider* slider, lumo::Image* bgImg, lumo::Image* fillImg, lumo::Text* loadText);

private:
    lumo::Routine BarRoutine(std::function<void()> action);
};
