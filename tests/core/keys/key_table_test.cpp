#include "core/keys/key_table.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tasvenko {
namespace {

// The Ctrl form of a named key is the key the table names "Ctrl-" and its name,
// and names find their keys.
TEST(KeyTable, NamesAndCtrlFormsAgree) {
    for (int code = 0; code < keyCodeCount; ++code) {
        const std::optional<NamedKey> named = namedKey(static_cast<KeyCode>(code));
        if (!named) continue;
        const std::string name(keyCodeName(named->code));
        SCOPED_TRACE(name);
        ASSERT_TRUE(namedKey(name).has_value());
        EXPECT_EQ(namedKey(name)->code, named->code);
        if (named->withCtrl == KeyCode::noCharacter || named->withCtrl == named->code) continue;
        EXPECT_EQ(keyCodeName(named->withCtrl), "Ctrl-" + name);
    }
    EXPECT_EQ(keyCodeName(functionKey(12)), "F12");
    EXPECT_FALSE(namedKey(KeyCode::ctrlLeft).has_value());
}

}  // namespace
}  // namespace tasvenko
