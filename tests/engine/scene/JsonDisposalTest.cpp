#include "engine/scene/JsonDisposal.h"

#include <gtest/gtest.h>

using engine::Json;
using engine::JsonDisposal;

// Each call frees at most its share of containers: a document of N arrays and objects takes N
// values' worth of calls, whatever its shape, and scalars cost nothing of their own.
TEST(JsonDisposal, FreesADocumentAtMostTheGivenNumberOfContainersPerCall) {
    Json wide = Json::array();
    for (int i = 0; i < 100; ++i)
        wide.push_back({{"name", "Tree" + std::to_string(i)}, {"position", {i, 0, 0}}});
    Json deep = Json::array();
    for (int i = 0; i < 50; ++i)
        deep = Json{{"child", deep}, {"label", "level"}};
    for (auto [document, containers] : {std::pair{wide, 201}, std::pair{deep, 51}}) {
        JsonDisposal disposal;
        disposal.add(document);
        disposal.add(Json("a scalar frees with its container"));
        int calls = 0;
        while (!disposal.empty()) {
            disposal.freeSome(10);
            ++calls;
        }
        EXPECT_EQ(calls, (containers + 9) / 10);
    }
}
