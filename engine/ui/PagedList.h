#pragma once
// A list longer than the screen, shown a page at a time: the children of `content` are the
// items, `perPage` of them on a page (laid out by their own rectangles, item i in slot
// i % perPage). Buttons call NextPage and PreviousPage; the page label reads "2 / 3", and the
// two buttons show only when there is a page that way.
#include "engine/core/World.h"
#include "engine/ui/Text.h"

namespace engine {

class PagedList : public Behaviour {
public:
    Ref<SceneObject> content;
    int perPage = 10;
    int page = 0;
    Ref<Text> pageText;
    Ref<SceneObject> previousButton, nextButton;

    void start() override { showPage(page); }
    void NextPage() { showPage(page + 1); }
    void PreviousPage() { showPage(page - 1); }
    // Pages of the list, at least 1.
    int pageCount() const;
    // Shows page `p`, held to the pages there are.
    void showPage(int p);
};

} // namespace engine
