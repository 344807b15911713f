/*
 * Pages through the children of `content` by switching them active or inactive. Start and both
 * button operations go through showPage, the one place that limits the page number and brings
 * items, label and buttons in line with it.
 */
#include "engine/ui/PagedList.h"

#include "engine/core/Reflection.h"

#include <algorithm>
#include <string>

namespace engine {

namespace {
const bool pagedListRegistered = reflect<PagedList>("PagedList")
                                     .field("content", &PagedList::content)
                                     .field("perPage", &PagedList::perPage)
                                     .field("page", &PagedList::page)
                                     .field("pageText", &PagedList::pageText)
                                     .field("previousButton", &PagedList::previousButton)
                                     .field("nextButton", &PagedList::nextButton)
                                     .op("NextPage", &PagedList::NextPage)
                                     .op("PreviousPage", &PagedList::PreviousPage)
                                     .done();
} // namespace

int PagedList::pageCount() const {
    int items = content ? int(content->children().size()) : 0;
    // Keeps a perPage of 0 or less from dividing by zero.
    int size = std::max(perPage, 1);
    // Rounds up: 23 items at 10 a page give (23 + 9) / 10 = 3. An empty or missing list still
    // counts as one page.
    return std::max(1, (items + size - 1) / size);
}

void PagedList::showPage(int p) {
    int size = std::max(perPage, 1);
    // Stepping past either end lands on the same page again, so NextPage and PreviousPage need no
    // check of their own.
    page = std::clamp(p, 0, pageCount() - 1);
    if (content) {
        const std::vector<SceneObject*>& items = content->children();
        // With 10 a page, item 12 has 12 / 10 = 1 and is active on page 1 alone, which the label
        // shows as 2.
        for (std::size_t i = 0; i < items.size(); ++i)
            items[i]->setActive(int(i) / size == page);
    }
    if (pageText) pageText->setText(std::to_string(page + 1) + " / " + std::to_string(pageCount()));
    if (previousButton) previousButton->setActive(page > 0);
    if (nextButton) nextButton->setActive(page < pageCount() - 1);
}

} // namespace engine
