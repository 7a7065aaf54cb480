/*
 * Reads the city's four JSON texts into one CityData and refuses the whole set at the first wrong
 * field. LoadCity fetches the files and hands them to ParseCity, which runs one reader per text
 * over the same CityData: roads, blocks, places, traffic. Later readers look up the crossings,
 * roads and ground that earlier ones stored, so their order is fixed. Fields checks type and range
 * and throws a Refusal carrying the field's path; ParseCity catches it and makes one line of text
 * with the file's name. The lookups at the end serve the readers too, so they must work on a
 * half-filled city.
 */
#include "content/city/city_data.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/assets/assets.h"

namespace content::city {

using nlohmann::json;

namespace {

// A refusal: the field's path inside the file and what is wrong with it.
struct Refusal {
    // An empty field means the fault concerns the whole file; ParseCity then leaves the field part
    // out of the line.
    std::string field, message;
    // Null stands for the file of the running step. It is set only to string literals, so the
    // pointer outlives the throw.
    const char* file = nullptr;  // when the fault lies in an earlier file than the one read
};

// Reads fields of one JSON object, naming them by their path for the refusal.
class Fields {
public:
    // Only a reference to the object is kept, so the parsed JSON must outlive the Fields. The path
    // is empty for a file's root and, say, "nodes[3]" for an entry.
    Fields(const json& obj, std::string path) : obj_(obj), path_(std::move(path)) {
        if (!obj_.is_object()) throw Refusal{path_, "must be an object"};
    }
    // At the root the key stands alone, as "nodes"; below it the parts are joined, as
    // "nodes[3].x".
    std::string Path(const char* key) const { return path_.empty() ? key : path_ + "." + key; }
    // A key holding null counts as present, so a fallback applies only when the key is absent; a
    // null goes on to the type check and is refused there.
    bool Has(const char* key) const { return obj_.contains(key); }
    const json& Raw(const char* key) const {
        if (!obj_.contains(key)) throw Refusal{Path(key), "missing field"};
        return obj_.at(key);
    }
    // A number from lo to hi: anything larger would have the builder lay out props, lane
    // markings or buildings without end.
    float Number(const char* key, float lo, float hi) const {
        const json& v = Raw(key);
        if (!v.is_number()) throw Refusal{Path(key), "must be a number " + Range(lo, hi)};
        // The range is checked on the double, before narrowing, so a value too large for a float
        // is refused instead of turning into infinity.
        double d = v.get<double>();
        if (!std::isfinite(d) || d < lo || d > hi) throw Refusal{Path(key), "must be a number " + Range(lo, hi)};
        return float(d);
    }
    float Number(const char* key, float lo, float hi, float fallback) const {
        return Has(key) ? Number(key, lo, hi) : fallback;
    }
    int Integer(const char* key, int lo, int hi) const {
        const json& v = Raw(key);
        // Stricter than Number: 2.0 is refused here, since the parser stores it as a
        // floating-point number.
        if (!v.is_number_integer()) throw Refusal{Path(key), "must be a whole number"};
        // A huge unsigned number would wrap round into the range as a signed one.
        if (v.is_number_unsigned() && v.get<unsigned long long>() > (unsigned long long)hi)
            throw Refusal{Path(key), "must be from " + std::to_string(lo) + " to " + std::to_string(hi)};
        // Negative numbers arrive here as signed values and are caught by lo; the 64-bit type
        // holds them until the range is known to fit an int.
        long long n = v.get<long long>();
        if (n < lo || n > hi)
            throw Refusal{Path(key), "must be from " + std::to_string(lo) + " to " + std::to_string(hi)};
        return int(n);
    }
    int Integer(const char* key, int lo, int hi, int fallback) const { return Has(key) ? Integer(key, lo, hi) : fallback; }
    bool Bool(const char* key, bool fallback) const {
        if (!Has(key)) return fallback;
        const json& v = Raw(key);
        if (!v.is_boolean()) throw Refusal{Path(key), "must be true or false"};
        return v.get<bool>();
    }
    std::string Text(const char* key) const {
        const json& v = Raw(key);
        if (!v.is_string()) throw Refusal{Path(key), "must be a text"};
        std::string s = v.get<std::string>();
        // An empty text would pass as a name or a reference, so it counts as an error even where
        // the field has a fallback.
        if (s.empty()) throw Refusal{Path(key), "must not be empty"};
        return s;
    }
    std::string Text(const char* key, const std::string& fallback) const { return Has(key) ? Text(key) : fallback; }
    const json& Array(const char* key) const {
        const json& v = Raw(key);
        if (!v.is_array()) throw Refusal{Path(key), "must be a list"};
        return v;
    }
    // The length must match exactly, because callers index the result without looking at its size.
    std::vector<float> Numbers(const char* key, size_t count, float lo, float hi) const {
        const json& v = Raw(key);
        std::string want = "must be a list of " + std::to_string(count) + " numbers " + Range(lo, hi);
        if (!v.is_array() || v.size() != count) throw Refusal{Path(key), want};
        std::vector<float> out;
        for (const json& e : v) {
            // An entry that is not a number becomes NAN, so the one test below refuses wrong types
            // and out-of-range values with the same message.
            double d = e.is_number() ? e.get<double>() : NAN;
            if (!std::isfinite(d) || d < lo || d > hi) throw Refusal{Path(key), want};
            out.push_back(float(d));
        }
        return out;
    }
    static std::string Range(float lo, float hi) {
        // %g drops needless zeros: 2.5 and 5 give "from 2.5 to 5". snprintf cuts at the buffer's
        // size, so long numbers cannot run past it.
        char text[64];
        std::snprintf(text, sizeof text, "from %g to %g", double(lo), double(hi));
        return text;
    }
    // Looks the text up in a table of allowed words, matching case exactly. A new enum value can
    // be read from JSON only once its word is in the table passed here.
    template <class E>
    E Kind(const char* key, const std::map<std::string, E>& names) const {
        std::string s = Text(key);
        auto it = names.find(s);
        if (it == names.end()) throw Refusal{Path(key), "unknown kind \"" + s + "\""};
        return it->second;
    }

private:
    const json& obj_;
    std::string path_;
};

// Counts from 0, as the loops do: the fifth road is "roads[4]".
std::string Item(const char* list, size_t i) { return std::string(list) + "[" + std::to_string(i) + "]"; }

const std::map<std::string, BlockKind> kBlockKinds{
    {"buildings", BlockKind::Buildings}, {"park", BlockKind::Park}, {"plaza", BlockKind::Plaza},
    {"parking", BlockKind::Parking}, {"construction", BlockKind::Construction}, {"dirt", BlockKind::Dirt},
    {"service", BlockKind::Service}};
const std::map<std::string, BuildingStyle> kStyles{
    {"downtown", BuildingStyle::Downtown}, {"shops", BuildingStyle::Shops}, {"houses", BuildingStyle::Houses}};
const std::map<std::string, PropKind> kPropKinds{
    {"tree", PropKind::Tree}, {"bench", PropKind::Bench}, {"bollard", PropKind::Bollard},
    {"kiosk", PropKind::Kiosk}, {"parkedCar", PropKind::ParkedCar}};
const std::map<std::string, PlaceKind> kPlaceKinds{
    {"spawn", PlaceKind::Spawn}, {"wash", PlaceKind::Wash}, {"fuel", PlaceKind::Fuel}, {"tyre", PlaceKind::Tyre},
    {"dirt", PlaceKind::Dirt}, {"dust", PlaceKind::Dust}, {"water", PlaceKind::Water},
    {"pickup", PlaceKind::PickUp}, {"dropoff", PlaceKind::DropOff}, {"destination", PlaceKind::Destination}};

json ParseText(const std::string& text) {
    try {
        return json::parse(text);
    } catch (const json::parse_error& e) {
        // "[json.exception.parse_error.101] parse error at line 3, column 14: ...": from the line on.
        std::string what = e.what();
        // When the parser's text has no "line " in it, the whole message is kept, as substr from
        // npos would throw.
        size_t at = what.find("line ");
        throw Refusal{"", "not valid JSON: " + (at == std::string::npos ? what : what.substr(at))};
    }
}

// Headings, yaws and the lights' offsets: a turn either way is all there is.
constexpr float kTurn = 360;
// Entries per list; the shipped city has a tenth of each.
constexpr size_t kMaxNodes = 500, kMaxRoads = 1000, kMaxBlocks = 500, kMaxProps = 5000, kMaxPlaces = 500;

// The list must be present, but may be empty; callers that need entries check that themselves. The
// bare key serves as the path, so f has to be a file's root. The size is tested before any entry
// is read.
const json& List(const Fields& f, const char* key, size_t most) {
    const json& list = f.Array(key);
    if (list.size() > most) throw Refusal{key, "must hold at most " + std::to_string(most) + " entries"};
    return list;
}

// Nodes come before roads because a road's ends are stored as indices into the nodes. The layout
// object itself must be there, though each field in it has a fallback.
void ReadRoads(const json& root, CityData& c) {
    Fields top(root, "");
    Fields layout(top.Raw("layout"), "layout");
    c.layout.laneWidth = layout.Number("laneWidth", 2.5f, 5, 3.5f);
    c.layout.sidewalk = layout.Number("sidewalk", 1, 8, 3.0f);
    c.layout.kerbHeight = layout.Number("kerbHeight", 0.05f, 0.4f, 0.15f);
    c.layout.crossingMargin = layout.Number("crossingMargin", 0.5f, 10, 3.0f);
    const json& nodes = List(top, "nodes", kMaxNodes);
    for (size_t i = 0; i < nodes.size(); ++i) {
        Fields f(nodes[i], Item("nodes", i));
        Node n;
        n.name = f.Text("name");
        // The check runs before the node is added, so it cannot find itself. Unique names keep
        // FindNode's first match the only one.
        if (c.FindNode(n.name) >= 0) throw Refusal{f.Path("name"), "\"" + n.name + "\" is named twice"};
        n.x = f.Number("x", -kCityExtent, kCityExtent);
        n.z = f.Number("z", -kCityExtent, kCityExtent);
        n.signal = f.Bool("signal", false);
        n.offset = f.Number("offset", -kTurn, kTurn, 0);
        c.nodes.push_back(n);
    }
    if (c.nodes.size() < 2) throw Refusal{"nodes", "needs at least two crossings"};
    const json& roads = List(top, "roads", kMaxRoads);
    // Pairs of node indices already joined, smaller index first, so that direction does not
    // matter: roads 3 to 7 and 7 to 3 both become {3, 7}, and the second is refused.
    std::set<std::pair<int, int>> joined;
    for (size_t i = 0; i < roads.size(); ++i) {
        Fields f(roads[i], Item("roads", i));
        Road r;
        r.name = f.Text("name");
        for (const char* end : {"from", "to"}) {
            std::string n = f.Text(end);
            int idx = c.FindNode(n);
            if (idx < 0) throw Refusal{f.Path(end), "unknown node \"" + n + "\""};
            (std::string(end) == "from" ? r.from : r.to) = idx;
        }
        if (r.from == r.to) throw Refusal{f.Path("to"), "a road must join two different crossings"};
        const Node& a = c.nodes[size_t(r.from)];
        const Node& b = c.nodes[size_t(r.to)];
        // The minimum length also keeps DistanceToRoad from dividing by zero, as it divides by the
        // road's squared length.
        if (std::hypot(a.x - b.x, a.z - b.z) < 20) throw Refusal{f.Path("to"), "crossings closer than 20 m"};
        if (!joined.insert({std::min(r.from, r.to), std::max(r.from, r.to)}).second)
            throw Refusal{f.Path("to"), "these crossings are joined twice"};
        r.lanes = f.Integer("lanes", 1, 3);
        r.speed = f.Number("speed", 2, 40, 11);
        r.trees = f.Bool("trees", false);
        c.roads.push_back(r);
    }
    if (c.roads.empty()) throw Refusal{"roads", "needs at least one road"};
}

// A block's side between its corner crossings, in metres.
constexpr float kBlockSideMin = 20, kBlockSideMax = 300, kBlockInsideMin = 4;

// Needs the nodes, roads and layout from ReadRoads. The ground rectangle is read first because the
// node check and the props' limits use it.
void ReadBlocks(const json& root, CityData& c) {
    Fields top(root, "");
    Fields g(top.Raw("ground"), "ground");
    c.groundX0 = g.Number("x0", -kCityExtent, kCityExtent);
    c.groundZ0 = g.Number("z0", -kCityExtent, kCityExtent);
    c.groundX1 = g.Number("x1", -kCityExtent, kCityExtent);
    c.groundZ1 = g.Number("z1", -kCityExtent, kCityExtent);
    if (c.groundX1 <= c.groundX0 || c.groundZ1 <= c.groundZ0) throw Refusal{"ground", "x1 and z1 must be above x0 and z0"};
    // The crossings were read first; the streets must stand on the land.
    for (size_t i = 0; i < c.nodes.size(); ++i)
        if (!c.OnGround(c.nodes[i].x, c.nodes[i].z))
            throw Refusal{Item("nodes", i), "lies off the ground of blocks.json", "roads.json"};
    // Every block is measured against the widest road in the whole city, not the ones beside it.
    // Widening a single road can therefore make small blocks elsewhere fail.
    int widest = 1;  // lanes per direction of the widest road
    for (const Road& r : c.roads) widest = std::max(widest, r.lanes);
    const json& blocks = List(top, "blocks", kMaxBlocks);
    for (size_t i = 0; i < blocks.size(); ++i) {
        Fields f(blocks[i], Item("blocks", i));
        Block b;
        b.name = f.Text("name");
        b.kind = f.Kind("kind", kBlockKinds);
        for (const char* end : {"from", "to"}) {
            std::string n = f.Text(end);
            int idx = c.FindNode(n);
            if (idx < 0) throw Refusal{f.Path(end), "unknown node \"" + n + "\""};
            (std::string(end) == "from" ? b.from : b.to) = idx;
        }
        const Node& a = c.nodes[size_t(b.from)];
        const Node& z = c.nodes[size_t(b.to)];
        // Absolute differences let from and to be either pair of opposite corners, in either
        // order. The sides run along the x and z axes.
        float w = std::fabs(a.x - z.x), d = std::fabs(a.z - z.z);
        // Two crossings on one street line give a side of 0 and are refused here too.
        if (w < kBlockSideMin || d < kBlockSideMin || w > kBlockSideMax || d > kBlockSideMax)
            throw Refusal{f.Path("to"), "from and to must be opposite corners 20 to 300 m apart"};
        // The land inside the roads and sidewalks round it.
        if (std::min(w, d) - 2 * (float(widest) * c.layout.laneWidth + c.layout.sidewalk) < kBlockInsideMin)
            throw Refusal{f.Path("to"), "leaves no room inside the roads and sidewalks round it"};
        // Style, floors and seed are read for buildings only; on other kinds they are neither
        // needed nor checked, and the Block keeps its defaults.
        if (b.kind == BlockKind::Buildings) {
            b.style = f.Kind("style", kStyles);
            std::vector<float> floors = f.Numbers("floors", 2, 1, 40);
            if (floors[1] < floors[0])
                throw Refusal{f.Path("floors"), "must be [lowest, highest] with 1 <= lowest <= highest <= 40"};
            // The cut to whole floors keeps both the order and the 1 to 40 range: [1.5, 3.9]
            // becomes 1 and 3.
            b.floorsMin = int(floors[0]);
            b.floorsMax = int(floors[1]);
            // The upper limit, 1073741824, fits a signed int, so the change to unsigned loses
            // nothing.
            b.seed = uint32_t(f.Integer("seed", 0, 1 << 30));
        }
        c.blocks.push_back(b);
    }
    const json& props = List(top, "props", kMaxProps);
    for (size_t i = 0; i < props.size(); ++i) {
        Fields f(props[i], Item("props", i));
        Prop p;
        p.kind = f.Kind("kind", kPropKinds);
        // The limits are the ground read above, so a prop off the land is refused with the
        // ground's edges in the message.
        p.x = f.Number("x", c.groundX0, c.groundX1);
        p.z = f.Number("z", c.groundZ0, c.groundZ1);
        p.yaw = f.Number("yaw", -kTurn, kTurn, 0);
        c.props.push_back(p);
    }
}

// Places the car has to drive to: they must lie near a road.
bool Reached(PlaceKind k) {
    // A new kind falls to the default and is not tested against the roads until it is listed here.
    switch (k) {
        case PlaceKind::Spawn: case PlaceKind::Wash: case PlaceKind::Fuel: case PlaceKind::Tyre:
        case PlaceKind::PickUp: case PlaceKind::DropOff: case PlaceKind::Destination: return true;
        default: return false;
    }
}

// Needs the ground for the limits and the roads for the reach test, so both earlier readers must
// have run. Single places are checked in the first loop, links between places and the required
// names after it.
void ReadPlaces(const json& root, CityData& c) {
    Fields top(root, "");
    const json& places = List(top, "places", kMaxPlaces);
    for (size_t i = 0; i < places.size(); ++i) {
        Fields f(places[i], Item("places", i));
        Place p;
        p.name = f.Text("name");
        if (c.FindPlace(p.name)) throw Refusal{f.Path("name"), "\"" + p.name + "\" is named twice"};
        p.kind = f.Kind("kind", kPlaceKinds);
        if (p.kind == PlaceKind::Water) {
            // The harbour lies off the ground's edge, as wide as the city may be.
            p.x = f.Number("x", -kCityExtent, kCityExtent);
            p.z = f.Number("z", -kCityExtent, kCityExtent);
            // Water may span the full width from -kCityExtent to kCityExtent, hence twice the
            // extent.
            p.w = f.Number("w", 1, 2 * kCityExtent, 4);
            p.d = f.Number("d", 1, 2 * kCityExtent, 6);
            p.depth = f.Number("depth", 0.5f, 50, 5);
        } else {
            p.x = f.Number("x", c.groundX0, c.groundX1);
            p.z = f.Number("z", c.groundZ0, c.groundZ1);
            p.w = f.Number("w", 0.5f, 100, 4);
            p.d = f.Number("d", 0.5f, 100, 6);
        }
        p.yaw = f.Number("yaw", -kTurn, kTurn, 0);
        // Only the place's centre is measured, not its zone's edges.
        if (Reached(p.kind) && c.DistanceToRoad(p.x, p.z) > kRoadReach)
            throw Refusal{f.Path("x"), "lies more than 40 m from any road"};
        // Fields that belong to one kind alone; on a place of another kind they go unread.
        switch (p.kind) {
            // Stored as a name and checked after the loop, since the wash station may stand later
            // in the list.
            case PlaceKind::Fuel: p.wash = f.Text("wash"); break;
            case PlaceKind::Dirt:
                p.style = f.Text("style");
                if (p.style != "mud" && p.style != "construction")
                    throw Refusal{f.Path("style"), "must be \"mud\" or \"construction\""};
                break;
            case PlaceKind::Destination: p.label = f.Text("label"); break;
            case PlaceKind::PickUp: {
                // Offsets in the zone's own frame, metres.
                std::vector<float> s = f.Numbers("spawn", 2, -20, 20), w = f.Numbers("walk", 2, -20, 20),
                                   cam = f.Numbers("camera", 3, -50, 50);
                p.spawn = {s[0], s[1]};
                p.walk = {w[0], w[1]};
                p.camera = {cam[0], cam[1], cam[2]};
                break;
            }
            default: break;
        }
        c.places.push_back(p);
    }
    // All places are known by now, so a fuel station may name a wash listed before or after it.
    // The pointers from FindPlace stay good because nothing is added any more.
    for (size_t i = 0; i < c.places.size(); ++i) {
        const Place& p = c.places[i];
        if (p.kind != PlaceKind::Fuel) continue;
        const Place* w = c.FindPlace(p.wash);
        if (!w || w->kind != PlaceKind::Wash)
            throw Refusal{Item("places", i) + ".wash", "\"" + p.wash + "\" is not a wash station"};
    }
    // The levels point at these by name.
    auto require = [&](const std::string& name, PlaceKind kind, const char* what) {
        // The kind is checked as well as the name, so a drop-off called "PickUp3" does not satisfy
        // the need for a pick-up.
        const Place* p = c.FindPlace(name);
        if (!p || p->kind != kind) throw Refusal{"places", std::string("needs ") + what + " named \"" + name + "\""};
    };
    require("WashStation0", PlaceKind::Wash, "a wash station");
    require("PlayerStart", PlaceKind::Spawn, "a spawn");
    // PickUp0 to PickUp9 and DropOff0 to DropOff9 must all exist; further ones are allowed under
    // other names.
    for (int i = 0; i < 10; ++i) {
        require("PickUp" + std::to_string(i), PlaceKind::PickUp, "a pick-up location");
        require("DropOff" + std::to_string(i), PlaceKind::DropOff, "a drop-off location");
    }
    if (c.PlacesOf(PlaceKind::Water).empty()) throw Refusal{"places", "needs water"};
}

void ReadTraffic(const json& root, CityData& c) {
    Fields top(root, "");
    Fields t(top.Raw("traffic"), "traffic");
    // The count of cars must be given, and 0 is accepted; pedestrians and the phase times may be
    // left out.
    c.traffic.cars = t.Integer("cars", 0, 200);
    c.traffic.pedestrians = t.Has("pedestrians") ? t.Integer("pedestrians", 0, 300) : 0;
    // Seconds of the lights' phases.
    c.traffic.green = t.Number("green", 3, 120, 12);
    c.traffic.amber = t.Number("amber", 1, 10, 3);
    c.traffic.allRed = t.Number("allRed", 0.5f, 10, 1.5f);
}

// False means the file could not be opened. An empty file still returns true with an empty text,
// which ParseText then refuses as invalid JSON.
bool ReadFile(const std::string& path, std::string* out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    *out = s.str();
    return true;
}

}  // namespace

// The pointer leads into places, so it goes bad when that vector grows or the CityData is
// destroyed. Null when no place has the name.
const Place* CityData::FindPlace(const std::string& name) const {
    for (const Place& p : places)
        if (p.name == name) return &p;
    return nullptr;
}

// Roads and blocks store the index returned here, so nodes must not be reordered or removed once
// those are read. -1 when the name is unknown.
int CityData::FindNode(const std::string& name) const {
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].name == name) return int(i);
    return -1;
}

