#include "user/overlay.h"

#include <algorithm>

#include "user/state.h"

namespace win16::user {

void addOverlay(ScreenOverlay* overlay) {
    userState().overlays.push_back(overlay);
}

void removeOverlay(ScreenOverlay* overlay) {
    auto& list = userState().overlays;
    list.erase(std::remove(list.begin(), list.end(), overlay), list.end());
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

} // namespace win16::user
