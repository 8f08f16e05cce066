/*
 * place.cpp - where the task list appears.
 *
 * No window calls: the caller measures, this file computes.
 */
#include <windows.h>
#include "helpers.h"

void PlaceTaskList(WORD wStartX, WORD wStartY, short w, short h, short cxDesktop, short cyDesktop,
                   short cyCaption, short FAR* px, short FAR* py) {
    if (wStartX == 0) {
        // No point given (or one whose x is 0): centre on the desktop.
        *px = (short)((cxDesktop - w) / 2);
        *py = (short)((cyDesktop - h) / 2);
        return;
    }
    // The point lies on the vertical centre line, half a caption height
    // below the top edge. The words are taken as 16-bit values, as the
    // 16-bit arithmetic does; nothing keeps the list on the screen.
    *px = (short)(wStartX - w / 2);
    *py = (short)(wStartY - cyCaption / 2);
}
