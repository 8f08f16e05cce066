/*
 * time.h for the program: the C library's date and time come from the
 * stand-in's DOS clock, as a Win16 C library asks DOS for them. The rest of
 * the header is the host's.
 */
#ifndef ORVO_WIN16_CRT_TIME_H
#define ORVO_WIN16_CRT_TIME_H

#include_next <time.h>

#ifdef __cplusplus
extern "C" {
#endif
time_t win16_dos_time(time_t* t);
struct tm* win16_dos_localtime(const time_t* t);
#ifdef __cplusplus
}
#endif

#define time(t) win16_dos_time(t)
#define localtime(t) win16_dos_localtime(t)

#endif
