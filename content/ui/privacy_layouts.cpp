// The privacy screens: the boot screen's consent and health advice, the consent scene
// "KPrivacyPolicy", the scrollable policy view built under the receiver
// ("Prefabs/DPrivacyPolicy") and the operation-event object ("Prefabs/KOperate") with its
// two event templates.
#include "content/ui/privacy_layouts.h"

#include "content/ui/shell_style.h"
#include "engine/assets/assets.h"
#include "engine/core/core.h"
#include "engine/ui/ui.h"
#include "game/bridge/privacy_policy.h"
#include "game/shell/bk_music.h"
#include "game/shell/scene_scripts.h"

namespace content::shell {

namespace {

constexpr const char* kIntroZh =
    "欢迎来到卢莫城市！我们非常重视您的个人信息和隐私保护。在您开始游戏前，请仔细阅读《用户协议》与《隐私政策》。"
    "我们只会在您同意后，处理为提供游戏服务所必需的信息。";
constexpr const char* kIntroEn =
    "Welcome to Lumo City! We care about your personal information and privacy. Before you play, please read our "
    "User Agreement and Privacy Policy. We only process what the game needs to run, and only with your consent.";

constexpr const char* kAdviceZh =
    "抵制不良游戏，拒绝盗版游戏。\n注意自我保护，谨防受骗上当。\n适度游戏益脑，沉迷游戏伤身。\n合理安排时间，享受健康生活。";
constexpr const char* kAdviceEn =
    "Say no to harmful games and to pirated copies.\nProtect yourself and beware of scams.\n"
    "Play in moderation: too much gaming harms your health.\nPlan your time well and enjoy a healthy life.";

// A canvas of the scene's own for the 1920 × 1080 design, with an event system, since the
// boot and consent scenes come before the panel canvas exists.
lumo::Transform* SceneCanvas(const std::string& name) {
    lumo::GameObject* canvas = lumo::CreateCanvas(name, 10);
    auto* scaler = canvas->GetComponent<lumo::CanvasScaler>();
    scaler->uiScaleMode = lumo::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1920, 1080};
    scaler->matchWidthOrHeight = 1.0f;
    if (!lumo::EventSystem::Current())
        lumo::GameObject::Create("EventSystem", canvas->transform())->AddComponent<lumo::EventSystem>();
    return canvas->transform();
}

lumo::Image* Background(lumo::Transform* parent) {
    lumo::GameObject* bg = Fill(parent, "bgImg");
    auto* image = bg->AddComponent<lumo::Image>();
    image->sprite = Picture("bg_start");
    image->raycastTarget = true;
    return image;
}

template <class T>
void Bind(lumo::Button* button, T* owner, void (T::*op)()) {
    lumo::Ref<T> self(owner);
    button->onClick.AddListener([self, op] {
        if (T* o = self.Get()) (o->*op)();
        BKMusic::Instance()->PlaySound("Sounds/Button");
    });
}

// The consent card: the intro, a link to the distributor's policy, accept and exit. The
// buttons are named after the operations they call.
template <class T>
lumo::GameObject* ConsentView(lumo::Transform* parent, T* owner) {
    lumo::GameObject* view = Fill(parent, "ppView");
    Backdrop(view->transform());
    lumo::Transform* card = Card(view->transform(), "panel_big", {1100, 760}, "用户协议与隐私政策", "Privacy Policy");
    lumo::Text* intro = Caption(card, "intro", kIntroZh, kIntroEn, 38, kCaptionDark, kCenter, {0, 62}, {900, 300},
                                Edge::None);
    intro->alignment = lumo::TextAnchor::UpperLeft;
    intro->lineSpacing = 1.15f;
    lumo::Button* link = CaptionButton(card, "showPP", "pill", "", "阅读《隐私政策》", "Read the Privacy Policy",
                                       kCenter, {0, -122}, {560, 90}, 38);
    Bind(link, owner, &T::showPP);
    lumo::Button* exit = CaptionButton(card, "onExit", "btn_red", "", "不同意并退出", "Decline and quit", kBottom,
                                       {-230, 110}, {400, 130}, 40);
    Bind(exit, owner, &T::onExit);
    lumo::Button* enter = CaptionButton(card, "onEnter", "btn_green", "", "同意并进入", "Agree and play", kBottom,
                                        {230, 110}, {400, 130}, 44);
    Bind(enter, owner, &T::onEnter);
    return view;
}

void BuildHealthAdvice(KPP* kpp, lumo::Transform* canvas) {
    lumo::GameObject* hd = Fill(canvas, "hdView");
    Background(hd->transform())->color = lumo::Color(0.55f, 0.55f, 0.6f, 1);
    lumo::Transform* card = Card(hd->transform(), "panel_big", {1100, 760}, "健康游戏忠告", "Healthy Gaming Advice");
    lumo::Text* advice = Caption(card, "advice", kAdviceZh, kAdviceEn, 40, kCaptionDark, kCenter, {0, 0},
                                 {980, 300}, Edge::None);
    advice->lineSpacing = 1.2f;
    lumo::Image* age = PictureNode(card, "AGE", "age_8", kTopRight, {-60, -40}, {154, 182});
    kpp->AGE = age->gameObject();
    kpp->SCI_author = Label(card, "SCI_author", "", 32, kCaptionDark, kBottom, {0, 130}, {960, 50})->gameObject();
    kpp->SCI_number = Label(card, "SCI_number", "", 32, kCaptionDark, kBottom, {0, 80}, {960, 50})->gameObject();
    kpp->hdView = hd;
    kpp->AGEImgArr = {Picture("age_8"), Picture("age_12"), Picture("age_16"), Picture("age_18")};
}

// The policy text in a scrolling viewport: drag to read on.
void BuildDetails(KPPDetails* details, lumo::Transform* root) {
    lumo::Transform* canvas = lumo::CreateCanvas("DPrivacyPolicyCanvas", 40, root)->transform();
    canvas->gameObject()->GetComponent<lumo::CanvasScaler>()->uiScaleMode =
        lumo::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    lumo::GameObject* view = Fill(canvas, "View");
    Backdrop(view->transform());
    // Card sizes are in the view's 1024 × 576 reference units.
    lumo::Transform* card = Card(view->transform(), "panel_big", {800, 500}, "隐私政策", "Privacy Policy");
    // The card's title is sized for the shell's 1920 × 1080 canvas: here it would be almost
    // twice as big and hang over the body, so it shrinks to the header band of this card.
    const std::pair<const char*, float> titleLines[] = {{"titleShadow", -46.0f}, {"title", -44.0f}};
    for (auto [name, y] : titleLines) {
        lumo::Transform* line = card->Find(name);
        if (!line) continue;
        line->gameObject()->GetComponent<lumo::Text>()->fontSize = 34;
        lumo::GetRect(line->gameObject())->SetAnchoredPosition({0, y});
    }
    lumo::GameObject* port = Node(card, "scrollView", kCenter, {0, -35}, {700, 340});
    auto* portImage = port->AddComponent<lumo::Image>();
    portImage->color = lumo::Color(1, 1, 1, 0.35f);  // takes the drags
    auto* scroll = port->AddComponent<lumo::ScrollRect>();
    lumo::GameObject* content = lumo::CreateUIObject("contetText", port->transform());
    lumo::RectTransform* rect = lumo::GetRect(content);
    rect->SetAnchors({0, 1}, {1, 1});
    rect->SetPivot({0.5f, 1.0f});
    rect->SetSizeDelta({-30, 360});
    rect->SetAnchoredPosition({0, 0});
    auto* text = content->AddComponent<lumo::Text>();
    text->fontSize = 24;
    text->color = kCaptionDark;
    text->alignment = lumo::TextAnchor::UpperLeft;
    text->lineSpacing = 1.2f;
    scroll->content = rect;
    scroll->horizontal = false;
    scroll->vertical = true;
    lumo::Button* close = RoundButton(card, "hide", "round_red", "icon_close", kTopRight, {-20, -20}, 80);
    Bind(close, details, &KPPDetails::hide);
    details->View = view;
    details->contetText = text;
    details->scrollView = scroll;
    view->SetActive(false);
}

}  // namespace

