/*
 * Takes the player from the consent question through the health advice to the start scene, and
 * serves the policy text and the operation events. KPP::Start branches on the stored consent; both
 * branches meet in openGame, whose advice timer ends in JumpGameScene. Requests to the native side
 * go through ClientIdeSystem::Control. Callbacks that answer later hold a lumo::Ref to their
 * component and do nothing once it is gone. Both accept handlers store the consent before they
 * move on.
 */
#include "game/bridge/privacy_policy.h"

#include "engine/assets/assets.h"
#include "engine/prefs/prefs.h"
#include "engine/render/render.h"
#include "engine/time/time.h"
#include "game/bridge/base64.h"
#include "game/bridge/channel_obj.h"
#include "game/bridge/client_ide_message.h"
#include "game/bridge/client_ide_system.h"

using lumo::Log;

namespace {

// An unset or destroyed reference is skipped, so a scene may leave a view out.
void SetActive(const lumo::Ref<lumo::GameObject>& obj, bool active) {
    if (lumo::GameObject* o = obj.Get()) o->SetActive(active);
}

// An operation type comes from outside: a huge one is cut so it stays one readable line.
std::string Bounded(const std::string& text) {
    // Counted in bytes, not characters.
    constexpr size_t kMax = 120;
    if (text.size() <= kMax) return text;
    // Backs off to the start of a UTF-8 character: if a three-byte one starts at byte 119, byte
    // 120 is a continuation byte, so the cut drops to 119 and that character is left out whole.
    size_t cut = kMax;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // whole characters only
    return text.substr(0, cut) + "... (" + std::to_string(text.size()) + " bytes)";
}

}  // namespace

// ---- consent ----

bool PrivacyConsent::IsAgreed() { return lumo::Prefs::GetString(kKey) == kAgreed; }

void PrivacyConsent::StoreAgreed() {
    lumo::Prefs::SetString(kKey, kAgreed);
    lumo::Prefs::Save();
}

// ---- KPP: the boot screen ----

void KPP::Start() {
    // Stored consent skips only the question; the health advice still runs on every start.
    if (PrivacyConsent::IsAgreed()) {
        SetActive(ppView, false);
        openGame();
        return;
    }
    SetActive(hdView, false);
    SetActive(ppView, true);
}

void KPP::openGame() {
    ClientIdeSystem::Control(ClientIde::EnterGame, std::string());
    showHealthAdvice();
}

void KPP::showPP() { ClientIdeSystem::Control(ClientIde::Yscl); }

void KPP::onExit() { ClientIdeSystem::Control(ClientIde::Quit); }

// The consent is stored first, so leaving during the advice does not bring the question back at
// the next start.
void KPP::onEnter() {
    PrivacyConsent::StoreAgreed();
    openGame();
}

// The badge and both lines are hidden first; only a usable answer from the channel turns each one
// on.
void KPP::showHealthAdvice() {
    SetActive(ppView, false);
    SetActive(AGE, false);
    SetActive(SCI_author, false);
    SetActive(SCI_number, false);
    SetActive(hdView, true);

    lumo::Ref<KPP> self(this);
    ClientIdeSystem::Control(ClientIde::ChannelInfo, [self](const ChannelObj& channel) {
        KPP* kpp = self.Get();
        if (!kpp) return;  // the screen is gone: the game moved on without the answer
        // Ratings count from 1 and the list from 0, so rating 3 takes entry 2. A rating outside 1
        // to 4, or past the end of a shorter list, leaves the badge hidden.
        if (channel.AGE >= 1 && channel.AGE <= 4 && size_t(channel.AGE) <= kpp->AGEImgArr.size()) {
            if (lumo::GameObject* badge = kpp->AGE.Get()) {
                if (auto* image = badge->GetComponent<lumo::Image>()) image->sprite = kpp->AGEImgArr[size_t(channel.AGE - 1)];
                badge->SetActive(true);
            }
        }
        // An empty text keeps its line hidden instead of showing the label's placeholder.
        auto showLine = [](const lumo::Ref<lumo::GameObject>& line, const std::string& text) {
            lumo::GameObject* obj = line.Get();
            if (!obj || text.empty()) return;
            if (auto* t = obj->GetComponent<lumo::Text>()) t->SetText(text);
            obj->SetActive(true);
        };
        showLine(kpp->SCI_author, channel.SCIauthor);
        showLine(kpp->SCI_number, channel.SCInumber);
    });
    // Whether or not the configuration came, the advice lasts its 1.5 s.
    Invoke([self] { if (KPP* kpp = self.Get()) kpp->JumpGameScene(); }, kHealthAdviceSeconds);
}

