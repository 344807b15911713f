/*
 * Checks how a PagedList turns pages by switching the content's children on and off, with its
 * label and its two buttons kept in step. The list is wired to 28 items, stepped once, paged to
 * the end and back, and finally left without content.
 */
#include "engine/ui/PagedList.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::TestWorld;

TEST(PagedList, ShowsOnePageOfItemsAndOnlyTheWaysThereAre) {
    TestWorld t;
    SceneObject& content = t->create("Levels");
    for (int i = 0; i < 28; ++i)
        t->create("Level" + std::to_string(i + 1), &content);
    SceneObject& previous = t->create("Previous");
    SceneObject& next = t->create("Next");
    auto& pageText = t->create("Page").add<Text>();
    auto& list = t->create("List").add<PagedList>();
    list.content = &content;
    list.pageText = &pageText;
    list.previousButton = &previous;
    list.nextButton = &next;
    // No page has been asked for yet; the first must be up after this step.
    t.step();
    // Gives the zero-based indices of the active children.
    auto shown = [&] {
        std::vector<int> items;
        for (std::size_t i = 0; i < content.children().size(); ++i)
            if (content.children()[i]->activeSelf()) items.push_back(int(i));
        return items;
    };
    // Ten items a page: 28 makes 10 + 10 + 8.
    EXPECT_EQ(list.pageCount(), 3);
    EXPECT_EQ(shown().front(), 0);
    EXPECT_EQ(shown().size(), 10u);
    EXPECT_EQ(pageText.text(), "1 / 3");
    EXPECT_FALSE(previous.activeSelf());
    EXPECT_TRUE(next.activeSelf());
    list.NextPage();
    list.NextPage();
    list.NextPage(); // past the last page stays there
    EXPECT_EQ(shown(), (std::vector<int>{20, 21, 22, 23, 24, 25, 26, 27}));
    EXPECT_EQ(pageText.text(), "3 / 3");
    EXPECT_TRUE(previous.activeSelf());
    EXPECT_FALSE(next.activeSelf());
    list.PreviousPage();
    EXPECT_EQ(shown().front(), 10);
    list.content.reset(); // an empty list is one page
    // Page 4 is out of range here and ends up as the only page.
    list.showPage(4);
    EXPECT_EQ(pageText.text(), "1 / 1");
}
