/*
 * Checks how the game picks Chinese or English and how text and image controls follow that choice.
 * The locale variables decide through the platform layer, an override takes precedence over them,
 * and the first LanguageManager fixes the result in static state that outlives scene loads.
 * Controls take the language when they are enabled, when a scene loads, or when ChangLanguage is
 * called on them. Because the language and the environment are shared by the whole process, tests
 * must reset the engine before choosing again and must restore the variables afterwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>

#include "engine/platform/platform.h"
#include "engine/ui/ui.h"
#include "game/shell/language_image_component.h"
#include "game/shell/language_manager.h"
#include "game/shell/language_text_component.h"
#include "tests/support/engine_fixture.h"

namespace {

using lumo::GameObject;

// Sets the four locale variables for one test and puts the old values back afterwards.
class LocaleEnv {
public:
    static constexpr const char* kVars[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    LocaleEnv() {
        // Only variables that were set get an entry; an absent one is told apart from an empty one
        // and stays absent after the test.
        for (const char* v : kVars)
            if (const char* old = std::getenv(v)) saved_[v] = old;
        Clear();
    }
    // Clearing comes first so that a variable the test added, but which did not exist before, does
    // not stay behind.
    ~LocaleEnv() {
        Clear();
        for (auto& [k, v] : saved_) setenv(k.c_str(), v.c_str(), 1);
    }
    void Clear() {
        for (const char* v : kVars) unsetenv(v);
    }
    void Set(const char* var, const char* value) { setenv(var, value, 1); }

private:
    // Holds copies of the text, because the pointer getenv returns may stop being valid once the
    // variable is changed.
    std::map<std::string, std::string> saved_;
};

TEST(SystemLanguage, ChineseLocaleNames) {
    struct Case {
        const char* locale;
        bool chinese;
    };
    // Only the language part of the first name counts; region and encoding are ignored. So
    // zh_CN:en_US:en is Chinese, en_US:zh_CN is not, and zu_ZA shows that the first letter alone
    // is not enough.
    const Case cases[] = {
        {"zh", true},          {"zh_CN", true},        {"zh_CN.UTF-8", true}, {"zh_SG.GB2312", true},
        {"zh_TW", true},       {"zh_TW.Big5", true},   {"zh_HK.UTF-8", true}, {"zh_CN:en_US:en", true},
        {"zh-Hant", true},     {"ja_JP.UTF-8", false}, {"en_US.UTF-8", false}, {"C", false},
        {"POSIX", false},      {"", false},            {"zu_ZA", false},      {"en_US:zh_CN", false},
    };
    for (const Case& c : cases) EXPECT_EQ(lumo::LocaleNameIsChinese(c.locale), c.chinese) << c.locale;
}

// The variables stay set from step to step, so each new one has to outrank those before it: LANG,
// then LC_MESSAGES, LC_ALL and LANGUAGE, from weakest to strongest.
TEST(SystemLanguage, FirstSetVariableDecides) {
    LocaleEnv env;
    EXPECT_FALSE(lumo::SystemLanguageIsChinese());  // nothing set: not Chinese

    env.Set("LANG", "zh_TW.UTF-8");
    EXPECT_TRUE(lumo::SystemLanguageIsChinese());
    env.Set("LC_MESSAGES", "ja_JP.UTF-8");  // narrower than LANG
    EXPECT_FALSE(lumo::SystemLanguageIsChinese());
    env.Set("LC_ALL", "zh_HK");
    EXPECT_TRUE(lumo::SystemLanguageIsChinese());
    env.Set("LANGUAGE", "en_GB:en");
    EXPECT_FALSE(lumo::SystemLanguageIsChinese());
    env.Set("LANGUAGE", "");  // an empty variable counts as unset
    // With LANGUAGE empty the decision falls to LC_ALL, still zh_HK, and not to the Japanese
    // LC_MESSAGES.
    EXPECT_TRUE(lumo::SystemLanguageIsChinese());
}

class LanguageTest : public lumo::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The override is static and would otherwise leak between tests. With the locale variables
        // cleared by env, dropping it also leaves the language at English.
        LanguageManager::SetLanguageOverride("");
    }
    void TearDown() override {
        EngineTest::TearDown();
        LanguageManager::SetLanguageOverride("");
    }

    LanguageManager* MakeManager() { return GameObject::Create("LanguageManager")->AddComponent<LanguageManager>(); }

    // A text control with its language component; captions set before it wakes, as a
    // layout would.
    LanguageTextComponent* MakeText(const std::string& ch, const std::string& en, bool active = true) {
        // The scope lasts until the return, so the component wakes with both captions and its
        // final active state already set.
        lumo::BuildScope scope;
        GameObject* obj = lumo::CreateUIObject("Label", nullptr);
        // A recognisable text that stays visible whenever the component writes nothing.
        obj->AddComponent<lumo::Text>()->SetText("layout");
        auto* c = obj->AddComponent<LanguageTextComponent>();
        c->ChineseText = ch;
        c->EnglishText = en;
        obj->SetActive(active);
        return c;
    }
    static std::string Shown(LanguageTextComponent* c) { return c->GetComponent<lumo::Text>()->GetText(); }

    // As a member it is built before SetUp and destroyed after TearDown, so the machine's own
    // locale cannot affect any part of a test.
    LocaleEnv env;
};

TEST_F(LanguageTest, SystemLanguagePicksTheLanguage) {
    const std::pair<const char*, Language> cases[] = {
        {"zh_TW.UTF-8", Language::Chinese},  // traditional
        {"zh_CN.UTF-8", Language::Chinese},  // simplified
        {"ja_JP.UTF-8", Language::English},
        {"de_DE.UTF-8", Language::English},
    };
    for (auto [locale, expected] : cases) {
        // Without the reset the manager from the previous round would survive, the new one would
        // remove itself, and the earlier language would stay.
        lumo::Engine::Reset();
        env.Set("LANG", locale);
        MakeManager();
        EXPECT_EQ(LanguageManager::mLanguage, expected) << locale;
        EXPECT_TRUE(LanguageManager::isLoad);
    }
}

TEST_F(LanguageTest, OverrideBeatsTheSystemLanguage) {
    env.Set("LANG", "zh_CN.UTF-8");
    ASSERT_TRUE(LanguageManager::SetLanguageOverride("en"));
    EXPECT_EQ(LanguageManager::mLanguage, Language::English);  // at once, before any manager
    MakeManager();
    EXPECT_EQ(LanguageManager::mLanguage, Language::English);

    lumo::Engine::Reset();
    env.Set("LANG", "en_US.UTF-8");
    ASSERT_TRUE(LanguageManager::SetLanguageOverride("zh"));
    MakeManager();
    EXPECT_EQ(LanguageManager::mLanguage, Language::Chinese);

    lumo::Engine::Reset();
    env.Set("LANG", "zh_SG.UTF-8");
    ASSERT_TRUE(LanguageManager::SetLanguageOverride(""));  // no override: the system's, at once
    EXPECT_EQ(LanguageManager::mLanguage, Language::Chinese);

    env.Set("LANG", "en_US.UTF-8");
    lumo::LogCapture log;
    // An unknown code returns false, is named in the log and removes the override, so the English
    // LANG set above decides.
    EXPECT_FALSE(LanguageManager::SetLanguageOverride("fr"));  // unknown: back to the system's
    EXPECT_FALSE(LanguageManager::HasLanguageOverride());
    EXPECT_TRUE(log.Contains("fr"));
    MakeManager();
    EXPECT_EQ(LanguageManager::mLanguage, Language::English);
}

TEST_F(LanguageTest, SecondManagerDestroysItselfAndTheFirstSurvivesLoads) {
    env.Set("LANG", "zh_CN.UTF-8");
    // The scene brings its own manager, as happens when a scene is loaded again while the first
    // manager lives on.
    lumo::SceneManager::Register("LangScene", -1, [] {
        GameObject::Create("LanguageManager")->AddComponent<LanguageManager>();
    });
    LanguageManager* first = MakeManager();
    lumo::Ref<LanguageManager> firstRef(first);
    ASSERT_EQ(LanguageManager::mLanguage, Language::Chinese);

    env.Set("LANG", "ja_JP.UTF-8");  // the system changes its mind; the game does not
    lumo::SceneManager::LoadScene("LangScene");
    // Gives the load and the removal of the second manager time to finish before the managers are
    // counted.
    Frames(2);

    EXPECT_TRUE(firstRef);
    EXPECT_EQ(lumo::FindObjectsOfType<LanguageManager>(true).size(), 1u);
    EXPECT_EQ(LanguageManager::mLanguage, Language::Chinese);
    EXPECT_TRUE(LanguageManager::isLoad);
}

TEST_F(LanguageTest, SceneLoadAppliesTheLanguageToInactiveControlsToo) {
    env.Set("LANG", "zh_CN.UTF-8");
    MakeManager();
    auto zhSprite = lumo::Sprite::Create(lumo::Texture::Solid(2, 2, lumo::Color::White()));
    auto enSprite = lumo::Sprite::Create(lumo::Texture::Solid(2, 2, lumo::Color::White()));
    // Declared outside the scene function, which fills them when the scene is built. As Refs they
    // can be tested for an object that is gone.
    lumo::Ref<lumo::Image> image;
    lumo::Ref<LanguageTextComponent> label;
    lumo::SceneManager::Register("LangScene", -1, [&] {
        GameObject* title = lumo::CreateUIObject("Title", nullptr);
        image = title->AddComponent<lumo::Image>();
        auto* pic = title->AddComponent<LanguageImageComponent>();
        pic->ChineseSprite = zhSprite;
        pic->EnglishSprite = enSprite;
        // An inactive control is never enabled, so the right sprite and caption can only come from
        // the scene load itself.
        title->SetActive(false);
        label = MakeText("开始游戏", "Play", false);
    });
    lumo::LogCapture log;
    lumo::SceneManager::LoadScene("LangScene");
    Frames(1);

    ASSERT_TRUE(image && label);
    EXPECT_EQ(image->sprite, zhSprite);
    EXPECT_EQ(Shown(label.Get()), "开始游戏");
    // Two controls are updated but the line is logged once, so it belongs to the load and not to a
    // single control.
    EXPECT_EQ(log.Count("Chinese======================="), 1);
    EXPECT_FALSE(log.Contains("Chinese========================"));  // exactly 23

    label->ChangLanguage(Language::English);
    image->GetComponent<LanguageImageComponent>()->ChangLanguage(Language::English);
    EXPECT_EQ(Shown(label.Get()), "Play");
    EXPECT_EQ(image->sprite, enSprite);
}

TEST_F(LanguageTest, LayoutCaptionsAreReplacedWhenEnabled) {
    // The left side is the caption in the layout, the right side what must be shown. The last row
    // is made of two captions that are replaced when they stand alone, yet it stays as it is.
    const std::pair<const char*, const char*> table[] = {
        {"对", "确定"}, {"不", "取消"}, {"加载", "加载中"}, {"戏", "开始"}, {"附件", "配件"}, {"范围", "开始射击"},
        {"对不", "对不"},  // whole captions only
    };
    for (auto [layout, shown] : table) {
        LanguageManager::mLanguage = Language::Chinese;
        LanguageTextComponent* c = MakeText(layout, "Start");
        EXPECT_EQ(Shown(c), shown) << layout;
        // The replacement is written back into the ChineseText field, not only into the text
        // control.
        EXPECT_EQ(c->ChineseText, shown);
        c->ChangLanguage(Language::English);
        EXPECT_EQ(Shown(c), "Start") << layout;
    }
}

TEST_F(LanguageTest, LineBreakMarksAndUnsetCaptions) {
    LanguageManager::mLanguage = Language::English;
    // In the source, \\n is a backslash followed by the letter n, as it would be typed in a
    // layout, not a line break. Both this pair and * become breaks.
    LanguageTextComponent* c = MakeText("第一行\\n第二行*第三行", "Tap*to\\nstart");
    EXPECT_EQ(Shown(c), "Tap\nto\nstart");
    c->ChangLanguage(Language::Chinese);
    EXPECT_EQ(Shown(c), "第一行\n第二行\n第三行");
    // The input holds two backslashes before the n. The second one forms the pair with n, and the
    // first is kept as text.
    EXPECT_EQ(LanguageTextComponent::BreakLines("a\\\\nb"), "a\\\nb");  // only the pair breaks
    // A backslash at the very end has no character after it to form a pair, so it is kept.
    EXPECT_EQ(LanguageTextComponent::BreakLines("\\"), "\\");

    LanguageTextComponent* empty = MakeText("中文", "");
    EXPECT_EQ(Shown(empty), "layout");  // no English caption: the layout's text stays
    empty->ChangLanguage(Language::Chinese);
    EXPECT_EQ(Shown(empty), "中文");
}

TEST_F(LanguageTest, ControlsOnOtherObjectsAndMissingControls) {
    LanguageManager::mLanguage = Language::Chinese;
    GameObject* holder = GameObject::Create("Holder");
    auto* other = lumo::CreateUIObject("Other", nullptr)->AddComponent<lumo::Text>();
    auto* c = holder->AddComponent<LanguageTextComponent>();  // no text here: nothing happens
    c->ChineseText = "你好";
    c->ChangLanguage(Language::Chinese);
    // The component can drive a text on another object once mText is set by hand; until then the
    // call had nothing to write to.
    c->mText = other;
    c->ChangLanguage(Language::Chinese);
    EXPECT_EQ(other->GetText(), "你好");

    auto* pic = holder->AddComponent<LanguageImageComponent>();
    pic->ChangLanguage(Language::English);  // no image anywhere: nothing happens
    // The search for an image found none, so the field is still empty and the call returned
    // without touching a sprite.
    EXPECT_FALSE(pic->mImage);
}

}  // namespace
