/*
 * Checks that numbered JSON keys keep their names and that text survives the passage between wide
 * strings and RapidJSON documents. The lookup is also run during process exit, in a child process.
 * Text goes in through CStrToRJ and comes out through GetJsonString, which throws for a document
 * it cannot write.
 */
#include <climits>
#include <cmath>
#include <cstdlib>

#include "kvutil/text/JsonNames.h"
#include "kvutil/text/JsonText.h"
#include "tests/support/TestSupport.h"

namespace Korva {
namespace {

using Util::JSONUtility;

TEST(JsonNames, KeysKeepTheirIdentifiers) {
    const std::pair<int, const wchar_t*> cases[] = {
        {0, L"MapUnknown"},
        {357, L"ForceDirection"},
        {358, L""},
        {359, L"Force"},
        {785, L"Load(Quelz) case"},
        {899, L"Name"},
        {1188, L"Sid"},
        {1449, L"OptimsiationMinStepSize"},
        {1450, L""},
        {-1, L""},
        {INT_MIN, L""},
    };
    for (const auto& [id, key] : cases) {
        const CString& name = JsonNameLookup::GetName(JsonNameID{id});
        EXPECT_EQ(name, key) << id;
        // An equal address, not just equal text, shows that a lookup hands out a stored string.
        EXPECT_EQ(&name, &JsonNameLookup::GetName(JsonNameID{id}));
    }
}

TEST(JsonNamesDeathTest, KeysOutliveAHostsStatics) {
    const auto host = [] {
        // Exit handlers run in reverse order of registration, mixed with the destructors of
        // statics. This one is registered before the first lookup, so it runs after any static
        // which that lookup creates would be destroyed. The child ends with 2 only if the handler
        // does not end it first.
        std::atexit([] { std::_Exit(JsonNameLookup::GetName({}) == L"MapUnknown" ? 0 : 1); });
        JsonNameLookup::GetName({});
        std::exit(2);
    };
    EXPECT_EXIT(host(), testing::ExitedWithCode(0), "");
}

TEST(JsonText, TextGoesInAndComesOutCompact) {
    rapidjson::Document document(rapidjson::kObjectType);
    auto& allocator = document.GetAllocator();
    document.AddMember("a", CStrToRJ(L"é€\xD835\xDF0E\"", allocator), allocator);
    document.AddMember("b", CStrToRJ(CString(L"x\0y", 3), allocator), allocator);
    EXPECT_STREQ(document["a"].GetString(), "é€𝜎\"");
    EXPECT_EQ(JSONUtility::GetJsonString(document), L"{\"a\":\"é€\xD835\xDF0E\\\"\",\"b\":\"x\"}");
}

TEST(JsonText, WhatCannotBeWrittenThrows) {
    rapidjson::Document document;
    EXPECT_EQ(JSONUtility::GetJsonString(document), L"null");
    document.SetArray().PushBack(std::nan(""), document.GetAllocator());
    EXPECT_THROW(JSONUtility::GetJsonString(document), std::range_error);
    // These are the first two bytes of a three-byte UTF-8 sequence.
    document.SetString("\xE2\x82");
    EXPECT_THROW(JSONUtility::GetJsonString(document), std::range_error);
}

}  // namespace
}  // namespace Korva
