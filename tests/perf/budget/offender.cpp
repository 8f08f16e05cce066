/*
 * offender.cpp - code that breaks each part of the Win16 budget, built on
 * its own so that a test can show the budget check catches it: a heap
 * allocation, more than 8 KB of static data, a 2 KB stack frame and a
 * frame of unbounded size.
 */
#include <stdlib.h>
#include <string.h>

char bigTable[9000];

char* CopyOnTheHeap(const char* text) {
    char* copy = (char*)malloc(strlen(text) + 1);
    if (copy)
        strcpy(copy, text);
    return copy;
}

int* NewCounter() {
    return new int(0);
}

int WideFrame(const char* text) {
    char work[2048];
    strncpy(work, text, sizeof work - 1);
    work[sizeof work - 1] = '\0';
    return (int)strlen(work) + bigTable[0];
}

int UnboundedFrame(unsigned n) {
    char* work = (char*)__builtin_alloca(n + 1);
    memset(work, 'x', n);
    work[n] = '\0';
    return (int)strlen(work);
}
