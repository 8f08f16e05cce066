/*
 * globals.cpp - defines every global that orvo.h declares.
 */
#define ORVO_DEFINE_GLOBALS
#include "orvo.h"