// The edges count as ground, so a crossing exactly on the border is accepted.
bool CityData::OnGround(float x, float z) const {
    return x >= groundX0 && x <= groundX1 && z >= groundZ0 && z <= groundZ1;
}

// Measures to the nearest point on the line between each road's crossings, without its width.
// Without roads the result is infinity.
float CityData::DistanceToRoad(float x, float z) const {
    float best = INFINITY;
    lumo::Vec2 p{x, z};
    for (const Road& r : roads) {
        lumo::Vec2 a{nodes[size_t(r.from)].x, nodes[size_t(r.from)].z}, b{nodes[size_t(r.to)].x, nodes[size_t(r.to)].z};
        lumo::Vec2 ab = b - a;
        // The share of the way from a to b nearest the point, held to the road's ends. For a road
        // from (0, 0) to (100, 0), the point (30, 40) gives 0.3 and a distance of 40; (130, 40)
        // gives 1.3, clamped to 1, and a distance of 50 to the end.
        float t = std::clamp(lumo::Vec2::Dot(p - a, ab) / lumo::Vec2::Dot(ab, ab), 0.0f, 1.0f);
        best = std::min(best, lumo::Vec2::Distance(p, a + ab * t));
    }
    return best;
}

// Keeps the order of places. The pointers follow the same rule as FindPlace's.
std::vector<const Place*> CityData::PlacesOf(PlaceKind kind) const {
    std::vector<const Place*> out;
    for (const Place& p : places)
        if (p.kind == kind) out.push_back(&p);
    return out;
}

