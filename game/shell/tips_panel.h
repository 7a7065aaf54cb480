#pragma once
// The reward notice: a picture, a count or a name, and one button that runs the caller's
// pending step (at most one, run once) and closes the notice. Reward panels show it after
// a grant and fill it with one of the UpdateContext forms.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game/shell/base_panel.h"

class TipsPanel : public BasePanel {
public:
    lumo::Ref<lumo::Image> image;
    lumo::Ref<lumo::Text> countText;
    lumo::Ref<lumo::Button> getBtn;
    // The notice's one button closes it.
    lumo::Selectable* CancelTarget() const override { return getBtn.Get(); }
    // Entry 0 the coin picture, entry 1 the brawn picture (set on the layout).
    std::vector<std::shared_ptr<lumo::Sprite>> sprites;
    std::function<void()> GetAction;  // run once by the get button, then cleared

    void Init() override;
    void ShowPanel() override;

    // Reward type 1 coins, 2 brawns (others show the coin picture) and its count.
    void UpdateContext(int type, int count, std::function<void()> cellBack);
    void UpdateContext(const std::string& name, std::shared_ptr<lumo::Sprite> icon);
    void UpdateContext(const std::string& name, std::shared_ptr<lumo::Sprite> icon, std::function<void()> cellBack);
    void GetImg(int type);

    // The sprites entry a reward type shows: 1 for type 2, 0 for every other type.
    static int SpriteIndexFor(int type) { return type == 2 ? 1 : 0; }
};