void KPP::JumpGameScene() {
    if (jumped_) return;  // the advice's timer and a second accept must not load twice
    // Set before the load and not cleared afterwards, so one KPP jumps at most once in its life.
    jumped_ = true;
    lumo::SceneManager::LoadScene(kNextSceneIndex);
    // The boot step's native ad moment goes with the jump to the start screen.
    ClientIdeSystem::Control(ClientIde::Native, "102");
}

// ---- KPrivacyPolicy: the consent scene ----

void KPrivacyPolicy::showPP() { ClientIdeSystem::Control(ClientIde::Yscl); }

void KPrivacyPolicy::onExit() { ClientIdeSystem::Control(ClientIde::Quit); }

void KPrivacyPolicy::onEnter() {
    PrivacyConsent::StoreAgreed();
    openGame();
}

void KPrivacyPolicy::openGame() { lumo::SceneManager::LoadScene(KPP::kNextSceneIndex); }

void KPrivacyPolicy::showPPScene() { lumo::SceneManager::LoadScene("KPrivacyPolicy"); }

// ---- KPPDetails ----

void KPPDetails::Awake() {
    RegisterMessage("show", [this](const std::string&) { show(); });
    RegisterMessage("hide", [this](const std::string&) { hide(); });
}

void KPPDetails::Start() {
    // Fit like the advertising card: landscape matches the height of 1024 × 576, portrait
    // the width of 576 × 1024.
    if (auto* scaler = gameObject()->GetComponentInChildren<lumo::CanvasScaler>(true)) {
        scaler->uiScaleMode = lumo::CanvasScaler::ScaleMode::ScaleWithScreenSize;
        // A square screen counts as portrait, because the comparison is strict.
        const bool landscape = lumo::Screen::Width() > lumo::Screen::Height();
        scaler->referenceResolution = landscape ? lumo::Vec2{1024, 576} : lumo::Vec2{576, 1024};
        // On a 2340 × 1080 screen the height decides: 1080 / 576 = 1.875 pixels per canvas unit.
        scaler->matchWidthOrHeight = landscape ? 1.0f : 0.0f;
        scaler->Apply();
    }
}

// The view opens inside the answer, not at the call, so it stays closed until the channel replies.
void KPPDetails::show() {
    lumo::Ref<KPPDetails> self(this);
    ClientIdeSystem::Control(ClientIde::YsclVal, [self](const std::string& text) {
        KPPDetails* details = self.Get();
        if (!details) return;
        // "-1" keeps the text the label already has; the view opens either way.
        if (text != "-1")
            if (lumo::Text* t = details->contetText.Get()) t->SetText(text);
        SetActive(details->View, true);
        // The size comes before the scroll position, which is a fraction of the content's height;
        // 1 is the top.
        details->FitContent();
        if (lumo::ScrollRect* scroll = details->scrollView.Get()) scroll->SetVerticalNormalizedPosition(1);
    });
}

void KPPDetails::hide() { SetActive(View, false); }

void KPPDetails::FitContent() {
    lumo::Text* text = contetText.Get();
    if (!text) return;
    auto* rect = dynamic_cast<lumo::RectTransform*>(text->transform());
    if (!rect) return;
    // Keeps the width and sets only the height: a preferred height of 1500 gives 1540, which
    // leaves some room past the last line.
    rect->SetSizeDelta({rect->SizeDelta().x, text->PreferredHeight() + 40.0f});
}

// ---- operation events ----

void KOperateFunction::AcceptOperate(const std::string& type) {
    Log::Info("接收到类型" + Bounded(type) + ",请求显示");
    // The constant in KOperate is the event's name, while the plain LBR below is this component's
    // template path. A type matching neither name is only logged.
    if (type == KOperate::LBR) {
        Log::Info("福袋雨事件处理");
        CreateEvent(LBR);
    } else if (type == KOperate::RP) {
        Log::Info("随机道具事件处理");
        CreateEvent(RP);
    }
}

void KOperateFunction::CreateEvent(const std::string& templatePath) {
    if (templatePath.empty()) return;
    lumo::GameObject* obj = lumo::Assets::Instantiate(templatePath, transform());
    if (!obj) {
        Log::Error("KOperateFunction: no event template " + templatePath);
        return;
    }
    // Makes the copy visible even if its template was saved inactive.
    obj->SetActive(true);
}

// ---- Base64Tool ----

std::shared_ptr<lumo::Sprite> Base64Tool::Base64ToSprite(const std::string& base64Str, int width, int height) {
    (void)width;  // the loader sizes the texture to the picture
    (void)height;
    // Decoded here only to catch text that yields no bytes; the loader below is given the text
    // itself.
    auto bytes = DecodeBase64(base64Str);
    if (!bytes || bytes->empty()) {
        Log::Info("转换失败!");
        return nullptr;
    }
    return ClientIdeMessage::ConvertFromBase64(base64Str);
}
