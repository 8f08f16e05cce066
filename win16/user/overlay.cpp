/*
 * Registered overlays sit in the shared user state as pointers never deleted here, and a second
 * list there holds what the outermost painting guard lifted until its destructor lays it again.
 */
#include "user/overlay.h"

#include <algorithm>

#include "user/state.h"

namespace win16::user {

void addOverlay(ScreenOverlay* overlay) {
    userState().overlays.push_back(overlay);
}

void removeOverlay(ScreenOverlay* overlay) {
    UserState& u = userState();
    auto& list = u.overlays;
    list.erase(std::remove(list.begin(), list.end(), overlay), list.end());
    // Without this, the guard's destructor would still hold a pointer to an overlay that may be
    // gone.
    auto& lifted = u.liftedForPainting;
    lifted.erase(std::remove(lifted.begin(), lifted.end(), overlay), lifted.end());
}

void liftOverlays() {
    auto list = userState().overlays;
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        (*it)->lift();
}

void layOverlays() {
    auto list = userState().overlays;
    for (ScreenOverlay* o : list)
        o->lay();
}

OffWhilePainting::OffWhilePainting() {
    UserState& u = userState();
    // The depth goes up even on an early return, matching the destructor's unconditional
    // decrement.
    if (u.paintingDepth++ > 0 || u.repaintCheckRunning || u.overlays.empty())
        return;
    for (auto it = u.overlays.rbegin(); it != u.overlays.rend(); ++it)
        if ((*it)->offWhilePainting()) {
            (*it)->lift();
            u.liftedForPainting.push_back(*it);
        }
    lifted_ = !u.liftedForPainting.empty();
}

OffWhilePainting::~OffWhilePainting() {
    UserState& u = userState();
    --u.paintingDepth;
    if (!lifted_)
        return;
    // Laid again in the order they were added; one that went away
    // meanwhile (its loop ended in the painting) took itself off already.
    std::vector<ScreenOverlay*> lifted;
    // Empties the shared list before any lay() runs.
    lifted.swap(u.liftedForPainting);
    // With A, B, C added, the list holds C, B, A, so walking it backwards lays A first.
    for (auto it = lifted.rbegin(); it != lifted.rend(); ++it)
        if (std::find(u.overlays.begin(), u.overlays.end(), *it) != u.overlays.end())
            (*it)->lay();
}

} // namespace win16::user
