/*
 * Fits a settings card to the channel and lets the player switch music and sound on or off. Init
 * asks for the channel info, whose answer reaches ApplyChannel to hide, move or resize controls,
 * and wires the buttons. Each audio button changes BKMusic and then calls ShowAudioState, which
 * reads the values back, so the tints follow the stored volume and not the click.
 */
#include "game/shell/setting_panel.h"

#include "game/bridge/ad_show.h"
#include "game/bridge/channel_obj.h"
#include "game/bridge/client_ide_system.h"
#include "game/shell/bk_music.h"
#include "game/shell/exit_panel.h"
#include "game/shell/logout_panel.h"
#include "game/shell/ui_manager.h"

namespace {
constexpr lumo::Color kOff{0.55f, 0.55f, 0.55f, 1};

template <class T>
void SetShown(const lumo::Ref<T>& control, bool show) {
    if (control) control->gameObject()->SetActive(show);
}

void Bind(lumo::Button* button, std::function<void()> action) {
    if (!button) return;
    button->onClick.AddListener([action = std::move(action)] {
        action();
        BKMusic::Instance()->PlaySound("Sounds/Button");
    });
}
}  // namespace

void SettingPanel::Init() {
    lumo::Ref<SettingPanel> self(this);
    ClientIdeSystem::Control(ClientIde::ChannelInfo, ChannelCallback([self](const ChannelObj& channel) {
        if (SettingPanel* p = self.Get()) p->ApplyChannel(channel);
    }));
    Bind(closeBtn.Get(), [] { UIManager::Instance().HidePanel<SettingPanel>(); });
    Bind(exitBtn.Get(), [] {
        // The exit panel is fetched and not created here: when UIManager has none, the click only
        // plays its sound.
        if (ExitPanel* exit = UIManager::Instance().GetPanel<ExitPanel>()) exit->ShowPanel();
    });
    Bind(logoutBtn.Get(), [] { UIManager::Instance().ShowPanel<LogoutPanel>(); });
    // Builds the click action for one audio button. The pointer to member picks music or sound and
    // value is the volume to set, 1 for open and 0 for close. The change comes before the repaint,
    // which would otherwise show the old state.
    auto volume = [self](void (BKMusic::*change)(float), float value) {
        return [self, change, value] {
            (BKMusic::Instance()->*change)(value);
            if (SettingPanel* p = self.Get()) p->ShowAudioState();
        };
    };
    Bind(musicOpenBtn.Get(), volume(&BKMusic::ChangeMusicValue, 1));
    Bind(musicCloseBtn.Get(), volume(&BKMusic::ChangeMusicValue, 0));
    Bind(soundOpenBtn.Get(), volume(&BKMusic::ChangeSoundValue, 1));
    Bind(soundCloseBtn.Get(), volume(&BKMusic::ChangeSoundValue, 0));
    ShowAudioState();
}

void SettingPanel::ApplyChannel(const ChannelObj& channel) {
    SetShown(logoutBtn, channel.showLogout);
    // The quit button pairs with logout, mirrored about the middle; alone it takes the middle.
    if (exitBtn && logoutBtn) {
        lumo::RectTransform* exitRect = lumo::GetRect(exitBtn->gameObject());
        lumo::Vec2 at = exitRect->AnchoredPosition();
        // Only x changes and y is kept. With logout shown at x = 150, quit goes to -150; with
        // logout hidden it goes to 0.
        at.x = channel.showLogout ? -lumo::GetRect(logoutBtn->gameObject())->AnchoredPosition().x : 0.0f;
        exitRect->SetAnchoredPosition(at);
    }
    SetShown(email, channel.showMail);
    if (email) email->text = AdShow::AdFanYi("客服邮箱:", "Email:") + channel.mail;
    Channel c = channel.initChannel;
    // On these three channels the four audio buttons are hidden. They are not switched on again
    // here for the others, which keep the layout's state.
    bool audio = !(c == Channel::oppo || c == Channel::oppo_rpk || c == Channel::oppo_o_rpk);
    if (!audio) {
        SetShown(musicOpenBtn, false);
        SetShown(musicCloseBtn, false);
        SetShown(soundOpenBtn, false);
        SetShown(soundCloseBtn, false);
    }
    if (card && emptyCardPicture) {
        // The card keeps its full size while it has audio buttons or the mail line to hold. An
        // oppo channel without mail gets the small card, and one with mail keeps the large one. A
        // layout without an empty picture skips the whole step.
        bool body = audio || channel.showMail;
        lumo::GetRect(card->gameObject())->SetSizeDelta(body ? cardSize : emptyCardSize);
        card->sprite = body ? cardPicture : emptyCardPicture;
    }
}

// Existing() may return null, and both settings then count as on. Otherwise a value above 0 is on:
// music at 0 leaves the open button grey and the close button white. Buttons without a tint target
// are skipped.
void SettingPanel::ShowAudioState() {
    BKMusic* music = BKMusic::Existing();
    bool musicOn = !music || music->MusicValue > 0;
    bool soundOn = !music || music->SoundValue > 0;
    auto tint = [](const lumo::Ref<lumo::Button>& b, bool current) {
        if (b && b->TintTarget()) b->TintTarget()->color = current ? lumo::Color::White() : kOff;
    };
    tint(musicOpenBtn, musicOn);
    tint(musicCloseBtn, !musicOn);
    tint(soundOpenBtn, soundOn);
    tint(soundCloseBtn, !soundOn);
}

void SettingPanel::ShowPanel() {
    BasePanel::ShowPanel();
    AdShow::AdCom();
}

void SettingPanel::HidePanel(std::function<void()> cellBack) {
    BasePanel::HidePanel(std::move(cellBack));
    AdShow::AdHome();
}
