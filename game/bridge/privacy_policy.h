#pragma once
// The privacy consent, the health advice and the privacy details view, and the operation
// events of the native channel layer.
//
//   KPP               the boot screen: asks for consent once per installation ("Agree to
//                     the privacy policy" = "Agreed"), then shows the health advice with the
//                     channel's age badge and registration lines for 1.5 s of game time and
//                     loads build index 1 (the start screen)
//   KPrivacyPolicy    the consent screen of the scene "KPrivacyPolicy", opened again from
//                     the native side (OpenPrivacyPolicy, callSHowPP); accepting loads build
//                     index 1 straight away, without the health advice
//   KPPDetails        the scrollable policy text, built under the receiver
//                     ("Prefabs/DPrivacyPolicy"); asks the channel for its text on each show
//   KOperateFunction  built under the receiver ("Prefabs/KOperate"): creates the event
//                     object of each accepted operation event and keeps the entrance list
//                     and the default customised pictures
#include <memory>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/ui/ui.h"
#include "game/bridge/bridge_views.h"

namespace lumo {
class Sprite;
}

// The store key and value of the accepted policy.
struct PrivacyConsent {
    static constexpr const char* kKey = "Agree to the privacy policy";
    static constexpr const char* kAgreed = "Agreed";
    static bool IsAgreed();
    // Stores the consent and flushes the store at once, as every profile write does.
    static void StoreAgreed();
};

class KPP : public lumo::Component {
public:
    static constexpr float kHealthAdviceSeconds = 1.5f;  // game time
    static constexpr int kNextSceneIndex = 1;

    lumo::Ref<lumo::GameObject> ppView;       // consent: policy link, accept, exit
    lumo::Ref<lumo::GameObject> hdView;       // health advice
    lumo::Ref<lumo::GameObject> AGE;          // age badge (an Image)
    lumo::Ref<lumo::GameObject> SCI_author;   // rights-holder line (a Text)
    lumo::Ref<lumo::GameObject> SCI_number;   // registration-number line (a Text)
    std::vector<std::shared_ptr<lumo::Sprite>> AGEImgArr;  // entry i - 1 for rating i

    void Start() override;
    void openGame();
    void showPP();
    void onExit();
    void onEnter();
    void showHealthAdvice();
    void JumpGameScene();

private:
    bool jumped_ = false;
};

class KPrivacyPolicy : public lumo::Component, public PrivacySceneView {
public:
    lumo::Ref<lumo::GameObject> view;

    void showPP();
    void onExit();
    void onEnter();
    void openGame() override;
    void showPPScene() override;
};

class KPPDetails : public lumo::Component {
public:
    lumo::Ref<lumo::Text> contetText;
    lumo::Ref<lumo::GameObject> View;
    lumo::Ref<lumo::ScrollRect> scrollView;

    // Answers the messages "show" and "hide" (the desktop channel layer opens it so).
    void Awake() override;
    void Start() override;
    void show();
    void hide();
    // Sizes the scrolled content to the text so the whole policy can be scrolled through.
    void FitContent();
};

// A scene-set reference with no behaviour of its own.
class KPPLoad : public lumo::Component {
public:
    lumo::Ref<lumo::GameObject> target;
};

struct KOperate {
    static constexpr const char* LBR = "Lucky bag rain";
    static constexpr const char* RP = "Random props";
};

class KOperateFunction : public lumo::Component, public OperateEventsView {
public:
    std::vector<bool> entranceArr;
    std::vector<std::shared_ptr<lumo::Sprite>> customizeImgArr;
    // Event templates: each accepted event builds a new copy under this object. A template
    // is a prefab path ("Prefabs/FDYEvent"); empty means the event is not set.
    std::string LBR;
    std::string RP;

    std::vector<bool>& EntranceArr() override { return entranceArr; }
    const std::vector<std::shared_ptr<lumo::Sprite>>& CustomizeImgArr() const override { return customizeImgArr; }
    void AcceptOperate(const std::string& type) override;

private:
    void CreateEvent(const std::string& templatePath);
};

struct Base64Tool {
    // A picture covering the whole decoded image with its pivot at the centre, or null
    // ("转换失败!" logged) when the text decodes to no bytes. Only PNG and JPEG are read.
    static std::shared_ptr<lumo::Sprite> Base64ToSprite(const std::string& base64Str, int width, int height);
};
