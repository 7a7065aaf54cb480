#include "game/bridge/modified_utf8.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

const std::string kCar = "\xF0\x9F\x9A\x97";                           // U+1F697 in UTF-8
const std::string kCarPair = "\xED\xA0\xBD\xED\xBA\x97";               // as a surrogate pair
const std::string kBad = "\xEF\xBF\xBD";                              // U+FFFD

TEST(ModifiedUtf8, ConvertsTheTwoDifferencesAndReplacesMalformedInput) {
    struct Case {
        std::string utf8, modified;
    };
    const Case toJava[] = {
        {"Coins", "Coins"},
        {"金币 ×5", "金币 ×5"},
        {"a\0b"s, "a\xC0\x80" "b"},
        {"车" + kCar, "车" + kCarPair},
        {"\xFF" "x", kBad + "x"},                    // not a lead byte
        {"\xC0\xAF", kBad + kBad},                   // overlong '/'
        {"\xE4\xB8", kBad + kBad},                   // cut short
        {"\xED\xA0\xBD", kBad + kBad + kBad},        // a surrogate is no UTF-8 character
        {"\xF4\x90\x80\x80", kBad + kBad + kBad + kBad},  // above U+10FFFF
    };
    for (const Case& c : toJava) EXPECT_EQ(ToModifiedUtf8(c.utf8), c.modified) << c.utf8;

    const Case fromJava[] = {
        {"金币 ×5", "金币 ×5"},
        {"a\0b"s, "a\xC0\x80" "b"},
        {"车" + kCar, "车" + kCarPair},
        {kCar, kCar},                              // plain UTF-8 from a lenient VM is kept
        {kBad + "A", "\xED\xA0\xBD" "A"},           // high surrogate alone
        {kBad, "\xED\xBA\x97"},                     // low surrogate alone
        {kBad + kBad, "\xED\xA0\xBD\xED\xA0\xBD"},  // two highs
    };
    for (const Case& c : fromJava) EXPECT_EQ(FromModifiedUtf8(c.modified), c.utf8) << c.modified;
}

}  // namespace
