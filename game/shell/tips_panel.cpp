/*
 * A reward notice shows a picture with a count or name and runs one stored step when its button is
 * clicked. Callers fill it through UpdateContext; the click takes GetAction out, runs it and hides
 * the notice.
 */
#include "game/shell/tips_panel.h"

#include "engine/core/core.h"
#include "game/bridge/ad_show.h"
#include "game/shell/bk_music.h"
#include "game/shell/ui_manager.h"

void TipsPanel::Init() {
    lumo::Ref<TipsPanel> self(this);
    if (getBtn) getBtn->onClick.AddListener([self] {
        if (TipsPanel* p = self.Get()) {
            // Cleared before it runs, so a step that fills the notice again keeps its own.
            auto action = std::move(p->GetAction);
            p->GetAction = nullptr;
            if (action) action();
        }
        UIManager::Instance().HidePanel<TipsPanel>();
        BKMusic::Instance()->PlaySound("Sounds/Button");
    });
}

void TipsPanel::ShowPanel() {
    BasePanel::ShowPanel();
    AdShow::AdCom();
}

void TipsPanel::UpdateContext(int type, int count, std::function<void()> cellBack) {
    if (countText) countText->text = std::to_string(count);
    GetImg(type);
    GetAction = std::move(cellBack);
}

void TipsPanel::UpdateContext(const std::string& name, std::shared_ptr<lumo::Sprite> icon) {
    // This form leaves GetAction as it is; the overload with a callback sets it after calling this
    // one.
    if (countText) countText->text = name;
    if (image) image->sprite = std::move(icon);
}

void TipsPanel::UpdateContext(const std::string& name, std::shared_ptr<lumo::Sprite> icon,
                              std::function<void()> cellBack) {
    UpdateContext(name, std::move(icon));
    GetAction = std::move(cellBack);
}

void TipsPanel::GetImg(int type) {
    size_t index = size_t(SpriteIndexFor(type));
    // A negative index turns into a huge size_t, so this one test rejects both ends. The previous
    // picture then stays.
    if (index >= sprites.size()) {
        lumo::Log::Error("奖励图片缺失: " + std::to_string(index));
        return;
    }
    if (!image) return;
    image->sprite = sprites[index];
    // Comes after the sprite is assigned, because the native size is taken from it.
    image->SetNativeSize();
}