void BuildBootPrivacyScreen() {
    lumo::Transform* canvas = SceneCanvas("KPPCanvas");
    Background(canvas);
    auto* kpp = canvas->gameObject()->AddComponent<KPP>();
    kpp->ppView = ConsentView(canvas, kpp);
    BuildHealthAdvice(kpp, canvas);
    kpp->hdView->SetActive(false);
}

void RegisterPrivacyScreens() {
    lumo::SceneManager::Register("KPrivacyPolicy", -1, [] {
        lumo::Transform* canvas = SceneCanvas("KPrivacyPolicyCanvas");
        Background(canvas);
        auto* screen = canvas->gameObject()->AddComponent<KPrivacyPolicy>();
        screen->view = ConsentView(canvas, screen);
    });

    lumo::Assets::RegisterPrefab("Prefabs/DPrivacyPolicy", [](lumo::Transform* parent) {
        lumo::GameObject* root = lumo::GameObject::Create("DPrivacyPolicy", parent);
        BuildDetails(root->AddComponent<KPPDetails>(), root->transform());
        return root;
    });

    // The event objects carry the starter that shows their panel and the tag their panel
    // destroys when it closes.
    lumo::Assets::RegisterPrefab("Prefabs/FDYEvent", [](lumo::Transform* parent) {
        lumo::GameObject* obj = lumo::GameObject::Create("FDYEvent", parent);
        obj->SetTag("FDY");
        obj->AddComponent<FDYScene>();
        return obj;
    });
    lumo::Assets::RegisterPrefab("Prefabs/FDEvent", [](lumo::Transform* parent) {
        lumo::GameObject* obj = lumo::GameObject::Create("FDEvent", parent);
        obj->SetTag("FD");
        obj->AddComponent<FDScene>();
        return obj;
    });
    lumo::Assets::RegisterPrefab("Prefabs/KOperate", [](lumo::Transform* parent) {
        lumo::GameObject* root = lumo::GameObject::Create("KOperate", parent);
        auto* op = root->AddComponent<KOperateFunction>();
        op->LBR = "Prefabs/FDYEvent";
        op->RP = "Prefabs/FDEvent";
        // Customised pictures the channel leaves to the game: 1 start screen, 2 loading
        // screen, 3 main menu.
        op->customizeImgArr = {Picture("bg_start"), Picture("bg_loading"), Picture("bg_menu")};
        return root;
    });
}

}  // namespace content::shell
