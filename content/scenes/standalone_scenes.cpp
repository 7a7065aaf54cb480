#include "content/scenes/standalone_scenes.h"

#include <string>

#include "content/ui/shell_style.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio.h"
#include "engine/core/core.h"
#include "engine/ui/ui.h"
#include "game/levels/lumo_sound_manager.h"
#include "game/levels/standalone_menus.h"
#include "game/shell/bk_music.h"
#include "game/shell/ui_manager.h"

namespace content::level {

using namespace content::shell;
using lumo::GameObject;

namespace {

constexpr int kLevels = 10;

// A scene canvas under the panel canvas (toasts and notices stay on top), scaled as it is.
lumo::Transform* SceneCanvas(const std::string& name) {
    UIManager::Instance();  // the panel canvas carries the event system these buttons need
    GameObject* canvas = lumo::CreateCanvas(name, -10);
    canvas->GetComponent<lumo::CanvasScaler>()->matchWidthOrHeight = 1.0f;
    return canvas->transform();
}

void FullPicture(lumo::Transform* parent, const std::string& name, const std::string& picture, bool takesClicks) {
    auto* image = Fill(parent, name)->AddComponent<lumo::Image>();
    image->sprite = content::shell::Picture(picture);
    image->raycastTarget = takesClicks;
}

// The sound manager the level components ask for sounds by id; its clips are the shell's.
void SoundManager() {
    GameObject* obj = GameObject::Create("Lumo_SoundManager");
    auto* sounds = obj->AddComponent<Lumo_SoundManager>();
    sounds->soundSource = obj->AddComponent<lumo::AudioSource>();
    sounds->musicSource = obj->AddComponent<lumo::AudioSource>();
    auto clip = [](const char* name) { return lumo::Assets::Load<lumo::AudioClip>(std::string("Sounds/") + name); };
    sounds->button = clip("Button");
    sounds->MainMenu = sounds->GamePlay2 = sounds->PanelsClip = clip("Gameplay");
    sounds->LevelComplete = clip("Win");
    sounds->LevelFail = clip("Lost");
}

template <class T>
void Bind(lumo::Button* button, T* target, void (T::*op)()) {
    lumo::Ref<T> ref(target);
    button->onClick.AddListener([ref, op] {
        if (T* t = ref.Get()) (t->*op)();
        BKMusic::Instance()->PlaySound("Sounds/Button");
    });
}

void BuildMainMenu() {
    GameObject* managerObject = GameObject::Create("Lumo_MainMenuManager");
    managerObject->AddComponent<StandaloneMenuScene>();
    auto* menu = managerObject->AddComponent<Lumo_MainMenuManager>();
    SoundManager();

    lumo::Transform* c = SceneCanvas("Lumo_MainMenuCanvas");
    FullPicture(c, "background", "bg_menu", false);
    Caption(c, "title", "卢莫城市", "Lumo City", 140, kTitleWhite, kTop, {0, -230}, {1300, 180}, Edge::Outline);
    Caption(c, "subtitle", "汽车服务", "Car Service", 60, kTitleWhite, kTop, {0, -350}, {1300, 80}, Edge::Outline);

    lumo::Button* play = CaptionButton(c, "LevelSelection", "btn_green", "icon_play", "开始游戏", "Play", kBottom,
                                       {0, 330}, {580, 190}, 76);
    Bind(play, menu, &Lumo_MainMenuManager::LevelSelection);
    Bind(CaptionButton(c, "RateUs", "btn_orange", "star", "给个好评", "Rate us", kBottom, {-220, 140}, {380, 130}, 48),
         menu, &Lumo_MainMenuManager::RateUs);
    lumo::Button* quit =
        CaptionButton(c, "Quit", "btn_red", "icon_close", "退出", "Quit", kBottom, {220, 140}, {380, 130}, 48);
    Bind(quit, menu, &Lumo_MainMenuManager::Quit);
    // Keys and pads as on the shell's menus: the focus starts on play; Escape and B quit.
    auto* scope = c->gameObject()->AddComponent<lumo::FocusScope>();
    scope->defaultFocus = play;
    scope->cancelTarget = quit;
}

// A level tile: its number over the tile, the lock over everything while locked. The lock is
// a tile of its own under the see-through cover, so nothing of the number shows through.
lumo::Button* LevelTile(lumo::Transform* card, Lumo_LevelSelectionManager* selection, int index) {
    const int level = index + 1;
    const float x = float(index % 5 - 2) * 200.0f;
    const float y = index < 5 ? 65.0f : -165.0f;
    lumo::Button* tile = PictureButton(card, "levelSlidesButtons" + std::to_string(index), "level_tile", kCenter, {x, y},
                                       {176, 186});
    Label(tile->transform(), "number", std::to_string(level), 96, lumo::Color::Hex(0xbf360c), kCenter, {0, 12},
          {160, 120});
    lumo::Image* lock = PictureNode(tile->transform(), "lockImages" + std::to_string(index), "level_tile", kCenter,
                                    {0, 0}, {176, 186});
    PictureNode(lock->transform(), "cover", "lock_cover", kCenter, {0, 0}, {176, 186});
    PictureNode(lock->transform(), "padlock", "lock", kCenter, {0, 14}, {140, 140});
    lumo::Ref<Lumo_LevelSelectionManager> ref(selection);
    tile->onClick.AddListener([ref, level] {
        if (Lumo_LevelSelectionManager* s = ref.Get()) s->LevelClicked(level);
        BKMusic::Instance()->PlaySound("Sounds/Button");
    });
    selection->lockImages.push_back(lock->gameObject());
    return tile;
}

// On a canvas of its own over the panels, which goes with the player into the level (see
// LoadingCover).
GameObject* LoadingScreen() {
    lumo::Transform* c = SceneCanvas("LoadingScreenCanvas");
    c->gameObject()->GetComponent<lumo::Canvas>()->sortingOrder = 30;
    GameObject* screen = Fill(c, "loadingScreen");
    screen->AddComponent<lumo::CanvasGroup>();
    screen->AddComponent<LoadingCover>();
    FullPicture(screen->transform(), "background", "bg_loading", true);  // nothing behind it takes a touch
    Caption(screen->transform(), "title", "卢莫城市", "Lumo City", 120, kTitleWhite, kCenter, {0, 110}, {1300, 160},
            Edge::Outline);
    Caption(screen->transform(), "loadText", "加载中...", "Loading...", 56, kTitleWhite, kBottom, {0, 200}, {900, 80},
            Edge::Outline);
    Caption(screen->transform(), "tip", "小贴士：地图上的图标指向下一站", "Tip: the icons on the map point the way to your next stop",
            42, kTitleWhite, kBottom, {0, 110}, {1600, 64}, Edge::Outline);
    return screen;
}

void BuildLevelSelection() {
    GameObject* managerObject = GameObject::Create("Lumo_LevelSelectionManager");
    managerObject->AddComponent<StandaloneMenuScene>();
    auto* selection = managerObject->AddComponent<Lumo_LevelSelectionManager>();
    SoundManager();

    lumo::Transform* c = SceneCanvas("Lumo_LevelSelectionCanvas");
    FullPicture(c, "background", "bg_menu", false);
    Backdrop(c);
    lumo::Transform* card = Card(c, "panel_big", {1100, 760}, "选择关卡", "Select Level");
    for (int i = 0; i < kLevels; ++i) selection->levelSlidesButtons.push_back(LevelTile(card, selection, i));
    lumo::Button* home = RoundButton(card, "Home", "round_blue", "icon_home", kTopLeft, {20, -20}, 110);
    Bind(home, selection, &Lumo_LevelSelectionManager::Home);
    // Keys and pads as on the shell's level selection: the focus starts on the first level
    // (locked tiles are passed over); Escape and B go home.
    auto* scope = c->gameObject()->AddComponent<lumo::FocusScope>();
    scope->defaultFocus = selection->levelSlidesButtons.front().Get();
    scope->cancelTarget = home;
    selection->loadingScreen = LoadingScreen();
}

}  // namespace

void RegisterStandaloneScenes(std::function<void()> ensureServices) {
    auto scene = [ensureServices](void (*build)()) {
        return [ensureServices, build] {
            if (ensureServices) ensureServices();
            lumo::BuildScope scope;
            build();
        };
    };
    lumo::SceneManager::Register(Lumo_LevelSelectionManager::kMenuScene, -1, scene(&BuildMainMenu));
    lumo::SceneManager::Register(Lumo_MainMenuManager::kLevelSelectionScene, -1, scene(&BuildLevelSelection));
}

}  // namespace content::level
