#pragma once
// The character shops' designers' file (content/shops/shops.json): the skins of each shop
// and the wearables, in shop order (an item's id is its place in its list). Taken whole or
// refused whole, naming the file and the field.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/core.h"

namespace content::shops {

// A character's colours; the shops draw it as their preview, the plaza's walker wears it.
struct SkinLook {
    std::string name, nameCh;
    int price = 0;  // coins; the unlock shop's skins cost a video instead
    lumo::Color shirt, trousers, hair, skin;
};

enum class WearKind { Cap, Glasses, Scarf, Crown };

struct WearData {
    std::string name, nameCh;
    int price = 0;
    WearKind kind = WearKind::Cap;
    lumo::Color color;
};

struct ShopsData {
    std::vector<SkinLook> shopSkins;      // ShopPanel's: what the walker in the plaza wears
    std::vector<SkinLook> skinShopSkins;  // SkinShopPanel's
    std::vector<SkinLook> unlockSkins;    // UnlockSkinShopPanel's
    std::vector<WearData> wears;          // ShopPanel's
};

constexpr const char* kShopsFile = "content/shops/shops.json";
constexpr size_t kMaxSkins = 8;  // two rows of four tiles
constexpr size_t kMaxWears = 4;  // a character shows only the first four wearables

std::optional<ShopsData> ParseShops(const nlohmann::json& j, const std::string& file, std::string& error);
// The file under the resource root.
std::optional<ShopsData> LoadShops(std::string& error);
// The file, or, refused, empty lists with the refusal logged (once per call).
ShopsData LoadShopsOrEmpty();

}  // namespace content::shops
