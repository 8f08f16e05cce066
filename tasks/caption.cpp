/*
 * caption.cpp - the text of the task list's status caption.
 *
 * No window calls: the caller hands in the free resources, the free
 * memory and the local time.
 */
#include <windows.h>
#include <stdio.h>
#include <time.h>
#include "helpers.h"

#define DATE_CHARS 19 /* "Mon Jan 03 09:05:07": the date and time up to the seconds */

static const char* const weekdayNames[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
static const char* const monthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

void FormatStatusCaption(LPSTR lpszCaption, int cbCaption, UINT uResources, DWORD dwFreeBytes,
                         const struct tm FAR* ptm) {
    // Room for the widest text the formats can give, whatever the fields
    // hold: three-letter names and six numbers of at most 11 characters.
    char szDate[96];
    char szCaption[96];

    szDate[0] = '\0';
    if (ptm != NULL) {
        // The weekday, month, day, time and year as the date format gives
        // them; the caption shows the first DATE_CHARS characters, which
        // end after the seconds. Indexes outside the tables show "???".
        sprintf(szDate, "%s %s %02d %02d:%02d:%02d %4ld",
                ptm->tm_wday >= 0 && ptm->tm_wday < 7 ? weekdayNames[ptm->tm_wday] : "???",
                ptm->tm_mon >= 0 && ptm->tm_mon < 12 ? monthNames[ptm->tm_mon] : "???",
                ptm->tm_mday, ptm->tm_hour, ptm->tm_min, ptm->tm_sec, (long)ptm->tm_year + 1900L);
        szDate[DATE_CHARS] = '\0';
    }

    // Free memory in whole kilobytes: the byte count shifted right by 10
    // as an unsigned 32-bit number, written in full.
    sprintf(szCaption, "%u%% - %luk - %.*s", (unsigned int)uResources,
            (unsigned long)(dwFreeBytes >> 10), DATE_CHARS, szDate);
    lstrcpyn(lpszCaption, szCaption, cbCaption);
}
