/*
 * Reads the character shops' JSON into three skin lists and one list of wearables. One template
 * walks each list and reads the names that skins and wearables share, then hands the entry to a
 * callback for the rest. The lists share one reader, so a failure in one of them refuses the whole
 * file. A caller that can't handle a refusal can ask for empty lists instead.
 */
#include "content/shops/shop_data.h"

#include "content/data_file.h"

namespace content::shops {

using nlohmann::json;

namespace {

// Each entry of list key through read(entry, where, index).
template <class T, class Read>
std::vector<T> List(FieldReader& r, const json& j, const char* key, size_t maxSize, Read read) {
    std::vector<T> out;
    const json* list = r.Array(j, "", key, 1, maxSize);
    // The loop ends after the first entry that fails. That entry may still be pushed half filled,
    // which does no harm because ParseShops then drops all the lists.
    for (size_t i = 0; list && i < list->size() && r.Ok(); ++i) {
        const json& e = (*list)[i];
        std::string where = ListEntry(key, i);
        if (!e.is_object()) {
            r.Fail(where, "must be an object");
            break;
        }
        T item;
        r.TextMember(e, where, "name", item.name);
        r.TextMember(e, where, "nameCh", item.nameCh);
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
            // Index 0 allows only the range 0 to 0, later entries up to 1000000. For an unpriced
            // list the field is not read and price keeps its default of 0.
            if (priced) r.Int(e, where, "price", 0, i == 0 ? 0 : 1000000, s.price);
            r.ColourMember(e, where, "shirt", s.shirt);
            r.ColourMember(e, where, "trousers", s.trousers);
            r.ColourMember(e, where, "hair", s.hair);
            r.ColourMember(e, where, "skin", s.skin);
        };
    };
    d.shopSkins = List<SkinLook>(r, j, "shopSkins", kMaxSkins, skin(true));
    d.skinShopSkins = List<SkinLook>(r, j, "skinShopSkins", kMaxSkins, skin(true));
    d.unlockSkins = List<SkinLook>(r, j, "unlockSkins", kMaxSkins, skin(false));
    d.wears = List<WearData>(r, j, "wears", kMaxWears, [&r](WearData& w, const json& e, const std::string& where, size_t) {
        r.Int(e, where, "price", 1, 1000000, w.price);
        std::string kind;
        if (r.TextMember(e, where, "kind", kind)) {
            // The order must match WearKind, because the index is cast to it: "scarf" is index 2
            // and becomes WearKind::Scarf. A new kind also needs the loop's bound raised.
            const char* const names[] = {"cap", "glasses", "scarf", "crown"};
            bool known = false;
            for (int k = 0; k < 4; ++k)
                if (kind == names[k]) {
                    w.kind = WearKind(k);
                    known = true;
                }
            if (!known) r.Fail(Field(where, "kind"), "unknown kind \"" + kind + "\"");
        }
        r.ColourMember(e, where, "color", w.color);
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
