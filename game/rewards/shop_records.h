#pragma once
// The ownership records every shop keeps in the store (the garage and the skin and wear
// shops): an item's record is 0 (not owned), 1 (owned) or 2 (in use), under a prefix plus
// the item's id, and a current key holds the id of the item in use.
#include <string>
#include <vector>

namespace shop {

// One shop's records in the store.
struct Records {
    std::string prefix;      // record key: prefix + the item's id
    std::string currentKey;  // the id of the item in use

    std::string Key(int id) const { return prefix + std::to_string(id); }
    int Read(int id) const;
    // A fresh shop: the item with id 0 in use and the current key 0, in one write, when
    // its record still reads 0.
    void StartInUse(int id) const;
    // With too few coins the coin dialog opens and nothing is stored (false). Otherwise
    // the price is taken and the record reads 1, in one write; the menu's counter follows.
    bool Buy(int id, int price) const;
    // Every record of ids reading 2 becomes 1, id's becomes 2 and the current key id, in
    // one write.
    void Use(const std::vector<int>& ids, int id) const;
};

}  // namespace shop
