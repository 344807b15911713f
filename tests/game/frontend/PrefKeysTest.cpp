/*
 * Checks how numbered preference keys are built, and how the store treats them and a text value
 * read as a number.
 */
#include "game/frontend/PrefKeys.h"

#include "engine/prefs/PreferenceStore.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using namespace game::prefkeys;
using engine::PreferenceStore;

TEST(PrefKeys, NumberedKeyIsPrefixThenPlainDecimal) {
    struct Case {
        std::string_view prefix;
        int number;
        const char* key;
    };
    // The number is neither padded nor cut: 10 keeps both digits, 0 is written out, and INT_MAX
    // appears in full.
    const Case cases[] = {
        {kJL, 2, "JL2"},   {kJL, 10, "JL10"},   {kCurrentWeapon, 0, "currentWeapon0"},
        {kML, 28, "ML28"}, {kMode, 4, "mode4"}, {kMMLN, INT_MAX, "MMLN2147483647"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(numberedKey(c.prefix, c.number), c.key);
}

TEST(PrefKeys, NumberedLevelKeysAreDistinctInTheStore) {
    auto store = PreferenceStore::inMemory();
    store->setInt(numberedKey(kJL, 2), 1);
    EXPECT_EQ(store->getInt("JL2"), 1);
    // Only JL2 was stored, so neither JL10 nor the padded form JL02 may be found: keys match as
    // whole strings.
    EXPECT_FALSE(store->hasKey(numberedKey(kJL, 10)));
    EXPECT_FALSE(store->hasKey("JL02"));
    EXPECT_FALSE(store->hasKey(numberedKey(kL, 2))); // "L2" is the desert's, not a suffix match
}

TEST(PrefKeys, ModeWrittenAsAStringReadsZeroAsAnInteger) {
    auto store = PreferenceStore::inMemory();
    store->setString(kMode, "ancient");
    // Text that is not a number reads as 0 without an error, and reading it so leaves the stored
    // string intact.
    EXPECT_EQ(store->getInt(kMode), 0);
    EXPECT_EQ(store->getString(kMode), "ancient");
}

} // namespace
