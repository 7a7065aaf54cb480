#pragma once
// A text control with a Chinese and an English caption. Layouts carry a few short Chinese
// captions that read wrong on a button ("对" for OK); they are swapped for the proper
// wording (TextArr -> TextArr2, by position) each time the component is enabled.
#include <string>
#include <vector>

#include "engine/ui/ui.h"
#include "game/shell/language_manager.h"

class LanguageTextComponent : public lumo::Component {
public:
    lumo::Ref<lumo::Text> mText;  // found on this object when not set
    std::string ChineseText;
    std::string EnglishText;
    std::vector<std::string> TextArr{"对", "不", "加载", "戏", "附件", "范围"};
    std::vector<std::string> TextArr2{"确定", "取消", "加载中", "开始", "配件", "开始射击"};

    void OnEnable() override;
    bool WantsUpdate() const override { return false; }

    // Chinese caption for Chinese, English for anything else; a backslash followed by 'n'
    // and every '*' become line breaks. An empty caption leaves the control as it is.
    void ChangLanguage(Language language);

    // The caption with its line-break marks turned into line breaks.
    static std::string BreakLines(const std::string& caption);
};
