/*
 * Runs a loop of offer, video and wait: OnChengeShow sets the button and period, ShowReward hides
 * the button and requests the video, and the answer starts Cycle, which offers again.
 */
#include "game/bridge/k_automatic_polling_ad.h"

#include <charconv>

#include "game/bridge/client_ide_system.h"

void KAutomaticPollingAd::Start() {
    if (button) button->SetActive(false);
}

void KAutomaticPollingAd::OnChengeShow(bool _s, const std::string& time) {
    if (button) button->SetActive(_s);
    int value = 0;
    // The whole text must parse: "30" is taken, "30s" or an empty text keeps the old period.
    auto res = std::from_chars(time.data(), time.data() + time.size(), value);
    if (res.ec != std::errc() || res.ptr != time.data() + time.size())
        lumo::Log::Error("KAutomaticPollingAd: period '" + time + "' is not a whole number; kept " +
                         std::to_string(CycleTime));
    else
        CycleTime = value;
}

void KAutomaticPollingAd::ShowReward() {
    if (button) button->SetActive(false);
    lumo::Ref<KAutomaticPollingAd> self(this);
    ClientIdeSystem::Control(ClientIde::Video, std::string("Get rewards directly"), BoolCallback([self](bool) {
        if (KAutomaticPollingAd* ad = self.Get()) ad->StartRoutine(ad->Cycle());
    }));
}

lumo::Routine KAutomaticPollingAd::Cycle() {
    co_await lumo::WaitForSeconds{float(CycleTime)};
    // Read again after the wait, so a period set to 0 meanwhile ends the loop.
    if (CycleTime > 0) OnChengeShow(true, std::to_string(CycleTime));
}
