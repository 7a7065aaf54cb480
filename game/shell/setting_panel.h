#pragma once
// The settings dialog of the main menu. It adapts to the channel: the customer-service mail
// line and the logout button show only where the channel wants them, and the oppo
// channels (which keep sound settings in their own shell) get no music and sound buttons.
// Until the channel answers, the layout's visibility holds. Quit leads to the exit
// confirmation (or straight to the channel's own exit), logout to its confirmation.
//
// The music and sound buttons switch the audio manager's stored volumes full on or off;
// the button of the current state is the bright one.
#include "engine/ui/ui.h"
#include "game/shell/base_panel.h"

struct ChannelObj;

class SettingPanel : public BasePanel {
public:
    PanelHome Home() const override { return PanelHome::Menu; }

    lumo::Ref<lumo::Button> closeBtn;
    lumo::Ref<lumo::Button> musicOpenBtn;
    lumo::Ref<lumo::Button> musicCloseBtn;
    lumo::Ref<lumo::Button> soundOpenBtn;
    lumo::Ref<lumo::Button> soundCloseBtn;
    lumo::Ref<lumo::Button> exitBtn;
    lumo::Ref<lumo::Button> logoutBtn;
    lumo::Selectable* CancelTarget() const override { return closeBtn.Get(); }
    lumo::Ref<lumo::Text> email;
    // The dialog's card as the layout draws it, and the smaller card it becomes when the
    // channel leaves the body empty (no audio rows, no mail line): then only the header and
    // the buttons at its foot remain. A card picture stretches, header band included, so
    // the small card has a picture of its own.
    lumo::Ref<lumo::Image> card;
    lumo::Vec2 cardSize{};
    std::shared_ptr<lumo::Sprite> cardPicture;
    lumo::Vec2 emptyCardSize{};
    std::shared_ptr<lumo::Sprite> emptyCardPicture;

    void Init() override;
    void ShowPanel() override;
    void HidePanel(std::function<void()> cellBack) override;
    // The channel's answer.
    void ApplyChannel(const ChannelObj& channel);
    // Dims the button of the audio state that is not current.
    void ShowAudioState();
};
