#include "content/shops/shop_data.h"

#include "content/data_file.h"

namespace content::shops {

using nlohmann::json;

namespace {

std::string Item(const char* list, size_t i) { return std::string(list) + "[" + std::to_string(i) + "]"; }

bool TextField(FieldReader& r, const json& e, const std::string& where, const char* key, std::string& out) {
    auto it = e.find(key);
    return r.Text(it == e.end() ? json() : *it, Field(where, key), out);
}

bool ColourField(FieldReader& r, const json& e, const std::string& where, const char* key, lumo::Color& out) {
    auto it = e.find(key);
    return r.Colour(it == e.end() ? json() : *it, Field(where, key), out);
}

// Each entry of list key through read(entry, where, index).
template <class T, class Read>
std::vector<T> List(FieldReader& r, const json& j, const char* key, size_t maxSize, Read read) {
    std::vector<T> out;
    const json* list = r.Array(j, "", key, 1, maxSize);
    for (size_t i = 0; list && i < list->size() && r.Ok(); ++i) {
        const json& e = (*list)[i];
        std::string where = Item(key, i);
        if (!e.is_object()) {
            r.Fail(where, "must be an object");
            break;
        }
        T item;
        TextField(r, e, where, "name", item.name);
        TextField(r, e, where, "nameCh", item.nameCh);
        read(item, e, where, i);
        out.push_back(std::move(item));
    }
    return out;
}

}  // namespace

std::optional<ShopsData> ParseShops(const json& j, const std::string& file, std::string& error) {
    error.clear();
    FieldReader r(file, error);
    ShopsData d;
    // The first skin of a shop is every player's from the start: it is not sold.
    auto skin = [&r](bool priced) {
        return [&r, priced](SkinLook& s, const json& e, const std::string& where, size_t i) {
            if (priced) r.Int(e, where, "price", 0, i == 0 ? 0 : 1000000, s.price);
            ColourField(r, e, where, "shirt", s.shirt);
            ColourField(r, e, where, "trousers", s.trousers);
            ColourField(r, e, where, "hair", s.hair);
            ColourField(r, e, where, "skin", s.skin);
        };
    };
    d.shopSkins = List<SkinLook>(r, j, "shopSkins", kMaxSkins, skin(true));
    d.skinShopSkins = List<SkinLook>(r, j, "skinShopSkins", kMaxSkins, skin(true));
    d.unlockSkins = List<SkinLook>(r, j, "unlockSkins", kMaxSkins, skin(false));
    d.wears = List<WearData>(r, j, "wears", kMaxWears, [&r](WearData& w, const json& e, const std::string& where, size_t) {
        r.Int(e, where, "price", 1, 1000000, w.price);
        std::string kind;
        if (TextField(r, e, where, "kind", kind)) {
            const char* const names[] = {"cap", "glasses", "scarf", "crown"};
            bool known = false;
            for (int k = 0; k < 4; ++k)
                if (kind == names[k]) {
                    w.kind = WearKind(k);
                    known = true;
                }
            if (!known) r.Fail(Field(where, "kind"), "unknown kind \"" + kind + "\"");
        }
        ColourField(r, e, where, "color", w.color);
    });
    if (!r.Ok()) return std::nullopt;
    return d;
}

std::optional<ShopsData> LoadShops(std::string& error) {
    auto j = ReadJsonFile(kShopsFile, error);
    if (!j) return std::nullopt;
    return ParseShops(*j, kShopsFile, error);
}

ShopsData LoadShopsOrEmpty() {
    std::string error;
    auto data = LoadShops(error);
    if (data) return *data;
    lumo::Log::Error("shops: " + error);
    return {};
}

}  // namespace content::shops