// Returns a city only when all four texts are accepted; a half-read one never leaves this
// function. The folder only prefixes the message, and error may be null. A road with 4 lanes might
// give "roads.json: roads[4].lanes: must be from 1 to 3".
std::optional<CityData> ParseCity(const CityFiles& files, std::string* error, const std::string& folder) {
    CityData city;
    struct Step {
        const char* file;
        const std::string* text;
        void (*read)(const json&, CityData&);
    };
    // In this order: blocks name the crossings of roads.json.
    const Step steps[] = {{"roads.json", &files.roads, ReadRoads},
                          {"blocks.json", &files.blocks, ReadBlocks},
                          {"places.json", &files.places, ReadPlaces},
                          {"traffic.json", &files.traffic, ReadTraffic}};
    for (const Step& s : steps) {
        try {
            // The parsed JSON is a temporary that lives until the reader returns, so readers must
            // copy what they keep into the city.
            s.read(ParseText(*s.text), city);
        } catch (const Refusal& r) {
            if (error)
                *error = (folder.empty() ? "" : folder + "/") + (r.file ? r.file : s.file) + ": " +
                         (r.field.empty() ? "" : r.field + ": ") + r.message;
            return std::nullopt;
        } catch (const json::exception& e) {
            // Catches what ParseText lets through: a number such as 1e999 is valid JSON but too
            // large for a double, and the library reports it as out_of_range, not parse_error.
            if (error) *error = (folder.empty() ? "" : folder + "/") + s.file + ": " + e.what();
            return std::nullopt;
        }
    }
    return city;
}

std::optional<CityData> LoadCity(const std::string& folder, std::string* error) {
    CityFiles files;
    // Each name is paired with the CityFiles member it fills. All files are read before any is
    // parsed, so a missing traffic.json is reported ahead of a fault inside roads.json.
    std::pair<const char*, std::string*> wanted[] = {
        {"roads.json", &files.roads}, {"blocks.json", &files.blocks}, {"places.json", &files.places}, {"traffic.json", &files.traffic}};
    for (auto& [name, text] : wanted)
        if (!ReadFile(folder + "/" + name, text)) {
            if (error) *error = folder + "/" + name + ": cannot be read";
            return std::nullopt;
        }
    return ParseCity(files, error, folder);
}

// No slash at the end, as LoadCity and ParseCity add their own.
std::string CityFolder() { return lumo::ResourceRoot() + "/content/city"; }

}  // namespace content::city
