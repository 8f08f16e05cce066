/*
 * menubox.cpp - which system-menu box a point hits, and where its menu
 * opens.
 *
 * No window calls. The ranges are fixed pixel values, one row of the
 * table each, not derived from the boxes' drawn positions: the ranges of
 * rows 0 and 1 end one pixel below their boxes, those of rows 2 to 5 end
 * with their boxes, and the menu points differ likewise.
 */
#include <windows.h>
#include "helpers.h"

#define MENUBOX_HIT_LEFT 2   /* a hit needs x from 2 ... */
#define MENUBOX_HIT_RIGHT 20 /* ... to 20, both included */

typedef struct tagMENUBOXROW {
    short yTop;    /* first y of the row's hit range */
    short yBottom; /* last y of the row's hit range, included */
    short xMenu;   /* the point at which the row's menu opens */
    short yMenu;
} MENUBOXROW;

static const MENUBOXROW menuBoxRows[TASK_ROWS] = {
    {5, 23, 2, 23},     /* row 0, box drawn at y 5 */
    {29, 47, 2, 46},    /* row 1, box at y 29 */
    {53, 70, 2, 69},    /* row 2, box at y 53 */
    {77, 94, 2, 93},    /* row 3, box at y 77 */
    {101, 118, 2, 117}, /* row 4, box at y 101 */
    {125, 142, 2, 141}, /* row 5, box at y 125 */
};

short HitTestMenuBox(short x, short y) {
    short i;

    if (x < MENUBOX_HIT_LEFT || x > MENUBOX_HIT_RIGHT)
        return -1;
    for (i = 0; i < TASK_ROWS; i++) {
        if (y >= menuBoxRows[i].yTop && y <= menuBoxRows[i].yBottom)
            return i;
    }
    return -1;
}

void GetMenuBoxPoint(short nRow, POINT FAR* ppt) {
    if (nRow < 0 || nRow >= TASK_ROWS)
        nRow = 0;
    ppt->x = menuBoxRows[nRow].xMenu;
    ppt->y = menuBoxRows[nRow].yMenu;
}
