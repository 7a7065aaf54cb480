/*
 * Turns a list of relative weights into percentage lines once, in Init, so later changes to odds
 * do not reach the texts.
 */
#include "game/shell/probability_panel.h"

#include <cmath>
#include <cstdio>
#include <numeric>

#include "game/bridge/ad_show.h"
#include "game/shell/bk_music.h"
#include "game/shell/ui_manager.h"

std::string ProbabilityPanel::ChanceText(float weight, float total) {
    // Written as negated comparisons so that NaN also ends up as "0%", along with zero and
    // negative values; this also keeps the division away from a zero total.
    if (!(total > 0) || !(weight > 0)) return "0%";
    // Rounds to whole tenths of a percent first, so the test for a trailing ".0" is exact. A
    // weight of 1 in 8 gives 125 tenths and "12.5%"; 1 in 4 gives 250 and "25%".
    double tenths = std::round(double(weight) / double(total) * 1000.0);
    char buf[32];
    if (std::fmod(tenths, 10.0) == 0) std::snprintf(buf, sizeof buf, "%.0f%%", tenths / 10.0);
    else std::snprintf(buf, sizeof buf, "%.1f%%", tenths / 10.0);
    return buf;
}

void ProbabilityPanel::Init() {
    if (closeBtn) closeBtn->onClick.AddListener([] {
        UIManager::Instance().HidePanel<ProbabilityPanel>();
        BKMusic::Instance()->PlaySound("Sounds/Button");
    });
    float total = std::accumulate(odds.begin(), odds.end(), 0.0f);
    // A line without a weight shows "0%". Weights beyond the last line still count in the total.
    for (size_t i = 0; i < chances.size(); ++i)
        if (chances[i]) chances[i]->text = ChanceText(i < odds.size() ? odds[i] : 0.0f, total);
}

void ProbabilityPanel::ShowPanel() {
    BasePanel::ShowPanel();
    AdShow::AdCom();
}

void ProbabilityPanel::HidePanel(std::function<void()> cellBack) {
    BasePanel::HidePanel(std::move(cellBack));
    AdShow::AdHome();
}
